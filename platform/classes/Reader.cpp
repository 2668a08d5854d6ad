/*
 * Turns form text into live components. ReadComponentFromText parses and checks the text, then
 * TFormLoader creates the components depth-first, sets their properties and leaves component
 * references until the whole tree exists. EndReading and then Loaded close the load. Names that
 * are not published properties go to TReader, which offers the value to the object's
 * DefineProperties and lets its callback pull the value out. A failed load discards what it had
 * created.
 */
#include "Filer.h"

#include "Component.h"
#include "FormCheck.h"
#include "Resources.h"
#include "SysUtils.h"

#include <limits>

// ---- TReader: the values of defined properties ----

void TReader::Fail(const std::string& Reason, TFormPos Pos) const {
  throw EParserError(Reason, FFileName, Pos.Line, Pos.Column);
}

// Hands out the next item while a list is open, otherwise the property's single value, and that
// only once. The result refers into the value given to ReadDefined. An item counts as taken before
// the caller has checked its kind.
const TFormValue& TReader::NextValue(const char* Expected) {
  if (FInList) {
    if (FIndex >= FValue->Items.size()) Fail(Format("%s expected", {Expected}), FValue->Pos);
    return FValue->Items[FIndex++];
  }
  if (FConsumed) Fail(Format("Property %s holds one value", {FName}), FValue->Pos);
  FConsumed = true;
  return *FValue;
}

LongInt TReader::ReadInteger() {
  const TFormValue& v = NextValue("Integer");
  if (v.Kind != TFormValueKind::Integer) Fail("Integer expected", v.Pos);
  // The range is checked before the cast, which would otherwise silently change a value too large
  // for LongInt.
  if (v.Int < std::numeric_limits<LongInt>::min() || v.Int > std::numeric_limits<LongInt>::max())
    Fail(Format("%s is out of range for LongInt", {std::to_string(v.Int)}), v.Pos);
  return LongInt(v.Int);
}

std::string TReader::ReadString() {
  const TFormValue& v = NextValue("String");
  if (v.Kind != TFormValueKind::String) Fail("String expected", v.Pos);
  return v.Str;
}

bool TReader::ReadBoolean() {
  const TFormValue& v = NextValue("Boolean");
  if (v.Kind != TFormValueKind::Ident || (!SameText(v.Str, "True") && !SameText(v.Str, "False")))
    Fail("Boolean expected", v.Pos);
  return SameText(v.Str, "True");
}

std::string TReader::ReadIdent() {
  const TFormValue& v = NextValue("Identifier");
  if (v.Kind != TFormValueKind::Ident) Fail("Identifier expected", v.Pos);
  return v.Str;
}

double TReader::ReadFloat() {
  const TFormValue& v = NextValue("Number");
  // An integer is accepted where a number is wanted, so 3 reads as 3.0.
  if (v.Kind == TFormValueKind::Integer) return double(v.Int);
  if (v.Kind != TFormValueKind::Float) Fail("Number expected", v.Pos);
  return v.Float;
}

void TReader::ReadListBegin() {
  // Lists do not nest: a second ReadListBegin inside an open list fails, as does one after the
  // value has been used.
  if (FInList || FConsumed || FValue->Kind != TFormValueKind::List)
    Fail("List expected", FValue->Pos);
  FInList = true;
  FIndex = 0;
}

bool TReader::EndOfList() const {
  // Outside a list this is true, so a loop that runs until the end of the list stops at once.
  return !FInList || FIndex >= FValue->Items.size();
}

void TReader::ReadListEnd() {
  if (!FInList) Fail("List expected", FValue->Pos);
  // Unread items are an error, reported at the first one left. Only a list read to its end marks
  // the value as consumed, which ReadDefined checks.
  if (FIndex < FValue->Items.size()) Fail("End of list expected", FValue->Items[FIndex].Pos);
  FInList = false;
  FConsumed = true;
}

void TReader::DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                             const std::function<void(TWriter&)>& WriteData, bool HasData) {
  // The object offers its defined properties one after another; the first whose name matches takes
  // the value and later ones are passed over.
  if (FFound || !ReadData || !SameText(Name, FName)) return;
  FFound = true;
  ReadData(*this);
}

void TReader::DefineBinaryProperty(
    const std::string& Name, const std::function<void(const std::vector<std::uint8_t>&)>& ReadData,
    const std::function<std::vector<std::uint8_t>()>& WriteData, bool HasData) {
  if (FFound || !ReadData || !SameText(Name, FName)) return;
  FFound = true;
  // The value is taken here and not by the callback, which receives just the bytes.
  const TFormValue& v = NextValue("Binary data");
  if (v.Kind != TFormValueKind::Binary) Fail("Binary data expected", v.Pos);
  ReadData(v.Bytes);
}

