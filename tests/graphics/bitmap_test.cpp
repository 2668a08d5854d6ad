// TBitmap: size, .bmp files at 4 and 24 bits, the "Data" property, transparent drawing.
#include "Dib.h"
#include "Graphics.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A .bmp file of W x H pixels made by Pixel(x, y) (0x00RRGGBB) at BitCount bits.
template <class F> std::vector<std::uint8_t> MakeBmp(int W, int H, int BitCount, F Pixel) {
  // WriteDib takes the pixels as one flat list, so the rows are appended from y = 0 down and x
  // varies fastest.
  TDibImage image;
  image.Width = W;
  image.Height = H;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      image.Pixels.push_back(Pixel(x, y));
  return WriteDib(image, BitCount, true);
}

int BitCountOf(const std::vector<std::uint8_t>& Bmp) {
  // The bit count is a 16-bit little-endian field 14 bytes into the info header, which follows the
  // 14-byte file header: 14 + 14 = 28. A file too short for it makes at() throw.
  return Bmp.at(28) | (Bmp.at(29) << 8);
}

// A 16-colour glyph: a red cross on white, the lower-left pixel white.
std::vector<std::uint8_t> Glyph4() {
  // Column 2 and row 2 are red. Pixel(x, y) gives 0x00RRGGBB while TColor keeps red in its low
  // byte, so a swap of red and blue would show as a mismatch with clRed.
  return MakeBmp(6, 5, 4, [](int x, int y) { return x == 2 || y == 2 ? 0xFF0000u : 0xFFFFFFu; });
}

TEST(Bitmap, NewBitmapIsEmpty) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.GetWidth(), 0);
  EXPECT_EQ(bitmap.GetHeight(), 0);
  // An empty bitmap saves as no bytes at all, not as a header without pixels.
  EXPECT_TRUE(bitmap.SaveToBytes().empty());
}

TEST(Bitmap, ResizingKeepsTheOverlapAndWhitensTheRest) {
  TBitmap bitmap;
  bitmap.SetSize(4, 3);
  EXPECT_FALSE(bitmap.Empty());
  bitmap.GetCanvas()->GetBrush()->SetColor(clRed);
  bitmap.GetCanvas()->FillRect(Rect(0, 0, 4, 3));
  bitmap.SetWidth(6);
  EXPECT_EQ(bitmap.GetWidth(), 6);
  // (3, 2) is the last corner of the old 4 x 3 image and (4, 0) starts the first added column, so
  // the two checks sit on either side of the seam.
  EXPECT_EQ(bitmap.GetPixel(3, 2), clRed);
  EXPECT_EQ(bitmap.GetPixel(4, 0), clWhite);
  // The canvas now draws on the new image.
  bitmap.GetCanvas()->FillRect(Rect(5, 0, 6, 1));
  // The brush was set to red before the resize and not since: its colour survives the change of
  // image.
  EXPECT_EQ(bitmap.GetPixel(5, 0), clRed);
  // One zero dimension empties the whole bitmap, so the width reads 0 as well.
  bitmap.SetHeight(0);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.GetWidth(), 0);
}

TEST(Bitmap, FourBitFileRoundTripsAsItWas) {
  const std::vector<std::uint8_t> bmp = Glyph4();
  TBitmap bitmap;
  bitmap.LoadFromBytes(bmp);
  EXPECT_EQ(bitmap.GetWidth(), 6);
  EXPECT_EQ(bitmap.GetHeight(), 5);
  EXPECT_EQ(bitmap.GetBitCount(), 4);
  EXPECT_EQ(bitmap.GetPixel(2, 0), clRed);
  EXPECT_EQ(bitmap.GetPixel(0, 0), clWhite);
  // The comparison is byte for byte, so headers, palette and row padding must come back too, not
  // just the pixels.
  EXPECT_EQ(bitmap.SaveToBytes(), bmp);
}

TEST(Bitmap, DrawnOnFourBitImageStaysFourBit) {
  TBitmap bitmap;
  bitmap.LoadFromBytes(Glyph4());
  // Blue is the third colour in the image, well within the 16 that 4 bits can index, so the depth
  // need not change.
  bitmap.GetCanvas()->SetPixel(0, 0, clBlue);
  const std::vector<std::uint8_t> saved = bitmap.SaveToBytes();
  EXPECT_EQ(BitCountOf(saved), 4);
  TBitmap back;
  back.LoadFromBytes(saved);
  EXPECT_EQ(back.GetPixel(0, 0), clBlue);
  EXPECT_EQ(back.GetPixel(2, 0), clRed);
}

