// Dib.cpp - reading and writing uncompressed device-independent bitmaps.
//
// Every read goes through TReader, which checks the bounds first: a file
// that is cut short or lies about its sizes is refused, never read past.
#include "Dib.h"

#include "SysUtils.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

// Converts between bitmap bytes and TDibImage, whose pixels take 32 bits each whatever the stored
// depth. ReadDib checks the header fields, proves that the colour table and the pixel rows lie
// within the input, then expands each row into colours. WriteDib goes the other way: it picks a
// colour table, maps colours to indices, emits headers and table through TWriter and packs the
// rows. Both directions share RowBytes for the row length and one shift formula for pixels
// narrower than a byte.
const std::array<std::uint32_t, 16> StandardPalette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::uint32_t BI_RGB = 0;
constexpr int PixelsPerMetre = 3780; // 96 dots an inch

[[noreturn]] void Invalid() {
  throw EReadError("Bitmap image is not valid");
}

// Holds only a view, so the bytes must outlive the reader. Multi-byte values are assembled low
// byte first, whatever the machine's own order.
class TReader {
public:
  explicit TReader(std::span<const std::uint8_t> Data) : FData(Data) {}
  std::size_t Size() const { return FData.size(); }
  // Fails unless Count bytes from At are there.
  void Need(std::uint64_t At, std::uint64_t Count) const {
    // The sum At + Count is never formed, so a huge Count cannot wrap round and pass. With 100
    // bytes, At 96 and Count 5 fail because only 4 remain.
    if (At > FData.size() || Count > FData.size() - At) Invalid();
  }
  std::uint8_t U8(std::size_t At) const {
    Need(At, 1);
    return FData[At];
  }
  std::uint16_t U16(std::size_t At) const {
    Need(At, 2);
    return std::uint16_t(FData[At] | (FData[At + 1] << 8));
  }
  std::uint32_t U32(std::size_t At) const {
    Need(At, 4);
    return std::uint32_t(FData[At]) | (std::uint32_t(FData[At + 1]) << 8) |
           (std::uint32_t(FData[At + 2]) << 16) | (std::uint32_t(FData[At + 3]) << 24);
  }
  std::int32_t I32(std::size_t At) const { return std::int32_t(U32(At)); }

private:
  std::span<const std::uint8_t> FData;
};

// Rows are padded to whole 4-byte units. Five pixels at 24 bits are 120 bits; (120 + 31) / 32
// gives 4 units, so 16 bytes.
std::uint64_t RowBytes(int Width, int BitCount) {
  return (std::uint64_t(Width) * std::uint64_t(BitCount) + 31) / 32 * 4;
}

class TWriter {
public:
  void U8(std::uint8_t V) { FBytes.push_back(V); }
  void U16(std::uint16_t V) {
    U8(std::uint8_t(V));
    U8(std::uint8_t(V >> 8));
  }
  void U32(std::uint32_t V) {
    U16(std::uint16_t(V));
    U16(std::uint16_t(V >> 16));
  }
  std::vector<std::uint8_t> Take() { return std::move(FBytes); }

private:
  std::vector<std::uint8_t> FBytes;
};

// True when every pixel's colour is in Palette (at most MaxColours long).
bool Fits(const std::vector<std::uint32_t>& Pixels, std::span<const std::uint32_t> Palette,
          std::size_t MaxColours) {
  // An empty palette counts as not fitting, which sends ChoosePalette on to collect the image's
  // own colours.
  if (Palette.empty() || Palette.size() > MaxColours) return false;
  for (std::uint32_t p : Pixels)
    if (std::find(Palette.begin(), Palette.end(), p & 0xFFFFFF) == Palette.end()) return false;
  return true;
}

