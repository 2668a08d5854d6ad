// QtColumn.cpp - what a C++ user would pick in place of the library on a
// server: Qt's QSqlTableModel on its QPSQL driver, sorted by the key, moving
// by row number and fetching more as the model offers it, each post written
// at once (OnFieldChange), a delete followed by the select that takes the
// row out of the model.
#include "Column.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

void Fail(const char* What, const QSqlError& Error) {
  std::fprintf(stderr, "%s: %s\n", What, Error.text().toStdString().c_str());
  std::exit(1);
}

class TQtColumn : public TColumn {
public:
  const char* Name() const override { return "pg_qt"; }
  bool OnServer() const override { return true; }
  // The connection string's keywords as the driver's settings; the rest
  // (options) as its connect options.
  void Open(const std::string& ConnInfo) override {
    if (!QCoreApplication::instance())
      FApplication = std::make_unique<QCoreApplication>(FArgc, FArgv);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "bench");
    std::istringstream words(ConnInfo);
    std::string word, options;
    while (words >> word) {
      const std::size_t eq = word.find('=');
      const QString key = QString::fromStdString(word.substr(0, eq));
      const QString value = QString::fromStdString(word.substr(eq + 1));
      if (key == "host")
        db.setHostName(value);
      else if (key == "port")
        db.setPort(value.toInt());
      else if (key == "dbname")
        db.setDatabaseName(value);
      else if (key == "user")
        db.setUserName(value);
      else
        options += (options.empty() ? "" : ";") + word;
    }
    db.setConnectOptions(QString::fromStdString(options));
    if (!db.open()) Fail("open", db.lastError());
    FModel = std::make_unique<QSqlTableModel>(nullptr, db);
    FModel->setTable("\"EMPLOYEE\"");
    FModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    FModel->setSort(0, Qt::AscendingOrder);
    if (!FModel->select()) Fail("select", FModel->lastError());
    Read(0);
  }
  void Close() override {
    FModel.reset();
    QSqlDatabase::removeDatabase("bench");
  }
  void EndBurst() override {}
  void Last() override {
    while (FModel->canFetchMore())
      FModel->fetchMore();
    Read(FModel->rowCount() - 1);
  }
  void Next() override {
    if (FRow + 1 >= FModel->rowCount() && FModel->canFetchMore()) FModel->fetchMore();
    Read(std::min(FRow + 1, FModel->rowCount() - 1));
  }
  void Prior() override { Read(std::max(FRow - 1, 0)); }
  void EditPost() override {
    if (!FModel->setData(FModel->index(FRow, 5), FSalary + 1)) Fail("update", FModel->lastError());
    Read(FRow);
  }
  void InsertPost() override {
    Last();
    QSqlRecord record = FModel->record();
    const QVariant values[] = {FKey + 1, "New", "Person", "123", "1994-05-06", 40000.0};
    for (int i = 0; i < 6; ++i)
      record.setValue(i, values[i]);
    if (!FModel->insertRecord(-1, record)) Fail("insert", FModel->lastError());
    Last();
  }
  void DeletePost() override {
    if (!FModel->removeRow(FRow)) Fail("delete", FModel->lastError());
    // The model shows a deleted row, empty, until it selects again.
    if (!FModel->select()) Fail("select", FModel->lastError());
    Last();
  }

private:
  // Reads the row's values as a move does, to show them.
  void Read(int Row) {
    FRow = Row;
    const QSqlRecord record = FModel->record(Row);
    FKey = record.value(0).toLongLong();
    for (int i = 1; i < 5; ++i)
      FText[i - 1] = record.value(i).toString();
    FSalary = record.value(5).toDouble();
  }

  int FArgc = 1;
  char FName[8] = "bench";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QCoreApplication> FApplication;
  std::unique_ptr<QSqlTableModel> FModel;
  int FRow = 0;
  qlonglong FKey = 0;
  QString FText[4];
  double FSalary = 0;
};

} // namespace

std::unique_ptr<TColumn> NewQtColumn() {
  return std::make_unique<TQtColumn>();
}
