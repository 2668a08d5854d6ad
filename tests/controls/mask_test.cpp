// The masked edit's text model: mask syntax, typing, Text and validation.
#include "KeptSettings.h"
#include "MaskText.h"
#include "Utf8.h"

#include <gtest/gtest.h>

namespace {

// Key codes inside a typed string; every other character is typed as it is.
#define BS "\b"
// These codes must match the cases in Play, which turns them back into calls on the model.
#define DEL "\x7f"
#define HOME "\x01"
#define LEFT "\x02"
#define RIGHT "\x06"
#define END "\x05"
// The marks are literals of their own, joined to the text only after escapes are read. Written as
// one literal, "\x16" followed by "cd" would take the letters as further hex digits.
#define PASTE(s) "\x16" s "\x16"

// Keeps the process's separators as they were, whatever a test sets.
class MaskTest : public ::testing::Test {
protected:
  // Fixes both separators, so that the expected texts do not depend on the settings of the
  // machine.
  void SetUp() override { Separators('/', ':'); }
  // Writes the process-wide settings. A model takes the separators when its mask is set, so call
  // this before building the model that should use them.
  void Separators(Char Date, Char Time) {
    FormatSettings().DateSeparator = Date;
    FormatSettings().TimeSeparator = Time;
  }
  TKeptSettings Saved;
};

// Runs a typed string; returns how many keys were refused.
int Play(TEditMaskModel& M, std::string_view Keys) {
  int Refused = 0;
  // Decoded first, so that a letter such as 'ü' is one key and not two bytes.
  const std::u32string K = Utf8::Decode(Keys);
  for (std::size_t I = 0; I < K.size(); ++I) {
    // Caret moves leave this as it is and so never count as refused, even when the caret cannot go
    // further.
    TEditResult R = TEditResult::Unchanged;
    switch (K[I]) {
    case U'\b':
      R = M.Backspace();
      break;
    case 0x7F:
      R = M.Delete();
      break;
    case 0x01:
      M.MoveCaret(TCaretMove::Home, false);
      break;
    case 0x02:
      M.MoveCaret(TCaretMove::Left, false);
      break;
    case 0x06:
      M.MoveCaret(TCaretMove::Right, false);
      break;
    case 0x05:
      M.MoveCaret(TCaretMove::End, false);
      break;
    case 0x16: {
      // The text between the two marks is pasted in one call. The closing mark must be there, as
      // PASTE ensures, because the loop goes on from its position.
      const std::size_t Close = K.find(0x16, I + 1);
      R = M.Paste(Utf8::Encode(K.substr(I + 1, Close - I - 1)));
      // Moves to the closing mark, which the loop then steps over; otherwise the pasted text would
      // be typed as well.
      I = Close;
      break;
    }
    default:
      R = M.TypeChar(K[I]);
      break;
    }
    // A refused paste counts once, however long it is.
    if (R == TEditResult::Refused) ++Refused;
  }
  return Refused;
}

// One typing session and the state it must leave. Positions count characters of the edit text,
// literals included, starting at 0.
struct TypingCase {
  const char* Mask;
  Char DateSep, TimeSep;
  const char* Keys;
  const char* EditText;
  // The value as code reads it: blanks come out as spaces, and a mask with save field 0 leaves out
  // the literals and the blanks at the end, or at the start if the mask begins with '!'.
  const char* Text;
  int Refused;  // keys refused
  int SelStart; // the caret afterwards
  // The first position at fault, or -1 if the text is valid. An empty '9' position is no fault and
  // an empty '0' position is one, so an empty "!99/99/00" gives 6.
  int Fault;    // Validate
};

// Lets the test framework print a failing row as readable text instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& OS, const TypingCase& C) {
  return OS << "mask \"" << C.Mask << "\" keys \"" << C.Keys << "\"";
}

