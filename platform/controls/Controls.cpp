#include "Controls.h"

#include "Forms.h"
#include "Lists.h"
#include "SysUtils.h"
#include "Utf8.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <optional>

// ---- Cursors ----

namespace {

// clang-format off
const std::pair<TCursor, const char*> CursorNames[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
    {crIBeam, "crIBeam"}, {crSize, "crSize"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"}, {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"}, {crNo, "crNo"},
    {crAppStart, "crAppStart"}, {crHelp, "crHelp"}, {crHandPoint, "crHandPoint"},
};
// clang-format on

bool CursorToInt(std::string_view Ident, std::int64_t& Value) {
  // Names match without regard to case. For an unknown name Value is left untouched and the result
  // is false.
  for (auto& [c, n] : CursorNames)
    if (SameText(Ident, n)) {
      Value = c;
      return true;
    }
  return false;
}

bool IntToCursor(std::int64_t Value, std::string& Ident) {
  // A number without a name returns false and leaves Ident as it was.
  for (auto& [c, n] : CursorNames)
    if (c == Value) {
      Ident = n;
      return true;
    }
  return false;
}

// Windowed controls by their window, for the window procedure.
std::map<HWND, TWinControl*>& WindowControls() {
  // As a local static the map exists from the first call on, whatever the order of static
  // initialisation.
  static std::map<HWND, TWinControl*> Map;
  return Map;
}

// Lends a control's canvas the context of one paint and takes it back however
// the paint ends, so that the canvas never keeps a context that is gone.
class TCanvasPaintScope {
public:
  TCanvasPaintScope(TCanvas* Canvas, HDC DC) : FCanvas(Canvas) { FCanvas->SetHandle(DC); }
  ~TCanvasPaintScope() { FCanvas->SetHandle(0); }
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

private:
  TCanvas* FCanvas;
};

} // namespace

// What a form file may give a control's position and extent: the window
// manager's limits (in the 16-bit profile, positions are the whole Integer).
const TTypeInfo* PositionTypeInfo() {
  static const TTypeInfo* Info =
      Profile::Is16Bit ? IntegerTypeInfo()
                       : MakeIntegerTypeInfo("Integer", -MaxWindowCoord, MaxWindowCoord);
  return Info;
}
const TTypeInfo* ExtentTypeInfo() {
  // Extents start at 0, so a negative width or height is refused, while positions may be negative.
  static const TTypeInfo* Info = MakeIntegerTypeInfo("Integer", 0, MaxWindowExtent);
  return Info;
}

namespace {

void CheckBound(const TControl& Control, const char* What, int Value, const TTypeInfo& Range) {
  // Both ends of the range are allowed. A control without a name is reported by its class name.
  if (Value >= Range.MinValue && Value <= Range.MaxValue) return;
  const std::string name = Control.GetName().empty() ? Control.ClassName() : Control.GetName();
  throw EInvalidOperation(Format("%s %s of %s is out of range (%s..%s)",
                                 {What, std::to_string(Value), name, std::to_string(Range.MinValue),
                                  std::to_string(Range.MaxValue)}));
}

} // namespace

const TTypeInfo* TTypeInfoOf<TCursor>::Get() {
  static const TTypeInfo* Info =
      MakeIdentIntTypeInfo("TCursor", -32768, 32767, CursorToInt, IntToCursor);
  return Info;
}

