// DesignPackages.h - the packages that the designer has loaded: loading one
// through the package mechanism with its Register run, refusing what cannot
// be (nothing of it stays registered), unloading, and the user's package
// list, a text file of one package a line in the configuration folder.
#pragma once

#include "Packages.h"

#include <string>
#include <vector>

struct TDesignPackage {
  std::string Name;
  HMODULE Module;
  TPackageInfo Info;
  std::string Description; // the package's Description option; "" when none
};

class TDesignPackages {
public:
  ~TDesignPackages();
  // Loads a package (by name or file) and runs its Register entries;
  // EPackageError with the reason when it is refused, and then nothing of it
  // is loaded or registered. A package already loaded is loaded once.
  const TDesignPackage& Load(const std::string& Name);
  // Unloads a package loaded here; its classes leave the palette.
  void Unload(const std::string& Name);
  const std::vector<TDesignPackage>& Loaded() const { return FLoaded; }
  const TDesignPackage* Find(const std::string& Name) const;

  // The user's package list: $XDG_CONFIG_HOME/kvdesigner/packages (or
  // ~/.config/kvdesigner/packages).
  static std::string ListFile();
  static std::vector<std::string> ReadList();
  // Writes the list whole to a file beside it and renames it over.
  static void WriteList(const std::vector<std::string>& Names);

private:
  std::vector<TDesignPackage> FLoaded;
};
