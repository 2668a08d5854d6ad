// Db.h - data access: datasets, their fields, data sources and data links.
//
// A dataset holds one current record in a buffer; its fields read and write
// that buffer. Every change (state, record, a field's value, the layout) goes
// out as one data event to the dataset's data sources, which hand it to their
// links. A link is how a control follows a dataset: it turns the events into
// the few calls a control needs (data changed, editing changed, update the
// record). The engine behind the records is a subclass's business (TTable).
#pragma once

#include "Classes.h"
#include "DbEngine.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataSet;
class TDataSource;
class TField;
class TDataLink;

// The codes are fixed: controls compare them as numbers.
enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime
};
KV_ENUM_TYPEINFO(TFieldType, "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord",
                 "ftBoolean", "ftFloat", "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime");

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
KV_ENUM_TYPEINFO(TDataSetState, "dsInactive", "dsBrowse", "dsEdit", "dsInsert");

enum TDataEvent {
  deFieldChange,     // a field's value changed (with the field)
  deRecordChange,    // the current record changed in place
  deDataSetChange,   // the dataset shows other data (opened, first, last, posted, cancelled)
  deDataSetScroll,   // the current record moved
  deLayoutChange,    // the fields or their display attributes changed
  deUpdateRecord,    // the record is about to be written: links store their edits
  deUpdateState,     // the state changed
  deCheckBrowseMode, // editing is about to end
  deFocusControl,    // a field asks for the control that shows it (with the field)
};

using TFieldNotifyEvent = TEvent<TField*>;
using TDataSetNotifyEvent = TEvent<TDataSet*>;
using TDataChangeEvent = TEvent<TObject*, TField*>;

// ---- Fields -------------------------------------------------------------------

// One column of a dataset's current record. Default fields are made by the
// dataset as it opens and owned by it; persistent fields come from a form file
// (nested under their dataset) and are bound to the column of their FieldName.
class TField : public TComponent {
  KV_CLASS(TField, TComponent)
public:
  ~TField() override;

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  const std::string& GetFieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  // Index into the dataset's record buffer; -1 while not bound.
  int GetFieldNo() const { return FFieldNo; }
  TFieldType GetDataType() const { return FDataType; }
  // String fields: the most characters a value holds (0: no limit). BCD: digits after the point.
  Integer GetSize() const { return FSize; }
  void SetSize(Integer Value);
  bool GetRequired() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Not read-only, and the dataset is open and can modify its records.
  bool GetCanModify() const;
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  std::string GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string& Value);
  // The name that messages use: the label when there is one.
  std::string GetDisplayName() const { return GetDisplayLabel(); }
  Integer GetDisplayWidth() const;
  void SetDisplayWidth(Integer Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  const std::string& GetEditMask() const { return FEditMask; }
  void SetEditMask(const std::string& Value);

  // The value of the current record.
  bool IsNull() const { return Value().IsNull(); }
  void Clear() { SetValue(TDbValue()); }
  const TDbValue& Value() const;
  // Stores a value of the field's kind; checks that the dataset is editing,
  // runs OnValidate, then tells the links and fires OnChange.
  void SetValue(TDbValue NewValue);

  // The display form (formats applied) and the edit form. Writing Text
  // parses it as AsString does.
  std::string GetDisplayText() const { return TextOf(true); }
  std::string GetText() const { return TextOf(false); }
  void SetText(const std::string& Value) { SetAsString(Value); }
  // Typed access. Empty text sets the field to null; text the type cannot
  // take raises the conversion's EConvertError.
  virtual std::string GetAsString() const;
  virtual void SetAsString(const std::string& Value);
  virtual LongInt GetAsInteger() const;
  virtual void SetAsInteger(LongInt Value);
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double Value);
  virtual bool GetAsBoolean() const;
  virtual void SetAsBoolean(bool Value);
  virtual TDateTime GetAsDateTime() const;
  virtual void SetAsDateTime(TDateTime Value);
  // Whether the character may be typed into the field.
  virtual bool IsValidChar(Char C) const;
  // Asks the control that shows the field to take the focus.
  void FocusControl();

  const TFieldNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TFieldNotifyEvent& Value) { FOnChange = Value; }
  const TFieldNotifyEvent& GetOnValidate() const { return FOnValidate; }
  void SetOnValidate(const TFieldNotifyEvent& Value) { FOnValidate = Value; }

  // Form files nest persistent fields under their dataset.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;

