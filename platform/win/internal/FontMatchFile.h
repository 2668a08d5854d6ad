// FontMatchFile.h - the font files fontconfig matched, kept between runs.
//
// Loading fontconfig's configuration (some forty XML files) costs a program
// more at its start than building and painting its first form, and it gives
// the same answers run after run. So each answer is kept in a file of the
// user's cache folder with what it depended on: the configuration files and
// font folders fontconfig read (each one's modification time and size, or its
// absence) and the environment that picks them and the language. A later run
// takes an answer only while all of that is as it was and the answer is less
// than a day old: fontconfig lists only the configuration files it found, so a
// user's new one is seen within the day. Any other answer is fontconfig's.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace Fonts {

struct TMatchedFile {
  std::string Path;
  int Index = 0;
};

class TFontMatchFile {
public:
  // The answers kept in FileName (none when it is empty, unreadable or stale),
  // judged at the time Now.
  TFontMatchFile(std::string FileName, std::time_t Now);

  // $XDG_CACHE_HOME/korvane/font-matches, or under ~/.cache; empty when
  // neither names an absolute folder.
  static std::string DefaultFileName();

  // The answer kept for the request, if one is.
  bool Find(const std::string& Request, TMatchedFile& File) const;

  // Keeps fontconfig's answer, which depended on the files and folders
  // DependsOn (the answer's own file among them), and writes the file anew:
  // the answers kept before stay if they depended on the same.
  void Add(const std::string& Request, const TMatchedFile& File,
           const std::vector<std::string>& DependsOn);

private:
  struct TAnswer {
    std::string Request;
    TMatchedFile File;
    std::time_t Time = 0;
  };
  void Write() const;

  std::string FFileName;
  std::time_t FNow;
  std::string FEnvironment;        // empty: the environment cannot be kept, nothing is
  std::vector<std::string> FStamp; // "state<TAB>path" of each dependency
  std::vector<TAnswer> FAnswers;
};

} // namespace Fonts
