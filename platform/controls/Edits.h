// Edits.h - the edit controls: TCustomEdit and TEdit (one line of text),
// TCustomMemo and TMemo (several lines).
//
// An edit is a window of the edit kind: its default window procedure
// (DefaultWindowProc) is the edit's own behaviour. It paints the border, the
// text, the selection and the caret, takes typed characters, moves the caret
// with the keys and the mouse, and cuts, copies and pastes through the
// clipboard when it receives WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR. The keys
// that mean those operations (Ctrl+X/C/V, Shift+Delete, Ctrl+Insert,
// Shift+Insert) send the message to the control itself with Perform, so a
// subclass's handler of the message runs first. KeyDown and KeyPress (and so
// OnKeyDown, OnKeyPress) see each key before the window does; a handler that
// clears the key keeps it from the window.
//
// The text, the caret and the selection live in one text model
// (TEditMaskModel, without a mask here; the masked edit gives it one), and
// every change of either goes through ChangeText, which repaints, keeps the
// caret in view, tracks Modified and calls Change. Positions count code points.
//
// The border (bsSingle: a sunken 3D edge of two pixels with Ctl3D, else a
// one-pixel frame) lies outside the client area: the window draws it on
// WM_NCPAINT, and the client area is what is inside it.
//
// The window's read-only state (ReadOnly) refuses typing, Backspace, Delete,
// cut, paste and clear without a sound; the caret still moves and copying
// works. A character past MaxLength is refused with MessageBeep(0).
#pragma once

#include "Controls.h"
#include "MaskText.h"

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
KV_ENUM_TYPEINFO(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase");
// A memo shows no scroll bar, or a vertical one on its right edge.
enum TScrollStyle { ssNone, ssVertical };
KV_ENUM_TYPEINFO(TScrollStyle, "ssNone", "ssVertical");

class TCustomEdit : public TWinControl {
  KV_CLASS(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // Setting the text works as the window's WM_SETTEXT: the whole text is
  // replaced, the caret goes to the start, nothing is selected and Modified
  // clears.
  std::string GetText() const override;
  void SetText(const std::string& Value) override;

  int GetSelStart() const;
  void SetSelStart(int Value); // the caret there, nothing selected
  int GetSelLength() const;
  void SetSelLength(int Value); // from SelStart
  std::string GetSelText() const;
  // Replaces the selection, as the window does for code (ReadOnly does not
  // stop it); the change counts as the user's (Modified).
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection() { Perform(WM_CLEAR, 0, 0); }
  void CutToClipboard() { Perform(WM_CUT, 0, 0); }
  void CopyToClipboard() { Perform(WM_COPY, 0, 0); }
  void PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }
  void Clear() { SetText(""); }

  // Set when the user changes the text; code clears it, and so does SetText.
  bool GetModified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  // The edit window's own read-only state.
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // The most code points typing and pasting leave in the text; 0: no limit.
  Integer GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer Value);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  // Shown in place of each character; 0: the text itself. Copying and cutting
  // from a password edit do nothing.
  Char GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char Value);
  // True: the whole text is selected when the focus enters by keyboard.
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  // True (with bsSingle): the height follows the font, text height + 8.
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

  UINT GetDlgCode() const override;
  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;
  void Loaded() override;
  void WriteState(TStateWriter& Writer) const override;

