// Driver.cpp - the driver's options and the life of a program on it.
#include "Driver.h"

#include "Backend.h"
#include "CommandLine.h"
#include "DriverScript.h"
#include "EndSignals.h"
#include "Forms.h"
#include "SysUtils.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

// Takes a program from its command line to its exit code. Parsing fills TDriverOptions, and the
// later steps work from that record: usage and version answers come first, then StartDriver sets
// up the backend, the density and the script, and RunProgram builds the forms and runs the main
// loop. The order matters, because the script attaches itself to the backend in place and the
// forms are created only after the density is set. A step that fails gives a nonzero exit code,
// and the later steps are not reached.
bool ParseDriverOptions(int Argc, char** Argv, TDriverOptions& Options, std::string& Error) {
  for (int i = 1; i < Argc; ++i) {
    std::string a = Argv[i];
    if (a == "--headless")
      Options.Headless = true;
    else if (a == "--help" || a == "-h")
      Options.Help = true;
    else if (a == "--version")
      Options.Version = true;
    else if (a == "--dpi") {
      LongInt dpi = 0;
      // The tests run left to right, so Argv[i + 1] is read only when it exists: with --dpi as the
      // last of two arguments, i is 1 and 2 >= 2 ends the test there. The bounds themselves are
      // accepted, so 48 and 960 both pass.
      if (i + 1 >= Argc || !TryStrToInt(Argv[i + 1], dpi) || dpi < 48 || dpi > 960) {
        Error = "--dpi takes a density from 48 to 960 pixels an inch";
        return false;
      }
      Options.Dpi = int(dpi);
      // Steps over the value just read; otherwise the 120 of "--dpi 120" would be taken as an
      // argument of its own and land in Rest.
      ++i;
    } else if (a == "--script") {
      if (i + 1 >= Argc) {
        Error = "--script needs a file name";
        return false;
      }
      // One input: two scripts would leave open which one a step came from.
      if (!Options.ScriptFile.empty()) {
        Error = "--script given twice (" + Options.ScriptFile + ", " + Argv[i + 1] + ")";
        return false;
      }
      Options.ScriptFile = Argv[++i];
    } else
      Options.Rest.push_back(a);
  }
  // The option wins over the environment; a density out of range there is
  // the environment's mistake, and is left alone.
  LongInt dpi = 0;
  // Zero means no --dpi was given, which is unambiguous because an accepted value is at least 48.
  // The null test on env has to come before the conversion, since getenv returns null for an unset
  // variable.
  if (const char* env = std::getenv("KV_DPI");
      !Options.Dpi && env && TryStrToInt(env, dpi) && dpi >= 48 && dpi <= 960)
    Options.Dpi = int(dpi);
  // A script is input for the headless backend: a display's input is its user's.
  if (!Options.ScriptFile.empty()) Options.Headless = true;
  return true;
}

std::string UsageLine(const char* Program, const char* Arguments) {
  // The extra space is added only when there are arguments, so an empty Arguments gives "usage:
  // prog [--headless]" with a single space.
  return std::string("usage: ") + Program + (*Arguments ? " " : "") + Arguments +
         " [--headless] [--script FILE] [--dpi N]\n";
}

std::string UsageText(const char* Program, const char* Arguments, const char* Own) {
  std::string text = UsageLine(Program, Arguments) + Own;
  text += "Driver options:\n"
          "  --headless       run without a display: the headless backend, a virtual clock\n"
          "  --script FILE    run headless, taking the input from FILE, one command a line\n"
          "                   (a line is read each time the program waits for input, so\n"
          "                   FILE may be a pipe that another program writes):\n"
          "                     key CHORD        press and release a key: Tab, Shift+Tab,\n"
          "                                      Escape, Enter, Ctrl+V, F2, Y\n"
          "                     type TEXT        type the characters, one key each\n"
          "                     click NAME       click the centre of a control: Form.Control\n"
          "                                      or Control; a message box's buttons are\n"
          "                                      named OK, Yes, No, Cancel; NAME.PART a part\n"
          "                                      of a control, as DBNavigator1.nbNext\n"
          "                     hover NAME       move the pointer to the centre of a control\n"
          "                                      or part, no button pressed\n"
          "                     drag NAME DX DY  press at the centre of a control or part,\n"
          "                                      move DX, DY pixels (right and down) in a\n"
          "                                      few steps, release there\n"
          "                     wait MS          let MS milliseconds pass, firing timers\n"
          "                     screenshot FILE  write every shown form as a PNG file\n"
          "                     dump             write the state as one JSON line to\n"
          "                                      standard output\n"
          "                   Lines starting with # are comments. After the last line every\n"
          "                   shown form is closed, topmost first; a line that fails ends\n"
          "                   the script with exit code 1.\n"
          "  --dpi N          the screen's density in pixels an inch (48 to 960; also the\n"
          "                   environment variable KV_DPI): forms designed at another are\n"
          "                   scaled to it. Without either, the display's (SDL's, or\n"
          "                   Xft.dpi); headless, 96\n"
          "  --help, -h       show this text\n"
          "  --version        show the version and the build profile\n";
  return text;
}

