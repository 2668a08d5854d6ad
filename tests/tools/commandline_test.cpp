// Every program of the tree answers its command line the same way: --version
// prints its version and build profile, and an argument it cannot take is a
// usage error: exit code 2, a first line that starts with the program's name
// and names the argument, then the usage line.
#include "Process.h"
#include "Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* const Programs[] = {
    KV_PROGRAM_TOLVERN,   KV_PROGRAM_GALLERY, KV_PROGRAM_EMPLOYEES, KV_PROGRAM_FORMVIEW,
    KV_PROGRAM_FORMCHECK, KV_PROGRAM_PKGHOST, KV_PROGRAM_KVRC,
#ifdef KV_PROGRAM_DESIGNER
    KV_PROGRAM_DESIGNER, // the 32-bit profile's alone
#endif
};

struct TOutput {
  std::string Status, Out, Err;
};

TOutput RunProgram(const std::string& Program, const std::vector<std::string>& Args) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) /
      ("commandline_" + std::filesystem::path(Program).filename().string() + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  TSpawn spawn;
  spawn.Argv = Args;
  spawn.Argv.insert(spawn.Argv.begin(), Program);
  spawn.Env = {"XDG_DATA_HOME=" + (dir / "data").string(),
               "XDG_CONFIG_HOME=" + (dir / "config").string()};
  spawn.LogPath = (dir / "out.txt").string();
  spawn.ErrPath = (dir / "err.txt").string();
  const TRunResult run = ::Run(spawn, 20000);
  std::ostringstream err;
  err << std::ifstream(spawn.ErrPath).rdbuf();
  std::filesystem::remove_all(dir);
  return {DescribeStatus(run.Ended, run.Status), run.Output, err.str()};
}

TEST(CommandLine, EveryProgramTellsItsVersionAndProfile) {
  const std::string profile = Profile::Is16Bit ? " (16-bit profile)\n" : " (32-bit profile)\n";
  for (const std::string program : Programs) {
    const std::string name = std::filesystem::path(program).filename().string();
    SCOPED_TRACE(name);
    const TOutput run = RunProgram(program, {"--version"});
    EXPECT_EQ(run.Status, "exit 0") << run.Err;
    EXPECT_EQ(run.Out, name + " " KV_VERSION + profile);
  }
}

TEST(CommandLine, EveryProgramAnswersABadArgumentAlike) {
  for (const std::string program : Programs) {
    const std::string name = std::filesystem::path(program).filename().string();
    SCOPED_TRACE(name);
    const TOutput run = RunProgram(program, {"--frobnicate"});
    EXPECT_EQ(run.Status, "exit 2");
    const std::size_t eol = run.Err.find('\n');
    ASSERT_NE(eol, std::string::npos) << run.Err;
    const std::string first = run.Err.substr(0, eol);
    EXPECT_TRUE(first.starts_with(name + ": ")) << first;
    EXPECT_NE(first.find("--frobnicate"), std::string::npos) << first;
    EXPECT_TRUE(run.Err.substr(eol + 1).starts_with("usage: " + name + " ")) << run.Err;
    EXPECT_EQ(run.Out, "") << "nothing on standard output";
  }
}

// The 16-bit profile links its library statically, so it has no packages to
// load: its package host says so in place of searching.
TEST(CommandLine, The16BitPackageHostSaysWherePackagesAreMade) {
  if (!Profile::Is16Bit) GTEST_SKIP() << "packages load in the 32-bit profile";
  const TOutput run = RunProgram(KV_PROGRAM_PKGHOST, {"QUENDEL"});
  EXPECT_EQ(run.Status, "exit 1");
  EXPECT_EQ(run.Err,
            "pkghost: Package QUENDEL cannot be loaded: packages are made in the 32-bit profile\n");
  EXPECT_EQ(run.Out, "");
}

} // namespace
