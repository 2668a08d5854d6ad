// What a cursor sees of other connections' commits while the program's loop
// turns: moves within one input message read no more than they need, a commit
// elsewhere shows after the loop has been idle, and no lock is kept that would
// hold another program's writer off.
#include "EngineFixture.h"
#include "WinInternal.h"
#include "Headless.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace {

// A table of Rows rows keyed 1..Rows with the text "rowN", on a headless
// backend whose loop the test lets go idle.
class TurnTest : public EngineTest {
protected:
  static constexpr int Rows = 1000;
  void SetUp() override {
    EngineTest::SetUp();
    ResetWindowing();
    SetBackend(std::make_unique<THeadlessBackend>());
    FDatabase = NewDatabase("turns.sqlite", "ITEMS",
                            {{"Id", "", {TDbType::Integer}, true, true},
                             {"Name", "", {TDbType::String, 20}, false, false}});
    FDatabase->StartTransaction();
    TDbCursor cursor(FDatabase, "ITEMS");
    for (int i = 1; i <= Rows; ++i)
      cursor.Insert({i, "row" + std::to_string(i)});
    FDatabase->Commit();
  }
  void TearDown() override {
    ResetWindowing();
    EngineTest::TearDown();
  }
  // The loop waits for the user's next input: the end of a burst of moves.
  static void Idle() { WaitMessage(); }
  static std::int64_t Key(const TDbCursor& C) { return C.GetRecord().GetValue(0).AsInteger(); }
  static std::string Name(const TDbCursor& C) { return C.GetRecord().GetValue(1).AsText(); }
  // Another connection renames row Id, in a transaction of its own.
  void Rename(std::int64_t Id, const std::string& Text) const {
    auto other = TDbDatabase::OpenFile(FDatabase->GetFileName(), "other");
    TDbCursor theirs(other, "ITEMS");
    theirs.MoveBy(int(Id - 1));
    theirs.Update(theirs.GetRecord(), {Id, Text});
  }
  std::shared_ptr<TDbDatabase> FDatabase;
};

TEST_F(TurnTest, LongRunsVisitEveryRowInOrderBothWays) {
  TDbCursor cursor(FDatabase, "ITEMS");
  std::int64_t expected = 1;
  for (cursor.First(); !cursor.GetEof(); cursor.Next())
    ASSERT_EQ(Key(cursor), expected++);
  EXPECT_EQ(expected, Rows + 1);
  for (cursor.Last(); !cursor.GetBof(); cursor.Prior())
    ASSERT_EQ(Key(cursor), --expected);
  EXPECT_EQ(expected, 1);
  // Turning round inside a long run, and long jumps from its edge.
  cursor.MoveBy(600);
  for (int i = 0; i < 300; ++i)
    cursor.Prior();
  EXPECT_EQ(Key(cursor), 301);
  EXPECT_EQ(cursor.MoveBy(650), 650);
  EXPECT_EQ(Key(cursor), 951);
  EXPECT_EQ(cursor.MoveBy(-940), -940);
  EXPECT_EQ(Key(cursor), 11);
}

TEST_F(TurnTest, CommitElsewhereShowsAtTheFirstMoveAfterIdle) {
  TDbCursor mine(FDatabase, "ITEMS");
  mine.MoveBy(2); // on 3, with the rows after it in the window
  Rename(4, "theirs");
  Rename(3, "theirs too");
  Idle();
  mine.Next();
  EXPECT_EQ(Key(mine), 4);
  EXPECT_EQ(Name(mine), "theirs");
  mine.Prior();
  EXPECT_EQ(Name(mine), "theirs too");
}

TEST_F(TurnTest, StaleRecordIsRefusedWithinOneTurn) {
  TDbCursor mine(FDatabase, "ITEMS");
  mine.Next();
  Rename(1, "theirs");
  mine.Prior(); // the same turn: the row comes from the window, as read before
  ASSERT_EQ(Name(mine), "row1");
  try {
    mine.Update(mine.GetRecord(), {1, "mine"});
    FAIL() << "the update went through";
  } catch (const EDatabaseError& E) {
    EXPECT_STREQ(E.what(), "Record changed by another user");
  }
  mine.Refresh();
  EXPECT_EQ(Name(mine), "theirs");
}

// A program without the loop (the engine alone) counts every move as a turn
// of its own: a commit elsewhere shows at the next move.
TEST_F(TurnTest, WithoutALoopEveryMoveSeesOtherCommits) {
  SetLoopTurnSource(nullptr);
  struct TRestore {
    ~TRestore() { SetLoopTurnSource(&GetInputTurn); }
  } restore;
  TDbCursor mine(FDatabase, "ITEMS");
  mine.Next();
  Rename(1, "theirs");
  mine.Prior();
  EXPECT_EQ(Name(mine), "theirs");
}

// A second program writes row 2 again and again while this one moves through
// the table in bursts. Neither may wait past its busy timeout: each burst's
// reads leave no lock behind them.
TEST_F(TurnTest, AnotherProgramWritesWhileThisOneMoves) {
  constexpr int Writes = 200;
  const std::string file = FDatabase->GetFileName();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 0;
    try {
      auto db = TDbDatabase::OpenFile(file, "writer");
      db->SetBusyTimeout(5000);
      TDbCursor theirs(db, "ITEMS");
      theirs.Next();
      for (int i = 1; i <= Writes; ++i)
        theirs.Update(theirs.GetRecord(), {2, "w" + std::to_string(i)});
    } catch (...) {
      code = 1;
    }
    _exit(code);
  }
  int status = -1, bursts = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  FDatabase->SetBusyTimeout(5000); // a machine under load may take long over a commit
  TDbCursor mine(FDatabase, "ITEMS");
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the writer did not finish";
    }
    for (int i = 0; i < 50; ++i)
      mine.Next();
    for (int i = 0; i < 50; ++i)
      mine.Prior();
    Idle();
    ++bursts;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "a write of the other program failed";
  EXPECT_GT(bursts, 0);
  mine.First();
  Idle();
  mine.Next();
  EXPECT_EQ(Name(mine), "w" + std::to_string(Writes));
}

} // namespace
