// startup_form_qt - the form of Tolvern's main window in Qt Widgets, for
// bench_startup to measure against: the same controls at the same places,
// both groups' edits filled from the first EMPLOYEE record of the database
// file given, and the second form built hidden. Writes "frame N" on standard
// output once the main window's first frame has gone to the display (N: the
// OpenGL libraries loaded), and ends. QT_QPA_PLATFORM chooses the window
// system (xcb, or offscreen).
#include "GlLibraries.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class TApp : public QApplication {
public:
  using QApplication::QApplication;
  QWidget* Main = nullptr;

  // A widget window paints and flushes its backing store while it handles
  // its first expose event.
  bool notify(QObject* Receiver, QEvent* Event) override {
    bool Result = QApplication::notify(Receiver, Event);
    if (Event->type() == QEvent::Expose && Main && Receiver == Main->windowHandle() &&
        Main->windowHandle()->isExposed()) {
      sync();
      std::printf("frame %d\n", GlLibraries());
      std::fflush(stdout);
      Main = nullptr;
      quit();
    }
    return Result;
  }
};

void Group(QWidget* Form, int Left, const char* Caption, int EditLeft, const QSqlQuery& Row) {
  auto* Box = new QGroupBox(Caption, Form);
  Box->setGeometry(Left, 0, 250, 241);
  const char* Labels[] = {
      "Employee #:", "First name:", "Last name:", "Phone Ext:", "Salary:", "Hire date:"};
  const int Tops[] = {20, 45, 70, 96, 122, 148};
  for (int I = 0; I < 6; ++I) {
    auto* L = new QLabel(Labels[I], Box);
    L->move(16, Tops[I] + 4);
    auto* E = new QLineEdit(Row.value(I).toString(), Box);
    E->setGeometry(EditLeft, Tops[I], 121, 21);
  }
  auto* Find = new QPushButton("&Find", Box);
  Find->setGeometry(206, 68, 36, 24);
  auto* Ok = new QPushButton("Ok", Box);
  Ok->setGeometry(18, 176, 89, 26);
  auto* Cancel = new QPushButton("Cancel", Box);
  Cancel->setGeometry(136, 175, 89, 27);
  const char* Moves[] = {"|<", "<", ">", ">|", "+", "-", "^", "v", "x", "o"};
  for (int I = 0; I < 10; ++I) {
    auto* B = new QToolButton(Box);
    B->setText(Moves[I]);
    B->setGeometry(16 + I * 21, 208, 21, 25);
  }
}

} // namespace

int main(int argc, char** argv) {
  TApp App(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_form_qt DATABASE\n");
    return 1;
  }
  QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE");
  Db.setDatabaseName(argv[1]);
  if (!Db.open()) return 1;
  QSqlQuery Row(Db);
  Row.exec("SELECT EmpNo, FirstName, LastName, PhoneExt, Salary, HireDate FROM EMPLOYEE "
           "ORDER BY EmpNo LIMIT 1");
  Row.next();

  QWidget Form;
  Form.setWindowTitle("Korvane component demo program");
  Form.setGeometry(11, 100, 632, 272);
  Group(&Form, 0, "Editing with normal DBEdits", 80, Row);
  Group(&Form, 380, "Editing with Validated DBEdit", 84, Row);
  auto* Memo = new QPlainTextEdit(&Form);
  Memo->setGeometry(256, 8, 121, 233);
  Memo->setPlainText("Employee number: the key of the record.");
  auto* Panel = new QLabel(&Form);
  Panel->setGeometry(0, 247, 632, 25);
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* Lock = new QToolButton(Panel);
  Lock->setGeometry(2, 3, 18, 18);

  QWidget Second; // built as Tolvern builds its second form, and left hidden
  Second.resize(237, 163);
  (new QPlainTextEdit(&Second))->setGeometry(8, 8, 193, 89);
  (new QPushButton("&Back", &Second))->setGeometry(8, 104, 89, 33);

  App.Main = &Form;
  Form.show();
  return App.exec();
}