// Typing overwrites, and the caret skips literals both ways. After "2812" it stands at 6; LEFT
// passes the '/' to 4, the '5' replaces the 2 there, and the caret moves on past the '/' to 6
// again, giving "28/15/__". Three BS after "2812" blank 4, 3 and 1 and leave the caret at 1.
const TypingCase TypingCases[] = {
    // The demonstration's date mask, under two date separators.
    {"!99/99/00;1;_", '/', ':', "", "__/__/__", "  /  /  ", 0, 0, 6},
    {"!99/99/00;1;_", '/', ':', "281288", "28/12/88", "28/12/88", 0, 8, -1},
    {"!99/99/00;1;_", '-', ':', "281288", "28-12-88", "28-12-88", 0, 8, -1},
    {"!99/99/00;1;_", '/', ':', "1", "1_/__/__", "1 /  /  ", 0, 1, 6},
    {"!99/99/00;1;_", '/', ':', "2a8", "28/__/__", "28/  /  ", 1, 3, 6},
    {"!99/99/00;1;_", '/', ':', "28" BS, "2_/__/__", "2 /  /  ", 0, 1, 6},
    {"!99/99/00;1;_", '/', ':', "2812" BS BS BS, "2_/__/__", "2 /  /  ", 0, 1, 6},
    {"!99/99/00;1;_", '/', ':', "281288" HOME "3", "38/12/88", "38/12/88", 0, 1, -1},
    {"!99/99/00;1;_", '/', ':', "2812" LEFT "5", "28/15/__", "28/15/  ", 0, 6, 6},
    {"!99/99/00;1;_", '/', ':', "281288" END "9", "28/12/88", "28/12/88", 1, 8, -1},
    {"!99/99/00;1;_", '/', ':', BS HOME LEFT DEL, "__/__/__", "  /  /  ", 0, 0, 6},
    // Save 0: neither literals nor trailing blanks in Text; inner blanks are spaces.
    {"000;0;_", '/', ':', "12", "12_", "12", 0, 2, 2},
    {"000;0;_", '/', ':', "1" RIGHT "3", "1_3", "1 3", 0, 3, 1},
    {"000;0;_", '/', ':', "123" HOME DEL, "_23", " 23", 0, 0, 0},
    {"000;0;_", '/', ':', "123" LEFT LEFT RIGHT RIGHT RIGHT BS, "12_", "12", 0, 2, 2},
    {"!000;0;_", '/', ':', RIGHT "12", "_12", "12", 0, 3, 0},
    // Case conversion.
    {">LL<ll", '/', ':', "abCD", "ABcd", "ABcd", 0, 4, -1},
    {">LL<ll", '/', ':', "ab1", "AB__", "AB  ", 1, 2, -1},
    {">L<>LL<L", '/', ':', "abCD", "AbCd", "AbCd", 0, 4, -1},
    // Escaped literals and several fields.
    {"\\(999\\) 000-0000;0;_", '/', ':', "5551234567", "(555) 123-4567", "5551234567", 0, 14, -1},
    {"\\(999\\) 000-0000;0;_", '/', ':', "12", "(12_) ___-____", "12", 0, 3, 6},
    {"99\\;99", '/', ':', "1234", "12;34", "12;34", 0, 5, -1},
    // ':' is the time separator.
    {"99:99", '/', '.', "1230", "12.30", "12.30", 0, 5, -1},
    {"99:99", '/', ':', "1230", "12:30", "12:30", 0, 5, -1},
    {"AAAA", '/', ':', "a1B2", "a1B2", "a1B2", 0, 4, -1},
    {"AAAA", '/', ':', "a-", "a___", "a   ", 1, 1, 1},
    {"#99", '/', ':', "+12", "+12", "+12", 0, 3, -1},
    {"#99", '/', ':', "-", "-__", "-  ", 0, 1, -1},
    {"#99", '/', ':', "x", "___", "   ", 1, 0, -1},
    {"0000;1; ", '/', ':', "12", "12  ", "12  ", 0, 2, 2},
    {"cc", '/', ':', "a ", "a ", "a ", 0, 2, -1},
    // Paste: literals in the text pass the mask's literals; the end stops it;
    // one character that does not fit refuses the whole paste.
    {"!99/99/00;1;_", '/', ':', PASTE("28/12/88"), "28/12/88", "28/12/88", 0, 8, -1},
    {"!99/99/00;1;_", '/', ':', PASTE("281288"), "28/12/88", "28/12/88", 0, 8, -1},
    {"!99/99/00;1;_", '/', ':', "1" PASTE("2/3"), "12/3_/__", "12/3 /  ", 0, 4, 6},
    {"!99/99/00;1;_", '/', ':', "1" PASTE("2x3"), "1_/__/__", "1 /  /  ", 1, 1, 6},
    {"000;0;_", '/', ':', PASTE("12345"), "123", "123", 0, 3, -1},
    {"\\(999\\) 000-0000;0;_", '/', ':', PASTE("(555) 123-4567"), "(555) 123-4567", "5551234567", 0,
     14, -1},
    // Letters of any script, counted by code point.
    {">L<lllll", '/', ':', "müller", "Müller", "Müller", 0, 6, -1},
    {">Lll<llllll", '/', ':', "łukasz", "ŁUKasz___", "ŁUKasz   ", 0, 6, -1},
    {"CCCCCC", '/', ':', "Łukasz!", "Łukasz", "Łukasz", 1, 6, -1},
    {"CCCCCC", '/', ':', "Łu" BS BS "Mü", "Mü____", "Mü    ", 0, 2, 2},
    {"LL0", '/', ':', "中文1", "中文1", "中文1", 0, 3, -1},
    {"LL0", '/', ':', "ü1", "ü__", "ü  ", 1, 1, 1},
    // No mask: a plain text, typed in insert mode.
    {"", '/', ':', "abc" LEFT "X", "abXc", "abXc", 0, 3, -1},
    {"", '/', ':', "abc" BS HOME DEL, "b", "b", 0, 0, -1},
    {"", '/', ':', "ab" PASTE("cd\r\nef") "g", "abcdg", "abcdg", 0, 5, -1},
};

