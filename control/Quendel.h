// Quendel.h - TKorvane, the validated data-aware edit.
//
// A masked edit that shows and edits one field of the current record through
// a field data link, as TDBEdit does, and decides each time the user leaves
// it whether the user may go:
//   - a control named in CtlNames (names compared whole, case-sensitive) is an
//     escape: no check, the text is committed and the focus goes on;
//   - otherwise the Required rule (an empty text, and for integer and float
//     fields the text "0" too, is refused) and then the host's OnValidate,
//     which may set Valid to False, decide;
//   - an invalid entry beeps (MessageBeep(1) while DoBeep), keeps the focus
//     and writes nothing; a valid one posts WM_SETFOCUS to the control the
//     user moves to (so it keeps the focus even when a handler opened a
//     dialog) and is committed through the link.
// OnExit fires on every exit that is not an escape, before the commit.
//
// The control keeps its own EditMask, never the field's: it stays while the
// link has no field and applies again once it has one. DefaultValue is
// written into the field of a newly inserted record. While unfocused, the
// text of a right-aligned or centred field is drawn so, framed in the window
// frame colour and indented by the text margin (a quarter of the smaller of
// the system font's and the control font's heights).
#pragma once

#include "DBCtrls.h"

#include <memory>
#include <string>

class TKorvane;
using TKorvaneNotifyEvent = TEvent<TKorvane*>;

class TKorvane : public TCustomMaskEdit {
  KV_CLASS(TKorvane, TCustomMaskEdit)
public:
  explicit TKorvane(TComponent* AOwner);
  ~TKorvane() override;

  TDataSource* GetDataSource() const;
  void SetDataSource(TDataSource* Value);
  std::string GetDataField() const;
  // Binds the field of that name (EDatabaseError when the open dataset has
  // none); with the dataset open, Required follows the field's flag.
  void SetDataField(const std::string& Value);
  // The link's read-only flag, not the edit window's own state.
  bool GetReadOnly() const;
  void SetReadOnly(bool Value);
  TField* GetField() const;
  // The bound field's own Required flag; False without a field.
  bool GetRequired() const;
  // The control's own mask, kept while the link has no field (the text is
  // then shown without it) and applied again once the link has one.
  const std::string& GetEditMask() const { return FEditMask; }
  void SetEditMask(const std::string& Value);

  // The outcome of the last exit; each exit decides it afresh.
  bool GetValid() const { return FValid; }
  void SetValid(bool Value) { FValid = Value; }
  bool GetDoBeep() const { return FDoBeep; }
  void SetDoBeep(bool Value);
  const std::string& GetDefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(const std::string& Value);
  // The control's own required rule; the field's flag plays no part in an exit.
  bool GetRequiredRule() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  TStrings* GetCtlNames() const { return FCtlNames.get(); }
  // Copies the names, then shows the field again.
  void SetCtlNames(TStrings* Value);
  const TKorvaneNotifyEvent& GetOnValidate() const { return FOnValidate; }
  void SetOnValidate(const TKorvaneNotifyEvent& Value) { FOnValidate = Value; }
  int GetTextMargin() const { return FTextMargin; }

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WriteState(TStateWriter& Writer) const override;

protected:
  bool EditCanModify() override;
  void Reset() override;
  void WMCut(TMessage& Message) override;
  void WMPaste(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  // The exit decision; OnExit fires here unless the user escapes.
  void DoExit() override;

  // True when the control receiving the focus is named in CtlNames.
  bool ValidCtlName() const;
  void CalcTextMargin();

private:
  // The link's callbacks.
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  // Switches between the edit form (focused) and the display form.
  void SetFocused(bool Value);
  // The required rule on the current edit text.
  bool PassesRequiredRule() const;
  void PaintAligned(HDC DC);
  void ApplyMask();

  TKorvaneNotifyEvent FOnValidate;
  bool FRequired = false;
  bool FValid = true;
  bool FDoBeep = true;
  std::string FDefaultValue;
  std::unique_ptr<TStringList> FCtlNames;
  std::unique_ptr<TFieldDataLink> FDataLink;
  std::unique_ptr<TControlCanvas> FCanvas; // made by the first aligned paint
  TAlignment FAlignment = taLeftJustify;   // the field's, as last shown
  bool FFocused = false;                   // cleared only by a committed exit
  Integer FTextMargin = 0;
  HWND FFocusPostedTo = 0; // the target of the last valid exit's focus message
  std::string FEditMask;
};
