// TextFiles.cpp - reading configuration and form files whole, safely.
#include "SysUtils.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ReadTextFile(const std::string& FileName) {
  const std::string cannot = "Cannot open file " + FileName + ": ";
  // Without blocking: a pipe with no writer would wait for one forever.
  const int fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(cannot + std::strerror(errno));
  struct TClose {
    int Fd;
    ~TClose() { close(Fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) throw EFOpenError(cannot + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw EFOpenError(cannot + "it is a directory");
  if (!S_ISREG(st.st_mode)) throw EFOpenError(cannot + "it is not a regular file");
  const std::string tooLarge =
      cannot + "it is larger than " + std::to_string(MaxTextFileSize >> 20) + " MB";
  if (std::uintmax_t(st.st_size) > MaxTextFileSize) throw EFOpenError(tooLarge);
  // Read to the end, not to the size seen: the file may be changing.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EFOpenError(cannot + std::strerror(errno));
    if (n == 0) break;
    if (text.size() + std::size_t(n) > MaxTextFileSize) throw EFOpenError(tooLarge);
    text.append(buffer, std::size_t(n));
  }
  return text;
}

std::string_view SkipByteOrderMark(std::string_view Text) {
  return Text.starts_with("\xEF\xBB\xBF") ? Text.substr(3) : Text;
}
