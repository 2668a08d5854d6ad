// Runs the built formcheck program on files it writes, as a user would.
#include "Process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the built formcheck as a child process on form files and compares its exit code, standard
// output and standard error with what a user should see. Each test has a folder of its own: Write
// puts a file there and returns its path, and Run passes such paths to the program and gathers the
// outcome in a TRun. Some tests point Run at formview instead, to hold the two tools against each
// other. Exit code 0 means that the files passed, 1 that one was faulty or refused, and 2 that a
// package could not be used.
struct TRun {
  int ExitCode = -1;
  std::string Out, Err;
};

class Formcheck : public ::testing::Test {
protected:
  // The process id and the test's name go into the folder name, so tests running at the same time
  // in separate processes do not share files.
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() /
           ("kv_formcheck_" + std::to_string(getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  // The stream is a temporary that closes at the end of its statement, so the text is in the file
  // before a program is given the path. Binary mode keeps the bytes as they are, which the
  // byte-order mark and the line ends rely on.
  std::string Write(const std::string& Name, const std::string& Text) const {
    const std::string path = (FDir / Name).string();
    std::ofstream(path, std::ios::binary) << Text;
    return path;
  }
  // A file that cannot be opened reads as empty text.
  static std::string Slurp(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Standard error goes through a file in the test's folder, which keeps it apart from the
  // standard output in the result. The free function needs its "::", since this member hides it.
  TRun Run(const std::vector<std::string>& Args, const std::string& Program = KV_FORMCHECK) const {
    TSpawn spawn;
    spawn.Argv = {Program};
    spawn.Argv.insert(spawn.Argv.end(), Args.begin(), Args.end());
    spawn.ErrPath = (FDir / "err").string();
    // A deadline: a file that never ends must not hang the test.
    const TRunResult result = ::Run(spawn, 60000);
    TRun run;
    // The status is looked at only when the program ended in time. Running past the deadline or
    // dying by a signal gives -1, which equals none of the exit codes the tests expect.
    run.ExitCode = result.Ended && WIFEXITED(result.Status) ? WEXITSTATUS(result.Status) : -1;
    run.Out = result.Output;
    run.Err = Slurp(FDir / "err");
    return run;
  }
  std::filesystem::path FDir;
};

// Sound but not canonical: the class name and some properties are in the wrong case, and two
// properties share a line.
const char* const Good = "object DataModule1: tcomponent\n"
                         "  TAG = 5\n"
                         "  object Helper1: TComponent\n"
                         "    left = 24 top = 16\n"
                         "  end\n"
                         "end\n";
// The same form as Good with the declared spellings and one property to a line.
const char* const GoodCanonical = "object DataModule1: TComponent\n"
                                  "  Tag = 5\n"
                                  "  object Helper1: TComponent\n"
                                  "    Left = 24\n"
                                  "    Top = 16\n"
                                  "  end\n"
                                  "end\n";

TEST_F(Formcheck, PrintsTheCanonicalTextThatReadsBackTheSame) {
  const TRun first = Run({Write("good.dfm", Good)});
  EXPECT_EQ(first.ExitCode, 0) << first.Err;
  EXPECT_EQ(first.Out, GoodCanonical);
  EXPECT_EQ(first.Err, "");
  // The output is fed back as input: canonical text has to come out unchanged.
  const TRun second = Run({Write("again.dfm", first.Out)});
  EXPECT_EQ(second.Out, first.Out);
}

TEST_F(Formcheck, ReportsEachBadFileAndGoesOn) {
  const std::string bad = Write("bad.dfm", "object DataModule1: TComponent\n  Tag = 'x'\nend\n");
  const std::string unknown =
      Write("unknown.dfm", "object Form1: TForm\n  object X: TNoSuchControl\n  end\nend\n");
  const std::string good = Write("good.dfm", Good);
  // The good file stands between the two bad ones, so its text in the output shows that the first
  // fault did not end the run. One bad file is enough for exit code 1.
  const TRun run = Run({bad, good, unknown});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, GoodCanonical);
  // Faults come in the order of the arguments, each with line and column counted from 1: in "  Tag
  // = 'x'" the value starts at column 9.
  EXPECT_EQ(run.Err, bad + ":2:9: Property Tag expects an integer\n" + unknown +
                         ":2:13: Class TNoSuchControl not found\n");
}

// What is not a regular file is refused by name without being read: a
// device that never ends, a pipe that would wait for a writer, a folder.
TEST_F(Formcheck, RefusesWhatIsNoFormFile) {
  const std::string pipe = (FDir / "pipe.dfm").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = FDir.string(), missing = (FDir / "missing.dfm").string();
  // The readable file comes last, so its output shows that four refusals did not stop the run. The
  // canonical text comes out without the byte-order mark.
  const TRun run = Run(
      {"/dev/zero", pipe, folder, missing, Write("bom.dfm", "\xEF\xBB\xBF" + std::string(Good))});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, GoodCanonical) << "a byte-order mark first is no fault";
  EXPECT_EQ(run.Err, "formcheck: Cannot open file /dev/zero: it is not a regular file\n"
                     "formcheck: Cannot open file " +
                         pipe +
                         ": it is not a regular file\n"
                         "formcheck: Cannot open file " +
                         folder +
                         ": it is a directory\n"
                         "formcheck: Cannot open file " +
                         missing + ": No such file or directory\n");
}

// A window or a font beyond the window manager's limits would take gigabytes:
// the value is refused at its place, whatever the profile.
TEST_F(Formcheck, SizesAndFontHeightsBeyondTheLimitsNameTheirPlace) {
  // 2147483647 still fits a 32-bit integer, so it is the property's range that refuses it. The
  // font height further down is out of range too, but only the first fault of a file is reported.
  const std::string file = Write("huge.dfm", "object Form1: TForm\n"
                                             "  Width = 2147483647\n"
                                             "  object Panel1: TPanel\n"
                                             "    Font.Height = -30000\n"
                                             "  end\n"
                                             "end\n");
  const TRun run = Run({file});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, file + ":2:11: 2147483647 is out of range for Integer (0..8192)\n");
  // The font height on its own, so that no earlier fault hides it.
  const std::string font = Write("font.dfm", "object Form1: TForm\n"
                                             "  object Panel1: TPanel\n"
                                             "    Font.Height = -30000\n"
                                             "  end\n"
                                             "end\n");
  EXPECT_EQ(Run({font}).Err, font + ":3:19: -30000 is out of range for Integer (-1024..1024)\n");
}

