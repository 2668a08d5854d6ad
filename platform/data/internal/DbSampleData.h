// DbSampleData.h - the built-in DBDEMOS database and its EMPLOYEE table (internal).
#pragma once

#include <memory>
#include <string>

class TDbDatabase;

// Creates the database with its sample EMPLOYEE rows unless the file exists.
// The file appears complete or not at all, even when two programs race for it.
void CreateSampleDatabase(const std::string& FileName);
// Creates the sample EMPLOYEE table with its rows in a database of a server
// unless the table is there; of two desks racing for it, one makes it.
void CreateSampleTable(const std::shared_ptr<TDbDatabase>& Database);
