// Fields.cpp - TField and its classes: typed access to the current record,
// display and edit forms, conversions.
#include "Db.h"

#include "Utf8.h"

#include <cmath>

namespace {

// Money as the settings show it: two decimals, grouped, negative in parentheses.
constexpr const char* CurrencyPicture = "\"$\"#,##0.00;(\"$\"#,##0.00)";
// Edit text leaves out the sign, the grouping and the parentheses, because it goes back through
// StrToFloat: 1234.5 shows as $1,234.50 but is edited as 1234.50, and -1234.5 shows as
// ($1,234.50).
constexpr const char* CurrencyEditPicture = "0.00";

// One shared null, so that Value() can return a reference even when there is no record to refer
// to.
const TDbValue& NullValue() {
  static const TDbValue Null;
  return Null;
}

std::string FormatNumber(double Value) {
  return FloatToStr(Value);
}

} // namespace

// ---- TField ----

TField::TField(TComponent* AOwner, TFieldType DataType, Integer Size, TAlignment Alignment)
    : TComponent(AOwner), FDataType(DataType), FSize(Size), FAlignment(Alignment) {}

// The links of an open dataset hold its fields: freed on its own, a field
// closes the dataset first, so that none keeps it. While the dataset's owner
// goes (a form freeing its components), the dataset goes in the same sweep,
// and no event reaches a form that is half gone.
TField::~TField() {
  Destroying();
  if (FDataSet && FDataSet->GetActive()) {
    const TComponent* owner = FDataSet->GetOwner();
    if (!owner || !owner->IsDestroying()) FDataSet->Close();
  }
  // With a null argument SetDataSet skips its check for an open dataset, so this only takes the
  // field off the dataset's list.
  SetDataSet(nullptr);
}

// The refusal comes before RemoveField, so a failed move leaves the field with its old dataset.
// FDataSet is not assigned here: keeping the link in step with the dataset's list is left to
// AddField and RemoveField.
void TField::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (Value && Value->GetActive())
    throw EDatabaseError("Cannot add field '" + FFieldName + "' to the open dataset '" +
                         Value->GetName() + "'");
  if (FDataSet) FDataSet->RemoveField(this);
  if (Value) Value->AddField(this);
}

void TField::SetFieldName(const std::string& Value) {
  if (FDataSet && FDataSet->GetActive())
    throw EDatabaseError("Cannot rename field '" + FFieldName + "' of an open dataset");
  FFieldName = Value;
}

void TField::SetSize(Integer Value) {
  if (FDataSet && FDataSet->GetActive())
    throw EDatabaseError("Cannot change the size of field '" + FFieldName + "' of an open dataset");
  FSize = Value;
}

// Like the other property setters that compare first, this returns early on an equal value, which
// spares the attached controls a needless event.
void TField::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  PropertyChanged(true);
}

// False for a field without a dataset, and for any field of a dataset that cannot be modified,
// whatever the field's own ReadOnly says.
bool TField::GetCanModify() const {
  return !FReadOnly && FDataSet && FDataSet->GetCanModify();
}

void TField::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  PropertyChanged(false);
}

void TField::SetDisplayLabel(const std::string& Value) {
  if (FDisplayLabel == Value) return;
  FDisplayLabel = Value;
  PropertyChanged(true);
}

// Zero or less stands for "not set" and falls back to the width the class works out. StaticClass
// publishes the raw FDisplayWidth instead, so that the fallback is not mistaken for a width
// someone chose.
Integer TField::GetDisplayWidth() const {
  return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth();
}

void TField::SetDisplayWidth(Integer Value) {
  if (FDisplayWidth == Value) return;
  FDisplayWidth = Value;
  PropertyChanged(true);
}

void TField::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  PropertyChanged(true);
}

void TField::SetEditMask(const std::string& Value) {
  if (FEditMask == Value) return;
  FEditMask = Value;
  PropertyChanged(false);
}

