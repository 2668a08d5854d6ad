// formcheck [--package NAME]... [--properties CLASS]... FILE...: checks each
// form file against the registered classes (and those of the packages named)
// without creating anything and prints it in canonical form to standard
// output. --properties prints a class's published properties as a Markdown
// table first, the one the reference pages hold. A fault is
// reported as FILE:LINE:COL: message on standard error; the other files are
// still checked, and the exit code is 1 if any file failed.
//
// The root of a form file names the form's own class, which its program
// declares and no tool knows: when that class is not registered, the root is
// checked as a plain form (its class adds fields and methods, never
// properties), with a warning on standard error. Warnings (FILE:LINE:COL:
// warning: ...) leave the exit code alone. formview builds such a root as a
// plain form too, so both tools find the same first fault in a file.
#include "CommandLine.h"
#include "CtlNames.h"
#include "FormCheck.h"
#include "FormText.h"
#include "Packages.h"
#include "PropertyTable.h"
#include "SysUtils.h"

#include <iostream>
#include <vector>

namespace {

const char* const UsageLine =
    "usage: formcheck [--package NAME]... [--properties CLASS]... FILE...\n";
const char* const HelpText =
    "Checks form files against the registered classes and prints each\n"
    "in canonical form; faults go to standard error as FILE:LINE:COL.\n"
    "  --package NAME     load a package (by name or file) first, so that its classes are known\n"
    "  --properties CLASS print the class's published properties as a Markdown table\n"
    "  --help             show this text\n"
    "  --version          show the version and the build profile\n";

bool CheckFile(const std::string& FileName) {
  std::string text;
  try {
    text = ReadTextFile(FileName);
  } catch (const EFOpenError& e) {
    std::cerr << "formcheck: " << e.Message() << '\n';
    return false;
  }
  try {
    TFormObject tree = ParseFormText(text, FileName);
    const TClassInfo* root = nullptr;
    if (!GetClass(tree.ClassName)) {
      root = GetClass("TForm");
      std::cerr << FileName << ':' << tree.ClassPos.Line << ':' << tree.ClassPos.Column
                << ": warning: class " << tree.ClassName
                << " is not registered; checked as a plain form\n";
    }
    CheckFormTree(tree, FileName, root);
    WarnUnknownCtlNames(tree, FileName, std::cerr);
    std::cout << PrintFormText(tree);
    return true;
  } catch (const EParserError& e) {
    std::cerr << e.FileName() << ':' << e.Line() << ':' << e.Column() << ": " << e.Reason() << '\n';
    return false;
  }
}

int Usage(const std::string& Error) {
  return UsageError("formcheck", Error, UsageLine);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::vector<std::string> classes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << UsageLine << HelpText;
      return 0;
    }
    if (a == "--version") {
      std::cout << VersionLine("formcheck") << '\n';
      return 0;
    }
    if (a == "--package") {
      if (i + 1 >= argc) return Usage("--package needs a package");
      // Loading the package registers its classes, as formview loads it.
      try {
        RegisterPackage(LoadPackage(argv[++i]));
      } catch (const EPackageError& e) {
        return Usage(e.Message());
      }
    } else if (a == "--properties") {
      if (i + 1 >= argc) return Usage("--properties needs a class");
      classes.push_back(argv[++i]);
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.empty() && classes.empty()) return Usage("no form file");
  for (const std::string& c : classes) {
    const TClassInfo* info = GetClass(c);
    if (!info) return Usage("class " + c + " is not registered");
    std::cout << PropertyTable(*info);
  }
  bool ok = true;
  for (const std::string& f : files)
    ok = CheckFile(f) && ok;
  std::cout.flush();
  return ok ? 0 : 1;
}
