/*
 * Keeps a list of loaded design packages and the text file that names the user's choice of them.
 * Load adds an entry only after the package has been opened, checked and registered, so what the
 * list holds is what Unload and the destructor must release. The list file is handled apart from
 * this: reading it loads nothing, and loading a package does not write it.
 */
#include "DesignPackages.h"

#include "SysUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

TDesignPackages::~TDesignPackages() {
  // Last loaded goes first, the reverse of the order of loading.
  while (!FLoaded.empty()) {
    UnloadPackage(FLoaded.back().Module);
    FLoaded.pop_back();
  }
}

const TDesignPackage* TDesignPackages::Find(const std::string& Name) const {
  for (const TDesignPackage& p : FLoaded)
    if (SameText(p.Name, Name) ||
        (!p.Info.Contains.empty() && SameText(p.Info.Contains.front(), Name)))
      return &p;
  return nullptr;
}

const TDesignPackage& TDesignPackages::Load(const std::string& Name) {
  if (const TDesignPackage* p = Find(Name)) return *p;
  const HMODULE module = LoadPackage(Name);
  TDesignPackage package{Name, module, {}, {}};
  try {
    package.Info = GetPackageInfo(module);
    // Checked before RegisterPackage, so a refused package never runs its Register code.
    if (package.Info.Flags & pfRunOnly)
      throw EPackageError(
          Format("Package %s is a run-time package: it has no components to design", {Name}));
    for (const auto& [option, value] : GetPackageOptions(module))
      if (SameText(option, "Description")) package.Description = value;
    RegisterPackage(module);
  } catch (const EPackageError&) {
    // Caught ahead of std::exception so that the original message goes on unchanged.
    UnloadPackage(module);
    throw;
  } catch (const std::exception& e) {
    // A Register that raises: what it registered goes with the package.
    UnloadPackage(module);
    throw EPackageError(Format("Package %s failed to register: %s", {Name, std::string(e.what())}));
  }
  // A file name loads the package under its own name.
  if (Name.find('/') != std::string::npos && !package.Info.Contains.empty())
    package.Name = package.Info.Contains.front();
  FLoaded.push_back(std::move(package));
  // Points into the vector: a later Load or Unload may leave this reference dangling.
  return FLoaded.back();
}

void TDesignPackages::Unload(const std::string& Name) {
  for (auto it = FLoaded.begin(); it != FLoaded.end(); ++it)
    if (SameText(it->Name, Name)) {
      // Copied out first, as erase destroys the entry that holds it.
      const HMODULE module = it->Module;
      FLoaded.erase(it);
      UnloadPackage(module);
      return;
    }
}

std::string TDesignPackages::ListFile() {
  std::filesystem::path base;
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".config";
  else
    base = ".";
  return (base / "kvdesigner" / "packages").string();
}

std::vector<std::string> TDesignPackages::ReadList() {
  std::vector<std::string> names;
  // A missing file gives an empty list, not an error.
  std::ifstream in(ListFile());
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

void TDesignPackages::WriteList(const std::vector<std::string>& Names) {
  const std::filesystem::path file(ListFile());
  std::error_code ec;
  // The error is not checked here, since without the folder the open below fails and throws.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".saving";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const std::string& n : Names)
      out << n << '\n';
    // Pushes buffered text out so that a failed write shows in the check, before the old list is
    // replaced.
    out.flush();
    if (!out) throw EFCreateError(Format("Cannot write %s", {file.string()}));
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) throw EFCreateError(Format("Cannot write %s: %s", {file.string(), ec.message()}));
}
