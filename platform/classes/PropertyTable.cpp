/*
 * Builds a Markdown table from a class's property records alone, without an instance. Each record
 * in Class.Props gives one row, with its default printed as form text and its storage condition
 * put into words. Type, default and dump key pass through Cell, which escapes bars and fills an
 * empty cell with a dash.
 */
#include "PropertyTable.h"

#include "FormCheck.h"
#include "FormText.h"
#include "TypInfo.h"

namespace {

bool IsOrdinal(TTypeKind Kind) {
  return Kind == TTypeKind::Integer || Kind == TTypeKind::Char || Kind == TTypeKind::Enumeration ||
         Kind == TTypeKind::Set;
}

std::string TypeName(const TTypeInfo& Type) {
  if (Type.Kind == TTypeKind::Class && Type.ClassType) return Type.ClassType()->ClassName;
  return Type.Name;
}

// The storage rule of TPropInfo::IsStored, in words.
std::string StoredRule(const TPropInfo& Prop) {
  std::string rule;
  const TTypeKind kind = Prop.Type->Kind;
  if (IsOrdinal(kind))
    rule = Prop.Default ? "when not the default" : "always";
  else if (kind == TTypeKind::Float)
    rule = "always";
  else if (kind == TTypeKind::String)
    rule = "when not empty";
  else if (kind == TTypeKind::Method)
    rule = "when assigned";
  else
    rule = IsComponentReference(*Prop.Type) ? "when set" : "its own properties";
  if (Prop.Stored) rule += ", if the class's condition allows";
  return rule;
}

// A table cell: a vertical bar would end it.
std::string Cell(std::string Text) {
  // The search resumes at + 2, past the backslash and the bar just written; from at + 1 it would
  // find the same bar forever.
  for (std::size_t at = Text.find('|'); at != std::string::npos; at = Text.find('|', at + 2))
    Text.replace(at, 1, "\\|");
  return Text.empty() ? "-" : Text;
}

} // namespace

std::string PropertyTable(const TClassInfo& Class) {
  std::string out = "| Property | Type | Default | Stored | Dump key |\n"
                    "|---|---|---|---|---|\n";
  for (const TPropInfo& p : Class.Props) {
    // The default is kept as an ordinal, so the property's type is needed to turn it into a form
    // value before printing.
    const std::string def =
        p.Default ? PrintFormValue(FormValueOfOrdinal(*p.Default, *p.Type)) : std::string();
    out += "| " + p.Name + " | " + Cell(TypeName(*p.Type)) + " | " + Cell(def) + " | " +
           StoredRule(p) + " | " + Cell(p.DumpKey) + " |\n";
  }
  return out;
}
