// Mask.cpp - the masked edit.
#include "Mask.h"

#include "Utf8.h"

namespace {
// Applies keys, clipboard messages and focus changes to the masked text. A user's change first
// passes CanEditMasked, then goes to ChangeText as a lambda that edits the model and returns what
// it did, with a TChangeKind saying where the change came from. Without a mask, keys and messages
// are left to the inherited or default handling. CMEnter saves the text that Escape brings back
// through Reset, and CMExit validates a modified text before the focus may leave.
constexpr Char CtrlC = 3, CtrlV = 22, CtrlX = 24, Backspace = 8, Escape = 27;
} // namespace

const TClassInfo& TCustomMaskEdit::StaticClass() {
  using C = TCustomMaskEdit;
  static const TClassInfo Info =
      TClassBuilder<C>("TCustomMaskEdit")
          .Declare("EditMask", &C::GetEditMask, &C::SetEditMask)
          // Always written in the 16-bit profile; the 32-bit one declares 0.
          .Declare("MaxLength", &C::GetMaxLength, &C::SetMaxLength,
                   Profile::MaskMaxLengthHasDefault ? TDefault(Integer(0)) : NoDefault)
          .Build();
  return Info;
}

const TClassInfo& TMaskEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TMaskEdit>("TMaskEdit")
          .PublishAll({"AutoSelect",     "AutoSize",     "BorderStyle", "CharCase",    "Color",
                       "Ctl3D",          "DragCursor",   "DragMode",    "Enabled",     "EditMask",
                       "Font",           "MaxLength",    "ParentColor", "ParentCtl3D", "ParentFont",
                       "ParentShowHint", "PasswordChar", "PopupMenu",   "ReadOnly",    "ShowHint",
                       "TabOrder",       "TabStop",      "Text",        "Visible",     "OnChange",
                       "OnClick",        "OnDblClick",   "OnDragDrop",  "OnDragOver",  "OnEndDrag",
                       "OnEnter",        "OnExit",       "OnKeyDown",   "OnKeyPress",  "OnKeyUp",
                       "OnMouseDown",    "OnMouseMove",  "OnMouseUp"})
          .Build();
  return Info;
}

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
  // Putting the same mask in again would run the text through it once more and move the cursor to
  // the first editable position.
  if (Value == Model().GetEditMask()) return;
  ChangeText(
      [&](TEditMaskModel& M) {
        const TEditResult masked = M.SetEditMask(Value);
        // What the old mask's literals leave in the new mask's positions (or
        // in a text without a mask) takes the edit's case as typed text does.
        if (GetCharCase() == ecNormal || RecaseText(M) != TEditResult::Changed) return masked;
        return TEditResult::Changed;
      },
      TChangeKind::Format);
}

void TCustomMaskEdit::SetEditText(const std::string& Value) {
  if (Utf8::Equal(Value, Model().GetEditChars())) return; // as SetText: nothing moves
  ChangeText([&](TEditMaskModel& M) { return M.SetEditText(Value); }, TChangeKind::Code);
}

void TCustomMaskEdit::SetCursor(int Pos) {
  ChangeText(
      [&](TEditMaskModel& M) {
        // Unchanged reports that only the caret moved. With the mask "99/99", Pos 2 is the
        // separator, so the cursor lands on 3.
        M.SetCursor(Pos);
        return TEditResult::Unchanged;
      },
      TChangeKind::Format);
}

void TCustomMaskEdit::ValidateEdit() {
  const int fault = Model().Validate();
  if (fault < 0) return;
  // The caret moves before the throw, so it already stands on the fault when CMExit brings the
  // focus back.
  SetCursor(fault);
  throw EMaskValidateError(fault);
}

bool TCustomMaskEdit::EditCanModify() {
  return true;
}

void TCustomMaskEdit::Reset() {
  if (!GetModified()) return;
  SetEditText(FOldValue); // as code: Modified clears
}

bool TCustomMaskEdit::CanEditMasked() {
  const int anchor = Model().GetAnchor(), caret = Model().GetCaret();
  const std::uint64_t mask = Model().GetMaskVersion(); // the positions the selection counts
  if (!EditCanModify() || GetReadOnly()) return false;
  // If EditCanModify brought a new mask, the saved ends count other positions and are dropped.
  if (GetMasked() && Model().GetMaskVersion() == mask &&
      (Model().GetAnchor() != anchor || Model().GetCaret() != caret))
    ChangeText(
        [&](TEditMaskModel& M) {
          // Select keeps the direction: anchor 4 and caret 1 come back as such, where SetSel would
          // put the anchor at the lower end.
          M.Select(anchor, caret);
          return TEditResult::Unchanged;
        },
        TChangeKind::Format);
  return true;
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (!GetMasked() || Key == 0 || Shift.Contains(ssAlt)) return;
  // Shift+Delete is cut, which WMCut takes through the mask.
  if (Key == VK_DELETE && !Shift.Contains(ssShift)) {
    if (CanEditMasked())
      ChangeText([](TEditMaskModel& M) { return M.Delete(); }, TChangeKind::User);
    // The key is used up even when the change was refused, so no plain deletion follows.
    Key = 0;
  }
}

