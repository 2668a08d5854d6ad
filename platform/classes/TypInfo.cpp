/*
 * Searches the class tables for properties, methods and fields, supplies the type descriptions
 * those tables point to, and keeps the registry that finds classes by name. Property tables
 * already include inherited entries, so one table is searched, while methods and fields are looked
 * up along the Parent chain. Tables and registry refer to each other by pointer, so a TClassInfo
 * must stay alive and in place while it is registered or used as a parent.
 */
#include "TypInfo.h"

#include "Persistent.h"
#include "Resources.h"
#include "SysUtils.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

bool SameIdent(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    // Only ASCII letters are folded, whatever the locale: 'a' (97) becomes 65, while bytes above
    // 127 must match exactly.
    unsigned char a = A[i], b = B[i];
    if (a >= 'a' && a <= 'z') a -= 32;
    if (b >= 'a' && b <= 'z') b -= 32;
    if (a != b) return false;
  }
  return true;
}

std::string TTypeInfo::EnumName(std::int64_t Value) const {
  if (Value < 0 || Value >= std::int64_t(EnumNames.size())) return {};
  return EnumNames[std::size_t(Value)];
}

std::int64_t TTypeInfo::EnumValue(std::string_view N) const {
  // A name's position is its value, so "TRUE" gives 1 for Boolean; if a name occurs twice, the
  // lower value wins.
  for (std::size_t i = 0; i < EnumNames.size(); ++i)
    if (SameIdent(EnumNames[i], N)) return std::int64_t(i);
  return -1;
}

bool TPropInfo::IsStored(TObject* Instance) const {
  // The condition can only veto: when it returns true, the rules by kind below still decide.
  if (Stored && !Stored(Instance)) return false;
  TPropValue v = Get(Instance);
  // The kind selects which alternative of the value is read, and std::get throws on a mismatch. A
  // type replaced through WithType must therefore keep the representation that the getter returns.
  switch (Type->Kind) {
  case TTypeKind::Integer:
  case TTypeKind::Char:
  case TTypeKind::Enumeration:
  case TTypeKind::Set:
    // With a declared default of 0, the value 0 is left out; without a default, 0 is written. Sets
    // are compared as their bits.
    return !Default || std::get<std::int64_t>(v) != *Default;
  case TTypeKind::Float:
    return true;
  case TTypeKind::String:
    return !std::get<std::string>(v).empty();
  case TTypeKind::Class:
    return true; // references: when set; objects: when they have something to write (the writer
                 // decides)
  case TTypeKind::Method:
    // Info is also null for an event bound to a method that is not published: ToPropValue finds no
    // entry for it, so there is no name to write.
    return std::get<TMethodValue>(v).Info != nullptr;
  }
  return true;
}

bool TClassInfo::InheritsFrom(const TClassInfo* Other) const {
  // Starts at the class itself, so a class inherits from itself. Classes are compared by address,
  // not by name.
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == Other) return true;
  return false;
}

const TPropInfo* TClassInfo::FindProp(std::string_view Name) const {
  for (const auto& p : Props)
    if (SameIdent(p.Name, Name)) return &p;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view Name) const {
  // The nearest class is searched first, so a method redeclared in a subclass hides the parent's.
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const auto& m : c->Methods)
      if (SameIdent(m.Name, Name)) return &m;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view Name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const auto& f : c->Fields)
      if (SameIdent(f.Name, Name)) return &f;
  return nullptr;
}

const TDefinedPropInfo* TClassInfo::FindDefined(std::string_view Name) const {
  for (const auto& d : Defined)
    if (SameIdent(d.Name, Name)) return &d;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethodByCode(const std::type_info& Signature,
                                                const TMethodCode& Code) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const auto& m : c->Methods)
      if (m.Signature && *m.Signature == Signature && m.Code == Code) return &m;
  return nullptr;
}

const TMethodInfo* FindMethodOf(const TObject* Data, const std::type_info& Signature,
                                const TMethodCode& Code) {
  return Data ? Data->ClassType().FindMethodByCode(Signature, Code) : nullptr;
}

// ---- Type information of the basic types ----

namespace {

// Also used for kinds without a range: floats, strings and sets pass 0 and 0.
TTypeInfo MakeOrdinal(TTypeKind Kind, std::string Name, std::int64_t Min, std::int64_t Max) {
  TTypeInfo t;
  t.Kind = Kind;
  t.Name = std::move(Name);
  t.MinValue = Min;
  t.MaxValue = Max;
  return t;
}

// Type information built at run time lives as long as the process.
std::deque<TTypeInfo>& MadeTypes() {
  // A deque keeps its elements in place when it grows at the end, so the pointers handed out by
  // the Make functions stay valid; a vector would move them.
  static std::deque<TTypeInfo> Types;
  return Types;
}

} // namespace

