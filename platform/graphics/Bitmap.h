// Bitmap.h - TBitmap: an image in a memory bitmap, drawn on through its Canvas.
//
// A bitmap keeps the depth and colour table of the file it was loaded from and
// writes them back, so a 16-colour glyph stays one. While the image is
// unchanged since loading, the file's own bytes are written back as they were.
#pragma once

#include "Graphic.h"

#include <memory>

class TBitmap : public TGraphic {
  KV_CLASS(TBitmap, TGraphic)
public:
  TBitmap();
  ~TBitmap() override;

  // Copies the image of another bitmap; nullptr empties this one.
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FImage == 0; }
  int GetWidth() const override { return FWidth; }
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  int GetHeight() const override { return FHeight; }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }
  // A new size keeps the overlapping part of the image; new parts are white.
  // A size of 0 on either side empties the bitmap.
  void SetSize(int Width, int Height);

  // A canvas on a memory context that holds the image.
  TCanvas* GetCanvas();
  HBITMAP GetHandle() const { return FImage; }

  // The colour left out when drawing transparently: unless set, the colour of
  // the lower-left pixel, as glyphs are made; clDefault goes back to that.
  TColor GetTransparentColor() const;
  void SetTransparentColor(TColor Value);

  // The colour of a pixel of the image; clNone outside it.
  TColor GetPixel(int X, int Y) const;
  // The bits a pixel that saving writes: the loaded file's, 24 for a new image.
  int GetBitCount() const { return FBitCount; }

  // Windows .bmp; no bytes make an empty bitmap.
  void LoadFromBytes(std::span<const std::uint8_t> Data) override;
  std::vector<std::uint8_t> SaveToBytes() const override;

protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
  class TBitmapCanvas;
  void SetImage(HBITMAP Image, int Width, int Height);
  void CanvasChanged(TObject* Sender);

  HBITMAP FImage = 0;
  int FWidth = 0, FHeight = 0;
  int FBitCount = 24;
  std::vector<std::uint32_t> FPalette;
  std::vector<std::uint8_t> FFileData; // the loaded file, while the image is unchanged
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};
