// Graphic.h - TGraphic: what every kind of image offers a canvas and a form
// file: its size, its drawing, its transparency, its file data and the
// defined property "Data" (a 4-byte little-endian length, then the file bytes).
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TGraphic : public TPersistent {
  KV_CLASS(TGraphic, TPersistent)
public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual bool Empty() const = 0;
  virtual int GetWidth() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual int GetHeight() const = 0;
  virtual void SetHeight(int Value) = 0;
  // Drawn with the pixels of the transparent colour left out.
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // The file's bytes; EReadError when they are not an image of this kind.
  virtual void LoadFromBytes(std::span<const std::uint8_t> Data) = 0;
  virtual std::vector<std::uint8_t> SaveToBytes() const = 0;
  // EFOpenError "Cannot open file %s" / EFCreateError "Cannot create file %s".
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  void DefineProperties(TFiler& Filer) override;

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

protected:
  friend class TCanvas;
  // Draws the image into Rect of ACanvas, stretched to Rect's size.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  virtual void Changed();
  // The image bytes of the stored "Data": EReadError when the length that
  // leads them does not fit.
  static std::span<const std::uint8_t> StoredImage(std::span<const std::uint8_t> Data);

private:
  void ReadData(const std::vector<std::uint8_t>& Data);
  std::vector<std::uint8_t> WriteData() const;

  bool FTransparent = false;
  TNotifyEvent FOnChange;
};
