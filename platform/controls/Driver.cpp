// Driver.cpp - the driver's options and the life of a program on it.
#include "Driver.h"

#include "Backend.h"
#include "DriverScript.h"
#include "Forms.h"
#include "SysUtils.h"

#include <cstdio>
#include <iostream>

bool ParseDriverOptions(int Argc, char** Argv, TDriverOptions& Options, std::string& Error) {
  for (int i = 1; i < Argc; ++i) {
    std::string a = Argv[i];
    if (a == "--headless")
      Options.Headless = true;
    else if (a == "--script") {
      if (i + 1 >= Argc) {
        Error = "--script needs a file name";
        return false;
      }
      Options.ScriptFile = Argv[++i];
    } else
      Options.Rest.push_back(a);
  }
  return true;
}

int StartDriver(const TDriverOptions& Options) {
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
  if (!StartScript(Options.ScriptFile, error)) {
    std::fprintf(stderr, "%s: %s\n", Options.ScriptFile.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

int RunProgram(const char* Program, const TDriverOptions& Options,
               const std::function<void()>& CreateForms) {
  if (int rc = StartDriver(Options)) return rc;
  Application->Initialize();
  try {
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
  if (!options.Rest.empty()) {
    std::cerr << Program << ": unknown argument " << options.Rest.front() << '\n';
    return 1;
  }
  return RunProgram(Program, options, CreateForms);
}
