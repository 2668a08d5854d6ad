// TextBench.cpp - the cost of measuring and drawing a line of text, the most
// frequent drawing of a repaint. Prints `name value unit` lines.
#include "WinApi.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Average microseconds of one call of Step, over Count calls.
double Microseconds(int Count, const std::function<void()>& Step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Count; ++i)
    Step();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / Count;
}

} // namespace

int main() {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(400, 20);
  SelectObject(dc, bitmap);
  TLogFont font;
  font.Height = -11;
  font.FaceName = "MS Sans Serif";
  HFONT handle = CreateFontIndirect(font);
  SelectObject(dc, handle);
  const std::string line = "Korvane4: This value is Higher then expected! Accept anyway?";
  TSize size;
  GetTextExtentPoint(dc, line, size); // glyphs rendered once, as after the first paint

  std::printf("text_extent_line %.3f us\n",
              Microseconds(20000, [&] { GetTextExtentPoint(dc, line, size); }));
  std::printf("text_out_line %.3f us\n", Microseconds(20000, [&] { TextOut(dc, 2, 2, line); }));
  std::printf("create_font_cached %.3f us\n",
              Microseconds(20000, [&] { DeleteObject(CreateFontIndirect(font)); }));
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(handle);
}