protected:
  // The characters the text holds at most, longer text cut; 0: no limit. A
  // single-line edit's text is a short string.
  virtual std::size_t TextCapacity() const { return Profile::ShortStringMax; }
  std::string Capped(std::string_view Text) const;
  bool HoldsText(std::string_view Text) const; // whether GetText is Text
  // Called after every change of the text, whoever made it; fires OnChange.
  virtual void Change();
  // The edit kind of window.
  void DefaultWindowProc(TMessage& Message) override;
  // The text lives in the control, so the edit's default behaviour works
  // before its window exists (ClearSelection on a form not shown yet).
  void DefaultHandler(TMessage& Message) override { DefaultWindowProc(Message); }
  // A paint that a subclass makes itself leaves no record of what it showed.
  void WndProc(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;

  enum class TChangeKind {
    User,  // the user's editing: Modified is set when the text changed
    Code,  // WM_SETTEXT: Modified clears
    Format // the text put in again (a new mask, case or limit): Modified stays
  };
  // The one function through which the text and the selection change: Op
  // edits the model and says what it did. A refused edit beeps
  // (MessageBeep(0)); a change repaints, keeps the caret in view and calls
  // Change.
  TEditResult ChangeText(const std::function<TEditResult(TEditMaskModel&)>& Op, TChangeKind Kind);
  const TEditMaskModel& Model() const { return FModel; }
  // Text set by code at the end of the text: what SetText(GetText() + Value)
  // does, costing what Value holds rather than what the text does.
  void AppendText(std::string_view Value);
  // Text set by code in place of characters [From, To) of the text: what
  // SetText of the text so changed does, costing a copy of the text rather
  // than a decoding of it.
  void ReplaceText(int From, int To, std::string_view Value);
  // The case conversion of CharCase.
  std::string ConvertCase(std::string_view S) const;
  Char ConvertCase(Char C) const;
  // Puts Value in as a mask's text, in the case of CharCase: the mask reads the
  // value first, matching its literals as they stand, and then only the
  // characters of its positions change case, so a literal letter stays as the
  // mask has it.
  TEditResult PutMaskedText(TEditMaskModel& M, std::string_view Value) const;
  // Puts the text it holds in the case of CharCase again, as PutMaskedText
  // does with a mask: after CharCase or the mask changed.
  TEditResult RecaseText(TEditMaskModel& M) const;
  // Pastes Value at the caret in the case of CharCase; with a mask, as in
  // PutMaskedText, only what goes into its positions changes case.
  TEditResult PasteText(TEditMaskModel& M, std::string_view Value) const;

  // The multi-line kind of edit window (the memo sets these).
  bool FMultiLine = false;
  bool FWordWrap = false;
  TScrollStyle FScrollBars = ssNone;
  void LayoutChanged();   // after a change of the layout settings
  TRect TextRect() const; // where the text is drawn, scroll bar excluded

  // What the window does with a key or a character that KeyDown and
  // KeyPress left to it, by what the key does. A typed character (CharDefault)
  // goes in in place of the selection; Ctrl+C, Ctrl+V and Ctrl+X copy, paste
  // and cut; Enter and Tab type nothing into one line.
  virtual void CharDefault(Char C);
  // Puts the clipboard's text in at the caret (WM_PASTE on an editable text).
  virtual void PasteDefault(const std::string& Text);
  // Home, End, Left and Right, with Shift extending the selection.
  virtual void CaretKey(Word Key, bool Shift, bool Ctrl);
  // Up, Down, Page Up and Page Down, with Shift extending the selection.
  virtual void LineKey(Word Key, bool Shift);
  // Where Home, End, Left or Right moves the caret over the display text:
  // by characters (a line break as one) or, with Ctrl, by words and to the
  // text's ends; Home and End without Ctrl to the ends of the caret's line.
  int TextMoveTarget(Word Key, bool Shift, bool Ctrl) const;
  // The character of line Line (clamped to the lines) nearest X pixels from
  // the line's start.
  int PosInLine(int Line, int X) const;
  void MoveCaretTo(int Pos, bool Extend);
  // Inserts what the user typed or pasted in place of the selection.
  void InsertText(std::u32string Text);
  bool Editable() const { return !FReadOnly; }

  // One line as shown: characters [Start, End) of the display text, the next
  // line starting at Next (after the line break, or where a long line wraps).
  // The characters before Scanned decided where the line ends: a change at or
  // after Scanned leaves it as it is.
  struct TLine {
    int Start, End, Next, Scanned;
  };
  // The lines of the display text, kept until the text, the width or the
  // wrapping changes; after a change only the lines it reached are laid out
  // again, so typing into a long text costs what typing into a short one does.
  const std::vector<TLine>& Lines() const;
  static int LineOf(const std::vector<TLine>& Lines, int Pos);
  int TextWidth(int From, int To) const; // of the display text's characters [From, To)
  int VisibleLines() const;

private:
  // What the last measuring found changed: characters [Head, OldEnd) of the
  // text at version From became [Head, NewEnd).
  struct TTextChange {
    std::uint64_t From = 0;
    bool Known = false;
    int Head = 0, OldEnd = 0, NewEnd = 0;
  };
  static std::array<int, 256> MakeUnmeasured() {
    std::array<int, 256> a;
    a.fill(-1);
    return a;
  }
  // Where a character's ink lies from the pen, on either side: Left is
  // negative where it reaches into the character before.
  struct TInk {
    int Left = 0, Right = 0;
  };
  // The text as shown (the password character in place of each character).
  const std::u32string& DisplayText() const;
  // Lays out the display text into FLines from From, a line's start, to the
  // end; Resume, told each next line's start, may end the layout there.
  template <class F> void LayoutFrom(int From, int Avail, F&& Resume) const;
  // Widths in the font, from a per-character cache.
  int CharWidth(Char C) const;
  // The x of each character of the display text from its start, and of its
  // end (one more than the characters), kept until the text changes.
  const std::vector<int>& Offsets() const;
  int LineHeight() const;
  int BorderWidth() const;
  TRect ScrollBarRect() const;
  int PosAt(int X, int Y) const;
  void ScrollCaretIntoView();
  void AdjustHeight();

  void Paint(HDC DC);
  void PaintBorder();
  // Invalidates what the window shows of its text that differs from what its
  // last paint showed: a new text repaints from its first character that
  // differs, the same look nothing.
  void InvalidateText();
  void RememberPainted(); // after a paint of the window itself
  TInk CharInk(Char C) const;
  // The window's frame follows BorderStyle and Ctl3D.
  void BorderChanged();
  void PaintScrollBar(int LineCount);
  // Delete and Insert edit and reach the clipboard; the caret keys move.
  void KeyDownDefault(Word Key, TShiftState Shift);
  void DeleteForward();
  void MouseDownDefault(TMessage& Message, bool Double);
  void ScrollBarClick(int Y);
  int WordStart(const std::u32string& Text, int Pos) const;
  int WordEnd(const std::u32string& Text, int Pos) const;

  TEditMaskModel FModel;
  bool FModified = false;
  bool FReadOnly = false;
  Integer FMaxLength = 0;
  TEditCharCase FCharCase = ecNormal;
  Char FPasswordChar = 0;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  TBorderStyle FBorderStyle = bsSingle;
  TNotifyEvent FOnChange;

  int FScrollX = 0;        // one line: pixels scrolled to the left
  int FTopLine = 0;        // several lines: the first line shown
  bool FSelecting = false; // the mouse went down in the text and holds the capture
  TCanvas* FCanvas;
  // Widths of the characters measured so far; cleared when the font changes.
  mutable std::array<int, 256> FLatinWidths = MakeUnmeasured();
  mutable std::unordered_map<Char, int> FWidths; // beyond Latin-1
  mutable int FLineHeight = 0;                   // 0: to be measured
  // The text last measured and its offsets: a key measures what it changed,
  // not the whole text again. Cleared with the widths.
  mutable std::u32string FMeasured;
  mutable std::vector<int> FOffsets;
  mutable std::uint64_t FMeasuredVersion = 0; // the model's version that FMeasured holds
  mutable Char FMeasuredPassword = 0;
  mutable TTextChange FChange;
  // The lines of the text at FLinesVersion laid out in FLinesAvail pixels (0:
  // not wrapped); FLinesValid clears with the widths.
  mutable std::vector<TLine> FLines;
  mutable bool FLinesValid = false;
  mutable std::uint64_t FLinesVersion = 0;
  mutable int FLinesAvail = 0;
  mutable std::u32string FShown;                // the display text of a password edit
  mutable std::unordered_map<Char, TInk> FInks; // measured when a change needs them

  // What the window's last paint showed of the text, and how.
  struct TPaintedText {
    bool Known = false;
    bool Focused = false, Enabled = false;
    TRect Area;
    int ScrollX = 0, SelStart = 0, SelEnd = 0, Caret = 0;
    std::u32string Text;
  };
  TPaintedText FPainted;
};

