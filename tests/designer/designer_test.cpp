// The designer as its user runs it: headless on scripts of the driver, its
// state read from the dump's "designer" object, the forms it saves read back
// by formcheck and formview.
#include "ReadPng.h"
#include "ScriptRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int RunTimeoutMs = 60000;

// Presses a key Count times, one script line a press.
std::string Keys(const std::string& Key, int Count) {
  std::string lines;
  for (int i = 0; i < Count; ++i)
    lines += "key " + Key + "\n";
  return lines;
}

// Types a value into an inspector row and applies it.
std::string SetRow(const std::string& Row, const std::string& Value) {
  return "click Inspector." + Row + "\ntype " + Value + "\nkey Enter\n";
}

// Chooses a row's value from its drop-down.
std::string ChooseRow(const std::string& Row, const std::string& Item) {
  return "click Inspector." + Row + ".Button\nclick Choices." + Item + "\n";
}

std::string Place(const std::string& Page, const std::string& Class) {
  return "click Palette." + Page + "\nclick Palette." + Class + "\nclick Form1\n";
}

// A table on DBDEMOS EMPLOYEE, its data source and a TKorvane bound to
// FirstName through them, with CtlNames and Required set: each placed from
// the palette and set in the inspector. The two non-visual components are
// moved apart from the form's centre with the arrow keys.
std::string BoundKorvane() {
  return Place("Data Access", "TTable") + Keys("Left", 10) + Keys("Up", 12) +
         SetRow("DatabaseName", "DBDEMOS") + SetRow("TableName", "EMPLOYEE.DB") +
         ChooseRow("Active", "True") + Place("Data Access", "TDataSource") + Keys("Left", 5) +
         Keys("Up", 12) + ChooseRow("DataSet", "Table1") + Place("Specials", "TKorvane") +
         ChooseRow("DataSource", "DataSource1") + ChooseRow("DataField", "FirstName") +
         ChooseRow("Required", "True") +
         "click Inspector.CtlNames.Button\ntype Label1\nkey Enter\ntype Edit2\n"
         "click StringsDialog.OK\n";
}

std::string SaveAs(const std::string& File) {
  return "click Form1\nkey Ctrl+S\ntype " + File + "\nclick FileDialog.OK\n";
}

const json& Designer(const json& Dump) {
  return Dump.at("designer");
}

std::vector<std::string> ComponentNames(const json& Dump) {
  std::vector<std::string> names;
  for (const json& c : Designer(Dump)["components"])
    names.push_back(c["name"]);
  return names;
}

std::string Row(const json& Dump, const std::string& Name) {
  for (const json& r : Designer(Dump)["inspector"])
    if (r["name"] == Name) return r["value"];
  return "(no row " + Name + ")";
}

class DesignerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("kv-designer-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }

  TRunResult Design(const std::string& Script,
                    std::vector<std::string> Args = {"--package", "QUENDEL"}) {
    // Under the leak checker, fontconfig now and then keeps a block of its own
    // past FcFini in these runs; the designer's own memory is still checked.
    const std::string suppressions = Path("lsan.supp");
    std::ofstream(suppressions) << "leak:libfontconfig.so\n";
    return ::RunScript(KV_DESIGNER, FDir, Script, {"LSAN_OPTIONS=suppressions=" + suppressions},
                       RunTimeoutMs, Args);
  }
  TRunResult Tool(std::vector<std::string> Argv) {
    return ::Run({.Argv = std::move(Argv),
                  .Env = {"XDG_DATA_HOME=" + Path("data"), "XDG_CONFIG_HOME=" + Path("config")},
                  .LogPath = Path("tool.txt")},
                 RunTimeoutMs);
  }
  // The last dump of a run that ended well.
  json LastDump(const TRunResult& R) {
    EXPECT_TRUE(EndedWith(R, 0)) << R.Output;
    const std::vector<json> dumps = Dumps(R.Output);
    return dumps.empty() ? json::object({{"designer", json::object()}}) : dumps.back();
  }

  fs::path FDir;
};

