// The data engine knows no message loop: the window layer's headers are not
// on its include path, so a source of its own that reached for them would not
// compile.
#include "Db.h"
#include "WinInternal.h"
