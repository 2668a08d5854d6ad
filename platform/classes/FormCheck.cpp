/*
 * Checks a parsed form tree against the registered class information and rewrites it in place into
 * canonical spelling, stopping with EParserError at the first fault. One checker object makes two
 * passes: the first finds the class of every object and collects the names, the second walks the
 * properties, whose component references may point anywhere in the text. Values are judged by the
 * kind of their type. Ordinals pass through FormOrdinal to a number and through FormValueOfOrdinal
 * back to the declared spelling. When an exception leaves, part of the tree may already be
 * rewritten.
 */
#include "FormCheck.h"

#include "Component.h"
#include "SysUtils.h"
#include "Utf8.h"

#include <map>

namespace {

// The state of one check. FClasses is keyed by the addresses of the tree's nodes, so no object may
// be moved, and no Children list may grow, between the two passes.
class TChecker {
public:
  TChecker(std::string_view FileName) : FFileName(FileName) {}

  void Check(TFormObject& Root, const TClassInfo* RootClass,
             std::span<const TKnownComponent> Known) {
    // Known names go in first: emplace refuses a key that is already there, so Collect reports an
    // object of the text that reuses one, at that object's place.
    for (const TKnownComponent& k : Known)
      FNames.emplace(UpperCase(k.Name), TNamed{k.Name, k.Class});
    Collect(Root, RootClass, true);
    CheckObject(Root);
  }

private:
  // The map's key is upper-cased, so the declared spelling is kept here for messages and for
  // rewriting references.
  struct TNamed {
    std::string Name;
    const TClassInfo* Class;
  };

  [[noreturn]] void Fail(const std::string& Reason, TFormPos Pos) const {
    throw EParserError(Reason, FFileName, Pos.Line, Pos.Column);
  }

  // First pass: every object's class and name, so that a reference may name a
  // component that comes later in the text.
  void Collect(TFormObject& Obj, const TClassInfo* RootClass, bool IsRoot) {
    // Only the root can have its class given. Its class name in the text is then neither looked up
    // nor rewritten.
    const TClassInfo* cls = IsRoot ? RootClass : nullptr;
    if (!cls) {
      cls = GetClass(Obj.ClassName);
      if (!cls) Fail(Format("Class %s not found", {Obj.ClassName}), Obj.ClassPos);
      if (!cls->InheritsFrom(&TComponent::StaticClass()) || !cls->Create)
        Fail(Format("Class %s is not a component that can be created", {cls->ClassName}),
             Obj.ClassPos);
      Obj.ClassName = cls->ClassName;
    }
    // One set of names serves the whole tree, the root and the known components included, so
    // Button1 and BUTTON1 clash even under different parents.
    if (!FNames.emplace(UpperCase(Obj.Name), TNamed{Obj.Name, cls}).second)
      Fail(Format("A component named %s already exists", {Obj.Name}), Obj.Pos);
    FClasses[&Obj] = cls;
    for (TFormObject& child : Obj.Children)
      Collect(child, nullptr, false);
  }

  void CheckObject(TFormObject& Obj) {
    // The class comes from the first pass and not from the name again, since a root read into an
    // existing object may carry a class name that is not registered.
    const TClassInfo* cls = FClasses.at(&Obj);
    for (TFormProperty& p : Obj.Props)
      CheckProperty(*cls, p);
    for (TFormObject& child : Obj.Children)
      CheckObject(child);
  }

  // Walks a dotted path segment by segment. For font.size, "font" must be an object property; its
  // class becomes cls and canonical becomes "Font.". Then "size" is the last segment, the path
  // becomes "Font.Size" and the value is checked. The path is rewritten only once all of it is
  // resolved.
  void CheckProperty(const TClassInfo& Class, TFormProperty& Prop) {
    const TClassInfo* cls = &Class;
    std::string canonical;
    std::string_view rest = Prop.Path;
    for (;;) {
      const std::size_t dot = rest.find('.');
      const std::string_view segment = rest.substr(0, dot);
      const bool last = dot == std::string_view::npos;
      const std::string shown = canonical + std::string(segment);
      if (const TPropInfo* p = cls->FindProp(segment)) {
        canonical += p->Name;
        if (last) {
          Prop.Path = canonical;
          CheckValue(Prop.Value, *p, canonical);
          return;
        }
        // A path may enter an object that the property's owner holds, but not a referenced
        // component, which is only named here.
        if (p->Type->Kind != TTypeKind::Class || IsComponentReference(*p->Type))
          Fail(Format("Property %s is not an object", {shown}), Prop.Pos);
        cls = p->Type->ClassType();
        canonical += '.';
        rest.remove_prefix(dot + 1);
        continue;
      }
      // A defined property has no class to step into, so it can only be the last segment. A
      // published property of the same name is found before it.
      const TDefinedPropInfo* d = last ? cls->FindDefined(segment) : nullptr;
      if (!d) Fail(Format("Property %s does not exist", {shown}), Prop.Pos);
      canonical += d->Name;
      Prop.Path = canonical;
      CheckDefined(Prop.Value, *d, canonical);
      return;
    }
  }

