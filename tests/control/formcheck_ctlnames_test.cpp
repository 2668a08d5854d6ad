// formcheck on a form with TKorvane controls: a CtlNames entry that names no
// component of the form is a warning with its place, and the form still
// checks (exit 0).
#include "Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// K1 lists a correct name, a misspelt one and one in the wrong case; K2 names K1, another control
// of the form. Only the middle two may be warned about.
TEST(FormCheckCtlNames, AnEntryNamingNoComponentIsAWarningWithItsPlace) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kv-ctlnames-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string form = (dir / "names.dfm").string();
  std::ofstream(form) << R"(object F: TForm
  object Button6: TButton
  end
  object K1: TKorvane
    CtlNames.Strings = (
      'Button6'
      'Buton6'
      'button6')
  end
  object K2: TKorvane
    CtlNames.Strings = (
      'K1')
  end
end
)";
  TSpawn spawn;
  spawn.Argv = {KV_FORMCHECK, form};
  spawn.LogPath = (dir / "log.txt").string();
  const TRunResult r = ::Run(spawn, 30000);
  // Removed before the first assertion, which would otherwise leave the directory behind when it
  // fails.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(r.Ended);
  EXPECT_EQ(WEXITSTATUS(r.Status), 0);
  EXPECT_NE(r.Output.find(form + ":7:7: warning: CtlNames of K1 names 'Buton6', which is no "
                                 "component of the form\n"),
            std::string::npos)
      << r.Output;
  EXPECT_NE(r.Output.find(form + ":8:7: warning: CtlNames of K1 names 'button6', which is no "
                                 "component of the form (names compare case-sensitively: "
                                 "'Button6')\n"),
            std::string::npos)
      << r.Output;
  // The search includes ", which" because the hint for 'button6' also quotes 'Button6', followed
  // by a parenthesis.
  EXPECT_EQ(r.Output.find("'Button6', which"), std::string::npos) << r.Output;
  EXPECT_EQ(r.Output.find("K2 names"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("object K1: TKorvane"), std::string::npos) << "printed as ever";
}

} // namespace
