// TextFiles.cpp - reading configuration and form files whole, safely.
#include "SysUtils.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Regular files only, or anything that can be read but a directory.
enum class TTextSource { File, Stream };

std::string ReadWhole(const std::string& FileName, TTextSource Source, std::size_t MaxSize) {
  const std::string cannot = "Cannot open file " + FileName + ": ";
  // A file is opened without blocking: a pipe with no writer would wait for
  // one forever. A stream is the caller's pipe, and waits for its writer.
  const int flags = O_RDONLY | O_CLOEXEC | (Source == TTextSource::File ? O_NONBLOCK : 0);
  const int fd = open(FileName.c_str(), flags);
  if (fd < 0) throw EFOpenError(cannot + std::strerror(errno));
  struct TClose {
    int Fd;
    ~TClose() { close(Fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) throw EFOpenError(cannot + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw EFOpenError(cannot + "it is a directory");
  if (Source == TTextSource::File && !S_ISREG(st.st_mode))
    throw EFOpenError(cannot + "it is not a regular file");
  const std::string tooLarge =
      cannot + "it is larger than " + std::to_string(MaxSize >> 20) + " MB";
  if (std::uintmax_t(st.st_size) > MaxSize) throw EFOpenError(tooLarge);
  // Read to the end, not to the size seen: the file may be changing.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EFOpenError(cannot + std::strerror(errno));
    if (n == 0) break;
    if (text.size() + std::size_t(n) > MaxSize) throw EFOpenError(tooLarge);
    text.append(buffer, std::size_t(n));
  }
  return text;
}

} // namespace

std::string ReadTextFile(const std::string& FileName, std::size_t MaxSize) {
  return ReadWhole(FileName, TTextSource::File, MaxSize);
}

std::string ReadTextStream(const std::string& FileName) {
  return ReadWhole(FileName, TTextSource::Stream, MaxTextFileSize);
}

std::string_view SkipByteOrderMark(std::string_view Text) {
  return Text.starts_with("\xEF\xBB\xBF") ? Text.substr(3) : Text;
}
