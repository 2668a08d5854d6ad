// Reading configuration and form files whole: what is read and what is refused.
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(ReadTextFile, ReadsAFileWholeAndRefusesOneTooLarge) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kv_textfile_" + std::to_string(getpid()));
  std::ofstream(file, std::ios::binary) << std::string("a\0b\r\n", 5);
  EXPECT_EQ(ReadTextFile(file.string()), std::string("a\0b\r\n", 5));
  // Sparse: no disk is filled to make it.
  std::filesystem::resize_file(file, MaxTextFileSize + 1);
  try {
    ReadTextFile(file.string());
    ADD_FAILURE() << "read";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + file.string() + ": it is larger than 64 MB");
  }
  std::filesystem::remove(file);
}

TEST(ReadTextFile, AByteOrderMarkIsSkippedOnlyFirst) {
  EXPECT_EQ(SkipByteOrderMark("\xEF\xBB\xBFobject"), "object");
  EXPECT_EQ(SkipByteOrderMark("object\xEF\xBB\xBF"), "object\xEF\xBB\xBF");
  EXPECT_EQ(SkipByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

} // namespace