protected:
  TField(TComponent* AOwner, TFieldType DataType, Integer Size, TAlignment Alignment);
  // The text of a value that is not null; Display picks the display form.
  virtual std::string GetText(bool Display) const { return GetAsString(); }
  virtual Integer DefaultWidth() const { return 10; }
  // A display attribute changed: the links redraw (Layout: their layout too).
  void PropertyChanged(bool Layout);
  [[noreturn]] void RaiseRange(double Value, double Min, double Max) const;

private:
  friend class TDataSet;
  std::string TextOf(bool Display) const;

  TDataSet* FDataSet = nullptr;
  std::string FFieldName;
  int FFieldNo = -1;
  TFieldType FDataType = ftUnknown;
  Integer FSize = 0;
  bool FRequired = false;
  bool FReadOnly = false;
  TAlignment FAlignment = taLeftJustify;
  std::string FDisplayLabel;
  Integer FDisplayWidth = 0; // 0: from the type
  bool FVisible = true;
  std::string FEditMask;
  TFieldNotifyEvent FOnChange, FOnValidate;
};

class TStringField : public TField {
  KV_CLASS(TStringField, TField)
public:
  explicit TStringField(TComponent* AOwner);
  std::string GetAsString() const override;
  // EDatabaseError "Value too long for field 'X' (N characters)" beyond Size.
  void SetAsString(const std::string& Value) override;

protected:
  Integer DefaultWidth() const override { return GetSize() > 0 ? GetSize() : 20; }
};

// Integer and float fields: right-aligned, with optional pictures for the
// display and the edit form (FormatFloat syntax).
class TNumericField : public TField {
  KV_CLASS(TNumericField, TField)
public:
  const std::string& GetDisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);
  const std::string& GetEditFormat() const { return FEditFormat; }
  void SetEditFormat(const std::string& Value);
  bool IsValidChar(Char C) const override;

protected:
  TNumericField(TComponent* AOwner, TFieldType DataType);
  // The picture for the form asked for, or empty.
  const std::string& Picture(bool Display) const { return Display ? FDisplayFormat : FEditFormat; }

private:
  std::string FDisplayFormat, FEditFormat;
};

// Whole numbers within [Min, Max]: TSmallintField, TIntegerField, TWordField.
class TIntegerField : public TNumericField {
  KV_CLASS(TIntegerField, TNumericField)
public:
  explicit TIntegerField(TComponent* AOwner);
  std::string GetAsString() const override;
  void SetAsString(const std::string& Value) override;
  LongInt GetAsInteger() const override;
  void SetAsInteger(LongInt Value) override;
  double GetAsFloat() const override { return GetAsInteger(); }
  void SetAsFloat(double Value) override;

protected:
  TIntegerField(TComponent* AOwner, TFieldType DataType, LongInt Min, LongInt Max);
  std::string GetText(bool Display) const override;
  Integer DefaultWidth() const override { return 11; }

private:
  LongInt FMinRange, FMaxRange;
};

class TSmallintField : public TIntegerField {
  KV_CLASS(TSmallintField, TIntegerField)
public:
  explicit TSmallintField(TComponent* AOwner);

protected:
  Integer DefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
  KV_CLASS(TWordField, TIntegerField)
public:
  explicit TWordField(TComponent* AOwner);

protected:
  Integer DefaultWidth() const override { return 5; }
};

class TFloatField : public TNumericField {
  KV_CLASS(TFloatField, TNumericField)
public:
  explicit TFloatField(TComponent* AOwner);
  std::string GetAsString() const override;
  void SetAsString(const std::string& Value) override;
  LongInt GetAsInteger() const override;
  void SetAsInteger(LongInt Value) override { SetAsFloat(Value); }
  double GetAsFloat() const override;
  void SetAsFloat(double Value) override;
  // Money: the display form in the currency format, the edit form with its decimals.
  bool GetCurrency() const { return FCurrency; }
  void SetCurrency(bool Value);
  bool IsValidChar(Char C) const override;

protected:
  TFloatField(TComponent* AOwner, TFieldType DataType, bool Currency);
  std::string GetText(bool Display) const override;
  Integer DefaultWidth() const override { return 10; }

private:
  bool FCurrency;
};

