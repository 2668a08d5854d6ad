/*
 * Checks the UTF-8 layer that counts, cuts, decodes, encodes and compares text by code point while
 * storing bytes. Ill-formed input is never refused: each bad part becomes U+FFFD, and Length,
 * Decode, Offset, At and Equal must all see the same characters in it. Several tests therefore
 * hold one function against another as well as against literal results.
 */
#include "Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, CountsCodePointsNotBytes) {
  // A truncated but so far valid start is one part: E2 82 counts 1. A byte that cannot continue
  // its sequence starts a new part: A0 may not follow ED, so ED A0 80 counts 3.
  const struct {
    const char* Text;
    std::size_t Length;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"Müller", 6},
      {"Łukasz", 6},
      {"日本語", 3},
      {"\xF0\x9F\x98\x80", 1}, // one emoji, four bytes
      // Each maximal ill-formed part counts as one replaced code point.
      {"\xFF", 1},
      {"a\xC3", 2},    // cut short
      {"\xE2\x82", 1}, // three-byte sequence cut short
      {"\xE2\x82x", 2},
      {"\xC0\xAF", 2},         // overlong
      {"\xED\xA0\x80", 3},     // a surrogate
      {"\xF4\x90\x80\x80", 4}, // above U+10FFFF
      {"\x80\x80", 2},         // stray continuation bytes
  };
  for (const auto& c : cases) {
    // Printed through PrintToString so that ill-formed bytes appear escaped in a failure message.
    SCOPED_TRACE(testing::PrintToString(std::string(c.Text)));
    EXPECT_EQ(Utf8::Length(c.Text), c.Length);
    EXPECT_EQ(Utf8::Decode(c.Text).size(), c.Length) << "Decode agrees with Length";
    // The offset just past the last code point must be the size in bytes, bad bytes included.
    EXPECT_EQ(Utf8::Offset(c.Text, c.Length), std::string_view(c.Text).size());
  }
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  EXPECT_EQ(Utf8::Decode("a\xFF"
                         "b"),
            U"a\uFFFDb");
  EXPECT_EQ(Utf8::Decode("\xE2\x82x"), U"\uFFFDx");
  EXPECT_EQ(Utf8::At("\xC0\xAF", 1), U'\uFFFD');
}

// Decoding into a buffer that held a longer text leaves only the new one.
TEST(Utf8, DecodesIntoAKeptBuffer) {
  // The buffer lives across the loop, so each text is decoded over the previous result, the empty
  // one included.
  std::u32string out = U"a much longer text than the next";
  for (const char* text : {"d\xC3\xA9j\xC3\xA0", "a\xFF", "", "\xE2\x82xyz"}) {
    Utf8::Decode(text, out);
    EXPECT_EQ(out, Utf8::Decode(text)) << text;
  }
}

TEST(Utf8, CutsAtCodePoints) {
  EXPECT_EQ(Utf8::Truncate("Müller", 2), "Mü");
  EXPECT_EQ(Utf8::Truncate("Łukasz", 1), "Ł");
  EXPECT_EQ(Utf8::Truncate("Łukasz", 0), "");
  EXPECT_EQ(Utf8::Truncate("Łukasz", 99), "Łukasz");
  EXPECT_EQ(Utf8::Copy("Łukasz", 1, 3), "uka");
  EXPECT_EQ(Utf8::Copy("Müller", 1, 2), "ül");
  // A count running past the end is clipped, and a start past the end gives an empty text.
  EXPECT_EQ(Utf8::Copy("Müller", 4, 99), "er");
  EXPECT_EQ(Utf8::Copy("Müller", 9, 1), "");
  // "M" takes one byte and "ü" two, so the third character starts at byte 3; an index past the end
  // gives the full size, 7.
  EXPECT_EQ(Utf8::Offset("Müller", 2), 3u);
  EXPECT_EQ(Utf8::Offset("Müller", 99), 7u);
  EXPECT_EQ(Utf8::At("Łukasz", 0), U'Ł');
  EXPECT_EQ(Utf8::At("Müller", 1), U'ü');
  // Index 6 is the first past the six characters, and reads as a null character.
  EXPECT_EQ(Utf8::At("Müller", 6), U'\0');
}

TEST(Utf8, EncodesEveryCodePointAndReadsItBack) {
  // The characters take 1, 2, 2, 3, 4 and 4 bytes, so each encoded length occurs, up to the
  // highest code point.
  const std::u32string text = U"A\u00FC\u0141\u20AC\U0001F600\U0010FFFF";
  EXPECT_EQ(Utf8::Encode(text), "A\xC3\xBC\xC5\x81\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
  EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
  EXPECT_EQ(Utf8::Encode(Char(0xD800)), "\xEF\xBF\xBD") << "a surrogate is no character";
  EXPECT_EQ(Utf8::Encode(Char(0x110000)), "\xEF\xBF\xBD");
}

// Equal agrees with comparing the decoded text, whatever the lengths and bytes.
TEST(Utf8, EqualComparesAsDecoded) {
  const struct {
    const char* Text;
    std::u32string Chars;
  } cases[] = {
      {"", U""},
      {"M\xC3\xBCller", U"M\u00FCller"},
      {"M\xC3\xBCller", U"Muller"},
      {"abc", U"ab"},
      {"ab", U"abc"},
      {"a\xFF", U"a\uFFFD"},
      {"\xE2\x82", U""},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
  };
  // The expected answer is computed by Decode, so the table needs no verdicts; the two literal
  // checks after the loop catch an error both sides might share.
  for (const auto& c : cases)
    EXPECT_EQ(Utf8::Equal(c.Text, c.Chars), Utf8::Decode(c.Text) == c.Chars) << c.Text;
  EXPECT_TRUE(Utf8::Equal("M\xC3\xBCller", U"M\u00FCller"));
  EXPECT_FALSE(Utf8::Equal("abc", U"ab"));
}

TEST(Utf8, PrintableIsTheWidenedCharacterRange) {
  // The rows sit on the edges of the two control ranges, 0 to 31 and 127 to 0x9F, and just past
  // the last code point.
  const struct {
    Char C;
    bool Printable;
  } cases[] = {
      {0, false},   {9, false},   {31, false},   {32, true},      {U'A', true},
      {126, true},  {127, false}, {0x80, false}, {0x9F, false},   {0xA0, true},
      {U'ü', true}, {0xFF, true}, {U'Ł', true},  {0x1F600, true}, {0x110000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(unsigned(c.C));
    EXPECT_EQ(Utf8::IsPrintable(c.C), c.Printable);
  }
}

} // namespace
