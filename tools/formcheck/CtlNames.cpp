// CtlNames.cpp - warnings for CtlNames entries that name no component.
#include "CtlNames.h"

#include "Quendel.h"

#include <map>
#include <set>
#include <string>

namespace {

// The form's names, and each under its letters folded as SameText folds
// them, so that an entry costs one look-up whatever the form holds.
struct TNames {
  std::set<std::string> Exact;
  std::map<std::string, std::string> Folded;
};

void CollectNames(const TFormObject& Object, TNames& Names) {
  Names.Exact.insert(Object.Name);
  Names.Folded.emplace(UpperCase(Object.Name), Object.Name);
  for (const TFormObject& child : Object.Children)
    CollectNames(child, Names);
}

// The name that differs only in letter case, or "".
std::string CaseVariant(const TNames& Names, const std::string& Entry) {
  const auto it = Names.Folded.find(UpperCase(Entry));
  return it == Names.Folded.end() ? std::string() : it->second;
}

int Check(const TFormObject& Object, const TNames& Names, std::string_view FileName,
          std::ostream& Out) {
  int count = 0;
  const TClassInfo* cls = GetClass(Object.ClassName);
  if (cls && cls->InheritsFrom(&TKorvane::StaticClass()))
    for (const TFormProperty& p : Object.Props) {
      if (!SameText(p.Path, "CtlNames.Strings") || p.Value.Kind != TFormValueKind::List) continue;
      for (const TFormValue& entry : p.Value.Items) {
        if (entry.Kind != TFormValueKind::String || Names.Exact.count(entry.Str)) continue;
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
  TNames names;
  CollectNames(Root, names);
  return Check(Root, names, FileName, Out);
}
