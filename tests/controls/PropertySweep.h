// PropertySweep.h - extreme values for every published integer property of
// registered component classes (and of the objects they own, Font.Height),
// each read from a form file onto a form that is then shown and painted.
//
// A value is either refused with the reader's error at its place, or gives a
// form that shows and paints. Anything else is a fault: an exception that is
// not the library's, a crash, a hang or a sanitizer report.
#pragma once

#include "FormFixture.h"

#include "Filer.h"
#include "FormCheck.h"
#include "SysUtils.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

class TPropertySweep : public TFormFixture {
protected:
  // The faults found for the classes that Wanted picks, one line each.
  template <class P> std::vector<std::string> Sweep(P Wanted) {
    FShot =
        std::filesystem::temp_directory_path() / ("kv_sweep_" + std::to_string(getpid()) + ".png");
    std::vector<std::string> faults;
    for (const TClassInfo* cls : RegisteredClasses()) {
      if (!cls->Create || !Wanted(*cls)) continue;
      std::vector<std::pair<std::string, const TTypeInfo*>> paths;
      IntegerPaths(*cls, "", paths);
      for (const auto& [path, type] : paths)
        for (std::int64_t value : Values(*type))
          if (std::string fault = Try(*cls, path, value); !fault.empty())
            faults.push_back(cls->ClassName + "." + path + " = " + std::to_string(value) + ": " +
                             fault);
    }
    std::filesystem::remove(FShot);
    return faults;
  }

private:
  // Integer properties by path, with those of owned objects one level down.
  static void IntegerPaths(const TClassInfo& Class, const std::string& Prefix,
                           std::vector<std::pair<std::string, const TTypeInfo*>>& Out) {
    for (const TPropInfo& p : Class.Props) {
      if (p.Type->Kind == TTypeKind::Integer && p.Set)
        Out.emplace_back(Prefix + p.Name, p.Type);
      else if (p.Type->Kind == TTypeKind::Class && Prefix.empty() && !IsComponentReference(*p.Type))
        IntegerPaths(*p.Type->ClassType(), p.Name + ".", Out);
    }
  }

  static std::set<std::int64_t> Values(const TTypeInfo& Type) {
    return {INT_MIN, INT_MAX, -1, 0, 100000, Type.MinValue, Type.MaxValue};
  }

  // A form is the root of its own text; any other component sits on a plain form.
  std::string Try(const TClassInfo& Class, const std::string& Path, std::int64_t Value) {
    const std::string assignment = Path + " = " + std::to_string(Value) + "\n";
    const bool isForm = Class.InheritsFrom(&TCustomForm::StaticClass());
    const std::string text =
        isForm ? "object Probe: " + Class.ClassName + "\n" + assignment + "end\n"
               : "object SweepForm: TForm\n  Width = 240\n  Height = 160\n  object Probe: " +
                     Class.ClassName + "\n" + assignment + "  end\nend\n";
    TComponent* root = nullptr;
    try {
      root = ReadComponentFromText(text, "sweep.dfm", nullptr, Application);
    } catch (const EParserError&) {
      return {}; // refused at its place
    } catch (const std::exception& e) {
      return std::string("reading: ") + e.what();
    }
    std::string fault;
    try {
      if (auto* form = dynamic_cast<TCustomForm*>(root)) {
        form->Show();
        Pump();
        Headless->Screenshot(FShot.string());
      }
    } catch (const Exception&) {
      // The library's own refusal, as a user would be told of it.
    } catch (const std::exception& e) {
      fault = std::string("showing: ") + e.what();
    }
    delete root;
    Pump();
    return fault;
  }

  std::filesystem::path FShot;
};