TEST(Bitmap, TooManyColoursForTheDepthSaveAt24Bits) {
  TBitmap bitmap;
  bitmap.LoadFromBytes(Glyph4());
  for (int i = 0; i < 17; ++i) // with red and white 19 colours
    bitmap.GetCanvas()->SetPixel(i % 6, i / 6, TColor(RGB(i, 2, 3)));
  const std::vector<std::uint8_t> saved = bitmap.SaveToBytes();
  EXPECT_EQ(BitCountOf(saved), 24);
  TBitmap back;
  back.LoadFromBytes(saved);
  // The last pixel drawn, i = 16, went to x = 16 % 6 = 4 and y = 16 / 6 = 2. Its exact colour
  // shows that nothing was reduced to a palette.
  EXPECT_EQ(back.GetPixel(4, 2), TColor(RGB(16, 2, 3)));
}

TEST(Bitmap, TwentyFourBitFileRoundTrips) {
  // At (4, 2) this gives red 4 * 40 = 160 and blue 2 * 70 = 140. Five pixels take 15 bytes, so
  // each row of the file also carries one byte of padding.
  const auto bmp =
      MakeBmp(5, 3, 24, [](int x, int y) { return std::uint32_t(x * 40 << 16 | y * 70); });
  TBitmap bitmap;
  bitmap.LoadFromBytes(bmp);
  EXPECT_EQ(bitmap.GetBitCount(), 24);
  EXPECT_EQ(bitmap.GetPixel(4, 2), TColor(RGB(160, 0, 140)));
  EXPECT_EQ(bitmap.SaveToBytes(), bmp);

  // This bitmap never came from a file, so it has no loaded depth to keep; it saves at 24 bits.
  TBitmap drawn;
  drawn.SetSize(3, 2);
  drawn.GetCanvas()->SetPixel(1, 1, TColor(RGB(10, 20, 30)));
  TBitmap back;
  back.LoadFromBytes(drawn.SaveToBytes());
  EXPECT_EQ(back.GetBitCount(), 24);
  EXPECT_EQ(back.GetPixel(1, 1), TColor(RGB(10, 20, 30)));
  EXPECT_EQ(back.GetPixel(0, 0), clWhite);
}

class BitmapFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directory.
    Dir = std::filesystem::temp_directory_path() /
          ("kv_bitmap_" + std::to_string(getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::filesystem::path Dir;
};

TEST_F(BitmapFiles, SaveAndLoad) {
  TBitmap bitmap;
  bitmap.LoadFromBytes(Glyph4());
  const std::string name = (Dir / "glyph.bmp").string();
  bitmap.SaveToFile(name);
  TBitmap back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.GetBitCount(), 4);
  EXPECT_EQ(back.SaveToBytes(), Glyph4());
}

TEST_F(BitmapFiles, MissingFileIsNamed) {
  TBitmap bitmap;
  const std::string name = (Dir / "none.bmp").string();
  // The message is compared as well as the type, so the exception is caught by hand; FAIL covers
  // the case where nothing is thrown.
  try {
    bitmap.LoadFromFile(name);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + name);
  }
}

TEST_F(BitmapFiles, InvalidDataIsRefused) {
  const std::string name = (Dir / "text.bmp").string();
  std::FILE* f = std::fopen(name.c_str(), "wb");
  std::fputs("this is not a bitmap", f);
  // Closing flushes the text to disk before the bitmap opens the same file.
  std::fclose(f);
  TBitmap bitmap;
  // The bitmap gets an image first, so that a failed load that cleared or replaced it would be
  // noticed.
  bitmap.SetSize(2, 2);
  try {
    bitmap.LoadFromFile(name);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid");
  }
  EXPECT_EQ(bitmap.GetWidth(), 2); // unchanged
}

TEST(Bitmap, AssignCopiesTheImage) {
  TBitmap source;
  source.LoadFromBytes(Glyph4());
  TBitmap copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.GetWidth(), 6);
  EXPECT_EQ(copy.GetBitCount(), 4);
  source.GetCanvas()->SetPixel(0, 0, clBlack);
  EXPECT_EQ(copy.GetPixel(0, 0), clWhite); // an image of its own
  EXPECT_EQ(copy.SaveToBytes(), Glyph4());
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, TransparentColourIsTheLowerLeftPixel) {
  TBitmap bitmap;
  bitmap.SetSize(3, 3);
  // In a 3 x 3 image the lower-left pixel is (0, 2), as y counts down from the top.
  bitmap.GetCanvas()->SetPixel(0, 2, clLime);
  EXPECT_EQ(bitmap.GetTransparentColor(), clLime);
  bitmap.SetTransparentColor(clRed);
  EXPECT_EQ(bitmap.GetTransparentColor(), clRed);
  // clDefault is not taken as a colour: it drops the explicit choice, and the pixel decides again.
  bitmap.SetTransparentColor(clDefault);
  EXPECT_EQ(bitmap.GetTransparentColor(), clLime);
}

