// Declared defaults against fresh components, for every registered class of
// the library.
#include "../controls/DeclaredDefaults.h"

#include "DBCtrls.h"
#include "DBTables.h"
#include "FormFixture.h"

using TLibraryDefaults = TFormFixture;

TEST_F(TLibraryDefaults, EveryDeclaredDefaultIsWhatAFreshComponentHolds) {
  for (const std::string& fault : DeclaredDefaultFaults([](const TClassInfo&) { return true; }))
    ADD_FAILURE() << fault;
}