TShiftState KeyboardShiftState() {
  TShiftState s;
  // GetKeyState returns a negative number while the key is down; VK_MENU is the Alt key.
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState MouseShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  // The key flags of a mouse message carry Shift, Ctrl and the buttons but not Alt, so Alt is read
  // from the keyboard.
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// ---- TControl ----

const TClassInfo& TControl::StaticClass() {
  using C = TControl;
  static const TClassInfo Info =
      TClassBuilder<C>("TControl")
          .Publish("Left", &C::GetLeft, &C::SetLeft)
          .WithType(PositionTypeInfo())
          .Dump("left")
          .Publish("Top", &C::GetTop, &C::SetTop)
          .WithType(PositionTypeInfo())
          .Dump("top")
          .Publish("Width", &C::GetWidth, &C::SetWidth)
          .WithType(ExtentTypeInfo())
          .Dump("width")
          .Publish("Height", &C::GetHeight, &C::SetHeight)
          .WithType(ExtentTypeInfo())
          .Dump("height")
          .Publish("Cursor", &C::GetCursor, &C::SetCursor, crDefault)
          .Publish("Hint", &C::GetHint, &C::SetHint)
          .Declare("Align", &C::GetAlign, &C::SetAlign, alNone)
          .Declare("Caption", &C::GetCaption, &C::SetCaption)
          .Declare("Color", &C::GetColor, &C::SetColor, clWindow,
                   [](C* c) { return !c->FParentColor; })
          .Dump("color")
          .Declare("DragCursor", &C::GetDragCursor, &C::SetDragCursor, crDrag)
          .Declare("DragMode", &C::GetDragMode, &C::SetDragMode, dmManual)
          .Declare("Enabled", &C::GetEnabled, &C::SetEnabled, true)
          .Dump("enabled")
          .Declare("Font", &C::GetFont, &C::SetFont, NoDefault,
                   [](C* c) { return !c->FParentFont; })
          .Declare("ParentColor", &C::GetParentColor, &C::SetParentColor, true)
          .Declare("ParentFont", &C::GetParentFont, &C::SetParentFont, true)
          .Declare("ParentShowHint", &C::GetParentShowHint, &C::SetParentShowHint, true)
          .Declare("PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu)
          .Declare("ShowHint", &C::GetShowHint, &C::SetShowHint, NoDefault,
                   [](C* c) { return !c->FParentShowHint; })
          .Declare("Text", &C::GetText, &C::SetText)
          .Dump("text")
          .Declare("Visible", &C::GetVisible, &C::SetVisible, true)
          .Dump("visible")
          .Declare("OnClick", &C::GetOnClick, &C::SetOnClick)
          .Declare("OnDblClick", &C::GetOnDblClick, &C::SetOnDblClick)
          .Declare("OnDragDrop", &C::GetOnDragDrop, &C::SetOnDragDrop)
          .Declare("OnDragOver", &C::GetOnDragOver, &C::SetOnDragOver)
          .Declare("OnEndDrag", &C::GetOnEndDrag, &C::SetOnEndDrag)
          .Declare("OnMouseDown", &C::GetOnMouseDown, &C::SetOnMouseDown)
          .Declare("OnMouseMove", &C::GetOnMouseMove, &C::SetOnMouseMove)
          .Declare("OnMouseUp", &C::GetOnMouseUp, &C::SetOnMouseUp)
          .Build();
  return Info;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont) {
  // Perform, MainWndProc and Broadcast call WindowProc rather than WndProc, so a function put in
  // its place sees the messages first.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // A change made directly on the font object is noticed too: it comes back through FontChanged.
  FFont->SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
}

TControl::~TControl() {
  // The derived parts are already destroyed, so virtual calls that RemoveControl makes on this
  // object reach TControl's own versions.
  if (FParent) FParent->RemoveControl(this);
  delete FFont;
}

// Beyond the window manager's limits a control's pixels would not fit in
// memory and sums of its coordinates would overflow: refused, never cut.
void TControl::CheckBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) const {
  CheckBound(*this, "Left", ALeft, *PositionTypeInfo());
  CheckBound(*this, "Top", ATop, *PositionTypeInfo());
  CheckBound(*this, "Width", AWidth, *ExtentTypeInfo());
  CheckBound(*this, "Height", AHeight, *ExtentTypeInfo());
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The check comes before any field is touched, so an exception leaves the old bounds whole.
  CheckBounds(ALeft, ATop, AWidth, AHeight);
  // The old area and, after the fields change, the new one are both marked for repaint. Erasing is
  // asked for even for an opaque control, because the area it leaves must show the background
  // again.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  InvalidateControl(FVisible, false);
  // An aligned control does not decide its own place, so the parent lays out again. When the
  // parent is itself placing this control, its Realign returns at once.
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::ChangeScale(int M, int D) {
  // Edges are scaled, not extents, so that controls side by side stay so. A
  // value beyond what an Integer holds is held at its limit, for the bounds'
  // check to refuse, never wrapped into another value.
  auto fit = [](int V) {
    return Integer(std::clamp<int>(V, std::numeric_limits<Integer>::min(),
                                   std::numeric_limits<Integer>::max()));
  };
  const int left = MulDiv(FLeft, M, D), top = MulDiv(FTop, M, D);
  SetBounds(fit(left), fit(top), fit(MulDiv(FLeft + FWidth, M, D) - left),
            fit(MulDiv(FTop + FHeight, M, D) - top));
  if (!FParentFont) FFont->SetHeight(Integer(MulDiv(FFont->GetHeight(), M, D)));
}

void TControl::SetClientWidth(Integer Value) {
  // The frame's share is added to the wanted client width: with a width of 200 and a client width
  // of 196, asking for 100 sets 104.
  SetWidth(Integer(Value + FWidth - GetClientWidth()));
}
void TControl::SetClientHeight(Integer Value) {
  SetHeight(Integer(Value + FHeight - GetClientHeight()));
}

TPoint TControl::ClientOrigin() const {
  TPoint p = FParent ? FParent->ClientOrigin() : TPoint{};
  return Point(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) const {
  // A windowless control's client origin is relative to its parent's window;
  // the top of the chain (a form) adds where its client area is on the screen.
  if (!FParent) {
    TPoint origin = ClientOrigin();
    return Point(origin.X + P.X, origin.Y + P.Y);
  }
  const TPoint offset = ClientOffset();
  // One step up the chain: with FLeft = 10, an offset of 2 and P.X = 5, the point is at 17 in the
  // parent's client area.
  TPoint origin{FLeft + offset.X + P.X, FTop + offset.Y + P.Y};
  return FParent->ClientToScreen(origin);
}

TPoint TControl::ScreenToClient(TPoint P) const {
  // The mapping is a plain shift, so the screen position of client point (0, 0) is enough to
  // reverse it.
  TPoint zero = ClientToScreen(TPoint{});
  return Point(P.X - zero.X, P.Y - zero.Y);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // Leaving the old parent first keeps the control in one list of children at a time. A null
  // AParent just takes it out.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  // Changing to alNone needs this as well, since the siblings may take over the room it gives up.
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // This hook runs while FVisible still has its old value.
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, WPARAM(Value), 0);
  // Hidden controls take no room in AlignControls, so showing or hiding an aligned one moves its
  // siblings.
  if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::Showing() const {
  return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::IsEnabledInParents() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor Value) {
  // Setting the colour it already has still counts for a control that follows its parent, because
  // it ends the following.
  if (FColor != Value || FParentColor) {
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // Switching on fetches the parent's colour at once; after switching off, the handler returns
  // without doing anything. During loading the parent's colour may not be final, so Loaded sends
  // the message instead. The font and hint setters work the same way.
  if (FParent && !IsLoading()) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(TFont* Value) {
  // FParentFont is not touched here: the font's OnChange leads to FontChanged, which clears it.
  FFont->Assign(Value);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (FParent && !IsLoading()) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  // The link to the parent is cut before the comparison, so an equal value also makes the setting
  // the control's own.
  FParentShowHint = false;
  if (FShowHint == Value) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (FParent && !IsLoading()) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetText(const std::string& Value) {
  // The comparison uses the text as ShortString returns it, so assigning the same long text twice
  // sends one message.
  std::string v = ShortString(Value);
  if (FText == v) return;
  FText = std::move(v);
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* Value) {
  FPopupMenu = Value;
  // The control does not own the menu. It asks to be told when the menu is freed, and Notification
  // then clears the pointer.
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetName(const std::string& NewName) {
  // A caption that still shows the old name follows the new one, as at design time.
  bool follow = ControlStyle.Contains(csSetCaption) && !IsLoading() && GetName() == GetText();
  // The comparison with the caption had to come first, because GetName gives the new name after
  // this call.
  inherited::SetName(NewName);
  if (follow) SetText(NewName);
}

void TControl::FontChanged(TObject*) {
  // Cleared for changes from the parent as well; CMParentFontChanged sets the flag again after its
  // copy.
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

TRect TControl::ParentAreaRect() const {
  return GetBoundsRect();
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  // A windowless control is drawn on its parent's window, so without that window there is nothing
  // to repaint.
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  TRect r = ParentAreaRect();
  // An opaque control covers its whole area, so the background need not be erased under it.
  InvalidateRect(FParent->FHandle, &r, !IsOpaque);
}

void TControl::Invalidate() {
  InvalidateControl(FVisible, ControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  // The call climbs through the parents until a windowed control updates its window.
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // The last entry is on top, being painted last and hit first. A windowed control must be raised
  // in the window manager too.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    BringWindowToTop(w->FHandle);
  Invalidate();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The message goes straight to the control, past the queue and the window manager, so this also
  // works for windowless controls and before a window exists. Result is 0 unless a handler sets
  // it.
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  if (IsDesigning())
    if (TCustomForm* form = GetParentForm(this))
      if (TDesigner* designer = form->GetDesigner();
          designer && designer->IsDesignMsg(this, Message))
        return;
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (ControlStyle.Contains(csCaptureMouse)) ControlState.Include(csLButtonDown);
    break;
  case WM_LBUTTONUP:
    ControlState.Exclude(csLButtonDown);
    break;
  default:
    break;
  }
  Dispatch(Message);
}

// Calls the handler of the first class that handles the message, by the
// message's number; any other message goes to DefaultHandler.
void TControl::Dispatch(TMessage& Message) {
  // Derived classes handle their own numbers and pass the rest on to the inherited Dispatch; what
  // nobody takes ends in DefaultHandler.
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
    WMLButtonDown(Message);
    break;
  case WM_LBUTTONUP:
    WMLButtonUp(Message);
    break;
  case WM_LBUTTONDBLCLK:
    WMLButtonDblClk(Message);
    break;
  case WM_RBUTTONDOWN:
    WMRButtonDown(Message);
    break;
  case WM_MOUSEMOVE:
    WMMouseMove(Message);
    break;
  case CM_ENABLEDCHANGED:
    CMEnabledChanged(Message);
    break;
  case CM_VISIBLECHANGED:
    CMVisibleChanged(Message);
    break;
  case CM_COLORCHANGED:
    CMColorChanged(Message);
    break;
  case CM_FONTCHANGED:
    CMFontChanged(Message);
    break;
  case CM_PARENTFONTCHANGED:
    CMParentFontChanged(Message);
    break;
  case CM_PARENTCOLORCHANGED:
    CMParentColorChanged(Message);
    break;
  case CM_PARENTSHOWHINTCHANGED:
    CMParentShowHintChanged(Message);
    break;
  case CM_SHOWHINTCHANGED:
    CMShowHintChanged(Message);
    break;
  case CM_TEXTCHANGED:
    CMTextChanged(Message);
    break;
  default:
    DefaultHandler(Message);
    break;
  }
}

// A windowless control has no window behaviour to fall back on; TWinControl overrides this.
void TControl::DefaultHandler(TMessage& Message) {}

// Mouse messages reach the default behaviour of the window first (a button
// window takes the focus and the capture), then the control's own events.
void TControl::WMLButtonDown(TMessage& Message) {
  DefaultHandler(Message);
  // Marks a press that began on this control. WMLButtonUp clicks when it finds the mark, so a
  // release after a press elsewhere does nothing.
  if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
  MouseDown(mbLeft, MouseShiftState(Message.WParam), LParamX(Message.LParam),
            LParamY(Message.LParam));
}

void TControl::WMLButtonDblClk(TMessage& Message) {
  DefaultHandler(Message);
  // The second press does not set csClicked, so its release raises no further click: the order is
  // down, Click, up, DblClick, down, up. MouseDown still hears of it, with ssDouble added.
  if (ControlStyle.Contains(csDoubleClicks)) DblClick();
  MouseDown(mbLeft, MouseShiftState(Message.WParam) + TShiftState{ssDouble},
            LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::WMLButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
  if (ControlState.Contains(csClicked)) {
    // The mark is cleared before Click runs, and a release outside ends the press without a click.
    // OnMouseUp follows OnClick.
    ControlState.Exclude(csClicked);
    if (PtInRect(GetClientRect(), Point(x, y))) Click();
  }
  MouseUp(mbLeft, MouseShiftState(Message.WParam), x, y);
}

void TControl::WMRButtonDown(TMessage& Message) {
  DefaultHandler(Message);
  MouseDown(mbRight, MouseShiftState(Message.WParam), LParamX(Message.LParam),
            LParamY(Message.LParam));
}

void TControl::WMMouseMove(TMessage& Message) {
  DefaultHandler(Message);
  MouseMove(MouseShiftState(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Events are raised from virtual methods so that a derived control can act before or after the
  // handler. TSpeedButton::MouseDown changes its state first, its MouseUp calls this class's
  // version first.
  FOnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  FOnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FOnMouseUp(this, Button, Shift, X, Y);
}
void TControl::Click() {
  FOnClick(this);
}
void TControl::DblClick() {
  FOnDblClick(this);
}

void TControl::CMEnabledChanged(TMessage&) {
  Invalidate();
}
void TControl::CMVisibleChanged(TMessage&) {
  // Visibility is passed as true because a control just hidden must still have its area repainted.
  // In that case the area is erased even if the control is opaque.
  InvalidateControl(true, FVisible && ControlStyle.Contains(csOpaque));
}
void TControl::CMColorChanged(TMessage&) {
  Invalidate();
}
void TControl::CMFontChanged(TMessage&) {
  Invalidate();
}
void TControl::CMTextChanged(TMessage&) {
  Invalidate();
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  // The copy runs through FontChanged, which sends CM_FONTCHANGED; a container passes the font on
  // to its own children that way.
  FFont->Assign(FParent->GetFont());
  FParentFont = true; // the assignment above was the parent's, not the developer's
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || !FParent) return;
  // SetColor clears FParentColor, so the flag is set again below. Because the flag is still set on
  // entry, SetColor announces even an equal colour.
  SetColor(FParent->GetColor());
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent || FShowHint == FParent->GetShowHint()) return;
  // Stored directly, since SetShowHint would cut the link to the parent. The comparison above
  // stops the cascade where nothing changes.
  FShowHint = FParent->GetShowHint();
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
  // A value that is not a windowed control is ignored, as it cannot hold children.
  if (auto* p = dynamic_cast<TWinControl*>(Value)) SetParent(p);
}

void TControl::Loaded() {
  inherited::Loaded();
  // Catches up on the messages held back during loading, now that the parent's values have been
  // read.
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
}

void TControl::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Str("parent", FParent ? FParent->GetName() : "");
  // The font's colour alone, of the whole published font.
  Writer.Str("fontColor", ColorToString(FFont->GetColor()));
}

// ---- TWinControl ----

const TClassInfo& TWinControl::StaticClass() {
  using C = TWinControl;
  static const TClassInfo Info =
      TClassBuilder<C>("TWinControl")
          .Publish("HelpContext", &C::GetHelpContext, &C::SetHelpContext, LongInt(0))
          .Publish("TabStop", &C::GetTabStop, &C::SetTabStop, false)
          .Declare("Ctl3D", &C::GetCtl3D, &C::SetCtl3D, NoDefault,
                   [](C* c) { return !c->FParentCtl3D; })
          .Declare("ParentCtl3D", &C::GetParentCtl3D, &C::SetParentCtl3D, true)
          .Declare("TabOrder", &C::GetTabOrder, &C::SetTabOrder, Integer(-1))
          .Declare("OnEnter", &C::GetOnEnter, &C::SetOnEnter)
          .Declare("OnExit", &C::GetOnExit, &C::SetOnExit)
          .Declare("OnKeyDown", &C::GetOnKeyDown, &C::SetOnKeyDown)
          .Declare("OnKeyPress", &C::GetOnKeyPress, &C::SetOnKeyPress)
          .Declare("OnKeyUp", &C::GetOnKeyUp, &C::SetOnKeyUp)
          .Declare("OnResize", &C::GetOnResize, &C::SetOnResize)
          .Build();
  return Info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// A windowed control frees its children with it, and they go first, while it
// is still whole: a child's destruction may still ask its parent (its place,
// its form's focus).
TWinControl::~TWinControl() {
  if (TCustomForm* form = GetParentForm(this); form && form != this)
    form->DefocusControl(this, true);
  // Out of the parent's tab order now: by the time TControl's destructor
  // leaves the parent, this is no longer a windowed control to find there.
  if (FParent) {
    FParent->DropFromTabList(this);
    FParent->DropFocusHearer(this);
  }
  // The window goes first, and its children's with it: the area it leaves is
  // repainted once, not once a child, and a child freed after it has no
  // window left to take down or repaint.
  const bool hadWindow = FHandle != 0;
  DestroyHandle();
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    RemoveControl(c);
    delete c;
  }
  // Its window took the area under it along: it leaves the parent (in
  // TControl's destructor) as a hidden control, which asks no repaint again.
  if (hadWindow) FVisible = false;
}

TWinControl* TWinControl::FindControl(HWND Wnd) {
  auto& map = WindowControls();
  // Windows that belong to no control, or whose control has let go of its handle, give null.
  auto it = map.find(Wnd);
  return it == map.end() ? nullptr : it->second;
}

HWND TWinControl::GetHandle() {
  // Asking for the handle creates the window if needed, and the parents' windows with it. Code
  // that merely wants to know whether there is one tests FHandle.
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TWinControl::CreateParams(TCreateParams& Params) {
  // GetHandle creates the parent's window first if it does not exist yet. A child is created
  // visible when FVisible is set, while a top-level window starts hidden and is shown later by
  // UpdateShowing. The user data set below is how MainWndProc finds the control.
  Params.Parent = FParent ? FParent->GetHandle() : 0;
  // Every windowed control paints its whole rectangle, so a parent leaves
  // its children's rectangles out of its own painting.
  Params.Style = std::uint32_t(WS_CLIPCHILDREN) | (FParent ? std::uint32_t(WS_CHILD) : 0u) |
                 (FVisible && FParent ? std::uint32_t(WS_VISIBLE) : 0u) |
                 (FEnabled ? 0u : std::uint32_t(WS_DISABLED)) |
                 (FTabStop ? std::uint32_t(WS_TABSTOP) : 0u);
  Params.Bounds = GetBoundsRect();
  Params.Caption = FText;
  Params.WndProc = &TWinControl::MainWndProc;
  Params.UserData = this;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A message sent during creation can already reach the control through the user data while
  // FHandle is still 0; csCreating marks that time.
  ControlState.Include(csCreating);
  FHandle = ::CreateWindow(params);
  ControlState.Exclude(csCreating);
  if (!FHandle) throw EInvalidOperation("Error creating window");
  WindowControls()[FHandle] = this;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  // Creating the parent's window makes its CreateHandle loop over the children, this control among
  // them.
  if (FParent) FParent->HandleNeeded();
  if (FHandle) return; // the parent's creation made ours
  CreateWnd();
  // Windows of children added before this one existed are made now, and each makes those below it
  // in turn.
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
}

// The window manager destroys the child windows with their parent; each
// control lets go of its handle before that, so that none is used once gone.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Kept aside because ForgetHandles sets FHandle to 0 before the window is destroyed.
  HWND h = FHandle;
  ForgetHandles();
  ::DestroyWindow(h);
}

void TWinControl::ForgetHandles() {
  // The whole subtree is cleared, deepest first, and leaves the map too. With FHandle at 0 a later
  // GetHandle builds the windows anew.
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle) w->ForgetHandles();
  WindowControls().erase(FHandle);
  FHandle = 0;
}

LRESULT TWinControl::MainWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Each control's window carries the control as its user data (CreateParams).
  TWinControl* control = static_cast<TWinControl*>(GetWindowUserData(Wnd));
  if (!control) return 0;
  TMessage m{Msg, WParam, LParam, 0};
  // An exception must not pass through the window manager's code that called here. The application
  // reports it, and the caller gets the result as far as it was set.
  try {
    control->WindowProc(m);
  } catch (...) {
    Application->HandleException(control);
  }
  return m.Result;
}

void TWinControl::InsertControl(TControl* Control) {
  Control->FParent = this;
  FControls.push_back(Control);
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    AddToTabList(w, FTabList.size());
    if (w->LeadsToFocusHearers()) AddFocusHearer(w);
    if (FHandle) w->HandleNeeded();
  }
  Control->Invalidate();
  if (!IsLoading() && !Control->IsLoading()) {
    Control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    Control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    Control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (auto* w = dynamic_cast<TWinControl*>(Control)) w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
  }
  if (Control->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* Control) {
  if (TCustomForm* form = GetParentForm(this))
    if (auto* w = dynamic_cast<TWinControl*>(Control)) form->DefocusControl(w, true);
  Control->Invalidate();
  if (FMouseControl == Control) FMouseControl = nullptr;
  EraseFromEnd(FControls, Control);
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    DropFromTabList(w);
    DropFocusHearer(w);
    w->DestroyHandle();
  }
  Control->FParent = nullptr;
  if (Control->FAlign != alNone) Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  // A control counts as containing itself; a null Control gives false.
  for (const TControl* c = Control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled) const {
  // Searching from the back finds the topmost control first. A disabled one is passed over unless
  // AllowDisabled is set, so the one beneath it can be found.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (c->FVisible && (AllowDisabled || c->FEnabled) && PtInRect(c->GetBoundsRect(), P)) return c;
  }
  return nullptr;
}

// The place among the siblings that form files number: a parent's own parts
// (sub-components) are not counted, so that a control reads back to the
// number it was written with whether the parts exist (at run time) or not.
// Among siblings with no such part, the usual case, it is the place in the
// tab list, which a form of many controls writes without a walk for each.
Integer TWinControl::GetTabOrder() const {
  if (!FParent) return -1;
  const auto& list = FParent->FTabList;
  if (FTabPos >= list.size() || list[FTabPos] != this) return -1;
  // Owners make their parts sub-components before they give them a parent.
  assert(FParent->FTabSubComponents ==
         std::size_t(std::count_if(list.begin(), list.end(),
                                   [](const TWinControl* w) { return w->IsSubComponent(); })));
  if (FParent->FTabSubComponents == 0) return Integer(FTabPos);
  Integer order = 0;
  for (std::size_t i = 0; i < FTabPos; ++i)
    if (!list[i]->IsSubComponent()) ++order;
  return order;
}

// Before the sibling that holds that number now, or last.
void TWinControl::SetTabOrder(Integer Value) {
  if (IsLoading()) FReadTabOrder = Value;
  if (!FParent) return;
  auto& list = FParent->FTabList;
  if (FTabPos >= list.size() || list[FTabPos] != this) return;
  FParent->DropFromTabList(this);
  std::size_t pos = 0;
  for (Integer counted = 0; pos < list.size(); ++pos) {
    if (list[pos]->IsSubComponent()) continue;
    if (Value >= 0 && counted == Value) break;
    ++counted;
  }
  FParent->AddToTabList(this, pos);
}

void TWinControl::AddToTabList(TWinControl* Control, std::size_t Pos) {
  FTabList.insert(FTabList.begin() + std::ptrdiff_t(Pos), Control);
  Control->FTabCountedSub = Control->IsSubComponent();
  FTabSubComponents += Control->FTabCountedSub;
  NumberTabs(Pos);
}

void TWinControl::DropFromTabList(TWinControl* Control) {
  const std::size_t pos = Control->FTabPos;
  if (pos >= FTabList.size() || FTabList[pos] != Control) return;
  FTabList.erase(FTabList.begin() + std::ptrdiff_t(pos));
  FTabSubComponents -= Control->FTabCountedSub;
  NumberTabs(pos);
}

void TWinControl::NumberTabs(std::size_t From) {
  for (std::size_t i = From; i < FTabList.size(); ++i)
    FTabList[i]->FTabPos = i;
}

TWinControl* TWinControl::TabNeighbour(TWinControl* Control, bool GoForward) const {
  auto last = [](TWinControl* C) {
    while (!C->FTabList.empty())
      C = C->FTabList.back();
    return C;
  };
  if (GoForward) {
    if (!Control->FTabList.empty()) return Control->FTabList.front();
    for (const TWinControl* c = Control; c != this; c = c->FParent) {
      const auto& siblings = c->FParent->FTabList;
      if (c->FTabPos + 1 < siblings.size()) return siblings[c->FTabPos + 1];
    }
    return const_cast<TWinControl*>(this);
  }
  if (Control == this) return last(Control);
  if (Control->FTabPos > 0) return last(Control->FParent->FTabList[Control->FTabPos - 1]);
  return Control->FParent;
}

void TWinControl::SetTabStop(bool Value) {
  FTabStop = Value;
}

// Visible and enabled up to its form; the form itself may still be hidden.
bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (const TControl* c = this; c && c != form; c = c->FParent)
    if (!c->FVisible || !c->FEnabled) return false;
  return true;
}

bool TWinControl::Focused() const {
  // The first test is needed because GetFocus returns 0 when nothing has the focus, which would
  // match a control without a window.
  return FHandle != 0 && ::GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
  // With a form the form moves the focus, so that its own record stays in step. Without one the
  // window manager is asked directly, and the control must be showing.
  if (TCustomForm* form = GetParentForm(this))
    form->FocusControl(this);
  else if (Showing())
    ::SetFocus(GetHandle());
  else
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  // Depth first: a container comes before its contents and these before its next sibling. A
  // holding a1 and a2, followed by B, gives A, a1, a2, B.
  for (TWinControl* w : FTabList) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

// A walk of the tab order from the current control, which costs what it
// passes over and nothing for the rest of the form.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  auto* self = const_cast<TWinControl*>(this);
  TWinControl* start =
      CurControl && CurControl != this && ContainsControl(CurControl) ? CurControl : self;
  for (TWinControl* c = TabNeighbour(start, GoForward); c != start;
       c = TabNeighbour(c, GoForward)) {
    if (c == this) continue;
    if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this))
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // The last argument is the opposite of CheckTabStop: a search by tab stops takes in nested
  // controls, any other stays among direct children. Without a candidate the focus stays where it
  // is.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    next->SetFocus();
}

void TWinControl::SetCtl3D(bool Value) {
  // As with the colour, an equal value still counts while the control follows its parent.
  if (FCtl3D == Value && !FParentCtl3D) return;
  FCtl3D = Value;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (FParent && !IsLoading()) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::ChangeScale(int M, int D) {
  for (TControl* c : std::vector<TControl*>(FControls))
    c->ChangeScale(M, D);
  inherited::ChangeScale(M, D);
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  bool resized = AWidth != FWidth || AHeight != FHeight;
  if (ALeft == FLeft && ATop == FTop && !resized) return;
  // Refused bounds throw here, before the fields or the window change.
  CheckBounds(ALeft, ATop, AWidth, AHeight);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // No separate repaint is asked for: the last argument of MoveWindow has the window repainted.
  if (FHandle) {
    TCreateParams params; // the window's bounds, as a top-level form places its client area
    CreateParams(params);
    const TRect& r = params.Bounds;
    ::MoveWindow(FHandle, r.Left, r.Top, r.Width(), r.Height(), true);
  }
  if (FParent && FAlign != alNone) FParent->Realign();
  // A mere move leaves the children's places within this control unchanged, so they are not laid
  // out again.
  if (resized) {
    if (!FHandle) Realign(); // with a window, WM_SIZE does this
    // With a window WMSize raises OnResize, so raising it here as well would report one change
    // twice.
    if (!IsLoading() && !FHandle) Resize();
  }
}

void TWinControl::Invalidate() {
  // Marks the control's own window, unlike the base class, which marks an area of the parent's.
  if (FHandle) InvalidateRect(FHandle, nullptr, true);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

bool TWinControl::Showing() const {
  if (!FVisible) return false;
  // Without a parent this is the top of its tree and its own flag decides, whereas a windowless
  // control without a parent is not showing.
  return FParent ? FParent->Showing() : true;
}

TPoint TWinControl::ClientOrigin() const {
  TPoint p{};
  // An existing window is asked where it is; before that the position is summed up through the
  // parents. With neither window nor parent the result is (0, 0).
  if (FHandle)
    ::ClientToScreen(FHandle, p);
  else if (FParent) {
    p = FParent->ClientOrigin();
    p.X += FLeft + ClientOffset().X;
    p.Y += FTop + ClientOffset().Y;
  }
  return p;
}

void TWinControl::UpdateShowing() {
  // Without a window nothing is lost: a child's visibility goes into the style when the window is
  // created.
  if (FHandle) ::ShowWindow(FHandle, FVisible);
}

void TWinControl::Realign() {
  // csAlignmentNeeded serves as a busy mark. SetBounds on an aligned child calls back here during
  // the layout, and that inner call must return or the layout would recurse. A layout skipped
  // while loading is made up for in Loaded.
  if (IsLoading() || ControlState.Contains(csAlignmentNeeded)) return;
  ControlState.Include(csAlignmentNeeded);
  TRect r = GetClientRect();
  try {
    AlignControls(nullptr, r);
  } catch (...) {
    // The mark must go on failure too, or later calls would return without laying anything out.
    ControlState.Exclude(csAlignmentNeeded);
    throw;
  }
  ControlState.Exclude(csAlignmentNeeded);
}

void TWinControl::AlignControls(TControl* AControl, TRect& R) {
  // The order of the passes settles who gets the corners. In an area of 200 by 100, a top control
  // 20 high gets 200 by 20, a left one 50 wide then gets 50 by 80 below it, and the client control
  // gets the remaining 150 by 80 at (50, 20).
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : FControls) {
      if (c->FAlign != align || !c->FVisible) continue;
      int w = c->FWidth, h = c->FHeight;
      // Controls that no longer fit get what is left, down to nothing.
      R.Right = std::max(R.Right, R.Left);
      // In an area 30 high, two top controls of 20 move R.Top to 40. Raising Bottom to 40 gives
      // what follows a height of 0 instead of -10, which CheckBounds would refuse.
      R.Bottom = std::max(R.Bottom, R.Top);
      switch (align) {
      case alTop:
        c->SetBounds(Integer(R.Left), Integer(R.Top), Integer(R.Width()), Integer(h));
        R.Top += h;
        break;
      case alBottom:
        c->SetBounds(Integer(R.Left), Integer(R.Bottom - h), Integer(R.Width()), Integer(h));
        R.Bottom -= h;
        break;
      case alLeft:
        c->SetBounds(Integer(R.Left), Integer(R.Top), Integer(w), Integer(R.Height()));
        R.Left += w;
        break;
      case alRight:
        c->SetBounds(Integer(R.Right - w), Integer(R.Top), Integer(w), Integer(R.Height()));
        R.Right -= w;
        break;
      // The area is not reduced here, so several client controls all receive the same rectangle
      // and lie on top of each other.
      case alClient:
        c->SetBounds(Integer(R.Left), Integer(R.Top), Integer(R.Width()), Integer(R.Height()));
        break;
      case alNone:
        break;
      }
    }
  }
}

void TWinControl::Resize() {
  FOnResize(this);
}

// A form file numbers each child's place in the tab order as it was when
// written, but a child takes its number as it is read, before the siblings
// after it are there: once all are read, they go in the order of their
// numbers (those given none after them), so that a form reads back to the
// order it was written with. Children read into a parent that already had
// some (a designer bringing back what it deleted) go to their numbers among
// those, which keep their order.
void TWinControl::Loaded() {
  inherited::Loaded();
  std::vector<TWinControl*> kept, numbered, rest;
  for (TWinControl* w : FTabList) {
    if (w->FReadTabOrder >= 0)
      numbered.push_back(w);
    else if (w->IsLoading() || w->IsSubComponent())
      rest.push_back(w);
    else
      kept.push_back(w);
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const TWinControl* A, const TWinControl* B) {
                     return A->FReadTabOrder < B->FReadTabOrder;
                   });
  // Each at its number, and after the one read before it (numbers may repeat).
  std::vector<TWinControl*> order = kept;
  std::size_t at = 0;
  for (TWinControl* w : numbered) {
    at = std::max(std::min(std::size_t(w->FReadTabOrder), order.size()), at);
    order.insert(order.begin() + std::ptrdiff_t(at++), w);
  }
  order.insert(order.end(), rest.begin(), rest.end());
  if (order != FTabList) {
    FTabList = std::move(order);
    NumberTabs(0);
  }
  for (TWinControl* w : FTabList)
    w->FReadTabOrder = -1;
  if (FParent && FParentCtl3D) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
  Realign();
}

void TWinControl::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Bool("focused", Focused());
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TControl* c : FControls)
    if (c->GetOwner() == Root && !c->IsSubComponent()) Proc(c);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
  case WM_MOUSEMOVE:
    // Windowless children cannot receive mouse messages themselves, so they get the first chance
    // here. If one takes the message, this control does not act on it.
    if (IsControlMouseMsg(Message)) return;
    break;
  default:
    break;
  }
  inherited::WndProc(Message);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TPoint p{LParamX(Message.LParam), LParamY(Message.LParam)};
  TControl* target = nullptr;
  if (FMouseControl && GetCapture() == FHandle)
    target = FMouseControl;
  else if (TControl* c = ControlAtPos(p, false); c && !dynamic_cast<TWinControl*>(c))
    target = c;
  if (!target) return false;
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
    FMouseControl = target;
    // Only while the button is down: a release already taken elsewhere (by a
    // dialog) would never end the capture.
    if (target->ControlStyle.Contains(csCaptureMouse) && GetKeyState(VK_LBUTTON) < 0)
      SetCapture(FHandle);
  }
  Message.Result = target->Perform(Message.Msg, Message.WParam,
                                   MakeLParam(p.X - target->FLeft, p.Y - target->FTop));
  if (Message.Msg == WM_LBUTTONUP && FMouseControl == target) {
    FMouseControl = nullptr;
    if (GetCapture() == FHandle) ReleaseCapture();
  }
  return true;
}

