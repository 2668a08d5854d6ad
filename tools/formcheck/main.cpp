// formcheck FILE...: checks each form file against the registered classes
// without creating anything and prints it in canonical form to standard
// output. A fault is reported as FILE:LINE:COL: message on standard error; the
// other files are still checked, and the exit code is 1 if any file failed.
//
// The root of a form file names the form's own class, which its program
// declares and no tool knows: when that class is not registered, the root is
// checked as a plain form (its class adds fields and methods, never
// properties), with a warning on standard error. Warnings (FILE:LINE:COL:
// warning: ...) leave the exit code alone.
#include "CtlNames.h"
#include "FormCheck.h"
#include "FormText.h"
#include "SysUtils.h"

#include <iostream>

namespace {

bool CheckFile(const std::string& FileName) {
  std::string text;
  try {
    text = ReadTextFile(FileName);
  } catch (const EFOpenError& e) {
    std::cerr << e.Message() << '\n';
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

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: formcheck FILE...\n";
    return 2;
  }
  bool ok = true;
  for (int i = 1; i < argc; ++i)
    ok = CheckFile(argv[i]) && ok;
  std::cout.flush();
  return ok ? 0 : 1;
}
