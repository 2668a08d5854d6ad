// FontMatchFile.cpp - the font files fontconfig matched, kept between runs.
//
// The file is text, one record a line, its fields apart by tabs:
//   kv-font-matches 1
//   env    NAME=VALUE ...              what picks the configuration and language
//   stamp  STATE PATH                  a file or folder an answer depended on
//   match  REQUEST PATH INDEX TIME     an answer and when fontconfig gave it
#include "FontMatchFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fonts {

namespace {

constexpr const char* Magic = "kv-font-matches 1";
constexpr std::time_t MaxAgeSeconds = 24 * 60 * 60;
// Far more than the answers of any run; a larger file is not one of ours.
constexpr off_t MaxFileSize = 1 << 20;

// What picks fontconfig's configuration files and the language it matches for.
constexpr const char* EnvironmentNames[] = {"FONTCONFIG_FILE",
                                            "FONTCONFIG_PATH",
                                            "FONTCONFIG_SYSROOT",
                                            "FC_LANG",
                                            "LC_ALL",
                                            "LC_CTYPE",
                                            "LANG",
                                            "HOME",
                                            "XDG_CONFIG_HOME",
                                            "XDG_DATA_HOME",
                                            "XDG_CACHE_HOME"};

// The environment as one field; empty when a value holds a tab or a line end.
std::string Environment() {
  std::string line;
  for (const char* name : EnvironmentNames) {
    const char* value = std::getenv(name);
    const std::string text = value ? value : "";
    if (text.find_first_of("\t\n") != std::string::npos) return "";
    line += std::string(name) + (value ? "=" + text : "") + ' ';
  }
  return line;
}

// A file's or folder's modification time and size; "-" when it is not there.
std::string StateOf(const std::string& Path) {
  struct stat st;
  if (stat(Path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + '/' +
         std::to_string(st.st_size);
}

// The whole file, if it is a regular file of a plausible size that ends with
// a line end; empty otherwise. It is opened without waiting, so that a pipe
// or a device under its name is refused, not read for ever.
std::string Contents(const std::string& FileName) {
  const int fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxFileSize) {
    text.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    text.resize(got);
  }
  close(fd);
  if (text.empty() || text.back() != '\n') return ""; // cut short while written
  return text;
}

// A field that is a whole decimal number, as written.
template <class T> bool Number(const std::string& Field, T& Value) {
  const char* end = Field.data() + Field.size();
  const auto [at, error] = std::from_chars(Field.data(), end, Value);
  return error == std::errc() && at == end && !Field.empty();
}

std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> fields;
  std::istringstream in(Line);
  for (std::string field; std::getline(in, field, '\t');)
    fields.push_back(field);
  return fields;
}

} // namespace

TFontMatchFile::TFontMatchFile(std::string FileName, std::time_t Now)
    : FFileName(std::move(FileName)), FNow(Now), FEnvironment(Environment()) {
  std::istringstream in(Contents(FFileName));
  std::string line;
  if (FEnvironment.empty() || !std::getline(in, line) || line != Magic) return;
  std::vector<std::string> stamp;
  std::vector<TAnswer> answers;
  bool sameEnvironment = false;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() == 2 && f[0] == "env") {
      sameEnvironment = f[1] == FEnvironment;
    } else if (f.size() == 3 && f[0] == "stamp") {
      if (StateOf(f[2]) != f[1]) return; // changed since: every answer is in doubt
      stamp.push_back(f[1] + '\t' + f[2]);
    } else if (f.size() == 5 && f[0] == "match") {
      std::time_t time = 0;
      int index = 0;
      if (!Number(f[3], index) || index < 0 || !Number(f[4], time)) return;
      if (time <= Now && time > Now - MaxAgeSeconds) answers.push_back({f[1], {f[2], index}, time});
    } else {
      return; // not a file of ours
    }
  }
  if (!sameEnvironment) return;
  FStamp = std::move(stamp);
  FAnswers = std::move(answers);
}

std::string TFontMatchFile::DefaultFileName() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/korvane/font-matches";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/korvane/font-matches";
  return "";
}

bool TFontMatchFile::Find(const std::string& Request, TMatchedFile& File) const {
  for (const TAnswer& a : FAnswers)
    if (a.Request == Request) {
      File = a.File;
      return true;
    }
  return false;
}

void TFontMatchFile::Add(const std::string& Request, const TMatchedFile& File,
                         const std::vector<std::string>& DependsOn) {
  if (FFileName.empty() || FEnvironment.empty()) return;
  if (Request.find_first_of("\t\n") != std::string::npos ||
      File.Path.find_first_of("\t\n") != std::string::npos)
    return;
  std::vector<std::string> stamp;
  bool sameAsBefore = true;
  for (const std::string& path : DependsOn) {
    if (path.find_first_of("\t\n") != std::string::npos) return;
    const std::string entry = StateOf(path) + '\t' + path;
    sameAsBefore =
        sameAsBefore &&
        (std::find(FStamp.begin(), FStamp.end(), entry) != FStamp.end() || path == File.Path);
    stamp.push_back(entry);
  }
  if (sameAsBefore) {
    for (const std::string& entry : FStamp)
      if (std::find(stamp.begin(), stamp.end(), entry) == stamp.end()) stamp.push_back(entry);
  } else {
    FAnswers.clear(); // they depended on a configuration that is no more
  }
  std::erase_if(FAnswers, [&](const TAnswer& a) { return a.Request == Request; });
  FAnswers.push_back({Request, File, FNow});
  FStamp = std::move(stamp);
  Write();
}

// Into a file of this process's own, then renamed over the old one: a program
// starting meanwhile reads the old file or the new one, never half of one.
void TFontMatchFile::Write() const {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(FFileName).parent_path(), error);
  const std::string temporary = FFileName + '.' + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << Magic << "\nenv\t" << FEnvironment << '\n';
    for (const std::string& entry : FStamp)
      out << "stamp\t" << entry << '\n';
    for (const TAnswer& a : FAnswers)
      out << "match\t" << a.Request << '\t' << a.File.Path << '\t' << a.File.Index << '\t' << a.Time
          << '\n';
    if (!out.flush()) {
      std::filesystem::remove(temporary, error);
      return;
    }
  }
  std::filesystem::rename(temporary, FFileName, error);
  if (error) std::filesystem::remove(temporary, error);
}

} // namespace Fonts
