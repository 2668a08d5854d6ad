// FormCheck.h - what a form file means: its classes, property paths and values
// checked against the registered classes, without creating anything.
//
// The check also puts the tree in canonical form (names in their declared
// spelling, sets in declaration order, integers with identifiers as those
// identifiers), so that printing a checked tree gives what the form writer
// would write for the same values.
#pragma once

#include "FormText.h"
#include "TypInfo.h"

#include <span>
#include <string>
#include <string_view>

// A component that the text is read beside: references may name it, and no
// object of the text may take its name.
struct TKnownComponent {
  std::string Name;
  const TClassInfo* Class;
};

// Checks Root against the registered classes; EParserError at the first fault.
// RootClass, when given, is the class that the root is read into (its class
// name in the text is then not looked up); Known are the components that the
// root already holds.
void CheckFormTree(TFormObject& Root, std::string_view FileName,
                   const TClassInfo* RootClass = nullptr,
                   std::span<const TKnownComponent> Known = {});

// Whether objects of a class-typed property are components, referred to by
// name; other objects belong to the property's owner and are filled in place.
bool IsComponentReference(const TTypeInfo& Type);

// Ordinal values (integers, characters, enumerations, sets) between a checked
// form value and the integer that a property takes.
std::int64_t FormOrdinal(const TFormValue& Value, const TTypeInfo& Type);
TFormValue FormValueOfOrdinal(std::int64_t Value, const TTypeInfo& Type);