  // Limit 0: no limit.
  void CheckLength(const TFormValue& V, std::size_t Limit) const {
    if (Limit && Utf8::Length(V.Str) > Limit) Fail("String too long", V.Pos);
  }

  // Both bounds are allowed. N comes separately because it may stem from an identifier or a
  // character; V then only gives the place for the message.
  void CheckRange(const TFormValue& V, std::int64_t N, const TTypeInfo& T) const {
    if (N < T.MinValue || N > T.MaxValue)
      Fail(Format(
               "%s is out of range for %s (%s..%s)",
               {std::to_string(N), T.Name, std::to_string(T.MinValue), std::to_string(T.MaxValue)}),
           V.Pos);
  }

  void CheckValue(TFormValue& V, const TPropInfo& P, const std::string& Path) const {
    const TTypeInfo& t = *P.Type;
    // Both lambdas end in Fail, which throws, so the lines after a call run only with a fitting
    // value.
    const auto expects = [&](const char* What) {
      Fail(Format("Property %s expects %s", {Path, What}), V.Pos);
    };
    const auto notAValue = [&](const std::string& Name) {
      Fail(Format("'%s' is not a value of %s", {Name, t.Name}), V.Pos);
    };
    switch (t.Kind) {
    case TTypeKind::Integer: {
      std::int64_t n = 0;
      // Identifiers count only for integer types that have IdentToInt; for others they fall
      // through to "expects an integer".
      if (V.Kind == TFormValueKind::Ident && t.IdentToInt) {
        if (!t.IdentToInt(V.Str, n)) notAValue(V.Str);
      } else if (V.Kind == TFormValueKind::Integer) {
        n = V.Int;
      } else {
        expects("an integer");
      }
      CheckRange(V, n, t);
      Canonical(V, n, t);
      return;
    }
    case TTypeKind::Char:
      if (V.Kind != TFormValueKind::String || Utf8::Length(V.Str) != 1) expects("a character");
      CheckRange(V, FormOrdinal(V, t), t);
      return;
    case TTypeKind::Enumeration:
      if (V.Kind != TFormValueKind::Ident) expects(("a value of " + t.Name).c_str());
      if (t.EnumValue(V.Str) < 0) notAValue(V.Str);
      Canonical(V, FormOrdinal(V, t), t);
      return;
    case TTypeKind::Float:
      // A whole number is accepted for a float and converted in the tree, so 3 is later printed as
      // 3.0. Beyond 2^53 the double may not hold every digit.
      if (V.Kind == TFormValueKind::Integer) {
        V.Kind = TFormValueKind::Float;
        V.Float = double(V.Int);
        V.Int = 0;
      }
      if (V.Kind != TFormValueKind::Float) expects("a number");
      return;
    case TTypeKind::String:
      if (V.Kind != TFormValueKind::String) expects("a string");
      CheckLength(V, t.MaxLength);
      return;
    case TTypeKind::Set:
      if (V.Kind != TFormValueKind::Set) expects("a set");
      // Names must be proved before FormOrdinal runs, because it shifts by each EnumValue and a
      // negative shift is undefined. Canonical then drops duplicates and restores declaration
      // order.
      for (const std::string& name : V.Names)
        if (t.ElementType->EnumValue(name) < 0)
          Fail(Format("'%s' is not a value of %s", {name, t.ElementType->Name}), V.Pos);
      Canonical(V, FormOrdinal(V, t), t);
      return;
    case TTypeKind::Class: {
      if (!IsComponentReference(t))
        Fail(Format("Property %s is an object and takes no value", {Path}), V.Pos);
      if (V.Kind != TFormValueKind::Ident) expects("a component name");
      auto it = FNames.find(UpperCase(V.Str));
      if (it == FNames.end()) Fail(Format("Component %s not found", {V.Str}), V.Pos);
      const TClassInfo* wanted = t.ClassType();
      if (!it->second.Class->InheritsFrom(wanted))
        Fail(Format("Component %s is not a %s", {it->second.Name, wanted->ClassName}), V.Pos);
      // The reference takes the spelling of the component's declaration: button1 becomes Button1.
      V.Str = it->second.Name;
      return;
    }
    case TTypeKind::Method:
      // Only the form of the value is checked. Whether the root has such a method is settled when
      // the text is read, where TReaderOptions can let a missing one pass.
      if (V.Kind != TFormValueKind::Ident) expects("a method name");
      return;
    }
  }

