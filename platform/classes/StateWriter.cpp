/*
 * Writes those properties of an object that have a dump key to a state writer. WritePublishedState
 * walks the published records and then the unpublished ones; WriteProperty fetches each value
 * through its getter and picks the writer call by type.
 */
#include "StateWriter.h"

#include "Strings.h"
#include "SysUtils.h"
#include "TypInfo.h"

#include <stdexcept>

namespace {

void WriteProperty(TObject* Instance, const TPropInfo& Prop, TStateWriter& Writer) {
  const std::string_view key = Prop.DumpKey;
  const TTypeInfo& type = *Prop.Type;
  const TPropValue value = Prop.Get(Instance);
  switch (type.Kind) {
  case TTypeKind::String:
    Writer.Str(key, std::get<std::string>(value));
    return;
  case TTypeKind::Enumeration:
    // Boolean is an enumeration too, told apart by the address of its type record.
    if (&type == BooleanTypeInfo())
      Writer.Bool(key, std::get<std::int64_t>(value) != 0);
    else
      Writer.Str(key, type.EnumName(std::get<std::int64_t>(value)));
    return;
  case TTypeKind::Integer: {
    const std::int64_t v = std::get<std::int64_t>(value);
    // A type with identifiers but none for this value is written in hex, so 16 gives $00000010;
    // other integers stay numbers.
    if (std::string ident; type.IntToIdent && type.IntToIdent(v, ident))
      Writer.Str(key, ident);
    else if (type.IntToIdent)
      Writer.Str(key, "$" + IntToHex(std::uint32_t(v), 8));
    else
      Writer.Int(key, v);
    return;
  }
  case TTypeKind::Class:
    // Only string lists can be shown; a null or other object falls through to the throw.
    if (auto* lines = dynamic_cast<TStrings*>(std::get<TObject*>(value))) {
      Writer.BeginList(key);
      for (int i = 0; i < lines->GetCount(); ++i)
        Writer.Str("", lines->Get(i));
      Writer.EndList();
      return;
    }
    break;
  default:
    break;
  }
  throw std::logic_error("the dump cannot show property " + Prop.Name + " of type " + type.Name);
}

} // namespace

void WritePublishedState(const TObject* Instance, const TClassInfo& Class, TStateWriter& Writer) {
  // The getters take a mutable object; none of them changes it.
  auto* self = const_cast<TObject*>(Instance);
  for (const TPropInfo& p : Class.Props)
    if (!p.DumpKey.empty()) WriteProperty(self, p, Writer);
  // An unpublished record is skipped when FindProp knows its name.
  for (const TPropInfo& p : Class.Unpublished)
    if (!p.DumpKey.empty() && !Class.FindProp(p.Name)) WriteProperty(self, p, Writer);
}