class TCurrencyField : public TFloatField {
  KV_CLASS(TCurrencyField, TFloatField)
public:
  explicit TCurrencyField(TComponent* AOwner);
};

// Fixed-point numbers, held as floats; Size is the number of decimals.
class TBCDField : public TFloatField {
  KV_CLASS(TBCDField, TFloatField)
public:
  explicit TBCDField(TComponent* AOwner);
};

class TBooleanField : public TField {
  KV_CLASS(TBooleanField, TField)
public:
  explicit TBooleanField(TComponent* AOwner);
  std::string GetAsString() const override;
  // Takes a prefix of either text of DisplayValues, in any case.
  void SetAsString(const std::string& Value) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool Value) override;
  LongInt GetAsInteger() const override { return GetAsBoolean() ? 1 : 0; }
  void SetAsInteger(LongInt Value) override { SetAsBoolean(Value != 0); }
  // "True;False": the texts for true and for false.
  const std::string& GetDisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const std::string& Value);

protected:
  Integer DefaultWidth() const override { return 5; }

private:
  std::string FTrueText = "True", FFalseText = "False", FDisplayValues = "True;False";
};

// Dates, times and both: TDateField, TTimeField, TDateTimeField. DisplayFormat
// is a FormatDateTime picture; without one the short date format (and the long
// time format) of the settings apply.
class TDateTimeField : public TField {
  KV_CLASS(TDateTimeField, TField)
public:
  explicit TDateTimeField(TComponent* AOwner);
  std::string GetAsString() const override { return GetText(false); }
  void SetAsString(const std::string& Value) override;
  double GetAsFloat() const override { return GetAsDateTime(); }
  void SetAsFloat(double Value) override { SetAsDateTime(Value); }
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override;
  const std::string& GetDisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);

protected:
  TDateTimeField(TComponent* AOwner, TFieldType DataType);
  std::string GetText(bool Display) const override;
  Integer DefaultWidth() const override { return 18; }

private:
  std::string FDisplayFormat;
};

class TDateField : public TDateTimeField {
  KV_CLASS(TDateField, TDateTimeField)
public:
  explicit TDateField(TComponent* AOwner);

protected:
  Integer DefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
  KV_CLASS(TTimeField, TDateTimeField)
public:
  explicit TTimeField(TComponent* AOwner);

protected:
  Integer DefaultWidth() const override { return 10; }
};

// A new field of the class that stands for DataType, owned by Owner.
TField* CreateField(TComponent* Owner, TFieldType DataType);

// ---- Datasets -------------------------------------------------------------------

// What a dataset's engine says of one column when the dataset opens.
struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  Integer Size = 0;
  bool Required = false;
};

class TDataSet : public TComponent {
  KV_CLASS(TDataSet, TComponent)
public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  bool GetActive() const { return FState != dsInactive; }
  // Opening creates the default fields (when there are no persistent ones)
  // and stands on the first record; a failed open leaves the dataset closed.
  // While a form file is read, the value waits for Loaded.
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState GetState() const { return FState; }

