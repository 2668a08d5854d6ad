// DbValue.cpp - TDbValue and the conversions between field values and stored values.
#include "DbConvert.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Supplies the words for the messages of RaiseKind and RaiseFit. The return after the switch
// serves only a value outside the enumeration.
const char* KindName(TDbValueKind Kind) {
  switch (Kind) {
  case TDbValueKind::Null:
    return "null";
  case TDbValueKind::Integer:
    return "integer";
  case TDbValueKind::Float:
    return "float";
  case TDbValueKind::Text:
    return "text";
  case TDbValueKind::DateTime:
    return "date-time";
  }
  return "";
}

[[noreturn]] void RaiseKind(TDbValueKind Kind, const char* Wanted) {
  throw EDatabaseError(std::string("A ") + KindName(Kind) + " value cannot be read as " + Wanted);
}

// Whole decimal text: optional sign and digits, nothing else.
bool ReadInteger(std::string_view S, std::int64_t& Value) {
  // std::from_chars accepts a minus but not a plus, so a leading plus is stepped over.
  const char* first = S.data() + (!S.empty() && S[0] == '+');
  const auto [end, ec] = std::from_chars(first, S.data() + S.size(), Value);
  // The end test refuses trailing characters: "12a" stops at the a. Empty text and numbers beyond
  // 64 bits come back as an error code.
  return ec == std::errc() && end == S.data() + S.size() && first != end;
}

bool ReadFloat(std::string_view S, double& Value) {
  const char* first = S.data() + (!S.empty() && S[0] == '+');
  const auto [end, ec] = std::from_chars(first, S.data() + S.size(), Value);
  // std::from_chars also reads "inf" and "nan", which the finite test turns away. The decimal
  // separator is a point whatever the locale.
  return ec == std::errc() && end == S.data() + S.size() && first != end && std::isfinite(Value);
}

std::string NumberText(double V) {
  char buf[32];
  // Gives the shortest text that reads back as the same double, so 0.1 stays "0.1". Such a text
  // has at most 24 characters, which fits the buffer.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, V);
  return std::string(buf, ec == std::errc() ? end : buf);
}

// Reads exactly Count digits at Pos.
bool Digits(std::string_view S, std::size_t Pos, int Count, unsigned& Value) {
  // Checked before any indexing. On a false result Value may hold part of the number, so callers
  // use it only after true.
  if (Pos + std::size_t(Count) > S.size()) return false;
  Value = 0;
  for (int i = 0; i < Count; ++i) {
    const char c = S[Pos + std::size_t(i)];
    if (c < '0' || c > '9') return false;
    Value = Value * 10 + unsigned(c - '0');
  }
  return true;
}

bool ReadIsoDate(std::string_view S, TDateTime& Date) {
  unsigned y, m, d;
  // The length test comes first and makes the fixed positions valid to index. TryEncodeDate has
  // the last word on the calendar, refusing a date such as 2023-02-30.
  return S.size() == 10 && Digits(S, 0, 4, y) && S[4] == '-' && Digits(S, 5, 2, m) && S[7] == '-' &&
         Digits(S, 8, 2, d) && TryEncodeDate(Word(y), Word(m), Word(d), Date);
}

bool ReadIsoTime(std::string_view S, TDateTime& Time) {
  unsigned h, n, s;
  if (!(S.size() == 8 && Digits(S, 0, 2, h) && S[2] == ':' && Digits(S, 3, 2, n) && S[5] == ':' &&
        Digits(S, 6, 2, s) && h < 24 && n < 60 && s < 60))
    return false;
  Time = EncodeTime(Word(h), Word(n), Word(s), 0);
  return true;
}

// 'YYYY-MM-DD', 'HH:MM:SS' or 'YYYY-MM-DD HH:MM:SS' (also with a T), as Type expects.
bool ReadIso(std::string_view S, TDbType Type, TDateTime& Value) {
  if (Type == TDbType::Date) return ReadIsoDate(S, Value);
  if (Type == TDbType::Time) return ReadIsoTime(S, Value);
  TDateTime date, time = 0;
  // A date alone is accepted for a date-time and means midnight.
  if (S.size() == 10) return ReadIsoDate(S, Value);
  if (S.size() != 19 || (S[10] != ' ' && S[10] != 'T') || !ReadIsoDate(S.substr(0, 10), date) ||
      !ReadIsoTime(S.substr(11), time))
    return false;
  // Before day zero the time of day counts away from zero: day -2 at 06:00 is -2 - 0.25 = -2.25,
  // not -1.75.
  Value = date < 0 ? date - time : date + time;
  return true;
}