// Layout tells the two kinds of change apart: true for what alters the columns themselves (label,
// width, visibility, read-only), false where only the shown text or its placing changes. A closed
// dataset gets no event.
void TField::PropertyChanged(bool Layout) {
  if (FDataSet && FDataSet->GetActive())
    FDataSet->DataEvent(Layout ? deLayoutChange : deDataSetChange);
}

// The getters below all read through here. A field with no dataset, with no column bound (FFieldNo
// below zero) or with a closed dataset reads as null rather than failing. The result refers to the
// dataset's current record and is no copy, so don't hold it across a move or an edit.
const TDbValue& TField::Value() const {
  if (!FDataSet || FFieldNo < 0 || !FDataSet->GetActive()) return NullValue();
  return FDataSet->FRecord[FFieldNo];
}

// The setters of all the classes end here, so the checks on state and ReadOnly cover each
// conversion. The new value goes into the edit buffer first, then OnValidate runs, then the
// dataset is told, then OnChange runs.
void TField::SetValue(TDbValue NewValue) {
  if (!FDataSet) throw EDatabaseError("Field '" + GetDisplayName() + "' has no dataset");
  const TDataSetState state = FDataSet->GetState();
  if (state != dsEdit && state != dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  if (FReadOnly) throw EDatabaseError("Cannot modify a read-only field");
  TDbValue& slot = FDataSet->FBuffer[std::size_t(FFieldNo)];
  // The old value is moved out and kept until OnValidate has returned, since it has to be put back
  // if the handler raises.
  TDbValue old = std::move(slot);
  slot = std::move(NewValue);
  // OnValidate sees the new value and may refuse it by raising.
  try {
    FOnValidate(this);
  } catch (...) {
    // The slot is looked up again by its index, so the restore does not depend on the reference
    // taken before the handler ran.
    FDataSet->FBuffer[std::size_t(FFieldNo)] = std::move(old);
    throw;
  }
  // Reached only when the value was accepted. An exception from here on, such as one from
  // OnChange, leaves the new value in the buffer.
  FDataSet->FieldChanged(this);
  FOnChange(this);
}

// Null is answered here with an empty text, so the GetText overrides can format without testing
// for it; otherwise a null number would show as 0.
std::string TField::TextOf(bool Display) const {
  const TDbValue& v = Value();
  if (v.IsNull()) return {};
  // A column may hold text its type cannot read (a date column with "soon"): show it as stored.
  if (v.Kind() == TDbValueKind::Text && FDataType != ftString) return v.AsText();
  return GetText(Display);
}

// The field itself travels with the event, so that a control can tell whether it is the one meant.
void TField::FocusControl() {
  if (FDataSet && FDataSet->GetActive()) FDataSet->DataEvent(deFocusControl, this);
}

// The bounds come as doubles, which hold every 32-bit integer exactly, so integer limits appear in
// the message unrounded.
[[noreturn]] void TField::RaiseRange(double Value, double Min, double Max) const {
  throw EDatabaseError(FloatToStr(Value) + " is not a valid value for field '" + GetDisplayName() +
                       "'. The allowed range is " + FloatToStr(Min) + " to " + FloatToStr(Max));
}

// The base conversions go through the value as it is held, or through text.
std::string TField::GetAsString() const {
  const TDbValue& v = Value();
  switch (v.Kind()) {
  case TDbValueKind::Null:
    return {};
  case TDbValueKind::Integer:
    return IntToStr(v.AsInteger());
  case TDbValueKind::Float:
    return FormatNumber(v.AsFloat());
  case TDbValueKind::Text:
    return v.AsText();
  case TDbValueKind::DateTime:
    return DateTimeToStr(v.AsDateTime());
  }
  return {};
}

// An empty text is stored as null, here and in the overrides, so clearing an edit control clears
// the field.
void TField::SetAsString(const std::string& Value) {
  SetValue(Value.empty() ? TDbValue() : TDbValue(Value));
}

// Null reads as 0; ask IsNull to tell the two apart. Floats and date-times are rounded by lround,
// with halves going away from zero: 2.5 gives 3 and -2.5 gives -3.
LongInt TField::GetAsInteger() const {
  const TDbValue& v = Value();
  switch (v.Kind()) {
  case TDbValueKind::Null:
    return 0;
  case TDbValueKind::Integer:
    return LongInt(v.AsInteger());
  case TDbValueKind::Text:
    return StrToInt(v.AsText());
  default:
    return LongInt(std::lround(v.AsFloat()));
  }
}

// The base setters for other types turn the value into text and hand it to SetAsString, so a class
// that overrides only that one still gets its own checks. On a float field 42 becomes "42", which
// StrToFloat reads, and SetAsFloat stores 42.0.
void TField::SetAsInteger(LongInt Value) {
  SetAsString(IntToStr(Value));
}

double TField::GetAsFloat() const {
  const TDbValue& v = Value();
  if (v.IsNull()) return 0;
  if (v.Kind() == TDbValueKind::Text) return StrToFloat(v.AsText());
  return v.AsFloat();
}

void TField::SetAsFloat(double Value) {
  SetAsString(FormatNumber(Value));
}

// Stored text must be True or False in any case, and other text raises. For the remaining kinds
// any nonzero value is true, and null is false.
bool TField::GetAsBoolean() const {
  const TDbValue& v = Value();
  if (v.IsNull()) return false;
  if (v.Kind() == TDbValueKind::Text) {
    if (SameText(v.AsText(), "True")) return true;
    if (SameText(v.AsText(), "False")) return false;
    throw EConvertError("'" + v.AsText() + "' is not a valid boolean value");
  }
  return v.AsFloat() != 0;
}

void TField::SetAsBoolean(bool Value) {
  SetAsString(Value ? "True" : "False");
}

// Null reads as 0, which is also a real date-time value, so callers that care must ask IsNull
// first.
TDateTime TField::GetAsDateTime() const {
  const TDbValue& v = Value();
  if (v.IsNull()) return 0;
  if (v.Kind() == TDbValueKind::Text) return StrToDateTime(v.AsText());
  return v.AsDateTime();
}

void TField::SetAsDateTime(TDateTime Value) {
  SetAsString(DateTimeToStr(Value));
}

// The base lets each character through; the numeric classes narrow this for typing.
bool TField::IsValidChar(Char) const {
  return true;
}

TComponent* TField::GetParentComponent() const {
  return FDataSet;
}

// A parent that is not a dataset is ignored, and so is null: dynamic_cast yields null for both,
// and the present link stays.
void TField::SetParentComponent(TComponent* Value) {
  if (auto* dataSet = dynamic_cast<TDataSet*>(Value)) SetDataSet(dataSet);
}

// The table is built once, at the first call. DisplayLabel and DisplayWidth are read straight from
// their members, past any fallback a getter applies, so that an unset width compares equal to its
// default of 0.
const TClassInfo& TField::StaticClass() {
  using C = TField;
  static const TClassInfo Info =
      TClassBuilder<C>("TField")
          .Publish("Alignment", &C::GetAlignment, &C::SetAlignment, taLeftJustify)
          .Publish(
              "DisplayLabel", [](C* f) { return f->FDisplayLabel; }, &C::SetDisplayLabel)
          .Publish(
              "DisplayWidth", [](C* f) { return f->FDisplayWidth; }, &C::SetDisplayWidth,
              Integer(0))
          .Publish("EditMask", &C::GetEditMask, &C::SetEditMask)
          .Publish("FieldName", &C::GetFieldName, &C::SetFieldName)
          .Publish("ReadOnly", &C::GetReadOnly, &C::SetReadOnly, false)
          .Publish("Required", &C::GetRequired, &C::SetRequired, false)
          .Publish("Visible", &C::GetVisible, &C::SetVisible, true)
          .Publish("OnChange", &C::GetOnChange, &C::SetOnChange)
          .Publish("OnValidate", &C::GetOnValidate, &C::SetOnValidate)
          .Build();
  return Info;
}

// ---- TStringField ----

TStringField::TStringField(TComponent* AOwner) : TField(AOwner, ftString, 20, taLeftJustify) {}

std::string TStringField::GetAsString() const {
  const TDbValue& v = Value();
  if (v.IsNull()) return {};
  if (v.Kind() == TDbValueKind::Text) return v.AsText();
  return inherited::GetAsString();
}

// A text longer than Size is refused, never cut: a cut would lose the user's
// characters, and those of a longer stored value, without a word.
void TStringField::SetAsString(const std::string& Value) {
  if (Value.empty()) return SetValue(TDbValue());
  // Size counts characters, not bytes: with a Size of 3, "äöü" fits although it takes six bytes in
  // UTF-8. A Size of zero or less turns the limit off, and testing that first keeps a negative
  // Size from being cast to a huge unsigned number.
  if (GetSize() > 0 && Utf8::Length(Value) > std::size_t(GetSize()))
    throw EDatabaseError("Value too long for field '" + GetDisplayName() + "' (" +
                         IntToStr(GetSize()) + " characters)");
  SetValue(ShortString(Value));
}

const TClassInfo& TStringField::StaticClass() {
  using C = TStringField;
  // The default of 20 repeats the size the constructor passes to TField. Change both together, or
  // a new field will not match its published default.
  static const TClassInfo Info = TClassBuilder<C>("TStringField")
                                     .Publish("Size", &C::GetSize, &C::SetSize, Integer(20))
                                     .Build();
  return Info;
}

// ---- TNumericField ----

TNumericField::TNumericField(TComponent* AOwner, TFieldType DataType)
    : TField(AOwner, DataType, 0, taRightJustify) {}

void TNumericField::SetDisplayFormat(const std::string& Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const std::string& Value) {
  if (FEditFormat == Value) return;
  FEditFormat = Value;
  PropertyChanged(false);
}

// Judges one character without its place, so "1-2" passes here and is left for the conversion to
// refuse. There is no decimal separator in the set; TFloatField adds it.
bool TNumericField::IsValidChar(Char C) const {
  return C == U'+' || C == U'-' || (C >= U'0' && C <= U'9');
}

const TClassInfo& TNumericField::StaticClass() {
  using C = TNumericField;
  // Only the default of Alignment is given again, to match the right alignment set by the
  // constructor; its getter and setter stay those of TField.
  static const TClassInfo Info =
      TClassBuilder<C>("TNumericField")
          .Publish("Alignment", taRightJustify)
          .Publish("DisplayFormat", &C::GetDisplayFormat, &C::SetDisplayFormat)
          .Publish("EditFormat", &C::GetEditFormat, &C::SetEditFormat)
          .Build();
  return Info;
}

// ---- TIntegerField, TSmallintField, TWordField ----

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(AOwner, ftInteger, INT32_MIN, INT32_MAX) {}

// Both bounds are inclusive. The smallint and word classes differ from the integer class only in
// these bounds and the data type.
TIntegerField::TIntegerField(TComponent* AOwner, TFieldType DataType, LongInt Min, LongInt Max)
    : TNumericField(AOwner, DataType), FMinRange(Min), FMaxRange(Max) {}

std::string TIntegerField::GetAsString() const {
  return IsNull() ? std::string() : IntToStr(GetAsInteger());
}

// Without a picture the plain digits are shown. Null does not arrive here by way of TextOf.
std::string TIntegerField::GetText(bool Display) const {
  const std::string& picture = Picture(Display);
  if (picture.empty()) return IntToStr(GetAsInteger());
  return FormatFloat(picture, GetAsInteger());
}

// Typed text takes the same range check as a number: "40000" in a TSmallintField becomes 40000,
// exceeds 32767 and is refused by SetAsInteger.
void TIntegerField::SetAsString(const std::string& Value) {
  if (Value.empty()) return SetValue(TDbValue());
  SetAsInteger(StrToInt(Value));
}

LongInt TIntegerField::GetAsInteger() const {
  const TDbValue& v = Value();
  if (v.Kind() == TDbValueKind::Integer) return LongInt(v.AsInteger());
  return inherited::GetAsInteger();
}

void TIntegerField::SetAsInteger(LongInt Value) {
  if (Value < FMinRange || Value > FMaxRange) RaiseRange(Value, FMinRange, FMaxRange);
  SetValue(Value);
}

void TIntegerField::SetAsFloat(double Value) {
  // The condition is written as a negation so that NaN, for which both comparisons are false, is
  // refused too. The check comes before the rounding, so lround gets only numbers that fit: in a
  // smallint field 12.5 is stored as 13, but 32767.4 is refused although it would round to 32767.
  if (!(Value >= double(FMinRange) && Value <= double(FMaxRange)))
    RaiseRange(Value, FMinRange, FMaxRange);
  SetAsInteger(LongInt(std::lround(Value)));
}

const TClassInfo& TIntegerField::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TIntegerField>("TIntegerField").Build();
  return Info;
}

