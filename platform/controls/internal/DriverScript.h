// DriverScript.h - the driver's script, for the driver's program life. Not
// for components.
#pragma once

#include <string>

// Reads the script from FileName and feeds it to the backend's scripted input
// from the program's next wait; false with Error set when it cannot be read.
bool StartScript(const std::string& FileName, std::string& Error);