// The colour table to write Image with at BitCount (1, 4 or 8).
std::vector<std::uint32_t> ChoosePalette(const TDibImage& Image, int BitCount) {
  const std::size_t max = std::size_t(1) << BitCount;
  if (BitCount == 4 && Fits(Image.Pixels, StandardPalette16, max))
    return {StandardPalette16.begin(), StandardPalette16.end()};
  if (Fits(Image.Pixels, Image.Palette, max)) return Image.Palette;
  std::vector<std::uint32_t> own;
  for (std::uint32_t p : Image.Pixels)
    if (std::find(own.begin(), own.end(), p & 0xFFFFFF) == own.end()) {
      // Tested before adding, so the table may reach max entries and the next new colour raises:
      // at 1 bit, the third.
      if (own.size() == max)
        throw EWriteError("Bitmap image has more colours than " + std::to_string(BitCount) +
                          " bits a pixel can hold");
      own.push_back(p & 0xFFFFFF);
    }
  std::sort(own.begin(),
            own.end()); // black first, white last: the same image always gets the same table
  return own;
}

} // namespace

TDibImage ReadDib(std::span<const std::uint8_t> Data) {
  const TReader in(Data);
  std::size_t info = 0;
  std::uint64_t bitsAt = 0;
  const bool withFileHeader = in.Size() >= 2 && Data[0] == 'B' && Data[1] == 'M';
  if (withFileHeader) {
    info = FileHeaderSize;
    bitsAt = in.U32(10);
  }
  const std::uint32_t headerSize = in.U32(info);
  // Longer headers are accepted: the fields used lie in the first 40 bytes, and the colour table
  // is looked for after the stated length.
  if (headerSize < InfoHeaderSize) Invalid();
  in.Need(info, headerSize);
  const std::int32_t width = in.I32(info + 4), height = in.I32(info + 8);
  const int bitCount = in.U16(info + 14);
  if (in.U16(info + 12) != 1 || in.U32(info + 16) != BI_RGB) Invalid();
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) Invalid();
  // INT32_MIN has no positive counterpart in 32 bits, so negating it for the row count would
  // overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN) Invalid();
  const bool bottomUp = height > 0;
  const int rows = bottomUp ? height : -height;

  // A colour table with fewer entries than the depth allows says so in biClrUsed.
  const std::uint32_t used = in.U32(info + 32);
  std::uint64_t colours = used;
  if (bitCount <= 8) {
    if (colours == 0) colours = std::uint64_t(1) << bitCount;
    if (colours > (std::uint64_t(1) << bitCount)) Invalid();
  }
  const std::uint64_t paletteAt = std::uint64_t(info) + headerSize;
  // At 24 bits a declared table is still bounds-checked and, in a bare block, stepped over, but
  // its entries are not kept.
  in.Need(paletteAt, colours * 4);
  if (!withFileHeader) bitsAt = paletteAt + colours * 4;
  const std::uint64_t stride = RowBytes(width, bitCount);
  // Stride stays below 2^33 and rows below 2^31, so the product fits 64 bits. This check covers
  // the direct Data indexing in the pixel loop, and coming before the resize it ties the pixel
  // memory to the input's length.
  in.Need(bitsAt, stride * std::uint64_t(rows));

  TDibImage image;
  image.Width = width;
  image.Height = rows;
  image.BitCount = bitCount;
  if (bitCount <= 8)
    for (std::uint64_t i = 0; i < colours; ++i) {
      const std::size_t at = std::size_t(paletteAt + i * 4);
      image.Palette.push_back((std::uint32_t(in.U8(at + 2)) << 16) |
                              (std::uint32_t(in.U8(at + 1)) << 8) | in.U8(at));
    }
  image.Pixels.resize(std::size_t(width) * std::size_t(rows));
  const int perByte = bitCount <= 8 ? 8 / bitCount : 0;
  const unsigned mask = (1u << bitCount) - 1;
  for (int r = 0; r < rows; ++r) {
    const std::size_t row = std::size_t(bitsAt + std::uint64_t(r) * stride);
    // In a bottom-up image of 3 rows, stored row 0 becomes output row 2.
    std::uint32_t* out = image.Pixels.data() + std::size_t(bottomUp ? rows - 1 - r : r) * width;
    for (int x = 0; x < width; ++x) {
      if (bitCount == 24) {
        const std::size_t at = row + std::size_t(x) * 3;
        out[x] =
            (std::uint32_t(Data[at + 2]) << 16) | (std::uint32_t(Data[at + 1]) << 8) | Data[at];
        continue;
      }
      const std::uint8_t byte = Data[row + std::size_t(x / perByte)];
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and x = 1
      // gives 0; at 1 bit, x = 10 reads byte 1 with shift 5.
      const int shift = 8 - bitCount * (x % perByte + 1);
      const unsigned index = (byte >> shift) & mask;
      // A table may be shorter than the depth allows: with 10 entries, a 4-bit value of 12 is
      // refused.
      if (index >= image.Palette.size()) Invalid();
      out[x] = image.Palette[index];
    }
  }
  return image;
}

