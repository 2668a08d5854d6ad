// DBCtrls.h - the data-aware controls: the edit bound to a field and the
// navigator that moves and edits a dataset.
#pragma once

#include "DBEdit.h"
#include "DBNavigator.h"
