// Tolvern: the demonstration of TKorvane and TMsgPanel. The main form comes
// first, so it is the application's main form; the sidestep form is created
// hidden. The program runs until the main form is closed. A database that
// cannot be opened ends it while the main form is being built, with the
// error on standard error and exit code 1.
#include "DbEngine.h"
#include "Driver.h"
#include "Sidestep.h"
#include "Wendrel.h"

int main(int argc, char** argv) {
  const std::string about = "The demonstration of the validated edit TKorvane and the message "
                            "panel TMsgPanel on the table EMPLOYEE of " +
                            DescribeAlias("DBDEMOS") + ".\n";
  return RunProgram("tolvern", about, argc, argv, [] {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
  });
}