std::vector<std::uint8_t> WriteDib(const TDibImage& Image, int BitCount, bool WithFileHeader) {
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24)
    throw EWriteError("Bitmaps are written with 1, 4, 8 or 24 bits a pixel, not " +
                      std::to_string(BitCount));
  if (Image.Width <= 0 || Image.Height <= 0 ||
      Image.Pixels.size() != std::size_t(Image.Width) * std::size_t(Image.Height))
    throw EWriteError("Bitmap image is not valid");
  std::vector<std::uint32_t> palette;
  if (BitCount <= 8) palette = ChoosePalette(Image, BitCount);
  std::unordered_map<std::uint32_t, unsigned> indexOf;
  // Going backwards lets the first of duplicate entries win, since later assignments overwrite
  // earlier ones.
  for (std::size_t i = palette.size(); i-- > 0;)
    indexOf[palette[i]] = unsigned(i);

  const std::uint64_t stride = RowBytes(Image.Width, BitCount);
  const std::uint64_t imageSize = stride * std::uint64_t(Image.Height);
  const std::uint64_t bitsAt =
      (WithFileHeader ? FileHeaderSize : 0) + InfoHeaderSize + palette.size() * 4;
  // The file size, pixel offset and image size are stored in 32-bit fields, so a larger total
  // could not be recorded.
  if (bitsAt + imageSize > 0xFFFFFFFFu) throw EWriteError("Bitmap image is too large");

  TWriter out;
  if (WithFileHeader) {
    out.U8('B');
    out.U8('M');
    out.U32(std::uint32_t(bitsAt + imageSize));
    out.U32(0);
    out.U32(std::uint32_t(bitsAt));
  }
  out.U32(InfoHeaderSize);
  out.U32(std::uint32_t(Image.Width));
  out.U32(std::uint32_t(Image.Height)); // bottom-up, the usual form
  out.U16(1);
  out.U16(std::uint16_t(BitCount));
  out.U32(BI_RGB);
  out.U32(std::uint32_t(imageSize));
  out.U32(PixelsPerMetre);
  out.U32(PixelsPerMetre);
  // The real count, so that a short table reads back with the right pixel offset; zero at 24 bits.
  out.U32(std::uint32_t(palette.size()));
  out.U32(0);
  for (std::uint32_t c : palette) {
    out.U8(std::uint8_t(c));
    out.U8(std::uint8_t(c >> 8));
    out.U8(std::uint8_t(c >> 16));
    out.U8(0);
  }
  std::vector<std::uint8_t> row(stride);
  std::vector<std::uint8_t> bytes = out.Take();
  bytes.reserve(std::size_t(bitsAt + imageSize));
  for (int y = Image.Height - 1; y >= 0; --y) {
    // Narrow pixels are ORed in below, so the previous row's bits must go first. This also keeps
    // the padding zero.
    std::fill(row.begin(), row.end(), 0);
    const std::uint32_t* in = Image.Pixels.data() + std::size_t(y) * std::size_t(Image.Width);
    for (int x = 0; x < Image.Width; ++x) {
      const std::uint32_t c = in[x] & 0xFFFFFF;
      if (BitCount == 24) {
        row[std::size_t(x) * 3] = std::uint8_t(c);
        row[std::size_t(x) * 3 + 1] = std::uint8_t(c >> 8);
        row[std::size_t(x) * 3 + 2] = std::uint8_t(c >> 16);
        continue;
      }
      const int perByte = 8 / BitCount;
      const int shift = 8 - BitCount * (x % perByte + 1);
      // The lookup finds every colour, because ChoosePalette returns only tables that hold each
      // pixel's low 24 bits.
      row[std::size_t(x / perByte)] |= std::uint8_t(indexOf.at(c) << shift);
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}
