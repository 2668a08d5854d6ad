// QuendelExit.cpp - TKorvane: the decision taken each time the user leaves
// the control, and the commit of a valid entry.
//
// The form sends CM_EXIT after it has made the control the user moves to
// the screen's active control, so during the exit Screen->GetActiveControl()
// is the target: its name decides an escape, and a valid exit posts it
// WM_SETFOCUS so that it keeps the focus even when a handler opened a dialog
// meanwhile. A posted message to a window destroyed before it arrives is
// dropped with the window.
#include "Quendel.h"

#include "Forms.h"

// The masked edit's own exit check does not run: UpdateData validates the
// mask when a modified text is committed.
void TKorvane::CMExit(TMessage&) {
  try {
    DoExit();
  } catch (...) {
    // The focus went on without a decision: the control is no longer the
    // focused one, and keeps the user's text unwritten.
    if (!Focused() && FFocused) {
      FFocused = false;
      Invalidate();
    }
    throw;
  }
  if (!FValid) return;
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    // The focus message this exit posted would take the user away again,
    // and each exit would fail anew: it is taken back.
    MSG posted;
    if (FFocusPostedTo) PeekMessage(posted, FFocusPostedTo, WM_SETFOCUS, WM_SETFOCUS, PM_REMOVE);
    SelectAll();
    if (CanFocus() && Showing()) SetFocus();
    throw;
  }
  SetFocused(false);
  SetCursor(0);
}

// Escape: no check, no OnExit. Otherwise the required rule, then the host's
// verdict; an invalid entry beeps and takes the focus back, a valid one
// sends the focus on. OnExit fires last, before CMExit commits.
void TKorvane::DoExit() {
  FFocusPostedTo = 0;
  FValid = ValidCtlName();
  if (FValid) return;
  FValid = true;
  if (FRequired) FValid = PassesRequiredRule();
  if (FValid && FOnValidate) FOnValidate(this);
  if (!FValid) {
    if (FDoBeep) MessageBeep(1);
    Application->ProcessMessages();
    if (CanFocus() && Showing()) SetFocus(); // a hidden form cannot give it back
  } else if (TWinControl* target = Screen->GetActiveControl();
             target && target != this && target->HandleAllocated()) {
    FFocusPostedTo = target->GetHandle();
    PostMessage(FFocusPostedTo, WM_SETFOCUS, 0, 0);
  }
  inherited::DoExit();
}

// Names compare whole and byte for byte. With no control receiving the focus
// there is nothing to escape to.
bool TKorvane::ValidCtlName() const {
  if (FCtlNames->GetCount() == 0) return false;
  const TWinControl* target = Screen->GetActiveControl();
  if (!target) return false;
  const std::string& name = target->GetName();
  for (int i = 0; i < FCtlNames->GetCount(); ++i)
    if (FCtlNames->Get(i) == name) return true;
  return false;
}

// An empty text fails; for integer and float fields the text "0" too. Other
// types never fail. Without a field the text is held to the string rule.
bool TKorvane::PassesRequiredRule() const {
  const std::string text = GetEditText();
  const TField* field = FDataLink->GetField();
  switch (field ? field->GetDataType() : ftString) {
  case ftString:
    return !text.empty();
  case ftInteger:
  case ftFloat:
    return !text.empty() && text != "0";
  default:
    return true;
  }
}
