// The example programs as a user of the driver runs them: a script in, JSON
// lines and screenshots out, an exit status. Each run is a process of its own
// with a deadline, its database and settings in a folder of the test's own.
#include "ScriptRun.h"
#include "Pictures.h"
#include "ReadPng.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int RunTimeoutMs = 60000;

class ProgramsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("kv-programs-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }

  TRunResult RunScript(const std::string& Program, const std::string& Script,
                       std::vector<std::string> Env = {}) {
    return ::RunScript(Program, FDir, Script, std::move(Env), RunTimeoutMs);
  }

  static json Fields(const json& Dump) { return Dump["datasets"].at(0)["fields"]; }

  fs::path FDir;
};

// The buttons a dump lists for a dialog, by name.
std::vector<std::string> ButtonNames(const json& Dialog) {
  std::vector<std::string> Names;
  for (const json& B : Dialog["buttons"])
    Names.push_back(B.is_string() ? B.get<std::string>() : B["name"].get<std::string>());
  return Names;
}

TEST_F(ProgramsTest, GalleryFollowsItsScriptThroughTimersFocusAndAModalForm) {
  TRunResult R = RunScript(KV_GALLERY, "wait 1600\n"
                                       "key Tab\n"
                                       "key Tab\n"
                                       "dump\n"
                                       "click Button1\n"
                                       "dump\n"
                                       "screenshot " +
                                           Path("modal.png") +
                                           "\n"
                                           "key Return\n"
                                           "dump\n"
                                           "click GalleryForm.Button3\n");
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 3u) << R.Output;

  EXPECT_EQ((*DumpedControl(D[0], "Panel1"))["text"], "Ticks: 3");
  EXPECT_EQ((*DumpedControl(D[0], "Label2"))["text"], "Left the group 1 time");
  EXPECT_EQ(D[0]["activeControl"], "GalleryForm.Button3");

  // The modal form is on top, with the focus on its OK button.
  const json* Modal = nullptr;
  for (const json& Form : D[1]["forms"])
    if (Form["caption"] == "A modal form") Modal = &Form;
  ASSERT_TRUE(Modal) << D[1].dump();
  EXPECT_EQ((*Modal)["visible"], true);
  EXPECT_EQ((*Modal)["modal"], true);
  EXPECT_EQ((*Modal)["name"], "ModalForm");
  EXPECT_EQ(D[1]["activeControl"], "ModalForm.OK");

  // The screenshot shows the modal form's navy title over the grey gallery.
  TSurface Shot = ReadPng(Path("modal.png"));
  ASSERT_GT(Shot.Width, 0);
  EXPECT_NE(std::count(Shot.Pixels.begin(), Shot.Pixels.end(), 0x000080u), 0);
  EXPECT_NE(std::count(Shot.Pixels.begin(), Shot.Pixels.end(), 0xC0C0C0u), 0);

  // Enter pressed OK: the modal form is gone and the gallery has the focus back.
  for (const json& Form : D[2]["forms"])
    EXPECT_NE(Form["caption"], "A modal form");
  EXPECT_EQ(D[2]["activeForm"], "GalleryForm");
}

// Points of the gallery's first frame that prove its layout: the window
// frame, the etched group box, the raised panel with its caption, and the
// disabled button's grey caption. Screen coordinates: the client area starts
// at (4, 23) inside the frame and the title bar.
TEST_F(ProgramsTest, GalleryScreenshotShowsItsLayout) {
  TRunResult R = RunScript(KV_GALLERY, "screenshot " + Path("start.png") + "\n");
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  TSurface Shot = ReadPng(Path("start.png"));
  ASSERT_EQ(Shot.Width, 420);
  ASSERT_EQ(Shot.Height, 260);
  constexpr std::uint32_t Navy = 0x000080, Face = 0xC0C0C0, Shadow = 0x808080, White = 0xFFFFFF,
                          Black = 0x000000;
  const TPixelProbe Points[] = {
      {200, 10, Navy, "the active title bar"},
      {380, 150, Face, "the form's client area"},
      {20, 120, Shadow, "the group box's etched left edge"},
      {21, 120, White, "the group box's etched left edge"},
      {100, 64, Shadow, "the group box's etched top, level with its caption's middle"},
      {100, 65, White, "the group box's etched top"},
      {10, 231, White, "the panel's raised top edge, 25 pixels above the client's bottom"},
      {10, 255, Shadow, "the panel's bottom edge"},
  };
  ExpectPixels(Shot, Points);
  // The panel's caption sits in its middle; the disabled button's is
  // engraved, with no black in it.
  const TSurface Caption = Crop(Shot, {190, 236, 232, 252}),
                 Disabled = Crop(Shot, {224, 103, 305, 120});
  EXPECT_GT(CountOf(Caption, Black), 10u) << "the panel's caption";
  EXPECT_EQ(CountOf(Disabled, Black), 0u) << "the disabled button's caption";
  EXPECT_GT(CountOf(Disabled, Shadow), 10u) << "the disabled button's caption";
}

