// PgEngine.h - what the alias registry asks of the PostgreSQL engine (internal).
#pragma once

#include <string>

// What is wrong with a libpq connection string for an alias: it does not
// read, or it holds a password (which belongs in the user's pgpass file,
// PGPASSWORD or a service file). Empty when it is fine, and when the client
// library cannot be loaded to read it: opening the alias then fails on that,
// before the string is used.
std::string PgConnInfoFault(const std::string& ConnInfo);
