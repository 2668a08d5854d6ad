// What the engine may include: its own headers and those of the layers below
// it. It builds, so that the probes beside it fail for the include they make
// and not for the way they are built.
#include "Classes.h"
#include "Db.h"