  // Moves end editing first (CheckBrowseMode).
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int Distance);
  bool GetBOF() const { return FBOF; }
  bool GetEOF() const { return FEOF; }
  bool IsEmpty() const;
  std::int64_t GetRecordCount() const;
  // Re-reads the current record from the engine (browse state only).
  void Refresh();

  void Edit();
  void Insert();
  void Append();
  // Stores the links' edits, checks the required fields and writes the record.
  // A write that the engine refuses raises its error and leaves the record in
  // its state with the user's values.
  void Post();
  // Drops the edits and reads the current record again.
  void Cancel();
  // A refused delete shows the record as the engine read it again.
  void Delete();
  // Asks the links to store their edits; EDatabaseError outside edit and insert.
  void UpdateRecord();
  // Ends editing: posts a modified record, cancels an unmodified one.
  void CheckBrowseMode();
  bool GetModified() const { return FModified; }
  virtual bool GetCanModify() const { return GetActive(); }
  // Why the dataset cannot be modified, for the error that says so.
  virtual std::string ReadOnlyMessage() const { return "Cannot modify a read-only dataset"; }

  int GetFieldCount() const { return int(FFields.size()); }
  TField* GetField(int Index) const { return FFields.at(std::size_t(Index)); }
  TField* FindField(std::string_view FieldName) const;   // case-insensitive; nullptr when none
  TField* FieldByName(std::string_view FieldName) const; // EDatabaseError "Field 'X' not found"

  const TDataSetNotifyEvent& GetBeforeOpen() const { return FBeforeOpen; }
  void SetBeforeOpen(const TDataSetNotifyEvent& Value) { FBeforeOpen = Value; }
  const TDataSetNotifyEvent& GetAfterOpen() const { return FAfterOpen; }
  void SetAfterOpen(const TDataSetNotifyEvent& Value) { FAfterOpen = Value; }
  const TDataSetNotifyEvent& GetBeforeClose() const { return FBeforeClose; }
  void SetBeforeClose(const TDataSetNotifyEvent& Value) { FBeforeClose = Value; }
  const TDataSetNotifyEvent& GetAfterClose() const { return FAfterClose; }
  void SetAfterClose(const TDataSetNotifyEvent& Value) { FAfterClose = Value; }
  const TDataSetNotifyEvent& GetBeforeInsert() const { return FBeforeInsert; }
  void SetBeforeInsert(const TDataSetNotifyEvent& Value) { FBeforeInsert = Value; }
  const TDataSetNotifyEvent& GetAfterInsert() const { return FAfterInsert; }
  void SetAfterInsert(const TDataSetNotifyEvent& Value) { FAfterInsert = Value; }
  const TDataSetNotifyEvent& GetBeforeEdit() const { return FBeforeEdit; }
  void SetBeforeEdit(const TDataSetNotifyEvent& Value) { FBeforeEdit = Value; }
  const TDataSetNotifyEvent& GetAfterEdit() const { return FAfterEdit; }
  void SetAfterEdit(const TDataSetNotifyEvent& Value) { FAfterEdit = Value; }
  const TDataSetNotifyEvent& GetBeforePost() const { return FBeforePost; }
  void SetBeforePost(const TDataSetNotifyEvent& Value) { FBeforePost = Value; }
  const TDataSetNotifyEvent& GetAfterPost() const { return FAfterPost; }
  void SetAfterPost(const TDataSetNotifyEvent& Value) { FAfterPost = Value; }
  const TDataSetNotifyEvent& GetBeforeCancel() const { return FBeforeCancel; }
  void SetBeforeCancel(const TDataSetNotifyEvent& Value) { FBeforeCancel = Value; }
  const TDataSetNotifyEvent& GetAfterCancel() const { return FAfterCancel; }
  void SetAfterCancel(const TDataSetNotifyEvent& Value) { FAfterCancel = Value; }
  const TDataSetNotifyEvent& GetBeforeDelete() const { return FBeforeDelete; }
  void SetBeforeDelete(const TDataSetNotifyEvent& Value) { FBeforeDelete = Value; }
  const TDataSetNotifyEvent& GetAfterDelete() const { return FAfterDelete; }
  void SetAfterDelete(const TDataSetNotifyEvent& Value) { FAfterDelete = Value; }
  const TDataSetNotifyEvent& GetOnNewRecord() const { return FOnNewRecord; }
  void SetOnNewRecord(const TDataSetNotifyEvent& Value) { FOnNewRecord = Value; }

  void Loaded() override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
  // name, class, state (code and name) and the current record's fields: DisplayText or null.
  void WriteState(TStateWriter& Writer) const override;
  std::string_view StateSection() const override { return "datasets"; }

protected:
  // ---- The engine side, one implementation per kind of dataset ----
  // Opens the cursor on the first record and describes its columns.
  virtual std::vector<TFieldDef> InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual void InternalFirst() = 0;
  virtual void InternalLast() = 0;
  virtual int InternalMoveBy(int Distance) = 0; // the records moved
  virtual bool CursorBOF() const = 0;
  virtual bool CursorEOF() const = 0;
  virtual bool CursorEmpty() const = 0;
  // The values of the cursor's record, one per field definition; they stay
  // where they are until the cursor next moves.
  virtual const std::vector<TDbValue>& CursorValues() const = 0;
  virtual std::int64_t InternalRecordCount() const = 0;
  virtual void InternalRefresh() = 0;
  // Editing of the current record begins: keep what the record holds now.
  virtual void InternalEdit() = 0;
  // Writes the buffer as a new record or over the one being edited, and
  // stands on it; raises and changes nothing when the engine refuses.
  virtual void InternalPost(const std::vector<TDbValue>& Values, bool Inserting) = 0;
  // Deletes the current record (as it was when editing began, while editing).
  virtual void InternalDelete(bool Editing) = 0;

  // Sends the event to the data sources, and so to their links.
  void DataEvent(TDataEvent Event, TField* Field = nullptr);
  // The dataset closes itself before its engine side goes: subclass destructors call this.
  void CloseForDestroy();

