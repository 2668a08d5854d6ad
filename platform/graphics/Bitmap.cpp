// Bitmap.cpp - TBitmap.
#include "Bitmap.h"

#include "Dib.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstring>

// The canvas makes its memory context when first drawn on and drops it when
// the bitmap gets another image, so the next drawing selects the new one.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap& Bitmap) : FBitmap(Bitmap) {}
  // Runs before the destructor of TCanvas, whose own SetHandle(0) then finds no handle left to
  // give up.
  ~TBitmapCanvas() override { FreeContext(); }

  // SetHandle(0) has to come before DeleteDC, because it selects the context's own font, brush and
  // pen back into it. Without a context the call does nothing, so it may be repeated.
  void FreeContext() {
    if (!FDC) return;
    SetHandle(0);
    DeleteDC(FDC);
    FDC = 0;
  }

protected:
  // RequiredState calls this when there is no handle. An empty bitmap gets a context too, just
  // with no image selected.
  void CreateHandle() override {
    FDC = CreateCompatibleDC(0);
    if (FBitmap.FImage) SelectObject(FDC, FBitmap.FImage);
    SetHandle(FDC);
  }

private:
  TBitmap& FBitmap;
  HDC FDC = 0;
};

const TClassInfo& TBitmap::StaticClass() {
  // A form file's image is checked as it will be read.
  static const TClassInfo Info =
      TClassBuilder<TBitmap>("TBitmap")
          .Defines("Data", TDefinedKind::Binary, nullptr,
                   [](std::span<const std::uint8_t> Data) {
                     // The decoded image is dropped; the call counts only for what it raises.
                     // Empty data passes, as an empty bitmap.
                     if (const auto image = StoredImage(Data); !image.empty()) ReadDib(image);
                   })
          .Build();
  return Info;
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas's context has the image selected, so it goes before the image is deleted.
  FCanvas.reset();
  if (FImage) DeleteObject(FImage);
}

TCanvas* TBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(*this);
    // Each drawing method of the canvas ends in its Changed, which comes back here as
    // CanvasChanged.
    FCanvas->SetOnChange(TNotifyEvent(this, &TBitmap::CanvasChanged));
  }
  return FCanvas.get();
}

void TBitmap::CanvasChanged(TObject*) {
  // The loaded bytes no longer match the pixels; with them gone, SaveToBytes encodes the image
  // anew.
  FFileData.clear();
  Changed();
}

// Takes Image (0 for none) in place of the current one.
void TBitmap::SetImage(HBITMAP Image, int Width, int Height) {
  // The context still holds the old image and must let go of it before DeleteObject.
  if (FCanvas) FCanvas->FreeContext();
  if (FImage) DeleteObject(FImage);
  FImage = Image;
  FWidth = Image ? Width : 0;
  FHeight = Image ? Height : 0;
  // Cleared for every new image, so Assign and LoadFromBytes fill it only after calling SetImage.
  FFileData.clear();
}

void TBitmap::SetSize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  // The same size keeps the image, its file bytes and its context, and fires no change.
  if (Width == FWidth && Height == FHeight) return;
  const HBITMAP image = CreateBitmap(Width, Height);
  if (image) {
    std::uint32_t* bits = GetBitmapBits(image);
    std::fill_n(bits, std::size_t(Width) * std::size_t(Height), 0xFFFFFFu);
    if (FImage) {
      const std::uint32_t* old = GetBitmapBits(FImage);
      const int w = std::min(Width, FWidth), h = std::min(Height, FHeight);
      // Rows lie one after another without padding, each image with its own stride. Going from
      // 10x4 to 16x3 copies w = 10 pixels of h = 3 rows; row 2 moves from offset 20 to offset 32,
      // and columns 10 to 15 stay white.
      for (int y = 0; y < h; ++y)
        std::memcpy(bits + std::size_t(y) * Width, old + std::size_t(y) * FWidth,
                    std::size_t(w) * sizeof(std::uint32_t));
    }
  }
  SetImage(image, Width, Height);
  Changed();
}

