// MaskText.h - the text model of the masked edit: the edit-mask syntax and every
// change that editing makes to the text, with no window behind it.
//
// TCustomMaskEdit keeps its text, caret and selection here and only calls this
// model; it paints what the model holds. Every change of text ends in one private
// function (Apply), so no path changes the text behind the control's back.
//
// The model also serves an edit without a mask (GetMasked false): it then holds a
// plain text and inserts what is typed, limited by MaxLength. So the masked edit
// has one path for its text whatever the mask, instead of handing plain editing
// to someone else and keeping two copies of the text.
//
// Mask syntax. A mask has up to three fields separated by ';': the mask itself,
// the save-literals flag ('0' = Text holds neither literals nor blanks; anything
// else or missing = Text holds them) and the blank character (default '_').
//   !   anywhere: Text drops the blanks of unfilled positions at the front rather
//       than at the end, and SetText right-justifies the value to match
//   >   following letters upper case, until < or <>
//   <   following letters lower case;  <> no case conversion
//   \   the next character is a literal
//   L l letter, required / optional      (any Unicode letter)
//   A a letter or digit, required / optional
//   C c any character, required / optional
//   0 9 digit, required / optional
//   #   digit, '+' or '-', optional
//   :   the time separator,  /  the date separator (of FormatSettings() when the
//       mask is set)
//   any other character is a literal.
// '!' and the case characters are not positions. All positions, lengths and
// selections count code points of EditText.
//
// Text and EditText. EditText is what is displayed: every literal in place and
// the blank character in each empty position; its length is the number of
// positions. Text is what the edit gives to its owner:
//   - save 1: EditText with each blank turned into a space, so the empty
//     "!99/99/00;1;_" gives "  /  /  " (what FormatMaskText gives too);
//   - save 0: only the characters of the positions; the empty positions at the
//     end (at the front with '!') are left out, the others become spaces.
// SetText(GetText()) gives back the same EditText; a space in a value put in
// through SetText leaves its position empty.
#pragma once

#include "SysUtils.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The error of a text that does not satisfy its mask; Position is the first
// position at fault, where the edit puts the caret before the report.
class EMaskValidateError : public EDBEditError {
public:
  explicit EMaskValidateError(int Position);
  int Position() const noexcept { return FPosition; }

private:
  int FPosition;
};

// What an editing operation did. Refused: nothing changed and the edit beeps
// (MessageBeep(0)).
enum class TEditResult { Changed, Unchanged, Refused };

enum class TCaretMove { Home, End, Left, Right };

class TEditMaskModel {
public:
  explicit TEditMaskModel(std::string_view EditMask = {});

  // A new mask; the current Text is put in again through it. The setters of
  // the text say whether EditText changed.
  TEditResult SetEditMask(std::string_view EditMask);
  const std::string& GetEditMask() const { return FEditMask; }
  // Counts the changes of the mask: positions counted under one mean
  // something else under another.
  std::uint64_t GetMaskVersion() const { return FMaskVersion; }
  bool GetMasked() const { return !FEditMask.empty(); }
  bool GetMaskSave() const { return FMaskSave; }
  Char GetMaskBlank() const { return FMaskBlank; }

