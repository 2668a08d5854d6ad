// CommandLine.cpp - the version line and the usage error of every program.
#include "CommandLine.h"

#include "Profile.h"

#include <cstdio>
#include <iostream>

#ifndef KV_VERSION
#error "KV_VERSION must be defined by the build (the project's version)"
#endif

std::string VersionLine(const std::string& Program) {
  return Program + " " + KV_VERSION + " (" + (Profile::Is16Bit ? "16" : "32") + "-bit profile)";
}

int UsageError(const std::string& Program, const std::string& Error, const std::string& UsageLine) {
  // What the program wrote before comes first, whichever streams are joined.
  std::cout.flush();
  std::fflush(stdout);
  std::cerr << Program << ": " << Error << '\n' << UsageLine;
  return 2;
}
