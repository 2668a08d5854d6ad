// Driver.h - the driver that every program built on the library accepts.
//
//   --headless       the headless backend (memory framebuffers, a virtual clock)
//   --help, -h       the program's usage, the driver's options among them
//   --version        the program's version and build profile
//   --script FILE    input from FILE, one command a line (headless: a script
//                    is the headless backend's input):
//     key Tab | key Shift+Tab | key Escape | key Ctrl+V | key Y   press and release a key
//     type some text       type the characters, one key each
//     click NAME           click the centre of a control (Form.Control or Control,
//                          NAME.PART for a part such as DBNavigator1.nbNext)
//     wait MS              let MS milliseconds of clock pass, firing timers
//     screenshot FILE.png  write every shown form as the screen shows it
//     dump                 write the state as one JSON line to standard output
//
// The script is read a line at a time, as the program waits for input, so a
// program at the other end of a pipe can read the dump it asked for before it
// writes the next line; each dump is flushed at once. The script's next step
// runs only when the program waits for input (its main loop, a modal loop or a
// wait loop blocks for the next message), never inside ProcessMessages, so it
// goes on inside nested loops as a person would. A chord presses its modifiers
// as keys of their own: Shift+Escape is Shift down, Escape down, Escape up,
// Shift up. When the script ends, every shown form is closed by its close box,
// topmost first (a modal dialog answers as its close box does), the main form
// last, and the program ends with the script's exit code. A line that cannot be
// read or carried out is reported with its number and ends the script with exit
// code 1; so does a program that ends by itself before its script has run,
// naming the first line left.
#pragma once

#include "StateWriter.h"

#include <functional>
#include <string>
#include <vector>

struct TDriverOptions {
  bool Headless = false;
  bool Help = false;    // the program prints its usage (UsageText) and ends
  bool Version = false; // the program prints its version line and ends
  int Dpi = 0;          // the screen's density asked for (--dpi, else KV_DPI); 0: the backend's
  std::string ScriptFile;
  std::vector<std::string> Rest; // arguments the driver does not know, for the program
};

// Reads the driver's options; false with Error set on a bad command line (the
// error names the bad argument). A script implies --headless.
bool ParseDriverOptions(int Argc, char** Argv, TDriverOptions& Options, std::string& Error);

// "usage: PROGRAM ARGUMENTS [--headless] [--script FILE]", with a newline.
std::string UsageLine(const char* Program, const char* Arguments);

// A program's --help: the usage line, the program's own lines (Own, each
// ending in a newline), then the driver's options and the script's commands.
std::string UsageText(const char* Program, const char* Arguments, const char* Own);

// With --help or --version, prints the usage or the version line on standard
// output and returns true: the program then ends with exit code 0.
bool AnswerHelpOrVersion(const TDriverOptions& Options, const char* Program, const char* Arguments,
                         const char* Own);

// Installs the backend and the script. Returns 0 when the program may go on;
// otherwise the exit code after a one-line message on standard error that
// starts with Program (no display without --headless, a script that cannot be
// opened or read).
int StartDriver(const TDriverOptions& Options, const char* Program);

// What the program returns at its end: 1 when a script line failed or when
// lines were left unrun (the first of them is then named on standard error),
// else 0.
int DriverExitCode();

// The whole life of a program on the driver: starts the driver, initialises
// the application, creates the forms with CreateForms, runs the application
// and returns the exit code. An exception while the forms are created ends
// the program with "Program: message" on standard error and exit code 1 (an
// EAbort with exit code 1 alone: CreateForms has said why). With --help it
// Headless without a script, it says on standard error that no input will come.
int RunProgram(const char* Program, const TDriverOptions& Options,
               const std::function<void()>& CreateForms);
// The same for a program that takes no arguments beyond the driver's options:
// --help prints its usage with About (what the program is and where its data
// lives, ending in a newline), --version its version line, and any other
// argument is a usage error (exit code 2).
int RunProgram(const char* Program, const std::string& About, int Argc, char** Argv,
               const std::function<void()>& CreateForms);
// The same with no line of the program's own in its --help.
int RunProgram(const char* Program, int Argc, char** Argv,
               const std::function<void()>& CreateForms);

// The state of the program as the dump command writes it (one JSON object).
std::string DumpState();
// A program's own part of the dump: the object that Write describes, under
// Key at the top of the dump (the designer's "designer"). Write empty: none.
void SetDumpSection(const std::string& Key, std::function<void(TStateWriter&)> Write);

// Runs one script command (a line of a script); std::invalid_argument with
// the reason when it cannot be read or carried out.
void RunScriptCommand(const std::string& Line);