TSmallintField::TSmallintField(TComponent* AOwner)
    : TIntegerField(AOwner, ftSmallint, -32768, 32767) {}

const TClassInfo& TSmallintField::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TSmallintField>("TSmallintField").Build();
  return Info;
}

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) {}

const TClassInfo& TWordField::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TWordField>("TWordField").Build();
  return Info;
}

// ---- TFloatField, TCurrencyField, TBCDField ----

TFloatField::TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat, false) {}

// Currency changes only the text that GetText makes; the value is held as a double either way.
TFloatField::TFloatField(TComponent* AOwner, TFieldType DataType, bool Currency)
    : TNumericField(AOwner, DataType), FCurrency(Currency) {}

void TFloatField::SetCurrency(bool Value) {
  if (FCurrency == Value) return;
  FCurrency = Value;
  PropertyChanged(false);
}

// Ignores pictures and Currency, so the result is the bare number, unlike the text from GetText.
std::string TFloatField::GetAsString() const {
  return IsNull() ? std::string() : FormatNumber(GetAsFloat());
}

// A picture that is set wins over Currency, and the plain number is the last resort.
std::string TFloatField::GetText(bool Display) const {
  const std::string& picture = Picture(Display);
  if (!picture.empty()) return FormatFloat(picture, GetAsFloat());
  if (FCurrency) return FormatFloat(Display ? CurrencyPicture : CurrencyEditPicture, GetAsFloat());
  return FormatNumber(GetAsFloat());
}

