#include "StdCtrls.h"

#include "Forms.h"
#include "Utf8.h"

#include <algorithm>

namespace {

// Text measured before any window exists (AutoSize, alignment) is measured on
// the screen's context, in the control's font.
class TScreenMeasure {
public:
  explicit TScreenMeasure(TFont* Font) : FDC(GetDC(0)) {
    FCanvas.SetHandle(FDC);
    FCanvas.SetFont(Font);
  }
  ~TScreenMeasure() {
    FCanvas.SetHandle(0);
    ReleaseDC(0, FDC);
  }
  TCanvas* Canvas() { return &FCanvas; }

private:
  HDC FDC;
  TCanvas FCanvas;
};

// A caption as a disabled control shows it: engraved, a light copy one pixel
// down and right under a shadow-coloured one.
void DrawEngraved(TCanvas* Canvas, int X, int Y, const TShownCaption& Caption) {
  TFont* font = Canvas->GetFont();
  TColor old = font->GetColor();
  font->SetColor(clBtnHighlight);
  DrawCaption(Canvas, X + 1, Y + 1, Caption);
  font->SetColor(clBtnShadow);
  DrawCaption(Canvas, X, Y, Caption);
  font->SetColor(old);
}

// The height of one line of text in the canvas's font: its cell's, the
// height that any text in it measures.
int LineHeight(TCanvas* Canvas) {
  return Canvas->TextMetrics().tmHeight;
}

} // namespace

// ---- TCustomLabel ----