// A form's own class is its program's: the root is checked as a plain form,
// and what it holds is checked as ever.
TEST_F(Formcheck, AFormOfAProgramsOwnClassChecksAsAPlainForm) {
  // Written in canonical form already, so the output can be compared with it directly: the class
  // name TForm1 and the event names must survive.
  const std::string form = "object Form1: TForm1\n"
                           "  Caption = 'Own'\n"
                           "  OnCreate = FormCreate\n"
                           "  object Button1: TButton\n"
                           "    OnClick = Button1Click\n"
                           "  end\n"
                           "end\n";
  const std::string file = Write("own.dfm", form);
  const TRun run = Run({file});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, form);
  // A warning leaves the exit code at 0 and the form is still printed.
  EXPECT_EQ(run.Err,
            file + ":1:15: warning: class TForm1 is not registered; checked as a plain form\n");
  // An unregistered root class does not excuse an unknown property. Only the place is searched
  // for, as the warning about the class may stand in the same text.
  const TRun bad = Run({Write("bad.dfm", "object Form1: TForm1\n  Nosuch = 1\nend\n")});
  EXPECT_EQ(bad.ExitCode, 1);
  EXPECT_NE(bad.Err.find("bad.dfm:2:3: "), std::string::npos) << bad.Err;
}

TEST_F(Formcheck, APlainFormWithControlsChecks) {
  const std::string form = "object Form1: TForm\n"
                           "  Caption = 'Plain'\n"
                           "  object Button1: TButton\n"
                           "    Caption = 'OK'\n"
                           "  end\n"
                           "end\n";
  const TRun run = Run({Write("plain.dfm", form)});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, form);
}