void TFloatField::SetAsString(const std::string& Value) {
  if (Value.empty()) return SetValue(TDbValue());
  SetAsFloat(StrToFloat(Value));
}

// Goes through GetAsFloat instead of the base method, so text with decimals is read as a number
// and rounded: "2.7" gives 3. The range test comes first because lround's result is unspecified
// when it does not fit, and its negated form catches NaN as well.
LongInt TFloatField::GetAsInteger() const {
  const double v = GetAsFloat();
  if (!(v >= double(INT32_MIN) && v <= double(INT32_MAX)))
    throw EConvertError(FormatNumber(v) + " is not a valid integer value");
  return LongInt(std::lround(v));
}

// A column may deliver whole numbers as integers, so both kinds are taken directly; text and null
// go to the base.
double TFloatField::GetAsFloat() const {
  const TDbValue& v = Value();
  if (v.Kind() == TDbValueKind::Float || v.Kind() == TDbValueKind::Integer) return v.AsFloat();
  return inherited::GetAsFloat();
}

void TFloatField::SetAsFloat(double Value) {
  // NaN and the infinities are stopped here. SetAsString ends in this method, so text that
  // converts to one of them is refused too.
  if (!std::isfinite(Value))
    throw EDatabaseError("Field '" + GetDisplayName() + "' takes finite numbers only");
  SetValue(Value);
}