TEST(Bitmap, DrawWithAndWithoutTransparency) {
  TBitmap glyph;
  glyph.LoadFromBytes(Glyph4()); // white background, red cross
  TBitmap target;
  target.SetSize(10, 10);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 10, 10));

  glyph.SetTransparent(true);
  target.GetCanvas()->Draw(1, 1, &glyph);
  // Drawn at (1, 1), the glyph's pixel (x, y) lands on (x + 1, y + 1): target (3, 1) is glyph (2,
  // 0) and target (1, 3) is glyph (0, 2), both on the cross.
  EXPECT_EQ(target.GetPixel(1, 1), clGreen); // white left out
  EXPECT_EQ(target.GetPixel(3, 1), clRed);
  EXPECT_EQ(target.GetPixel(1, 3), clRed);

  glyph.SetTransparent(false);
  target.GetCanvas()->Draw(1, 1, &glyph);
  EXPECT_EQ(target.GetPixel(1, 1), clWhite);
  // Six columns from x = 1 end at x = 6, so 7 is the first one left untouched.
  EXPECT_EQ(target.GetPixel(7, 1), clGreen); // beyond the glyph's width

  TBitmap empty;
  target.GetCanvas()->Draw(0, 0, &empty); // nothing to draw
  EXPECT_EQ(target.GetPixel(0, 0), clGreen);
}

// The "Data" property as a form file's reader and writer see it.
class TRecordingFiler : public TFiler {
public:
  void DefineProperty(const std::string&, const std::function<void(TReader&)>&,
                      const std::function<void(TWriter&)>&, bool) override {
    ADD_FAILURE() << "a bitmap defines binary data only";
  }
  void DefineBinaryProperty(const std::string& Name,
                            const std::function<void(const std::vector<std::uint8_t>&)>& ReadData,
                            const std::function<std::vector<std::uint8_t>()>& WriteData,
                            bool HasData) override {
    // The callbacks are only stored here; a test runs them later, while the bitmap that passed
    // them is still alive.
    Names.push_back(Name);
    Read = ReadData;
    Write = WriteData;
    Has = HasData;
  }
  std::vector<std::string> Names;
  std::function<void(const std::vector<std::uint8_t>&)> Read;
  std::function<std::vector<std::uint8_t>()> Write;
  bool Has = false;
};

TEST(BitmapData, IsDeclaredForFormChecks) {
  const TDefinedPropInfo* data = TBitmap::StaticClass().FindDefined("Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Kind, TDefinedKind::Binary);
}

TEST(BitmapData, LengthThenFileBytes) {
  TBitmap bitmap;
  TRecordingFiler empty;
  bitmap.DefineProperties(empty);
  EXPECT_EQ(empty.Names, std::vector<std::string>{"Data"});
  // The property is declared even for an empty bitmap; only the flag says that there is nothing to
  // write.
  EXPECT_FALSE(empty.Has);

  bitmap.LoadFromBytes(Glyph4());
  // HasData was recorded as a plain value during the earlier call, so the properties must be
  // defined again after loading.
  TRecordingFiler filer;
  bitmap.DefineProperties(filer);
  ASSERT_TRUE(filer.Has);
  const std::vector<std::uint8_t> data = filer.Write();
  const std::vector<std::uint8_t> bmp = Glyph4();
  // This must hold before the length bytes are indexed and the first four are skipped.
  ASSERT_EQ(data.size(), bmp.size() + 4);
  // The length is little-endian and counts the file's bytes without its own four.
  EXPECT_EQ(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24, int(bmp.size()));
  EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 4, data.end()), bmp);

  TBitmap back;
  TRecordingFiler reader;
  back.DefineProperties(reader);
  reader.Read(data);
  EXPECT_EQ(back.GetBitCount(), 4);
  EXPECT_EQ(back.SaveToBytes(), bmp);
}

TEST(BitmapData, BadLengthIsRefused) {
  TBitmap bitmap;
  TRecordingFiler filer;
  bitmap.DefineProperties(filer);
  // The length claims 255 bytes but only two follow. The second case, {1, 0}, is too short to hold
  // the four length bytes themselves.
  std::vector<std::uint8_t> data = {0xFF, 0, 0, 0, 'B', 'M'};
  EXPECT_THROW(filer.Read(data), EReadError);
  EXPECT_THROW(filer.Read({1, 0}), EReadError);
  EXPECT_TRUE(bitmap.Empty());
}

} // namespace