// WithParamInterface adds only the parameter, so the fixture keeps the separator handling of
// MaskTest without a second test base class.
class MaskTyping : public MaskTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(MaskTyping, GivesEditTextTextAndValidation) {
  const TypingCase& C = GetParam();
  // Must come before the model is built, or the row's separators would not reach its mask.
  Separators(C.DateSep, C.TimeSep);
  TEditMaskModel M(C.Mask);
  EXPECT_EQ(Play(M, C.Keys), C.Refused);
  EXPECT_EQ(M.GetEditText(), C.EditText);
  EXPECT_EQ(M.GetText(), C.Text);
  EXPECT_EQ(M.GetSelStart(), C.SelStart);
  EXPECT_EQ(M.Validate(), C.Fault);
}

// Without this the parameterized test would have no rows to run; each row becomes a test of its
// own.
INSTANTIATE_TEST_SUITE_P(Table, MaskTyping, ::testing::ValuesIn(TypingCases));

// A value set by code, with what is then shown and what is read back.
struct SetTextCase {
  const char* Mask;
  const char* Value;
  const char* EditText;
  const char* Text;
};

std::ostream& operator<<(std::ostream& OS, const SetTextCase& C) {
  return OS << "mask \"" << C.Mask << "\" value \"" << C.Value << "\"";
}

// With '!' a short field is filled from the right: "1/2/88" gives "_1/_2/88", but "1_/2_/88"
// without it. A value too long loses its start with '!' ("12345" gives "345") and its end
// otherwise ("123"). Setting is also less strict than typing: the "A" is put into a digit
// position.
const SetTextCase SetTextCases[] = {
    {"!99/99/00;1;_", "28/12/88", "28/12/88", "28/12/88"},
    {"!99/99/00;1;_", "1/2/88", "_1/_2/88", " 1/ 2/88"},
    {"!99/99/00;1;_", "  /  /  ", "__/__/__", "  /  /  "},
    {"!99/99/00;1;_", "281288", "28/12/88", "28/12/88"},
    {"99/99/00;1;_", "1/2/88", "1_/2_/88", "1 /2 /88"},
    {"!99/99/00;1;_", "", "__/__/__", "  /  /  "},
    {"000;0;_", "12", "12_", "12"},
    {"000;0;_", "1 3", "1_3", "1 3"},
    {"000;0;_", "12345", "123", "123"},
    {"!999;0;_", "12", "_12", "12"},
    {"!999;0;_", "12345", "345", "345"},
    {">LL<ll", "abCD", "ABcd", "ABcd"},
    {"\\(999\\) 000-0000;0;_", "5551234567", "(555) 123-4567", "5551234567"},
    {"\\(999\\) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567", "(555) 123-4567"},
    // A field's own character equal to the literal after it: an empty
    // position (a space) before a space literal, a '-' before a '-'.
    {"0C F00", "A", "A_ F__", "A  F  "},
    {"cc-cc", "a--bb", "a--bb", "a--bb"},
    {"CCCCCC", "Łukasz", "Łukasz", "Łukasz"},
    {"", "as it is", "as it is", "as it is"},
};

class MaskSetText : public MaskTest, public ::testing::WithParamInterface<SetTextCase> {};