// The decimal separator comes from the current format settings, so it follows the user's locale. E
// and e allow exponents such as 1E5.
bool TFloatField::IsValidChar(Char C) const {
  return inherited::IsValidChar(C) || C == FormatSettings().DecimalSeparator || C == U'E' ||
         C == U'e';
}

const TClassInfo& TFloatField::StaticClass() {
  using C = TFloatField;
  static const TClassInfo Info = TClassBuilder<C>("TFloatField")
                                     .Publish("Currency", &C::GetCurrency, &C::SetCurrency, false)
                                     .Build();
  return Info;
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency, true) {}

const TClassInfo& TCurrencyField::StaticClass() {
  // Currency gets the default true to agree with the constructor, so that for this class it is
  // false that counts as a change.
  static const TClassInfo Info =
      TClassBuilder<TCurrencyField>("TCurrencyField").Publish("Currency", true).Build();
  return Info;
}

// Held and converted as a double, like its base; Size plays no part in the conversions here.
TBCDField::TBCDField(TComponent* AOwner) : TFloatField(AOwner, ftBCD, false) {}

const TClassInfo& TBCDField::StaticClass() {
  using C = TBCDField;
  static const TClassInfo Info =
      TClassBuilder<C>("TBCDField").Publish("Size", &C::GetSize, &C::SetSize, Integer(0)).Build();
  return Info;
}

