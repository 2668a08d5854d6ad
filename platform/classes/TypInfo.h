// TypInfo.h - run-time type information: classes, their published properties
// and their published methods.
//
// Each class states its properties once, in one table (TClassInfo, built by
// TClassBuilder in the class's StaticClass) that the form reader, the form
// writer, formcheck, the driver's dump, a designer's object inspector and the
// reference pages all read; nothing else lists them. The table of a class
// starts with the inherited entries; a redeclared property keeps the place of
// the one it replaces.
//
//   TClassInfo::Props        the published properties, in the order a form
//                            file writes them (what an object inspector lists)
//   TClassInfo::Unpublished  declared but not published (protected): a
//                            subclass publishes them by name
//
// Each entry (TPropInfo) says all there is to know of a property:
//
//   Name, Type      its name and type information (TTypeInfo: kind, range,
//                   enumeration names, identifiers such as clBtnFace)
//   Get, Set        read and write it on an instance; no Set: read-only
//   Default         the declared default of an ordinal, or none: the value a
//                   new instance has, which a form file leaves out
//   Stored          the storage condition; IsStored(Instance) applies the rule:
//                   a declared default leaves out equal values, no default
//                   means ordinals are always written and strings,
//                   references and events when not empty, and a condition
//                   that says no leaves the property out whatever its value
//   DumpKey         the key under which the driver's dump shows the property
//                   of every instance (see WritePublishedState); empty: the
//                   dump leaves it out
//
// A property is its accessors and one line of its class's table:
//   .Publish("DoBeep", &C::GetDoBeep, &C::SetDoBeep, true).Dump("doBeep")
#pragma once

#include "Profile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

class TObject;
class TPersistent;
class TComponent;
struct TClassInfo;

// ---- Sets ------------------------------------------------------------------
// A set of the values of an enumeration with at most 32 values.
template <class E> class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E e : Items)
      FBits |= Bit(e);
  }
  static constexpr TSet FromBits(std::uint32_t Bits) {
    TSet s;
    s.FBits = Bits;
    return s;
  }
  constexpr std::uint32_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  friend constexpr bool operator==(TSet, TSet) = default;

private:
  static constexpr std::uint32_t Bit(E e) { return std::uint32_t(1) << unsigned(e); }
  std::uint32_t FBits = 0;
};

// ---- Method pointers ----------------------------------------------------------
// The code half of a method pointer: the bytes of a pointer to member function.
using TMethodCode = std::array<unsigned char, 2 * sizeof(void*)>;

// A published method of a class, found by name when a form file binds events.
struct TMethodInfo {
  std::string Name;
  const std::type_info* Signature = nullptr; // the TEvent type it fits
  TMethodCode Code{};
  void (*Invoke)() = nullptr; // type-erased thunk, cast back by TEvent
};

// An event: a method of an object (code and instance), as a form file binds it.
// Two events are equal when they call the same method of the same object.
template <class... A> class TEvent {
public:
  using TThunk = void (*)(TObject*, const TMethodCode&, A...);

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class C> TEvent(C* Data, void (C::*Method)(A...)) : FData(Data) {
    static_assert(sizeof(Method) <= sizeof(TMethodCode));
    std::memcpy(FCode.data(), &Method, sizeof(Method));
    FThunk = &Call<C>;
  }
  // Binds a published method found by name; false when its signature differs.
  bool Bind(TObject* Data, const TMethodInfo& Info) {
    if (!Info.Signature || *Info.Signature != typeid(TEvent)) return false;
    FData = Data;
    FCode = Info.Code;
    FThunk = reinterpret_cast<TThunk>(Info.Invoke);
    return true;
  }

  bool Assigned() const { return FThunk != nullptr; }
  explicit operator bool() const { return Assigned(); }
  TObject* Data() const { return FData; }
  const TMethodCode& Code() const { return FCode; }
  void operator()(A... Args) const {
    if (FThunk) FThunk(FData, FCode, std::forward<A>(Args)...);
  }
  friend bool operator==(const TEvent& L, const TEvent& R) {
    return L.FData == R.FData && L.FThunk == R.FThunk && L.FCode == R.FCode;
  }

  template <class C> static void Call(TObject* Data, const TMethodCode& Code, A... Args) {
    void (C::*Method)(A...);
    std::memcpy(&Method, Code.data(), sizeof(Method));
    (static_cast<C*>(Data)->*Method)(std::forward<A>(Args)...);
  }

private:
  TObject* FData = nullptr;
  TMethodCode FCode{};
  TThunk FThunk = nullptr;
};