// Writes the zero-padded widths that ReadIso insists on, 10 characters for a date and 19 for a
// date-time. Milliseconds are decoded but not written, so stored times are whole seconds.
std::string IsoText(TDateTime Value, TDbType Type) {
  Word y, m, d, h, n, s, ms;
  DecodeDate(Value, y, m, d);
  DecodeTime(Value, h, n, s, ms);
  char buf[64];
  if (Type == TDbType::Date)
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", unsigned(y), unsigned(m), unsigned(d));
  else if (Type == TDbType::Time)
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", unsigned(h), unsigned(n), unsigned(s));
  else
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(y), unsigned(m),
                  unsigned(d), unsigned(h), unsigned(n), unsigned(s));
  return buf;
}

// Boolean belongs here because it is stored as the integer 0 or 1.
bool IsIntegerType(TDbType Type) {
  return Type == TDbType::SmallInt || Type == TDbType::Integer || Type == TDbType::Word ||
         Type == TDbType::Boolean;
}

bool IsFloatType(TDbType Type) {
  return Type == TDbType::Float || Type == TDbType::Currency || Type == TDbType::BCD;
}

[[noreturn]] void RaiseFit(const TDbValue& Value, const TDbColumn& Column) {
  std::string shown = Value.Kind() == TDbValueKind::Text
                          ? "'" + Value.AsText() + "'"
                          : std::string("a ") + KindName(Value.Kind()) + " value";
  throw EDatabaseError(shown + " is not a valid value for field '" + Column.Name + "'");
}

// Works in two steps: first any accepted kind becomes a 64-bit integer, then the column type
// narrows its range.
TDbStored StoredInteger(const TDbValue& Value, const TDbColumn& Column) {
  std::int64_t v = 0;
  switch (Value.Kind()) {
  case TDbValueKind::Integer:
    v = Value.AsInteger();
    break;
  case TDbValueKind::Float:
    // The comparison with trunc refuses fractions such as 2.5, and NaN, which equals nothing. The
    // limit of 9e18 lies below 2^63, about 9.22e18, so the cast that follows is defined; it also
    // stops infinities.
    if (Value.AsFloat() != std::trunc(Value.AsFloat()) || std::fabs(Value.AsFloat()) > 9e18)
      RaiseFit(Value, Column);
    v = std::int64_t(Value.AsFloat());
    break;
  case TDbValueKind::Text:
    if (!ReadInteger(Value.AsText(), v)) RaiseFit(Value, Column);
    break;
  default:
    RaiseFit(Value, Column);
  }
  switch (Column.Type.Type) {
  case TDbType::SmallInt:
    if (v < -32768 || v > 32767) RaiseFit(Value, Column);
    break;
  case TDbType::Word:
    if (v < 0 || v > 65535) RaiseFit(Value, Column);
    break;
  case TDbType::Boolean:
    // Any nonzero number counts as true and is stored as 1, so 5 becomes 1.
    v = v != 0;
    break;
  default:
    break;
  }
  return {TDbValue(v)};
}

} // namespace

// Strict: a float is refused even when whole. Callers that accept floats convert them first.
std::int64_t TDbValue::AsInteger() const {
  if (const auto* v = std::get_if<std::int64_t>(&Data)) return *v;
  RaiseKind(Kind(), "an integer");
}

// Integers and date-times widen to double, a date-time giving its day count. Text is not parsed
// here.
double TDbValue::AsFloat() const {
  if (const auto* v = std::get_if<double>(&Data)) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&Data)) return double(*v);
  if (const auto* v = std::get_if<TDbDateTime>(&Data)) return v->Value;
  RaiseKind(Kind(), "a float");
}

const std::string& TDbValue::AsText() const {
  if (const auto* v = std::get_if<std::string>(&Data)) return *v;
  RaiseKind(Kind(), "text");
}

// Plain numbers are taken as day counts, so 1.5 is noon on day 1.
TDateTime TDbValue::AsDateTime() const {
  if (const auto* v = std::get_if<TDbDateTime>(&Data)) return v->Value;
  if (const auto* v = std::get_if<double>(&Data)) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&Data)) return double(*v);
  RaiseKind(Kind(), "a date-time");
}

