// Several desks on one database, as processes of their own on each engine:
// the second of two posts of one record is refused, and under a load of many
// desks posting to a shared set of records no post is lost or half written.
#include "BothEngines.h"
#include "DBTables.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

using Desks = BothEngines;

INSTANTIATE_TEST_SUITE_P(Engines, Desks, ::testing::ValuesIn(Engines),
                         [](const auto& Info) { return Info.param; });

// Runs Body in a process of its own and returns its exit code. The child
// leaves with _exit: the parent's connections, which it shares, stay open.
template <class F> int InProcess(F Body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 3;
    try {
      code = Body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TTable* OpenItems(TComponent* Owner, const char* Table = "ITEMS") {
  auto* t = new TTable(Owner);
  t->SetDatabaseName("TESTDB");
  t->SetTableName(Table);
  t->Open();
  return t;
}

// Both desks start editing record 3; the second to post is refused, keeps
// its edit and its text, and the first one's value stays.
TEST_P(Desks, TheSecondOfTwoPostsIsRefused) {
  TComponent owner(nullptr);
  TTable* mine = OpenItems(&owner);
  mine->MoveBy(2);
  mine->Edit();
  mine->FieldByName("Name")->SetAsString("mine");
  const int theirs = InProcess([] {
    TComponent owner(nullptr);
    TTable* t = OpenItems(&owner);
    t->MoveBy(2);
    t->Edit();
    t->FieldByName("Name")->SetAsString("theirs");
    t->Post();
    return 0;
  });
  ASSERT_EQ(theirs, 0);
  try {
    mine->Post();
    FAIL() << "the second post went through";
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Record changed by another user");
  }
  EXPECT_EQ(mine->GetState(), dsEdit);
  EXPECT_EQ(mine->FieldByName("Name")->GetAsString(), "mine");
  EXPECT_EQ(Raw("SELECT \"Name\" FROM \"ITEMS\" WHERE \"Id\" = 3"), "theirs");
}

// Each desk makes up to Posts posts of random values to random records of
// LOAD, within a time bound, each raising the record's version by one. A
// committed post logs its record, version and value. Every post is committed
// or refused, by the check or by the engine with its reason; afterwards each
// record's committed versions run 1..n without a gap or a twin (a twin is a
// lost update), and the record holds the value of its last version.
TEST_P(Desks, ManyDesksLoseNoPost) {
  constexpr int Clients = 50, Posts = 200, Records = 100;
  constexpr auto Bound = std::chrono::seconds(20);
  FDatabase->CreateTable("LOAD", {{"Id", "", {TDbType::Integer}, true, true},
                                  {"Val", "", {TDbType::Integer}, false, false},
                                  {"Version", "", {TDbType::Integer}, true, false}});
  FDatabase->StartTransaction();
  {
    TDbCursor cursor(FDatabase, "LOAD");
    for (int i = 1; i <= Records; ++i)
      cursor.Insert({i, TDbValue(), 0});
  }
  FDatabase->Commit();
  FDatabase.reset();

  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> clients;
  for (int c = 0; c < Clients; ++c) {
    const pid_t pid = fork();
    if (pid == 0) {
      int code = 3;
      try {
        std::ofstream log(Path("desk" + std::to_string(c)));
        std::mt19937 random{unsigned(c)};
        TComponent owner(nullptr);
        TTable* t = nullptr;
        for (int p = 0; p < Posts && std::chrono::steady_clock::now() - start < Bound; ++p) {
          const auto id = int(random() % Records) + 1;
          const auto value = LongInt(random() % 1000000);
          try {
            if (!t) t = OpenItems(&owner, "LOAD");
            t->First();
            t->MoveBy(id - 1);
            t->Refresh();
            t->Edit();
            const LongInt version = t->FieldByName("Version")->GetAsInteger() + 1;
            t->FieldByName("Val")->SetAsInteger(value);
            t->FieldByName("Version")->SetAsInteger(version);
            t->Post();
            log << "c " << id << ' ' << version << ' ' << value << '\n';
          } catch (const EDatabaseError& E) {
            // A refusal at any step, the moves included (a busy file).
            if (E.Message() == "Record changed by another user")
              log << "r\n";
            else
              log << "e " << E.Message() << '\n';
            try {
              if (t && t->GetState() != dsBrowse) t->Cancel();
            } catch (const EDatabaseError&) {
            }
          }
        }
        code = 0;
      } catch (const std::exception& E) {
        std::cerr << "desk " << c << ": " << E.what() << '\n';
      }
      _exit(code);
    }
    clients.push_back(pid);
  }
  for (pid_t pid : clients) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a desk failed";
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::map<int, std::map<LongInt, LongInt>> committed; // record: version -> value
  int commits = 0, refusals = 0, errors = 0;
  std::map<std::string, int> reasons; // the engine's refusals
  for (int c = 0; c < Clients; ++c) {
    std::ifstream log(Path("desk" + std::to_string(c)));
    std::string kind;
    while (log >> kind) {
      if (kind == "c") {
        int id;
        LongInt version, value;
        log >> id >> version >> value;
        ++commits;
        EXPECT_TRUE(committed[id].emplace(version, value).second)
            << "record " << id << " version " << version << " was committed twice";
      } else if (kind == "r") {
        ++refusals;
      } else {
        ++errors;
        std::string reason;
        std::getline(log, reason);
        ++reasons[Trim(reason)];
      }
    }
  }
  EXPECT_GT(commits, 0);
  FDatabase = TDbDatabase::Open("TESTDB");
  TDbCursor cursor(FDatabase, "LOAD");
  for (int id = 1; id <= Records; ++id, cursor.Next()) {
    SCOPED_TRACE(id);
    const std::map<LongInt, LongInt>& versions = committed[id];
    const TDbRecord& row = cursor.GetRecord();
    ASSERT_EQ(row.GetValue(0).AsInteger(), id);
    EXPECT_EQ(row.GetValue(2).AsInteger(), LongInt(versions.size()));
    if (versions.empty()) continue;
    EXPECT_EQ(versions.rbegin()->first, LongInt(versions.size())); // no gap
    EXPECT_EQ(row.GetValue(1).AsInteger(), versions.rbegin()->second);
  }
  std::cout << "load " << GetParam() << ": " << Clients << " desks, " << commits << " committed, "
            << refusals << " refused as changed, " << errors << " refused by the engine, "
            << int(commits / seconds) << " posts a second\n";
}

} // namespace
