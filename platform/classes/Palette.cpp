/*
 * Keeps the palette in one process-wide list of pages, each holding class entries tagged with the
 * module that brought them. RegisterComponents works out the calling module and passes it to
 * AddToPage; that tag later decides where PalettePicture looks and which entries
 * UnRegisterModuleComponents removes. The page and class queries return copies, which later
 * registrations do not change.
 */
#include "Palette.h"

#include "SysUtils.h"

#include <algorithm>

namespace {

struct TPalettePage {
  std::string Name;
  std::vector<TPaletteEntry> Classes;
};

std::vector<TPalettePage>& Pages() {
  // Never destroyed: modules unregister from static destructors at exit.
  static auto* pages = new std::vector<TPalettePage>;
  return *pages;
}

bool OnPalette(const TClassInfo* Class) {
  for (const TPalettePage& page : Pages())
    for (const TPaletteEntry& e : page.Classes)
      if (e.Class == Class) return true;
  return false;
}

void AddToPage(std::string_view Page, std::initializer_list<const TClassInfo*> Classes,
               HMODULE Module) {
  auto& pages = Pages();
  // Page names match without regard to case and keep the first spelling: after "Standard", a call
  // with "standard" adds to the same page.
  auto page = std::find_if(pages.begin(), pages.end(),
                           [&](const TPalettePage& p) { return SameText(p.Name, Page); });
  if (page == pages.end()) page = pages.insert(pages.end(), TPalettePage{std::string(Page), {}});
  for (const TClassInfo* c : Classes) {
    RegisterClass(*c);
    // Looks through every page, so a class repeated in one call or present on another page gets no
    // second entry.
    if (!OnPalette(c)) page->Classes.push_back({c, Module});
  }
  // A page made above is still empty when its classes were all on other pages.
  if (page->Classes.empty()) pages.erase(page);
}

} // namespace

// Kept out of line: the caller's return address names the registering module.
[[gnu::noinline]] void RegisterComponents(std::string_view Page,
                                          std::initializer_list<const TClassInfo*> Classes) {
  AddToPage(Page, Classes, ModuleOf(__builtin_return_address(0)));
}

std::vector<std::string> PalettePages() {
  std::vector<std::string> names;
  for (const TPalettePage& page : Pages())
    names.push_back(page.Name);
  return names;
}

std::vector<TPaletteEntry> PaletteClasses(std::string_view Page) {
  for (const TPalettePage& page : Pages())
    if (SameText(page.Name, Page)) return page.Classes;
  return {};
}

const TResource* PalettePicture(const TPaletteEntry& Entry) {
  return FindResource(Entry.Module, UpperCase(Entry.Class->ClassName), RT_BITMAP);
}

void UnRegisterModuleComponents(HMODULE Module) {
  auto& pages = Pages();
  for (TPalettePage& page : pages)
    std::erase_if(page.Classes, [&](const TPaletteEntry& e) { return e.Module == Module; });
  std::erase_if(pages, [](const TPalettePage& p) { return p.Classes.empty(); });
}