TEST_F(DesignerTest, AFormMadeWithTheDesignerReadsBackWithTheSameComponentsAndValues) {
  const std::string file = Path("made.dfm");
  // The screenshot stays in the build folder, for a person to look at.
  const fs::path shots = fs::path(KV_BINARY_DIR) / "tests" / "designer";
  fs::create_directories(shots);
  const std::string shot = (shots / "designer-specials.png").string();
  const TRunResult R =
      Design(BoundKorvane() + "screenshot " + shot + "\ndump\n" + SaveAs(file) + "dump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> dumps = Dumps(R.Output);
  ASSERT_EQ(dumps.size(), 2u) << R.Output;
  const json& before = dumps[0];
  EXPECT_EQ(ComponentNames(before),
            (std::vector<std::string>{"Table1", "DataSource1", "Korvane1"}));
  EXPECT_EQ(Designer(before)["selection"], json::array({"Korvane1"}));
  EXPECT_EQ(Designer(before)["page"], "Specials");
  EXPECT_EQ(Row(before, "DataField"), "FirstName");
  EXPECT_EQ(Row(before, "DataSource"), "DataSource1");
  EXPECT_EQ(Row(before, "Required"), "True");
  EXPECT_TRUE(Designer(before)["modified"]);
  // Live data: the open table's first record shows in the bound control.
  EXPECT_EQ((*DumpedControl(before, "Korvane1"))["editText"], "Aldo");
  EXPECT_FALSE(Designer(dumps[1])["modified"]);
  EXPECT_EQ(Designer(dumps[1])["file"], file);
  EXPECT_GE(ReadPng(shot).Width, 1000);

  // formcheck accepts the file and prints the values set in the designer.
  const TRunResult check = Tool({KV_FORMCHECK, "--package", "QUENDEL", file});
  ASSERT_TRUE(EndedWith(check, 0)) << check.Output;
  for (const char* line :
       {"object Form1: TForm1", "  object Korvane1: TKorvane", "    DataField = 'FirstName'",
        "    DataSource = DataSource1", "    Required = True", "      'Label1'", "      'Edit2')",
        "  object Table1: TTable", "    Active = True", "    DatabaseName = 'DBDEMOS'",
        "    TableName = 'EMPLOYEE.DB'", "    DataSet = Table1"})
    EXPECT_NE(check.Output.find(std::string(line) + "\n"), std::string::npos) << line;

  // formview builds it into the same components, bound and showing data.
  std::ofstream(Path("view.txt")) << "dump\n";
  const TRunResult view =
      Tool({KV_FORMVIEW, file, "--package", "QUENDEL", "--headless", "--script", Path("view.txt")});
  const std::vector<json> shown = Dumps(view.Output);
  ASSERT_EQ(shown.size(), 1u) << view.Output;
  const json* korvane = DumpedControl(shown[0], "Korvane1");
  ASSERT_NE(korvane, nullptr) << view.Output;
  EXPECT_EQ((*korvane)["dataField"], "FirstName");
  EXPECT_EQ((*korvane)["required"], true);
  EXPECT_EQ((*korvane)["ctlNames"], json::array({"Label1", "Edit2"}));
  EXPECT_EQ((*korvane)["text"], "Aldo");
  const json* table = DumpedDataset(shown[0], "Table1");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ((*table)["stateName"], "dsBrowse");
}

TEST_F(DesignerTest, APackageThatCannotBeLoadedIsRefusedWithItsReasonAndTheDesignerGoesOn) {
  struct TCase {
    std::string Package, Reason;
  };
  const std::string notAPackage = Path("plain.so");
  std::ofstream(notAPackage) << "not a library";
  const std::vector<TCase> cases = {
      {"KVNEEDSMISSING", "requires"},
      {"KVPROFILE16", "16-bit"},
      {"KVREGFAIL", "The test package refuses to register"},
      {"vcl30", "run-time package"},
      {"NOSUCHPACKAGE", "Package NOSUCHPACKAGE not found"},
      {notAPackage, "cannot be loaded"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Package);
    const TRunResult R =
        Design("dump\nclick MessageDlg.OK\n" + Place("Standard", "TEdit") + "dump\n",
               {"--package", c.Package});
    ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
    const std::vector<json> dumps = Dumps(R.Output);
    ASSERT_EQ(dumps.size(), 2u) << R.Output;
    ASSERT_EQ(dumps[0]["dialogs"].size(), 1u);
    EXPECT_NE(dumps[0]["dialogs"][0]["text"].get<std::string>().find(c.Reason), std::string::npos)
        << dumps[0]["dialogs"][0]["text"];
    // Nothing of it is registered: the palette holds the library's pages alone.
    std::vector<std::string> pages;
    for (const json& p : Designer(dumps[1])["palette"])
      pages.push_back(p["page"]);
    EXPECT_EQ(pages, (std::vector<std::string>{"Standard", "Additional", "Data Access",
                                               "Data Controls", "System"}));
    EXPECT_EQ(ComponentNames(dumps[1]), std::vector<std::string>{"Edit1"});
  }
}

TEST_F(DesignerTest, AValueThatAPropertyRefusesShowsTheLibrarysErrorAndTheOldValueStays) {
  struct TCase {
    std::string Row, Typed, Error, Kept;
  };
  const std::vector<TCase> cases = {
      {"DataField", "NOPE", "Field 'NOPE' not found.", "FirstName"},
      {"MaxLength", "abc", "Property MaxLength expects an integer.", "15"},
      {"CharCase", "ecSideways", "'ecSideways' is not a value of TEditCharCase.", "ecNormal"},
      {"DataSource", "Table1", "Component Table1 is not a TDataSource.", "DataSource1"},
      {"DataSource", "Nowhere", "Component Nowhere not found.", "DataSource1"},
      {"Name", "2nd", "'2nd' is not a valid component name.", "Korvane1"},
  };
  std::string script = BoundKorvane();
  for (const TCase& c : cases)
    script += SetRow(c.Row, c.Typed) + "dump\nclick MessageDlg.OK\n";
  // A number out of its type's range, on a timer.
  script += Place("System", "TTimer") + SetRow("Interval", "-1") + "dump\nclick MessageDlg.OK\n";
  const TRunResult R = Design(script);
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> dumps = Dumps(R.Output);
  ASSERT_EQ(dumps.size(), cases.size() + 1) << R.Output;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Row + " = " + cases[i].Typed);
    EXPECT_EQ(dumps[i]["errors"], json::array({cases[i].Error}));
    EXPECT_EQ(Row(dumps[i], cases[i].Row), cases[i].Kept);
  }
  EXPECT_EQ(dumps.back()["errors"],
            json::array({"-1 is out of range for Cardinal (0..4294967295)"}));
  EXPECT_EQ(Row(dumps.back(), "Interval"), "1000");
}

