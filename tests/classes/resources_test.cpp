/*
 * Checks resource lookup inside the running process and then the resource compiler as a separate
 * program. Lookup goes by module, name and type; module 0 searches the registered modules with the
 * latest first, so a module that comes later hides equal names until it is unregistered. The
 * compiler tests write a script and its sources into a folder of their own, run the compiler on
 * them, and judge its exit status, its messages and the files it leaves.
 */
#include "Process.h"
#include "Resources.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>
#include <sys/wait.h>

namespace {

// Copies by range, so zero bytes in the data are kept.
std::string Text(std::span<const std::uint8_t> Data) {
  return std::string(Data.begin(), Data.end());
}

// The program carries the resources of classes/test.rc.
TEST(Resources, FoundByNameAndTypeInTheProgram) {
  // With the program's own handle the search is limited to the program; the calls below that pass
  // 0 leave the module open.
  const TResource* r = FindResource(HInstance(), "HELLO", RT_RCDATA);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Module, HInstance());
  EXPECT_EQ(r->Name, "HELLO");
  EXPECT_EQ(Text(r->Data), "Hello, resources.\n");
  // The length is given because the data starts with a zero byte, at which a string made from the
  // bare literal would end.
  EXPECT_EQ(Text(LoadResource(0, "BYTES", RT_BITMAP)), std::string("\x00\x01\x02\xff", 4));
  // An empty resource counts as found. A missing one would raise EResNotFound here.
  EXPECT_TRUE(LoadResource(0, "EMPTY", RT_RCDATA).empty());
}

TEST(Resources, NamesAndTypesIgnoreCase) {
  const TResource* r = FindResource(0, "hello", "rcdata");
  ASSERT_NE(r, nullptr);
  // Compares pointers: both spellings must lead to the same entry, not to two equal ones.
  EXPECT_EQ(r, FindResource(0, "HeLLo", RT_RCDATA));
  EXPECT_EQ(FindResource(0, "empty", RT_RCDATA)->Name, "Empty") << "kept as written";
}

TEST(Resources, TheTypeIsPartOfTheKey) {
  EXPECT_EQ(Text(LoadResource(0, "SAMENAME", RT_RCDATA)), "Hello, resources.\n");
  // The same name holds text under RCDATA and four bytes under ICON, so a lookup that ignored the
  // type would fail one of these two lines.
  EXPECT_EQ(LoadResource(0, "SAMENAME", RT_ICON).size(), 4u);
  EXPECT_EQ(FindResource(0, "HELLO", RT_BITMAP), nullptr);
}

TEST(Resources, MissingOnesRaiseResNotFound) {
  EXPECT_EQ(FindResource(0, "NOSUCH", RT_RCDATA), nullptr);
  // The two searches report a miss by their result, null or 0, while LoadResource throws.
  EXPECT_EQ(FindResourceModule("NOSUCH", RT_RCDATA), 0u);
  try {
    LoadResource(0, "NOSUCH", RT_RCDATA);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOSUCH not found");
  }
  // HELLO exists in the program, so this would succeed if a named module that lacks the resource
  // fell back to the others.
  EXPECT_THROW(LoadResource(HInstance() + 1, "HELLO", RT_RCDATA), EResNotFound)
      << "a module holds only its own resources";
}

TEST(Resources, ModulesAreKnownByTheirImage) {
  // Static, so that its address lies in the program's image. A local variable on the stack belongs
  // to no module.
  static const int local = 0;
  EXPECT_NE(HInstance(), 0u);
  EXPECT_EQ(ModuleOf(&local), HInstance());
  EXPECT_EQ(FindResourceModule("HELLO", RT_RCDATA), HInstance());
  EXPECT_EQ(ModuleOf(nullptr), 0u);
  // The library is a module of its own when it is a shared one.
  const HMODULE library = ModuleOf(reinterpret_cast<const void*>(&FindResource));
  if (Profile::Is16Bit)
    EXPECT_EQ(library, HInstance());
  else
    EXPECT_NE(library, HInstance());
}

// A module loaded later, as a shared library would be.
class LaterModule : public ::testing::Test {
protected:
  // Handed straight to RegisterModuleResources, with no library loaded behind it.
  static constexpr HMODULE Module = 0x1000;
  static constexpr std::uint8_t Data[] = {'l', 'a', 't', 'e', 'r'};
  // Both entries point into the same five bytes. The second has a size of 3, so it reads as "lat".
  const std::array<TResourceEntry, 2> Entries{
      {{"HELLO", "RCDATA", Data, sizeof Data}, {"ONLYLATER", "RCDATA", Data, 3}}};
  // Registers after the program's own resources, which is what makes these entries win. The
  // pointer to Entries goes to the unregister call as well, so it must be the same in both.
  void SetUp() override { RegisterModuleResources(Module, Entries.data(), Entries.size()); }
  void TearDown() override { UnregisterModuleResources(Module, Entries.data()); } // no-op if gone
};