TEST_F(Formcheck, TheSampleFormChecks) {
  const TRun run = Run({KV_SOURCE_DIR "/examples/forms/sample.dfm"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // The sample is compared with its own bytes, so it has to be kept in canonical form: an edit in
  // another spelling or layout fails here.
  EXPECT_EQ(run.Out, Slurp(KV_SOURCE_DIR "/examples/forms/sample.dfm"));
}

// A program's form class is unknown to the tool: its root is checked as the
// plain form that formview builds, its events as the names they are.
TEST_F(Formcheck, TheExampleProgramsFormsCheck) {
  for (const char* form : {KV_SOURCE_DIR "/examples/employees/employees.dfm",
                           KV_SOURCE_DIR "/examples/gallery/gallery.dfm"}) {
    const TRun run = Run({form});
    // Only the exit code counts, so these files may bring warnings and need not be in canonical
    // form.
    EXPECT_EQ(run.ExitCode, 0) << form << ": " << run.Err;
  }
}

// Both tools read a form file the same way, so they name the same first
// fault; a component file checks, though formview has no form to show.
TEST_F(Formcheck, FindsTheFirstFaultThatFormviewFinds) {
  const std::string script = Write("empty.txt", "");
  // Gives the first line that is not a warning, or an empty string when there is none; two runs
  // without a fault therefore compare equal.
  auto firstError = [](const std::string& Err) {
    std::istringstream in(Err);
    for (std::string line; std::getline(in, line);)
      if (line.find("warning: ") == std::string::npos) return line;
    return std::string();
  };
  // Takes whatever the folder holds, so a file added to the corpus is compared without a change
  // here.
  for (const auto& entry :
       std::filesystem::directory_iterator(KV_SOURCE_DIR "/tests/fuzz/corpus")) {
    const std::string file = entry.path().string();
    const TRun check = Run({file});
    const TRun view =
        Run({file, "--headless", "--script", script}, KV_BINARY_DIR "/tools/formview/formview");
    // The one difference allowed: formview refuses a root that is no form, while formcheck must
    // accept the file. There is no common fault to compare then.
    if (view.Err.find(" is not a form") != std::string::npos) {
      EXPECT_EQ(check.ExitCode, 0) << file << ": " << check.Err;
      continue;
    }
    EXPECT_EQ(firstError(check.Err), firstError(view.Err)) << file;
    // Only success against failure is compared, not the exact codes.
    EXPECT_EQ(check.ExitCode == 0, view.ExitCode == 0) << file;
  }
}

// The file is Good, which formcheck accepts. The place is that of the root's class name, and the
// message spells it TComponent though the file has it in lower case.
TEST_F(Formcheck, FormviewSaysARootThatIsNoForm) {
  const TRun run =
      Run({Write("component.dfm", Good), "--headless"}, KV_BINARY_DIR "/tools/formview/formview");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("component.dfm:1:21: Class TComponent is not a form"), std::string::npos)
      << run.Err;
}

TEST_F(Formcheck, HelpAndBadOptionsAreAnsweredWithoutReadingFiles) {
  const TRun help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.Out.starts_with("usage: formcheck")) << help.Out;
  EXPECT_NE(help.Out.find("--package"), std::string::npos);
  const TRun viewHelp = Run({"--help"}, KV_BINARY_DIR "/tools/formview/formview");
  EXPECT_EQ(viewHelp.ExitCode, 0);
  EXPECT_TRUE(viewHelp.Out.starts_with("usage: formview FILE [--package NAME]...")) << viewHelp.Out;
  for (const char* option : {"  --package NAME", "  --headless", "  --script FILE"})
    EXPECT_NE(viewHelp.Out.find(option), std::string::npos) << option;
  // The form file is sound, so the exit code can only come from the package; 2 sets this apart
  // from the 1 of a faulty form.
  const TRun package = Run({"--package", (FDir / "nosuch.so").string(), Write("g.dfm", Good)});
  EXPECT_EQ(package.ExitCode, 2);
  EXPECT_NE(package.Err.find("nosuch.so"), std::string::npos) << package.Err;
}

} // namespace