TEST_F(DesignerTest, UndoTakesBackEachKindOfChangeAndRedoMakesItAgain) {
  // What each change alters: the components (names and bounds) or Edit1's text.
  const auto state = [](const json& D) {
    const json* edit = DumpedControl(D, "Edit1");
    return json::array({Designer(D)["components"], edit ? (*edit)["text"] : json()});
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"place", Place("Standard", "TButton")},
      {"delete", "key Delete\n"},
      {"move", "key Ctrl+Right\n"},
      {"size", "key Shift+Down\n"},
      {"property", SetRow("Text", "changed")},
      {"paste", "key Ctrl+C\nkey Ctrl+V\n"},
  };
  for (const auto& [kind, change] : cases) {
    SCOPED_TRACE(kind);
    // A form with an edit, selected; the change, undone, then redone.
    const TRunResult R = Design(Place("Standard", "TEdit") + "dump\n" + change +
                                "dump\nkey Ctrl+Z\ndump\nkey Ctrl+Y\ndump\n");
    ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
    const std::vector<json> d = Dumps(R.Output);
    ASSERT_EQ(d.size(), 4u) << R.Output;
    EXPECT_NE(state(d[1]), state(d[0]));
    EXPECT_EQ(state(d[2]), state(d[0]));
    EXPECT_EQ(state(d[3]), state(d[1]));
    EXPECT_TRUE(Designer(d[2])["canRedo"]);
  }
}