TEST_P(MaskSetText, PutsTheValueThroughTheMaskAndReadsItBack) {
  const SetTextCase& C = GetParam();
  TEditMaskModel M(C.Mask);
  M.SetText(C.Value);
  EXPECT_EQ(M.GetEditText(), C.EditText);
  EXPECT_EQ(M.GetText(), C.Text);
  // A second model given the first one's Text must show the same, so Text loses nothing that
  // matters. For "!999;0;_" the value "12" is shown as "_12" and read as "12", which the second
  // model pads on the left again.
  TEditMaskModel Back(C.Mask);
  Back.SetText(M.GetText());
  EXPECT_EQ(Back.GetEditText(), M.GetEditText());
}

INSTANTIATE_TEST_SUITE_P(Table, MaskSetText, ::testing::ValuesIn(SetTextCases));

TEST_F(MaskTest, MaskFieldsGiveSaveFlagAndBlank) {
  // With no fields after the mask, literals are saved and the blank is '_'.
  TEditMaskModel Defaults("000");
  EXPECT_TRUE(Defaults.GetMasked());
  EXPECT_TRUE(Defaults.GetMaskSave());
  EXPECT_EQ(Defaults.GetMaskBlank(), U'_');
  TEditMaskModel NoSave("000;0;*");
  EXPECT_FALSE(NoSave.GetMaskSave());
  EXPECT_EQ(NoSave.GetMaskBlank(), U'*');
  EXPECT_EQ(NoSave.GetEditText(), "***");
  // A blank field that is there but empty also falls back to '_'.
  TEditMaskModel EmptyBlank("00;1;");
  EXPECT_EQ(EmptyBlank.GetEditText(), "__");
  TEditMaskModel Plain("");
  EXPECT_FALSE(Plain.GetMasked());
  EXPECT_EQ(Plain.GetEditText(), "");
}

TEST_F(MaskTest, SeparatorsAreTakenWhenTheMaskIsSet) {
  Separators('.', ':');
  TEditMaskModel M("!99/99/00;1;_");
  // Changed after M has its mask, so M keeps the dots; only the model built at the end picks up
  // the dashes.
  Separators('-', ':');
  Play(M, "010203");
  EXPECT_EQ(M.GetEditText(), "01.02.03");
  EXPECT_EQ(TEditMaskModel("!99/99/00;1;_").GetEditText(), "__-__-__");
}

TEST_F(MaskTest, SetEditTextTakesRawTextCutOrPadded) {
  TEditMaskModel M("!99/99/00;1;_");
  // The mask has 8 characters, so the last two of these 10 are cut off.
  EXPECT_EQ(M.SetEditText("12/28/1988"), TEditResult::Changed);
  EXPECT_EQ(M.GetEditText(), "12/28/19");
  EXPECT_EQ(M.SetEditText("12/28/19xx"), TEditResult::Unchanged) << "cut to the same text";
  // A short text is filled up from the mask, literals included, not with blanks alone.
  EXPECT_EQ(M.SetEditText("1"), TEditResult::Changed);
  EXPECT_EQ(M.GetEditText(), "1_/__/__");
  M.SetEditText("");
  EXPECT_EQ(M.GetEditText(), "__/__/__");
  // Raw text is stored without a check against the mask. Validate finds the fault afterwards, here
  // the 'M' where a digit belongs.
  M.SetEditText("Mx/ab/88");
  EXPECT_EQ(M.GetEditText(), "Mx/ab/88");
  EXPECT_EQ(M.Validate(), 0);
}

TEST_F(MaskTest, ValidateFindsChangedLiteralsAndWrongCharacters) {
  TEditMaskModel M("!99/99/00;1;_");
  M.SetEditText("12-28-88");
  // The digits fit, but the '-' at 2 stands where the mask has '/'.
  EXPECT_EQ(M.Validate(), 2);
  M.SetEditText("  /  /88"); // spaces count as empty positions
  // Day and month may be empty, since their positions are '9'; the year has both its required
  // digits.
  EXPECT_EQ(M.Validate(), -1);
  M.SetEditText("  /  /8 ");
  EXPECT_EQ(M.Validate(), 7);
}

TEST_F(MaskTest, ValidateEditRaisesTheMaskErrorWithThePosition) {
  TEditMaskModel M("\\(999\\) 000-0000;0;_");
  Play(M, "555123");
  try {
    M.ValidateEdit();
    FAIL() << "no error raised";
  } catch (const EMaskValidateError& E) {
    // The text is "(555) 123-____": the bracket is 0, the second group covers 6 to 8, the '-' is 9
    // and the first missing digit is 10.
    EXPECT_EQ(E.Position(), 10);
    EXPECT_STREQ(E.what(), "Invalid input value.  Use escape key to abandon changes");
  }
  // The same error can be caught as EDBEditError, and validating again raises again, as the text
  // is still incomplete.
  EXPECT_THROW(M.ValidateEdit(), EDBEditError);
  Play(M, "4567");
  EXPECT_NO_THROW(M.ValidateEdit());
}

