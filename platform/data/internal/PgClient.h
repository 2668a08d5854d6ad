// PgClient.h - libpq, the PostgreSQL client library, loaded when it is first needed (internal).
//
// Most programs never name a server, and libpq brings some twenty libraries
// of its own (TLS, Kerberos, LDAP) that would be mapped and relocated at every
// start. So the library is not linked: its functions are looked up once, the
// first time a connection string is read, and called through this table.
#pragma once

#include <libpq-fe.h>

#include <string>

// The functions of libpq that the engine calls, one member each, under libpq's
// own names.
// clang-format off
#define KV_PG_CLIENT_FUNCTIONS(X) \
  X(PQclear) \
  X(PQcmdStatus) \
  X(PQcmdTuples) \
  X(PQconnectdbParams) \
  X(PQconninfoFree) \
  X(PQconninfoParse) \
  X(PQerrorMessage) \
  X(PQexec) \
  X(PQexecParams) \
  X(PQexecPrepared) \
  X(PQfinish) \
  X(PQfreemem) \
  X(PQftype) \
  X(PQgetisnull) \
  X(PQgetlength) \
  X(PQgetvalue) \
  X(PQntuples) \
  X(PQprepare) \
  X(PQreset) \
  X(PQresultErrorField) \
  X(PQresultStatus) \
  X(PQstatus) \
  X(PQtransactionStatus)
// clang-format on

struct TPgClient {
#define KV_PG_CLIENT_MEMBER(Name) decltype(&::Name) Name = nullptr;
  KV_PG_CLIENT_FUNCTIONS(KV_PG_CLIENT_MEMBER)
#undef KV_PG_CLIENT_MEMBER
};

// The file the client library is loaded from: its soname, found by the loader.
inline constexpr const char* PgClientLibrary = "libpq.so.5";

// Loads the client library from File and looks up its functions into Into.
// Returns the reason it cannot, naming the file and the loader's words (a
// file not found, a function missing); empty on success.
std::string LoadPgClient(const char* File, TPgClient& Into);

// The client library of the process, loaded on the first call (and only
// tried once); nullptr when it cannot be, and PgClientFault() says why.
const TPgClient* PgClient();
const std::string& PgClientFault();
