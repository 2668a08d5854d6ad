// DeclaredDefaults.h - the declared default of every published ordinal
// property of registered component classes (and of the objects they own,
// Font.Color) against what a freshly created component holds.
//
// A writer leaves out a property that holds its declared default, and a reader
// leaves a property it does not find as the component was created. Where the
// two differ, a value equal to the declared default is written as nothing and
// read back as the fresh component's value: lost.
#pragma once

#include "Component.h"
#include "FormCheck.h"
#include "TypInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The properties whose declared default is not what a fresh component of the
// classes that Wanted picks holds, one line each.
template <class P> std::vector<std::string> DeclaredDefaultFaults(P Wanted) {
  std::vector<std::string> faults;
  auto check = [&](const std::string& Path, const TPropInfo& Prop, TObject* Fresh) {
    const TTypeKind kind = Prop.Type->Kind;
    if (!Prop.Default || !Prop.Set ||
        (kind != TTypeKind::Integer && kind != TTypeKind::Char && kind != TTypeKind::Enumeration &&
         kind != TTypeKind::Set))
      return;
    const std::int64_t held = std::get<std::int64_t>(Prop.Get(Fresh));
    if (held != *Prop.Default)
      faults.push_back(Path + Prop.Name + ": declared " + std::to_string(*Prop.Default) +
                       ", a fresh one holds " + std::to_string(held));
  };
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (!cls->Create || !Wanted(*cls)) continue;
    std::unique_ptr<TComponent> fresh(cls->Create(nullptr));
    const std::string path = cls->ClassName + ".";
    for (const TPropInfo& p : cls->Props) {
      check(path, p, fresh.get());
      if (p.Type->Kind != TTypeKind::Class || IsComponentReference(*p.Type)) continue;
      if (TObject* owned = std::get<TObject*>(p.Get(fresh.get())))
        for (const TPropInfo& q : owned->ClassType().Props)
          check(path + p.Name + ".", q, owned);
    }
  }
  return faults;
}
