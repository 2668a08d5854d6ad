// DBEdit.h - TDBEdit, the edit that shows and edits one field of the current
// record of a dataset.
//
// The edit follows its field through a TFieldDataLink. It shows the field's
// display form (DisplayText) while it does not have the focus, and its edit
// form (Text) while it has it and the field can be modified; the field's edit
// mask becomes the edit's mask. The edit window is read-only except while the
// link edits: typing, Backspace, Delete, cut, paste and a masked change first
// ask the link to edit, which puts a browsing dataset into edit state when its
// data source allows it. Leaving a changed edit checks the mask and writes its
// text into the field; a text at fault raises the error with the whole text
// selected and the focus back in the edit, and OnExit runs only after a good
// exit. While unfocused, a right-aligned or centred field is drawn so.
#pragma once

#include "FieldDataLink.h"
#include "Mask.h"

#include <memory>

class TDBEdit : public TCustomMaskEdit {
  KV_CLASS(TDBEdit, TCustomMaskEdit)
public:
  explicit TDBEdit(TComponent* AOwner);

  TDataSource* GetDataSource() const { return FDataLink.GetDataSource(); }
  void SetDataSource(TDataSource* Value);
  const std::string& GetDataField() const { return FDataLink.GetFieldName(); }
  // The link looks the field up again (EDatabaseError when the open dataset has none).
  void SetDataField(const std::string& Value) { FDataLink.SetFieldName(Value); }
  TField* GetField() const { return FDataLink.GetField(); }
  // The link's read-only flag. The edit window's own read-only state follows
  // the link's editing and is no setting of its own.
  bool GetReadOnly() const { return FDataLink.GetReadOnly(); }
  void SetReadOnly(bool Value) { FDataLink.SetReadOnly(Value); }

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void Change() override;
  bool EditCanModify() override;
  void Reset() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void WMCut(TMessage& Message) override;
  void WMPaste(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void PaintWindow(HDC DC) override;

private:
  // The link's callbacks.
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  // Switches between the edit form (focused) and the display form.
  void SetFocused(bool Value);

  TFieldDataLink FDataLink;
  TAlignment FAlignment = taLeftJustify; // the field's, as last shown
  bool FFocused = false;                 // cleared only by a committed exit
  std::unique_ptr<TCanvas> FCanvas;      // for the aligned drawing, made when first needed
};