// The messages that a windowed control handles first (focus, painting, keys,
// sizing and the component messages of its children); the rest go to
// TControl's dispatch.
void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case WM_SETFOCUS:
    WMSetFocus(Message);
    break;
  case WM_KILLFOCUS:
    WMKillFocus(Message);
    break;
  case WM_PAINT:
    WMPaint(Message);
    break;
  case WM_ERASEBKGND:
    WMEraseBkgnd(Message);
    break;
  case WM_KEYDOWN:
    WMKeyDown(Message);
    break;
  case WM_KEYUP:
    WMKeyUp(Message);
    break;
  case WM_CHAR:
    WMChar(Message);
    break;
  case WM_SYSKEYDOWN:
    WMSysKeyDown(Message);
    break;
  case WM_SYSKEYUP:
    WMSysKeyUp(Message);
    break;
  case WM_SYSCHAR:
    WMSysChar(Message);
    break;
  case WM_SIZE:
    WMSize(Message);
    break;
  case CM_ENTER:
    CMEnter(Message);
    break;
  case CM_EXIT:
    CMExit(Message);
    break;
  case CM_DIALOGKEY:
    CMDialogKey(Message);
    break;
  case CM_DIALOGCHAR:
    CMDialogChar(Message);
    break;
  case CM_FOCUSCHANGED:
    CMFocusChanged(Message);
    break;
  case CM_CTL3DCHANGED:
    CMCtl3DChanged(Message);
    break;
  case CM_PARENTCTL3DCHANGED:
    CMParentCtl3DChanged(Message);
    break;
  default:
    inherited::Dispatch(Message);
    break;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  // WM_PAINT passes even without a window, because PaintWindow sends it with a device context to
  // draw into.
  if (FHandle || Message.Msg == WM_PAINT) DefaultWindowProc(Message);
}

