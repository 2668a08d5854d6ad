// ReadPng.h - reading a screenshot back with libpng, to check what was drawn.
#pragma once

#include "Backend.h"

#include <string>

// As 0x00RRGGBB pixels; an empty surface when the file cannot be read.
TSurface ReadPng(const std::string& Path);