// ---- TBooleanField ----

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean, 0, taLeftJustify) {}

std::string TBooleanField::GetAsString() const {
  if (IsNull()) return {};
  return GetAsBoolean() ? FTrueText : FFalseText;
}

// Any beginning of a display text will do, in either case: with True;False, "t" and "FAL" are both
// accepted. The true text is tried first and wins where both begin alike. Empty input must be
// handled before this, since an empty string is the beginning of every text.
void TBooleanField::SetAsString(const std::string& Value) {
  if (Value.empty()) return SetValue(TDbValue());
  auto starts = [&](const std::string& Text) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty display text matches nothing.
    return !Text.empty() && AnsiUpperCase(Text).rfind(AnsiUpperCase(Value), 0) == 0;
  };
  if (starts(FTrueText)) return SetAsBoolean(true);
  if (starts(FFalseText)) return SetAsBoolean(false);
  throw EConvertError("'" + Value + "' is not a valid boolean value");
}

// Values stored as text fall to the base, which knows True and False but not this field's display
// texts.
bool TBooleanField::GetAsBoolean() const {
  const TDbValue& v = Value();
  if (v.Kind() == TDbValueKind::Integer) return v.AsInteger() != 0;
  return inherited::GetAsBoolean();
}

// Stores the integer 1 or 0, not the text the base would write, so changing DisplayValues does not
// affect stored values.
void TBooleanField::SetAsBoolean(bool Value) {
  SetValue(Value ? 1 : 0);
}

// Splits at the first semicolon: "Yes;No" gives "Yes" and "No", and "A;B;C" gives "A" and "B;C".
// Without a semicolon the whole text stands for true and false shows as empty. Only a pair with
// both halves empty is refused, and that happens before any member changes.
void TBooleanField::SetDisplayValues(const std::string& Value) {
  const std::size_t semicolon = Value.find(';');
  std::string trueText = Value.substr(0, semicolon);
  std::string falseText =
      semicolon == std::string::npos ? std::string() : Value.substr(semicolon + 1);
  if (trueText.empty() && falseText.empty())
    throw EDatabaseError("'" + Value + "' is not a valid pair of texts for field '" +
                         GetDisplayName() + "'");
  FTrueText = std::move(trueText);
  FFalseText = std::move(falseText);
  FDisplayValues = Value;
  PropertyChanged(false);
}

const TClassInfo& TBooleanField::StaticClass() {
  using C = TBooleanField;
  // The predicate decides whether DisplayValues departs from the initial pair, in place of a
  // default value.
  static const TClassInfo Info =
      TClassBuilder<C>("TBooleanField")
          .Publish("DisplayValues", &C::GetDisplayValues, &C::SetDisplayValues, NoDefault,
                   [](C* f) { return f->FDisplayValues != "True;False"; })
          .Build();
  return Info;
}

// ---- TDateTimeField, TDateField, TTimeField ----

TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType DataType)
    : TField(AOwner, DataType, 0, taLeftJustify) {}