bool TReader::ReadDefined(TPersistent& Instance, const std::string& Name, const TFormValue& Value) {
  FName = Name;
  FValue = &Value;
  // One reader serves the whole load, so the state of the previous property must be cleared first.
  FFound = FConsumed = FInList = false;
  Instance.DefineProperties(*this);
  // A callback that read nothing, or left its list open, fails here. A false result means that the
  // object defines no such property.
  if (FFound && !FConsumed) Fail(Format("Property %s was not read", {Name}), Value.Pos);
  return FFound;
}

// ---- The form reader ----

class TFormLoader {
public:
  TFormLoader(std::string_view FileName, const TReaderOptions& Options)
      : FFileName(FileName), FOptions(Options), FReader(FileName) {}

  TComponent* Load(const TFormObject& Tree, TComponent* Root, TComponent* Owner) {
    // Noted before Root is assigned, because Discard must know whether the root belongs to this
    // read or to the caller.
    const bool createdRoot = !Root;
    try {
      if (createdRoot) Root = GetClass(Tree.ClassName)->Create(Owner);
      FRoot = Root;
      FPos = Tree.Pos;
      Root->BeginLoading();
      Root->SetName(Tree.Name);
      ReadObject(Root, Tree);
      // References are set while the components are still between BeginLoading and EndReading.
      ResolveReferences();
      Root->EndReading();
      for (TComponent* c : FCreated)
        c->EndReading();
    } catch (const EParserError&) {
      // This exception already carries its position, so it passes on unwrapped.
      Discard(createdRoot);
      throw;
    } catch (const Exception& e) {
      // A writer or a constructor refused what the text says: report it at its place.
      Discard(createdRoot);
      throw EParserError(e.Message(), FFileName, FPos.Line, FPos.Column);
    } catch (...) {
      Discard(createdRoot);
      throw;
    }
    try {
      // Loaded starts only after EndReading has run on the root and all created components. Its
      // exceptions leave unchanged, since no place in the text is to blame.
      Root->Loaded();
      for (TComponent* c : FCreated)
        c->Loaded();
    } catch (...) {
      Discard(createdRoot);
      throw;
    }
    return Root;
  }

private:
  struct TFixup {
    // Instance may be a nested object rather than the component itself, as ReadProperty follows
    // dotted paths.
    TObject* Instance;
    const TPropInfo* Prop;
    std::string Name;
    TFormPos Pos;
  };

  [[noreturn]] void Fail(const std::string& Reason, TFormPos Pos) const {
    throw EParserError(Reason, FFileName, Pos.Line, Pos.Column);
  }

  // Frees what this read created; the fields of a root that lives on forget it.
  void Discard(bool CreatedRoot) {
    if (CreatedRoot) {
      // The components were created with the root as owner, so they are not deleted one by one.
      // FRoot is still null when creating the root failed.
      delete FRoot;
      return;
    }
    // Fields are cleared before the components go, so that the surviving root keeps no pointer to
    // a freed one.
    for (const TFieldInfo* f : FFields)
      f->Set(FRoot, nullptr);
    while (!FCreated.empty()) {
      // The newest goes first, so children are deleted before the parent they were read under.
      delete FCreated.back();
      FCreated.pop_back();
    }
  }

  void ReadObject(TComponent* Component, const TFormObject& Obj) {
    for (const TFormProperty& p : Obj.Props) {
      // Kept current so that an exception from a setter is reported at this property.
      FPos = p.Pos;
      ReadProperty(Component, p);
    }
    for (const TFormObject& child : Obj.Children)
      ReadChild(child, Component);
  }

  void ReadChild(const TFormObject& Obj, TComponent* Parent) {
    FPos = Obj.Pos;
    // The owner is the root at any depth; Parent is only the component that encloses this one in
    // the text.
    TComponent* c = GetClass(Obj.ClassName)->Create(FRoot);
    // Recorded at once, so that Discard can free it if a later step throws.
    FCreated.push_back(c);
    c->BeginLoading();
    c->SetName(Obj.Name);
    // A root field with the component's name receives the pointer, after a check that the class
    // fits. Without such a field the component is still created.
    if (const TFieldInfo* f = FRoot->ClassType().FindField(Obj.Name)) {
      const TClassInfo* wanted = f->ClassType();
      if (!c->InheritsFrom(*wanted))
        Fail(
            Format("Field %s of %s is not a %s", {Obj.Name, FRoot->ClassName(), wanted->ClassName}),
            Obj.Pos);
      f->Set(FRoot, c);
      FFields.push_back(f);
    }
    // The parent is set before the component's own properties and children are read.
    c->SetParentComponent(Parent);
    ReadObject(c, Obj);
  }