TEST_F(LaterModule, ShadowsEarlierModulesUntilUnloaded) {
  EXPECT_EQ(Text(LoadResource(0, "HELLO", RT_RCDATA)), "later");
  EXPECT_EQ(FindResourceModule("hello", RT_RCDATA), Module);
  // Naming the module reaches the program's HELLO although the later one hides it from an open
  // search.
  EXPECT_EQ(Text(LoadResource(HInstance(), "HELLO", RT_RCDATA)), "Hello, resources.\n");
  EXPECT_EQ(Text(LoadResource(Module, "ONLYLATER", RT_RCDATA)), "lat");
  UnregisterModuleResources(Module, Entries.data());
  EXPECT_EQ(FindResourceModule("HELLO", RT_RCDATA), HInstance());
  EXPECT_EQ(FindResource(0, "ONLYLATER", RT_RCDATA), nullptr);
}

// A shared library's resources come and go with the library.
TEST(Resources, BelongToALoadedLibraryUntilItIsUnloaded) {
#ifdef KV_RESOURCE_MODULE
  // No call registers anything afterwards, so the library has to do it while it is being loaded.
  // RTLD_NOW makes an unresolved symbol fail here and not at its first use.
  void* library = dlopen(KV_RESOURCE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const TResource* r = FindResource(0, "MODULEONLY", RT_RCDATA);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->Module, HInstance());
  // The bytes lie in the library's own image, which is why they cannot outlive it.
  EXPECT_EQ(r->Module, ModuleOf(r->Data.data()));
  EXPECT_EQ(FindResourceModule("HELLO", RT_RCDATA), r->Module) << "loaded last, found first";
  EXPECT_EQ(Text(LoadResource(0, "HELLO", RT_RCDATA)), "Carried by a loaded library.\n");
  // After this r points to memory that may be gone, so the checks below search again.
  ASSERT_EQ(dlclose(library), 0);
  EXPECT_EQ(FindResource(0, "MODULEONLY", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResourceModule("HELLO", RT_RCDATA), HInstance());
#else
  GTEST_SKIP() << "the 16-bit profile links everything statically";
#endif
}

// ---- The resource compiler -------------------------------------------------

struct TCompileRun {
  // The exit code, or -1 if the compiler did not end or was ended by a signal.
  int Status;
  std::string Output;
};

class ResourceCompiler : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    FDir = std::filesystem::path(::testing::TempDir()) /
           ("kvrc_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an interrupted run may have left a folder of this name.
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir / "sub");
    Write("sub/data.bin", "abc");
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  void Write(const std::string& Name, const std::string& Text) {
    // Binary mode keeps the line breaks of the scripts as given. The stream is a temporary and
    // closes at the end of the statement, so the file is complete before the compiler reads it.
    std::ofstream(FDir / Name, std::ios::binary) << Text;
  }
  std::string Read(const std::string& Name) {
    std::ifstream in(FDir / Name, std::ios::binary);
    // A file that could not be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TCompileRun Compile(const std::string& Script) {
    Write("app.rc", Script);
    return RunKvrc(
        {(FDir / "app.rc").string(), (FDir / "out.cpp").string(), (FDir / "out.d").string()});
  }
  // The compiler with its arguments; output and errors together.
  static TCompileRun RunKvrc(const std::vector<std::string>& Args) {
    TSpawn spawn;
    spawn.Argv = {KVRC_PATH};
    spawn.Argv.insert(spawn.Argv.end(), Args.begin(), Args.end());
    spawn.LogPath = "-"; // set: standard error goes with the output
    // The leading :: is needed, since inside the fixture a plain Run would name a member of
    // testing::Test.
    const TRunResult result = ::Run(spawn, 60000);
    // WEXITSTATUS has a meaning only after a normal exit, so that is tested first. A crash gives
    // -1 and cannot pass for an expected 1 or 2.
    return {result.Ended && WIFEXITED(result.Status) ? WEXITSTATUS(result.Status) : -1,
            result.Output};
  }

  std::filesystem::path FDir;
};

TEST_F(ResourceCompiler, WritesSourceAndDependencies) {
  // Mixes what the parser must accept: a comment line, an empty line, both kinds of line break,
  // indentation and a comment after an entry.
  const TCompileRun run = Compile("# comment\n\nDATA RCDATA \"sub/data.bin\"\r\n"
                                  "  UP  BITMAP  \"sub/../sub/data.bin\"  # trailing comment\n");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const std::string source = Read("out.cpp");
  // The bytes of "abc", the content SetUp gave the file.
  EXPECT_NE(source.find("0x61, 0x62, 0x63,"), std::string::npos) << source;
  EXPECT_NE(source.find("{\"DATA\", \"RCDATA\", Data0, Size0}"), std::string::npos) << source;
  // Data is numbered by entry, so a file named twice gets a second array.
  EXPECT_NE(source.find("{\"UP\", \"BITMAP\", Data1, Size1}"), std::string::npos) << source;
  const std::string deps = Read("out.d");
  // Position 0 means the text starts with the output file as the target of a make rule.
  EXPECT_EQ(deps.find((FDir / "out.cpp").string() + ":"), 0u) << deps;
  EXPECT_NE(deps.find((FDir / "app.rc").string()), std::string::npos) << deps;
  EXPECT_NE(deps.find((FDir / "sub" / "data.bin").string()), std::string::npos) << deps;
  EXPECT_EQ(deps.find(".."), std::string::npos) << "paths are normalised: " << deps;
}

