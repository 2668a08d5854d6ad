// bench_tolvern - Tolvern's start-up and its Tab exits, on the headless
// backend. Prints `name value unit` lines.
//
// Start-up: building both forms from their resources (which opens the two
// tables on EMPLOYEE), showing the main form and painting it, with the table
// at 40 rows and at 1,000,000 rows in the same run. Target: the large table
// within 1.3x of the small one.
//
// Tab exits: a Tab out of each of the twelve edits of both groups (with their
// Enter and Exit handlers, the validated edits' exit decision and commit),
// per exit, beside the same Tab out of twelve plain TEdits on a form of the
// same layout. Target: within 3x of the plain edits. Each Enter handler
// rewrites the memo between the groups, whose repaint is much of a Tab's
// cost, so the plain edits are measured once more with a memo that each of
// their OnEnter handlers rewrites the same way.
#include "DbSampleData.h"
#include "Sidestep.h"
#include "WinInternal.h"
#include "Wendrel.h"
#include "Headless.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

double Since(TClock::time_point Start) {
  return std::chrono::duration<double, std::micro>(TClock::now() - Start).count();
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

void Check(int Rc, sqlite3* Db, const char* What) {
  if (Rc == SQLITE_OK) return;
  std::fprintf(stderr, "%s: %s\n", What, sqlite3_errmsg(Db));
  std::exit(1);
}

// The sample database with its EMPLOYEE table grown to Rows rows (one
// statement: a million rows in a few seconds). Every extension is below 1000
// and every date valid, so a Tab out of each edit passes without a question.
std::string MakeDatabase(const fs::path& Dir, int Rows) {
  const std::string file = (Dir / ("employee" + std::to_string(Rows) + ".sqlite")).string();
  CreateSampleDatabase(file);
  sqlite3* db = nullptr;
  Check(sqlite3_open(file.c_str(), &db), db, "open");
  const std::string fill =
      "UPDATE EMPLOYEE SET PhoneExt = '250';"
      "INSERT INTO EMPLOYEE SELECT 100000 + n, 'First' || (n % 97), 'Last' || n, '" +
      std::string("250") +
      "', '1990-01-01', 20000 + n % 1000 FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
      "SELECT n + 1 FROM c WHERE n < " +
      std::to_string(Rows) + " - (SELECT COUNT(*) FROM EMPLOYEE)) SELECT n FROM c);";
  Check(sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr), db, "fill");
  sqlite3_close(db);
  return file;
}

// DBDEMOS names the file for the tables opened from now on.
void PointDbDemosAt(const fs::path& Config, const std::string& File) {
  fs::create_directories(Config / "kvdb");
  std::ofstream(Config / "kvdb" / "aliases.ini") << "DBDEMOS = sqlite:" << File << "\n";
}

void FreshApplication() {
  DoneApplication();
  ResetWindowing();
  InitApplication();
}

// Microseconds from nothing to the main form painted.
double StartUp() {
  FreshApplication();
  const auto start = TClock::now();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  Form1->Show();
  Application->ProcessMessages();
  return Since(start);
}

// Microseconds of one Tab out of each of Edits, in tab order from the first,
// the median of Rounds rounds.
double TabExit(THeadlessBackend& Backend, const std::vector<TWinControl*>& Edits, int Rounds) {
  std::vector<double> perExit;
  for (int round = 0; round < Rounds; ++round) {
    double spent = 0;
    for (TWinControl* edit : Edits) {
      edit->SetFocus();
      Application->ProcessMessages();
      const auto start = TClock::now();
      Backend.PressKey(VK_TAB);
      Application->ProcessMessages();
      spent += Since(start);
    }
    perExit.push_back(spent / double(Edits.size()));
  }
  return Median(perExit);
}

// Rewrites a memo as the main form's Enter handlers do.
struct TExplainer : TObject {
  TMemo* Memo = nullptr;
  void Enter(TObject*) {
    Memo->Clear();
    Memo->GetLines()->Add("This field has no special validation.\r\n"
                          "But when adding a record the field is filled with a default value");
  }
};

// Twelve plain edits in two group boxes where the main form has its edits;
// with Explainer, the memo between the groups too, rewritten on each Enter.
std::vector<TWinControl*> PlainForm(TExplainer* Explainer) {
  auto* form = new TForm(Application);
  form->SetBounds(11, 100, 640, 299);
  if (Explainer) {
    Explainer->Memo = new TMemo(form);
    Explainer->Memo->SetBounds(256, 8, 121, 233);
    Explainer->Memo->SetParent(form);
  }
  std::vector<TWinControl*> edits;
  for (int group = 0; group < 2; ++group) {
    auto* box = new TGroupBox(form);
    box->SetBounds(Integer(group * 380), 0, 250, 241);
    box->SetParent(form);
    const int tops[] = {20, 45, 70, 96, 122, 148};
    for (int top : tops) {
      auto* edit = new TEdit(form);
      edit->SetBounds(Integer(80 + group * 4), Integer(top), 121, 21);
      edit->SetParent(box);
      if (Explainer) edit->SetOnEnter(TNotifyEvent(Explainer, &TExplainer::Enter));
      edits.push_back(edit);
    }
  }
  form->Show();
  Application->ProcessMessages();
  return edits;
}

} // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("bench-tolvern-" + std::to_string(getpid()));
  fs::create_directories(dir);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  auto owned = std::make_unique<THeadlessBackend>();
  THeadlessBackend& backend = *owned;
  SetBackend(std::move(owned));

  const std::string small = MakeDatabase(dir, 40), large = MakeDatabase(dir, 1000000);
  std::vector<double> smallRuns, largeRuns;
  for (int i = 0; i < 7; ++i) {
    PointDbDemosAt(dir / "config", small);
    smallRuns.push_back(StartUp());
    PointDbDemosAt(dir / "config", large);
    largeRuns.push_back(StartUp());
  }
  const double startSmall = Median(smallRuns), startLarge = Median(largeRuns);
  std::printf("startup_40_rows %.0f us\n", startSmall);
  std::printf("startup_1000000_rows %.0f us\n", startLarge);
  std::printf("startup_ratio %.2f x\n", startLarge / startSmall);

  // The Tab exits, on the small table: both groups' edits in their tab order.
  PointDbDemosAt(dir / "config", small);
  StartUp();
  const std::vector<TWinControl*> edits = {Form1->DBEdit1,  Form1->DBEdit2,  Form1->DBEdit3,
                                           Form1->DBEdit4,  Form1->DBEdit5,  Form1->DBEdit6,
                                           Form1->Korvane1, Form1->Korvane2, Form1->Korvane3,
                                           Form1->Korvane4, Form1->Korvane5, Form1->Korvane6};
  const double tolvern = TabExit(backend, edits, 51);
  FreshApplication();
  const double plain = TabExit(backend, PlainForm(nullptr), 51);
  FreshApplication();
  TExplainer explainer;
  const double explained = TabExit(backend, PlainForm(&explainer), 51);
  std::printf("tab_exit_tolvern %.1f us\n", tolvern);
  std::printf("tab_exit_plain_edit %.1f us\n", plain);
  std::printf("tab_exit_ratio %.2f x\n", tolvern / plain);
  std::printf("tab_exit_plain_edit_memo %.1f us\n", explained);
  std::printf("tab_exit_ratio_memo %.2f x\n", tolvern / explained);

  FreshApplication();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
