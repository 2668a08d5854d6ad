/*
 * Checks the string helpers: length limits, identifiers, trimming, case mapping, comparison,
 * quoting and the parser error's message. Two families of case functions are kept apart:
 * UpperCase, LowerCase, CompareText and SameText change or fold ASCII letters only, while
 * AnsiUpperCase and AnsiLowerCase also map accented Latin, Greek and Cyrillic. Many inputs hold
 * multi-byte characters, so code that works on bytes where it should count characters fails.
 */
#include "SysUtils.h"
#include "Utf8.h"

#include <gtest/gtest.h>

namespace {

// N counts copies, not bytes: 300 copies of "ü" are 300 code points but 600 bytes.
std::string Repeat(std::string_view S, std::size_t N) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i)
    out += S;
  return out;
}

TEST(ShortString, CutsByCodePointsInThe16BitProfileOnly) {
  const std::string longText = Repeat("ü", 300);
  const std::string longName = Repeat("Ł", 100);
  // Only one branch runs in a given profile, so the limits of 255 and 79 are tested just in the
  // 16-bit one.
  if (Profile::Is16Bit) {
    EXPECT_EQ(ShortString(longText), Repeat("ü", 255));
    EXPECT_EQ(FileNameString(longName), Repeat("Ł", 79));
  } else {
    EXPECT_EQ(ShortString(longText), longText);
    EXPECT_EQ(FileNameString(longName), longName);
  }
  // Exactly at the limit nothing may be cut, in either profile, although the text is 510 bytes
  // long.
  EXPECT_EQ(ShortString(Repeat("ü", 255)), Repeat("ü", 255));
  EXPECT_EQ(FileNameString("Müller.db"), "Müller.db");
}

TEST(IsValidIdent, LetterOrUnderscoreThenWordCharacters) {
  for (const char* ok : {"a", "_", "Korvane4", "_x_1", "TForm1"})
    EXPECT_TRUE(IsValidIdent(ok)) << ok;
  for (const char* bad : {"", "1a", "a b", "a-b", "a.b", "Müller", " a", "a "})
    EXPECT_FALSE(IsValidIdent(bad)) << bad;
}

TEST(Strings, TrimRemovesBlanksAndControls) {
  EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x") << "bytes of a multi-byte character are kept";
}

TEST(Strings, CaseMapping) {
  EXPECT_EQ(UpperCase("müller"), "MüLLER") << "ASCII letters only";
  EXPECT_EQ(LowerCase("MÜLLER"), "mÜller");
  const struct {
    const char* Lower;
    const char* Upper;
  } pairs[] = {
      {"müller", "MÜLLER"}, {"łukasz", "ŁUKASZ"},       {"žluťoučký", "ŽLUŤOUČKÝ"},
      {"αβγ άέ", "ΑΒΓ ΆΈ"}, {"привет ёж", "ПРИВЕТ ЁЖ"}, {"abc 123 日本", "ABC 123 日本"},
  };
  // Each pair is checked both ways, so a new row must map back to itself.
  for (const auto& p : pairs) {
    EXPECT_EQ(AnsiUpperCase(p.Lower), p.Upper);
    EXPECT_EQ(AnsiLowerCase(p.Upper), p.Lower);
  }
  // ß has no one-to-one capital and stays, while ÿ maps to Ÿ, which lies outside Latin-1.
  EXPECT_EQ(AnsiUpperCase("straße ÿ"), "STRAßE Ÿ");
}

TEST(Strings, CompareTextIgnoresAsciiCase) {
  EXPECT_EQ(CompareText("Abc", "aBC"), 0);
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  // When one text is a prefix of the other, the longer sorts later.
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_LT(CompareText("", "a"), 0);
  EXPECT_TRUE(SameText("Korvane4", "KORVANE4"));
  EXPECT_FALSE(SameText("Müller", "MÜLLER")) << "only ASCII letters fold";
  EXPECT_FALSE(SameText("ab", "abc"));
}

TEST(Strings, QuotedStrDoublesQuotes) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
}

TEST(EParserError, KeepsThePlaceApartFromTheReason) {
  const EParserError e("Unknown property", "Form1.dfm", 3, 7);
  EXPECT_EQ(e.Message(), "Form1.dfm:3:7: Unknown property");
  EXPECT_EQ(e.Reason(), "Unknown property");
  EXPECT_EQ(e.FileName(), "Form1.dfm");
  EXPECT_EQ(e.Line(), 3);
  EXPECT_EQ(e.Column(), 7);
  // A column of 0 means none is known, and it is left out of the message.
  EXPECT_EQ(EParserError("bad line", "app.rc", 4, 0).Message(), "app.rc:4: bad line");
}

} // namespace
