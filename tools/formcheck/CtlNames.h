// CtlNames.h - the check of the control names that a TKorvane lets the user
// move to without validation.
#pragma once

#include "FormText.h"

#include <ostream>
#include <string_view>

// Writes FILE:LINE:COL: warning: ... for each CtlNames entry of a TKorvane
// in Root that names no component of the form exactly: such an escape never
// happens, and every exit to that control validates. Returns the count.
int WarnUnknownCtlNames(const TFormObject& Root, std::string_view FileName, std::ostream& Out);
