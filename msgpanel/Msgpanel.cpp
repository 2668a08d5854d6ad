// Msgpanel.cpp - the message panel's model: construction and the owned parts,
// the published properties, loading, the lock button's geometry, destruction.
// Showing messages is in ShowMsg.cpp.
#include "Msgpanel.h"

#include "SysUtils.h"

#include <algorithm>

namespace {

// The index of a severity's colours; EInvalidOperation outside 0..2.
std::size_t SeverityIndex(int Severity) {
  if (Severity < 0 || Severity >= TMsgPanel::SeverityCount)
    throw EInvalidOperation(Format("Severity %s is out of range (0..2)", {IntToStr(Severity)}));
  return std::size_t(Severity);
}

} // namespace

const TClassInfo& TMsgPanel::StaticClass() {
  using C = TMsgPanel;
  // The colours as properties of their own, one per severity and side.
  auto bg = [](int S) { return [S](C* c) { return c->FWarningBGColor[std::size_t(S)]; }; };
  auto setBg = [](int S) {
    return [S](C* c, TColor V) { c->FWarningBGColor[std::size_t(S)] = V; };
  };
  auto fg = [](int S) { return [S](C* c) { return c->FWarningFGColor[std::size_t(S)]; }; };
  auto setFg = [](int S) {
    return [S](C* c, TColor V) { c->FWarningFGColor[std::size_t(S)] = V; };
  };
  static const TClassInfo Info =
      TClassBuilder<C>("TMsgPanel")
          .Publish("Caption")
          .Dump("caption")
          .Publish("LockButtonGlyph", &C::GetLockButtonGlyph, &C::SetLockButtonGlyph)
          // Redeclared without a default, so every stored panel carries it.
          .Publish("Align", &C::GetAlign, &C::SetAlign)
          .Publish("MsgText", &C::GetMsgText, &C::SetMsgText)
          // A plain string in form files: a longer stored name loads and is cut.
          .Publish("MsgFile", &C::GetMsgFile, &C::SetMsgFile)
          // The button's own bounds: what it takes, a form file may hold.
          .Publish("LockButtonHeight", &C::GetLockButtonHeight, &C::SetLockButtonHeight)
          .WithType(ExtentTypeInfo())
          .Publish("LockButtonWidth", &C::GetLockButtonWidth, &C::SetLockButtonWidth)
          .WithType(ExtentTypeInfo())
          .Publish("LockButtonTop", &C::GetLockButtonTop, &C::SetLockButtonTop)
          .WithType(PositionTypeInfo())
          .Publish("LockButtonLeft", &C::GetLockButtonLeft, &C::SetLockButtonLeft)
          .WithType(PositionTypeInfo())
          .Publish("LockButtonNumGlyphs", &C::GetLockButtonNumGlyphs, &C::SetLockButtonNumGlyphs)
          .Publish("ColorTime", &C::GetColorTime, &C::SetColorTime)
          .Publish("WarningTime", &C::GetWarningTime, &C::SetWarningTime)
          .Publish("WarningBGColor0", bg(0), setBg(0), clBtnFace)
          .Publish("WarningFGColor0", fg(0), setFg(0), clWindowText)
          .Publish("WarningBGColor1", bg(1), setBg(1), clBtnFace)
          .Publish("WarningFGColor1", fg(1), setFg(1), clWindowText)
          .Publish("WarningBGColor2", bg(2), setBg(2), clBtnFace)
          .Publish("WarningFGColor2", fg(2), setFg(2), clWindowText)
          .Publish("DoBeep", &C::GetDoBeep, &C::SetDoBeep, true)
          .Publish("UnlockKey", &C::GetUnlockKey, &C::SetUnlockKey, Word(27))
          .Publish("OnTimer", &C::GetOnTimer, &C::SetOnTimer)
          .Publish("OnUnlock", &C::GetOnUnlock, &C::SetOnUnlock)
          .Build();
  return Info;
}

TMsgPanel::TMsgPanel(TComponent* AOwner) : TPanel(AOwner) {
  // The caption is the message: it never takes the panel's name.
  ControlStyle.Exclude(csSetCaption);

  FTimer = new TTimer(this);
  FTimer->SetSubComponent(true);
  FTimer->SetOnTimer(TNotifyEvent(this, &TMsgPanel::TimerTick));
  FTimer->SetEnabled(false);
  FTimer->SetInterval(100);

  SetCaption("");
  inherited::SetAlign(FAlign);

  FWarningBGColor.fill(clBtnFace);
  FWarningFGColor.fill(clWindowText);

  FMsgText = new TStringList;

  // The key edit catches the keys of a lock, which only a running program shows.
  if (!IsDesigning()) {
    FKeyEdit = new TEdit(this);
    // Named for the driver's dump, which shows where the focus is; its text stays empty.
    FKeyEdit->SetName("KeyEdit");
    FKeyEdit->SetSubComponent(true);
    FKeyEdit->SetText("");
    FKeyEdit->SetParent(this);
    FKeyEdit->SetWidth(0);
    FKeyEdit->SetTabStop(false);
    FKeyEdit->SetOnKeyDown(TKeyEvent(this, &TMsgPanel::KeyEditKeyDown));
    FKeyEdit->SetOnExit(TNotifyEvent(this, &TMsgPanel::KeyEditExit));
  }

  FLockButtonHeight = 18;
  FLockButtonWidth = 18;
  FLockButtonTop = 2;
  FLockButtonLeft = 2;
  FLockButton = new TSpeedButton(this);
  FLockButton->SetName("LockButton");
  FLockButton->SetSubComponent(true);
  FLockButton->SetParent(this);
  FLockButton->SetVisible(false);
  FLockButton->SetHeight(FLockButtonHeight);
  FLockButton->SetWidth(FLockButtonWidth);
  FLockButton->SetTop(FLockButtonTop);
  FLockButton->SetLeft(FLockButtonLeft);
  FLockButton->SetOnClick(TNotifyEvent(this, &TMsgPanel::LockButtonClick));

  // A panel that is never loaded from a form file keeps its own colours too.
  FNormalColor = GetColor();
  FNormalFontColor = GetFont()->GetColor();
}

