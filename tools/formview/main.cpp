// formview FILE [--package NAME]... [--headless] [--script FILE]
//
// Builds a form from a form file with the registered classes (and those of
// the packages named, loaded as a designer loads them: by name or file, with
// the packages they require, their Register entries run) and runs it with the
// same driver as every program. The form is a plain form whatever class the
// file names; an event bound to a method that it therefore lacks stays
// unbound and is named in a warning.
#include "CommandLine.h"
#include "Driver.h"
#include "Filer.h"
#include "FormText.h"
#include "Forms.h"
#include "Packages.h"
#include "SysUtils.h"

#include <iostream>

namespace {

const char* const OwnHelp =
    "Builds a form from a form file with the registered classes and runs it.\n"
    "  FILE             the form file (text); its root is built as a plain form\n"
    "  --package NAME   load a package (by name or file) first, so that its classes are known\n";

const char* const Arguments = "FILE [--package NAME]...";

int Usage(const std::string& Error) {
  return UsageError("formview", Error, UsageLine("formview", Arguments));
}

int Report(const EParserError& E) {
  std::cerr << E.FileName() << ':' << E.Line() << ':' << E.Column() << ": " << E.Reason() << '\n';
  return 1;
}

} // namespace

int main(int argc, char** argv) {
  TDriverOptions options;
  std::string error;
  if (!ParseDriverOptions(argc, argv, options, error)) return Usage(error);
  if (AnswerHelpOrVersion(options, "formview", Arguments, OwnHelp)) return 0;
  std::string file;
  for (std::size_t i = 0; i < options.Rest.size(); ++i) {
    const std::string& a = options.Rest[i];
    if (a == "--package") {
      if (i + 1 >= options.Rest.size()) return Usage("--package needs a package");
      try {
        RegisterPackage(LoadPackage(options.Rest[++i]));
      } catch (const EPackageError& e) {
        return Usage(e.Message());
      }
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return Usage("one form file only");
    }
  }
  if (file.empty()) return Usage("no form file");
  std::string text;
  try {
    text = ReadTextFile(file);
  } catch (const EFOpenError& e) {
    std::cerr << "formview: " << e.Message() << '\n';
    return 1;
  }
  // A root of a registered class that is no form (a component file) cannot
  // be shown; one of a class unknown here is built as a plain form.
  try {
    const TFormObject tree = ParseFormText(text, file);
    const TClassInfo* root = GetClass(tree.ClassName);
    if (root && !root->InheritsFrom(&TCustomForm::StaticClass()))
      throw EParserError(Format("Class %s is not a form", {root->ClassName}), file,
                         tree.ClassPos.Line, tree.ClassPos.Column);
  } catch (const EParserError& e) {
    return Report(e);
  }

  return RunProgram("formview", options, [&] {
    TForm* form = nullptr;
    Application->CreateForm(form);
    TReaderOptions reader;
    reader.OnMissingMethod = [](const std::string& Component, const std::string& Event,
                                const std::string& Method) {
      std::cerr << "warning: " << Component << '.' << Event << ": no method " << Method
                << "; left unbound\n";
    };
    // A form file's errors are reported as FILE:LINE:COL: message.
    try {
      form->LoadFromText(text, file, reader);
    } catch (const EParserError& e) {
      std::cerr << e.FileName() << ':' << e.Line() << ':' << e.Column() << ": " << e.Reason()
                << '\n';
      throw EAbort("");
    } catch (const std::exception& e) {
      std::cerr << file << ": " << e.what() << '\n';
      throw EAbort("");
    }
  });
}
