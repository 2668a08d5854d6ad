/*
 * Lists an object's published properties as rows, renders a row's value as text and turns text
 * back into a value. A row carries the instance that owns its property, so reading and writing a
 * nested property such as Font.Name never walks the path again. Values are read through the
 * property's Get and written through its Set, except that pictures, and string lists without a
 * writer, are changed in place. Rows hold plain pointers and must not outlive their instance.
 */
#include "PropText.h"

#include "DBCtrls.h"
#include "Db.h"
#include "FormCheck.h"
#include "Graphics.h"
#include "Utf8.h"

#include <algorithm>

namespace {

// Component references are left out because AddRows descends into object rows: two components that
// refer to each other would make it recurse without end.
bool IsObjectRow(const TPropInfo& P) {
  return P.Type->Kind == TTypeKind::Class && !IsComponentReference(*P.Type);
}

void AddRows(TObject* Instance, const std::string& Prefix, bool Events,
             std::vector<TPropRow>& Rows) {
  for (const TPropInfo& p : Instance->ClassType().Props) {
    const bool event = p.Type->Kind == TTypeKind::Method;
    if (event != Events && !(IsObjectRow(p) && !Events)) continue;
    // The object's own row goes in before its nested ones, so Font precedes Font.Name. The pointer
    // is to the entry in the class's property table, not to a copy.
    if (event == Events) Rows.push_back({Prefix + p.Name, Instance, &p});
    if (IsObjectRow(p))
      if (TObject* object = std::get<TObject*>(p.Get(Instance)))
        AddRows(object, Prefix + p.Name + ".", Events, Rows);
  }
}

// A set's value as a form file writes it: [a, b].
std::string SetText(const TFormValue& V) {
  std::string text = "[";
  // A size above 1 means that a name already follows the bracket; an empty set gives [].
  for (const std::string& n : V.Names)
    text += (text.size() > 1 ? ", " : "") + n;
  return text + "]";
}

// Text read as the value of a form file's property.
TFormValue ParseValue(const std::string& Text) {
  const TFormObject tree = ParseFormText("object A: TA\n  P = " + Text + "\nend\n", "");
  // Text with a line break could bring in a second property, as "1" followed by a line "Q = 2"
  // would, so anything but exactly one is refused.
  if (tree.Props.size() != 1) throw EParserError("Invalid property value", "", 1, 1);
  return tree.Props.front().Value;
}

// Gives nullptr when there is no DataSource property, when it is unset or when it holds something
// other than a TDataSource.
TDataSet* BoundDataSet(TObject* Instance) {
  const TPropInfo* source = Instance->ClassType().FindProp("DataSource");
  if (!source || source->Type->Kind != TTypeKind::Class) return nullptr;
  auto* ds = dynamic_cast<TDataSource*>(std::get<TObject*>(source->Get(Instance)));
  return ds ? ds->GetDataSet() : nullptr;
}

} // namespace

std::vector<TPropRow> PropRows(TComponent* Component, bool Events) {
  std::vector<TPropRow> rows;
  AddRows(Component, "", Events, rows);
  return rows;
}

TPropRow FindPropRow(TComponent* Component, const std::string& Path) {
  for (bool events : {false, true})
    for (const TPropRow& r : PropRows(Component, events))
      if (SameText(r.Path, Path)) return r;
  // The other functions here dereference Prop, so a caller has to test it before passing this row
  // on.
  return {Path, Component, nullptr};
}

std::string ValueText(const TPropRow& Row) {
  const TTypeInfo& t = *Row.Prop->Type;
  const TPropValue v = Row.Prop->Get(Row.Instance);
  switch (t.Kind) {
  case TTypeKind::Integer:
  case TTypeKind::Enumeration:
  case TTypeKind::Set: {
    const TFormValue f = FormValueOfOrdinal(std::get<std::int64_t>(v), t);
    if (f.Kind == TFormValueKind::Set) return SetText(f);
    if (f.Kind == TFormValueKind::Ident) return f.Str;
    return std::to_string(f.Int);
  }
  case TTypeKind::Char: {
    // A control character as a form file writes it: #0.
    const auto c = char32_t(std::get<std::int64_t>(v));
    // Code 10 becomes #10, which SetValueText reads back as the same character.
    return c < 32 ? "#" + std::to_string(unsigned(c)) : Utf8::Encode(c);
  }
  case TTypeKind::Float:
    return FloatToStr(std::get<double>(v));
  case TTypeKind::String:
    return std::get<std::string>(v);
  case TTypeKind::Class: {
    TObject* object = std::get<TObject*>(v);
    if (IsComponentReference(t)) return object ? static_cast<TComponent*>(object)->GetName() : "";
    // An unset object has no class of its own to ask, so the property's declared class is named.
    return "(" + (object ? object->ClassName() : t.ClassType()->ClassName) + ")";
  }
  case TTypeKind::Method:
    return "";
  }
  return "";
}

