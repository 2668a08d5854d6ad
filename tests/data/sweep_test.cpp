// Extreme integer values for every registered class of the library.
#include "../controls/PropertySweep.h"

#include "DBCtrls.h"
#include "DBTables.h"

using TLibrarySweep = TPropertySweep;

TEST_F(TLibrarySweep, EveryIntegerPropertyIsRefusedOrPaints) {
  for (const std::string& fault : Sweep([](const TClassInfo&) { return true; }))
    ADD_FAILURE() << fault;
}
