/*
 * Keeps the process-wide books of packages: units counted by name, started modules, and loaded
 * packages counted by module. A load goes from a name to a file, then through dlopen, the module's
 * own resources and its two entry points. It recurses through LoadPackage for each required
 * package before the package's load entry runs. An entry joins the loaded list only after that
 * entry has returned, so a failed load leaves no record and gives back what it took. Unloading
 * takes the same steps backwards once the count reaches zero.
 */
#include "Packages.h"

#include "Palette.h"
#include "TypInfo.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

// The lists below are never destroyed: modules unregister from static
// destructors, which may run after those of this library at exit.
namespace {

// ---- Units ----

struct TUnitState {
  std::string Name;
  // InitializeUnit calls not yet matched by FinalizeUnit; the entry is erased when this reaches
  // zero.
  int Count;
};

std::vector<TUnitState>& Units() {
  static auto* units = new std::vector<TUnitState>;
  return *units;
}

TUnitObserver& Observer() {
  static TUnitObserver observer = nullptr;
  return observer;
}

// ---- Loaded packages ----

struct TLoadedPackage {
  std::string Name; // as the host asked for it
  // The one dlopen reference this entry owns, however high Count goes; UnloadPackage closes it.
  void* Handle;
  HMODULE Module;
  TPackageInfo Info;
  // Points into the library, so it can be called only while Handle is open.
  void (*Unload)();
  // Each element stands for one count taken by LoadPackage, which UnloadAll gives back.
  std::vector<HMODULE> Required; // in load order
  int Count;
};

std::vector<TLoadedPackage>& Loaded() {
  static auto* loaded = new std::vector<TLoadedPackage>;
  return *loaded;
}

// The pointer goes into the vector, so it is good only until an entry is added or erased.
TLoadedPackage* FindLoaded(HMODULE Module) {
  for (TLoadedPackage& p : Loaded())
    if (p.Module == Module) return &p;
  return nullptr;
}

TLoadedPackage* FindLoaded(std::string_view Name) {
  for (TLoadedPackage& p : Loaded())
    if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

// Created on first use, because TSysInit objects call in from static constructors, before any
// set-up here could be relied on.
std::vector<HMODULE>& Modules() {
  static auto* modules = new std::vector<HMODULE>;
  return *modules;
}

// The packages being loaded, outermost first: a package that requires itself,
// directly or through others, is refused instead of recursing for ever.
std::vector<std::string>& Loading() {
  static auto* loading = new std::vector<std::string>;
  return *loading;
}

// The file to open for the name; empty when no folder holds it.
std::string PackageFile(std::string_view Name) {
  // With a '/', the name is a path and neither the prefix, the suffix nor the folders apply.
  // Otherwise QUENDEL becomes libQUENDEL.so.
  if (Name.find('/') != std::string_view::npos) return std::string(Name);
  const std::string file = "lib" + std::string(Name) + ".so";
  for (const std::string& folder : PackageFolders()) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(folder) / file;
    // The error_code overload makes a folder that cannot be read count as not holding the file,
    // instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return file; // the loader's own search
}

HMODULE ModuleOfHandle(void* Handle) {
  link_map* map = nullptr;
  if (dlinfo(Handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
  return static_cast<HMODULE>(map->l_addr);
}

// Closes the library unless it was handed on.
struct THandleGuard {
  void* Handle;
  ~THandleGuard() {
    if (Handle) dlclose(Handle);
  }
};

// Unloads, newest first, the packages that a refused package had loaded.
void UnloadAll(const std::vector<HMODULE>& Modules) {
  for (auto m = Modules.rbegin(); m != Modules.rend(); ++m)
    UnloadPackage(*m);
}

// Does the work of LoadPackage for a name not yet in the loaded list. Until the entry is stored,
// each throw lets the guard close the library, and once required packages are loaded the failure
// paths unload them too.
HMODULE OpenPackage(const std::string& Name) {
  const std::string file = PackageFile(Name);
  // RTLD_NOW makes unresolved symbols fail here rather than at some later call. RTLD_LOCAL keeps
  // the exports, among them the plain Initialize and Finalize that each KV_PACKAGE defines, from
  // resolving references in libraries opened later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    std::error_code ec;
    // PackageFile gives back a bare file name only when no listed folder held the file, so the
    // absence of a '/' marks it as missing.
    const bool missing = Name.find('/') == std::string::npos ? file.find('/') == std::string::npos
                                                             : !std::filesystem::exists(file, ec);
    if (missing) throw EPackageError(Format("Package %s not found", {Name}));
    throw EPackageError(
        Format("Package %s cannot be loaded: %s", {Name, std::string(why ? why : "")}));
  }
  THandleGuard guard{handle};
  const HMODULE module = ModuleOfHandle(handle);
  if (TLoadedPackage* p = FindLoaded(module)) {
    ++p->Count; // the same file under another name; the guard drops the extra reference
    return module;
  }

  const TResource* res = FindResource(module, "PACKAGEINFO", RT_PACKAGEINFO);
  if (!res)
    throw EPackageError(Format("%s is not a package: it has no package information", {Name}));
  std::string error;
  const std::optional<TPackageInfo> info = DecodePackageInfo(res->Data, error);
  // The test for an empty unit list also protects the front() call below, which needs the main
  // unit's name to build the entry names.
  if (!info || !(info->Flags & pfPackage) || info->Contains.empty())
    throw EPackageError(
        Format("%s is not a package: %s", {Name, info ? "not marked as one" : error}));
  const int profile = Profile::Is16Bit ? 16 : 32;
  if (info->Profile != profile)
    throw EPackageError(Format("Package %s was built for the %s-bit profile, not this %s-bit one",
                               {Name, std::to_string(info->Profile), std::to_string(profile)}));
  const std::string& package = info->Contains.front();
  const auto load =
      reinterpret_cast<void (*)()>(dlsym(handle, PackageEntryName(package, "PackageLoad").c_str()));
  const auto unload = reinterpret_cast<void (*)()>(
      dlsym(handle, PackageEntryName(package, "PackageUnload").c_str()));
  // Checked before any required package is loaded, so a refusal here has nothing but the library
  // itself to undo.
  if (!load || !unload)
    throw EPackageError(
        Format("%s is not a package: it has no entry %s",
               {Name, PackageEntryName(package, load ? "PackageUnload" : "PackageLoad")}));

  std::vector<HMODULE> required;
  for (const std::string& r : info->Requires) {
    try {
      required.push_back(LoadPackage(r));
    } catch (const EPackageError& e) {
      UnloadAll(required);
      // Each level wraps the message of the one below. If A requires B and B requires A, the host
      // reads "Package A requires B: Package B requires A: Package A requires itself".
      throw EPackageError(Format("Package %s requires %s: %s", {Name, r, e.Message()}));
    }
  }
  try {
    // Runs after the required packages are in, as the units' initializations may use them.
    load();
  } catch (const std::exception& e) {
    UnloadAll(required);
    throw EPackageError(
        Format("Package %s failed to initialize: %s", {Name, std::string(e.what())}));
  }
  Loaded().push_back({Name, handle, module, *info, unload, std::move(required), 1});
  // The stored entry now owns the handle; left set, the guard would close a library that is in
  // use.
  guard.Handle = nullptr;
  return module;
}

} // namespace

// ---- Units ----

void InitializePackage(const TPackageUnitTable& Table) {
  // Counts the units that have completed. If the unit at index 2 throws, done is 2 and the loop
  // below finalizes 1, then 0; the unit that failed is not finalized.
  int done = 0;
  try {
    for (; done < Table.UnitCount; ++done)
      Table.Units[done].Initialization();
  } catch (...) {
    while (done-- > 0)
      Table.Units[done].Finalization();
    throw;
  }
}

void FinalizePackage(const TPackageUnitTable& Table) {
  for (int i = Table.UnitCount; i-- > 0;)
    Table.Units[i].Finalization();
}

// Only the first call for a name adds an entry and tells the observer; later ones just count.
// Names are compared exactly, unlike package names, which go through SameText.
void InitializeUnit(std::string_view Name) {
  for (TUnitState& u : Units())
    if (u.Name == Name) {
      ++u.Count;
      return;
    }
  Units().push_back({std::string(Name), 1});
  if (Observer()) Observer()(Name, true);
}

void FinalizeUnit(std::string_view Name) {
  auto& units = Units();
  for (auto u = units.begin(); u != units.end(); ++u)
    if (u->Name == Name) {
      if (--u->Count > 0) return;
      // Copied because the erase destroys the entry. The observer is told afterwards, so
      // InitializedUnits called from it no longer lists the unit.
      const std::string name = u->Name;
      units.erase(u);
      if (Observer()) Observer()(name, false);
      return;
    }
}

std::vector<std::string> InitializedUnits() {
  std::vector<std::string> names;
  for (const TUnitState& u : Units())
    names.push_back(u.Name);
  return names;
}

void SetUnitObserver(TUnitObserver Value) {
  Observer() = Value;
}

// ---- Entry names ----

std::string PackageEntryName(std::string_view Package, std::string_view Entry) {
  return "KvPackage_" + std::string(Package) + "_" + std::string(Entry);
}

std::string UnitEntryName(std::string_view Unit, std::string_view Entry) {
  return "KvUnit_" + std::string(Unit) + "_" + std::string(Entry);
}

// ---- Modules ----

void RegisterModule(HMODULE Module) {
  if (!IsModuleRegistered(Module)) Modules().push_back(Module);
}

// Can run twice for one module, from UnloadPackage and again from the TSysInit destructor during
// dlclose; the second erase finds nothing to remove.
void UnregisterModule(HMODULE Module) {
  std::erase(Modules(), Module);
  UnRegisterModuleComponents(Module);
  UnRegisterModuleClasses(Module);
}

bool IsModuleRegistered(HMODULE Module) {
  return std::find(Modules().begin(), Modules().end(), Module) != Modules().end();
}

// ---- Hosts ----

std::vector<std::string>& PackageFolders() {
  // Found by asking which file holds LoadPackage. If dladdr fails the list starts empty and only
  // the system's search is left. Callers get the list itself and may change it.
  static std::vector<std::string> folders = [] {
    Dl_info info{};
    std::vector<std::string> list;
    if (dladdr(reinterpret_cast<const void*>(&LoadPackage), &info) && info.dli_fname)
      list.push_back(std::filesystem::path(info.dli_fname).parent_path().string());
    return list;
  }();
  return folders;
}

HMODULE LoadPackage(std::string_view Name) {
  // The 16-bit profile links its library statically: there is no run-time
  // package for a package to share, so none can be loaded.
  if constexpr (Profile::Is16Bit)
    throw EPackageError(
        Format("Package %s cannot be loaded: packages are made in the 32-bit profile",
               {std::string(Name)}));
  // A package still being loaded is not in this list yet, so a circular requirement passes this
  // test and is caught by the loop over the names in progress.
  if (TLoadedPackage* p = FindLoaded(Name)) {
    ++p->Count;
    return p->Module;
  }
  const std::string name(Name);
  auto& loading = Loading();
  for (const std::string& outer : loading)
    if (SameText(outer, name)) throw EPackageError(Format("Package %s requires itself", {name}));
  loading.push_back(name);
  try {
    const HMODULE module = OpenPackage(name);
    loading.pop_back();
    return module;
  } catch (...) {
    // Popped on failure as well, or a later attempt at the same name would be refused as requiring
    // itself.
    loading.pop_back();
    throw;
  }
}

void UnloadPackage(HMODULE Module) {
  TLoadedPackage* p = FindLoaded(Module);
  if (!p || --p->Count > 0) return;
  // The finalizations are code of the library, so they run while it is still open and its required
  // packages are still loaded.
  p->Unload();
  void* handle = p->Handle;
  // Taken out, like the handle, before the erase below destroys the entry that p points to.
  const std::vector<HMODULE> required = std::move(p->Required);
  std::erase_if(Loaded(), [&](const TLoadedPackage& l) { return l.Module == Module; });
  // The system may keep a library mapped after its last dlclose (one that
  // holds unique symbols is never unloaded), and then its start-up never
  // unregisters it: unregister it here, so that nothing refers into it.
  UnregisterModule(Module);
  dlclose(handle);
  // Last, since the library just closed may have used these up to its final destructor.
  UnloadAll(required);
}

void RegisterPackage(HMODULE Module) {
  const TLoadedPackage* p = FindLoaded(Module);
  if (!p) throw EPackageError("Module is not a loaded package");
  // Units without a Register entry are passed over, as dlsym gives null for them.
  for (const std::string& unit : p->Info.Contains)
    if (auto reg =
            reinterpret_cast<void (*)()>(dlsym(p->Handle, UnitEntryName(unit, "Register").c_str())))
      reg();
}

TPackageInfo GetPackageInfo(HMODULE Module) {
  const TResource* res = FindResource(Module, "PACKAGEINFO", RT_PACKAGEINFO);
  if (!res) throw EPackageError("Module has no package information");
  std::string error;
  std::optional<TPackageInfo> info = DecodePackageInfo(res->Data, error);
  if (!info) throw EPackageError("Module has " + error);
  return *info;
}

// Splits at the first '=' only: "A=1", "B" and "C=x=y" give (A, 1), (B, empty) and (C, x=y). Blank
// lines are dropped, a trailing carriage return is cut, and the last line needs no line feed.
// Order and duplicates are kept.
std::vector<std::pair<std::string, std::string>> GetPackageOptions(HMODULE Module) {
  std::vector<std::pair<std::string, std::string>> options;
  const TResource* res = FindResource(Module, "PACKAGEOPTIONS", RT_PACKAGEOPTIONS);
  if (!res) return options;
  const std::string text(res->Data.begin(), res->Data.end());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (!line.empty()) {
      if (eq == std::string::npos)
        options.emplace_back(line, "");
      else
        options.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    start = end + 1;
  }
  return options;
}
