// The designer in a real window: Xvfb without a window manager, real clicks
// from xdotool. A click on the palette's first button and one on the form
// place a label, which the designer's caption shows as an unsaved change.
#include "Png.h"
#include "XServer.h"

#include <filesystem>

namespace {

class TDesignerX11 : public TXServerTest {};

TEST_F(TDesignerX11, OpensInAWindowAndPlacesAComponentWithRealClicks) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "designer-x11";
  std::filesystem::create_directories(dir);
  TSpawn s;
  s.Argv = {KV_DESIGNER, "--package", "QUENDEL"};
  s.Env = {"XDG_DATA_HOME=" + (dir / "data").string(),
           "XDG_CONFIG_HOME=" + (dir / "config").string()};
  s.LogPath = (dir / "designer.log").string();
  StartProgram(s);
  // Window names are matched as regular expressions.
  const std::string designer = WaitForWindow("Designer - \\(new form\\)");
  ASSERT_FALSE(designer.empty()) << "no designer window";
  const std::string form = WaitForWindow("Form1");
  ASSERT_FALSE(form.empty()) << "no window for the designed form";

  // The first button of the page Standard (TLabel), under the menu bar and
  // the palette's tabs: 4..40 across, 44..80 down the window.
  const TRect client = Geometry(designer);
  Input({"mousemove", "--sync", std::to_string(client.Left + 22), std::to_string(client.Top + 62),
         "click", "1"});
  const TRect target = Geometry(form);
  Input({"mousemove", "--sync", std::to_string(target.Left + 40), std::to_string(target.Top + 40),
         "click", "1"});
  EXPECT_FALSE(WaitForWindow("Designer - \\(new form\\) \\*").empty()) << "nothing was placed";
  TSurface screen;
  ASSERT_TRUE(Screenshot(screen));
  const std::filesystem::path out = std::filesystem::path(KV_BINARY_DIR) / "tests" / "designer";
  std::filesystem::create_directories(out);
  SavePng(screen, (out / "designer-x11.png").string());
  std::filesystem::remove_all(dir);
}

} // namespace