  // Limits typing and pasting into a plain text (0 = no limit, in code points);
  // a mask limits the text to its positions and ignores it. Texts set by code
  // are kept whole: the limit is the user's, and a value given by code is
  // never cut unseen.
  int GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);

  std::string GetEditText() const;
  // EditText as code points, for a view that measures and paints it per character.
  const std::u32string& GetEditChars() const { return FText; }
  // Moves with every change of EditText, so that a view can keep what it
  // measured of the text until the text changes.
  std::uint64_t GetVersion() const { return FVersion; }
  // The characters at the start of EditText that its last change kept: a view
  // holding the text of the version before need look only at what follows.
  int GetKeptHead() const { return FKeptHead; }
  // Takes the text as it is, cut or padded with the empty mask to its length.
  TEditResult SetEditText(std::string_view Value);
  std::string GetText() const;
  // Puts a value in through the mask (see above); the case conversions apply,
  // characters that do not fit are kept for Validate to find.
  TEditResult SetText(std::string_view Value);
  // Changes the character in each filled editable position through Map (the
  // edit's CharCase), leaving literals, blanks and the positions that the mask
  // gives a case ('>', '<') as they are; a plain text has no such positions.
  void ConvertChars(const std::function<Char(Char)>& Map);

  // The selection as the edit shows it. With a mask the caret is a
  // one-character selection on its position (nothing at the end of the text).
  int GetSelStart() const;
  int GetSelLength() const;
  void SetSel(int Start, int Length);
  // Caret at Pos, moved forward to the next editable position.
  void SetCursor(int Pos);
  void SelectAll();
  // The two ends of the selection as the user made them (a drag to the left
  // leaves the caret before the anchor); Select sets both, clamped.
  int GetAnchor() const { return FAnchor; }
  int GetCaret() const { return FCaret; }
  void Select(int Anchor, int Caret) { Place(Anchor, Caret); }
  // Home, End, Left and Right; with a mask they stop on editable positions and
  // the end only. Extend (Shift) moves the caret and keeps the other end.
  void MoveCaret(TCaretMove Move, bool Extend);

  // A typed character. With a mask it overwrites the next editable position at
  // or after the caret (after clearing a selection) and the caret goes on to
  // the next editable position; a character that does not fit is refused.
  TEditResult TypeChar(Char C);
  // Clears the selection, or else the editable position before the caret, where
  // the caret then goes.
  TEditResult Backspace();
  // Clears the selection, or else the position at the caret.
  TEditResult Delete();
  // Empties the selection: the blank in each of its editable positions.
  TEditResult ClearSelection();
  // Puts a text in as if typed from the caret, stopping at the end of the mask;
  // a character equal to the literal it reaches passes that literal. One
  // character that does not fit refuses the whole paste, so that no half of a
  // value is taken for the whole. Without a mask: the first line of the text, cut to
  // MaxLength. With a mask, Map (the edit's CharCase) changes only what goes
  // into its positions: a character passes a literal as it stands or mapped.
  TEditResult Paste(std::string_view Value, const std::function<Char(Char)>& Map = nullptr);
  // Puts Tail at the end of a plain text, the caret at the start as SetText
  // leaves it; costs what Tail holds, not what the text does. A mask's
  // positions are fixed: refused there.
  TEditResult Append(std::u32string_view Tail);
  // Puts Chars in place of characters [From, To) of a plain text, the caret
  // at the start as SetText leaves it; costs a copy of the text after From,
  // not a decoding of the whole. A mask's positions are fixed: refused there.
  TEditResult Replace(int From, int To, std::u32string_view Chars);

  // The first position that does not satisfy the mask (a required position
  // empty, a character that does not fit, a literal changed), or -1.
  int Validate() const;
  // Validate, raising EMaskValidateError on a fault.
  void ValidateEdit() const;

private:
  enum class TPosKind : char { Literal, Letter, LetterOrDigit, AnyChar, Digit, DigitOrSign };
  enum class TCase : char { None, Upper, Lower };
  struct TMaskPos {
    TPosKind Kind;
    bool Required;
    TCase Case;
    Char Literal; // only for Literal
  };
  struct TPosClass {
    Char Code; // the mask character
    TPosKind Kind;
    bool Required;
  };
  static const TPosClass* FindPosClass(Char C);

  int Length() const { return int(FText.size()); }
  bool IsEditPos(int Pos) const;
  int NextEditPos(int Pos) const; // first editable at or after Pos, or Length()
  int PrevEditPos(int Pos) const; // last editable before Pos, or -1
  bool HasRange() const { return FAnchor != FCaret; }
  int SelEnd() const;
  bool Fits(const TMaskPos& P, Char C) const;
  Char Convert(const TMaskPos& P, Char C) const;
  bool IsEmpty(Char C) const { return C == FMaskBlank || C == U' '; }
  std::u32string EmptyText() const;
  void BlankSelection(std::u32string& Text) const;
  // Puts C, case converted, into Text at the editable position Pos; false when
  // it does not fit there.
  bool PutChar(std::u32string& Text, int Pos, Char C) const;
  void Place(int Anchor, int Caret);
  // The one function through which every change of text goes but Append and
  // Replace.
  // Text is swapped in: it comes back holding the text before.
  TEditResult Apply(std::u32string& Text, int Anchor, int Caret);
  // What both end with: the new version of a changed text, and the selection.
  void Commit(bool Changed, int KeptHead, int Anchor, int Caret);

  std::string FEditMask;
  std::vector<TMaskPos> FMask; // one entry a position
  bool FMaskSave = true;
  bool FReverse = false;
  Char FMaskBlank = U'_';
  int FMaxLength = 0;
  std::u32string FText;
  // What a text set by code is decoded into; after Apply it keeps the storage
  // of the text before, so that setting text after text allocates nothing.
  std::u32string FSpare;
  int FAnchor = 0; // the fixed end of the selection
  int FCaret = 0;  // the moving end; with a mask a character position or the end
  std::uint64_t FVersion = 1;
  std::uint64_t FMaskVersion = 0;
  int FKeptHead = 0;
};
