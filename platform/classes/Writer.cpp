/*
 * Turns a live component tree into a tree of TFormObject values, which can also be printed as form
 * text. WriteComponent drives the work: it collects a component's published properties, then those
 * it defines itself, then recurses into its children. Defined properties come through callbacks
 * that write into FValue, the one value under construction, and the Define methods then move it
 * into the current property list. FRoot stays the same for the whole run and decides which
 * children and references belong to the form.
 */
#include "Filer.h"

#include "Component.h"
#include "FormCheck.h"

// ---- TWriter: the values of defined properties ----

void TWriter::Put(TFormValue Value) {
  if (FInList)
    FValue.Items.push_back(std::move(Value));
  else
    FValue = std::move(Value);
}

void TWriter::WriteInteger(std::int64_t Value) {
  TFormValue v;
  v.Kind = TFormValueKind::Integer;
  v.Int = Value;
  Put(std::move(v));
}

void TWriter::WriteString(const std::string& Value) {
  TFormValue v;
  v.Kind = TFormValueKind::String;
  v.Str = Value;
  Put(std::move(v));
}

void TWriter::WriteBoolean(bool Value) {
  WriteIdent(Value ? "True" : "False");
}

void TWriter::WriteIdent(const std::string& Value) {
  TFormValue v;
  v.Kind = TFormValueKind::Ident;
  v.Str = Value;
  Put(std::move(v));
}

void TWriter::WriteFloat(double Value) {
  TFormValue v;
  v.Kind = TFormValueKind::Float;
  v.Float = Value;
  Put(std::move(v));
}

// The list is FValue itself: from here until WriteListEnd, Put appends items to it instead of
// replacing it.
void TWriter::WriteListBegin() {
  FValue = TFormValue();
  FValue.Kind = TFormValueKind::List;
  FInList = true;
}

void TWriter::WriteListEnd() {
  FInList = false;
}

void TWriter::WriteBinary(const std::vector<std::uint8_t>& Value) {
  TFormValue v;
  v.Kind = TFormValueKind::Binary;
  v.Bytes = Value;
  Put(std::move(v));
}

// The writing half of a property definition: ReadData is ignored, and a property without data
// leaves no entry.
void TWriter::DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                             const std::function<void(TWriter&)>& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  // The previous property's value was moved out of FValue, and its callback may have left a list
  // open, so both are reset first.
  FValue = TFormValue();
  FInList = false;
  WriteData(*this);
  FProps->push_back(TFormProperty{FPrefix + Name, {}, std::move(FValue)});
}

void TWriter::DefineBinaryProperty(
    const std::string& Name, const std::function<void(const std::vector<std::uint8_t>&)>& ReadData,
    const std::function<std::vector<std::uint8_t>()>& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  FValue = TFormValue();
  FInList = false;
  WriteBinary(WriteData());
  FProps->push_back(TFormProperty{FPrefix + Name, {}, std::move(FValue)});
}

// ---- The form writer ----

void TWriter::WriteDefined(TPersistent* Instance, const std::string& Prefix,
                           std::vector<TFormProperty>& Props) {
  // The Define methods read these two fields, so they are set anew for each instance; a nested
  // object has its own prefix.
  FPrefix = Prefix;
  FProps = &Props;
  Instance->DefineProperties(*this);
}

void TWriter::WriteProperties(TObject* Instance, const std::string& Prefix,
                              std::vector<TFormProperty>& Props) {
  for (const TPropInfo& p : Instance->ClassType().Props) {
    const TTypeInfo& t = *p.Type;
    if (t.Kind == TTypeKind::Class && !IsComponentReference(t)) {
      // An object of the property's owner: its own stored properties under a dotted path.
      if (p.Stored && !p.Stored(Instance)) continue;
      TObject* object = std::get<TObject*>(p.Get(Instance));
      if (!object) continue;
      // With an empty prefix, a Height inside a property Font is stored as "Font.Height"; deeper
      // objects add further dotted parts.
      WriteProperties(object, Prefix + p.Name + '.', Props);
      if (auto* persistent = dynamic_cast<TPersistent*>(object))
        WriteDefined(persistent, Prefix + p.Name + '.', Props);
      continue;
    }
    if (!p.IsStored(Instance)) continue;
    const TPropValue value = p.Get(Instance);
    TFormValue v;
    switch (t.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
      v = FormValueOfOrdinal(std::get<std::int64_t>(value), t);
      break;
    case TTypeKind::Float:
      v.Kind = TFormValueKind::Float;
      v.Float = std::get<double>(value);
      break;
    case TTypeKind::String:
      v.Kind = TFormValueKind::String;
      v.Str = std::get<std::string>(value);
      break;
    case TTypeKind::Class: {
      // A reference is stored by name; only components of this root can be named.
      auto* target = dynamic_cast<TComponent*>(std::get<TObject*>(value));
      // The root is tested separately because it is not its own owner. A null or unnamed target
      // leaves no entry at all.
      if (!target || target->GetName().empty() || (target != FRoot && target->GetOwner() != FRoot))
        continue;
      v.Kind = TFormValueKind::Ident;
      v.Str = target->GetName();
      break;
    }
    case TTypeKind::Method:
      v.Kind = TFormValueKind::Ident;
      v.Str = std::get<TMethodValue>(value).Info->Name;
      break;
    }
    Props.push_back(TFormProperty{Prefix + p.Name, {}, std::move(v)});
  }
}

// Children are filtered against FRoot, not against Component, so a control nested in a panel but
// owned by the form is still written, under the panel.
TFormObject TWriter::WriteComponent(TComponent* Component) {
  TFormObject obj;
  obj.Name = Component->GetName();
  obj.ClassName = Component->ClassName();
  WriteProperties(Component, "", obj.Props);
  WriteDefined(Component, "", obj.Props);
  Component->GetChildren([&](TComponent* Child) { obj.Children.push_back(WriteComponent(Child)); },
                         FRoot);
  return obj;
}

std::string WriteComponentToText(TComponent* Root) {
  TWriter writer(Root);
  return PrintFormText(writer.WriteComponent(Root));
}

// Writes a part of a form: Root stays the owner against which children and references are checked,
// while Component is where the output starts.
TFormObject WriteComponentTree(TComponent* Component, TComponent* Root) {
  TWriter writer(Root);
  return writer.WriteComponent(Component);
}