bool AnswerHelpOrVersion(const TDriverOptions& Options, const char* Program, const char* Arguments,
                         const char* Own) {
  // With both options given, --help wins and the version line is not printed.
  if (Options.Help)
    std::cout << UsageText(Program, Arguments, Own);
  else if (Options.Version)
    std::cout << VersionLine(Program) << '\n';
  return Options.Help || Options.Version;
}

int StartDriver(const TDriverOptions& Options, const char* Program) {
  // Before the backend starts threads of its own: they must not take the signals.
  BlockEndSignals();
  // A headless run keeps a backend that already takes script input and creates one only when there
  // is none; a run on a display creates its backend here each time.
  if (!Options.Headless || !Backend().ScriptInput()) {
    std::string error;
    std::unique_ptr<TBackend> chosen = CreateBackend(Options.Headless ? "headless" : "sdl", error);
    if (!chosen) {
      std::fprintf(stderr, "%s: cannot open a display (%s); run with --headless\n", Program,
                   error.c_str());
      return 1;
    }
    SetBackend(std::move(chosen));
  }
  // Dpi is passed on even when it is 0, the value for no density asked for.
  SetScreenPixelsPerInch(Options.Dpi);
  if (Options.ScriptFile.empty()) return 0;
  // Parsing turns Headless on for a script, but a caller may fill in the options itself. The test
  // must come before StartScript, which would otherwise throw when it looks for the script input.
  if (!Backend().ScriptInput()) {
    std::fprintf(stderr, "%s: %s: scripts need the headless backend; run with --headless\n",
                 Program, Options.ScriptFile.c_str());
    return 1;
  }
  std::string error;
  if (!StartScript(Options.ScriptFile, error)) {
    std::fprintf(stderr, "%s: %s\n", Program, error.c_str());
    return 1;
  }
  return 0;
}

int RunProgram(const char* Program, const TDriverOptions& Options,
               const std::function<void()>& CreateForms) {
  // A nonzero code leaves before the application is initialised, so there is nothing for
  // DoneApplication to end.
  if (int rc = StartDriver(Options, Program)) return rc;
  if (Options.Headless && Options.ScriptFile.empty())
    std::cerr << Program
              << ": headless without --script: no input will come, so the program ends at its "
                 "first wait\n";
  Application->Initialize();
  // Handlers are tried in order, so EAbort is matched ahead of the general one and ends the
  // program without a message. Both call DoneApplication before returning, as the normal path
  // does.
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

int RunProgram(const char* Program, const std::string& About, int Argc, char** Argv,
               const std::function<void()>& CreateForms) {
  TDriverOptions options;
  std::string error;
  if (!ParseDriverOptions(Argc, Argv, options, error))
    return UsageError(Program, error, UsageLine(Program, ""));
  // Tested ahead of --help, so "--help extra" is a usage error and prints no help. Only the first
  // unknown argument is named.
  if (!options.Rest.empty())
    return UsageError(Program, "unknown argument " + options.Rest.front(), UsageLine(Program, ""));
  // Answered before StartDriver, so --help and --version work without a display.
  if (AnswerHelpOrVersion(options, Program, "", About.c_str())) return 0;
  return RunProgram(Program, options, CreateForms);
}

int RunProgram(const char* Program, int Argc, char** Argv,
               const std::function<void()>& CreateForms) {
  return RunProgram(Program, "", Argc, Argv, CreateForms);
}