TEST_F(DesignerTest, CutAndPasteKeepNamesUniqueAndTheCopiesKeepTheirReferences) {
  const TRunResult R = Design(Place("Data Access", "TTable") + Keys("Left", 10) +
                              Place("Data Access", "TDataSource") + Keys("Up", 10) +
                              ChooseRow("DataSet", "Table1") + Place("Standard", "TEdit") +
                              // Copy and paste twice: new names each time.
                              "click Edit1\nkey Ctrl+C\nkey Ctrl+V\nkey Ctrl+V\ndump\n"
                              // Cut and paste: the name is free again, and comes back.
                              "click Edit3\nkey Ctrl+X\ndump\nkey Ctrl+V\ndump\n"
                              // A copy of the data source refers to the same table.
                              "click DataSource1\nkey Ctrl+C\nkey Ctrl+V\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 4u) << R.Output;
  EXPECT_EQ(ComponentNames(d[0]),
            (std::vector<std::string>{"Table1", "DataSource1", "Edit1", "Edit2", "Edit3"}));
  EXPECT_EQ(ComponentNames(d[1]),
            (std::vector<std::string>{"Table1", "DataSource1", "Edit1", "Edit2"}));
  EXPECT_EQ(ComponentNames(d[2]), ComponentNames(d[0]));
  EXPECT_EQ(Designer(d[2])["selection"], json::array({"Edit3"}));
  EXPECT_EQ(Designer(d[3])["selection"], json::array({"DataSource2"}));
  EXPECT_EQ(Row(d[3], "DataSet"), "Table1");
}

// A group box's copy pasted while the group box is selected goes into it,
// and is moved in as far as it fits: at its old place it lay out of sight.
TEST_F(DesignerTest, AContainersCopyPastedIntoAContainerIsMovedIntoSight) {
  const TRunResult R = Design("click Palette.Standard\nclick Palette.TGroupBox\n"
                              "drag Form1 120 64\nkey Ctrl+C\nkey Ctrl+V\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 1u) << R.Output;
  const json& parts = Designer(d[0])["components"];
  ASSERT_EQ(parts.size(), 2u) << parts;
  EXPECT_EQ(parts[1]["name"], "GroupBox2");
  EXPECT_EQ(parts[1]["parent"], "GroupBox1");
  EXPECT_EQ(parts[1]["bounds"], json::array({0, 0, 120, 64})) << "in " << parts[0]["bounds"];
  EXPECT_EQ(Designer(d[0])["selection"], json::array({"GroupBox2"}));
}

TEST_F(DesignerTest, AFileThatCannotBeReadIsReportedAtItsPlaceAndTheOpenFormStays) {
  std::ofstream(Path("bad.dfm")) << "object Form1: TForm1\n  Caption = 'x'\n  Nonsense = 1\nend\n";
  // Opening with unsaved changes asks first.
  const TRunResult R =
      Design(Place("Standard", "TEdit") + "key Ctrl+O\ndump\nclick MessageDlg.No\n" + "type " +
             Path("bad.dfm") + "\nclick FileDialog.OK\ndump\n");
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 2u) << R.Output;
  ASSERT_EQ(d[0]["dialogs"].size(), 1u);
  EXPECT_EQ(d[0]["dialogs"][0]["text"], "Save changes to Form1?");
  ASSERT_EQ(d[1]["dialogs"].size(), 1u);
  EXPECT_EQ(d[1]["dialogs"][0]["text"], Path("bad.dfm") + ":3:3: Property Nonsense does not exist");
  EXPECT_EQ(ComponentNames(d[1]), std::vector<std::string>{"Edit1"});
}

TEST_F(DesignerTest, EventsKeepTheirHandlersNamesThroughSaveAndOpen) {
  const std::string file = Path("events.dfm");
  const TRunResult R = Design(Place("Standard", "TButton") + "click Inspector.Events\n" +
                              SetRow("Events.OnClick", "Button1Click") + "dump\n" + SaveAs(file) +
                              "key Ctrl+N\nkey Ctrl+O\ntype " + file +
                              "\nclick FileDialog.OK\nclick Button1\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 2u) << R.Output;
  EXPECT_EQ(Designer(d[0])["inspectorTab"], "Events");
  EXPECT_EQ(Row(d[0], "OnClick"), "Button1Click");
  EXPECT_EQ(Row(d[1], "OnClick"), "Button1Click");
  EXPECT_EQ(Designer(d[1])["file"], file);
  const TRunResult check = Tool({KV_FORMCHECK, file});
  ASSERT_TRUE(EndedWith(check, 0)) << check.Output;
  EXPECT_NE(check.Output.find("    OnClick = Button1Click\n"), std::string::npos) << check.Output;
}

TEST_F(DesignerTest, RemovingAPackageWhoseComponentsAreOnTheFormAsksFirst) {
  // KVTEST comes from the user's package list; the Packages dialog takes it
  // out, its list reached by its caption's key.
  fs::create_directories(FDir / "config" / "kvdesigner");
  std::ofstream(FDir / "config" / "kvdesigner" / "packages") << "KVTEST\n";
  const std::string takeOut = "click Menu.Tools\nclick Menu.Packages...\nkey Alt+S\n"
                              "key Ctrl+End\n" +
                              Keys("Backspace", 8) + "click PackagesDialog.OK\n";
  struct TCase {
    std::string Answer;
    std::vector<std::string> Components;
    bool PageKept;
  };
  for (const TCase& c : {TCase{"No", {"KvTestThing1"}, true}, TCase{"Yes", {}, false}}) {
    SCOPED_TRACE(c.Answer);
    const TRunResult R = Design(Place("Testing", "TKvTestThing") + takeOut +
                                    "dump\nclick MessageDlg." + c.Answer + "\ndump\n",
                                {});
    ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
    const std::vector<json> d = Dumps(R.Output);
    ASSERT_EQ(d.size(), 2u) << R.Output;
    ASSERT_EQ(d[0]["dialogs"].size(), 1u);
    EXPECT_EQ(d[0]["dialogs"][0]["text"],
              "The form holds a component of package KVTEST. Remove it with it?");
    EXPECT_EQ(ComponentNames(d[1]), c.Components);
    bool page = false;
    for (const json& p : Designer(d[1])["palette"])
      page = page || p["page"] == "Testing";
    EXPECT_EQ(page, c.PageKept);
    std::ifstream list(FDir / "config" / "kvdesigner" / "packages");
    std::string kept((std::istreambuf_iterator<char>(list)), {});
    EXPECT_EQ(kept, c.PageKept ? "KVTEST\n" : "");
  }
}

// In design state a TKorvane whose link has no field shows its Name once its
// CtlNames are set, as its own design-time path gives it; with a field it
// shows the first record.
TEST_F(DesignerTest, AnUnboundKorvaneShowsItsNameAtDesignTime) {
  const TRunResult R =
      Design(Place("Data Access", "TTable") + Keys("Left", 10) + Keys("Up", 12) +
             SetRow("DatabaseName", "DBDEMOS") + SetRow("TableName", "EMPLOYEE.DB") +
             ChooseRow("Active", "True") + Place("Data Access", "TDataSource") + Keys("Left", 5) +
             Keys("Up", 12) + ChooseRow("DataSet", "Table1") + Place("Specials", "TKorvane") +
             ChooseRow("DataSource", "DataSource1") +
             "click Inspector.CtlNames.Button\ntype Label1\nclick StringsDialog.OK\ndump\n" +
             ChooseRow("DataField", "LastName") + "dump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 2u) << R.Output;
  EXPECT_EQ((*DumpedControl(d[0], "Korvane1"))["editText"], "Korvane1");
  EXPECT_EQ((*DumpedControl(d[1], "Korvane1"))["editText"], "Ashcombe");
}

TEST_F(DesignerTest, TabWalksTheFormsComponentsAndF11GoesToTheInspectorAndBack) {
  const TRunResult R =
      Design(Place("Standard", "TEdit") + Keys("Up", 3) + Place("Standard", "TButton") +
             "key Tab\ndump\nkey Tab\ndump\nkey Shift+Tab\ndump\n"
             "key F11\ndump\nkey F11\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 5u) << R.Output;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Edit1", "Form1"}, {"Button1", "Form1"},
      {"Edit1", "Form1"}, {"Edit1", "Designer.InspectorEdit"},
      {"Edit1", "Form1"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Designer(d[i])["selection"], json::array({expected[i].first}));
    EXPECT_EQ(d[i]["activeControl"], expected[i].second);
  }
}

// A TKorvane has more properties than the inspector shows at once: its scroll
// bar reaches the rest, and a label selected after it shows its rows from the
// first, none hidden above a blank space.
TEST_F(DesignerTest, TheInspectorScrollsToRowsItCannotShowAndStartsAtTheTopWhenAllFit) {
  const TRunResult R = Design(Place("Specials", "TKorvane") +
                              "dump\nclick Inspector.ScrollBar.Down\ndump\n"
                              "click Inspector.CtlNames\nclick Inspector.ScrollBar.Up\ndump\n" +
                              Place("Standard", "TLabel") + "dump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 4u) << R.Output;
  std::vector<std::string> rows;
  for (const json& r : Designer(d[0])["inspector"])
    rows.push_back(r["name"]);
  ASSERT_GT(rows.size(), 8u);
  EXPECT_EQ(Designer(d[0])["inspectorTop"], "Name");
  EXPECT_EQ(Designer(d[1])["inspectorTop"], "Tag");
  // CtlNames, the last row, scrolled into view at the foot; then a row back.
  const std::size_t top =
      std::find(rows.begin(), rows.end(), Designer(d[2])["inspectorTop"].get<std::string>()) -
      rows.begin();
  ASSERT_LT(top, rows.size());
  EXPECT_GT(top, 1u);
  EXPECT_EQ(Designer(d[3])["inspectorTop"], "Name");
}

// Resting the pointer on a palette button shows its class's name as a hint;
// choosing the button takes the hint away, and so do a few seconds' rest.
TEST_F(DesignerTest, APaletteButtonsHintIsItsClassName) {
  const fs::path shots = fs::path(KV_BINARY_DIR) / "tests" / "designer";
  fs::create_directories(shots);
  const std::string shot = (shots / "designer-palette-hint.png").string();
  const TRunResult R = Design("click Palette.Specials\nhover Palette.TKorvane\nwait 500\ndump\n"
                              "screenshot " +
                              shot +
                              "\nclick Palette.TKorvane\ndump\n"
                              "click Palette.Data Access\nhover Palette.TDataSource\nwait 500\n"
                              "dump\nwait 2500\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 4u) << R.Output;
  EXPECT_EQ(d[0]["hint"]["text"], "TKorvane");
  EXPECT_EQ(d[0]["hint"]["control"], "Designer.Palette");
  EXPECT_FALSE(d[1].contains("hint"));
  EXPECT_EQ(d[2]["hint"]["text"], "TDataSource");
  EXPECT_FALSE(d[3].contains("hint"));
  EXPECT_GE(ReadPng(shot).Width, 1000);
}

// A picture property takes the name of a BMP file to load; a file that holds
// no bitmap is refused and the picture stays as it was.
TEST_F(DesignerTest, APictureIsLoadedFromTheBmpFileNamed) {
  // A 2 x 1 bitmap of 24 bits a pixel: blue then red.
  const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0,   0, 0, 0, 54, 0,   0,  0, 40, 0,
                               0,   0,   2,  0, 0, 0, 1,   0, 0, 0, 1,  0,   24, 0, 0,  0,
                               0,   0,   8,  0, 0, 0, 0,   0, 0, 0, 0,  0,   0,  0, 0,  0,
                               0,   0,   0,  0, 0, 0, 255, 0, 0, 0, 0,  255, 0,  0};
  std::ofstream(Path("glyph.bmp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  std::ofstream(Path("not.bmp")) << "no picture here";
  const std::string file = Path("glyph.dfm");
  const TRunResult R = Design(Place("Additional", "TSpeedButton") +
                              SetRow("Glyph", Path("not.bmp")) + "dump\nclick MessageDlg.OK\n" +
                              SetRow("Glyph", Path("glyph.bmp")) + "dump\n" + SaveAs(file));
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 2u) << R.Output;
  EXPECT_EQ(d[0]["errors"], json::array({"Bitmap image is not valid."}));
  EXPECT_TRUE(d[1]["errors"].empty());
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos) << text;
}

// The mouse on the designed form, as the driver drags it: a rectangle
// dragged from the form's centre places a panel at that size, the panel is
// dragged by its middle and sized by its bottom right handle (undone), and
// a band from the centre towards the top left selects what it touches.
TEST_F(DesignerTest, TheMousePlacesMovesSizesAndSelectsByDragging) {
  const auto bounds = [](const json& D, const std::string& Name) {
    for (const json& c : Designer(D)["components"])
      if (c["name"] == Name) return c["bounds"];
    return json();
  };
  const TRunResult R =
      Design("click Palette.Standard\nclick Palette.TPanel\ndrag Form1 -120 -40\ndump\n"
             "drag Panel1 -40 -48\ndump\ndrag Handles.BottomRight 16 8\ndump\nkey Ctrl+Z\ndump\n" +
             Place("System", "TTimer") + Keys("Up", 10) + Place("Standard", "TButton") +
             Keys("Down", 6) + "drag Form1 -190 -130\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 5u) << R.Output;
  const json placed = bounds(d[0], "Panel1");
  ASSERT_TRUE(placed.is_array()) << R.Output;
  EXPECT_EQ(placed[2], 120);
  EXPECT_EQ(placed[3], 40);
  EXPECT_EQ(int(placed[0]) % 8, 0);
  const int left = placed[0], top = placed[1];
  EXPECT_EQ(bounds(d[1], "Panel1"), json::array({left - 40, top - 48, 120, 40}));
  EXPECT_EQ(bounds(d[2], "Panel1"), json::array({left - 40, top - 48, 136, 48}));
  EXPECT_EQ(bounds(d[3], "Panel1"), bounds(d[1], "Panel1"));
  EXPECT_EQ(Designer(d[4])["selection"], json::array({"Panel1", "Timer1"}));
}

// The frame of a component selected alone is named Handles among the
// designer's own components, which the designed form is one of.
TEST_F(DesignerTest, AFormNamedHandlesStillSelectsItsControlsAlone) {
  const TRunResult R = Design(Place("Standard", "TButton") + "key Escape\n" +
                              SetRow("Name", "Handles") + "click Button1\ndump\n");
  const json d = LastDump(R);
  EXPECT_EQ(d["errors"], json::array()) << R.Output;
  EXPECT_EQ(Designer(d)["selection"], json::array({"Button1"}));
}

// A set's drop-down is a check list: each click puts an element in or takes
// it out and the list stays open; each is a step of undo.
TEST_F(DesignerTest, ASetIsEditedInACheckList) {
  const fs::path shots = fs::path(KV_BINARY_DIR) / "tests" / "designer";
  fs::create_directories(shots);
  const std::string shot = (shots / "designer-set-checklist.png").string();
  const TRunResult R =
      Design(Place("Standard", "TLabel") +
             "click Inspector.Font.Style.Button\nclick Choices.fsBold\nclick Choices.fsItalic\n"
             "dump\nscreenshot " +
             shot + "\nclick Choices.fsBold\ndump\nkey Escape\nkey Ctrl+Z\ndump\n");
  ASSERT_TRUE(EndedWith(R, 0)) << R.Output;
  const std::vector<json> d = Dumps(R.Output);
  ASSERT_EQ(d.size(), 3u) << R.Output;
  EXPECT_EQ(Row(d[0], "Font.Style"), "[fsBold, fsItalic]");
  EXPECT_EQ(Row(d[1], "Font.Style"), "[fsItalic]");
  EXPECT_EQ(Row(d[2], "Font.Style"), "[fsBold, fsItalic]");
  EXPECT_GE(ReadPng(shot).Width, 1000);
}

} // namespace