// ---- TPaintScope ----

TPaintScope::TPaintScope(HWND Wnd, const TMessage& Message)
    : FWnd(Message.WParam ? 0 : Wnd), FDC(HDC(Message.WParam)) {
  // A context passed in WParam is used as it is, and FWnd stays 0 so that the destructor does not
  // end a paint it did not begin. Without one, BeginPaint and EndPaint form a pair around the
  // scope.
  if (!FDC) FDC = BeginPaint(FWnd, FPaint);
}

TPaintScope::~TPaintScope() {
  if (FWnd) EndPaint(FWnd, FPaint);
}

// A plain window paints its background in its colour and knows nothing else.
void TWinControl::DefaultWindowProc(TMessage& Message) {
  if (Message.Msg != WM_PAINT) return;
  TPaintScope paint(FHandle, Message);
  // The brush is made for this one fill and must be deleted after it, or each repaint would leave
  // one behind.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(FColor));
  FillRect(paint.DC(), GetClientRect(), brush);
  DeleteObject(brush);
}

void TWinControl::PaintWindow(HDC DC) {
  // The context goes along in WParam, so the default painting draws into it and does not begin a
  // second paint.
  TMessage m{WM_PAINT, WPARAM(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintHandler(TMessage& Message) {
  TPaintScope paint(GetHandle(), Message);
  // The control's own surface comes first and its windowless children are drawn over it in the
  // same context.
  PaintWindow(paint.DC());
  PaintControls(paint.DC(), nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  // Given First, painting starts with that child and goes on with those above it; a First that is
  // not a child paints nothing.
  auto it = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
  TRect clip;
  // The clip box lets a child outside the area being repainted skip its work.
  GetClipBox(DC, clip);
  for (; it != FControls.end(); ++it)
    (*it)->PaintOnParent(DC, clip);
}

void TWinControl::WMPaint(TMessage& Message) {
  PaintHandler(Message);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  // A nonzero result says that the background is dealt with. WM_PAINT fills it, and erasing it
  // beforehand would flicker.
  Message.Result = 1;
}

void TWinControl::WMSetFocus(TMessage& Message) {
  // A posted WM_SETFOCUS makes this control the focused one when it arrives,
  // unless a modal window has taken the input meanwhile (its form is
  // disabled): then the move it asked for is over, and the focus stays where
  // the form has it when the modal window goes (an error box shown for a
  // failed exit would otherwise hand the focus on, fail again, and again).
  if (FHandle && ::GetFocus() != FHandle) {
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->HandleAllocated() || IsWindowEnabled(form->GetHandle()))
      ::SetFocus(FHandle);
    // Taking the focus brings a WM_SETFOCUS of its own, which then finds the focus in place and
    // continues below.
    return;
  }
  DefaultHandler(Message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& Message) {
  DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage& Message) {
  // The children are laid out first, so an OnResize handler sees their new places.
  Realign();
  if (!IsLoading()) Resize();
  DefaultHandler(Message);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  Word key = Word(Message.WParam);
  // The key is passed by reference: a handler may change it or set it to 0 to swallow it. The
  // result goes back into the message, so the default behaviour acts on the changed key, and true
  // means that nothing is left to do.
  KeyDown(key, KeyboardShiftState());
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  Char key = Char(Message.WParam);
  KeyPress(key);
  // A handler that turns 'a' into 'A' has the window receive 'A'.
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  Word key = Word(Message.WParam);
  KeyUp(key, KeyboardShiftState());
  Message.WParam = key;
  return key == 0;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  FOnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(Char& Key) {
  FOnKeyPress(this, Key);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  FOnKeyUp(this, Key, Shift);
}

void TWinControl::WMKeyDown(TMessage& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}
void TWinControl::WMKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}
void TWinControl::WMChar(TMessage& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TMessage& Message) {
  // The handlers come first, so one that clears the key also prevents Alt+F4.
  if (DoKeyDown(Message)) return;
  // Alt+F4 closes the window the control is in, as the Close of its system menu.
  if (Message.WParam == VK_F4 && FHandle) {
    // Posted rather than sent, so that the window is closed after this handler has returned, not
    // underneath it.
    PostMessage(GetTopLevel(FHandle), WM_CLOSE, 0, 0);
    return;
  }
  DefaultHandler(Message);
}
// The release of Alt, or of a key pressed with it.
void TWinControl::WMSysKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

// Alt with a character: the accelerators of the form.
void TWinControl::WMSysChar(TMessage& Message) {
  if (TCustomForm* form = GetParentForm(this))
    if (form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
  DefaultHandler(Message);
}

void TWinControl::DoEnter() {
  FOnEnter(this);
}
void TWinControl::DoExit() {
  FOnExit(this);
}
void TWinControl::CMEnter(TMessage&) {
  DoEnter();
}
void TWinControl::CMExit(TMessage&) {
  DoExit();
}

void TWinControl::Broadcast(TMessage& Message) {
  // Indexed with the size read anew, because a handler may add or remove children and would upset
  // an iterator. One message is shared by all receivers, and the first to set a nonzero Result
  // ends the round.
  for (std::size_t i = 0; i < FControls.size(); ++i) {
    FControls[i]->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::CMDialogKey(TMessage& Message) {
  Broadcast(Message);
}
void TWinControl::CMDialogChar(TMessage& Message) {
  Broadcast(Message);
}
// The controls that hear which control now has the focus (buttons redraw
// their default frame).
void TWinControl::CMFocusChanged(TMessage& Message) {
  const std::vector<TWinControl*> hearers = FFocusHearers; // a handler may change the tree
  for (TWinControl* c : hearers)
    c->WindowProc(Message);
}

// A child that leads to hearers makes this control one for its parent.
void TWinControl::AddFocusHearer(TWinControl* Child) {
  const bool led = LeadsToFocusHearers();
  FFocusHearers.push_back(Child);
  if (!led && FParent) FParent->AddFocusHearer(this);
}

void TWinControl::DropFocusHearer(TWinControl* Child) {
  const std::size_t before = FFocusHearers.size();
  EraseFromEnd(FFocusHearers, Child);
  if (FFocusHearers.size() != before && !LeadsToFocusHearers() && FParent)
    FParent->DropFocusHearer(this);
}

void TWinControl::CMCtl3DChanged(TMessage& Message) {
  Invalidate();
  // Windowless children get the message too, but have no case for it and let it drop.
  for (TControl* c : FControls)
    c->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (!FParentCtl3D || !FParent) return;
  if (FCtl3D != FParent->GetCtl3D()) {
    // Stored directly because SetCtl3D would cut the link to the parent. The comparison ends the
    // cascade where the value is already the same.
    FCtl3D = FParent->GetCtl3D();
    Perform(CM_CTL3DCHANGED, 0, 0);
  }
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  // The form moves the focus away before the window is disabled, so the input does not stay with a
  // window that cannot take it.
  if (!FEnabled && FParent)
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  if (FHandle) EnableWindow(FHandle, FEnabled);
  inherited::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  // As when disabling, the focus leaves before the window is hidden.
  if (!FVisible && FParent)
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  UpdateShowing();
}

void TWinControl::CMColorChanged(TMessage& Message) {
  inherited::CMColorChanged(Message);
  // The children decide for themselves: one with its own colour returns from the handler
  // unchanged.
  for (TControl* c : FControls)
    c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  for (TControl* c : FControls)
    c->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TWinControl::CMShowHintChanged(TMessage&) {
  // Hints do not alter how a control is drawn, so nothing is repainted here.
  for (TControl* c : FControls)
    c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TWinControl::CMTextChanged(TMessage& Message) {
  // The window manager shows the text of a top-level window in its title, so it must be told; a
  // child draws its text itself.
  if (FHandle && !FParent) ::SetWindowText(FHandle, FText);
  inherited::CMTextChanged(Message);
}

// ---- TGraphicControl, TCustomControl ----

const TClassInfo& TGraphicControl::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TGraphicControl>("TGraphicControl").Build();
  return Info;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TCanvas) {}

TGraphicControl::~TGraphicControl() {
  delete FCanvas;
}

void TGraphicControl::PaintTo(HDC DC) {
  TCanvasPaintScope scope(FCanvas, DC);
  Paint();
}

// Painted in its own coordinates and clipped to its bounds; the context is
// restored for the next control whatever the paint left in it.
void TGraphicControl::PaintOnParent(HDC DC, const TRect& Clip) {
  if (!FVisible) return;
  TRect r = GetBoundsRect(), inter;
  // Nothing of the control lies in the area being repainted, so Paint is not called.
  if (!IntersectRect(inter, r, Clip)) return;
  int saved = SaveDC(DC);
  TPoint old;
  // The first call is there to read the current origin, the second adds the control's place to it.
  // With an origin of (5, 5) and a control at (30, 10) the new one is (35, 15).
  SetViewportOrgEx(DC, 0, 0, &old);
  SetViewportOrgEx(DC, old.X + r.Left, old.Y + r.Top, nullptr);
  // Must follow the shift of the origin, as the rectangle is given in the control's own
  // coordinates.
  IntersectClipRect(DC, 0, 0, r.Width(), r.Height());
  PaintTo(DC);
  RestoreDC(DC, saved);
}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    // Painting by message uses the caller's context unchanged, without the shift and clipping of
    // PaintOnParent.
    PaintTo(HDC(Message.WParam));
    return;
  }
  inherited::Dispatch(Message);
}

const TClassInfo& TCustomControl::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TCustomControl>("TCustomControl").Build();
  return Info;
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(new TControlCanvas) {
  // Knowing its control, the canvas can fetch a context for drawing outside a paint.
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
  delete FCanvas;
}

TCanvas* TCustomControl::GetCanvas() const {
  return FCanvas;
}

void TCustomControl::PaintWindow(HDC DC) {
  TCanvasPaintScope scope(FCanvas, DC);
  Paint();
}

// ---- TControlCanvas ----

const TClassInfo& TControlCanvas::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TControlCanvas>("TControlCanvas").Build();
  return Info;
}

TControlCanvas::~TControlCanvas() {
  FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  // The context held so far belongs to the old control's window and must go back before the
  // control changes.
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::FreeHandle() {
  // FDeviceContext is set for a context this canvas fetched itself. One lent by PaintWindow does
  // not appear here, so it is not released by mistake.
  if (!FDeviceContext) return;
  // The canvas lets go of the context before it is returned to the window.
  SetHandle(0);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = 0;
  FWindowHandle = 0;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (auto* w = dynamic_cast<TWinControl*>(FControl))
    FWindowHandle = w->GetHandle();
  else if (FControl->GetParent())
    FWindowHandle = FControl->GetParent()->GetHandle();
  FDeviceContext = GetDC(FWindowHandle);
  // A windowless control draws on its parent's window, so the origin and the clipping are set to
  // its bounds, as PaintOnParent does.
  if (!dynamic_cast<TWinControl*>(FControl)) {
    TRect r = FControl->GetBoundsRect();
    SetViewportOrgEx(FDeviceContext, r.Left, r.Top, nullptr);
    IntersectClipRect(FDeviceContext, 0, 0, r.Width(), r.Height());
  }
  SetHandle(FDeviceContext);
}

// ---- helpers ----

TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  // Climbs to the control without a parent, which may be Control itself. If that one is not a
  // form, or Control is null, the result is null.
  while (c && c->GetParent())
    c = c->GetParent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  TPen* pen = Canvas->GetPen();
  pen->SetWidth(1);
  // Lines are drawn on the last pixel inside, so the right and bottom edges step in by one until
  // the end. A rectangle of (0, 0, 25, 25) with Width 1 is drawn on 0 to 24 and returned as (1, 1,
  // 24, 24), ready for the next ring.
  --Rect.Bottom;
  --Rect.Right;
  std::optional<TPoint> last;
  // Rings stop where the rectangle runs out: a frame wider than it draws no more.
  for (int i = 0; i < Width && Rect.Left <= Rect.Right && Rect.Top <= Rect.Bottom; ++i) {
    if (pen->GetStyle() == psSolid) {
      // The edges are inclusive here, while the bevel takes a rectangle with exclusive ones, hence
      // the added 1.
      Canvas->DrawBevel(TRect{Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1}, TopColor,
                        BottomColor);
    } else {
      const TPoint topLeft[] = {
          {Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}};
      // A polyline leaves out its final pixel. The top line therefore stops before the right
      // corner, which gets BottomColor, and the bottom line runs to Left - 1 so that the left
      // corner is drawn.
      const TPoint bottomRight[] = {
          {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}};
      pen->SetColor(TopColor);
      Canvas->Polyline(topLeft);
      pen->SetColor(BottomColor);
      Canvas->Polyline(bottomRight);
    }
    // Where the lines would have left the pen, in the colour they leave it.
    last = TPoint{Rect.Left - 1, Rect.Bottom};
    InflateRect(Rect, -1, -1);
  }
  // If no ring was drawn, the pen keeps its colour and position.
  if (last) {
    pen->SetColor(BottomColor);
    Canvas->MoveTo(last->X, last->Y);
  }
  ++Rect.Bottom;
  ++Rect.Right;
  // Nothing is left inside such a frame.
  Rect.Right = std::max(Rect.Right, Rect.Left);
  // With Top = 0 and Bottom = 1 a single ring leaves Top at 1 and Bottom at 0; raising Bottom to 1
  // gives an empty rectangle instead of a negative height.
  Rect.Bottom = std::max(Rect.Bottom, Rect.Top);
}

Char GetAccelChar(const std::string& Caption) {
  std::u32string s = Utf8::Decode(Caption);
  // A mark needs a character after it, so an '&' at the very end is none. A doubled one stands for
  // the sign itself and is skipped as a pair: "R&&D &Save" gives 'S'.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != U'&') continue;
    if (s[i + 1] == U'&') {
      ++i;
      continue;
    }
    return s[i + 1];
  }
  return 0;
}

bool IsAccel(Char Key, const std::string& Caption) {
  Char a = GetAccelChar(Caption);
  // Without an accelerator nothing matches, not even a Key of 0.
  if (!a) return false;
  // Both sides are raised to upper case, so the key matches with or without Shift.
  return Utf8::Decode(AnsiUpperCase(Utf8::Encode(a))) ==
         Utf8::Decode(AnsiUpperCase(Utf8::Encode(Key)));
}

// The marks are dropped in place. Bytes are enough: '&' never occurs inside
// the UTF-8 sequence of another character, so a mark is dropped and whatever
// follows kept whole.
TShownCaption::TShownCaption(std::string Caption, bool ShowAccel) : Text(std::move(Caption)) {
  // With ShowAccel off the text stays as written, ampersands included.
  if (!ShowAccel) return;
  std::size_t out = Text.find('&');
  if (out == std::string::npos) return;
  std::size_t accel = std::string::npos;
  for (std::size_t i = out; i < Text.size(); ++i) {
    // "A&&B &Cut" becomes "A&B Cut": the pair leaves one '&', and the single mark records C at
    // byte 4 of the result. The first mark wins, later ones are just dropped, and an '&' at the
    // very end is kept as text.
    if (Text[i] == '&' && i + 1 < Text.size()) {
      ++i;
      if (Text[i] != '&' && accel == std::string::npos) accel = out;
    }
    // The write position does not overtake the read position, so no byte is overwritten before it
    // is read.
    Text[out++] = Text[i];
  }
  Text.resize(out);
  if (accel == std::string::npos) return;
  AccelBegin = accel;
  // The accelerator may take several bytes in UTF-8, so its end is found by character, not by
  // adding 1.
  AccelEnd = accel + Utf8::Offset(std::string_view(Text).substr(accel), 1);
}

int CaptionWidth(TCanvas* Canvas, const TShownCaption& Caption) {
  return Canvas->TextWidth(Caption.Text);
}

// The underline runs under the accelerator's advance, one pixel below the
// baseline, in the font's colour; the pen keeps its own colour after.
void DrawCaption(TCanvas* Canvas, int X, int Y, const TShownCaption& Caption) {
  Canvas->TextOut(X, Y, Caption.Text);
  // A real accelerator ends at byte 1 or later, so 0 can stand for none.
  if (Caption.AccelEnd == 0) return;
  const std::string& text = Caption.Text;
  // A text's width is the sum of its characters' advances.
  int x0 = X + Canvas->TextWidth(text.substr(0, Caption.AccelBegin));
  int x1 = x0 + Canvas->TextWidth(
                    text.substr(Caption.AccelBegin, Caption.AccelEnd - Caption.AccelBegin));
  // Y is the top of the text and the baseline lies tmAscent below it: Y = 10 with an ascent of 12
  // puts the line at 23.
  int y = Y + Canvas->TextMetrics().tmAscent + 1;
  TPen* pen = Canvas->GetPen();
  TColor old = pen->GetColor();
  pen->SetColor(Canvas->GetFont()->GetColor());
  Canvas->MoveTo(x0, y);
  Canvas->LineTo(x1, y);
  pen->SetColor(old);
}