  // Steps along the dotted path through the objects of class-typed properties.
  void ReadProperty(TComponent* Component, const TFormProperty& P) {
    // For the path Font.Size the loop looks up Font, moves to the object it holds and leaves Size
    // in rest. A path without a dot skips the loop and stays on the component.
    TObject* instance = Component;
    std::string_view rest = P.Path;
    for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos;
         rest.remove_prefix(dot + 1)) {
      const TPropInfo* step = instance->ClassType().FindProp(rest.substr(0, dot));
      TObject* next = step && step->Type->Kind == TTypeKind::Class
                          ? std::get<TObject*>(step->Get(instance))
                          : nullptr;
      // Reached when the step is unknown, is not of a class type or holds no object at present.
      if (!next) Fail(Format("Property %s has no object", {P.Path}), P.Pos);
      instance = next;
    }
    const std::string name(rest);
    if (const TPropInfo* prop = instance->ClassType().FindProp(name)) {
      SetValue(Component, instance, *prop, P);
      return;
    }
    // Published properties come first; only a name not found among them is offered to
    // DefineProperties.
    auto* persistent = dynamic_cast<TPersistent*>(instance);
    if (!persistent || !FReader.ReadDefined(*persistent, name, P.Value))
      Fail(Format("Property %s does not exist", {P.Path}), P.Pos);
  }

  void SetValue(TComponent* Component, TObject* Instance, const TPropInfo& Prop,
                const TFormProperty& P) {
    const TTypeInfo& t = *Prop.Type;
    const TFormValue& v = P.Value;
    if (!Prop.Set && t.Kind != TTypeKind::Class)
      Fail(Format("Property %s is read-only", {P.Path}), P.Pos);
    switch (t.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
      Prop.Set(Instance, FormOrdinal(v, t));
      return;
    case TTypeKind::Float:
      Prop.Set(Instance, v.Float);
      return;
    case TTypeKind::String:
      Prop.Set(Instance, v.Str);
      return;
    case TTypeKind::Class:
      if (!Prop.Set) Fail(Format("Property %s is read-only", {P.Path}), P.Pos);
      FFixups.push_back(TFixup{Instance, &Prop, v.Str, v.Pos});
      return;
    case TTypeKind::Method: {
      const TMethodInfo* m = FRoot->ClassType().FindMethod(v.Str);
      if (!m) {
        // With a handler installed, a missing method is reported to it, the event stays unset and
        // loading goes on; without one the load fails.
        if (!FOptions.OnMissingMethod) Fail(Format("Method %s not found", {v.Str}), v.Pos);
        FOptions.OnMissingMethod(Component->GetName(), P.Path, v.Str);
        return;
      }
      // Signatures are compared by content, and one missing on either side counts as incompatible.
      if (!m->Signature || !t.EventType || *m->Signature != *t.EventType)
        Fail(Format("Method %s is incompatible with %s", {m->Name, P.Path}), v.Pos);
      // The method is bound to the root, whose class declares it, and not to the component that
      // raises the event.
      Prop.Set(Instance, TMethodValue{FRoot, m});
      return;
    }
    }
  }

  // References may name components that come later in the text, so they are
  // set once every component exists.
  void ResolveReferences() {
    for (const TFixup& f : FFixups) {
      FPos = f.Pos;
      // The root's own name is tried first, so a component can refer to the form that holds it.
      TComponent* target =
          SameText(FRoot->GetName(), f.Name) ? FRoot : FRoot->FindComponent(f.Name);
      if (!target) Fail(Format("Component %s not found", {f.Name}), f.Pos);
      const TClassInfo* wanted = f.Prop->Type->ClassType();
      if (!target->InheritsFrom(*wanted))
        Fail(Format("Component %s is not a %s", {f.Name, wanted->ClassName}), f.Pos);
      // Property values carry objects as TObject pointers, hence the cast.
      f.Prop->Set(f.Instance, static_cast<TObject*>(target));
    }
  }

  std::string FFileName;
  // Held by reference, so the caller's options must outlive the loader.
  const TReaderOptions& FOptions;
  TReader FReader;
  TComponent* FRoot = nullptr;
  TFormPos FPos;
  std::vector<TComponent*> FCreated; // in creation order
  std::vector<const TFieldInfo*> FFields;
  std::vector<TFixup> FFixups;
};

TComponent* ReadComponentFromText(std::string_view Text, std::string_view FileName,
                                  TComponent* Root, TComponent* Owner,
                                  const TReaderOptions& Options) {
  TFormObject tree = ParseFormText(Text, FileName);
  // A root read into again (a designer pasting) keeps its components, and
  // the text may refer to them.
  std::vector<TKnownComponent> known;
  if (Root)
    for (int i = 0; i < Root->GetComponentCount(); ++i)
      known.push_back({Root->GetComponent(i)->GetName(), &Root->GetComponent(i)->ClassType()});
  // The check runs before the loader exists, so a text it rejects creates no components and leaves
  // a given root untouched.
  CheckFormTree(tree, FileName, Root ? &Root->ClassType() : nullptr, known);
  return TFormLoader(FileName, Options).Load(tree, Root, Owner);
}

void ReadComponentResource(TComponent* Instance, const TReaderOptions& Options) {
  // The form of a class TMainForm is looked up as TMAINFORM in all modules. The same name stands
  // in for the file name in error messages.
  const std::string name = UpperCase(Instance->ClassName());
  const std::span<const std::uint8_t> data = LoadResource(0, name, RT_RCDATA);
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  ReadComponentFromText(text, name, Instance, nullptr, Options);
}
