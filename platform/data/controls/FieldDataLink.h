// FieldDataLink.h - the link between a data-aware control and one field of
// its dataset. It lives beside the data-aware controls, not in Db.h: it knows
// the control it serves (to give it the focus), and datasets, fields and the
// engine know no control.
#pragma once

#include "Db.h"

#include <string>

// The link of a control that shows one field. It calls OnDataChange when its
// field changes (to none too), when the record or its data changes, and on
// Reset; OnEditingChange each time Editing changes; OnUpdateData when the
// record is to be updated, only while marked modified. Each of the three
// clears the modified mark.
class TFieldDataLink : public TDataLink {
  KV_CLASS(TFieldDataLink, TDataLink)
public:
  TFieldDataLink() = default;

  TField* GetField() const { return FField; }
  const std::string& GetFieldName() const { return FFieldName; }
  // Looks the field up again: none first, then the dataset's field of that
  // name when active (EDatabaseError when there is none).
  void SetFieldName(const std::string& Value);
  // The dataset is editing, the link is not read-only and it can modify.
  bool GetEditing() const { return FEditing; }
  // Not read-only, with a field that can be modified.
  bool GetCanModify() const;
  bool Edit() override;
  // Edit for a key the user pressed to change the text: when the dataset
  // itself cannot be changed (a read-only table or database file), the key
  // beeps as a refused key does, so that the user hears why nothing happens.
  bool EditForKey();
  void Reset() { RecordChanged(nullptr); }
  void Modified() { FModified = true; }
  bool GetModified() const { return FModified; }
  TComponent* GetControl() const { return FControl; }
  void SetControl(TComponent* Value) { FControl = Value; }

  const TNotifyEvent& GetOnDataChange() const { return FOnDataChange; }
  void SetOnDataChange(const TNotifyEvent& Value) { FOnDataChange = Value; }
  const TNotifyEvent& GetOnEditingChange() const { return FOnEditingChange; }
  void SetOnEditingChange(const TNotifyEvent& Value) { FOnEditingChange = Value; }
  const TNotifyEvent& GetOnUpdateData() const { return FOnUpdateData; }
  void SetOnUpdateData(const TNotifyEvent& Value) { FOnUpdateData = Value; }
  const TNotifyEvent& GetOnActiveChange() const { return FOnActiveChange; }
  void SetOnActiveChange(const TNotifyEvent& Value) { FOnActiveChange = Value; }

protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TField* Field) override;
  void LayoutChanged() override { UpdateField(); }
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

private:
  void UpdateField();
  void SetField(TField* Value);
  void SetEditing(bool Value);

  TField* FField = nullptr;
  std::string FFieldName;
  TComponent* FControl = nullptr;
  bool FEditing = false, FModified = false;
  TNotifyEvent FOnDataChange, FOnEditingChange, FOnUpdateData, FOnActiveChange;
};
