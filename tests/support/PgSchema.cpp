// PgSchema.cpp - schemas of the tests' own on the private PostgreSQL server.
#include "PgSchema.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* BaseConnInfo() {
  const char* base = std::getenv("KV_PG_CONNINFO");
  // A variable that is set but empty counts as no server.
  return base && base[0] ? base : nullptr;
}

PGconn* Connection(void* Handle) {
  return static_cast<PGconn*>(Handle);
}

} // namespace

std::string TPgSchema::Unavailable() {
  if (BaseConnInfo()) return {};
  return "no PostgreSQL server for this run: the test command (scripts/test.sh) starts one "
         "and names it in KV_PG_CONNINFO; without the server's programs installed, the "
         "tests on PostgreSQL are skipped";
}

TPgSchema::TPgSchema() {
  static std::atomic<int> count{0};
  // The process id keeps test programs running at once apart, the counter the schemas of one
  // program: process 4711 makes kv_4711_1, then kv_4711_2.
  FName = "kv_" + std::to_string(getpid()) + "_" + std::to_string(++count);
  // Needs a server: where Unavailable() gives a reason, BaseConnInfo() is null and no string can
  // be made of it.
  FConnInfo = std::string(BaseConnInfo()) + " application_name=" + FName +
              " options='-c search_path=" + FName + "'";
  FConnection = PQconnectdb(BaseConnInfo());
  EXPECT_EQ(PQstatus(Connection(FConnection)), CONNECTION_OK)
      << PQerrorMessage(Connection(FConnection));
  // Keeps notices, such as the list of objects a cascading drop removes, out of the test's output.
  Sql("SET client_min_messages = warning");
  Sql("CREATE SCHEMA " + FName);
}

TPgSchema::~TPgSchema() {
  Sql("DROP SCHEMA " + FName + " CASCADE");
  PQfinish(Connection(FConnection));
}

// The result of SQL in the schema; a failure is a failure of the test.
void* TPgSchema::Run(const std::string& Text) const {
  // This connection was opened without the search_path option of ConnInfo, so each call sets the
  // path itself. PQexec returns the result of the last statement only.
  PGresult* result =
      PQexec(Connection(FConnection), ("SET search_path = " + FName + "; " + Text).c_str());
  const ExecStatusType status = PQresultStatus(result);
  EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
      << Text << ": " << PQresultErrorMessage(result);
  return result;
}

std::vector<std::map<std::string, std::string>> TPgSchema::Rows(const std::string& Text) const {
  auto* result = static_cast<PGresult*>(Run(Text));
  std::vector<std::map<std::string, std::string>> rows;
  for (int r = 0; r < PQntuples(result); ++r) {
    auto& row = rows.emplace_back();
    // Columns are keyed by name, so of two with the same name the later one stays.
    for (int i = 0; i < PQnfields(result); ++i)
      row[PQfname(result, i)] = PQgetisnull(result, r, i) ? "NULL" : PQgetvalue(result, r, i);
  }
  PQclear(result);
  return rows;
}

std::string TPgSchema::Sql(const std::string& Text) const {
  auto* result = static_cast<PGresult*>(Run(Text));
  std::string row;
  // Only row 0 is read, and no rows give an empty string; a row of 1 and null gives "1|NULL".
  for (int i = 0; PQntuples(result) > 0 && i < PQnfields(result); ++i)
    row +=
        (i ? "|" : "") + std::string(PQgetisnull(result, 0, i) ? "NULL" : PQgetvalue(result, 0, i));
  PQclear(result);
  return row;
}