// DisplayFormat applies to display only. Edit text uses the standard form for the data type, which
// SetAsString reads back with the matching StrTo function.
std::string TDateTimeField::GetText(bool Display) const {
  const TDateTime v = GetAsDateTime();
  if (Display && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, v);
  switch (GetDataType()) {
  case ftDate:
    return DateToStr(v);
  case ftTime:
    return TimeToStr(v);
  default:
    return DateTimeToStr(v);
  }
}

void TDateTimeField::SetAsString(const std::string& Value) {
  if (Value.empty()) return SetValue(TDbValue());
  switch (GetDataType()) {
  case ftDate:
    return SetAsDateTime(StrToDate(Value));
  case ftTime:
    return SetAsDateTime(StrToTime(Value));
  default:
    return SetAsDateTime(StrToDateTime(Value));
  }
}

TDateTime TDateTimeField::GetAsDateTime() const {
  const TDbValue& v = Value();
  if (v.Kind() == TDbValueKind::DateTime) return v.AsDateTime();
  return inherited::GetAsDateTime();
}

// The whole part of a TDateTime counts days and the fraction is the time of day: 45000.75 becomes
// 45000 in a date field and 0.75, or 18:00, in a time field. The fraction of a negative value also
// counts forward, hence fabs: -1.25 gives 0.25, or 06:00.
void TDateTimeField::SetAsDateTime(TDateTime Value) {
  // A date field keeps the day, a time field the time of day.
  if (GetDataType() == ftDate)
    Value = std::trunc(Value);
  else if (GetDataType() == ftTime)
    Value = std::fabs(Value - std::trunc(Value));
  // The wrapper marks the value as a date-time; GetAsDateTime and the base GetAsString choose
  // their path by that kind.
  SetValue(TDbDateTime{Value});
}

void TDateTimeField::SetDisplayFormat(const std::string& Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  PropertyChanged(false);
}

const TClassInfo& TDateTimeField::StaticClass() {
  using C = TDateTimeField;
  static const TClassInfo Info =
      TClassBuilder<C>("TDateTimeField")
          .Publish("DisplayFormat", &C::GetDisplayFormat, &C::SetDisplayFormat)
          .Build();
  return Info;
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}

const TClassInfo& TDateField::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TDateField>("TDateField").Build();
  return Info;
}

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

const TClassInfo& TTimeField::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TTimeField>("TTimeField").Build();
  return Info;
}

// ---- Field classes by type ----

TField* CreateField(TComponent* Owner, TFieldType DataType) {
  // With no default branch, a compiler that checks enum switches can point out a type that was
  // added but not handled. The throw below serves ftUnknown and values outside the enum.
  switch (DataType) {
  case ftString:
    return new TStringField(Owner);
  case ftSmallint:
    return new TSmallintField(Owner);
  case ftInteger:
    return new TIntegerField(Owner);
  case ftWord:
    return new TWordField(Owner);
  case ftBoolean:
    return new TBooleanField(Owner);
  case ftFloat:
    return new TFloatField(Owner);
  case ftCurrency:
    return new TCurrencyField(Owner);
  case ftBCD:
    return new TBCDField(Owner);
  case ftDate:
    return new TDateField(Owner);
  case ftTime:
    return new TTimeField(Owner);
  case ftDateTime:
    return new TDateTimeField(Owner);
  case ftUnknown:
    break;
  }
  throw EDatabaseError("No field class for data type " + IntToStr(int(DataType)));
}

namespace {
// Lists the classes CreateField can make; the bases TField and TNumericField are left out. Each
// StaticClass builds its table on demand, so this start-up object does not depend on the order in
// which other statics are initialised. A new field class belongs in both places.
const TRegisterClasses FieldsClasses{
    &TStringField::StaticClass(),   &TSmallintField::StaticClass(), &TIntegerField::StaticClass(),
    &TWordField::StaticClass(),     &TBooleanField::StaticClass(),  &TFloatField::StaticClass(),
    &TCurrencyField::StaticClass(), &TBCDField::StaticClass(),      &TDateField::StaticClass(),
    &TTimeField::StaticClass(),     &TDateTimeField::StaticClass()};
} // namespace