TEST_F(MaskTest, CursorIsOneCharacterOnAnEditablePosition) {
  TEditMaskModel M("\\(999\\) 000-0000;0;_");
  // Position 0 is the literal '(', so the caret starts on the first digit position, which is shown
  // selected.
  EXPECT_EQ(M.GetSelStart(), 1);
  EXPECT_EQ(M.GetSelLength(), 1);
  M.SetCursor(0);
  EXPECT_EQ(M.GetSelStart(), 1);
  M.SetCursor(4);
  // Position 4 is ')' and 5 is a space, so the caret goes forward to 6.
  EXPECT_EQ(M.GetSelStart(), 6);
  EXPECT_EQ(M.GetSelLength(), 1);
  M.SetCursor(99);
  // Beyond the text the caret stops at the end, where there is no character left to select.
  EXPECT_EQ(M.GetSelStart(), 14);
  EXPECT_EQ(M.GetSelLength(), 0);
  M.SetSel(9, 1); // a click on the literal '-'
  EXPECT_EQ(M.GetSelStart(), 10);
  M.MoveCaret(TCaretMove::Home, false);
  EXPECT_EQ(M.GetSelStart(), 1);
}

TEST_F(MaskTest, ShiftExtendsAndTypingClearsTheSelectionFirst) {
  TEditMaskModel M("!99/99/00;1;_");
  M.SetText("28/12/88");
  M.MoveCaret(TCaretMove::Right, true);
  M.MoveCaret(TCaretMove::Right, true);
  EXPECT_EQ(M.GetSelStart(), 0);
  // The selection starts as the one character at 0. The first step adds position 1, the second
  // crosses the '/' to 3, so four characters are covered.
  EXPECT_EQ(M.GetSelLength(), 4);
  EXPECT_EQ(M.TypeChar(U'x'), TEditResult::Refused);
  EXPECT_EQ(M.GetEditText(), "28/12/88"); // a refused key clears nothing
  EXPECT_EQ(M.TypeChar(U'5'), TEditResult::Changed);
  // The selected digits at 0, 1 and 3 are blanked, the '/' between them stays, and the 5 goes into
  // the first position.
  EXPECT_EQ(M.GetEditText(), "5_/_2/88");
  EXPECT_EQ(M.GetSelStart(), 1);
  M.MoveCaret(TCaretMove::End, false);
  M.MoveCaret(TCaretMove::Left, true);
  EXPECT_EQ(M.GetSelStart(), 7);
  EXPECT_EQ(M.GetSelLength(), 1);
  EXPECT_EQ(M.Backspace(), TEditResult::Changed); // clears the selected character
  EXPECT_EQ(M.GetEditText(), "5_/_2/8_");
  M.SelectAll();
  // The selection counts the literals too, yet deleting it blanks only the digits.
  EXPECT_EQ(M.GetSelLength(), 8);
  EXPECT_EQ(M.Delete(), TEditResult::Changed);
  EXPECT_EQ(M.GetEditText(), "__/__/__");
  EXPECT_EQ(M.GetSelStart(), 0);
  // All positions are blank already, so there is nothing to report as changed.
  EXPECT_EQ(M.Delete(), TEditResult::Unchanged);
}

TEST_F(MaskTest, ChangingTheMaskKeepsTheText) {
  TEditMaskModel M;
  EXPECT_EQ(M.SetText("28/12/88"), TEditResult::Changed);
  EXPECT_EQ(M.SetText("28/12/88"), TEditResult::Unchanged);
  // The result tells whether the shown text changed, not whether the mask did. The slashes of the
  // plain text already match the mask's literals.
  EXPECT_EQ(M.SetEditMask("!99/99/00;1;_"), TEditResult::Unchanged);
  EXPECT_EQ(M.GetEditText(), "28/12/88");
  M.SetEditMask("");
  EXPECT_FALSE(M.GetMasked());
  // Removing the mask leaves the literals behind as ordinary characters.
  EXPECT_EQ(M.GetEditText(), "28/12/88");
  // A mask shorter than the text takes what fits its positions.
  EXPECT_EQ(M.SetEditMask("99;1;_"), TEditResult::Changed);
  EXPECT_EQ(M.GetEditText(), "28");
}

