// Extreme integer values for the message panel's properties.
#include "../controls/PropertySweep.h"

#include "Msgpanel.h"

using TMsgPanelSweep = TPropertySweep;

TEST_F(TMsgPanelSweep, EveryIntegerPropertyIsRefusedOrPaints) {
  for (const std::string& fault :
       Sweep([](const TClassInfo& Class) { return Class.InheritsFrom(&TMsgPanel::StaticClass()); }))
    ADD_FAILURE() << fault;
}