void TBitmap::Assign(TPersistent* Source) {
  auto* bitmap = dynamic_cast<TBitmap*>(Source);
  if (Source && !bitmap) return inherited::Assign(Source);
  // Going on would lose the file bytes: SetImage clears FFileData before it is copied below.
  if (bitmap == this) return;
  HBITMAP image = 0;
  if (bitmap && bitmap->FImage) {
    image = CreateBitmap(bitmap->FWidth, bitmap->FHeight);
    std::copy_n(GetBitmapBits(bitmap->FImage), std::size_t(bitmap->FWidth) * bitmap->FHeight,
                GetBitmapBits(image));
  }
  SetImage(image, bitmap ? bitmap->FWidth : 0, bitmap ? bitmap->FHeight : 0);
  FBitCount = bitmap ? bitmap->FBitCount : 24;
  FPalette = bitmap ? bitmap->FPalette : std::vector<std::uint32_t>{};
  if (bitmap) FFileData = bitmap->FFileData;
  FTransparentColor = bitmap ? bitmap->FTransparentColor : clDefault;
  Changed();
}

TColor TBitmap::GetPixel(int X, int Y) const {
  if (!FImage || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clNone;
  const std::uint32_t pixel = GetBitmapBits(FImage)[std::size_t(Y) * FWidth + X];
  // Pixels are 0x00RRGGBB; colours 0x00BBGGRR.
  return TColor(RGB(int(pixel >> 16), int(pixel >> 8), int(pixel)));
}

TColor TBitmap::GetTransparentColor() const {
  if (FTransparentColor != clDefault) return FTransparentColor;
  // Row 0 is the top one. An empty bitmap asks for row -1 and gets clNone.
  return GetPixel(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (FTransparentColor == Value) return;
  FTransparentColor = Value;
  Changed();
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> Data) {
  if (Data.empty()) {
    SetImage(0, 0, 0);
    FBitCount = 24;
    FPalette.clear();
    Changed();
    return;
  }
  // Decoding comes before anything is replaced, so data that raises here leaves the current image
  // as it was. The transparent colour is kept whatever is loaded.
  TDibImage dib = ReadDib(Data);
  const HBITMAP image = CreateBitmap(dib.Width, dib.Height);
  if (image) std::copy(dib.Pixels.begin(), dib.Pixels.end(), GetBitmapBits(image));
  SetImage(image, dib.Width, dib.Height);
  FBitCount = dib.BitCount;
  FPalette = std::move(dib.Palette);
  // Only a whole file (not a bare resource block) is what saving would write.
  if (Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M')
    FFileData.assign(Data.begin(), Data.end());
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
  if (!FImage) return {};
  // Kept bytes win over encoding, so an untouched image is saved exactly as it was loaded.
  if (!FFileData.empty()) return FFileData;
  TDibImage dib;
  dib.Width = FWidth;
  dib.Height = FHeight;
  dib.BitCount = FBitCount;
  dib.Palette = FPalette;
  const std::uint32_t* bits = GetBitmapBits(FImage);
  dib.Pixels.assign(bits, bits + std::size_t(FWidth) * FHeight);
  try {
    return WriteDib(dib, FBitCount, true);
  } catch (const EWriteError&) {
    // Drawing has given the image more colours than its depth holds.
    return WriteDib(dib, 24, true);
  }
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  // Makes the context with the image selected if there is none yet. Both calls below scale the
  // whole image to Rect.
  const HDC source = GetCanvas()->GetHandle();
  if (GetTransparent())
    TransparentBlt(ACanvas->GetHandle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), source,
                   0, 0, FWidth, FHeight, ColorToRGB(GetTransparentColor()));
  else
    StretchBlt(ACanvas->GetHandle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), source, 0, 0,
               FWidth, FHeight, SRCCOPY);
}
