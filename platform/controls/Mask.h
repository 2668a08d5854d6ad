// Mask.h - the masked edit: TCustomMaskEdit and TMaskEdit.
//
// With an edit mask (see MaskText.h for its syntax) the edit changes its text
// itself: KeyDown and KeyPress overwrite positions, skip literals and blank
// positions on Backspace and Delete, and WMCut, WMPaste and WMClear go through
// the mask. Before each such change it asks EditCanModify; when that answers
// false, or the edit is read-only, the change is refused. A character that
// does not fit its position beeps (MessageBeep(0)). Escape calls Reset. Without
// a mask the edit behaves as a plain TCustomEdit.
//
// Leaving a masked, modified edit validates it (CMExit); a text at fault
// raises EDBEditError "Invalid input value.  Use escape key to abandon
// changes" with the caret on the first position at fault and the focus back
// in the edit.
#pragma once

#include "Edits.h"

class TCustomMaskEdit : public TCustomEdit {
  KV_CLASS(TCustomMaskEdit, TCustomEdit)
public:
  explicit TCustomMaskEdit(TComponent* AOwner);

  // A new mask puts the text in again through it.
  std::string GetEditMask() const { return Model().GetEditMask(); }
  void SetEditMask(const std::string& Value);
  bool GetMasked() const { return Model().GetMasked(); }
  // The text as displayed: every literal, and the blank in each empty position.
  std::string GetEditText() const { return Model().GetEditText(); }
  void SetEditText(const std::string& Value);

  // Raises EMaskValidateError (an EDBEditError) when the text does not satisfy
  // the mask, with the caret put on the first position at fault first.
  virtual void ValidateEdit();
  // The caret at Pos; with a mask the one-character cursor on the first
  // editable position at or after Pos.
  using TControl::SetCursor;
  void SetCursor(int Pos);

protected:
  // Asked before the masked edit changes its text itself; false refuses the change.
  virtual bool EditCanModify();
  // Escape: a modified text goes back to what it was when the focus entered,
  // and Modified clears.
  virtual void Reset();

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void Dispatch(TMessage& Message) override;
  virtual void WMCut(TMessage& Message);
  virtual void WMPaste(TMessage& Message);
  virtual void WMClear(TMessage& Message);
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;

private:
  // EditCanModify first (it may make the edit writable), then the read-only
  // state. The selection the user made holds for the change that asked, even
  // where starting to edit set the text again (a data-aware edit shows its
  // field's edit form then).
  bool CanEditMasked();

  std::string FOldValue; // EditText when the focus entered, for Reset
  bool FReEnter = false; // the focus comes back after a failed validation
};

class TMaskEdit : public TCustomMaskEdit {
  KV_CLASS(TMaskEdit, TCustomMaskEdit)
public:
  explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
