// DbSampleData.cpp - the built-in DBDEMOS database: one EMPLOYEE table of invented people.
#include "DbSampleData.h"

#include "DbEngine.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The two lists are paired by index: row i takes FirstNames[i] and LastNames[i], so their length,
// 40, is also the number of rows inserted.
constexpr const char* FirstNames[] = {
    "Aldo",   "Brenna", "Cosimo",  "Delia",   "Emrys",   "Fenna",  "Gideon",  "Hollis",
    "Ilse",   "Jonah",  "Katrin",  "Lucan",   "Marisol", "Niall",  "Oriane",  "Piet",
    "Quilla", "Rafe",   "Sunniva", "Tobin",   "Ulla",    "Vesper", "Wendell", "Xenia",
    "Yorick", "Zelda",  "Anselm",  "Bettina", "Caspar",  "Dagny",  "Eamon",   "Flavia",
    "Gustav", "Hedda",  "Ivo",     "Juno",    "Kester",  "Liesel", "Magnus",  "Nerys"};
constexpr const char* LastNames[] = {
    "Ashcombe",   "Brightwater", "Calloway",    "Dunmore",     "Elsworth",    "Fairbrook",
    "Greythorne", "Hallows",     "Inchcape",    "Jarrowfield", "Kettering",   "Lindqvist",
    "Marchetti",  "Northcott",   "Oakhurst",    "Pellegrin",   "Quarrington", "Ravensdale",
    "Sandoval",   "Thistlewood", "Underhill",   "Valcourt",    "Whitlock",    "Yardley",
    "Zamorano",   "Abernethy",   "Blackwood",   "Corvin",      "Delacroix",   "Eversley",
    "Fenwick",    "Galloway",    "Hartigan",    "Ivanova",     "Jessup",      "Kilbride",
    "Larkspur",   "Montague",    "Nightingale", "Ormsby"};
// InsertEmployees bounds its loop by FirstNames alone; a shorter LastNames would be read past its
// end.
static_assert(std::size(LastNames) == std::size(FirstNames));

// A small fixed generator: the same sample on every machine.
struct TSampleRandom {
  unsigned State = 20240611u;
  unsigned Next(unsigned Range) {
    // Unsigned arithmetic wraps, which the generator relies on. The low eight bits are dropped
    // below because they repeat in short cycles. Range must not be 0; the result lies in 0 to
    // Range - 1.
    State = State * 1103515245u + 12345u;
    return (State >> 8) % Range;
  }
};

void CreateEmployeeTable(TDbDatabase& Database) {
  Database.CreateTable("EMPLOYEE", {{"EmpNo", "", {TDbType::Integer}, true, true},
                                    {"FirstName", "", {TDbType::String, 15}, true, false},
                                    {"LastName", "", {TDbType::String, 20}, true, false},
                                    {"PhoneExt", "", {TDbType::String, 4}, false, false},
                                    {"HireDate", "", {TDbType::Date}, false, false},
                                    {"Salary", "", {TDbType::Float}, false, false}});
}

void InsertEmployees(TDbCursor& Cursor) {
  TSampleRandom random;
  int empNo = 2;
  for (std::size_t i = 0; i < std::size(FirstNames); ++i) {
    char hired[16];
    // Years run from 1988 to 1996, and days stop at 28 so that the date exists in any month.
    std::snprintf(hired, sizeof hired, "%04u-%02u-%02u", 1988 + random.Next(9), 1 + random.Next(12),
                  1 + random.Next(28));
    // Rows 0, 3, 6 and so on get four digits, the others three, so the text fits PhoneExt's size
    // of 4.
    const unsigned ext = i % 3 == 0 ? 1000 + random.Next(9000) : 100 + random.Next(900);
    Cursor.Insert({empNo, FirstNames[i], LastNames[i], std::to_string(ext), hired,
                   double(20000 + random.Next(401) * 250)});
    // A step of 1 to 4 leaves gaps but keeps the key rising, so no number repeats.
    empNo += 1 + int(random.Next(4));
  }
}

// Table and rows are committed together. A failure leaves the transaction to the caller:
// CreateSampleTable rolls it back, CreateSampleDatabase deletes the whole file.
void FillSample(const std::shared_ptr<TDbDatabase>& Database) {
  Database->StartTransaction();
  CreateEmployeeTable(*Database);
  TDbCursor cursor(Database, "EMPLOYEE");
  InsertEmployees(cursor);
  Database->Commit();
}

bool HasEmployeeTable(const TDbDatabase& Database) {
  for (const std::string& name : Database.GetTableNames())
    if (SameText(name, "EMPLOYEE")) return true;
  return false;
}

} // namespace

void CreateSampleTable(const std::shared_ptr<TDbDatabase>& Database) {
  if (HasEmployeeTable(*Database)) return;
  try {
    FillSample(Database);
  } catch (const EDatabaseError&) {
    // StartTransaction itself may have failed, and then there is nothing to roll back.
    if (Database->GetInTransaction()) Database->Rollback();
    // Checked after the rollback, so a table found now is not the one begun here: another
    // connection made it after the first check, and the error no longer matters.
    if (!HasEmployeeTable(*Database)) throw;
  }
}

void CreateSampleDatabase(const std::string& FileName) {
  std::error_code ec;
  if (fs::exists(FileName, ec)) return;
  const std::string action = "Cannot create the sample database " + FileName;
  fs::create_directories(fs::path(FileName).parent_path(), ec);
  if (ec) throw EDBEngineError(action + ": " + ec.message());
  // Built under a name of its own, then linked into place: a reader never sees
  // half of it, and of two racing programs the first one's file stays.
  const std::string temp = FileName + ".new" + std::to_string(getpid());
  try {
    if (!std::ofstream(temp, std::ios::trunc))
      throw EDBEngineError(action + ": cannot write " + temp);
    auto database = TDbDatabase::OpenFile(temp, "DBDEMOS");
    FillSample(database);
  } catch (...) {
    // The error code overload keeps a failed removal from replacing the exception being rethrown.
    fs::remove(temp, ec);
    throw;
  }
  const int linked = link(temp.c_str(), FileName.c_str());
  // Saved at once, since removing the temporary file may change errno.
  const int error = errno;
  fs::remove(temp, ec);
  if (linked != 0 && error != EEXIST)
    throw EDBEngineError(action + ": " + std::generic_category().message(error));
}
