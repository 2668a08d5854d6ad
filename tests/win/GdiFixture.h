// GdiFixture.h - a memory context on a small white bitmap, and a way to read
// back what was drawn as rows of characters.
#pragma once

#include "WinApi.h"
#include "PaintTarget.h"
#include "WinInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class TGdiFixture : public ::testing::Test {
protected:
  static constexpr int W = 10, H = 8;
  static constexpr COLORREF Red = RGB(255, 0, 0);

  void SetUp() override {
    DC = CreateCompatibleDC(0);
    Bitmap = CreateBitmap(W, H);
    SelectObject(DC, Bitmap);
    Clear(0xFFFFFF);
  }
  void TearDown() override {
    DeleteDC(DC);
    DeleteObject(Bitmap);
  }

  void Clear(std::uint32_t Pixel) {
    std::uint32_t* bits = GetBitmapBits(Bitmap);
    std::fill(bits, bits + W * H, Pixel);
  }
  std::uint32_t Pixel(int X, int Y) const { return GetBitmapBits(Bitmap)[Y * W + X]; }

  // One character a pixel: '.' white, '#' black, 'r' red, '?' anything else.
  std::vector<std::string> Picture() const {
    static const std::map<std::uint32_t, char> names = {
        {0xFFFFFF, '.'}, {0x000000, '#'}, {0xFF0000, 'r'}};
    std::vector<std::string> rows;
    for (int y = 0; y < H; ++y) {
      std::string row;
      for (int x = 0; x < W; ++x) {
        auto it = names.find(Pixel(x, y));
        row += it == names.end() ? '?' : it->second;
      }
      rows.push_back(row);
    }
    return rows;
  }

  HDC DC = 0;
  HBITMAP Bitmap = 0;
};