const TClassInfo& TCustomLabel::StaticClass() {
  using C = TCustomLabel;
  static const TClassInfo Info =
      TClassBuilder<C>("TCustomLabel")
          .Declare("Alignment", &C::GetAlignment, &C::SetAlignment, taLeftJustify)
          .Declare("AutoSize", &C::GetAutoSize, &C::SetAutoSize, true)
          .Declare("FocusControl", &C::GetFocusControl, &C::SetFocusControl)
          .Declare("ShowAccelChar", &C::GetShowAccelChar, &C::SetShowAccelChar, true)
          .Declare("Transparent", &C::GetTransparent, &C::SetTransparent, false)
          .Declare("WordWrap", &C::GetWordWrap, &C::SetWordWrap, false)
          .Build();
  return Info;
}

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TLabel>("TLabel")
          .PublishAll({"Align",          "Alignment",   "AutoSize",      "Caption",
                       "Color",          "DragCursor",  "DragMode",      "Enabled",
                       "FocusControl",   "Font",        "ParentColor",   "ParentFont",
                       "ParentShowHint", "PopupMenu",   "ShowAccelChar", "ShowHint",
                       "Transparent",    "Visible",     "WordWrap",      "OnClick",
                       "OnDblClick",     "OnDragDrop",  "OnDragOver",    "OnEndDrag",
                       "OnMouseDown",    "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle.Include(csOpaque);
  FParentColor = true; // a label shows on its parent's background
  FWidth = 65;
  FHeight = 17;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (Value)
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
  inherited::Loaded();
  AdjustBounds();
}

int TCustomLabel::LineWidth(TCanvas* Canvas, const std::string& Line) const {
  return CaptionWidth(Canvas, TShownCaption(Line, FShowAccelChar));
}

std::vector<std::string> TCustomLabel::Lines(TCanvas* Canvas) const {
  std::vector<std::string> paragraphs;
  std::string text = GetText();
  // A line ends at CR, LF or CR LF; a caption of one line is kept whole. The
  // ends are found in one pass over the bytes (find_first_of would search its
  // set of two for each byte).
  const auto isEnd = [](char C) { return C == '\r' || C == '\n'; };
  for (std::size_t start = 0;;) {
    const std::size_t end = std::size_t(
        std::find_if(text.begin() + std::ptrdiff_t(start), text.end(), isEnd) - text.begin());
    if (end == text.size()) {
      paragraphs.push_back(start == 0 ? std::move(text) : text.substr(start));
      break;
    }
    paragraphs.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  if (!FWordWrap) return paragraphs;

  // Greedy breaking between words; a word wider than the label keeps a line of its own.
  std::vector<std::string> lines;
  for (const std::string& para : paragraphs) {
    std::string line;
    std::size_t pos = 0;
    while (pos <= para.size()) {
      std::size_t end = para.find(' ', pos);
      if (end == std::string::npos) end = para.size();
      std::string word = para.substr(pos, end - pos);
      std::string candidate = line.empty() ? word : line + ' ' + word;
      if (!line.empty() && LineWidth(Canvas, candidate) > FWidth) {
        lines.push_back(std::move(line));
        line = std::move(word);
      } else {
        line = std::move(candidate);
      }
      pos = end + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || IsLoading()) return;
  TScreenMeasure measure(FFont);
  TCanvas* canvas = measure.Canvas();
  std::vector<std::string> lines = Lines(canvas);
  int width = 0;
  for (const std::string& line : lines)
    width = std::max(width, LineWidth(canvas, line));
  // An empty caption keeps the label a blank wide, so it can still be found and clicked.
  if (width == 0) width = canvas->TextWidth(" ");
  int height = LineHeight(canvas) * int(lines.size());
  if (FWordWrap) width = FWidth;
  // A text beyond the largest window shows what fits.
  width = std::min(width, MaxWindowExtent);
  height = std::min(height, MaxWindowExtent);
  int left = FLeft;
  if (FAlignment == taRightJustify && !FWordWrap)
    left = std::max(FLeft + FWidth - width, -MaxWindowCoord); // the right edge stays
  SetBounds(Integer(left), FTop, Integer(width), Integer(height));
}

void TCustomLabel::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect client = GetClientRect();
  if (!FTransparent) {
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(FColor);
    canvas->FillRect(client);
  }
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->SetFont(FFont);
  int lineHeight = LineHeight(canvas);
  int y = 0;
  for (std::string& line : Lines(canvas)) {
    const TShownCaption shown(std::move(line), FShowAccelChar);
    int x = 0;
    if (FAlignment != taLeftJustify) {
      const int w = CaptionWidth(canvas, shown);
      x = FAlignment == taRightJustify ? client.Right - w : (client.Right - w) / 2;
    }
    if (!FEnabled)
      DrawEngraved(canvas, x, y, shown);
    else
      DrawCaption(canvas, x, y, shown);
    y += lineHeight;
  }
}

void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    CMDialogChar(Message);
    return;
  }
  inherited::Dispatch(Message);
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
  if (FFocusControl && IsEnabledInParents() && FShowAccelChar &&
      IsAccel(Char(Message.WParam), GetText()) && FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    Message.Result = 1;
  }
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  AdjustBounds();
}

// ---- TButtonControl ----

const TClassInfo& TButtonControl::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TButtonControl>("TButtonControl").Build();
  return Info;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TCanvas) {
  // The window clicks by itself; the control's own click on mouse-up would be a second one.
  ControlStyle = {csSetCaption, csOpaque, csDoubleClicks};
  FTabStop = true;
}

TButtonControl::~TButtonControl() {
  delete FCanvas;
}

void TButtonControl::SetPressed(bool Value) {
  if (FPressed == Value) return;
  FPressed = Value;
  Invalidate();
}

