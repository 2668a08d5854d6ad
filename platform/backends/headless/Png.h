// Png.h - writing a surface as a PNG file (screenshots).
#pragma once

#include "Backend.h"

#include <string>

// 8-bit RGB, top row first. Raises EFOpenError when the file cannot be
// created and EWriteError when writing fails.
void SavePng(const TSurface& Surface, const std::string& Path);
