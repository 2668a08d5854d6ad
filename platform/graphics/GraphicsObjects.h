// GraphicsObjects.h - the drawing tools of a canvas: TFont, TBrush and TPen.
//
// Each keeps its settings and asks for the matching GDI object only when its
// Handle is asked for; a change fires OnChange, so whoever selected the old
// handle hears of it, and the next request gets a handle of the new settings.
// The old handle is held until then: a context that still has it selected
// never holds a deleted object, and settings changed and changed back before
// the next request keep their handle. Tools of the same settings share one
// handle (TResourceCache).
#pragma once

#include "Colors.h"
#include "Persistent.h"
#include "ResourceCache.h"
#include "WinApi.h"

#include <string>

class TGraphicsObject : public TPersistent {
  KV_CLASS(TGraphicsObject, TPersistent)
public:
  TGraphicsObject() = default;
  ~TGraphicsObject() override;
  TGraphicsObject(const TGraphicsObject&) = delete;
  TGraphicsObject& operator=(const TGraphicsObject&) = delete;

  // Whether a handle of the current settings is made.
  bool HandleAllocated() const { return FHandle != 0 && !FStale; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

protected:
  HGDIOBJ GetObjectHandle();
  // What the handle is shared by, and how a new one is made.
  virtual TResourceKey ResourceKey() const = 0;
  virtual HGDIOBJ CreateObjectHandle() const = 0;
  // Fires OnChange; a change that the handle does not carry keeps it.
  void Changed(bool HandleChanged = true);

private:
  HGDIOBJ FHandle = 0;
  bool FStale = false; // FHandle was made for settings changed since
  TNotifyEvent FOnChange;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
KV_ENUM_TYPEINFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
using TFontStyles = TSet<TFontStyle>;

// The library's default font: MS Sans Serif 8 pt, 11 pixels high at 96 pixels
// an inch. Its size in points is its height at the screen's density.
class TFont : public TGraphicsObject {
  KV_CLASS(TFont, TGraphicsObject)
public:
  TFont() = default;
  void Assign(TPersistent* Source) override;
  // Another font's settings, without the type check that Assign makes: a canvas takes its
  // control's font on every paint.
  void AssignFont(const TFont& Source);

  HFONT GetHandle() { return GetObjectHandle(); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  // Height < 0 is the character height in pixels, as in TLogFont.
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value);
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value);
  // The size in points; setting it sets Height.
  Integer GetSize() const;
  void SetSize(Integer Value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value);

protected:
  TResourceKey ResourceKey() const override;
  HGDIOBJ CreateObjectHandle() const override;

private:
  TColor FColor = clWindowText;
  Integer FHeight = -11;
  std::string FName = "MS Sans Serif";
  TFontStyles FStyle;
};

enum TBrushStyle { bsSolid, bsClear };
KV_ENUM_TYPEINFO(TBrushStyle, "bsSolid", "bsClear");

class TBrush : public TGraphicsObject {
  KV_CLASS(TBrush, TGraphicsObject)
public:
  TBrush() = default;
  void Assign(TPersistent* Source) override;

  HBRUSH GetHandle();
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

protected:
  TResourceKey ResourceKey() const override;
  HGDIOBJ CreateObjectHandle() const override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

enum TPenStyle { psSolid, psDot, psClear };
KV_ENUM_TYPEINFO(TPenStyle, "psSolid", "psDot", "psClear");

class TPen : public TGraphicsObject {
  KV_CLASS(TPen, TGraphicsObject)
public:
  TPen() = default;
  void Assign(TPersistent* Source) override;

  HPEN GetHandle() { return GetObjectHandle(); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value);

protected:
  TResourceKey ResourceKey() const override;
  HGDIOBJ CreateObjectHandle() const override;

private:
  TColor FColor = clBlack;
  Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
};
