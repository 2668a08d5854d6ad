/*
 * Cuts, compares and counts pixels of drawn surfaces, and reports wrong colours as test failures.
 * The index arithmetic relies on rows stored top to bottom, Width pixels each, without padding.
 */
#include "Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

TSurface Crop(const TSurface& S, const TRect& R) {
  TSurface Part;
  if (R.Left < 0 || R.Top < 0 || R.Right > S.Width || R.Bottom > S.Height) return Part;
  Part.Resize(R.Width(), R.Height());
  // Copies row by row, as the source rows are wider: with Left 2 and Top 1 in a surface 10 wide,
  // the first row starts at index 12.
  for (int Y = 0; Y < Part.Height; ++Y)
    std::copy_n(S.Pixels.begin() + std::ptrdiff_t(R.Top + Y) * S.Width + R.Left, Part.Width,
                Part.Pixels.begin() + std::ptrdiff_t(Y) * Part.Width);
  return Part;
}

bool Same(const TSurface& A, const TSurface& B) {
  return A.Width > 0 && A.Width == B.Width && A.Height == B.Height && A.Pixels == B.Pixels;
}

std::size_t Differing(const TSurface& A, const TSurface& B) {
  // Differing sizes leave no pixel-to-pixel match, so the larger pixel count is returned.
  if (A.Width != B.Width || A.Height != B.Height) return std::max(A.Pixels.size(), B.Pixels.size());
  std::size_t N = 0;
  for (std::size_t I = 0; I < A.Pixels.size(); ++I)
    N += A.Pixels[I] != B.Pixels[I];
  return N;
}

std::size_t CountOf(const TSurface& S, std::uint32_t Rgb) {
  return std::size_t(std::count(S.Pixels.begin(), S.Pixels.end(), Rgb));
}

void ExpectPixels(const TSurface& S, std::span<const TPixelProbe> Probes, int Left, int Top) {
  for (const TPixelProbe& P : Probes) {
    const int X = P.X + Left, Y = P.Y + Top;
    // Tested before indexing, since an X beyond the width would silently read from another row;
    // the remaining probes still run.
    if (X < 0 || Y < 0 || X >= S.Width || Y >= S.Height) {
      ADD_FAILURE() << P.What << " at " << P.X << "," << P.Y << ": outside the picture";
      continue;
    }
    EXPECT_EQ(S.Pixels[std::size_t(Y) * std::size_t(S.Width) + std::size_t(X)], P.Colour)
        << P.What << " at " << P.X << "," << P.Y;
  }
}
