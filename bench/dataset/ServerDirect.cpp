// ServerDirect.cpp - the keyset cursor written directly on libpq, the limit
// for the library's cursor on a server: one prepared query a move, every
// burst of moves in one transaction, one transaction a post.
#include "Column.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Passes Result through unchanged, so calls can be nested and the caller still has to PQclear it.
// Both command and row-returning statements count as success; anything else prints the server's
// message and ends the process.
PGresult* Checked(PGconn* Connection, PGresult* Result, const char* What) {
  const ExecStatusType status = PQresultStatus(Result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "%s: %s\n", What, PQerrorMessage(Connection));
    std::exit(1);
  }
  return Result;
}

// Sql may hold several statements separated by semicolons, as GenerateOnServer uses it; it also
// serves as the label of an error message.
void Exec(PGconn* Connection, const std::string& Sql) {
  PQclear(Checked(Connection, PQexec(Connection, Sql.c_str()), Sql.c_str()));
}

PGconn* Connect(const std::string& ConnInfo) {
  PGconn* connection = PQconnectdb(ConnInfo.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    std::fprintf(stderr, "connect: %s\n", PQerrorMessage(connection));
    std::exit(1);
  }
  return connection;
}

class TServerDirectColumn : public TColumn {
public:
  const char* Name() const override { return "pg_direct"; }
  bool OnServer() const override { return true; }
  // Prepared statements belong to the connection, so each open has to prepare them again before
  // the first read.
  void Open(const std::string& ConnInfo) override {
    FConnection = Connect(ConnInfo);
    const std::string select = "SELECT \"EmpNo\", \"FirstName\", \"LastName\", \"PhoneExt\", "
                               "\"HireDate\", \"Salary\" FROM \"EMPLOYEE\"";
    // Unlike =, this comparison treats two nulls as equal. It limits a write to a row that still
    // holds the values last read.
    const std::string row = "(\"FirstName\", \"LastName\", \"PhoneExt\", \"HireDate\", "
                            "\"Salary\") IS NOT DISTINCT FROM ";
    Prepare("first", select + " ORDER BY \"EmpNo\" LIMIT 1");
    Prepare("last", select + " ORDER BY \"EmpNo\" DESC LIMIT 1");
    Prepare("next", select + " WHERE \"EmpNo\" > $1 ORDER BY \"EmpNo\" LIMIT 1");
    Prepare("prior", select + " WHERE \"EmpNo\" < $1 ORDER BY \"EmpNo\" DESC LIMIT 1");
    Prepare("update", "UPDATE \"EMPLOYEE\" SET \"Salary\" = $1 WHERE \"EmpNo\" = $2 AND " + row +
                          "($3, $4, $5, $6::date, $7::double precision)");
    Prepare("insert", "INSERT INTO \"EMPLOYEE\" VALUES ($1, 'New', 'Person', '123', "
                      "'1994-05-06', 40000)");
    Prepare("delete", "DELETE FROM \"EMPLOYEE\" WHERE \"EmpNo\" = $1 AND " + row +
                          "($2, $3, $4, $5::date, $6::double precision)");
    Read("first", {});
  }
  // The null tells BeginBurst and EndBurst that there is no connection to send a statement on.
  void Close() override {
    PQfinish(FConnection);
    FConnection = nullptr;
  }
  // A burst that opens the connection reads its first row before the transaction.
  void BeginBurst() override {
    if (FConnection) Exec(FConnection, "BEGIN");
  }
  // After a post the connection is already idle, so the burst's closing call sends no second
  // COMMIT.
  void EndBurst() override {
    if (FConnection && PQtransactionStatus(FConnection) != PQTRANS_IDLE)
      Exec(FConnection, "COMMIT");
  }
  void Last() override { Read("last", {}); }
  void Next() override { Read("next", {FRow[0]}); }
  void Prior() override { Read("prior", {FRow[0]}); }
  // A write ends the burst's transaction first, so that it commits on its own.
  void EditPost() override {
    EndBurst();
    // The text gains six decimals: "40000" becomes "40001.000000". The statement compares it as a
    // double, so the form doesn't matter.
    const std::string salary = std::to_string(std::atof(FRow[5].c_str()) + 1);
    Write("update", {salary, FRow[0], FRow[1], FRow[2], FRow[3], FRow[4], FRow[5]});
    // Without this the next edit would compare against the old salary and match no row.
    FRow[5] = salary;
  }
  // The new key is the last one plus 1: after 1,000 generated rows, 2000 gives 2001.
  void InsertPost() override {
    Read("last", {});
    EndBurst();
    Write("insert", {std::to_string(std::atoll(FRow[0].c_str()) + 1)});
    Read("last", {});
  }
  void DeletePost() override {
    EndBurst();
    Write("delete", {FRow[0], FRow[1], FRow[2], FRow[3], FRow[4], FRow[5]});
    Read("last", {});
  }

private:
  void Prepare(const char* Name, const std::string& Sql) {
    PQclear(Checked(FConnection, PQprepare(FConnection, Name, Sql.c_str(), 0, nullptr), Name));
  }
  // Parameters and results travel as text. The pointers borrow from Params, which outlives the
  // call; the caller clears the result.
  PGresult* Run(const char* Name, const std::vector<std::string>& Params) {
    std::vector<const char*> values;
    for (const std::string& p : Params)
      values.push_back(p.c_str());
    return Checked(
        FConnection,
        PQexecPrepared(FConnection, Name, int(values.size()), values.data(), nullptr, nullptr, 0),
        Name);
  }
  // With no row found, as for Next on the last record, FRow keeps its values and the position
  // stays. The strings are copied before PQclear frees them.
  void Read(const char* Name, const std::vector<std::string>& Params) {
    PGresult* result = Run(Name, Params);
    if (PQntuples(result) > 0)
      for (int i = 0; i < 6; ++i)
        FRow[i] = PQgetvalue(result, 0, i);
    PQclear(result);
  }
  // Callers must end any open transaction first, or this COMMIT would commit the burst's as well.
  void Write(const char* Name, const std::vector<std::string>& Params) {
    Exec(FConnection, "BEGIN");
    PQclear(Run(Name, Params));
    Exec(FConnection, "COMMIT");
  }

