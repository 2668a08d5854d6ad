// startup_form - Tolvern's two forms built from their resources (which opens
// both tables on EMPLOYEE), the main form shown and painted, then one line
// "frame N" on standard output once its first frame is presented (N: the
// OpenGL libraries loaded), and the program ends. Takes the driver's options:
// a real window, or --headless.
#include "Driver.h"
#include "Forms.h"
#include "GlLibraries.h"
#include "Sidestep.h"
#include "Wendrel.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  TDriverOptions Options;
  std::string Error;
  if (!ParseDriverOptions(argc, argv, Options, Error)) {
    std::fprintf(stderr, "startup_form: %s\n", Error.c_str());
    return 1;
  }
  if (int Rc = StartDriver(Options, "startup_form")) return Rc;
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  Form1->Show();
  Application->ProcessMessages(); // paints, and presents once nothing is left
  std::printf("frame %d\n", GlLibraries());
  std::fflush(stdout);
  DoneApplication();
  return 0;
}
