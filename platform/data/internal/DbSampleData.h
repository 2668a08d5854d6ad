// DbSampleData.h - the built-in DBDEMOS database and its EMPLOYEE table (internal).
#pragma once

#include <string>

// Creates the database with its sample EMPLOYEE rows unless the file exists.
// The file appears complete or not at all, even when two programs race for it.
void CreateSampleDatabase(const std::string& FileName);
