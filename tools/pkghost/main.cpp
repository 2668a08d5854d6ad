// pkghost [--path DIR]... [--units] [--pictures DIR [--scale N]] PACKAGE...
//
// Loads each package as a designer would, with the packages it requires,
// and reports it: its package information and options, then, after running
// its Register entries, the palette as pages and classes. --pictures writes
// each palette class's picture to DIR/CLASSNAME.png, each pixel N x N;
// --units names each unit as it is initialized and finalized; --path adds a
// folder to search for packages before the library's own. The packages are
// unloaded at the end, the last loaded first. A package that cannot be loaded
// is reported with the reason and the others still are; the exit code is then 1.
// When none could be loaded, there is no palette to report.
#include "CommandLine.h"
#include "Dib.h"
#include "Packages.h"
#include "Palette.h"
#include "Png.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct TOptions {
  std::vector<std::string> Packages;
  std::string Pictures;
  int Scale = 1;
  bool Units = false;
};

const char* const UsageLine =
    "usage: pkghost [--path DIR]... [--units] [--pictures DIR [--scale N]] PACKAGE...\n";
const char* const HelpText =
    "Loads each package as a designer would and reports its package information,\n"
    "then the palette its Register entries make; unloads them at the end.\n"
    "  PACKAGE         a package by name (searched for) or by file\n"
    "  --path DIR      search DIR for packages before the library's own folders\n"
    "  --units         name each unit as it is initialized and finalized\n"
    "  --pictures DIR  write each palette class's picture to DIR/CLASSNAME.png\n"
    "  --scale N       with --pictures, each pixel N x N (1 to 64)\n"
    "  --help, -h      show this text\n"
    "  --version       show the version and the build profile\n";

int Usage(const std::string& Error) {
  return UsageError("pkghost", Error, UsageLine);
}

// An error comes after what standard output already holds, whichever
// streams are joined.
void ReportError(const Exception& E) {
  std::cout.flush();
  std::cerr << "pkghost: " << E.Message() << '\n';
}

std::string Join(const std::vector<std::string>& Names) {
  std::string out;
  for (const std::string& n : Names)
    out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "(none)" : out;
}

std::string FlagNames(std::uint32_t Flags) {
  std::vector<std::string> names;
  if (Flags & pfPackage) names.push_back("package");
  if (Flags & pfDesignOnly) names.push_back("design-only");
  if (Flags & pfRunOnly) names.push_back("run-only");
  return Join(names);
}

void PrintPackage(const std::string& Name, HMODULE Module) {
  const TPackageInfo info = GetPackageInfo(Module);
  std::cout << "package " << Name << '\n'
            << "  flags: " << FlagNames(info.Flags) << '\n'
            << "  profile: " << info.Profile << "-bit\n"
            << "  requires: " << Join(info.Requires) << '\n'
            << "  contains: " << Join(info.Contains) << '\n';
  const auto options = GetPackageOptions(Module);
  std::cout << "  options:" << (options.empty() ? " (none)" : "") << '\n';
  for (const auto& [option, value] : options)
    std::cout << "    " << option << '=' << value << '\n';
}

// The picture enlarged, each pixel Scale x Scale.
void WritePicture(std::span<const std::uint8_t> Data, int Scale, const std::string& Path) {
  const TDibImage image = ReadDib(Data);
  TSurface surface;
  surface.Resize(image.Width * Scale, image.Height * Scale);
  for (int y = 0; y < surface.Height; ++y)
    for (int x = 0; x < surface.Width; ++x)
      surface.Pixels[std::size_t(y) * surface.Width + x] =
          image.Pixels[std::size_t(y / Scale) * image.Width + x / Scale];
  SavePng(surface, Path);
}

void PrintPalette(const TOptions& Options) {
  std::cout << "palette\n";
  for (const std::string& page : PalettePages()) {
    std::cout << "  " << page << '\n';
    for (const TPaletteEntry& entry : PaletteClasses(page)) {
      const TResource* picture = PalettePicture(entry);
      std::cout << "    " << entry.Class->ClassName;
      if (!picture) {
        std::cout << " (no picture)\n";
        continue;
      }
      std::cout << " (picture " << picture->Name << ", " << picture->Data.size() << " bytes)\n";
      if (Options.Pictures.empty()) continue;
      const std::string path =
          (std::filesystem::path(Options.Pictures) / (entry.Class->ClassName + ".png")).string();
      WritePicture(picture->Data, Options.Scale, path);
      std::cout << "      written to " << path << '\n';
    }
  }
}

void PrintUnit(std::string_view Unit, bool Initialized) {
  std::cout << (Initialized ? "initialized " : "finalized ") << Unit << '\n';
}

} // namespace

int main(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << UsageLine << HelpText;
      return 0;
    }
    if (a == "--version") {
      std::cout << VersionLine("pkghost") << '\n';
      return 0;
    }
    if (a == "--path" || a == "--pictures" || a == "--scale") {
      if (i + 1 >= argc) return Usage(a + " needs a value");
      const std::string value = argv[++i];
      if (a == "--path")
        PackageFolders().insert(PackageFolders().begin(), value);
      else if (a == "--pictures")
        options.Pictures = value;
      else if (!TryStrToInt(value, options.Scale) || options.Scale < 1 || options.Scale > 64)
        return Usage("--scale takes a number from 1 to 64");
    } else if (a == "--units") {
      options.Units = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else {
      options.Packages.push_back(a);
    }
  }
  if (options.Packages.empty()) return Usage("no package");
  if (options.Units) SetUnitObserver(PrintUnit);

  int rc = 0;
  std::vector<HMODULE> loaded;
  for (const std::string& name : options.Packages) {
    try {
      const HMODULE module = LoadPackage(name);
      loaded.push_back(module);
      PrintPackage(name, module);
      RegisterPackage(module);
    } catch (const Exception& e) {
      ReportError(e);
      rc = 1;
    }
  }
  if (loaded.empty()) return rc;
  try {
    PrintPalette(options);
  } catch (const Exception& e) {
    ReportError(e);
    rc = 1;
  }
  for (auto m = loaded.rbegin(); m != loaded.rend(); ++m)
    UnloadPackage(*m);
  std::cout << "unloaded\n";
  return rc;
}
