// Extreme integer values for the validated edit's properties.
#include "../controls/PropertySweep.h"

#include "Quendel.h"

using TKorvaneSweep = TPropertySweep;

TEST_F(TKorvaneSweep, EveryIntegerPropertyIsRefusedOrPaints) {
  for (const std::string& fault :
       Sweep([](const TClassInfo& Class) { return Class.InheritsFrom(&TKorvane::StaticClass()); }))
    ADD_FAILURE() << fault;
}
