// Xwd.h - reading the screen dumps that `xwd` writes.
#pragma once

#include "Backend.h"

#include <string>

// Decodes a true-colour or direct-colour ZPixmap dump of 24 or 32 bits a
// pixel into 0x00RRGGBB pixels. False, with Error saying why, for anything
// else.
bool ReadXwd(const std::string& Data, TSurface& Image, std::string& Error);
