// Tolvern: the demonstration of TKorvane and TMsgPanel. The main form comes
// first, so it is the application's main form; the sidestep form is created
// hidden. The program runs until the main form is closed. A database that
// cannot be opened ends it while the main form is being built, with the
// error on standard error and exit code 1.
#include "Driver.h"
#include "Sidestep.h"
#include "Wendrel.h"

int main(int argc, char** argv) {
  return RunProgram("tolvern", argc, argv, [] {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
  });
}
