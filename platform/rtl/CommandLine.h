// CommandLine.h - what every program of the project answers in the same way
// on its command line: its version, and a usage error.
#pragma once

#include <string>

// The line --version prints: "PROGRAM VERSION (16-bit profile)".
std::string VersionLine(const std::string& Program);

// A usage error: "PROGRAM: ERROR" (the error names the bad argument), then
// the usage line (ending in a newline), on standard error. Returns 2, the
// exit code of a command line the program cannot take.
int UsageError(const std::string& Program, const std::string& Error, const std::string& UsageLine);