std::string EditText(const TPropRow& Row) {
  if (IsStringListRow(Row))
    return static_cast<TStrings*>(std::get<TObject*>(Row.Prop->Get(Row.Instance)))->GetText();
  return ValueText(Row);
}

namespace {
TGraphic* GraphicOf(const TPropRow& Row) {
  if (Row.Prop->Type->Kind != TTypeKind::Class) return nullptr;
  return dynamic_cast<TGraphic*>(std::get<TObject*>(Row.Prop->Get(Row.Instance)));
}
} // namespace

TRowValue SaveRowValue(const TPropRow& Row) {
  if (TGraphic* graphic = GraphicOf(Row)) return {"", true, graphic->SaveToBytes()};
  return {EditText(Row), false, {}};
}

void RestoreRowValue(const TPropRow& Row, TComponent* Root, const TRowValue& Value) {
  if (Value.IsPicture) {
    // The bytes go into the graphic that the property holds now, without calling the property's
    // writer.
    if (TGraphic* graphic = GraphicOf(Row)) graphic->LoadFromBytes(Value.Picture);
    return;
  }
  SetValueText(Row, Root, Value.Text);
}

void SetValueText(const TPropRow& Row, TComponent* Root, const std::string& Text) {
  const TPropInfo& p = *Row.Prop;
  const TTypeInfo& t = *p.Type;
  if (IsStringListRow(Row)) {
    // Through the property's writer, so that the component sees the new
    // lines as it does when a program assigns them (a TKorvane's CtlNames).
    if (!p.Set) {
      static_cast<TStrings*>(std::get<TObject*>(p.Get(Row.Instance)))->SetText(Text);
      return;
    }
    // This list is gone when the block returns, so the writer has to copy the lines and not keep
    // the pointer.
    TStringList lines;
    lines.SetText(Text);
    p.Set(Row.Instance, static_cast<TObject*>(&lines));
    return;
  }
  if (t.Kind == TTypeKind::Class && !IsComponentReference(t)) {
    // A picture is loaded from the file named; other objects take no text.
    auto* graphic = dynamic_cast<TGraphic*>(std::get<TObject*>(p.Get(Row.Instance)));
    if (!graphic)
      throw EPropertyError(Format("Property %s is an object and takes no value", {Row.Path}));
    graphic->LoadFromFile(Text);
    return;
  }
  // Tested only after string lists and pictures, since those can be changed in place without a
  // writer.
  if (!p.Set) throw EPropertyError(Format("Property %s is read-only", {Row.Path}));
  switch (t.Kind) {
  case TTypeKind::String:
    // A MaxLength of 0 means no limit.
    if (t.MaxLength && Utf8::Length(Text) > t.MaxLength) throw EPropertyError("String too long");
    p.Set(Row.Instance, Text);
    return;
  case TTypeKind::Char:
    // "#65" gives code 65. A lone "#" is too short for this branch and is taken as the character
    // itself, while "#x" fails the conversion and is then refused as more than one character.
    if (LongInt code = 0; Text.size() > 1 && Text[0] == '#' && TryStrToInt(Text.substr(1), code)) {
      if (code < t.MinValue || code > t.MaxValue)
        throw EPropertyError(Format("%s is out of range for %s", {std::to_string(code), t.Name}));
      p.Set(Row.Instance, std::int64_t(code));
      return;
    }
    if (Utf8::Length(Text) != 1)
      throw EPropertyError(Format("Property %s expects a character", {Row.Path}));
    p.Set(Row.Instance, std::int64_t(Utf8::Decode(Text).front()));
    return;
  case TTypeKind::Class: {
    if (Text.empty()) {
      p.Set(Row.Instance, static_cast<TObject*>(nullptr));
      return;
    }
    // Root is compared by its own name first, so a reference can also name the form.
    TComponent* target = SameText(Root->GetName(), Text) ? Root : Root->FindComponent(Text);
    if (!target) throw EPropertyError(Format("Component %s not found", {Text}));
    const TClassInfo* wanted = t.ClassType();
    // The writer receives a plain TObject pointer, so the class is checked before the call.
    if (!target->InheritsFrom(*wanted))
      throw EPropertyError(
          Format("Component %s is not a %s", {target->GetName(), wanted->ClassName}));
    p.Set(Row.Instance, static_cast<TObject*>(target));
    return;
  }
  case TTypeKind::Method:
    throw EPropertyError(Format("Property %s is an event", {Row.Path}));
  default:
    break;
  }
  // Ordinals and numbers are read and checked as a form file's value.
  TFormObject tree;
  tree.Name = "A";
  tree.ClassName = Row.Instance->ClassName();
  try {
    tree.Props.push_back({Row.Prop->Name, {1, 1}, ParseValue(Text)});
    CheckFormTree(tree, "", &Row.Instance->ClassType());
  } catch (const EParserError& e) {
    // Only the reason is kept, because the position would refer to the made-up form text.
    throw EPropertyError(e.Reason());
  }
  const TFormValue& v = tree.Props.front().Value;
  if (t.Kind == TTypeKind::Float)
    p.Set(Row.Instance, v.Float);
  else
    p.Set(Row.Instance, FormOrdinal(v, t));
}

