// Column.h - one column of bench_dataset's measurements: a layer that opens
// an EMPLOYEE table and performs the operations by name.
#pragma once

#include "WinApi.h"

#include <memory>
#include <string>

// A burst is what one input message of a user sets off; between bursts the
// program is idle. The place that Setup and Open take is an SQLite file, or
// for a column on a server a libpq connection string.
class TColumn {
public:
  virtual ~TColumn() = default;
  virtual const char* Name() const = 0;
  virtual bool OnServer() const { return false; }
  virtual void Setup(const std::string&) {}        // what a user sets up before running a program
  virtual void Open(const std::string& Place) = 0; // opens and stands on the first record
  virtual void Close() = 0;
  virtual void BeginBurst() {}
  virtual void EndBurst() { WaitMessage(); } // the loop goes idle: nothing is pending
  virtual void Last() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual void EditPost() = 0;   // changes the salary of the current record
  virtual void InsertPost() = 0; // adds a record after the last and stands on it
  virtual void DeletePost() = 0; // deletes the current record
};

// The keyset queries written directly on libpq, every burst in one transaction.
std::unique_ptr<TColumn> NewServerDirectColumn();
// Qt's QSqlTableModel on its QPSQL driver, where the bench is built with Qt.
std::unique_ptr<TColumn> NewQtColumn();
// Makes EMPLOYEE of Rows rows in a new schema Schema of the server that
// ConnInfo names, and returns the connection string that reaches it.
std::string GenerateOnServer(const std::string& ConnInfo, const std::string& Schema, int Rows);
