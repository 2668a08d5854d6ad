// CtlNames.cpp - warnings for CtlNames entries that name no component.
#include "CtlNames.h"

#include "Quendel.h"

#include <set>
#include <string>

namespace {

// Gathers the names of a whole form tree, the root's included, then walks the tree again and warns
// of each CtlNames string that is not among them. The set must be complete before Check starts,
// since an entry may name a component in a later branch.
void CollectNames(const TFormObject& Object, std::set<std::string>& Names) {
  Names.insert(Object.Name);
  for (const TFormObject& child : Object.Children)
    CollectNames(child, Names);
}

// The name that differs only in letter case, or "".
std::string CaseVariant(const std::set<std::string>& Names, const std::string& Entry) {
  // Check has already ruled out an exact match, so a hit here differs in case.
  for (const std::string& n : Names)
    if (SameText(n, Entry)) return n;
  return {};
}

int Check(const TFormObject& Object, const std::set<std::string>& Names, std::string_view FileName,
          std::ostream& Out) {
  int count = 0;
  // An unregistered class gives null and its properties are skipped, but its children are still
  // checked below.
  const TClassInfo* cls = GetClass(Object.ClassName);
  if (cls && cls->InheritsFrom(&TKorvane::StaticClass()))
    for (const TFormProperty& p : Object.Props) {
      // The property path matches in any letter case, unlike the entries.
      if (!SameText(p.Path, "CtlNames.Strings") || p.Value.Kind != TFormValueKind::List) continue;
      for (const TFormValue& entry : p.Value.Items) {
        if (entry.Kind != TFormValueKind::String || Names.count(entry.Str)) continue;
        Out << FileName << ':' << entry.Pos.Line << ':' << entry.Pos.Column
            << ": warning: CtlNames of " << Object.Name << " names '" << entry.Str
            << "', which is no component of the form";
        if (const std::string variant = CaseVariant(Names, entry.Str); !variant.empty())
          Out << " (names compare case-sensitively: '" << variant << "')";
        Out << '\n';
        ++count;
      }
    }
  for (const TFormObject& child : Object.Children)
    count += Check(child, Names, FileName, Out);
  return count;
}

} // namespace

int WarnUnknownCtlNames(const TFormObject& Root, std::string_view FileName, std::ostream& Out) {
  std::set<std::string> names;
  CollectNames(Root, names);
  return Check(Root, names, FileName, Out);
}
