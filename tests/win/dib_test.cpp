// Reading and writing .bmp files and bitmap resource blocks.
#include "Dib.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// An image whose colours are Colours, repeated in a pattern that differs by row.
TDibImage Pattern(int Width, int Height, const std::vector<std::uint32_t>& Colours) {
  TDibImage image;
  image.Width = Width;
  image.Height = Height;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      image.Pixels.push_back(Colours[std::size_t(x * 3 + y) % Colours.size()]);
  return image;
}

std::uint32_t U32(const std::vector<std::uint8_t>& B, std::size_t At) {
  std::uint32_t v;
  std::memcpy(&v, B.data() + At, 4);
  return v;
}
void PutU32(std::vector<std::uint8_t>& B, std::size_t At, std::uint32_t V) {
  std::memcpy(B.data() + At, &V, 4);
}

struct TDepthCase {
  int BitCount;
  std::vector<std::uint32_t> Colours;
};

TEST(Dib, RoundTripsAtEachDepth) {
  const TDepthCase cases[] = {
      {1, {0x000000, 0xFFFFFF}},
      {4, {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0xFF0000}},
      {4, {0x123456, 0x654321, 0xABCDEF}}, // not the standard colours: a table of its own
      {8, {0x000000, 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0xFFFFFF}},
      {24, {0x000000, 0x102030, 0xFEDCBA, 0x00FF00, 0xFFFFFF}},
  };
  // Odd widths exercise the padding of rows to four bytes.
  for (const auto& c : cases)
    for (int width : {1, 7, 9, 33})
      for (bool withHeader : {true, false}) {
        const TDibImage image = Pattern(width, 5, c.Colours);
        const TDibImage back = ReadDib(WriteDib(image, c.BitCount, withHeader));
        EXPECT_EQ(back.Width, width);
        EXPECT_EQ(back.Height, 5);
        EXPECT_EQ(back.BitCount, c.BitCount);
        EXPECT_EQ(back.Pixels, image.Pixels) << c.BitCount << " bits, width " << width;
      }
}

TEST(Dib, FourBitsUseTheStandardPaletteWhenTheImageFits) {
  const auto bytes = WriteDib(Pattern(3, 2, {0xFF0000, 0x00FFFF}), 4, true);
  ASSERT_EQ(U32(bytes, 14 + 32), 16u); // biClrUsed
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_EQ(U32(bytes, 54 + i * 4), StandardPalette16[i]) << i;
  EXPECT_EQ(StandardPalette16[4], 0x000080u); // navy
  EXPECT_EQ(ReadDib(bytes).Palette,
            std::vector<std::uint32_t>(StandardPalette16.begin(), StandardPalette16.end()));
}

TEST(Dib, TooManyColoursForTheDepth) {
  EXPECT_THROW(WriteDib(Pattern(4, 3, {1, 2, 3}), 1, true), EWriteError);
  EXPECT_THROW(WriteDib(Pattern(4, 1, {1}), 16, true), EWriteError);
}

// A hand-made 3x2 resource block: 4 bits, a table of only 3 colours, top-down.
std::vector<std::uint8_t> SmallTopDown() {
  std::vector<std::uint8_t> b(40 + 3 * 4 + 2 * 4, 0);
  PutU32(b, 0, 40);
  PutU32(b, 4, 3);
  PutU32(b, 8, std::uint32_t(-2));                                         // top-down
  b[12] = 1;                                                               // planes
  b[14] = 4;                                                               // bits a pixel
  PutU32(b, 32, 3);                                                        // biClrUsed
  const std::uint8_t table[] = {0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0}; // black, blue, red
  std::memcpy(b.data() + 40, table, sizeof table);
  b[52] = 0x01; // row 0: black, blue, red
  b[53] = 0x20;
  b[56] = 0x22; // row 1: red, red, black
  b[57] = 0x00;
  return b;
}

TEST(Dib, ReadsATopDownBlockWithAShortPalette) {
  const TDibImage image = ReadDib(SmallTopDown());
  EXPECT_EQ(image.Width, 3);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Palette, (std::vector<std::uint32_t>{0x000000, 0x0000FF, 0xFF0000}));
  EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0x000000, 0x0000FF, 0xFF0000, 0xFF0000,
                                                      0xFF0000, 0x000000}));
}

TEST(Dib, BottomUpFilesStoreTheLastRowFirst) {
  TDibImage image = Pattern(2, 2, {0x111111, 0x222222, 0x333333, 0x444444});
  const auto bytes = WriteDib(image, 24, true);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(U32(bytes, 2), bytes.size());
  EXPECT_EQ(U32(bytes, 10), 54u);
  EXPECT_EQ(bytes[54], image.Pixels[2] & 0xFF); // the first stored pixel is the bottom-left one
}

TEST(Dib, MalformedDataIsRefused) {
  const auto good = WriteDib(Pattern(5, 3, {0x000000, 0xFFFFFF, 0xFF0000}), 8, true);
  const std::function<void(std::vector<std::uint8_t>&)> faults[] = {
      [](auto& b) { b.clear(); },
      [](auto& b) { b.resize(20); },               // header cut short
      [](auto& b) { b.resize(b.size() - 1); },     // bits cut short
      [](auto& b) { PutU32(b, 10, 0xFFFFFFF0u); }, // bits beyond the end
      [](auto& b) { PutU32(b, 14, 12); },          // not an info header
      [](auto& b) { PutU32(b, 14, 0x7FFFFFFF); },  // header larger than the data
      [](auto& b) { PutU32(b, 18, 0); },           // no width
      [](auto& b) { PutU32(b, 18, 0x7FFFFFFF); },  // a width the data cannot hold
      [](auto& b) { PutU32(b, 22, 0); },           // no height
      [](auto& b) { PutU32(b, 22, 0x80000000u); }, // the most negative height
      [](auto& b) { b[26] = 2; },                  // planes
      [](auto& b) { b[28] = 16; },                 // a depth that is not read
      [](auto& b) { PutU32(b, 30, 1); },           // compressed
      [](auto& b) { PutU32(b, 46, 257); },         // more colours than 8 bits have
      [](auto& b) { PutU32(b, 46, 2); },           // a pixel's index beyond the table
  };
  for (std::size_t i = 0; i < std::size(faults); ++i) {
    auto bytes = good;
    faults[i](bytes);
    try {
      ReadDib(bytes);
      ADD_FAILURE() << "fault " << i << " was read";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << i;
    }
  }
}

// Whatever the cut, reading either succeeds or refuses the data, never reads past it.
TEST(Dib, EveryPrefixIsReadSafely) {
  for (int bits : {1, 4, 8, 24}) {
    const auto good = WriteDib(Pattern(3, 3, {0x000000, 0xFFFFFF}), bits, false);
    for (std::size_t n = 0; n < good.size(); ++n) {
      const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
      EXPECT_THROW(ReadDib(cut), EReadError) << bits << " bits, " << n << " bytes";
    }
  }
}

} // namespace