// At twice the density (KV_DPI, as --dpi) the gallery's form, designed at 96,
// is drawn with its client area, controls and fonts twice as large, and so is
// the frame drawn around it where no window manager draws one.
TEST_F(ProgramsTest, AtTwiceTheDensityTheFormIsScaledUp) {
  TRunResult R = RunScript(KV_GALLERY, "screenshot " + Path("192.png") + "\n", {"KV_DPI=192"});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  TSurface Shot = ReadPng(Path("192.png"));
  // At 96 the shot is 420 x 260, of which the frame takes 8 x 27.
  EXPECT_EQ(Shot.Width, 2 * 420);
  EXPECT_EQ(Shot.Height, 2 * 260);
}

// A machine without the DejaVu faces: fontconfig of the test's own knows one
// font of another family only, and the program starts on it, says so once,
// and draws its captions.
TEST_F(ProgramsTest, WithoutTheDejaVuSansFacesTheProgramStartsOnAnotherFont) {
  std::string font;
  if (FILE* pipe = popen("fc-match --format=%{file} serif 2>/dev/null", "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      font.append(buffer, n);
    pclose(pipe);
  }
  if (font.empty() || font.find("DejaVuSans") != std::string::npos)
    GTEST_SKIP() << "no font of a family other than DejaVu Sans: " << font;
  fs::create_directories(Path("fonts"));
  fs::copy_file(font, Path("fonts") + "/" + fs::path(font).filename().string());
  std::ofstream(Path("fonts.conf"))
      << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << Path("fonts") << "</dir>\n  <cachedir>"
      << Path("cache") << "</cachedir>\n</fontconfig>\n";
  TRunResult R = RunScript(KV_GALLERY, "screenshot " + Path("start.png") + "\n",
                           {"FONTCONFIG_FILE=" + Path("fonts.conf")});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  const std::string warning = "warning: no font of the family \"DejaVu Sans Condensed\" found; "
                              "using \"";
  const std::size_t at = R.Output.find(warning);
  ASSERT_NE(at, std::string::npos) << R.Output;
  EXPECT_EQ(R.Output.find(warning, at + 1), std::string::npos) << "one warning: " << R.Output;
  EXPECT_NE(R.Output.find(fs::path(font).filename().string(), at), std::string::npos)
      << "the warning names the font used: " << R.Output;
  TSurface Shot = ReadPng(Path("start.png"));
  int black = 0;
  for (std::uint32_t pixel : Shot.Pixels)
    black += pixel == 0x000000;
  EXPECT_GT(black, 100) << "captions are drawn";
}

TEST_F(ProgramsTest, AScriptErrorNamesItsLineAndEndsTheProgram) {
  struct TCase {
    std::string Line, Message;
  } Cases[] = {
      {"click Nosuch", "script.txt:3: no shown control named 'Nosuch'"},
      {"key Ctrl+Nope", "script.txt:3:"},
      {"frobnicate", "script.txt:3:"},
      {"wait soon", "script.txt:3:"},
      {"click", "script.txt:3:"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Line);
    TRunResult R = RunScript(KV_GALLERY, "key Tab\ndump\n" + C.Line + "\ndump\n");
    EXPECT_TRUE(EndedWith(R, 1)) << DescribeStatus(R.Ended, R.Status);
    EXPECT_NE(R.Output.find(C.Message), std::string::npos) << R.Output;
    EXPECT_EQ(Dumps(R.Output).size(), 1u) << "nothing runs after the failing line";
  }
}

TEST_F(ProgramsTest, WithoutADisplayTheProgramSaysToRunHeadless) {
  TSpawn Spawn;
  Spawn.Argv = {KV_GALLERY};
  // As a user without a display runs it: SDL left to choose its driver, and
  // no runtime folder, which the Wayland library complains of while SDL
  // starts. The user sees the program's one line, and nothing before it.
  Spawn.Env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR", "SDL_LOGGING"};
  Spawn.LogPath = Path("log.txt");
  TRunResult R = ::Run(Spawn, RunTimeoutMs);
  EXPECT_TRUE(EndedWith(R, 1)) << DescribeStatus(R.Ended, R.Status);
  EXPECT_TRUE(R.Output.starts_with("gallery: cannot open a display")) << R.Output;
  EXPECT_EQ(R.Output.find('\n'), R.Output.size() - 1) << "one line: " << R.Output;
  EXPECT_NE(R.Output.find("--headless"), std::string::npos) << R.Output;
}

// What a new user tries first, in each program: --help lists the driver's
// options, a script that cannot be read is refused with the reason, a script
// runs headless without being told, and --headless alone says that no input
// will come.
TEST_F(ProgramsTest, TheCommandLineAnswersANewUser) {
  fs::create_directory(Path("folder"));
  std::ofstream(Path("dump.txt")) << "dump\n";
  for (const std::string Program : {KV_GALLERY, KV_EMPLOYEES}) {
    const std::string Name = fs::path(Program).filename().string();
    struct TCase {
      std::vector<std::string> Args;
      int Code;
      std::vector<std::string> Output;
    } Cases[] = {
        {{"--help"},
         0,
         {"usage: " + Name + " [--headless] [--script FILE] [--dpi N]\n", "  --script FILE",
          "click NAME", "dump", "  --version", "  --dpi N", "KV_DPI"}},
        {{"--dpi", "7"}, 2, {Name + ": --dpi takes a density from 48 to 960"}},
        {{"--headless", "--script", Path("folder")},
         1,
         {Name + ": Cannot open file " + Path("folder") + ": it is a directory\n"}},
        {{"--headless"}, 0, {Name + ": headless without --script: no input will come"}},
        {{"--script", Path("dump.txt")}, 0, {"\"forms\":"}},
        {{"--frobnicate"},
         2,
         {Name + ": unknown argument --frobnicate\nusage: " + Name + " [--headless]"}},
        {{"--script", "a.txt", "--script", "b.txt"},
         2,
         {Name + ": --script given twice (a.txt, b.txt)\nusage: " + Name}},
    };
    for (const TCase& C : Cases) {
      SCOPED_TRACE(Name + " " + C.Args.front());
      TSpawn Spawn;
      Spawn.Argv = C.Args;
      Spawn.Argv.insert(Spawn.Argv.begin(), Program);
      // No display: what runs, runs headless.
      Spawn.Env = {"XDG_DATA_HOME=" + Path("data"), "XDG_CONFIG_HOME=" + Path("config"), "DISPLAY",
                   "WAYLAND_DISPLAY"};
      Spawn.LogPath = Path("log.txt");
      TRunResult R = ::Run(Spawn, RunTimeoutMs);
      EXPECT_TRUE(EndedWith(R, C.Code)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
      for (const std::string& Text : C.Output)
        EXPECT_NE(R.Output.find(Text), std::string::npos) << R.Output;
    }
  }
}

// A line of the program's standard output, or "" when none comes in time.
std::string ReadLineFrom(int Fd, std::string& Pending) {
  for (;;) {
    const std::size_t eol = Pending.find('\n');
    if (eol != std::string::npos) {
      std::string line = Pending.substr(0, eol);
      Pending.erase(0, eol + 1);
      return line;
    }
    pollfd ready{Fd, POLLIN, 0};
    if (poll(&ready, 1, RunTimeoutMs) <= 0) return "";
    char buffer[65536];
    const ssize_t n = read(Fd, buffer, sizeof buffer);
    if (n <= 0) return "";
    Pending.append(buffer, std::size_t(n));
  }
}

// Another program drives the gallery through a pipe: it writes a line, reads
// the dump it asked for, and only then writes the next; the end of its input
// ends the program as the end of a script does.
TEST_F(ProgramsTest, AProgramAtTheOtherEndOfAPipeConversesWithTheDriver) {
  int in[2], out[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  TSpawn Spawn;
  Spawn.Argv = {KV_GALLERY, "--script", "/dev/stdin"};
  Spawn.Env = {"XDG_DATA_HOME=" + Path("data"), "XDG_CONFIG_HOME=" + Path("config"), "DISPLAY"};
  Spawn.InFd = in[0];
  Spawn.OutFd = out[1];
  TChild Child(Spawn);
  close(in[0]);
  close(out[1]);
  ASSERT_TRUE(Child.Started());
  std::string pending;
  auto ask = [&](const std::string& Lines) {
    EXPECT_EQ(write(in[1], Lines.data(), Lines.size()), ssize_t(Lines.size()));
    const std::string line = ReadLineFrom(out[0], pending);
    return line.empty() ? json() : json::parse(line);
  };
  const json first = ask("dump\n");
  ASSERT_TRUE(first.is_object()) << "the first dump came before the next line was written";
  EXPECT_EQ((*DumpedControl(first, "Panel1"))["text"], "Ticks: 0");
  const json second = ask("# the timer ticks each 500 ms\nwait 1000\ndump\n");
  ASSERT_TRUE(second.is_object());
  EXPECT_EQ((*DumpedControl(second, "Panel1"))["text"], "Ticks: 2");
  close(in[1]);
  EXPECT_TRUE(Child.Wait(RunTimeoutMs)) << "the end of the input ends the program";
  EXPECT_EQ(DescribeStatus(true, Child.Status()), "exit 0");
  close(out[0]);
}

// SIGTERM and SIGINT end a program on a script as closing it does, whatever
// it waits in: its main loop at the start, a modal form's loop.
TEST_F(ProgramsTest, ASignalEndsTheProgramWhereverItWaits) {
  const struct {
    int Signal;
    std::string Lines;
  } Cases[] = {{SIGTERM, "dump\n"}, {SIGINT, "click Button1\ndump\n"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Lines);
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    TSpawn Spawn;
    Spawn.Argv = {KV_GALLERY, "--script", "/dev/stdin"};
    Spawn.Env = {"DISPLAY"};
    Spawn.InFd = in[0];
    Spawn.OutFd = out[1];
    TChild Child(Spawn);
    close(in[0]);
    close(out[1]);
    EXPECT_EQ(write(in[1], C.Lines.data(), C.Lines.size()), ssize_t(C.Lines.size()));
    std::string pending;
    EXPECT_FALSE(ReadLineFrom(out[0], pending).empty()) << "the program waits for its next line";
    kill(Child.Pid(), C.Signal);
    EXPECT_TRUE(Child.Wait(RunTimeoutMs)) << "the signal ended the program";
    EXPECT_EQ(DescribeStatus(true, Child.Status()), "exit 0");
    close(in[1]);
    close(out[0]);
  }
}

TEST_F(ProgramsTest, EmployeesEditsPostsAndCancelsThroughItsButtons) {
  TRunResult R = RunScript(KV_EMPLOYEES, "dump\n"
                                         "click DBNavigator1.nbNext\n"
                                         "click DBEdit2\n"
                                         "type X\n"
                                         "dump\n"
                                         "click Button3\n"
                                         "dump\n"
                                         "click DBEdit3\n"
                                         "type Y\n"
                                         "click Button4\n"
                                         "screenshot " +
                                             Path("employees.png") +
                                             "\n"
                                             "dump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 4u) << R.Output;
  const std::string First = Fields(D[0])["FirstName"];
  EXPECT_EQ(D[0]["activeControl"], "EmployeesForm.DBEdit1") << "the first edit has the focus";

  // Typing at the caret, which the click put after the text, began editing.
  EXPECT_EQ(D[1]["datasets"][0]["stateName"], "dsEdit");
  const std::string Second = (*DumpedControl(D[1], "DBEdit2"))["editText"];
  ASSERT_FALSE(Second.empty());
  EXPECT_EQ(Second.back(), 'X');

  // Ok left the edit, which wrote the text, and posted.
  EXPECT_EQ(D[2]["datasets"][0]["stateName"], "dsBrowse");
  EXPECT_EQ(Fields(D[2])["FirstName"], Second);
  EXPECT_EQ(D[2]["activeControl"], "EmployeesForm.Button3");

  // Cancel threw the second change away.
  EXPECT_EQ(D[3]["datasets"][0]["stateName"], "dsBrowse");
  EXPECT_EQ(Fields(D[3])["LastName"], Fields(D[2])["LastName"]);
  EXPECT_GT(ReadPng(Path("employees.png")).Width, 0);

  // The post reached the database file: a new run shows it.
  TRunResult Again = RunScript(KV_EMPLOYEES, "click DBNavigator1.nbNext\ndump\n");
  ASSERT_TRUE(EndedWith(Again, 0)) << Again.Output;
  EXPECT_EQ(Fields(Dumps(Again.Output).at(0))["FirstName"], Second);
}

TEST_F(ProgramsTest, EmployeesAsksBeforeDeletingARecord) {
  TRunResult R = RunScript(KV_EMPLOYEES, "dump\n"
                                         "click DBNavigator1.nbDelete\n"
                                         "dump\n"
                                         "key Escape\n"
                                         "dump\n"
                                         "click DBNavigator1.nbDelete\n"
                                         "click OK\n"
                                         "dump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 4u) << R.Output;

  ASSERT_EQ(D[1]["dialogs"].size(), 1u) << D[1].dump();
  const json& Dialog = D[1]["dialogs"][0];
  EXPECT_EQ(Dialog["text"], "Delete record?");
  EXPECT_EQ(ButtonNames(Dialog), (std::vector<std::string>{"OK", "Cancel"}));

  // Escape is Cancel: the record stays.
  EXPECT_TRUE(D[2]["dialogs"].empty());
  EXPECT_EQ(Fields(D[2])["EmpNo"], Fields(D[0])["EmpNo"]);
  // OK deletes it: the next record is current.
  EXPECT_NE(Fields(D[3])["EmpNo"], Fields(D[0])["EmpNo"]);
  EXPECT_EQ(D[3]["datasets"][0]["stateName"], "dsBrowse");
}

// Closing with a change not yet posted asks; Cancel keeps the window and the
// text, No throws the change away, Yes posts it, and a post that fails keeps
// the window with the user's text and the error shown.
TEST_F(ProgramsTest, EmployeesAsksToSaveAChangeWhenClosed) {
  TRunResult R = RunScript(KV_EMPLOYEES, "dump\n"
                                         "click DBEdit2\n"
                                         "type X\n"
                                         "key Alt+F4\n"
                                         "dump\n"
                                         "key Escape\n"
                                         "dump\n"
                                         "key Alt+F4\n"
                                         "click No\n");
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 3u) << R.Output;
  const std::string First = Fields(D[0])["FirstName"];
  ASSERT_EQ(D[1]["dialogs"].size(), 1u) << D[1].dump();
  EXPECT_EQ(D[1]["dialogs"][0]["text"], "Save changes?");
  EXPECT_EQ(ButtonNames(D[1]["dialogs"][0]), (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_TRUE(D[2]["dialogs"].empty());
  EXPECT_EQ(D[2]["datasets"][0]["stateName"], "dsEdit");
  EXPECT_EQ((*DumpedControl(D[2], "DBEdit2"))["editText"], First + "X");

  TRunResult Saved =
      RunScript(KV_EMPLOYEES, "dump\nclick DBEdit2\ntype Y\nkey Alt+F4\nclick Yes\n");
  ASSERT_TRUE(EndedWith(Saved, 0)) << Saved.Output;
  EXPECT_EQ(Fields(Dumps(Saved.Output).at(0))["FirstName"], First) << "No threw X away";
  TRunResult After = RunScript(KV_EMPLOYEES, "dump\n");
  EXPECT_EQ(Fields(Dumps(After.Output).at(0))["FirstName"], First + "Y") << "Yes posted Y";

  // The second record's key made the first's: the post fails.
  TRunResult Fails = RunScript(KV_EMPLOYEES, "click DBNavigator1.nbNext\n"
                                             "click DBEdit1\n"
                                             "key Backspace\nkey Backspace\nkey Backspace\n"
                                             "type 2\n"
                                             "key Alt+F4\n"
                                             "click Yes\n"
                                             "dump\n"
                                             "key Return\n"
                                             "dump\n");
  ASSERT_TRUE(EndedWith(Fails, 0)) << Fails.Output;
  D = Dumps(Fails.Output);
  ASSERT_EQ(D.size(), 2u) << Fails.Output;
  ASSERT_EQ(D[0]["errors"].size(), 1u) << D[0].dump();
  EXPECT_NE(D[0]["errors"][0].get<std::string>().find("Key violation"), std::string::npos);
  EXPECT_TRUE(D[1]["dialogs"].empty());
  EXPECT_EQ(D[1]["forms"][0]["visible"], true);
  EXPECT_EQ(D[1]["datasets"][0]["stateName"], "dsEdit");
  EXPECT_EQ((*DumpedControl(D[1], "DBEdit1"))["editText"], "2");
}

TEST_F(ProgramsTest, EmployeesWithADatabaseItCannotOpenReportsItAndEnds) {
  // The alias file points DBDEMOS at a folder, which no engine opens.
  fs::create_directories(Path("config/kvdb"));
  fs::create_directories(Path("folder"));
  std::ofstream(Path("config/kvdb/aliases.ini")) << "DBDEMOS = sqlite:" << Path("folder") << "\n";
  TRunResult R = RunScript(KV_EMPLOYEES, "dump\n");
  EXPECT_TRUE(EndedWith(R, 1)) << DescribeStatus(R.Ended, R.Status);
  EXPECT_NE(R.Output.find("employees: "), std::string::npos) << R.Output;
  EXPECT_NE(R.Output.find("DBDEMOS"), std::string::npos) << R.Output;
  EXPECT_TRUE(Dumps(R.Output).empty()) << "no form was shown";
}

} // namespace