TMsgPanel::~TMsgPanel() {
  *FAlive = false;
  SetSavedControl(nullptr);
  // The parts outlive this part of the panel while the library frees them:
  // a focus change on the way must not call back into it.
  if (FKeyEdit) {
    FKeyEdit->SetOnKeyDown(nullptr);
    FKeyEdit->SetOnExit(nullptr);
  }
  if (FLockButton) FLockButton->SetOnClick(nullptr);
  delete FTimer;
  FTimer = nullptr;
  delete FMsgText;
  FMsgText = nullptr;
}

void TMsgPanel::Loaded() {
  inherited::Loaded();
  FNormalColor = GetColor();
  FNormalFontColor = GetFont()->GetColor();
  // The file replaces the stored lines; an unreadable one fails the loading.
  if (!FMsgFile.empty()) FMsgText->LoadFromFile(FMsgFile);
}

void TMsgPanel::Resize() {
  inherited::Resize();
  // Integer halves truncate toward zero, as the halving of the two heights must.
  SetLockButtonTop(Integer(GetHeight() / 2 - FLockButtonHeight / 2));
}

void TMsgPanel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FSavedControl) FSavedControl = nullptr;
  if (AComponent == FTimer) FTimer = nullptr;
  if (AComponent == FKeyEdit) FKeyEdit = nullptr;
  if (AComponent == FLockButton) FLockButton = nullptr;
}

void TMsgPanel::SetSavedControl(TWinControl* Value) {
  if (FSavedControl == Value) return;
  if (FSavedControl) FSavedControl->RemoveFreeNotification(this);
  FSavedControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TMsgPanel::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Int("phase", FPhase);
  Writer.Bool("busy", FBusy);
  Writer.Bool("locked", GetLocked());
  Writer.Bool("lockButton", FLockButton && FLockButton->GetVisible());
}

bool TMsgPanel::HasPart(std::string_view Part) const {
  return FLockButton && SameText(Part, "LockButton");
}

bool TMsgPanel::GetPartRect(std::string_view Part, TRect& Rect) const {
  if (!HasPart(Part) || !FLockButton->GetVisible()) return false;
  Rect = FLockButton->GetBoundsRect();
  return true;
}

// ---- accessors ----

TBitmap* TMsgPanel::GetLockButtonGlyph() const {
  return FLockButton->GetGlyph();
}
void TMsgPanel::SetLockButtonGlyph(TBitmap* Value) {
  FLockButton->SetGlyph(Value);
}
Integer TMsgPanel::GetLockButtonNumGlyphs() const {
  return FLockButton->GetNumGlyphs();
}
void TMsgPanel::SetLockButtonNumGlyphs(Integer Value) {
  FLockButton->SetNumGlyphs(Value);
}

void TMsgPanel::SetAlign(TAlign Value) {
  FAlign = Value;
  inherited::SetAlign(Value);
}

void TMsgPanel::SetMsgText(TStrings* Value) {
  FMsgText->Assign(Value);
}

void TMsgPanel::SetMsgFile(const std::string& Value) {
  FMsgFile = FileNameString(Value);
}

void TMsgPanel::SetLockButtonHeight(Integer Value) {
  FLockButtonHeight = Value;
  FLockButton->SetHeight(Value);
}

void TMsgPanel::SetLockButtonWidth(Integer Value) {
  FLockButtonWidth = Value;
  FLockButton->SetWidth(Value);
}

void TMsgPanel::SetLockButtonTop(Integer Value) {
  FLockButtonTop = Value;
  FLockButton->SetTop(Value);
}

void TMsgPanel::SetLockButtonLeft(Integer Value) {
  FLockButtonLeft = Value;
  FLockButton->SetLeft(Value);
}

void TMsgPanel::SetColorTime(Integer Value) {
  FColorTime = Value;
}
void TMsgPanel::SetWarningTime(Integer Value) {
  FWarningTime = Value;
}

void TMsgPanel::SetDoBeep(bool Value) {
  FDoBeep = Value;
}

TColor TMsgPanel::GetWarningBGColor(int Severity) const {
  return FWarningBGColor[SeverityIndex(Severity)];
}
void TMsgPanel::SetWarningBGColor(int Severity, TColor Value) {
  FWarningBGColor[SeverityIndex(Severity)] = Value;
}
TColor TMsgPanel::GetWarningFGColor(int Severity) const {
  return FWarningFGColor[SeverityIndex(Severity)];
}
void TMsgPanel::SetWarningFGColor(int Severity, TColor Value) {
  FWarningFGColor[SeverityIndex(Severity)] = Value;
}

namespace {
// Form files may name the class; it is known once the unit is loaded.
const TRegisterClasses MsgpanelClasses{&TMsgPanel::StaticClass()};
} // namespace