class TEdit : public TCustomEdit {
  KV_CLASS(TEdit, TCustomEdit)
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---- Memos ----------------------------------------------------------------------------
// The memo's text is the edit's text with CR LF between lines; Lines shows it
// as a list of those lines. Adding a string that holds CR LF adds several
// lines. Wrapping (WordWrap) changes only how lines are shown.
class TCustomMemo : public TCustomEdit {
  KV_CLASS(TCustomMemo, TCustomEdit)
public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // The text of the lines, those of a batch under way included.
  std::string GetText() const override;
  void SetText(const std::string& Value) override;
  TStrings* GetLines() const;
  void SetLines(TStrings* Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // Enter starts a new line (else it goes to the form: the default button).
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  // Tab is typed (else it moves the focus).
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }

  UINT GetDlgCode() const override;

protected:
  // A memo's content is no string parameter: in the 16-bit profile it holds
  // what the edit window holds, a 16-bit Integer's count of characters.
  std::size_t TextCapacity() const override { return Profile::Is16Bit ? MaxIntValue : 0; }
  void CharDefault(Char C) override;
  void PasteDefault(const std::string& Text) override;
  void CaretKey(Word Key, bool Shift, bool Ctrl) override;
  void LineKey(Word Key, bool Shift) override;

private:
  static constexpr std::size_t MaxIntValue = 32767;
  class TMemoStrings;
  // The memo's text is the edit's (its model); the lines are a view of it.
  TMemoStrings* FLines;
  bool FWantReturns = true;
  bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
  KV_CLASS(TMemo, TCustomMemo)
public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
