/*
 * Shows the component palette as a row of page tabs above the buttons of the current page, and
 * keeps the class chosen for placing. Reload is the centre: it reads the pages, settles FPage,
 * fills FEntries for it and drops a choice that the page does not have. Painting, clicks, hints
 * and the part lookup all use TabRects and ButtonRect, whose indexes match FPages and FEntries.
 */
#include "PaletteBar.h"

#include "Graphics.h"
#include "Hints.h"
#include "SysUtils.h"

#include <algorithm>

TPaletteBar::TPaletteBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 600, BarHeight);
  SetColor(clBtnFace);
  SetShowHint(true);
}

const TClassInfo& TPaletteBar::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TPaletteBar>("TPaletteBar").Build();
  return Info;
}

// The order matters: the page must be settled before its classes are read, and the choice is
// checked against those classes. A page that is gone gives way to the first one, or to an empty
// name when there are none.
void TPaletteBar::Reload() {
  FPages = PalettePages();
  if (std::find_if(FPages.begin(), FPages.end(),
                   [&](const std::string& p) { return SameText(p, FPage); }) == FPages.end())
    FPage = FPages.empty() ? "" : FPages.front();
  FEntries = PaletteClasses(FPage);
  if (FChosen && std::find_if(FEntries.begin(), FEntries.end(), [&](const TPaletteEntry& e) {
                   return e.Class == FChosen;
                 }) == FEntries.end())
    FChosen = nullptr;
  Invalidate();
}

// An unknown name is not refused: Reload falls back to the first page.
void TPaletteBar::SetPage(const std::string& Page) {
  FPage = Page;
  Reload();
}

// Does not call OnChoose; MouseDown does that after a click, so code that sets the choice gets no
// call back.
void TPaletteBar::SetChosen(const TClassInfo* Class) {
  FChosen = Class;
  Invalidate();
}

std::vector<TRect> TPaletteBar::TabRects() const {
  std::vector<TRect> rects;
  int x = 4;
  for (const std::string& page : FPages) {
    // An estimate of 7 pixels a character plus 8 on each side, not a measured width: a name of 8
    // characters gives 72, so the first tab covers 4 to 76 and the next starts at 78.
    const int w = int(page.size()) * 7 + 16;
    rects.push_back(Rect(x, 2, x + w, TabHeight));
    x += w + 2;
  }
  return rects;
}

TRect TPaletteBar::ButtonRect(int Index) const {
  const int x = 4 + Index * (ButtonSize + 2);
  return Rect(x, TabHeight + 4, x + ButtonSize, TabHeight + 4 + ButtonSize);
}

void TPaletteBar::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->FillRect(GetClientRect());
  canvas->GetFont()->SetColor(clBtnText);
  const std::vector<TRect> tabs = TabRects();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    TRect r = tabs[i];
    const bool current = SameText(FPages[i], FPage);
    if (!current) r.Top += 2;
    canvas->GetBrush()->SetColor(current ? clBtnFace : clBtnShadow);
    canvas->FillRect(r);
    TRect frame = r;
    Frame3D(canvas, frame, clBtnHighlight, clWindowFrame, 1);
    canvas->GetBrush()->SetColor(current ? clBtnFace : clBtnShadow);
    canvas->TextOut(r.Left + 8, r.Top + 2, FPages[i]);
  }
  TRect line = Rect(0, TabHeight, GetWidth(), TabHeight + 1);
  canvas->GetBrush()->SetColor(clBtnHighlight);
  canvas->FillRect(line);
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    TRect r = ButtonRect(int(i));
    const bool down = FEntries[i].Class == FChosen;
    // Swapping the light and dark edges makes the chosen button look pressed. The call also
    // shrinks r to the inside of the frame, from which the picture and the text are placed.
    Frame3D(canvas, r, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clWindowFrame,
            1);
    if (const TResource* picture = PalettePicture(FEntries[i])) {
      TBitmap bitmap;
      bitmap.LoadFromBytes(picture->Data);
      const int shift = down ? 1 : 0;
      canvas->Draw(r.Left + 1 + shift, r.Top + 1 + shift, &bitmap);
    } else {
      canvas->GetBrush()->SetColor(clBtnFace);
      // Without a picture, four letters after the first one stand for the class: TButton shows
      // Butt.
      canvas->TextOut(r.Left + 2, r.Top + 10, FEntries[i].Class->ClassName.substr(1, 4));
    }
  }
}

void TPaletteBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TPoint p = Point(X, Y);
  const std::vector<TRect> tabs = TabRects();
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (PtInRect(tabs[i], p)) {
      SetPage(FPages[i]);
      return;
    }
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (PtInRect(ButtonRect(int(i)), p)) {
      // A click on the chosen button releases it, and OnChoose then gets null. The choice is
      // stored before the call, so the handler already finds the new state.
      SetChosen(FEntries[i].Class == FChosen ? nullptr : FEntries[i].Class);
      if (OnChoose) OnChoose(FChosen);
      return;
    }
}

void TPaletteBar::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_HINTSHOW)
    CMHintShow(Message);
  else
    inherited::Dispatch(Message);
}

// Over a button, the hint names its class and holds while the pointer stays on
// that button; between the buttons there is none.
void TPaletteBar::CMHintShow(TMessage& Message) {
  // The message carries a pointer to the hint's data, and the answer is given by changing that
  // data in place.
  auto& info = *reinterpret_cast<THintInfo*>(Message.LParam);
  info.HintStr.clear();
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (PtInRect(ButtonRect(int(i)), info.CursorPos)) {
      info.HintStr = FEntries[i].Class->ClassName;
      info.CursorRect = ButtonRect(int(i));
    }
}

// Searches all pages, while GetPartRect knows only the tabs and the buttons of the current page. A
// class on another page is therefore a part, but has no rectangle until its page is shown.
bool TPaletteBar::HasPart(std::string_view Part) const {
  for (const std::string& page : PalettePages()) {
    if (SameText(page, Part)) return true;
    for (const TPaletteEntry& e : PaletteClasses(page))
      if (SameText(e.Class->ClassName, Part)) return true;
  }
  return false;
}

bool TPaletteBar::GetPartRect(std::string_view Part, TRect& Rect) const {
  // Tabs are searched before buttons, so a page wins over a class of the same name.
  const std::vector<TRect> tabs = TabRects();
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (SameText(FPages[i], Part)) {
      Rect = tabs[i];
      return true;
    }
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (SameText(FEntries[i].Class->ClassName, Part)) {
      Rect = ButtonRect(int(i));
      return true;
    }
  return false;
}