std::vector<std::string> ValueChoices(const TPropRow& Row, TComponent* Root) {
  const TTypeInfo& t = *Row.Prop->Type;
  std::vector<std::string> choices;
  if (t.Kind == TTypeKind::Enumeration) return t.EnumNames;
  if (t.Kind == TTypeKind::Set && t.ElementType) return t.ElementType->EnumNames;
  // A colour is an integer type recognised by its conversion function, not by its type name.
  if (t.Kind == TTypeKind::Integer && t.IdentToInt == &IdentToColor) return ColorIdentNames();
  if (t.Kind == TTypeKind::Class && IsComponentReference(t)) {
    for (int i = 0; i < Root->GetComponentCount(); ++i)
      if (TComponent* c = Root->GetComponent(i);
          c->InheritsFrom(*t.ClassType()) && c != Row.Instance)
        choices.push_back(c->GetName());
    return choices;
  }
  // Field names are offered only while the dataset is active; otherwise the list stays empty.
  if (t.Kind == TTypeKind::String && SameText(Row.Prop->Name, "DataField"))
    if (TDataSet* ds = BoundDataSet(Row.Instance); ds && ds->GetActive())
      for (int i = 0; i < ds->GetFieldCount(); ++i)
        choices.push_back(ds->GetField(i)->GetFieldName());
  return choices;
}

// Decided by the object held now and not by the declared type, so a property holding nullptr is no
// string list.
bool IsStringListRow(const TPropRow& Row) {
  return Row.Prop->Type->Kind == TTypeKind::Class &&
         dynamic_cast<TStrings*>(std::get<TObject*>(Row.Prop->Get(Row.Instance))) != nullptr;
}

bool SetHolds(const TPropRow& Row, const std::string& Element) {
  const TFormValue v =
      FormValueOfOrdinal(std::get<std::int64_t>(Row.Prop->Get(Row.Instance)), *Row.Prop->Type);
  return std::any_of(v.Names.begin(), v.Names.end(),
                     [&](const std::string& n) { return SameText(n, Element); });
}

std::string ToggledSetText(const TPropRow& Row, const std::string& Element) {
  // In the elements' declared order, as a form file lists them.
  TFormValue v;
  // The two tests differ for elements to keep and for the one to add. With elements a, b, c and
  // value [a, c], toggling b gives [a, b, c]; toggling it again makes both tests true for b and
  // drops it.
  for (const std::string& e : Row.Prop->Type->ElementType->EnumNames)
    if (SetHolds(Row, e) != SameText(e, Element)) v.Names.push_back(e);
  return SetText(v);
}
