// Quendel.cpp - TKorvane: construction, properties and streaming.
#include "Quendel.h"

#include "Forms.h"

const TClassInfo& TKorvane::StaticClass() {
  using C = TKorvane;
  static const TClassInfo Info =
      TClassBuilder<C>("TKorvane")
          .PublishAll({"AutoSelect", "AutoSize", "BorderStyle", "CharCase", "Color", "Ctl3D"})
          .Publish("DataField", &C::GetDataField, &C::SetDataField)
          .Dump("dataField")
          .Publish("DataSource", &C::GetDataSource, &C::SetDataSource)
          .PublishAll({"DragCursor", "DragMode", "Enabled"})
          .Publish("EditMask", &C::GetEditMask, &C::SetEditMask)
          .PublishAll({"Font", "MaxLength", "ParentColor", "ParentCtl3D", "ParentFont",
                       "ParentShowHint", "PasswordChar", "PopupMenu"})
          .Publish("ReadOnly", &C::GetReadOnly, &C::SetReadOnly, false)
          .PublishAll({"ShowHint", "TabOrder"})
          .Republish("TabStop")
          .PublishAll({"Text", "Visible"})
          .Publish("Valid", &C::GetValid, &C::SetValid)
          .Dump("valid")
          .Publish("DoBeep", &C::GetDoBeep, &C::SetDoBeep, true)
          .Dump("doBeep")
          .Publish("DefaultValue", &C::GetDefaultValue, &C::SetDefaultValue)
          .Dump("defaultValue")
          .Publish("Required", &C::GetRequiredRule, &C::SetRequired)
          .Dump("required")
          .Publish("OnValidate", &C::GetOnValidate, &C::SetOnValidate)
          .Publish("CtlNames", &C::GetCtlNames, &C::SetCtlNames)
          .Dump("ctlNames")
          .PublishAll({"OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
                       "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                       "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TKorvane::TKorvane(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // At run time the text is the field's: naming the control never puts its
  // name there (which would mark the link modified). At design time an
  // unbound control shows its name, and follows it when it is renamed.
  if (!IsDesigning()) ControlStyle.Exclude(csSetCaption);
  TCustomEdit::SetReadOnly(true); // until the link edits
  FDataLink = std::make_unique<TFieldDataLink>();
  FDataLink->SetControl(this);
  FDataLink->SetOnDataChange({this, &TKorvane::DataChange});
  FDataLink->SetOnEditingChange({this, &TKorvane::EditingChange});
  FDataLink->SetOnUpdateData({this, &TKorvane::UpdateData});
  CalcTextMargin();
  FCtlNames = std::make_unique<TStringList>();
}

// The link goes first, so that a notification during the rest of the
// destruction finds no link to act on.
TKorvane::~TKorvane() {
  FDataLink.reset();
  FCanvas.reset();
  FCtlNames.reset();
}

TDataSource* TKorvane::GetDataSource() const {
  return FDataLink->GetDataSource();
}

void TKorvane::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  if (Value) FreeNotification(Value); // so a data source on another form is forgotten
}

std::string TKorvane::GetDataField() const {
  return FDataLink->GetFieldName();
}

void TKorvane::SetDataField(const std::string& Value) {
  FDataLink->SetFieldName(Value);
  if (FDataLink->GetActive() && FDataLink->GetField())
    SetRequired(FDataLink->GetField()->GetRequired());
}

bool TKorvane::GetReadOnly() const {
  return FDataLink->GetReadOnly();
}

void TKorvane::SetReadOnly(bool Value) {
  FDataLink->SetReadOnly(Value);
}

TField* TKorvane::GetField() const {
  return FDataLink->GetField();
}

bool TKorvane::GetRequired() const {
  return FDataLink && FDataLink->GetField() && FDataLink->GetField()->GetRequired();
}

void TKorvane::SetEditMask(const std::string& Value) {
  FEditMask = Value;
  ApplyMask();
}

// The mask is in use while the link has a field, and in a control without a
// data source, which edits as a plain masked edit.
void TKorvane::ApplyMask() {
  const bool fieldless = FDataLink->GetDataSource() && !FDataLink->GetField();
  TCustomMaskEdit::SetEditMask(fieldless ? std::string() : FEditMask);
}

void TKorvane::SetDoBeep(bool Value) {
  if (FDoBeep != Value) FDoBeep = Value;
}

void TKorvane::SetDefaultValue(const std::string& Value) {
  FDefaultValue = ShortString(Value);
}

void TKorvane::SetCtlNames(TStrings* Value) {
  FCtlNames->Assign(Value);
  DataChange(this);
}

void TKorvane::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && FDataLink && AComponent && AComponent == GetDataSource())
    SetDataSource(nullptr);
}

void TKorvane::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Int("textMargin", FTextMargin);
}

// A quarter of the smaller of the system font's height and the control
// font's, both read from a screen context.
void TKorvane::CalcTextMargin() {
  HDC dc = GetDC(0);
  TEXTMETRIC sys, own;
  GetTextMetrics(dc, sys);
  HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
  GetTextMetrics(dc, own);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  FTextMargin = Integer(std::min(sys.tmHeight, own.tmHeight) / 4);
}

void TKorvane::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  CalcTextMargin();
}

namespace {
// Form files may name the class; it is known once the unit is loaded.
const TRegisterClasses QuendelClasses{&TKorvane::StaticClass()};
} // namespace
