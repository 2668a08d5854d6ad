// Reading icons: the largest image of the directory, its colours, and the
// mask that makes pixels transparent.
#include "Dib.h"
#include "Icon.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

namespace {

void Put(std::vector<std::uint8_t>& B, std::uint32_t V, int Bytes) {
  for (int i = 0; i < Bytes; ++i)
    B.push_back(std::uint8_t(V >> (8 * i)));
}

// An image of Width x 2 pixels in black and white columns, the top-left
// pixel masked out: the bitmap block with the doubled height, then the mask.
std::vector<std::uint8_t> IconImage(int Width) {
  TDibImage image;
  image.Width = Width;
  image.Height = 2;
  for (int i = 0; i < Width * 2; ++i)
    image.Pixels.push_back(i % 2 ? 0xFFFFFF : 0x000000);
  std::vector<std::uint8_t> block = WriteDib(image, 4, false);
  block[8] = 4; // the colours and the mask
  const std::size_t stride = std::size_t(Width + 31) / 32 * 4;
  for (int row = 0; row < 2; ++row) // bottom row first
    for (std::size_t i = 0; i < stride; ++i)
      block.push_back(row == 1 && i == 0 ? 0x80 : 0x00);
  return block;
}

std::vector<std::uint8_t> IconFile(const std::vector<std::vector<std::uint8_t>>& Images,
                                   const std::vector<int>& Widths) {
  std::vector<std::uint8_t> file;
  Put(file, 0, 2);
  Put(file, 1, 2);
  Put(file, std::uint32_t(Images.size()), 2);
  std::size_t offset = 6 + 16 * Images.size();
  for (std::size_t i = 0; i < Images.size(); ++i) {
    Put(file, std::uint32_t(Widths[i]), 1);
    Put(file, 2, 1);
    Put(file, 16, 1);
    Put(file, 0, 1);
    Put(file, 1, 2);
    Put(file, 4, 2);
    Put(file, std::uint32_t(Images[i].size()), 4);
    Put(file, std::uint32_t(offset), 4);
    offset += Images[i].size();
  }
  for (const auto& image : Images)
    file.insert(file.end(), image.begin(), image.end());
  return file;
}

TEST(Icon, TheLargestImageWithItsMaskAsAlpha) {
  const auto file = IconFile({IconImage(1), IconImage(3)}, {1, 3});
  const TSurface icon = ReadIcon(file);
  ASSERT_EQ(icon.Width, 3);
  ASSERT_EQ(icon.Height, 2);
  EXPECT_EQ(icon.Pixels, (std::vector<std::uint32_t>{0x00000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF,
                                                     0xFF000000, 0xFFFFFFFF}));
}

// Whatever the cut or the fault, reading refuses the data, never reads past it.
TEST(Icon, MalformedDataIsRefused) {
  const auto good = IconFile({IconImage(3)}, {3});
  std::vector<std::vector<std::uint8_t>> faults;
  for (std::size_t n = 0; n < good.size(); ++n)
    faults.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
  auto notIcon = good;
  notIcon[2] = 2; // a cursor
  auto oddHeight = good;
  oddHeight[6 + 16 + 8] = 3;
  faults.push_back(notIcon);
  faults.push_back(oddHeight);
  for (const auto& bytes : faults) {
    try {
      ReadIcon(bytes);
      ADD_FAILURE() << bytes.size() << " bytes were read";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Icon image is not valid") << bytes.size();
    }
  }
}

} // namespace