template <class T> struct IsEvent : std::false_type {};
template <class... A> struct IsEvent<TEvent<A...>> : std::true_type {};

using TNotifyEvent = TEvent<TObject*>;

// ---- Types -------------------------------------------------------------------
enum class TTypeKind { Integer, Char, Enumeration, Float, String, Set, Class, Method };

struct TTypeInfo {
  TTypeKind Kind = TTypeKind::Integer;
  std::string Name;
  // Integer and Char: the range. Enumeration: 0..names-1.
  std::int64_t MinValue = 0, MaxValue = 0;
  // Enumeration: the names of the values; Set: the element type.
  std::vector<std::string> EnumNames;
  const TTypeInfo* ElementType = nullptr;
  // Integer types with identifiers (TColor: clBlack, TCursor: crDefault).
  bool (*IdentToInt)(std::string_view Ident, std::int64_t& Value) = nullptr;
  bool (*IntToIdent)(std::int64_t Value, std::string& Ident) = nullptr;
  // Class: the class of the object; Method: the TEvent type.
  const TClassInfo* (*ClassType)() = nullptr;
  const std::type_info* EventType = nullptr;
  // String: the most characters a value may have (0: no limit).
  std::size_t MaxLength = 0;

  // The name of an enumeration value, or "" when out of range.
  std::string EnumName(std::int64_t Value) const;
  // The value of an enumeration name (case-insensitive), or -1.
  std::int64_t EnumValue(std::string_view Name) const;
};

// The identity of a method value as the reader and the writer see it.
struct TMethodValue {
  TObject* Data = nullptr;
  const TMethodInfo* Info = nullptr; // nullptr: unassigned
};

// A property value: ordinals (integers, chars, enumerations, sets as bits) are
// integers; objects are pointers; events are method values.
using TPropValue =
    std::variant<std::monostate, std::int64_t, double, std::string, TObject*, TMethodValue>;

struct TPropInfo {
  std::string Name;
  const TTypeInfo* Type = nullptr;
  std::function<TPropValue(TObject*)> Get;
  // Empty: read-only (objects are then filled in place).
  std::function<void(TObject*, const TPropValue&)> Set;
  std::optional<std::int64_t> Default;  // declared default of an ordinal
  std::function<bool(TObject*)> Stored; // storage condition; empty: stored
  std::string DumpKey;                  // the driver's dump shows it under this key; empty: not
  // Whether a writer stores the property of Instance under the rules above.
  bool IsStored(TObject* Instance) const;
};

// A published field of a form class: the reader stores there the component
// of that name that it creates.
struct TFieldInfo {
  std::string Name;
  const TClassInfo* (*ClassType)() = nullptr;
  std::function<void(TObject* Root, TComponent* Value)> Set;
};

// A property that a class stores itself through DefineProperties, declared
// here too so that a form file can be checked without creating anything.
enum class TDefinedKind { Integer, StringList, Binary };
struct TDefinedPropInfo {
  std::string Name;
  TDefinedKind Kind = TDefinedKind::Integer;
  const TTypeInfo* Range = nullptr; // Integer: the type whose range it holds (none: LongInt)
  // Binary: raises what reading the data would raise (none: any data reads).
  std::function<void(std::span<const std::uint8_t>)> CheckBinary;
};

// A class as the run-time type information knows it.
struct TClassInfo {
  std::string ClassName;
  const TClassInfo* Parent = nullptr;
  // Creates an instance for the form reader (components only; nullptr otherwise).
  TComponent* (*Create)(TComponent* Owner) = nullptr;
  std::vector<TPropInfo> Props;          // published properties, inherited ones first
  std::vector<TPropInfo> Unpublished;    // declared but not published; a subclass may publish them
  std::vector<TMethodInfo> Methods;      // published methods declared by this class
  std::vector<TFieldInfo> Fields;        // published fields declared by this class
  std::vector<TDefinedPropInfo> Defined; // defined properties, inherited ones first

