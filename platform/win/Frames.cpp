// Frames.cpp - the window frames that a backend without a window manager
// draws around its surfaces.
#include "Backend.h"
#include "Fonts.h"

// Works out how far a window's frame reaches around its client area, and paints it: a border of
// equal width on each side, with the caption height added on top. DrawFrame takes its outer edge
// from FramedBounds, so both agree on the space used. For a style without WS_CAPTION the bounds
// are the client's own and nothing is drawn.
TRect FramedBounds(const TRect& Client, std::uint32_t Style) {
  if (!(Style & WS_CAPTION)) return Client;
  int frame = GetSystemMetrics(SM_CXFRAME);
  return Rect(Client.Left - frame, Client.Top - frame - GetSystemMetrics(SM_CYCAPTION),
              Client.Right + frame, Client.Bottom + frame);
}

// The classic frame: a raised border in the button face colour, the title bar
// and the title in bold white.
void DrawFrame(TSurface& Picture, const TRect& Client, std::uint32_t Style,
               const std::string& Title, bool Active) {
  if (!(Style & WS_CAPTION)) return;
  const TRect Outer = FramedBounds(Client, Style);
  constexpr std::uint32_t Face = 0xC0C0C0, Light = 0xFFFFFF, Shadow = 0x808080, Dark = 0x000000;
  // This fill covers the client area too, so the frame has to be drawn before the window's
  // contents.
  Picture.Fill(Outer, Face);
  Picture.Fill(Rect(Outer.Left, Outer.Top, Outer.Right, Outer.Top + 1), Light);
  Picture.Fill(Rect(Outer.Left, Outer.Top, Outer.Left + 1, Outer.Bottom), Light);
  Picture.Fill(Rect(Outer.Left, Outer.Bottom - 1, Outer.Right, Outer.Bottom), Dark);
  Picture.Fill(Rect(Outer.Right - 1, Outer.Top, Outer.Right, Outer.Bottom), Dark);
  Picture.Fill(Rect(Outer.Left + 1, Outer.Bottom - 2, Outer.Right - 1, Outer.Bottom - 1), Shadow);
  Picture.Fill(Rect(Outer.Right - 2, Outer.Top + 1, Outer.Right - 1, Outer.Bottom - 1), Shadow);
  TRect bar =
      Rect(Client.Left, Outer.Top + (Client.Left - Outer.Left), Client.Right, Client.Top - 1);
  Picture.Fill(bar, Active ? FrameCaptionColor : FrameInactiveCaptionColor);
  TLogFont font;
  const int ppi = ScreenPixelsPerInch();
  font.Height = -MulDiv(11, ppi, 96);
  font.Weight = 700;
  font.FaceName = "MS Sans Serif";
  Fonts::TFontFace& face = Fonts::FaceFor(font);
  const TEXTMETRIC& tm = face.Metrics();
  // Centres the text cell in the bar: with a bar 18 high, a cell of 13 and an ascent of 10, the
  // baseline lies 2 + 10 = 12 below bar.Top.
  int baseline = bar.Top + (bar.Height() - tm.tmHeight) / 2 + tm.tmAscent;
  face.DrawText(Fonts::TPixels{Picture.Pixels.data(), Picture.Width, Picture.Height}, bar,
                {&bar, 1}, bar.Left + MulDiv(4, ppi, 96), baseline, Title,
                Active ? 0xFFFFFF : 0xC0C0C0);
}
