// pkghost, run as a program on the test packages of classes/packages.
#include "Process.h"
#include "ReadPng.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs pkghost as a child process and checks its exit status, its printed text and the pictures it
// writes. SetUp gives each test an empty folder named after the test, Host runs the program with
// its log in that folder, and TearDown removes the folder. The tests pass only arguments to Host
// and read the result it returns. Without KV_PKGHOST, SetUp skips every test before its body runs.
class PackageHost : public ::testing::Test {
protected:
  void SetUp() override {
#ifndef KV_PKGHOST
    GTEST_SKIP() << "packages belong to the 32-bit profile";
#else
    FDir =
        std::filesystem::path(::testing::TempDir()) /
        ("pkghost_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run left, so that an old picture cannot pass for a new
    // one.
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
#endif
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too; FDir is then still empty and there is no folder to
    // remove.
    if (!FDir.empty()) std::filesystem::remove_all(FDir);
  }
  // Standard output and error together.
  TRunResult Host(std::vector<std::string> Args) {
#ifdef KV_PKGHOST
    // The program's path has to come first, as argv[0].
    Args.insert(Args.begin(), std::filesystem::path(KV_PKGHOST).string());
#endif
    return ::Run({.Argv = Args, .LogPath = (FDir / "log.txt").string()}, 20000);
  }
  std::filesystem::path FDir;
};

TEST_F(PackageHost, ReportsThePackageAndItsPaletteAndWritesThePictures) {
  const TRunResult run = Host({"--pictures", FDir.string(), "--scale", "3", "KVTEST"});
  // Fatal on failure, because the checks below read a file that only a successful run leaves
  // behind.
  ASSERT_EQ(DescribeStatus(run.Ended, run.Status), "exit 0") << run.Output;
  const std::string png = (FDir / "TKvTestThing.png").string();
  // The whole text is compared, so order and indentation count; the picture's path is spliced in
  // because the folder varies.
  EXPECT_EQ(run.Output, "package KVTEST\n"
                        "  flags: package, design-only\n"
                        "  profile: 32-bit\n"
                        "  requires: vcl30\n"
                        "  contains: KVTEST, Kvtest, SysInit\n"
                        "  options:\n"
                        "    UnitAliases=A=B;C=D;\n"
                        "    Description=Package of the package tests\n"
                        "palette\n"
                        "  Testing\n"
                        "    TKvTestThing (picture TKVTESTTHING, 112 bytes)\n"
                        "      written to " +
                            png +
                            "\n"
                            "    TKvTestOther (no picture)\n"
                            "unloaded\n");
  // thing.pix enlarged three times: rows 0C9F and A7E4.
  const TSurface picture = ReadPng(png);
  // Fatal, because the lookup below indexes Pixels with a fixed width of 12.
  ASSERT_EQ(picture.Width, 12);
  ASSERT_EQ(picture.Height, 6);
  const auto at = [&](int X, int Y) { return picture.Pixels[std::size_t(Y) * 12 + X]; };
  // Each source pixel becomes a 3x3 block, so (5, 2) is the last pixel of the block for column 1,
  // row 0: the C, blue.
  EXPECT_EQ(at(0, 0), 0x000000u);
  EXPECT_EQ(at(5, 2), 0x0000FFu);
  EXPECT_EQ(at(6, 0), 0xFF0000u);
  EXPECT_EQ(at(11, 2), 0xFFFFFFu);
  EXPECT_EQ(at(0, 3), 0x00FF00u);
  EXPECT_EQ(at(4, 5), 0xC0C0C0u);
  EXPECT_EQ(at(8, 3), 0x00FFFFu);
  EXPECT_EQ(at(11, 5), 0x000080u);
}

TEST_F(PackageHost, NamesEachUnitAsItIsInitializedAndFinalized) {
  const TRunResult run = Host({"--units", "KVTEST"});
  ASSERT_EQ(DescribeStatus(run.Ended, run.Status), "exit 0") << run.Output;
  const auto first = run.Output.find("initialized System\n");
  // Searched as one text: the package's own unit must be initialized directly before its report
  // begins.
  const auto own = run.Output.find("initialized Kvtest\npackage KVTEST\n");
  const auto gone = run.Output.find("finalized Kvtest\nfinalized Dialogs\n");
  const auto last = run.Output.find("finalized System\nunloaded\n");
  EXPECT_EQ(first, 0u) << run.Output;
  EXPECT_NE(own, std::string::npos) << run.Output;
  EXPECT_NE(gone, std::string::npos) << run.Output;
  EXPECT_LT(gone, last) << run.Output;
}

TEST_F(PackageHost, AnswersEachCommandLineAndRefusesAPackageWithTheReason) {
  // Each Output text must occur somewhere, in no checked order. The first case shows that a
  // missing package does not stop the next one from loading, yet the exit code stays 1.
  const struct {
    std::vector<std::string> Args;
    const char* Status;
    std::vector<std::string> Output;
  } cases[] = {
      {{"NOSUCHPKG", "KVTEST"},
       "exit 1",
       {"pkghost: Package NOSUCHPKG not found\n", "package KVTEST\n", "    TKvTestThing",
        "unloaded\n"}},
      {{"KVNEEDSMISSING"},
       "exit 1",
       {"pkghost: Package KVNEEDSMISSING requires NOSUCHPKG: Package NOSUCHPKG not found\n"}},
      {{"--path", "/no/such/folder", "KVPROFILE16"},
       "exit 1",
       {"pkghost: Package KVPROFILE16 was built for the 16-bit profile, not this 32-bit one\n"}},
      {{}, "exit 2", {"pkghost: no package\n", "usage: pkghost"}},
      {{"--scale", "0", "KVTEST"}, "exit 2", {"--scale takes a number from 1 to 64"}},
      {{"--frobnicate", "KVTEST"}, "exit 2", {"pkghost: unknown option --frobnicate\n"}},
      {{"--help"}, "exit 0", {"usage: pkghost", "  --pictures DIR", "  --units"}},
  };
  for (const auto& c : cases) {
    // front() on an empty vector is undefined, hence the separate name for the case without
    // arguments.
    SCOPED_TRACE(c.Args.empty() ? "no arguments" : c.Args.front());
    const TRunResult run = Host(c.Args);
    EXPECT_EQ(DescribeStatus(run.Ended, run.Status), c.Status) << run.Output;
    for (const std::string& text : c.Output)
      EXPECT_NE(run.Output.find(text), std::string::npos) << run.Output;
  }
}

// Standard output and error joined read in the order things happened; with
// no package loaded there is no palette to report.
TEST_F(PackageHost, ReportsAnErrorWhereItHappened) {
  const TRunResult both = Host({"KVTEST", "NOSUCHPKG"});
  const std::size_t package = both.Output.find("package KVTEST\n"),
                    error = both.Output.find("pkghost: Package NOSUCHPKG not found\n"),
                    palette = both.Output.find("palette\n");
  EXPECT_LT(package, error) << both.Output;
  EXPECT_LT(error, palette) << both.Output;
  // A text not found gives npos, the largest value, which would satisfy the comparison above;
  // ruling it out here proves all three texts present.
  EXPECT_NE(palette, std::string::npos) << both.Output;
  const TRunResult none = Host({"NOSUCHPKG"});
  EXPECT_EQ(DescribeStatus(none.Ended, none.Status), "exit 1");
  // Compared whole, so a run that loaded nothing must not print "unloaded" either.
  EXPECT_EQ(none.Output, "pkghost: Package NOSUCHPKG not found\n");
}

} // namespace
