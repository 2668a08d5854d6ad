// The data engine (datasets, fields, tables) is built without the controls
// layer: a header of its own that reached for Controls.h would not compile.
#include "Db.h"
#include "Controls.h"
