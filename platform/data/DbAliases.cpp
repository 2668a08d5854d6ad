// DbAliases.cpp - the alias registry: the user's alias file and the built-in DBDEMOS.
#include "DbEngine.h"

#include "PgEngine.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace {

// An XDG base folder: the variable when it holds an absolute path, else HOME/Fallback.
std::string BaseDir(const char* Variable, const char* Fallback) {
  const char* value = std::getenv(Variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home && home[0] && home[0] != '/')
    throw EDatabaseError(std::string("Cannot find the user's folders: ") + Variable +
                         " is not set and HOME is a relative path ('" + home + "')");
  if (!home || !home[0])
    throw EDatabaseError(std::string("Cannot find the user's folders: neither ") + Variable +
                         " nor HOME is set");
  return std::string(home) + "/" + Fallback;
}

constexpr const char* Expected = "expected NAME = sqlite:PATH or NAME = postgresql:CONNINFO";

[[noreturn]] void RaiseLine(const std::string& FileName, int Line, const std::string& What) {
  throw EDatabaseError(FileName + ":" + std::to_string(Line) + ": " + What);
}

// A path of the alias file: ~/ is the home folder; a relative one is relative
// to the file's folder (the file's name is always a full path).
std::string AliasPath(const std::string& Path, const std::string& FileName) {
  if (Path.starts_with("~/")) {
    if (const char* home = std::getenv("HOME")) return std::string(home) + Path.substr(1);
  }
  if (Path.starts_with('/')) return Path;
  return FileName.substr(0, FileName.rfind('/') + 1) + Path;
}

// No file is no aliases; a file that is there but cannot be read (a folder,
// a device, no permission) is an error, never taken for none. The file is
// read at every call, so that a change to it shows at the next open: a
// stat and one read of a few lines, split in place.
std::vector<TDbAlias> ReadAliasFile(const std::string& FileName) {
  std::vector<TDbAlias> aliases;
  struct stat st {};
  if (stat(FileName.c_str(), &st) != 0 && errno == ENOENT) return aliases;
  std::string content;
  try {
    content = ReadTextFile(FileName);
  } catch (const EFOpenError& E) {
    throw EDatabaseError(E.Message());
  }
  std::string_view rest = SkipByteOrderMark(content);
  for (int line = 1; !rest.empty(); ++line) {
    const std::size_t end = rest.find('\n');
    const std::string trimmed = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
    const std::size_t eq = trimmed.find('=');
    const std::size_t colon = eq == std::string::npos ? eq : trimmed.find(':', eq);
    if (colon == std::string::npos) RaiseLine(FileName, line, Expected);
    TDbAlias alias{Trim(trimmed.substr(0, eq)),
                   LowerCase(Trim(trimmed.substr(eq + 1, colon - eq - 1))),
                   Trim(trimmed.substr(colon + 1))};
    if (alias.Name.empty() || alias.Path.empty()) RaiseLine(FileName, line, Expected);
    if (alias.Engine != "sqlite" && alias.Engine != "postgresql")
      RaiseLine(FileName, line,
                "alias '" + alias.Name + "': unknown engine '" + alias.Engine + "'");
    for (const TDbAlias& known : aliases)
      if (SameText(known.Name, alias.Name))
        RaiseLine(FileName, line, "alias '" + alias.Name + "' is defined twice");
    if (alias.Engine == "sqlite") {
      alias.Path = AliasPath(alias.Path, FileName);
    } else {
      if (const std::string fault = PgConnInfoFault(alias.Path); !fault.empty())
        RaiseLine(FileName, line, "alias '" + alias.Name + "': " + fault);
      alias.Sample = SameText(alias.Name, "DBDEMOS");
    }
    aliases.push_back(std::move(alias));
  }
  return aliases;
}

} // namespace

std::string AliasFileName() {
  return BaseDir("XDG_CONFIG_HOME", ".config") + "/kvdb/aliases.ini";
}

std::string EngineDataDir() {
  return BaseDir("XDG_DATA_HOME", ".local/share") + "/kvdb";
}

std::vector<TDbAlias> GetAliases() {
  std::vector<TDbAlias> aliases = ReadAliasFile(AliasFileName());
  for (const TDbAlias& alias : aliases)
    if (SameText(alias.Name, "DBDEMOS")) return aliases;
  aliases.push_back({"DBDEMOS", "sqlite", EngineDataDir() + "/dbdemos.sqlite", true});
  return aliases;
}

TDbAlias FindAlias(std::string_view Name) {
  for (TDbAlias& alias : GetAliases())
    if (SameText(alias.Name, Name)) return std::move(alias);
  throw EDatabaseError("Alias '" + std::string(Name) + "' not found");
}

std::string DescribeAlias(std::string_view Name) {
  try {
    const TDbAlias alias = FindAlias(Name);
    return "the alias " + alias.Name +
           (alias.Engine == "sqlite" ? ", the file " : ", the server ") + alias.Path;
  } catch (const EDatabaseError& e) {
    return "the alias " + std::string(Name) + " (" + e.Message() + ")";
  }
}
