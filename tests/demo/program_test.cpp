// Tolvern over time and at its edges: the message panel's phases on the
// virtual clock, an empty table, a database that cannot be opened, the end
// of a run while the sidestep form is up, and the layout of the main form.
#include "DemoRun.h"
#include "Pictures.h"
#include "ReadPng.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sqlite3.h>

using nlohmann::json;

namespace {

std::string Caption(const json& Dump) {
  return (*DumpedControl(Dump, "MsgPanel1"))["caption"];
}
std::string Colour(const json& Dump) {
  return (*DumpedControl(Dump, "MsgPanel1"))["color"];
}

// With ColorTime 1000 and WarningTime 3000 the colours go at the 11th tick
// of 100 ms and the text at the 31st, both counted from the message.
TEST(Tolvern, ThePanelFadesItsMessageOverTheClock) {
  TDemoRun Demo("fades");
  TRunResult R = Demo.Run({"key Tab", "key Tab", "key Delete", "key Tab", "dump", "wait 1000",
                           "dump", "wait 100", "dump", "wait 1900", "dump", "wait 100", "dump"});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 5u) << R.Output;
  const std::pair<std::string, std::string> Expected[] = {{"Required field!", "clRed"},
                                                          {"Required field!", "clRed"},
                                                          {"Required field!", "clBtnFace"},
                                                          {"Required field!", "clBtnFace"},
                                                          {"", "clBtnFace"}};
  for (std::size_t i = 0; i < D.size(); ++i) {
    EXPECT_EQ(Caption(D[i]), Expected[i].first) << "dump " << i;
    EXPECT_EQ(Colour(D[i]), Expected[i].second) << "dump " << i;
  }
  EXPECT_EQ(D[0]["beeps"], json::array({48}));
}

// Moves and Delete have nothing to act on: nothing happens, no question, no
// error; a record inserted into the empty table is stored.
TEST(Tolvern, AnEmptyTableTakesItsFirstRecord) {
  TDemoRun Demo("empty");
  const std::string File = Demo.Path("empty.sqlite");
  std::filesystem::copy_file(Demo.DatabaseFile(), File);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DELETE FROM EMPLOYEE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::filesystem::create_directories(Demo.Path("config/kvdb"));
  std::ofstream(Demo.Path("config/kvdb/aliases.ini")) << "DBDEMOS = sqlite:" << File << "\n";

  TRunResult R =
      Demo.Run({"click DBNavigator1.nbNext", "click DBNavigator1.nbDelete",
                "click DBNavigator2.nbLast", "click DBNavigator2.nbDelete",
                "click DBNavigator2.nbPrior", "dump", "click DBNavigator2.nbInsert", "type 7",
                "key Tab", "type Quill", "key Tab", "type Penrose", "click Button5", "dump"});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 2u) << R.Output;
  EXPECT_TRUE(D[0]["dialogs"].empty()) << D[0]["dialogs"];
  EXPECT_TRUE(D[0]["errors"].empty()) << D[0]["errors"];
  for (const char* Table : {"Table1", "Table2"})
    EXPECT_EQ((*DumpedDataset(D[0], Table))["stateName"], "dsBrowse");
  EXPECT_TRUE(D[1]["errors"].empty()) << D[1]["errors"];
  EXPECT_EQ(D[1]["activeControl"], "Form1.Button5");

  TEmployees Stored = TDemoRun::ReadEmployees(File);
  ASSERT_EQ(Stored.size(), 1u);
  EXPECT_EQ(Stored["7"]["FirstName"], "Quill");
  EXPECT_EQ(Stored["7"]["LastName"], "Penrose");
  EXPECT_EQ(Stored["7"]["Salary"], "39995.0");
}