  bool InheritsFrom(const TClassInfo* Other) const;
  const TPropInfo* FindProp(std::string_view Name) const;     // case-insensitive
  const TMethodInfo* FindMethod(std::string_view Name) const; // this class, then its parents
  const TFieldInfo* FindField(std::string_view Name) const;   // this class, then its parents
  const TDefinedPropInfo* FindDefined(std::string_view Name) const;
  // The name of the published method of this class (or a parent) with this code.
  const TMethodInfo* FindMethodByCode(const std::type_info& Signature,
                                      const TMethodCode& Code) const;
};

// ---- Type information of C++ types -------------------------------------------------
// Integer types
const TTypeInfo* IntegerTypeInfo(); // Integer of the profile
const TTypeInfo* LongIntTypeInfo();
const TTypeInfo* SmallIntTypeInfo();
const TTypeInfo* WordTypeInfo();
const TTypeInfo* ByteTypeInfo();
const TTypeInfo* CardinalTypeInfo();
const TTypeInfo* BooleanTypeInfo();
const TTypeInfo* CharTypeInfo();
const TTypeInfo* FloatTypeInfo();
const TTypeInfo*
StringTypeInfo(); // the profile's string: at most 255 characters in the 16-bit profile

// Builds the type information of an enumeration once.
const TTypeInfo* MakeEnumTypeInfo(std::string Name, std::vector<std::string> Names);
const TTypeInfo* MakeSetTypeInfo(std::string Name, const TTypeInfo* Element);
// An integer type of a narrower range than its C++ type's (a property's limits).
const TTypeInfo* MakeIntegerTypeInfo(std::string Name, std::int64_t Min, std::int64_t Max);
const TTypeInfo* MakeIdentIntTypeInfo(std::string Name, std::int64_t Min, std::int64_t Max,
                                      bool (*IdentToInt)(std::string_view, std::int64_t&),
                                      bool (*IntToIdent)(std::int64_t, std::string&));

// TypeInfoOf<T>() gives the type information of T. Enumerations declare theirs
// with KV_ENUM_TYPEINFO; sets and classes are derived.
template <class T> struct TTypeInfoOf;
template <class T> const TTypeInfo* TypeInfoOf() {
  return TTypeInfoOf<std::remove_cvref_t<T>>::Get();
}

template <> struct TTypeInfoOf<bool> {
  static const TTypeInfo* Get() { return BooleanTypeInfo(); }
};
template <> struct TTypeInfoOf<std::int16_t> {
  static const TTypeInfo* Get() {
    return Profile::Is16Bit ? IntegerTypeInfo() : SmallIntTypeInfo();
  }
};
template <> struct TTypeInfoOf<std::int32_t> {
  static const TTypeInfo* Get() { return Profile::Is16Bit ? LongIntTypeInfo() : IntegerTypeInfo(); }
};
template <> struct TTypeInfoOf<std::uint16_t> {
  static const TTypeInfo* Get() { return WordTypeInfo(); }
};
template <> struct TTypeInfoOf<std::uint8_t> {
  static const TTypeInfo* Get() { return ByteTypeInfo(); }
};
template <> struct TTypeInfoOf<std::uint32_t> {
  static const TTypeInfo* Get() { return CardinalTypeInfo(); }
};
template <> struct TTypeInfoOf<char32_t> {
  static const TTypeInfo* Get() { return CharTypeInfo(); }
};
template <> struct TTypeInfoOf<double> {
  static const TTypeInfo* Get() { return FloatTypeInfo(); }
};
template <> struct TTypeInfoOf<std::string> {
  static const TTypeInfo* Get() { return StringTypeInfo(); }
};
template <class E> struct TTypeInfoOf<TSet<E>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo* Info =
        MakeSetTypeInfo("set of " + TypeInfoOf<E>()->Name, TypeInfoOf<E>());
    return Info;
  }
};
template <class... A> struct TTypeInfoOf<TEvent<A...>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo Info = [] {
      TTypeInfo t;
      t.Kind = TTypeKind::Method;
      t.Name = "event";
      t.EventType = &typeid(TEvent<A...>);
      return t;
    }();
    return &Info;
  }
};
template <class C> struct TTypeInfoOf<C*> {
  static const TTypeInfo* Get() {
    static const TTypeInfo Info = [] {
      TTypeInfo t;
      t.Kind = TTypeKind::Class;
      t.Name = "class";
      t.ClassType = [] { return &C::StaticClass(); };
      return t;
    }();
    return &Info;
  }
};