TEST_F(MaskTest, PlainTextHonoursMaxLengthInCodePoints) {
  TEditMaskModel M;
  M.SetMaxLength(4);
  // The four letters take 7 bytes in UTF-8 and still fit a limit of 4; only the 'x' is refused.
  EXPECT_EQ(Play(M, "Łódźx"), 1);
  EXPECT_EQ(M.GetEditText(), "Łódź");
  M.SetSel(1, 2);
  EXPECT_EQ(M.GetSelLength(), 2);
  // Replacing the 2 selected characters leaves room for 2, so "ab" goes in and the 'c' is dropped.
  // Unlike a masked paste, one that is too long is cut and not refused.
  EXPECT_EQ(M.Paste("abc"), TEditResult::Changed);
  EXPECT_EQ(M.GetEditText(), "Łabź"); // cut to the room left
  EXPECT_EQ(M.GetSelStart(), 3);
  M.SetText("longer than four");
  EXPECT_EQ(M.GetText(), "longer than four"); // code keeps its text whole
  // Zero means no limit, so typing works again although the text is already longer than four.
  M.SetMaxLength(0);
  M.MoveCaret(TCaretMove::End, false);
  EXPECT_EQ(M.TypeChar(U'!'), TEditResult::Changed);
  EXPECT_EQ(M.GetText(), "longer than four!");
}

// An append keeps the text before it (and says how much, for a view that
// measured it), goes past MaxLength as code's text does and puts the caret at
// the start; another change keeps nothing it can vouch for.
TEST_F(MaskTest, AppendKeepsTheHeadWholeAndSaysSo) {
  TEditMaskModel M;
  M.SetMaxLength(4);
  M.SetText("ab");
  // Puts the caret away from 0, so that the check below shows the append moving it.
  M.SetCursor(1);
  const std::uint64_t v = M.GetVersion();
  EXPECT_EQ(M.Append(U"cdéf"), TEditResult::Changed);
  EXPECT_EQ(M.GetText(), "abcdéf");
  EXPECT_EQ(M.GetVersion(), v + 1);
  // The two characters of "ab", counted as they were before the append.
  EXPECT_EQ(M.GetKeptHead(), 2);
  EXPECT_EQ(M.GetSelStart(), 0);
  EXPECT_EQ(M.GetSelLength(), 0);
  EXPECT_EQ(M.Append(U""), TEditResult::Unchanged);
  EXPECT_EQ(M.GetVersion(), v + 1);
  EXPECT_EQ(M.GetKeptHead(), 2); // still of the version it holds
  M.SetText("abcdéfg");
  // The new text does begin with the old one, but SetText does not claim so; only an append
  // reports a kept head.
  EXPECT_EQ(M.GetKeptHead(), 0);
  M.SetEditMask("99;1;_");
  const std::string masked = M.GetEditText();
  // The positions of a mask are fixed, so there is no end to append to and the text stays as it
  // was.
  EXPECT_EQ(M.Append(U"1"), TEditResult::Refused);
  EXPECT_EQ(M.GetEditText(), masked);
}

TEST_F(MaskTest, PlainSelectionMovesLikeAnEdit) {
  TEditMaskModel M;
  M.SetText("abcdef");
  M.SetCursor(2);
  // Without a mask the caret stands between characters and selects none by itself.
  EXPECT_EQ(M.GetSelLength(), 0);
  M.MoveCaret(TCaretMove::Right, true);
  M.MoveCaret(TCaretMove::Right, true);
  EXPECT_EQ(M.GetSelStart(), 2);
  EXPECT_EQ(M.GetSelLength(), 2);
  M.MoveCaret(TCaretMove::Left, false); // collapses to the start
  EXPECT_EQ(M.GetSelStart(), 2);
  EXPECT_EQ(M.GetSelLength(), 0);
  M.MoveCaret(TCaretMove::Home, true);
  EXPECT_EQ(M.GetSelStart(), 0);
  // Extending from the caret at 2 back to the start selects "ab", which ClearSelection then
  // removes.
  EXPECT_EQ(M.GetSelLength(), 2);
  EXPECT_EQ(M.ClearSelection(), TEditResult::Changed);
  EXPECT_EQ(M.GetEditText(), "cdef");
}

} // namespace
