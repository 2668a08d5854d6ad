// Canvas.h - TCanvas: drawing on a device context with a font, a brush and a pen.
//
// The canvas selects its tools into the context only when a drawing call
// needs them (RequiredState), and a tool changed while selected goes in again
// in its new settings only when something is next drawn with it, so a
// context handed to the canvas for one paint costs nothing until something is
// drawn, and a tool changed several times between two drawing calls is
// selected once. What the context already holds (the same handle, the same
// colours and mode) is not set again. Fills and frames take the brush by its
// handle and need nothing of it in the context; text needs only its colour
// and mode there, and shapes the brush itself selected. Setting Handle to 0 puts the context's
// own objects back. A canvas that finds no handle asks CreateHandle for one,
// which a subclass that makes its context on demand overrides.
#pragma once

#include "GraphicsObjects.h"

#include <memory>
#include <span>
#include <string>

class TGraphic;

// csBrushValid: the context's background colour and mode are the brush's;
// csBrushSelected: the brush is selected into it.
enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid, csBrushSelected };
using TCanvasState = TSet<TCanvasStates>;

class TCanvas : public TPersistent {
  KV_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The context with the canvas's font, brush and pen selected, for drawing
  // on it directly; asks CreateHandle when there is none, and raises
  // EInvalidOperation "Canvas does not allow drawing" when it gives none.
  HDC GetHandle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != 0; }

  TFont* GetFont() const { return &FFont; }
  void SetFont(TFont* Value) { Value ? FFont.AssignFont(*Value) : FFont.Assign(Value); }
  TBrush* GetBrush() const { return &FBrush; }
  void SetBrush(TBrush* Value) { FBrush.Assign(Value); }
  TPen* GetPen() const { return &FPen; }
  void SetPen(TPen* Value) { FPen.Assign(Value); }

  TPoint GetPenPos();
  void MoveTo(int X, int Y);
  // A line in the pen from the pen position to (X, Y), leaving out (X, Y).
  void LineTo(int X, int Y);

  void FillRect(const TRect& R);  // with the brush
  void FrameRect(const TRect& R); // one pixel along the inside edge, in the brush colour
  void Rectangle(int X1, int Y1, int X2, int Y2); // pen outline, brush inside
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Polygon(std::span<const TPoint> Points);
  // Lines in the pen through Points, each leaving out its end; the pen
  // position stays where it was.
  void Polyline(std::span<const TPoint> Points);
  // A bevel one pixel wide along the inside of R, the left and top edges in
  // TopLeft, the right and bottom edges in BottomRight: what polylines in a
  // solid pen of each colour draw, without the pen.
  void DrawBevel(const TRect& R, TColor TopLeft, TColor BottomRight);

  // Text in the font with its top-left corner at (X, Y); the background of
  // its cell in the brush colour unless the brush is clear. The pen position
  // moves to the end of the text.
  void TextOut(int X, int Y, const std::string& Text);
  // Fills R with the brush (unless clear) and draws Text at (X, Y) clipped to R.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  TSize TextExtent(const std::string& Text);
  // The font's metrics, the handle kept: what text of the font measures and
  // where its baseline lies, without the canvas forgetting its tools.
  TEXTMETRIC TextMetrics();
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

  // Draws Graphic at its own size with its top-left corner at (X, Y).
  void Draw(int X, int Y, TGraphic* Graphic);
  // Draws Graphic stretched to fill Rect, by its nearest pixels: at a whole
  // factor each of its pixels becomes a square, and its transparent colour
  // stays left out.
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas to Dest; both rectangles have the same size
  // (EInvalidOperation otherwise: copies do not stretch).
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // clNone outside the drawing area.
  TColor GetPixel(int X, int Y);
  void SetPixel(int X, int Y, TColor Value);
  TRect GetClipRect();

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

protected:
  // Called when a drawing call finds no handle; a subclass sets one with SetHandle.
  virtual void CreateHandle() {}
  // Selects into the context what a drawing call needs.
  void RequiredState(TCanvasState Required);
  // Fired after each drawing call.
  virtual void Changed();

private:
  // One tool's place in the context: what the context held before the canvas
  // selected the tool, and which of the tool's handles it holds now (0 until
  // the canvas selects one).
  struct TSelection {
    HGDIOBJ Old = 0;
    HGDIOBJ Ours = 0;
  };
  void Select(TSelection& Selection, HGDIOBJ Handle);
  void Deselect(TSelection& Selection, int Stock);
  void CreateFont();
  void CreateBrush();
  void SelectBrush();
  // The brush's handle for a call that takes it by handle.
  HBRUSH BrushHandle();
  void CreatePen();
  void DeselectHandles();
  void MovePen(TPoint To);
  void PlacePen();
  // Forgets the colours and mode set in the context, which whoever holds the
  // context may have changed.
  void ForgetContextState();
  void FontChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void PenChanged(TObject* Sender);

  HDC FHandle = 0;
  TCanvasState FState;
  // The tools live inside the canvas, one allocation for the four; a const
  // canvas hands them out to change, as it always did.
  mutable TFont FFont;
  mutable TBrush FBrush;
  mutable TPen FPen;
  // Where the pen is. Until the handle is given out the canvas alone moves
  // the pen, and puts the context's there only when a call needs it
  // (FPenPlaced: it is there); once given out, the context says where its
  // pen went, and the canvas moves it at once.
  TPoint FPenPos;
  bool FPenPlaced = false;
  bool FHandleGivenOut = false;
  TSelection FFontSelection, FBrushSelection, FPenSelection;
  // The text colour, background colour and mode the canvas set in the
  // context; NoColor and 0 when not known.
  static constexpr COLORREF NoColor = 0xFFFFFFFF;
  COLORREF FTextColor = NoColor, FBkColor = NoColor;
  int FBkMode = 0;
  TNotifyEvent FOnChange;
};
