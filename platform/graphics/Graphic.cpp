// Graphic.cpp - TGraphic: files and the "Data" property.
#include "Graphic.h"

#include "SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Implements what image classes share: whole-file loading and saving, the stored "Data" property
// and the transparency flag. Files and property both go through the subclass's LoadFromBytes and
// SaveToBytes; the property adds a length in front when written, which is checked and stripped
// when read.
struct TFileCloser {
  // Not called for a null pointer, so a failed fopen never reaches fclose.
  void operator()(std::FILE* F) const { std::fclose(F); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

} // namespace

const TClassInfo& TGraphic::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TGraphic>("TGraphic").Defines("Data", TDefinedKind::Binary).Build();
  return Info;
}

void TGraphic::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed();
}

void TGraphic::Changed() {
  FOnChange(this);
}

void TGraphic::LoadFromFile(const std::string& FileName) {
  TFilePtr f(std::fopen(FileName.c_str(), "rb"));
  if (!f) throw EFOpenError(Format("Cannot open file %s", {FileName}));
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[4096];
  std::size_t n;
  // A count of 0 means either end of file or an error, which ferror tells apart afterwards.
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
    data.insert(data.end(), buffer, buffer + n);
  // A directory opens but does not read.
  if (std::ferror(f.get())) throw EFOpenError(Format("Cannot open file %s", {FileName}));
  LoadFromBytes(data);
}

void TGraphic::SaveToFile(const std::string& FileName) const {
  // The bytes are made before the file is opened, because "wb" empties an existing file: if
  // SaveToBytes throws, the old contents survive.
  const std::vector<std::uint8_t> data = SaveToBytes();
  TFilePtr f(std::fopen(FileName.c_str(), "wb"));
  if (!f) throw EFCreateError(Format("Cannot create file %s", {FileName}));
  bool ok = std::fwrite(data.data(), 1, data.size(), f.get()) == data.size();
  // Closing can still fail while flushing buffered bytes, so its result counts. It stands before
  // && to run even after a short write, and release() prevents a second close.
  ok = std::fclose(f.release()) == 0 && ok;
  if (!ok) throw EFCreateError(Format("Cannot create file %s", {FileName}));
}

void TGraphic::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](const std::vector<std::uint8_t>& Data) { ReadData(Data); },
      [this] { return WriteData(); }, !Empty());
}

// The length that leads the bytes must fit in what follows it.
std::span<const std::uint8_t> TGraphic::StoredImage(std::span<const std::uint8_t> Data) {
  if (Data.size() < 4) throw EReadError("Bitmap image is not valid");
  const std::uint32_t length = std::uint32_t(Data[0]) | (std::uint32_t(Data[1]) << 8) |
                               (std::uint32_t(Data[2]) << 16) | (std::uint32_t(Data[3]) << 24);
  // The size check above keeps this subtraction from wrapping. With 10 bytes, a length of 6 passes
  // and 7 raises; bytes beyond the length are ignored.
  if (length > Data.size() - 4) throw EReadError("Bitmap image is not valid");
  return Data.subspan(4, length);
}

void TGraphic::ReadData(const std::vector<std::uint8_t>& Data) {
  LoadFromBytes(StoredImage(Data));
}

std::vector<std::uint8_t> TGraphic::WriteData() const {
  const std::vector<std::uint8_t> bytes = SaveToBytes();
  const auto length = std::uint32_t(bytes.size());
  std::vector<std::uint8_t> data(4 + bytes.size());
  // Lowest byte first: a length of 300 (0x12C) is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i)
    data[std::size_t(i)] = std::uint8_t(length >> (8 * i));
  std::copy(bytes.begin(), bytes.end(), data.begin() + 4);
  return data;
}
