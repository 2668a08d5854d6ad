// TextFiles.cpp - reading configuration and form files whole, safely.
#include "SysUtils.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Regular files only, or anything that can be read but a directory.
enum class TTextSource { File, Stream };

struct TClose {
  int Fd;
  ~TClose() {
    if (Fd >= 0) close(Fd);
  }
};

// The file open for reading, refused as the source allows.
int OpenText(const std::string& FileName, TTextSource Source, struct stat& St) {
  const std::string cannot = "Cannot open file " + FileName + ": ";
  // A file is opened without blocking: a pipe with no writer would wait for
  // one forever. A stream is the caller's pipe, and waits for its writer.
  const int flags = O_RDONLY | O_CLOEXEC | (Source == TTextSource::File ? O_NONBLOCK : 0);
  TClose fd{open(FileName.c_str(), flags)};
  if (fd.Fd < 0) throw EFOpenError(cannot + std::strerror(errno));
  if (fstat(fd.Fd, &St) != 0) throw EFOpenError(cannot + std::strerror(errno));
  if (S_ISDIR(St.st_mode)) throw EFOpenError(cannot + "it is a directory");
  if (Source == TTextSource::File && !S_ISREG(St.st_mode))
    throw EFOpenError(cannot + "it is not a regular file");
  return std::exchange(fd.Fd, -1);
}

std::string ReadWhole(const std::string& FileName, TTextSource Source, std::size_t MaxSize) {
  const std::string cannot = "Cannot open file " + FileName + ": ";
  struct stat st {};
  const TClose closer{OpenText(FileName, Source, st)};
  const int fd = closer.Fd;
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

TLineStream::TLineStream(const std::string& FileName) {
  struct stat st {};
  FFd = OpenText(FileName, TTextSource::Stream, st);
}

TLineStream::~TLineStream() {
  close(FFd);
}

bool TLineStream::ReadLine(std::string& Line, bool Wait) {
  for (;;) {
    const std::size_t end = FBuffer.find('\n');
    if (end != std::string::npos || (FEnded && !FBuffer.empty())) {
      Line = FBuffer.substr(0, end);
      FBuffer.erase(0, end == std::string::npos ? end : end + 1);
      if (!Line.empty() && Line.back() == '\r') Line.pop_back();
      return true;
    }
    if (FEnded) return false;
    pollfd ready[2] = {{FFd, POLLIN, 0}, {FInterrupt, POLLIN, 0}};
    const int polled = poll(ready, FInterrupt >= 0 ? 2 : 1, Wait ? -1 : 0);
    if (polled < 0 && errno == EINTR) continue;
    if (FInterrupt >= 0 && (ready[1].revents & POLLIN)) return false;
    if (polled == 0) return false;
    // Whatever has come, up to the buffer's size: a pipe's writer may be
    // waiting for the answer to this line before it writes another.
    char buffer[65536];
    const ssize_t n = read(FFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError(std::string("Cannot read the input: ") + std::strerror(errno));
    if (n == 0) FEnded = true;
    if (FBuffer.size() + std::size_t(n) > MaxTextFileSize)
      throw EReadError("A line of the input is longer than " +
                       std::to_string(MaxTextFileSize >> 20) + " MB");
    FBuffer.append(buffer, std::size_t(n));
  }
}

std::string_view SkipByteOrderMark(std::string_view Text) {
  return Text.starts_with("\xEF\xBB\xBF") ? Text.substr(3) : Text;
}