  void CheckDefined(const TFormValue& V, const TDefinedPropInfo& D, const std::string& Path) const {
    const auto expects = [&](const char* What) {
      Fail(Format("Property %s expects %s", {Path, What}), V.Pos);
    };
    switch (D.Kind) {
    case TDefinedKind::Integer:
      if (V.Kind != TFormValueKind::Integer) expects("an integer");
      // A defined integer without a range of its own must fit a LongInt.
      CheckRange(V, V.Int, D.Range ? *D.Range : *LongIntTypeInfo());
      return;
    case TDefinedKind::StringList:
      if (V.Kind != TFormValueKind::List) expects("a list of strings");
      for (const TFormValue& item : V.Items) {
        if (item.Kind != TFormValueKind::String)
          Fail(Format("Property %s expects a list of strings", {Path}), item.Pos);
        CheckLength(item, StringTypeInfo()->MaxLength);
      }
      return;
    case TDefinedKind::Binary:
      if (V.Kind != TFormValueKind::Binary) expects("binary data");
      // The check is optional. What it raises as an Exception is raised again as EParserError, so
      // that the message gains the file and the place of the value.
      if (D.CheckBinary) try {
          D.CheckBinary(V.Bytes);
        } catch (const Exception& E) {
          Fail(E.Message(), V.Pos);
        }
      return;
    }
  }

  // Rewrites an ordinal in the spelling that the writer uses, keeping its place.
  static void Canonical(TFormValue& V, std::int64_t N, const TTypeInfo& T) {
    // The assignment below replaces the whole value, its place included, so the place is saved
    // first.
    const TFormPos pos = V.Pos;
    V = FormValueOfOrdinal(N, T);
    V.Pos = pos;
  }

  std::string FFileName;
  std::map<std::string, TNamed> FNames;
  std::map<const TFormObject*, const TClassInfo*> FClasses;
};

} // namespace

void CheckFormTree(TFormObject& Root, std::string_view FileName, const TClassInfo* RootClass,
                   std::span<const TKnownComponent> Known) {
  TChecker(FileName).Check(Root, RootClass, Known);
}

bool IsComponentReference(const TTypeInfo& Type) {
  return Type.Kind == TTypeKind::Class && Type.ClassType &&
         Type.ClassType()->InheritsFrom(&TComponent::StaticClass());
}

// Expects a value that CheckValue has accepted; unknown names are not handled here. A set becomes
// a bit mask: [csLoading, csWriting] sets bits 0 and 2, which gives 5.
std::int64_t FormOrdinal(const TFormValue& Value, const TTypeInfo& Type) {
  switch (Type.Kind) {
  case TTypeKind::Integer: {
    std::int64_t n = Value.Int;
    if (Value.Kind == TFormValueKind::Ident) Type.IdentToInt(Value.Str, n);
    return n;
  }
  case TTypeKind::Char:
    return std::int64_t(Utf8::At(Value.Str, 0));
  case TTypeKind::Enumeration:
    return Type.EnumValue(Value.Str);
  case TTypeKind::Set: {
    std::uint32_t bits = 0;
    for (const std::string& name : Value.Names)
      bits |= std::uint32_t(1) << Type.ElementType->EnumValue(name);
    return bits;
  }
  default:
    return Value.Int;
  }
}

// The value starts as an integer and stays one when no spelling is found, as for an integer
// without an identifier or an enumeration value outside its names.
TFormValue FormValueOfOrdinal(std::int64_t Value, const TTypeInfo& Type) {
  TFormValue v;
  v.Kind = TFormValueKind::Integer;
  v.Int = Value;
  switch (Type.Kind) {
  case TTypeKind::Integer:
    if (Type.IntToIdent && Type.IntToIdent(Value, v.Str)) {
      v.Kind = TFormValueKind::Ident;
      v.Int = 0;
    }
    break;
  case TTypeKind::Char:
    v.Kind = TFormValueKind::String;
    v.Str = Utf8::Encode(Char(Value));
    v.Int = 0;
    break;
  case TTypeKind::Enumeration:
    if (Value >= 0 && Value < std::int64_t(Type.EnumNames.size())) {
      v.Kind = TFormValueKind::Ident;
      v.Str = Type.EnumNames[std::size_t(Value)];
      v.Int = 0;
    }
    break;
  case TTypeKind::Set:
    v.Kind = TFormValueKind::Set;
    v.Int = 0;
    // The shift binds before the &, so this tests bit i: 5 gives the names 0 and 2, in declaration
    // order. Bits without a name are dropped.
    for (std::size_t i = 0; i < Type.ElementType->EnumNames.size() && i < 32; ++i)
      if (std::uint64_t(Value) >> i & 1) v.Names.push_back(Type.ElementType->EnumNames[i]);
    break;
  default:
    break;
  }
  return v;
}