namespace {

// The stored value as the column's type presents it, into Into; false when it
// presents it as stored.
bool Converted(const TDbValue& V, const TDbColumnType& Type, TDbValue& Into) {
  // Reading is lenient where StoredValue is strict. Text "12" in an integer column becomes 12, and
  // the float 3.0 becomes 3, but 3.5 or text "soon" in a date column returns false and is left as
  // it is.
  switch (V.Kind()) {
  case TDbValueKind::Integer:
    if (Type.Type == TDbType::String)
      Into = IntToStr(V.AsInteger());
    else if (IsFloatType(Type.Type))
      Into = V.AsFloat();
    else
      return false;
    return true;
  case TDbValueKind::Float:
    if (Type.Type == TDbType::String)
      Into = NumberText(V.AsFloat());
    else if (IsIntegerType(Type.Type) && V.AsFloat() == std::trunc(V.AsFloat()) &&
             std::fabs(V.AsFloat()) < 9e18)
      Into = std::int64_t(V.AsFloat());
    else
      return false;
    return true;
  case TDbValueKind::Text: {
    const std::string& text = V.AsText();
    std::int64_t i;
    double f;
    TDateTime dt;
    // Each reader runs only for a matching column type, and its output variable is used only when
    // it succeeded.
    if (IsIntegerType(Type.Type) && ReadInteger(text, i))
      Into = i;
    else if (IsFloatType(Type.Type) && ReadFloat(text, f))
      Into = f;
    else if ((Type.Type == TDbType::Date || Type.Type == TDbType::Time ||
              Type.Type == TDbType::DateTime) &&
             ReadIso(text, Type.Type, dt))
      Into = TDbDateTime{dt};
    else
      return false;
    return true;
  }
  // Nulls and date-times need no conversion.
  default:
    return false;
  }
}

} // namespace

void SetLogicalValue(TDbValue& Into, const TDbStored& Stored, const TDbColumnType& Type) {
  // Into is written once: either by Converted or, when that declines, by copying the stored value.
  if (!Converted(Stored.Value, Type, Into)) Into = Stored.Value;
}

// The writing counterpart of SetLogicalValue. Null passes for every type, so a required field has
// to be enforced elsewhere; any other value that does not fit the column raises through RaiseFit.
TDbStored StoredValue(const TDbValue& Value, const TDbColumn& Column) {
  if (Value.IsNull()) return {};
  const TDbType type = Column.Type.Type;
  if (IsIntegerType(type)) return StoredInteger(Value, Column);
  if (IsFloatType(type)) {
    double f;
    if (Value.Kind() == TDbValueKind::Integer || Value.Kind() == TDbValueKind::Float)
      return {Value.AsFloat()};
    // Text must be a number from end to end: "1.5" is stored as 1.5, while "1.5x" raises.
    if (Value.Kind() == TDbValueKind::Text && ReadFloat(Value.AsText(), f)) return {f};
    RaiseFit(Value, Column);
  }
  if (type == TDbType::String) {
    switch (Value.Kind()) {
    case TDbValueKind::Text:
      return {Value};
    case TDbValueKind::Integer:
      return {IntToStr(Value.AsInteger())};
    case TDbValueKind::Float:
      return {NumberText(Value.AsFloat())};
    // A date-time is not turned into text for a string column; it raises.
    default:
      RaiseFit(Value, Column);
    }
  }
  // A date, a time or both.
  TDateTime dt;
  if (Value.Kind() == TDbValueKind::Text) {
    // Text is parsed and then written again by IsoText, so stored dates share one form:
    // "2024-01-02T03:04:05" gets a space for its T, and "2024-01-02" in a date-time column gains "
    // 00:00:00".
    if (!ReadIso(Value.AsText(), type, dt)) RaiseFit(Value, Column);
  } else if (Value.Kind() == TDbValueKind::DateTime || Value.Kind() == TDbValueKind::Float ||
             Value.Kind() == TDbValueKind::Integer) {
    dt = Value.AsDateTime();
    Word y, m, d;
    DecodeDate(dt, y, m, d);
    // A decoded year of 0 means no usable date. A time column is exempt, since only its time of
    // day is written.
    if (!std::isfinite(dt) || (type != TDbType::Time && y == 0)) RaiseFit(Value, Column);
  } else {
    RaiseFit(Value, Column);
  }
  return {IsoText(dt, type)};
}
