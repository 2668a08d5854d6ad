// PropText.h - published properties as the object inspector shows and takes
// them: one row a property, in declared order, its value as text, and text
// typed for it turned into a value that the property's writer is given.
//
// What a value may be is the form file's business: typed text is read as the
// value of a form file's property and checked by the same rules (FormCheck),
// so the inspector refuses what a form file could not hold, with the same
// message, and the property's writer refuses the rest with its own.
#pragma once

#include "Classes.h"
#include "SysUtils.h"

#include <cstdint>
#include <string>
#include <vector>

// A value that a property does not take.
class EPropertyError : public Exception {
public:
  using Exception::Exception;
};

struct TPropRow {
  std::string Path;  // Font.Name for a property of an object property
  TObject* Instance; // whose property it is (the font for Font.Name)
  const TPropInfo* Prop;
};

// The published properties of Component, events left out (Events true: only
// the events). The properties of an object that is not a component (a font)
// follow its own row.
std::vector<TPropRow> PropRows(TComponent* Component, bool Events);
// The row of Path (case-insensitive), or none (Prop nullptr).
TPropRow FindPropRow(TComponent* Component, const std::string& Path);

// The value as the inspector shows it: names for enumerations, booleans,
// colours and components, [a, b] for sets, (TFont) for an object.
std::string ValueText(const TPropRow& Row);
// The text that SetValueText takes back to the value: the value text, or
// for a string list its lines.
std::string EditText(const TPropRow& Row);
// A row's value as it is put back (undo): its edit text, or the bytes of a
// picture, which was loaded from a file that may be gone.
struct TRowValue {
  std::string Text;
  bool IsPicture = false;
  std::vector<std::uint8_t> Picture;
};
TRowValue SaveRowValue(const TPropRow& Row);
void RestoreRowValue(const TPropRow& Row, TComponent* Root, const TRowValue& Value);
// Gives the row's property the value of Text; Root is the form, whose
// components a reference names. Raises the error that refuses it.
void SetValueText(const TPropRow& Row, TComponent* Root, const std::string& Text);
// What a drop-down offers: the values of an enumeration or a boolean, the
// elements of a set, the identifiers of a colour, the components of Root of
// the right class for a reference, the fields of the bound dataset for
// DataField; empty: none.
std::vector<std::string> ValueChoices(const TPropRow& Row, TComponent* Root);
// Whether a set row's value holds the element (named as ValueChoices names it).
bool SetHolds(const TPropRow& Row, const std::string& Element);
// The text of a set row's value with the element put in, or taken out when
// it holds it, for SetValueText.
std::string ToggledSetText(const TPropRow& Row, const std::string& Element);
// Whether a row holds text lines edited in a dialog (a string list).
bool IsStringListRow(const TPropRow& Row);
