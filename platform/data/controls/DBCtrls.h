// DBCtrls.h - the data-aware controls: the edit bound to a field and the
// navigator that moves and edits a dataset, and the link of a control to one
// field.
#pragma once

#include "DBEdit.h"
#include "FieldDataLink.h"
#include "DBNavigator.h"