void TCustomMaskEdit::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  // Ctrl+C, V and X go on to the window, which sends the clipboard messages.
  if (!GetMasked() || Key == 0 || Key == CtrlC || Key == CtrlV || Key == CtrlX) return;
  const Char k = Key;
  Key = 0; // a masked edit takes every other character itself
  if (k == Escape) {
    Reset();
    return;
  }
  // Other control characters, such as Enter (13), end here before EditCanModify is asked, so they
  // cannot start an edit.
  if (k != Backspace && (k < 32 || !Utf8::IsPrintable(k))) return;
  if (!CanEditMasked()) return;
  // ConvertCase comes first and the mask's own case after it, in PutChar, so a letter under '>'
  // ends in upper case either way.
  if (k == Backspace)
    ChangeText([](TEditMaskModel& M) { return M.Backspace(); }, TChangeKind::User);
  else
    ChangeText([&](TEditMaskModel& M) { return M.TypeChar(ConvertCase(k)); }, TChangeKind::User);
}

void TCustomMaskEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case WM_CUT:
    WMCut(Message);
    break;
  case WM_PASTE:
    WMPaste(Message);
    break;
  case WM_CLEAR:
    WMClear(Message);
    break;
  default:
    inherited::Dispatch(Message);
    break;
  }
}

void TCustomMaskEdit::WMCut(TMessage& Message) {
  if (!GetMasked()) {
    DefaultHandler(Message);
    return;
  }
  if (GetPasswordChar()) return;
  // Copying comes before the permission and before the blanks go in: on a read-only edit, cut
  // still copies but removes nothing.
  CopyToClipboard();
  if (CanEditMasked())
    ChangeText([](TEditMaskModel& M) { return M.ClearSelection(); }, TChangeKind::User);
}

void TCustomMaskEdit::WMPaste(TMessage& Message) {
  if (!GetMasked()) {
    DefaultHandler(Message);
    return;
  }
  if (!CanEditMasked()) return;
  const std::string clip = GetClipboardText();
  ChangeText([&](TEditMaskModel& M) { return PasteText(M, clip); }, TChangeKind::User);
}

void TCustomMaskEdit::WMClear(TMessage& Message) {
  if (!GetMasked()) {
    DefaultHandler(Message);
    return;
  }
  // A bare caret counts as one selected character: in "12/34" with the caret on 3, clearing gives
  // "12/_4".
  if (CanEditMasked())
    ChangeText([](TEditMaskModel& M) { return M.ClearSelection(); }, TChangeKind::User);
}

// A masked edit remembers its text for Reset, and shows its cursor on a
// position. Coming back after a failed validation keeps the caret at the fault.
void TCustomMaskEdit::CMEnter(TMessage& Message) {
  if (!GetMasked() || IsDesigning()) {
    inherited::CMEnter(Message);
    return;
  }
  // On the way back from a failed validation FOldValue stays, so Escape still restores the text
  // from before the faulty edit.
  if (!FReEnter) {
    FOldValue = GetEditText();
    inherited::CMEnter(Message);
  }
  if (GetSelLength() <= 1) SetCursor(GetSelStart());
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
  if (GetMasked() && GetModified() && !IsDesigning()) {
    try {
      ValidateEdit();
    } catch (...) {
      if (CanFocus()) {
        // The destructor lowers the flag even if SetFocus throws; a flag left up would make the
        // next real entry skip saving its text.
        struct TReEnter {
          bool& Flag;
          explicit TReEnter(bool& F) : Flag(F) { Flag = true; }
          ~TReEnter() { Flag = false; }
        } reEnter{FReEnter};
        SetFocus();
      }
      // Rethrowing skips the inherited CMExit, which runs only for a text that passed or needed no
      // validation.
      throw;
    }
  }
  inherited::CMExit(Message);
}

namespace {
const TRegisterClasses MaskClasses{&TMaskEdit::StaticClass()};
} // namespace
