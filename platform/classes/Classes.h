// Classes.h - the component model: run-time type information, persistent
// objects, components, string lists, form files and resources.
#pragma once

#include "Component.h"
#include "Filer.h"
#include "Persistent.h"
#include "Resources.h"
#include "Strings.h"
#include "TypInfo.h"

// How a text stands in its box: a field's choice, which its controls follow.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
KV_ENUM_TYPEINFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter");