  PGconn* FConnection = nullptr;
  // Text in the order of the select list: the key at 0, the salary at 5.
  std::string FRow[6];
};

} // namespace

std::unique_ptr<TColumn> NewServerDirectColumn() {
  return std::make_unique<TServerDirectColumn>();
}

// The rows of the SQLite file's generator, made by the server itself.
std::string GenerateOnServer(const std::string& ConnInfo, const std::string& Schema, int Rows) {
  PGconn* connection = Connect(ConnInfo);
  Exec(connection, "SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + Schema +
                       " CASCADE; CREATE SCHEMA " + Schema + "; SET search_path = " + Schema);
  Exec(connection, "CREATE TABLE \"EMPLOYEE\" (\"EmpNo\" integer NOT NULL PRIMARY KEY, "
                   "\"FirstName\" varchar(15) NOT NULL, \"LastName\" varchar(20) NOT NULL, "
                   "\"PhoneExt\" varchar(4), \"HireDate\" date, \"Salary\" double precision)");
  // Row 1 is 2, First1, Last1, 101, 1989-02-02, 20001. Doubling i leaves odd keys free for
  // inserts.
  Exec(connection, "INSERT INTO \"EMPLOYEE\" SELECT i * 2, 'First' || i % 9973, 'Last' || i, "
                   "(100 + i % 9900)::text, make_date(1988 + i % 9, 1 + i % 12, 1 + i % 28), "
                   "20000 + i % 100000 FROM generate_series(1, " +
                       std::to_string(Rows) + ") AS i");
  // VACUUM can't run inside a transaction block, so it is sent alone.
  Exec(connection, "VACUUM ANALYZE \"EMPLOYEE\"");
  PQfinish(connection);
  // The search path set above ends with that connection; this option sets it again for each new
  // one, so the unqualified table name resolves.
  return ConnInfo + " options=-csearch_path=" + Schema;
}
