// ScriptRun.h - a program run headless on a script of the driver, as its user
// runs it: the script and the program's settings in a folder of the test's
// own, a deadline, and the dumps of its output read back as JSON.
#pragma once

#include "Process.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

// Runs Program with --headless on Script (its lines, each ending in a newline)
// written to Folder/script.txt, with its data and configuration folders in
// Folder and Env added, and Args after the driver's options; standard error
// goes with the output.
TRunResult RunScript(const std::string& Program, const std::filesystem::path& Folder,
                     const std::string& Script, std::vector<std::string> Env = {},
                     int TimeoutMs = 60000, const std::vector<std::string>& Args = {});

// Whether the run ended by itself with the exit code.
bool EndedWith(const TRunResult& R, int Code);

// The JSON lines of a run's output, in order.
std::vector<nlohmann::json> Dumps(const std::string& Output);
// A form, a control (on any form) or a dataset of a dump by its name;
// nullptr when there is none.
const nlohmann::json* DumpedForm(const nlohmann::json& Dump, const std::string& Name);
const nlohmann::json* DumpedControl(const nlohmann::json& Dump, const std::string& Name);
const nlohmann::json* DumpedDataset(const nlohmann::json& Dump, const std::string& Name);