// The button kind of window: it paints itself, presses and clicks.
void TButtonControl::DefaultWindowProc(TMessage& Message) {
  switch (Message.Msg) {
  case WM_PAINT: {
    TPaintScope paint(FHandle, Message);
    FCanvas->SetHandle(paint.DC());
    try {
      PaintButton(FCanvas);
    } catch (...) {
      FCanvas->SetHandle(0);
      throw;
    }
    FCanvas->SetHandle(0);
    return;
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: // a quick second press is one more press, not a double click
    // The focus first. When an exit handler elsewhere keeps the focus (it
    // takes it back, or shows a dialog), the press ends there and the button
    // does not click: a check that refuses the exit also stops the click.
    if (::GetFocus() != FHandle) SetFocus();
    if (::GetFocus() != FHandle || GetKeyState(VK_LBUTTON) >= 0) return;
    SetCapture(FHandle);
    FTracking = true;
    SetPressed(true);
    return;
  case WM_MOUSEMOVE:
    if (FTracking)
      SetPressed(
          PtInRect(GetClientRect(), Point(LParamX(Message.LParam), LParamY(Message.LParam))));
    return;
  case WM_LBUTTONUP: {
    if (!FTracking) return;
    FTracking = false;
    bool inside =
        PtInRect(GetClientRect(), Point(LParamX(Message.LParam), LParamY(Message.LParam)));
    if (GetCapture() == FHandle) ReleaseCapture();
    SetPressed(false);
    if (inside) Click();
    return;
  }
  case WM_KEYDOWN:
    if (Message.WParam == VK_SPACE && !FTracking) SetPressed(true);
    return;
  case WM_KEYUP:
    if (Message.WParam == VK_SPACE && FPressed && !FTracking) {
      SetPressed(false);
      Click();
    }
    return;
  case WM_CHAR:
    // A button takes no characters: a letter is an accelerator of its form, as in a dialog.
    if (Message.WParam != U' ')
      if (TCustomForm* form = GetParentForm(this))
        Message.Result = form->Perform(CM_DIALOGCHAR, Message.WParam, 0);
    return;
  case WM_SETFOCUS:
    Invalidate();
    return;
  case WM_KILLFOCUS:
    if (FTracking && GetCapture() == FHandle) ReleaseCapture();
    FTracking = false;
    SetPressed(false);
    Invalidate();
    return;
  default:
    inherited::DefaultWindowProc(Message);
  }
}

// ---- TButton ----

const TClassInfo& TButton::StaticClass() {
  using C = TButton;
  static const TClassInfo Info =
      TClassBuilder<C>("TButton")
          .Publish("Cancel", &C::GetCancel, &C::SetCancel, false)
          .PublishAll({"Caption"})
          .Publish("Default", &C::GetDefault, &C::SetDefault, false)
          .PublishAll({"DragCursor", "DragMode", "Enabled", "Font"})
          .Publish("ModalResult", &C::GetModalResult, &C::SetModalResult, TModalResult(mrNone))
          .PublishAll({"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"})
          .Publish("TabStop", true)
          .PublishAll({"Visible", "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
                       "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                       "OnMouseUp"})
          .Build();
  return Info;
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FWidth = 75;
  FHeight = 25;
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  // Whether Enter clicks it now depends on the button that has the focus, if any.
  TCustomForm* form = GetParentForm(this);
  TWinControl* focused = form ? form->GetActiveControl() : nullptr;
  FActive = dynamic_cast<TButton*>(focused) ? focused == this : FDefault;
  Invalidate();
}

void TButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  inherited::Click();
}

void TButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
  bool active = dynamic_cast<TButton*>(focused) ? focused == this : FDefault;
  if (active != FActive) {
    FActive = active;
    Invalidate();
  }
  inherited::CMFocusChanged(Message);
}

void TButton::CMDialogKey(TMessage& Message) {
  bool wanted =
      (Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel);
  if (wanted && GetKeyState(VK_MENU) >= 0 && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  inherited::CMDialogKey(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
  if (IsAccel(Char(Message.WParam), GetText()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  inherited::CMDialogChar(Message);
}

// The classic push button: a raised two-pixel bevel, with a black frame
// around it while Enter would click it; pushed in, a flat shadow frame with
// the caption one pixel down and right; a dotted rectangle when focused.
void TButton::PaintButton(TCanvas* Canvas) {
  TRect r = GetClientRect();
  bool focused = Focused();
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetBrush()->SetColor(clBtnFace);
  Canvas->FillRect(r);
  if (FActive || focused) {
    Canvas->GetBrush()->SetColor(clWindowFrame);
    Canvas->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  int shift = 0;
  if (GetPressed()) {
    Canvas->GetBrush()->SetColor(clBtnShadow);
    Canvas->FrameRect(r);
    InflateRect(r, -1, -1);
    shift = 1;
  } else {
    Frame3D(Canvas, r, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(Canvas, r, cl3DLight, clBtnShadow, 1);
  }

  Canvas->SetFont(FFont);
  Canvas->GetBrush()->SetStyle(bsClear);
  const TShownCaption caption(GetText());
  int x = (FWidth - CaptionWidth(Canvas, caption)) / 2 + shift;
  int y = (FHeight - LineHeight(Canvas)) / 2 + shift;
  if (IsEnabledInParents())
    DrawCaption(Canvas, x, y, caption);
  else
    DrawEngraved(Canvas, x, y, caption);

  if (focused) {
    TRect f = GetClientRect();
    InflateRect(f, -4, -4);
    DrawFocusRect(Canvas->GetHandle(), f);
  }
}

// ---- TCustomGroupBox ----

const TClassInfo& TCustomGroupBox::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TCustomGroupBox>("TCustomGroupBox").Build();
  return Info;
}

const TClassInfo& TGroupBox::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TGroupBox>("TGroupBox")
          .PublishAll({"Align", "Caption"})
          .Publish("Color", clBtnFace)
          .PublishAll({"Ctl3D",       "DragCursor",  "DragMode",    "Enabled",        "Font",
                       "ParentColor", "ParentCtl3D", "ParentFont",  "ParentShowHint", "PopupMenu",
                       "ShowHint",    "TabOrder",    "TabStop",     "Visible",        "OnClick",
                       "OnDblClick",  "OnDragDrop",  "OnDragOver",  "OnEndDrag",      "OnEnter",
                       "OnExit",      "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                  csSetCaption,      csOpaque,       csDoubleClicks};
  FColor = clBtnFace;
  FParentColor = true; // on a form or panel it takes the colour of what holds it
  FWidth = 185;
  FHeight = 105;
}

void TCustomGroupBox::AlignControls(TControl* AControl, TRect& Rect) {
  TScreenMeasure measure(FFont);
  Rect.Top += LineHeight(measure.Canvas());
  InflateRect(Rect, -2, -2);
  inherited::AlignControls(AControl, Rect);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect client = GetClientRect();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(client);
  canvas->SetFont(FFont);
  int h = LineHeight(canvas);

  // The etched frame: a light line inside a shadow line, its top through the caption's middle.
  TRect frame = Rect(0, h / 2 - 1, client.Right, client.Bottom);
  if (FCtl3D) {
    TRect light = frame;
    ++light.Left;
    ++light.Top;
    canvas->GetBrush()->SetColor(clBtnHighlight);
    canvas->FrameRect(light);
    --frame.Right;
    --frame.Bottom;
    canvas->GetBrush()->SetColor(clBtnShadow);
  } else {
    canvas->GetBrush()->SetColor(clWindowFrame);
  }
  canvas->FrameRect(frame);

  const TShownCaption caption(GetText());
  if (caption.Text.empty()) return;
  int w = CaptionWidth(canvas, caption);
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(Rect(6, 0, 8 + w + 2, h));
  canvas->GetBrush()->SetStyle(bsClear);
  if (IsEnabledInParents())
    DrawCaption(canvas, 8, 0, caption);
  else
    DrawEngraved(canvas, 8, 0, caption);
}

// Its accelerator moves the focus to the first control inside.
void TCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(Char(Message.WParam), GetText()) && CanFocus()) {
    SelectNext(nullptr, true, true);
    Message.Result = 1;
    return;
  }
  inherited::CMDialogChar(Message);
}

namespace {
const TRegisterClasses StdCtrlsClasses{&TLabel::StaticClass(), &TButton::StaticClass(),
                                       &TGroupBox::StaticClass()};
} // namespace
