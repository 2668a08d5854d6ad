// Pictures.h - comparing what was drawn: parts of a screen, pixels that differ,
// pixels of a colour, colours expected at points.
#pragma once

#include "Backend.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The part R of S; an empty surface when R does not lie inside S.
TSurface Crop(const TSurface& S, const TRect& R);
// Whether A and B are the same picture, and not an empty one.
bool Same(const TSurface& A, const TSurface& B);
// How many pixels differ (all of them when the sizes do).
std::size_t Differing(const TSurface& A, const TSurface& B);
// How many pixels are of the colour Rgb (0x00RRGGBB).
std::size_t CountOf(const TSurface& S, std::uint32_t Rgb);

// A colour expected at a point, and what the point shows (for the message).
struct TPixelProbe {
  int X, Y;
  std::uint32_t Colour;
  const char* What;
};
// Expects each probe's colour at its point moved by (Left, Top), inside S.
void ExpectPixels(const TSurface& S, std::span<const TPixelProbe> Probes, int Left = 0,
                  int Top = 0);
