// Palette.h - the component palette: the pages of a designer's palette and the
// component classes on each, as packages register them.
//
// Pages keep the order of their first registration and classes the order in
// which they were registered. A class's palette picture is the bitmap resource
// named after the class in upper case, looked up in the module that registered
// it, so two packages may each carry a picture under the same name.
#pragma once

#include "Resources.h"
#include "TypInfo.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct TPaletteEntry {
  const TClassInfo* Class;
  HMODULE Module; // the module that registered the class
};

// Puts the classes on the palette page (made when new) and registers them for
// the form reader. A class already on the palette stays where it is.
void RegisterComponents(std::string_view Page, std::initializer_list<const TClassInfo*> Classes);

// The pages that hold at least one class, in the order of first registration.
std::vector<std::string> PalettePages();
// The classes on a page (case-insensitive), in registration order.
std::vector<TPaletteEntry> PaletteClasses(std::string_view Page);
// The bitmap resource "TCLASSNAME" of the entry's module; nullptr when it has none.
const TResource* PalettePicture(const TPaletteEntry& Entry);

// Takes every class that the module registered off the palette; a page left
// empty goes. Called when the module is unloaded.
void UnRegisterModuleComponents(HMODULE Module);