#define KV_ENUM_TYPEINFO(Enum, ...)                                                                \
  template <> struct TTypeInfoOf<Enum> {                                                           \
    static const TTypeInfo* Get() {                                                                \
      static const TTypeInfo* Info = MakeEnumTypeInfo(#Enum, {__VA_ARGS__});                       \
      return Info;                                                                                 \
    }                                                                                              \
  }

// ---- Converting values ----------------------------------------------------------------
// The published method of Data's class with this code, or nullptr.
const TMethodInfo* FindMethodOf(const TObject* Data, const std::type_info& Signature,
                                const TMethodCode& Code);

template <class T> TPropValue ToPropValue(const T& V) {
  if constexpr (IsEvent<T>::value) {
    if (!V.Assigned()) return TMethodValue{};
    return TMethodValue{V.Data(), FindMethodOf(V.Data(), typeid(T), V.Code())};
  } else if constexpr (std::is_same_v<T, bool>)
    return std::int64_t(V ? 1 : 0);
  else if constexpr (std::is_enum_v<T>)
    return std::int64_t(V);
  else if constexpr (std::is_integral_v<T>)
    return std::int64_t(V);
  else if constexpr (std::is_floating_point_v<T>)
    return double(V);
  else if constexpr (std::is_same_v<T, std::string>)
    return V;
  else if constexpr (std::is_pointer_v<T>)
    return static_cast<TObject*>(V);
  else if constexpr (requires { V.Bits(); })
    return std::int64_t(V.Bits());
  else
    static_assert(sizeof(T) == 0, "no property value conversion");
}

template <class T> T FromPropValue(const TPropValue& V) {
  if constexpr (IsEvent<T>::value) {
    T e;
    const TMethodValue& m = std::get<TMethodValue>(V);
    if (m.Info && !e.Bind(m.Data, *m.Info))
      throw std::invalid_argument("incompatible method " + m.Info->Name);
    return e;
  } else if constexpr (std::is_same_v<T, bool>)
    return std::get<std::int64_t>(V) != 0;
  else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
    return T(std::get<std::int64_t>(V));
  else if constexpr (std::is_floating_point_v<T>) {
    if (auto* i = std::get_if<std::int64_t>(&V)) return T(*i);
    return T(std::get<double>(V));
  } else if constexpr (std::is_same_v<T, std::string>)
    return std::get<std::string>(V);
  else if constexpr (std::is_pointer_v<T>)
    return dynamic_cast<T>(std::get<TObject*>(V));
  else if constexpr (requires { T::FromBits(0u); })
    return T::FromBits(std::uint32_t(std::get<std::int64_t>(V)));
  else
    static_assert(sizeof(T) == 0, "no property value conversion");
}

// The declared default of a property: an ordinal value, or none.
struct TDefault {
  std::optional<std::int64_t> Value;
  constexpr TDefault() = default;
  template <class T>
  requires(std::is_integral_v<T> || std::is_enum_v<T> || requires(T t) { t.Bits(); }) TDefault(T V)
      : Value(std::get<std::int64_t>(ToPropValue<T>(V))) {}
};
inline const TDefault NoDefault{};

// ---- Building a class's table ------------------------------------------------------------
// Used in the .cpp of a class:
//   const TClassInfo& TButton::StaticClass() {
//     static const TClassInfo Info = TClassBuilder<TButton>("TButton")
//         .Publish("Caption", &TButton::GetCaption, &TButton::SetCaption)
//         .Publish("Default", &TButton::GetDefault, &TButton::SetDefault, false)
//         .Build();
//     return Info;
//   }
template <class C> class TClassBuilder {
public:
  using Base = typename C::inherited;

  explicit TClassBuilder(std::string Name) {
    FInfo.ClassName = std::move(Name);
    if constexpr (!std::is_same_v<Base, void>) {
      FInfo.Parent = &Base::StaticClass();
      FInfo.Props = FInfo.Parent->Props;
      FInfo.Defined = FInfo.Parent->Defined;
      FInfo.Unpublished = FInfo.Parent->Unpublished;
    }
    if constexpr (std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>)
      FInfo.Create = [](TComponent* Owner) -> TComponent* { return new C(Owner); };
  }

  // A property with typed accessors. Getter: T (C::*)() const or a callable
  // taking C*; setter: void (C::*)(T) / (const T&), a callable, or nullptr for
  // none. Default: the declared default of an ordinal, or NoDefault.
  template <class G, class S>
  TClassBuilder& Publish(std::string Name, G Getter, S Setter, TDefault Default = NoDefault,
                         std::function<bool(C*)> Stored = {}) {
    using T = std::remove_cvref_t<decltype(CallGetter(Getter, static_cast<C*>(nullptr)))>;
    TPropInfo p;
    p.Name = std::move(Name);
    p.Type = TypeInfoOf<T>();
    p.Get = [Getter](TObject* o) -> TPropValue {
      return ToPropValue<T>(CallGetter(Getter, Self(o)));
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
      p.Set = [Setter](TObject* o, const TPropValue& v) {
        CallSetter(Setter, Self(o), FromPropValue<T>(v));
      };
    p.Default = Default.Value;
    if (Stored) p.Stored = [Stored](TObject* o) { return Stored(Self(o)); };
    return Add(std::move(p));
  }
  // A property declared by the class but not published (a protected
  // property); a subclass publishes it by name.
  template <class G, class S>
  TClassBuilder& Declare(std::string Name, G Getter, S Setter, TDefault Default = NoDefault,
                         std::function<bool(C*)> Stored = {}) {
    Publish(std::move(Name), Getter, Setter, Default, std::move(Stored));
    TPropInfo p = std::move(FInfo.Props.back());
    FInfo.Props.pop_back();
    return Put(FInfo.Unpublished, std::move(p), true);
  }
  // Publishes a property that a base class declared (or re-publishes a
  // published one in its place), keeping its accessors and default.
  TClassBuilder& Publish(std::string_view Name) { return Add(Inherited(Name)); }
  // The same with another declared default.
  TClassBuilder& Publish(std::string_view Name, TDefault Default) {
    TPropInfo p = Inherited(Name);
    p.Default = Default.Value;
    return Add(std::move(p));
  }
  // Re-publishes a property that a base class published, moved to this place
  // in the order (Publish keeps a published property in its inherited place).
  TClassBuilder& Republish(std::string_view Name) {
    TPropInfo p = Inherited(Name);
    std::erase_if(FInfo.Props, [&](const TPropInfo& e) { return SameName(e.Name, Name); });
    return Put(FInfo.Props, std::move(p), false);
  }
  // Publishes several declared properties in order.
  TClassBuilder& PublishAll(std::initializer_list<std::string_view> Names) {
    for (auto n : Names)
      Publish(n);
    return *this;
  }
  // An entry written out in full (for types the typed form cannot express).
  TClassBuilder& Add(TPropInfo Prop) { return Put(FInfo.Props, std::move(Prop), false); }
  // Changes the type information of the property added last (e.g. a limited string).
  TClassBuilder& WithType(const TTypeInfo* Type) {
    Last().Type = Type;
    return *this;
  }
  // Shows the property added last in the driver's dump under Key.
  TClassBuilder& Dump(std::string Key) {
    Last().DumpKey = std::move(Key);
    return *this;
  }
  // A published method, for binding events by name.
  template <class D, class... A> TClassBuilder& Method(std::string Name, void (D::*M)(A...)) {
    static_assert(std::is_base_of_v<D, C>);
    TMethodInfo m;
    m.Name = std::move(Name);
    m.Signature = &typeid(TEvent<A...>);
    std::memcpy(m.Code.data(), &M, sizeof(M));
    m.Invoke = reinterpret_cast<void (*)()>(&TEvent<A...>::template Call<D>);
    FInfo.Methods.push_back(std::move(m));
    return *this;
  }
  // A published field of a form class.
  template <class D, class T> TClassBuilder& Field(std::string Name, T* D::*Member) {
    static_assert(std::is_base_of_v<D, C>);
    TFieldInfo f;
    f.Name = std::move(Name);
    f.ClassType = [] { return &T::StaticClass(); };
    f.Set = [Member](TObject* Root, TComponent* Value) {
      static_cast<C*>(Root)->*Member = dynamic_cast<T*>(Value);
    };
    FInfo.Fields.push_back(std::move(f));
    return *this;
  }
  // A property that DefineProperties of the class reads and writes.
  // A defined property of a parent's name is redefined in its place.
  TClassBuilder& Defines(std::string Name, TDefinedKind Kind, const TTypeInfo* Range = nullptr,
                         std::function<void(std::span<const std::uint8_t>)> CheckBinary = {}) {
    TDefinedPropInfo info{std::move(Name), Kind, Range, std::move(CheckBinary)};
    for (TDefinedPropInfo& d : FInfo.Defined)
      if (d.Name == info.Name) {
        d = std::move(info);
        return *this;
      }
    FInfo.Defined.push_back(std::move(info));
    return *this;
  }
  TClassInfo Build() { return std::move(FInfo); }

private:
  // Puts Prop into List: in the place of an entry of its name (a
  // redeclaration keeps the inherited place and, unless it names its own,
  // the dump key), else at the end. It becomes the entry added last.
  TClassBuilder& Put(std::vector<TPropInfo>& List, TPropInfo Prop, bool Unpublished) {
    FLastUnpublished = Unpublished;
    for (std::size_t i = 0; i < List.size(); ++i)
      if (SameName(List[i].Name, Prop.Name)) {
        if (Prop.DumpKey.empty()) Prop.DumpKey = std::move(List[i].DumpKey);
        List[i] = std::move(Prop);
        FLast = i;
        return *this;
      }
    FLast = List.size();
    List.push_back(std::move(Prop));
    return *this;
  }
  TPropInfo& Last() { return (FLastUnpublished ? FInfo.Unpublished : FInfo.Props).at(FLast); }
  TPropInfo Inherited(std::string_view Name) const {
    for (const auto& p : FInfo.Unpublished)
      if (SameName(p.Name, Name)) return p;
    for (const auto& p : FInfo.Props)
      if (SameName(p.Name, Name)) return p;
    throw std::logic_error("no declared property " + std::string(Name) + " in " + FInfo.ClassName);
  }
  static C* Self(TObject* o) { return static_cast<C*>(o); }
  static bool SameName(std::string_view a, std::string_view b);
  template <class G> static decltype(auto) CallGetter(G g, C* o) {
    if constexpr (std::is_member_function_pointer_v<G>)
      return (o->*g)();
    else
      return g(o);
  }
  template <class S, class T> static void CallSetter(S s, C* o, T&& v) {
    if constexpr (std::is_member_function_pointer_v<S>)
      (o->*s)(std::forward<T>(v));
    else
      s(o, std::forward<T>(v));
  }
  TClassInfo FInfo;
  std::size_t FLast = 0; // the entry added last, in Props or in Unpublished
  bool FLastUnpublished = false;
};

bool SameIdent(std::string_view A, std::string_view B); // ASCII case-insensitive

template <class C> bool TClassBuilder<C>::SameName(std::string_view a, std::string_view b) {
  return SameIdent(a, b);
}

// ---- Class registry ----------------------------------------------------------------------
void RegisterClass(const TClassInfo& Class);
void RegisterClasses(std::initializer_list<const TClassInfo*> Classes);
// Form files may name any class of a unit, so each unit that defines classes
// registers them as it loads, with one of these at its bottom, named after the
// unit so that units compiled as one (a unity build) keep theirs apart:
//   namespace {
//   const TRegisterClasses EditsClasses{&TEdit::StaticClass(), &TMemo::StaticClass()};
//   } // namespace
struct TRegisterClasses {
  TRegisterClasses(std::initializer_list<const TClassInfo*> Classes) { RegisterClasses(Classes); }
};
void UnRegisterClass(const TClassInfo& Class);
// Unregisters every class whose type information lies in the module's image
// (a module is known by its load address, as in Resources.h).
void UnRegisterModuleClasses(std::uintptr_t Module);
const TClassInfo* GetClass(std::string_view ClassName);  // nullptr when not registered
std::vector<const TClassInfo*> RegisteredClasses();      // in the order of registration
const TClassInfo& FindClass(std::string_view ClassName); // EClassNotFound "Class %s not found"

// ---- Reading and writing properties by name -----------------------------------------------
const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name);
TPropValue GetPropValue(TObject* Instance, std::string_view Name);
void SetPropValue(TObject* Instance, std::string_view Name, const TPropValue& Value);