TEST_F(ResourceCompiler, HelpNamesTheArguments) {
  const TCompileRun help = RunKvrc({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_TRUE(help.Output.starts_with("usage: kvrc [--profile 16|32] SCRIPT.rc OUT.cpp DEPFILE\n"))
      << help.Output;
  // Wrong usage ends with 2, a fault in the input with 1.
  EXPECT_EQ(RunKvrc({}).Status, 2);
}

TEST_F(ResourceCompiler, AScriptItCannotOpenIsNamedWithTheReason) {
  const std::string out = (FDir / "out.cpp").string(), dep = (FDir / "out.d").string();
  const struct {
    std::string Script, Reason;
  } cases[] = {
      {FDir.string(), "it is a directory"},
      {(FDir / "none.rc").string(), "No such file or directory"},
  };
  for (const auto& c : cases) {
    const TCompileRun run = RunKvrc({c.Script, out, dep});
    EXPECT_EQ(run.Status, 1);
    // Compares the whole output, so a second message would fail the test.
    EXPECT_EQ(run.Output, "kvrc: cannot open the script " + c.Script + ": " + c.Reason + "\n");
  }
}

TEST_F(ResourceCompiler, ReportsTheLineOfEachFault) {
  const struct {
    const char* Script;
    const char* Message;
  } cases[] = {
      {"A RCDATA \"sub/missing.bin\"\n", "app.rc:1: cannot read file"},
      {"\n# x\nA RCDATA \"sub\"\n", "app.rc:3: cannot read file"},
      {"A RCDATA sub/data.bin\n", "app.rc:1: expected a file name in double quotes"},
      {"A RCDATA \"sub/data.bin\n", "app.rc:1: unterminated file name"},
      {"A RCDATA \"sub/data.bin\" extra\n", "app.rc:1: unexpected text after the file name"},
      {"A RCDATA \"\"\n", "app.rc:1: empty file name"},
      {"A RCDATA \"/etc/hostname\"\n", "app.rc:1: file name must be relative to the script"},
      {"A\n", "app.rc:1: expected a resource type"},
      {"A \"sub/data.bin\"\n", "app.rc:1: expected a resource type"},
      {"A$ RCDATA \"sub/data.bin\"\n", "app.rc:1: invalid resource name 'A$'"},
      {"A RCDATA \"sub/data.bin\"\na rcdata \"sub/data.bin\"\n",
       "app.rc:2: duplicate resource a rcdata (first on line 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    // A file left from an earlier case would make the check for no output meaningless.
    std::filesystem::remove(FDir / "out.cpp");
    const TCompileRun run = Compile(c.Script);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    EXPECT_FALSE(std::filesystem::exists(FDir / "out.cpp")) << "no output after an error";
  }
}

// Pictures and package information are compiled from their sources; a fault
// names the script's line and the source's.
TEST_F(ResourceCompiler, ReportsFaultsOfCompiledSourcesWithTheirLines) {
  const struct {
    const char* File;
    const char* Text;
    const char* Message;
  } cases[] = {
      {"a.pix", "# two rows\n0F\n0FF\n", "app.rc:1: a.pix:3: row of 3 pixels, expected 2"},
      {"a.pix", "0G\n", "app.rc:1: a.pix:1: 'G' is not a colour (0-9, A-F)"},
      {"a.pix", "# nothing\n", "app.rc:1: a.pix:1: a picture needs at least one row"},
      {"a.pkg", "contains A\nneeds B\n", "app.rc:1: a.pkg:2: unknown statement 'needs'"},
      {"a.pkg", "flags fast\ncontains A\n", "app.rc:1: a.pkg:1: unknown flag 'fast'"},
      {"a.pkg", "requires vcl-30\ncontains A\n", "app.rc:1: a.pkg:1: invalid name 'vcl-30'"},
      {"a.pkg", "profile 64\ncontains A\n", "app.rc:1: a.pkg:1: the profile is 16 or 32"},
      {"a.pkg", "requires vcl30\n", "app.rc:1: a.pkg:1: a package contains at least its main unit"},
      {"a.pkg", "flags run-only design-only\ncontains A\n",
       "app.rc:1: a.pkg:1: a package is not both design-only and run-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::filesystem::remove(FDir / "out.cpp");
    Write(c.File, c.Text);
    // The type is BITMAP for a.pkg too, so it is not what decides between reading a picture and
    // reading package information.
    const TCompileRun run = Compile(std::string("A BITMAP \"") + c.File + "\"\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    EXPECT_FALSE(std::filesystem::exists(FDir / "out.cpp"));
  }
}

} // namespace
