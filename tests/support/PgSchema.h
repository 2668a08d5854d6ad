// PgSchema.h - a schema of a test's own on the private PostgreSQL server that
// the test command starts and names in KV_PG_CONNINFO.
#pragma once

#include <map>
#include <string>
#include <vector>

class TPgSchema {
public:
  // Why the tests on PostgreSQL cannot run here; empty when they can.
  static std::string Unavailable();
  // A new empty schema; the connection string ConnInfo makes it the one
  // that unqualified names find, and names its connections after it.
  TPgSchema();
  ~TPgSchema();
  TPgSchema(const TPgSchema&) = delete;
  TPgSchema& operator=(const TPgSchema&) = delete;

  const std::string& ConnInfo() const { return FConnInfo; }
  const std::string& Name() const { return FName; }
  // Runs SQL past the library, on a connection of the test's own; returns the
  // first row's values as text joined by '|' (NULL for a null). A failure is
  // a failure of the test.
  std::string Sql(const std::string& Sql) const;
  // Every row of a query: column -> value as text (NULL for a null).
  std::vector<std::map<std::string, std::string>> Rows(const std::string& Sql) const;

private:
  void* Run(const std::string& Sql) const; // a PGresult, for the caller to clear

  void* FConnection = nullptr;
  std::string FName, FConnInfo;
};
