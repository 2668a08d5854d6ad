// The font files fontconfig matched, kept between runs: an answer is taken
// only while what it depended on is as it was, in the same environment, for a
// day; anything else leaves the request to fontconfig.
#include "FontMatchFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;
using Fonts::TFontMatchFile;
using Fonts::TMatchedFile;

namespace {

constexpr std::time_t Day = 24 * 60 * 60;

void WriteFile(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::trunc) << Text;
}

class FontMatchFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    char name[] = "/tmp/font_match_file_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    Dir = name;
    Write("fonts.conf", "<fontconfig/>");
    Write("face.ttf", "a face");
    fs::create_directory(Dir / "fonts");
  }
  void TearDown() override { fs::remove_all(Dir); }

  void Write(const std::string& Name, const std::string& Text) { WriteFile(Dir / Name, Text); }
  std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
  std::string File() const { return Path("matches"); }
  std::vector<std::string> DependsOn() const {
    return {Path("fonts.conf"), Path("fonts"), Path("user.conf"), Path("face.ttf")};
  }
  // Whether a run at Now finds Request, and the answer it finds.
  bool Found(const std::string& Request, std::time_t Now, TMatchedFile& Got) const {
    return TFontMatchFile(File(), Now).Find(Request, Got);
  }

  fs::path Dir;
  const std::time_t Now = 1'800'000'000;
};

TEST_F(FontMatchFileTest, AnAnswerKeptIsFoundByTheNextRunAndTheOthersStillAsked) {
  const TMatchedFile face{Path("face.ttf"), 2};
  TFontMatchFile(File(), Now).Add("dejavu sans:bold", face, DependsOn());
  TMatchedFile got;
  ASSERT_TRUE(Found("dejavu sans:bold", Now + 60, got));
  EXPECT_EQ(got.Path, face.Path);
  EXPECT_EQ(got.Index, 2);
  EXPECT_FALSE(Found("dejavu sans", Now + 60, got)) << "never asked: fontconfig's to answer";
  EXPECT_FALSE(Found("dejavu sans:bold", Now + Day, got)) << "a day old: asked again";

  // A second answer keeps the first while the two depended on the same.
  TFontMatchFile(File(), Now + 60).Add("dejavu sans", face, DependsOn());
  EXPECT_TRUE(Found("dejavu sans:bold", Now + 120, got));
  EXPECT_TRUE(Found("dejavu sans", Now + 120, got));
}

// Whatever fontconfig read or scanned that changes, appears or goes, and an
// environment that picks another configuration or language, put every
// answer in doubt; so does a file that is not one of ours.
TEST_F(FontMatchFileTest, AnAnswerWhoseGroundsChangedIsNotTaken) {
  const struct {
    const char* Case;
    std::function<void(const fs::path&)> Change;
  } Cases[] = {
      {"a configuration file edited",
       [](const fs::path& D) { WriteFile(D / "fonts.conf", "<fontconfig> </fontconfig>"); }},
      {"a configuration file added where none was",
       [](const fs::path& D) { WriteFile(D / "user.conf", "x"); }},
      {"a font folder gone", [](const fs::path& D) { fs::remove(D / "fonts"); }},
      {"the answer's own file gone", [](const fs::path& D) { fs::remove(D / "face.ttf"); }},
      {"another language", [](const fs::path&) { setenv("LANG", "de_DE.UTF-8", 1); }},
      {"not a file of ours",
       [](const fs::path& D) { WriteFile(D / "matches", "kv-font-matches 1\nsomething else\n"); }},
  };
  const char* lang = std::getenv("LANG");
  const std::string savedLang = lang ? lang : "";
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Case);
    TearDown();
    SetUp();
    TFontMatchFile(File(), Now).Add("sans", {Path("face.ttf"), 0}, DependsOn());
    C.Change(Dir);
    TMatchedFile got;
    EXPECT_FALSE(Found("sans", Now + 60, got));
    if (lang)
      setenv("LANG", savedLang.c_str(), 1);
    else
      unsetenv("LANG");
  }
}

// An answer that depended on another configuration than the one kept drops the
// answers kept before: they were given by a configuration that is no more.
TEST_F(FontMatchFileTest, ANewConfigurationDropsTheAnswersOfTheOldOne) {
  TFontMatchFile(File(), Now).Add("sans", {Path("face.ttf"), 0}, DependsOn());
  TFontMatchFile reader(File(), Now + 60);
  Write("fonts.conf", "<fontconfig> </fontconfig>");
  reader.Add("mono", {Path("face.ttf"), 1}, DependsOn());
  TMatchedFile got;
  EXPECT_FALSE(Found("sans", Now + 120, got));
  EXPECT_TRUE(Found("mono", Now + 120, got));
  EXPECT_EQ(got.Index, 1);
}

// The file is read back at every start, so one that was cut short, spoiled
// or replaced by something else is refused whole, at once, and its answers
// are fontconfig's to give again.
TEST_F(FontMatchFileTest, AFileNotAsWrittenIsRefusedWithoutWaiting) {
  TFontMatchFile(File(), Now).Add("sans", {Path("face.ttf"), 0}, DependsOn());
  std::ifstream in(File());
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string head = kept.substr(0, kept.find("match\t"));
  const std::string answer = "match\tsans\t" + Path("face.ttf") + '\t';
  const struct {
    const char* Case;
    std::function<void()> Spoil;
  } Cases[] = {
      {"cut short in its last line", [&] { WriteFile(File(), kept.substr(0, kept.size() - 3)); }},
      {"a time so far back that its age overflows",
       [&] { WriteFile(File(), head + answer + "0\t-9223372036854775808\n"); }},
      {"a negative face index", [&] { WriteFile(File(), head + answer + "-1\t1800000000\n"); }},
      {"an index past any number",
       [&] { WriteFile(File(), head + answer + "99999999999999999999\t1800000000\n"); }},
      {"a time that is not a number", [&] { WriteFile(File(), head + answer + "0\tsoon\n"); }},
      {"a pipe in its place",
       [&] {
         fs::remove(File());
         ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
       }},
      {"an endless device in its place",
       [&] {
         fs::remove(File());
         fs::create_symlink("/dev/zero", File());
       }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Case);
    fs::remove(File());
    WriteFile(File(), kept);
    C.Spoil();
    TMatchedFile got;
    EXPECT_FALSE(Found("sans", Now + 60, got));
  }
}

} // namespace
