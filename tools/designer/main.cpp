// designer [FILE] [--package NAME]... [--headless [--script FILE]]
//
// The form designer: a palette of the components that the loaded packages
// register (the library's own come from its design-time package dclstd), a
// form under design, and the object inspector. Packages come from the
// command line and from the user's package list; one that cannot be loaded
// is refused in a message box and the designer goes on.
#include "CommandLine.h"
#include "DesignerWindow.h"
#include "Driver.h"

namespace {

const char* const OwnHelp =
    "Designs forms: place components from the palette, set their properties in the\n"
    "inspector, and save the form file that a program reads.\n"
    "  FILE             a form file to open\n"
    "  --package NAME   load a design package (by name or file) besides those of the\n"
    "                   package list ($XDG_CONFIG_HOME/kvdesigner/packages)\n";

const char* const Arguments = "[FILE] [--package NAME]...";

int Usage(const std::string& Error) {
  return UsageError("designer", Error, UsageLine("designer", Arguments));
}

} // namespace

int main(int argc, char** argv) {
  TDriverOptions options;
  std::string error;
  if (!ParseDriverOptions(argc, argv, options, error)) return Usage(error);
  if (AnswerHelpOrVersion(options, "designer", Arguments, OwnHelp)) return 0;
  std::string file;
  std::vector<std::string> packages;
  for (std::size_t i = 0; i < options.Rest.size(); ++i) {
    const std::string& a = options.Rest[i];
    if (a == "--package") {
      if (i + 1 >= options.Rest.size()) return Usage("--package needs a package");
      packages.push_back(options.Rest[++i]);
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return Usage("one form file only");
    }
  }
  return RunProgram("designer", options, [&] {
    TDesignerWindow* window = nullptr;
    Application->CreateForm(window);
    window->Show();
    // The library's own components first: the package stays loaded for good,
    // and with it the run-time packages that every other package requires.
    window->AddPackage("dclstd");
    for (const std::string& p : TDesignPackages::ReadList())
      window->AddPackage(p);
    for (const std::string& p : packages)
      window->AddPackage(p);
    window->NewForm();
    if (!file.empty()) window->OpenForm(file);
  });
}