private:
  friend class TField;
  friend class TDataSource;
  void AddField(TField* Field);
  void RemoveField(TField* Field);
  void BindFields(const std::vector<TFieldDef>& Defs);
  void DestroyDefaultFields();
  void SetState(TDataSetState Value);
  void ReadCursor();
  void ReadBuffer(bool Nulls); // the cursor's record, or nulls, to edit
  void BeginInsert(bool AtEnd);
  void CheckActive() const;
  void CheckCanModify() const;
  void CheckRequiredFields();
  void FieldChanged(TField* Field);

  TDataSetState FState = dsInactive;
  bool FBOF = true, FEOF = true;
  bool FModified = false;
  bool FStreamedActive = false;
  bool FDefaultFields = false;
  std::vector<TField*> FFields;
  std::vector<TDbValue> FBuffer; // the record being edited or inserted; nulls on an empty table
  // What the fields read: the cursor's own record while browsing, which a
  // move does not copy, and the buffer otherwise. Set again after every move.
  const TDbValue* FRecord = nullptr;
  std::vector<TDataSource*> FDataSources;
  TDataSetNotifyEvent FBeforeOpen, FAfterOpen, FBeforeClose, FAfterClose, FBeforeInsert,
      FAfterInsert, FBeforeEdit, FAfterEdit, FBeforePost, FAfterPost, FBeforeCancel, FAfterCancel,
      FBeforeDelete, FAfterDelete, FOnNewRecord;
};

// ---- Data sources and links ---------------------------------------------------------

// Between one dataset and the links (controls) that show it.
class TDataSource : public TComponent {
  KV_CLASS(TDataSource, TComponent)
public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  bool GetAutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // The dataset's state; dsInactive without a dataset or while disabled.
  TDataSetState GetState() const { return FState; }
  // Puts a browsing dataset into edit state when AutoEdit allows it.
  void Edit();

  const TNotifyEvent& GetOnStateChange() const { return FOnStateChange; }
  void SetOnStateChange(const TNotifyEvent& Value) { FOnStateChange = Value; }
  const TDataChangeEvent& GetOnDataChange() const { return FOnDataChange; }
  void SetOnDataChange(const TDataChangeEvent& Value) { FOnDataChange = Value; }
  const TNotifyEvent& GetOnUpdateData() const { return FOnUpdateData; }
  void SetOnUpdateData(const TNotifyEvent& Value) { FOnUpdateData = Value; }

  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, TField* Field);
  void NotifyLinks(TDataEvent Event, TField* Field);
  void UpdateState();
  void AddLink(TDataLink* Link);
  void RemoveLink(TDataLink* Link);

  TDataSet* FDataSet = nullptr;
  bool FAutoEdit = true, FEnabled = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FLinks;
  TNotifyEvent FOnStateChange, FOnUpdateData;
  TDataChangeEvent FOnDataChange;
};

// A link from a client (a control) to a data source. The events of the data
// source arrive as calls of the virtual methods below.
class TDataLink : public TPersistent {
  KV_CLASS(TDataLink, TPersistent)
public:
  TDataLink() = default;
  ~TDataLink() override;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* GetDataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  TDataSet* GetDataSet() const { return FDataSource ? FDataSource->GetDataSet() : nullptr; }
  // A data source whose dataset is open (and which is enabled).
  bool GetActive() const { return FActive; }
  // The dataset is in edit or insert state and the link is not read-only.
  bool GetEditing() const { return FEditing; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Asks the data source to edit (unless read-only); returns Editing.
  virtual bool Edit();
  // Has the client store its edits (UpdateData), without hearing back its own field changes.
  void UpdateRecord();

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled() { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField* Field) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) {}
  virtual void UpdateData() {}

private:
  friend class TDataSource;
  void DataEvent(TDataEvent Event, TField* Field);
  void UpdateState();

  TDataSource* FDataSource = nullptr;
  bool FActive = false, FEditing = false, FReadOnly = false, FUpdating = false;
};
