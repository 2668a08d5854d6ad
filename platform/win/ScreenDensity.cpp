// ScreenDensity.cpp - the screen's density, and the rounding that scaling by it uses.
#include "Backend.h"
#include "WinApi.h"

#include <cstdlib>

namespace {

int GUserPixelsPerInch = 0;

} // namespace

int MulDiv(int A, int B, int C) {
  const long long p = static_cast<long long>(A) * B;
  const long long magnitude = (std::llabs(p) + std::llabs(C) / 2) / std::llabs(C);
  return int((p < 0) != (C < 0) ? -magnitude : magnitude);
}

int ScreenPixelsPerInch() {
  if (GUserPixelsPerInch) return GUserPixelsPerInch;
  const int Backend = ::Backend().PixelsPerInch();
  return Backend > 0 ? Backend : 96;
}

void SetScreenPixelsPerInch(int Value) {
  GUserPixelsPerInch = Value;
}
