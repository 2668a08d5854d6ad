// Driver.cpp - the driver's options and the life of a program on it.
#include "Driver.h"

#include "Backend.h"
#include "DriverScript.h"
#include "Forms.h"
#include "SysUtils.h"

#include <cstdio>
#include <iostream>

// The scan starts at 1 because Argv[0] holds the program's own name. Options is filled in as the
// scan goes and never reset first, so after a false return it still holds what came before the bad
// argument. For example, "--headless --script a.txt x" sets Headless, puts a.txt in ScriptFile and
// leaves x in Rest.
bool ParseDriverOptions(int Argc, char** Argv, TDriverOptions& Options, std::string& Error) {
  for (int i = 1; i < Argc; ++i) {
    std::string a = Argv[i];
    if (a == "--headless")
      Options.Headless = true;
    else if (a == "--help" || a == "-h")
      Options.Help = true;
    else if (a == "--script") {
      // Only a missing argument is an error; whatever follows is taken as the file name, even when
      // it starts with dashes.
      if (i + 1 >= Argc) {
        Error = "--script needs a file name";
        return false;
      }
      // Stepping i here consumes the file name, so the loop does not read it again as an argument.
      // A repeated --script keeps the last name.
      Options.ScriptFile = Argv[++i];
    } else
      Options.Rest.push_back(a);
  }
  return true;
}

// The three pointers must not be null. An empty Arguments drops its leading space: "demo" with ""
// begins "usage: demo [--headless", while "demo" with "DB" begins "usage: demo DB [--headless".
std::string UsageText(const char* Program, const char* Arguments, const char* Own) {
  std::string text = std::string("usage: ") + Program + (*Arguments ? " " : "") + Arguments +
                     " [--headless [--script FILE]]\n" + Own;
  text += "Driver options:\n"
          "  --headless       run without a display: the headless backend, a virtual clock\n"
          "  --script FILE    with --headless, take the input from FILE, one command a line:\n"
          "                     key CHORD        press and release a key: Tab, Shift+Tab,\n"
          "                                      Escape, Enter, Ctrl+V, F2, Y\n"
          "                     type TEXT        type the characters, one key each\n"
          "                     click NAME       click the centre of a control: Form.Control\n"
          "                                      or Control; a message box's buttons are\n"
          "                                      named OK, Yes, No, Cancel; NAME.PART a part\n"
          "                                      of a control, as DBNavigator1.nbNext\n"
          "                     wait MS          let MS milliseconds pass, firing timers\n"
          "                     screenshot FILE  write every shown form as a PNG file\n"
          "                     dump             write the state as one JSON line to\n"
          "                                      standard output\n"
          "                   Lines starting with # are comments. After the last line every\n"
          "                   shown form is closed, topmost first; a line that fails ends\n"
          "                   the script with exit code 1.\n"
          "  --help, -h       show this text\n";
  return text;
}

int StartDriver(const TDriverOptions& Options) {
  // With Headless set, a backend already installed that takes script input is kept; in every other
  // case a new one is created and replaces the current one.
  if (!Options.Headless || !Backend().ScriptInput()) {
    std::string error;
    std::unique_ptr<TBackend> chosen = CreateBackend(Options.Headless ? "headless" : "sdl", error);
    if (!chosen) {
      std::fprintf(stderr, "cannot open a display (%s); run with --headless\n", error.c_str());
      return 1;
    }
    SetBackend(std::move(chosen));
  }
  if (Options.ScriptFile.empty()) return 0;
  if (!Backend().ScriptInput()) {
    std::fprintf(stderr, "%s: scripts need the headless backend; run with --headless\n",
                 Options.ScriptFile.c_str());
    return 1;
  }
  std::string error;
  // The backend must be in place by now, because StartScript hangs its feeder on the backend's
  // script input.
  if (!StartScript(Options.ScriptFile, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int RunProgram(const char* Program, const TDriverOptions& Options,
               const std::function<void()>& CreateForms) {
  // Help is answered before the driver starts, so printing the usage needs neither a display nor a
  // readable script.
  if (Options.Help) {
    std::cout << UsageText(Program, "", "");
    return 0;
  }
  // Returning here needs no DoneApplication, as the application is not yet initialised.
  if (int rc = StartDriver(Options)) return rc;
  if (Options.Headless && Options.ScriptFile.empty())
    std::cerr << Program
              << ": headless without --script: no input will come, so the program ends at its "
                 "first wait\n";
  Application->Initialize();
  try {
    // Handlers are tried in order, so an EAbort is caught by the silent one before the general one
    // could print it.
    CreateForms();
  } catch (const EAbort&) {
    DoneApplication();
    return 1;
  } catch (const std::exception& e) {
    // What was half built is gone with the form, and so is the program.
    std::cerr << Program << ": " << e.what() << '\n';
    DoneApplication();
    return 1;
  }
  Application->Run();
  // The exit code is asked for only after Run has returned, since DriverExitCode counts any
  // command still left in the script as not run.
  int rc = DriverExitCode();
  DoneApplication();
  return rc;
}

int RunProgram(const char* Program, int Argc, char** Argv,
               const std::function<void()>& CreateForms) {
  TDriverOptions options;
  std::string error;
  if (!ParseDriverOptions(Argc, Argv, options, error)) {
    std::cerr << Program << ": " << error << '\n';
    return 1;
  }
  // This check comes before the help option is looked at, so "--help x" reports x and returns 1
  // instead of printing the usage.
  if (!options.Rest.empty()) {
    std::cerr << Program << ": unknown argument " << options.Rest.front() << '\n';
    return 1;
  }
  return RunProgram(Program, options, CreateForms);
}