// The validated hire date's mask takes the year's digits of the date format:
// changing only the month of a date keeps its year, century included.
TEST(Tolvern, AnEditedHireDateKeepsItsYear) {
  TDemoRun Demo("century");
  const TEmployees Before = TDemoRun::ReadEmployees(Demo.DatabaseFile());
  TRunResult R = Demo.Run({"click Korvane6", "key Home", "type 03", "click Button5", "dump"});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  const nlohmann::json D = Dumps(R.Output).at(0);
  EXPECT_TRUE(D["errors"].empty()) << D["errors"];
  EXPECT_EQ(D["activeControl"], "Form1.Button5");
  const std::string EmpNo = (*DumpedDataset(D, "Table2"))["fields"]["EmpNo"];
  const std::string Was = Before.at(EmpNo).at("HireDate"); // yyyy-mm-dd
  EXPECT_EQ(TDemoRun::ReadEmployees(Demo.DatabaseFile()).at(EmpNo).at("HireDate"),
            Was.substr(0, 5) + "03" + Was.substr(7));
}

// The database error ends the building of the main form, and the program.
TEST(Tolvern, ADatabaseThatCannotBeOpenedEndsTheProgram) {
  TDemoRun Demo("unopened");
  std::filesystem::create_directories(Demo.Path("config/kvdb"));
  std::filesystem::create_directories(Demo.Path("folder"));
  std::ofstream(Demo.Path("config/kvdb/aliases.ini"))
      << "DBDEMOS = sqlite:" << Demo.Path("folder") << "\n";
  TRunResult R = Demo.Run({"dump"});
  EXPECT_TRUE(EndedWith(R, 1)) << DescribeStatus(R.Ended, R.Status);
  EXPECT_NE(R.Output.find("tolvern: "), std::string::npos) << R.Output;
  EXPECT_NE(R.Output.find("DBDEMOS"), std::string::npos) << R.Output;
  EXPECT_TRUE(Dumps(R.Output).empty()) << "no form was shown";
}

// At the end of a run the sidestep form is closed by its close box, which
// hides it and ends the wait of its Find; then the main form closes and the
// program ends. The LastName edit kept the committed escape's empty text.
TEST(Tolvern, ARunThatEndsWhileTheSidestepIsUpEndsCleanly) {
  TDemoRun Demo("sidestep");
  TRunResult R = Demo.Run(
      {"click Korvane3", "key Home", "key Shift+End", "key Delete", "click Button2", "dump"});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  std::vector<json> D = Dumps(R.Output);
  ASSERT_EQ(D.size(), 1u) << R.Output;
  EXPECT_EQ((*DumpedForm(D[0], "Form2"))["visible"], true);
}

// The main form as the screen shows it: the frame's client area starts at
// (4, 23); the group boxes, the memo and the panel at their places.
TEST(Tolvern, TheMainFormShowsItsLayout) {
  TDemoRun Demo("layout");
  TRunResult R = Demo.Run({"screenshot " + Demo.Path("start.png")});
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  TSurface Shot = ReadPng(Demo.Path("start.png"));
  ASSERT_EQ(Shot.Width, 640);
  ASSERT_EQ(Shot.Height, 299);
  constexpr std::uint32_t Face = 0xC0C0C0, Shadow = 0x808080, White = 0xFFFFFF;
  const TPixelProbe Points[] = {
      {0, 120, Shadow, "the left group box's etched left edge"},
      {1, 120, White, "the left group box's etched left edge"},
      {380, 120, Shadow, "the right group box's etched left edge"},
      {300, 120, White, "the memo's window"},
      {252, 120, Face, "the gap between the left group and the memo"},
      {300, 247, White, "the panel's raised top edge, 25 pixels above the client's bottom"},
      {300, 260, Face, "the panel's face"},
      {140, 30, White, "the first ordinary edit"},
      {144, 29, White, "the first validated edit"},
  };
  ExpectPixels(Shot, Points, 4, 23);
}

TEST(Tolvern, HelpListsTheDriversOptions) {
  TDemoRun Demo("help");
  TRunResult R = ::Run({.Argv = {KV_TOLVERN, "--help"}, .LogPath = Demo.Path("log.txt")}, 20000);
  EXPECT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  EXPECT_TRUE(R.Output.starts_with("usage: tolvern [--headless] [--script FILE] [--dpi N]\n"))
      << R.Output;
  EXPECT_NE(R.Output.find("  --script FILE"), std::string::npos) << R.Output;
}

} // namespace
