/*
 * Runs a program on a script inside one folder and reads its output back. RunScript hands the
 * collected output to the caller, Dumps picks the JSON lines out of it, and the lookups search one
 * such dump by name. What they return points into the dump, which must outlive it.
 */
#include "ScriptRun.h"

#include <fstream>
#include <sstream>

#include <sys/wait.h>

using nlohmann::json;

TRunResult RunScript(const std::string& Program, const std::filesystem::path& Folder,
                     const std::string& Script, std::vector<std::string> Env, int TimeoutMs,
                     const std::vector<std::string>& Args) {
  const std::string ScriptFile = (Folder / "script.txt").string();
  // The temporary stream closes at the end of this statement, so the script is written out before
  // the program starts.
  std::ofstream(ScriptFile) << Script;
  TSpawn Spawn;
  Spawn.Argv = {Program, "--headless", "--script", ScriptFile};
  Spawn.Argv.insert(Spawn.Argv.end(), Args.begin(), Args.end());
  Env.push_back("XDG_DATA_HOME=" + (Folder / "data").string());
  Env.push_back("XDG_CONFIG_HOME=" + (Folder / "config").string());
  Spawn.Env = std::move(Env);
  // Only that it is set counts: Run supplies OutFd, so log.txt itself is not opened.
  Spawn.LogPath = (Folder / "log.txt").string(); // standard error then goes with the output
  return Run(Spawn, TimeoutMs);
}

bool EndedWith(const TRunResult& R, int Code) {
  return R.Ended && WIFEXITED(R.Status) && WEXITSTATUS(R.Status) == Code;
}

std::vector<json> Dumps(const std::string& Output) {
  std::vector<json> Result;
  std::istringstream In(Output);
  // Other output is skipped; a line that starts with '{' but is not valid JSON makes parse throw.
  for (std::string Line; std::getline(In, Line);)
    if (!Line.empty() && Line.front() == '{') Result.push_back(json::parse(Line));
  return Result;
}

namespace {

const json* Named(const json& List, const std::string& Name) {
  for (const json& Item : List)
    if (Item["name"] == Name) return &Item;
  return nullptr;
}

} // namespace

const json* DumpedForm(const json& Dump, const std::string& Name) {
  return Named(Dump["forms"], Name);
}

const json* DumpedControl(const json& Dump, const std::string& Name) {
  for (const json& Form : Dump["forms"])
    if (const json* Control = Named(Form["controls"], Name)) return Control;
  return nullptr;
}

const json* DumpedDataset(const json& Dump, const std::string& Name) {
  return Named(Dump["datasets"], Name);
}