const TTypeInfo* IntegerTypeInfo() {
  // The 16-bit profile narrows Integer to -32768..32767, and TypeInfoOf then maps int32_t to
  // LongInt instead.
  static const TTypeInfo t = Profile::Is16Bit
                                 ? MakeOrdinal(TTypeKind::Integer, "Integer", -32768, 32767)
                                 : MakeOrdinal(TTypeKind::Integer, "Integer", INT32_MIN, INT32_MAX);
  return &t;
}
const TTypeInfo* LongIntTypeInfo() {
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Integer, "LongInt", INT32_MIN, INT32_MAX);
  return &t;
}
const TTypeInfo* SmallIntTypeInfo() {
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Integer, "SmallInt", -32768, 32767);
  return &t;
}
const TTypeInfo* WordTypeInfo() {
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Integer, "Word", 0, 65535);
  return &t;
}
const TTypeInfo* ByteTypeInfo() {
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Integer, "Byte", 0, 255);
  return &t;
}
const TTypeInfo* CardinalTypeInfo() {
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Integer, "Cardinal", 0, UINT32_MAX);
  return &t;
}
const TTypeInfo* CharTypeInfo() {
  // The upper bound is the last Unicode code point.
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Char, "Char", 0, 0x10FFFF);
  return &t;
}
const TTypeInfo* BooleanTypeInfo() {
  static const TTypeInfo t = [] {
    TTypeInfo b = MakeOrdinal(TTypeKind::Enumeration, "Boolean", 0, 1);
    b.EnumNames = {"False", "True"};
    return b;
  }();
  return &t;
}
const TTypeInfo* FloatTypeInfo() {
  static const TTypeInfo t = MakeOrdinal(TTypeKind::Float, "Extended", 0, 0);
  return &t;
}
const TTypeInfo* StringTypeInfo() {
  static const TTypeInfo t = [] {
    TTypeInfo s = MakeOrdinal(TTypeKind::String, "string", 0, 0);
    s.MaxLength = Profile::ShortStringMax;
    return s;
  }();
  return &t;
}

const TTypeInfo* MakeEnumTypeInfo(std::string Name, std::vector<std::string> Names) {
  // The count is taken before Names is moved from: three names give the range 0..2, an empty list
  // 0..-1. Each call adds a new description, so callers should keep the pointer, as
  // KV_ENUM_TYPEINFO does in a static.
  TTypeInfo t =
      MakeOrdinal(TTypeKind::Enumeration, std::move(Name), 0, std::int64_t(Names.size()) - 1);
  t.EnumNames = std::move(Names);
  return &MadeTypes().emplace_back(std::move(t));
}

const TTypeInfo* MakeSetTypeInfo(std::string Name, const TTypeInfo* Element) {
  TTypeInfo t = MakeOrdinal(TTypeKind::Set, std::move(Name), 0, 0);
  // Kept as a pointer, so the element's description must live as long as the set's.
  t.ElementType = Element;
  return &MadeTypes().emplace_back(std::move(t));
}

const TTypeInfo* MakeIntegerTypeInfo(std::string Name, std::int64_t Min, std::int64_t Max) {
  return &MadeTypes().emplace_back(MakeOrdinal(TTypeKind::Integer, std::move(Name), Min, Max));
}

const TTypeInfo* MakeIdentIntTypeInfo(std::string Name, std::int64_t Min, std::int64_t Max,
                                      bool (*IdentToInt)(std::string_view, std::int64_t&),
                                      bool (*IntToIdent)(std::int64_t, std::string&)) {
  TTypeInfo t = MakeOrdinal(TTypeKind::Integer, std::move(Name), Min, Max);
  t.IdentToInt = IdentToInt;
  t.IntToIdent = IntToIdent;
  return &MadeTypes().emplace_back(std::move(t));
}

// ---- Class registry ----
// Shared by every module of a process: the registry lives in the core library.

namespace {
// Never destroyed: modules unregister their classes from static destructors,
// which may run after those of this library at exit.
std::vector<const TClassInfo*>& Registry() {
  static auto* classes = new std::vector<const TClassInfo*>;
  return *classes;
}
} // namespace

void RegisterClass(const TClassInfo& Class) {
  // Registering the same class again has no effect. A class refused because its name is taken is
  // not remembered, so it does not step in when the first one is unregistered.
  auto& r = Registry();
  for (const TClassInfo* c : r)
    if (c == &Class) return;
  // A class of the same name from another module replaces nothing: the first one registered wins.
  if (GetClass(Class.ClassName)) return;
  r.push_back(&Class);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* c : Classes)
    RegisterClass(*c);
}

void UnRegisterClass(const TClassInfo& Class) {
  auto& r = Registry();
  // Matches by address: unregistering a class that was refused leaves the registered one of the
  // same name alone.
  r.erase(std::remove(r.begin(), r.end(), &Class), r.end());
}

void UnRegisterModuleClasses(std::uintptr_t Module) {
  // The module is found from the address of the TClassInfo object itself, a static inside the
  // image. The module must still be loaded at this point, or its address can no longer be
  // resolved.
  std::erase_if(Registry(), [&](const TClassInfo* c) { return ModuleOf(c) == Module; });
}

const TClassInfo* GetClass(std::string_view ClassName) {
  for (const TClassInfo* c : Registry())
    if (SameIdent(c->ClassName, ClassName)) return c;
  return nullptr;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  // Returns a copy of the list, so the caller can register or unregister classes while going
  // through it; the pointers still refer to the original class information.
  return Registry();
}

const TClassInfo& FindClass(std::string_view ClassName) {
  if (const TClassInfo* c = GetClass(ClassName)) return *c;
  throw EClassNotFound(Format("Class %s not found", {std::string(ClassName)}));
}

// ---- Properties by name ----

const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name) {
  return Instance->ClassType().FindProp(Name);
}

TPropValue GetPropValue(TObject* Instance, std::string_view Name) {
  const TPropInfo* p = GetPropInfo(Instance, Name);
  // Properties that are declared but not published are absent from Props, so they end up here too.
  if (!p) throw EReadError(Format("Property %s does not exist", {std::string(Name)}));
  return p->Get(Instance);
}

void SetPropValue(TObject* Instance, std::string_view Name, const TPropValue& Value) {
  const TPropInfo* p = GetPropInfo(Instance, Name);
  if (!p) throw EReadError(Format("Property %s does not exist", {std::string(Name)}));
  if (!p->Set) throw EReadError(Format("Property %s is read-only", {std::string(Name)}));
  // Setters built by the typed Publish expect the alternative that fits the property's type and
  // throw std::bad_variant_access for another; floating-point ones accept an integer as well.
  p->Set(Instance, Value);
}
