/*
 * Exercises a string list in memory and then against real files. Edits, text splitting, copying
 * and change events are checked through the resulting lines, the exact error messages or the
 * sequence of events. The file tests work in a folder made before and removed after each of them,
 * and check that a failed load names the file and leaves the lines already in the list alone.
 */
#include "Strings.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

// Copies the lines into a vector, so that one comparison covers both count and content.
std::vector<std::string> Lines(const TStrings& S) {
  std::vector<std::string> out;
  for (int i = 0; i < S.Count(); ++i)
    out.push_back(S[i]);
  return out;
}

TEST(StringList, EditsKeepOrderAndIndexOfIgnoresCase) {
  TStringList list;
  EXPECT_EQ(list.Add("alpha"), 0);
  EXPECT_EQ(list.Add("gamma"), 1);
  // Pushes "gamma" from index 1 to 2, where the next line overwrites it. That is why it is not
  // found below.
  list.Insert(1, "Beta");
  list.Put(2, "delta");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"alpha", "Beta", "delta"}));
  EXPECT_EQ(list.IndexOf("BETA"), 1);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  list.Delete(0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Beta", "delta"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexOutOfBoundsNamesTheIndex) {
  TStringList list;
  list.Add("a");
  // Runs one action and returns its error message. The last return builds a std::string because
  // all returns of a lambda must have the same type. An exception of another type is not caught
  // and fails the test.
  const auto message = [&](auto Action) {
    try {
      Action();
    } catch (const EStringListError& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { list.Get(1); }), "List index out of bounds (1)");
  EXPECT_EQ(message([&] { list.Delete(-1); }), "List index out of bounds (-1)");
  // With one string in the list, the valid places to insert are 0 and 1.
  EXPECT_EQ(message([&] { list.Insert(3, "x"); }), "List index out of bounds (3)");
  EXPECT_EQ(message([&] { list.Put(1, "x"); }), "List index out of bounds (1)");
  list.Insert(1, "at the end"); // Count itself is a valid place to insert
  EXPECT_EQ(list.Count(), 2);
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
  struct TCase {
    std::string Text;
    std::vector<std::string> Lines;
  };
  // A break ends a line and does not start a new one, so "one\r\n" is a single line and "\r\n" a
  // single empty one. CR before LF is one break, but LF before CR is two, which gives "a\n\r" its
  // empty second line.
  const TCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\n", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\n\r", {"a", ""}},
  };
  TStringList list;
  for (const TCase& c : cases) {
    list.SetText(c.Text);
    EXPECT_EQ(Lines(list), c.Lines) << "text: " << c.Text;
  }
  list.SetText("x\ny");
  // The last line gets a break too, although the text that was set had none there, and LF comes
  // back as CR LF.
  EXPECT_EQ(list.GetText(), "x\r\ny\r\n");
}

TEST(StringList, AssignCopiesAnyStringsAndRefusesOtherObjects) {
  TStringList source, dest;
  source.SetText("a\nb");
  dest.Add("old");
  dest.Assign(&source);
  EXPECT_EQ(Lines(dest), (std::vector<std::string>{"a", "b"}));
  // A bare TPersistent holds no strings to copy.
  TPersistent other;
  EXPECT_THROW(dest.Assign(&other), EConvertError);
}

TEST(StringList, ChangeEventsAreHeldBackDuringAnUpdate) {
  TStringList list;
  std::vector<std::string> events;
  // Derives from TObject because the events are bound to an object and one of its methods.
  struct TSink : TObject {
    std::vector<std::string>* Events;
    void Changing(TObject*) { Events->push_back("changing"); }
    void Change(TObject*) { Events->push_back("change"); }
  } sink;
  sink.Events = &events;
  list.OnChanging = TNotifyEvent(&sink, &TSink::Changing);
  list.OnChange = TNotifyEvent(&sink, &TSink::Change);
  list.Add("a");
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
  events.clear();
  // Updates nest. The outer BeginUpdate reports "changing", the two edits and the inner EndUpdate
  // report nothing, and the last EndUpdate reports "change".
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("b");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
  list.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
}

class StringListFile : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() /
           ("kv_strings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::string PathOf(const std::string& Name) const { return (FDir / Name).string(); }
  std::filesystem::path FDir;
};

// What is no file of lines is refused at once, with the reason: a device or
// a pipe never ends, or blocks, and a file far beyond any list of lines
// would fill the memory.
TEST_F(StringListFile, OnlyARegularFileOfAFittingSizeIsRead) {
  const std::string fifo = PathOf("fifo"), huge = PathOf("huge.txt");
  // Opening a pipe for reading normally waits for a writer, and there is none here. A load that
  // did not look at the file's kind first could hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(huge, std::ios::binary) << "one\n";
  // One byte over the limit is the smallest size to be refused. The file grows by zero bytes.
  std::filesystem::resize_file(huge, TStrings::MaxFileSize + 1);
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "it is not a regular file"},
      {fifo, "it is not a regular file"},
      {FDir.string(), "it is a directory"},
      {huge, "it is larger than 16 MB"},
  };
  for (const auto& [name, reason] : cases) {
    TStringList list;
    // Must still be there after the refusal, so a load may not clear the list before it knows it
    // can read.
    list.Add("kept");
    try {
      list.LoadFromFile(name);
      ADD_FAILURE() << name << ": no error";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + name + ": " + reason);
    }
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"kept"})) << name;
  }
  // Exactly the limit is accepted. Behind the first line there are now just zero bytes, so no
  // other line is checked.
  std::filesystem::resize_file(huge, TStrings::MaxFileSize);
  TStringList list;
  list.LoadFromFile(huge);
  EXPECT_EQ(list[0], "one");
}

TEST_F(StringListFile, SaveThenLoadGivesTheSameLines) {
  TStringList out, in;
  // Includes an empty line and a two-byte UTF-8 character, both of which must survive the file.
  out.SetText("first\nsecond line\n\nfourth \xC3\xA9");
  out.SaveToFile(PathOf("lines.txt"));
  // Loading replaces the content, so this line must be gone.
  in.Add("replaced");
  in.LoadFromFile(PathOf("lines.txt"));
  EXPECT_EQ(Lines(in), Lines(out));
}

TEST_F(StringListFile, LoadReadsForeignLineBreaks) {
  std::ofstream(PathOf("unix.txt"), std::ios::binary) << "one\ntwo\n";
  TStringList list;
  list.LoadFromFile(PathOf("unix.txt"));
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"one", "two"}));
}

TEST_F(StringListFile, FailuresNameTheFile) {
  TStringList list;
  list.Add("kept");
  const std::string missing = PathOf("missing.txt");
  try {
    list.LoadFromFile(missing);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    // Just the start is compared, because the reason after the colon is left open.
    EXPECT_TRUE(e.Message().starts_with("Cannot open file " + missing + ": ")) << e.Message();
  }
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"kept"}));
  // The folder does not exist, so the file cannot be created.
  const std::string unwritable = PathOf("no/such/dir.txt");
  try {
    list.SaveToFile(unwritable);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + unwritable);
  }
}

} // namespace
