// Edits.cpp - the edit kind of window and the memo.
#include "Edits.h"

#include "Forms.h"
#include "ScrollBars.h"
#include "SysUtils.h"
#include "Utf8.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr int AutoSizeExtra = 8; // border and margins of a single-line edit around its text

// A canvas on the screen's context in a font, for measuring before or
// outside a paint.
class TScreenCanvas {
public:
  explicit TScreenCanvas(TFont* Font) : FDC(GetDC(0)) {
    FCanvas.SetHandle(FDC);
    FCanvas.SetFont(Font);
  }
  ~TScreenCanvas() {
    FCanvas.SetHandle(0);
    ReleaseDC(0, FDC);
  }
  TCanvas* operator->() { return &FCanvas; }

private:
  HDC FDC;
  TCanvas FCanvas;
};

bool IsBlank(Char C) {
  return C == U' ' || C == U'\t';
}
bool IsBreak(Char C) {
  return C == U'\r' || C == U'\n';
}

// The line of Text that starts at Start ends at its line break or at the
// text's end; the next starts after the break (CR LF, or a lone CR or LF).
struct TLineEnd {
  int End, Next;
};
TLineEnd LineEnd(const std::u32string& Text, int Start) {
  const int n = int(Text.size());
  int end = Start;
  while (end < n && !IsBreak(Text[std::size_t(end)]))
    ++end;
  int next = end;
  if (next < n)
    next += Text[std::size_t(next)] == U'\r' && next + 1 < n && Text[std::size_t(next) + 1] == U'\n'
                ? 2
                : 1;
  return TLineEnd{end, next};
}

// How many characters A and B share from their start, compared a block at a
// time; with FromEnd, from their ends, at most Limit.
std::size_t CommonRun(const std::u32string& A, const std::u32string& B, bool FromEnd,
                      std::size_t Limit) {
  constexpr std::size_t Block = 64;
  const std::size_t n = std::min({A.size(), B.size(), Limit});
  auto a = [&](std::size_t I) { return A.data() + (FromEnd ? A.size() - I : I); };
  auto b = [&](std::size_t I) { return B.data() + (FromEnd ? B.size() - I : I); };
  std::size_t i = 0;
  if (FromEnd) {
    while (i + Block <= n && std::memcmp(a(i + Block), b(i + Block), Block * sizeof(char32_t)) == 0)
      i += Block;
    while (i < n && *a(i + 1) == *b(i + 1))
      ++i;
  } else {
    while (i + Block <= n && std::memcmp(a(i), b(i), Block * sizeof(char32_t)) == 0)
      i += Block;
    while (i < n && *a(i) == *b(i))
      ++i;
  }
  return i;
}

// The code points before Pos that a caret move to the left passes: a line
// break of CR LF counts as one step.
int StepBack(const std::u32string& T, int Pos) {
  if (Pos <= 0) return 0;
  if (Pos >= 2 && T[Pos - 1] == U'\n' && T[Pos - 2] == U'\r') return Pos - 2;
  return Pos - 1;
}
int StepForward(const std::u32string& T, int Pos) {
  const int n = int(T.size());
  if (Pos >= n) return n;
  if (Pos + 1 < n && T[Pos] == U'\r' && T[Pos + 1] == U'\n') return Pos + 2;
  return Pos + 1;
}

} // namespace

// ---- TCustomEdit ----

const TClassInfo& TCustomEdit::StaticClass() {
  using C = TCustomEdit;
  static const TClassInfo Info =
      TClassBuilder<C>("TCustomEdit")
          .Publish("TabStop", true)
          .Declare("AutoSelect", &C::GetAutoSelect, &C::SetAutoSelect, true)
          .Declare("AutoSize", &C::GetAutoSize, &C::SetAutoSize, true)
          .Declare("BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle, bsSingle)
          .Declare("CharCase", &C::GetCharCase, &C::SetCharCase, ecNormal)
          .Declare("MaxLength", &C::GetMaxLength, &C::SetMaxLength, Integer(0))
          .Dump("maxLength")
          .Declare("ParentColor", &C::GetParentColor, &C::SetParentColor, false)
          .Declare("PasswordChar", &C::GetPasswordChar, &C::SetPasswordChar, Char(0))
          .Declare("ReadOnly", &C::GetReadOnly, &C::SetReadOnly, false)
          .Declare("OnChange", &C::GetOnChange, &C::SetOnChange)
          .Build();
  return Info;
}

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TEdit>("TEdit")
          .PublishAll({"AutoSelect",   "AutoSize",    "BorderStyle", "CharCase",   "Color",
                       "Ctl3D",        "DragCursor",  "DragMode",    "Enabled",    "Font",
                       "MaxLength",    "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
                       "PasswordChar", "PopupMenu",   "ReadOnly",    "ShowHint",   "TabOrder",
                       "TabStop",      "Text",        "Visible",     "OnChange",   "OnClick",
                       "OnDblClick",   "OnDragDrop",  "OnDragOver",  "OnEndDrag",  "OnEnter",
                       "OnExit",       "OnKeyDown",   "OnKeyPress",  "OnKeyUp",    "OnMouseDown",
                       "OnMouseMove",  "OnMouseUp"})
          .Build();
  return Info;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TCanvas) {
  FWidth = 121;
  FHeight = 25;
  FTabStop = true;
  FColor = clWindow;
  AdjustHeight();
}

TCustomEdit::~TCustomEdit() {
  delete FCanvas;
}

std::string TCustomEdit::Capped(std::string_view Text) const {
  const std::size_t capacity = TextCapacity();
  return capacity ? Utf8::Truncate(Text, capacity) : std::string(Text);
}

std::string TCustomEdit::GetText() const {
  return Capped(FModel.GetText());
}

// Without a mask, and within the capacity, the model's characters are the
// text: compared where they are, not encoded into a text of their own first.
bool TCustomEdit::HoldsText(std::string_view Text) const {
  const std::u32string& chars = FModel.GetEditChars();
  const std::size_t capacity = TextCapacity();
  if (!FModel.GetMasked() && (capacity == 0 || chars.size() <= capacity))
    return Utf8::Equal(Text, chars);
  return Text == GetText();
}

void TCustomEdit::SetText(const std::string& Value) {
  const std::string v = ConvertCase(Capped(Value));
  if (HoldsText(v)) return; // the same text keeps the caret and the selection
  ChangeText(
      [&](TEditMaskModel& M) {
        return M.GetMasked() ? PutMaskedText(M, Capped(Value)) : M.SetText(v);
      },
      TChangeKind::Code);
}

TEditResult TCustomEdit::PutMaskedText(TEditMaskModel& M, std::string_view Value) const {
  if (FCharCase == ecNormal) return M.SetText(Value);
  const std::u32string old = M.GetEditChars();
  M.SetText(Value);
  M.ConvertChars([this](Char C) { return ConvertCase(C); });
  return old == M.GetEditChars() ? TEditResult::Unchanged : TEditResult::Changed;
}

TEditResult TCustomEdit::PasteText(TEditMaskModel& M, std::string_view Value) const {
  if (FCharCase == ecNormal || !M.GetMasked()) return M.Paste(ConvertCase(Value));
  return M.Paste(Value, [this](Char C) { return ConvertCase(C); });
}

void TCustomEdit::AppendText(std::string_view Value) {
  // A text with a limit is cut there, which the whole text decides.
  if (TextCapacity() != 0) return SetText(GetText() + std::string(Value));
  if (Value.empty()) return; // the same text keeps the caret and the selection
  ChangeText([&](TEditMaskModel& M) { return M.Append(Utf8::Decode(ConvertCase(Value))); },
             TChangeKind::Code);
}

void TCustomEdit::ReplaceText(int From, int To, std::string_view Value) {
  const std::u32string chars = Utf8::Decode(ConvertCase(Value));
  if (TextCapacity() != 0) {
    // A text with a limit is cut there, which the whole text decides.
    std::u32string text = Utf8::Decode(GetText());
    text.replace(std::size_t(From), std::size_t(To - From), chars);
    return SetText(Utf8::Encode(text));
  }
  const std::u32string& text = FModel.GetEditChars();
  if (std::u32string_view(text).substr(std::size_t(From), std::size_t(To - From)) == chars)
    return; // the same text keeps the caret and the selection
  ChangeText([&](TEditMaskModel& M) { return M.Replace(From, To, chars); }, TChangeKind::Code);
}

int TCustomEdit::GetSelStart() const {
  return FModel.GetSelStart();
}
int TCustomEdit::GetSelLength() const {
  return FModel.GetSelLength();
}

void TCustomEdit::SetSelStart(int Value) {
  ChangeText(
      [&](TEditMaskModel& M) {
        M.SetSel(Value, 0);
        return TEditResult::Unchanged;
      },
      TChangeKind::Format);
}

void TCustomEdit::SetSelLength(int Value) {
  ChangeText(
      [&](TEditMaskModel& M) {
        M.SetSel(M.GetSelStart(), Value);
        return TEditResult::Unchanged;
      },
      TChangeKind::Format);
}

std::string TCustomEdit::GetSelText() const {
  return Utf8::Copy(FModel.GetEditText(), std::size_t(GetSelStart()), std::size_t(GetSelLength()));
}

void TCustomEdit::SetSelText(const std::string& Value) {
  if (FMultiLine)
    InsertText(Utf8::Decode(ConvertCase(Value)));
  else
    ChangeText([&](TEditMaskModel& M) { return PasteText(M, Value); }, TChangeKind::User);
}

void TCustomEdit::SelectAll() {
  ChangeText(
      [](TEditMaskModel& M) {
        M.SelectAll();
        return TEditResult::Unchanged;
      },
      TChangeKind::Format);
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
}

void TCustomEdit::SetMaxLength(Integer Value) {
  FMaxLength = std::max<Integer>(Value, 0);
  FModel.SetMaxLength(FMaxLength);
}

TEditResult TCustomEdit::RecaseText(TEditMaskModel& M) const {
  return M.GetMasked() ? PutMaskedText(M, M.GetText()) : M.SetText(ConvertCase(M.GetText()));
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  if (Value == ecNormal) return;
  ChangeText([&](TEditMaskModel& M) { return RecaseText(M); }, TChangeKind::Format);
}

void TCustomEdit::SetPasswordChar(Char Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  Invalidate();
}

void TCustomEdit::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  BorderChanged();
  AdjustHeight();
  Invalidate();
}

void TCustomEdit::BorderChanged() {
  if (FHandle) SetWindowBorder(FHandle, BorderWidth());
  LayoutChanged();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
  BorderChanged();
  inherited::CMCtl3DChanged(Message);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Border = BorderWidth();
}

TRect TCustomEdit::GetClientRect() const {
  const int b = BorderWidth();
  return Rect(0, 0, std::max(0, FWidth - 2 * b), std::max(0, FHeight - 2 * b));
}

TPoint TCustomEdit::ClientOffset() const {
  return Point(BorderWidth(), BorderWidth());
}

std::string TCustomEdit::ConvertCase(std::string_view S) const {
  switch (FCharCase) {
  case ecUpperCase:
    return AnsiUpperCase(S);
  case ecLowerCase:
    return AnsiLowerCase(S);
  case ecNormal:
    break;
  }
  return std::string(S);
}

Char TCustomEdit::ConvertCase(Char C) const {
  if (FCharCase == ecNormal) return C;
  std::u32string r = Utf8::Decode(ConvertCase(Utf8::Encode(C)));
  return r.size() == 1 ? r[0] : C; // one character stays one
}

UINT TCustomEdit::GetDlgCode() const {
  return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomEdit::Loaded() {
  inherited::Loaded();
  AdjustHeight();
}

void TCustomEdit::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Str("editText", FModel.GetEditText());
  Writer.Int("selStart", GetSelStart());
  Writer.Int("selLength", GetSelLength());
  // The edit window's own state: a data-aware edit publishes the link's
  // ReadOnly, and its window is read-only while the link does not edit.
  Writer.Bool("readOnly", FReadOnly);
}

void TCustomEdit::Change() {
  FOnChange(this);
}

TEditResult TCustomEdit::ChangeText(const std::function<TEditResult(TEditMaskModel&)>& Op,
                                    TChangeKind Kind) {
  const TEditResult r = Op(FModel);
  if (r == TEditResult::Refused) {
    MessageBeep(0);
    return r;
  }
  if (Kind == TChangeKind::Code)
    FModified = false;
  else if (Kind == TChangeKind::User && r == TEditResult::Changed)
    FModified = true;
  ScrollCaretIntoView();
  InvalidateText();
  if (r == TEditResult::Changed) Change();
  return r;
}

void TCustomEdit::LayoutChanged() {
  ScrollCaretIntoView();
  Invalidate();
}

void TCustomEdit::CMEnter(TMessage& Message) {
  // A click places the caret itself; a memo keeps its caret.
  if (FAutoSelect && !FMultiLine && !ControlState.Contains(csLButtonDown)) SelectAll();
  inherited::CMEnter(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  FWidths.clear();
  FLatinWidths.fill(-1);
  FInks.clear();
  FLineHeight = 0;
  FMeasured.clear();
  FOffsets.clear();
  FLinesValid = false;
  inherited::CMFontChanged(Message);
  if (!IsLoading()) AdjustHeight();
  LayoutChanged();
}

void TCustomEdit::AdjustHeight() {
  if (FAutoSize && FBorderStyle == bsSingle && !FMultiLine)
    SetHeight(Integer(LineHeight() + AutoSizeExtra));
}

// ---- measuring and layout ----

int TCustomEdit::CharWidth(Char C) const {
  if (C < FLatinWidths.size() && FLatinWidths[C] >= 0) return FLatinWidths[C];
  if (auto it = FWidths.find(C); it != FWidths.end()) return it->second;
  const int w = TScreenCanvas(FFont)->TextWidth(Utf8::Encode(C));
  if (C < FLatinWidths.size())
    FLatinWidths[C] = w;
  else
    FWidths.emplace(C, w);
  return w;
}

TCustomEdit::TInk TCustomEdit::CharInk(Char C) const {
  if (auto it = FInks.find(C); it != FInks.end()) return it->second;
  ABC abc;
  TInk ink;
  if (GetCharABCWidths(TScreenCanvas(FFont)->GetHandle(), UINT(C), UINT(C), &abc) && abc.abcB > 0)
    ink = TInk{abc.abcA, abc.abcA + int(abc.abcB)};
  FInks.emplace(C, ink);
  return ink;
}

// Measures again from the first character that differs from the text last
// measured: typing at the end of a long text measures one character.
const std::vector<int>& TCustomEdit::Offsets() const {
  if (!FOffsets.empty() && FMeasuredVersion == FModel.GetVersion() &&
      FMeasuredPassword == FPasswordChar)
    return FOffsets;
  const std::u32string& Text = DisplayText();
  FChange.Known = !FOffsets.empty() && FMeasuredPassword == FPasswordChar;
  FChange.From = FMeasuredVersion;
  FMeasuredVersion = FModel.GetVersion();
  FMeasuredPassword = FPasswordChar;
  if (FOffsets.empty()) {
    FMeasured.clear();
    FOffsets.assign(1, 0);
  }
  // What the change kept at the start and at the end; only the middle is
  // measured. A change that says what it kept at the start (an append) spares
  // comparing the text.
  const bool follows = FChange.Known && FChange.From + 1 == FMeasuredVersion;
  const std::size_t head = follows && FModel.GetKeptHead() > 0
                               ? std::size_t(FModel.GetKeptHead())
                               : CommonRun(FMeasured, Text, false, Text.size());
  const std::size_t tail =
      CommonRun(FMeasured, Text, true, std::min(FMeasured.size(), Text.size()) - head);
  const std::size_t oldEnd = FMeasured.size() - tail, newEnd = Text.size() - tail;
  std::vector<int> middle;
  middle.reserve(newEnd - head);
  int x = FOffsets[head];
  for (std::size_t i = head; i < newEnd; ++i)
    middle.push_back(x += CharWidth(Text[i]));
  const int shift = x - FOffsets[oldEnd];
  FOffsets.erase(FOffsets.begin() + std::ptrdiff_t(head) + 1,
                 FOffsets.begin() + std::ptrdiff_t(oldEnd) + 1);
  for (auto it = FOffsets.begin() + std::ptrdiff_t(head) + 1; it != FOffsets.end(); ++it)
    *it += shift;
  FOffsets.insert(FOffsets.begin() + std::ptrdiff_t(head) + 1, middle.begin(), middle.end());
  FMeasured.replace(head, oldEnd - head, Text, head, newEnd - head);
  FChange.Head = int(head);
  FChange.OldEnd = int(oldEnd);
  FChange.NewEnd = int(newEnd);
  // One offset a character and one for the end, measured from the text shown.
  assert(FMeasured == Text && FOffsets.size() == Text.size() + 1);
  return FOffsets;
}

int TCustomEdit::TextWidth(int From, int To) const {
  const std::vector<int>& x = Offsets();
  return x[std::size_t(To)] - x[std::size_t(From)];
}

int TCustomEdit::LineHeight() const {
  if (!FLineHeight) FLineHeight = TScreenCanvas(FFont)->TextHeight("W");
  return FLineHeight;
}

int TCustomEdit::BorderWidth() const {
  if (FBorderStyle != bsSingle) return 0;
  return FCtl3D ? 2 : 1;
}

TRect TCustomEdit::TextRect() const {
  TRect r = GetClientRect();
  if (FMultiLine && FScrollBars == ssVertical) r.Right -= ScrollBarWidth;
  r.Left += 1;
  r.Top += 1;
  r.Right -= 1;
  return r;
}

TRect TCustomEdit::ScrollBarRect() const {
  TRect r = GetClientRect();
  r.Left = r.Right - ScrollBarWidth;
  return r;
}

int TCustomEdit::VisibleLines() const {
  return std::max(1, TextRect().Height() / std::max(1, LineHeight()));
}

const std::u32string& TCustomEdit::DisplayText() const {
  if (!FPasswordChar || FMultiLine) return FModel.GetEditChars();
  FShown.assign(FModel.GetEditChars().size(), FPasswordChar);
  return FShown;
}

// Lines end at CR LF, LF or CR; with WordWrap a line wider than the text area
// breaks after its last blank that fits (inside a word when it has none), and
// the blanks at a break are not shown. Each line is measured from its own
// start, so where a line starts decides every line after it.
template <class F> void TCustomEdit::LayoutFrom(int From, int Avail, F&& Resume) const {
  const std::u32string& text = DisplayText();
  const std::vector<int>& offsets = Offsets();
  const int n = int(text.size());
  int start = From;
  while (true) {
    const auto [end, next] = LineEnd(text, start);
    int ls = start;
    if (Avail > 0) {
      int x = 0, lastBlank = -1;
      for (int i = ls; i < end; ++i) {
        const Char c = text[std::size_t(i)];
        const int w = offsets[std::size_t(i) + 1] - offsets[std::size_t(i)];
        if (IsBlank(c)) {
          lastBlank = i;
        } else if (x + w > Avail && i > ls) {
          const int brk = lastBlank >= ls ? lastBlank + 1 : i;
          int shown = brk;
          while (shown > ls && IsBlank(text[std::size_t(shown) - 1]))
            --shown;
          FLines.push_back(TLine{ls, shown, brk, i + 1});
          if (Resume(brk)) return;
          ls = brk;
          lastBlank = -1;
          x = 0;
          i = brk - 1; // the next line is measured from its start
          continue;
        }
        x += w;
      }
    }
    // The line break's characters (CR LF or one) decided this line too.
    FLines.push_back(TLine{ls, end, next, std::min(n, end + 2)});
    if (end >= n || Resume(next)) return;
    start = next;
  }
}

const std::vector<TCustomEdit::TLine>& TCustomEdit::Lines() const {
  const int n = int(DisplayText().size());
  if (!FMultiLine) {
    FLines.assign(1, TLine{0, n, n, n});
    FLinesValid = false;
    return FLines;
  }
  Offsets(); // measures the change, if any, since the lines were laid out
  const int avail = FWordWrap ? std::max(0, TextRect().Width()) : 0;
  const bool same = FLinesValid && FLinesAvail == avail;
  if (same && FLinesVersion == FModel.GetVersion()) return FLines;
  const TTextChange change = FChange;
  const bool follows = same && change.Known && change.From == FLinesVersion;
  FLinesValid = true;
  FLinesVersion = FModel.GetVersion();
  FLinesAvail = avail;
  if (!follows) {
    FLines.clear();
    LayoutFrom(0, avail, [](int) { return false; });
    return FLines;
  }
  // Again from the first line that looked at a changed character, until a
  // line starts past the change where one started before: from there on the
  // lines are the old ones, moved by what the change added or took away.
  auto from = std::upper_bound(FLines.begin(), FLines.end(), change.Head,
                               [](int Head, const TLine& L) { return Head < L.Scanned; });
  if (from == FLines.end()) --from;
  const std::vector<TLine> old(from, FLines.end());
  const int start = from->Start;
  FLines.erase(from, FLines.end());
  const int delta = change.NewEnd - change.OldEnd;
  LayoutFrom(start, avail, [&](int Start) {
    if (Start < change.NewEnd) return false;
    auto same = std::lower_bound(old.begin(), old.end(), Start - delta,
                                 [](const TLine& L, int S) { return L.Start < S; });
    if (same == old.end() || same->Start != Start - delta) return false;
    for (; same != old.end(); ++same)
      FLines.push_back(
          TLine{same->Start + delta, same->End + delta, same->Next + delta, same->Scanned + delta});
    return true;
  });
  return FLines;
}

int TCustomEdit::LineOf(const std::vector<TLine>& Lines, int Pos) {
  auto after = std::upper_bound(Lines.begin(), Lines.end(), Pos,
                                [](int P, const TLine& L) { return P < L.Start; });
  return after == Lines.begin() ? 0 : int(after - Lines.begin()) - 1;
}

int TCustomEdit::PosAt(int X, int Y) const {
  const TRect tr = TextRect();
  int li = 0;
  if (FMultiLine) {
    const int dy = Y - tr.Top;
    li = FTopLine + (dy < 0 ? -1 : dy / std::max(1, LineHeight()));
  }
  return PosInLine(li, X - tr.Left + (FMultiLine ? 0 : FScrollX));
}

void TCustomEdit::ScrollCaretIntoView() {
  const int caret = FModel.GetCaret();
  if (!FMultiLine) {
    // A text set by code puts the caret at the start, which shows unscrolled:
    // nothing to measure. A mask's caret is a character, measured below.
    if (caret == 0 && !FModel.GetMasked()) {
      FScrollX = 0;
      return;
    }
    const std::u32string& text = DisplayText();
    const int avail = std::max(1, TextRect().Width());
    const int x = caret == 0 ? 0 : TextWidth(0, caret);
    // With a mask the caret is a character: all of it is to be seen.
    const int right = FModel.GetMasked() && caret < int(text.size())
                          ? x + CharWidth(text[std::size_t(caret)])
                          : x + 1;
    if (x < FScrollX) FScrollX = x;
    if (right > FScrollX + avail) FScrollX = right - avail;
    if (FScrollX == 0) return; // scrolled as far left as can be
    const int total = TextWidth(0, int(text.size())) + 1;
    FScrollX = std::max(0, std::min(FScrollX, total - avail));
    return;
  }
  const std::vector<TLine>& lines = Lines();
  const int li = LineOf(lines, caret), vis = VisibleLines();
  if (li < FTopLine) FTopLine = li;
  if (li >= FTopLine + vis) FTopLine = li - vis + 1;
  FTopLine = std::clamp(FTopLine, 0, std::max(0, int(lines.size()) - vis));
}

// ---- the window ----

// The edit's own window: it paints (client area and border), takes keys,
// characters and the mouse, shows the focus, and carries out the clipboard
// messages, refusing what would change a read-only text and copying nothing
// from a password edit. Anything else goes to the default of every window.
void TCustomEdit::DefaultWindowProc(TMessage& Message) {
  switch (Message.Msg) {
  case WM_PAINT: {
    if (!Message.WParam && !FHandle) return;
    TPaintScope paint(FHandle, Message);
    Paint(paint.DC());
    // What a paint into another context draws is not what the window shows.
    if (WindowFromDC(paint.DC()) == FHandle) RememberPainted();
    return;
  }
  case WM_NCPAINT:
    PaintBorder();
    return;
  case WM_SETFOCUS:
    Invalidate();
    return;
  case WM_KILLFOCUS:
    if (FSelecting) {
      FSelecting = false;
      if (GetCapture() == FHandle) ReleaseCapture();
    }
    Invalidate();
    return;
  case WM_KEYDOWN:
    KeyDownDefault(Word(Message.WParam), KeyboardShiftState());
    return;
  case WM_CHAR:
    CharDefault(Char(Message.WParam));
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    MouseDownDefault(Message, Message.Msg == WM_LBUTTONDBLCLK);
    return;
  case WM_MOUSEMOVE:
    if (FSelecting) MoveCaretTo(PosAt(LParamX(Message.LParam), LParamY(Message.LParam)), true);
    return;
  case WM_LBUTTONUP:
    if (!FSelecting) return;
    FSelecting = false;
    if (GetCapture() == FHandle) ReleaseCapture();
    return;
  case WM_COPY:
    if (!FPasswordChar && GetSelLength() > 0) SetClipboardText(GetSelText());
    return;
  case WM_CUT:
    if (FPasswordChar || !Editable() || GetSelLength() == 0) return;
    SetClipboardText(GetSelText());
    ChangeText([](TEditMaskModel& M) { return M.ClearSelection(); }, TChangeKind::User);
    return;
  case WM_PASTE:
    if (Editable()) PasteDefault(GetClipboardText());
    return;
  case WM_CLEAR:
    if (Editable())
      ChangeText([](TEditMaskModel& M) { return M.ClearSelection(); }, TChangeKind::User);
    return;
  default:
    inherited::DefaultWindowProc(Message);
  }
}

void TCustomEdit::MoveCaretTo(int Pos, bool Extend) {
  ChangeText(
      [&](TEditMaskModel& M) {
        if (M.GetMasked() && !Extend)
          M.SetCursor(Pos);
        else
          M.Select(Extend ? M.GetAnchor() : Pos, Pos);
        return TEditResult::Unchanged;
      },
      TChangeKind::Format);
}

int TCustomEdit::WordStart(const std::u32string& Text, int Pos) const {
  while (Pos > 0 && (IsBlank(Text[std::size_t(Pos) - 1]) || IsBreak(Text[std::size_t(Pos) - 1])))
    --Pos;
  while (Pos > 0 && !IsBlank(Text[std::size_t(Pos) - 1]) && !IsBreak(Text[std::size_t(Pos) - 1]))
    --Pos;
  return Pos;
}

int TCustomEdit::WordEnd(const std::u32string& Text, int Pos) const {
  const int n = int(Text.size());
  while (Pos < n && !IsBlank(Text[std::size_t(Pos)]) && !IsBreak(Text[std::size_t(Pos)]))
    ++Pos;
  while (Pos < n && IsBlank(Text[std::size_t(Pos)]))
    ++Pos;
  return Pos;
}

void TCustomEdit::KeyDownDefault(Word Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
  case VK_DELETE:
    if (shift)
      Perform(WM_CUT, 0, 0);
    else
      DeleteForward();
    return;
  case VK_INSERT:
    if (ctrl)
      Perform(WM_COPY, 0, 0);
    else if (shift)
      Perform(WM_PASTE, 0, 0);
    return;
  case VK_HOME:
  case VK_END:
  case VK_LEFT:
  case VK_RIGHT:
    CaretKey(Key, shift, ctrl);
    return;
  case VK_UP:
  case VK_DOWN:
  case VK_PRIOR:
  case VK_NEXT:
    LineKey(Key, shift);
    return;
  default:
    return;
  }
}

// Delete takes the character after the caret, or the selection; a line
// break goes as one, CR and LF together.
void TCustomEdit::DeleteForward() {
  if (!Editable()) return;
  ChangeText(
      [&](TEditMaskModel& M) {
        const std::u32string& t = M.GetEditChars();
        const int c = M.GetCaret();
        if (M.GetAnchor() == c && StepForward(t, c) == c + 2) M.Select(c, c + 2);
        return M.Delete();
      },
      TChangeKind::User);
}

// A plain key moves by the model's own rules (a mask's caret skips its
// literals); with Ctrl, Left and Right move by words and Home and End to the
// ends of the text.
void TCustomEdit::CaretKey(Word Key, bool Shift, bool Ctrl) {
  if (!FModel.GetMasked() && Ctrl) {
    MoveCaretTo(TextMoveTarget(Key, Shift, Ctrl), Shift);
    return;
  }
  static constexpr std::pair<Word, TCaretMove> Moves[] = {{VK_HOME, TCaretMove::Home},
                                                          {VK_END, TCaretMove::End},
                                                          {VK_LEFT, TCaretMove::Left},
                                                          {VK_RIGHT, TCaretMove::Right}};
  for (const auto& [key, move] : Moves)
    if (key == Key) {
      const TCaretMove to = move; // a lambda cannot capture a structured binding in every compiler
      ChangeText(
          [&](TEditMaskModel& M) {
            M.MoveCaret(to, Shift);
            return TEditResult::Unchanged;
          },
          TChangeKind::Format);
      return;
    }
}

// One line has no line above, below or a page away to move to.
void TCustomEdit::LineKey(Word Key, bool Shift) {}

int TCustomEdit::TextMoveTarget(Word Key, bool Shift, bool Ctrl) const {
  const std::u32string& text = DisplayText();
  const int caret = FModel.GetCaret(), anchor = FModel.GetAnchor();
  const std::vector<TLine>& lines = Lines();
  const TLine& line = lines[std::size_t(LineOf(lines, caret))];
  switch (Key) {
  case VK_LEFT:
    if (Ctrl) return WordStart(text, caret);
    return !Shift && anchor != caret ? std::min(anchor, caret) : StepBack(text, caret);
  case VK_RIGHT:
    if (Ctrl) return WordEnd(text, caret);
    return !Shift && anchor != caret ? std::max(anchor, caret) : StepForward(text, caret);
  case VK_HOME:
    return Ctrl ? 0 : line.Start;
  case VK_END:
    return Ctrl ? int(text.size()) : line.End;
  default:
    return caret;
  }
}

int TCustomEdit::PosInLine(int Line, int X) const {
  const std::u32string& text = DisplayText();
  const std::vector<TLine>& lines = Lines();
  const TLine& l = lines[std::size_t(std::clamp(Line, 0, int(lines.size()) - 1))];
  int cur = 0;
  for (int i = l.Start; i < l.End; ++i) {
    const int w = CharWidth(text[std::size_t(i)]);
    if (X < cur + w / 2) return i;
    cur += w;
  }
  return l.End;
}

void TCustomEdit::CharDefault(Char C) {
  switch (C) {
  case 3:
    Perform(WM_COPY, 0, 0);
    return; // Ctrl+C
  case 22:
    Perform(WM_PASTE, 0, 0);
    return; // Ctrl+V
  case 24:
    Perform(WM_CUT, 0, 0);
    return; // Ctrl+X
  case 8:
    if (!Editable()) return;
    ChangeText(
        [&](TEditMaskModel& M) {
          const std::u32string& t = M.GetEditChars();
          const int c = M.GetCaret();
          if (M.GetAnchor() == c && StepBack(t, c) == c - 2) M.Select(c - 2, c);
          return M.Backspace();
        },
        TChangeKind::User);
    return;
  case 13: // Enter and Tab type nothing into one line
  case 9:
    return;
  default:
    if (C >= 32 && Utf8::IsPrintable(C) && Editable())
      InsertText(std::u32string(1, ConvertCase(C)));
  }
}

void TCustomEdit::PasteDefault(const std::string& Text) {
  ChangeText([&](TEditMaskModel& M) { return PasteText(M, Text); }, TChangeKind::User);
}

// Typed characters, a line break or a pasted text in place of the selection.
// A line break is never split by MaxLength.
void TCustomEdit::InsertText(std::u32string Text) {
  ChangeText(
      [&](TEditMaskModel& M) {
        if (Text.size() == 1) return M.TypeChar(Text[0]);
        if (FMaxLength > 0) {
          const int len = int(M.GetEditChars().size()) - M.GetSelLength();
          std::size_t room = std::size_t(std::max(0, FMaxLength - len));
          if (room < Text.size()) {
            if (room > 0 && Text[room - 1] == U'\r' && Text[room] == U'\n') --room;
            if (room == 0) return TEditResult::Refused;
            Text.resize(room);
          }
        }
        TEditResult r = M.GetSelLength() > 0 ? M.ClearSelection() : TEditResult::Unchanged;
        for (Char c : Text)
          if (M.TypeChar(c) == TEditResult::Changed) r = TEditResult::Changed;
        return r;
      },
      TChangeKind::User);
}

void TCustomEdit::MouseDownDefault(TMessage& Message, bool Double) {
  // The focus first; an exit handler elsewhere may keep it there.
  if (!Focused() && CanFocus()) SetFocus();
  if (!Focused()) return;
  const int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
  if (FMultiLine && FScrollBars == ssVertical && PtInRect(ScrollBarRect(), Point(x, y))) {
    ScrollBarClick(y);
    return;
  }
  const int pos = PosAt(x, y);
  if (Double && !FModel.GetMasked()) {
    const std::u32string text = DisplayText();
    const int start = pos > 0 && pos <= int(text.size()) && !IsBlank(text[std::size_t(pos) - 1]) &&
                              !IsBreak(text[std::size_t(pos) - 1])
                          ? WordStart(text, pos)
                          : pos;
    ChangeText(
        [&](TEditMaskModel& M) {
          M.Select(start, WordEnd(text, start));
          return TEditResult::Unchanged;
        },
        TChangeKind::Format);
    return;
  }
  MoveCaretTo(pos, KeyboardShiftState().Contains(ssShift));
  // A drag selects only while the button is down: when a dialog shown on the
  // way in (an exit elsewhere asked) took the release, a capture would wait
  // for one that never comes, and hold the next click.
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  FSelecting = true;
  SetCapture(FHandle);
}

void TCustomEdit::ScrollBarClick(int Y) {
  FTopLine = VertScrollBarClick(ScrollBarRect(), Y, int(Lines().size()), VisibleLines(), FTopLine);
  Invalidate();
}

// ---- painting ----

// Paints the client area: the background, the memo's scroll bar, and the
// lines of the display text that the area shows; while focused, the selection
// in the highlight colours, or the caret when nothing is selected. The text of
// a disabled edit is grey.
void TCustomEdit::Paint(HDC DC) {
  FCanvas->SetHandle(DC);
  struct TRelease {
    TCanvas* C;
    ~TRelease() { C->SetHandle(0); }
  } release{FCanvas};
  FCanvas->SetFont(FFont);
  TBrush* brush = FCanvas->GetBrush();
  brush->SetColor(FColor);
  FCanvas->FillRect(GetClientRect());

  const std::u32string& text = DisplayText();
  const std::vector<TLine>& lines = Lines();
  const std::vector<int>& offsets = Offsets();
  if (FMultiLine && FScrollBars == ssVertical) PaintScrollBar(int(lines.size()));
  const TRect area = TextRect();
  const bool focused = Focused();
  const bool enabled = IsEnabledInParents();
  const int selStart = GetSelStart(), selEnd = selStart + GetSelLength();
  const int lh = LineHeight();
  const TColor textColor = enabled ? FFont->GetColor() : clGrayText;
  TFont* font = FCanvas->GetFont();

  const int first = FMultiLine ? FTopLine : 0;
  const int last = FMultiLine ? std::min(int(lines.size()), FTopLine + VisibleLines() + 1) : 1;
  const int caret = FModel.GetCaret();
  for (int li = first; li < last; ++li) {
    const TLine& line = lines[std::size_t(li)];
    const int y = area.Top + (li - first) * lh;
    int x = area.Left - (FMultiLine ? 0 : FScrollX);
    // Skip what lies left of the area, to the first character that reaches
    // into it; draw up to its right edge.
    const auto start = offsets.begin() + line.Start;
    const auto reaches =
        std::upper_bound(start + 1, offsets.begin() + line.End + 1, area.Left - x + *start);
    int i = int(reaches - offsets.begin()) - 1;
    x += offsets[std::size_t(i)] - *start;
    // Runs of the same look: before, inside and after the selection.
    while (i < line.End && x < area.Right) {
      const bool selected = focused && i >= selStart && i < selEnd;
      int j = i, w = 0;
      while (j < line.End && (focused && j >= selStart && j < selEnd) == selected &&
             x + w < area.Right)
        w += CharWidth(text[std::size_t(j++)]);
      TRect run = Rect(std::max(x, area.Left), y, std::min(x + w, area.Right),
                       std::min(y + lh, area.Bottom));
      brush->SetColor(selected ? clHighlight : FColor);
      font->SetColor(selected ? clHighlightText : textColor);
      FCanvas->TextRect(
          run, x, y,
          Utf8::Encode(std::u32string_view(text).substr(std::size_t(i), std::size_t(j - i))));
      x += w;
      i = j;
    }
    // The caret: a thin line before its character, while there is no selection.
    if (focused && selStart == selEnd && LineOf(lines, caret) == li) {
      const int cx = area.Left - (FMultiLine ? 0 : FScrollX) + TextWidth(line.Start, caret);
      if (cx >= area.Left - 1 && cx < area.Right + 1) {
        brush->SetColor(textColor);
        FCanvas->FillRect(Rect(cx, y, cx + 1, std::min(y + lh, area.Bottom)));
      }
    }
  }
}

void TCustomEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) FPainted.Known = false;
  inherited::WndProc(Message);
}

void TCustomEdit::RememberPainted() {
  FPainted.Known = true;
  FPainted.Focused = Focused();
  FPainted.Enabled = IsEnabledInParents();
  FPainted.Area = TextRect();
  FPainted.ScrollX = FScrollX;
  FPainted.SelStart = GetSelStart();
  FPainted.SelEnd = FPainted.SelStart + GetSelLength();
  FPainted.Caret = FModel.GetCaret();
  FPainted.Text = DisplayText();
}

// Paint draws the characters from the left, each run of one look clipped to
// its cell, over a filled background: so a window showing the same text
// before a character, in the same place and look, shows the same pixels left
// of where that character's ink or its cell begins. From there on it is
// repainted to the right edge, however the rest moved. A memo's lines, a
// scroll, a change of focus or of the enabled state repaint it all.
void TCustomEdit::InvalidateText() {
  const TPaintedText& was = FPainted;
  const bool focused = Focused();
  const TRect area = TextRect();
  if (!FHandle || !was.Known || FMultiLine || was.ScrollX != FScrollX || was.Focused != focused ||
      was.Enabled != IsEnabledInParents() || was.Area != area) {
    Invalidate();
    return;
  }
  // A change made while another waits to be painted repaints it all: changes
  // between two paints (a form's edits moved unpainted) then cost nothing
  // more each, where comparing would cost each of them.
  TRect pending;
  if (GetUpdateRect(FHandle, pending)) {
    Invalidate();
    return;
  }
  const TRect client = GetClientRect();
  const std::u32string& text = DisplayText();
  const std::size_t common =
      std::size_t(std::mismatch(was.Text.begin(), was.Text.end(), text.begin(), text.end()).first -
                  was.Text.begin());
  bool differs = common < std::max(was.Text.size(), text.size());
  int first = int(common);
  if (focused) {
    const int selStart = GetSelStart(), selEnd = selStart + GetSelLength();
    if (selStart != was.SelStart || selEnd != was.SelEnd) {
      differs = true;
      first = std::min(first, selStart != was.SelStart ? std::min(selStart, was.SelStart)
                                                       : std::min(selEnd, was.SelEnd));
    }
    // The caret shows while nothing is selected.
    const int caret = FModel.GetCaret();
    const bool shown = selStart == selEnd, wasShown = was.SelStart == was.SelEnd;
    if (shown != wasShown || (shown && caret != was.Caret)) {
      differs = true;
      if (shown) first = std::min(first, caret);
      if (wasShown) first = std::min(first, was.Caret);
    }
  }
  if (!differs) return;
  // The characters from First on, before and after, and their cells; the
  // caret after the last.
  const int from = area.Left - FScrollX + TextWidth(0, first);
  int left = from, right = from + 1;
  for (const std::u32string* t : {&was.Text, &text}) {
    int x = from;
    for (std::size_t i = std::size_t(first); i < t->size() && x < area.Right; ++i) {
      const TInk ink = CharInk((*t)[i]);
      left = std::min(left, x + ink.Left);
      right = std::max(right, x + ink.Right);
      x += CharWidth((*t)[i]);
    }
    right = std::max(right, x + 1);
  }
  const TRect changed =
      Rect(std::max(client.Left, left), client.Top, std::min(client.Right, right), client.Bottom);
  InvalidateRect(FHandle, &changed, true);
}

// The border around the client area, in the window's own context.
void TCustomEdit::PaintBorder() {
  if (!FHandle || BorderWidth() == 0) return;
  HDC dc = GetWindowDC(FHandle);
  FCanvas->SetHandle(dc);
  struct TRelease {
    TCanvas* C;
    HWND Wnd;
    HDC DC;
    ~TRelease() {
      C->SetHandle(0);
      ReleaseDC(Wnd, DC);
    }
  } release{FCanvas, FHandle, dc};
  TRect r = Rect(0, 0, FWidth, FHeight);
  if (FCtl3D) {
    Frame3D(FCanvas, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(FCanvas, r, cl3DDkShadow, cl3DLight, 1);
  } else {
    FCanvas->GetBrush()->SetColor(clWindowFrame);
    FCanvas->FrameRect(r);
  }
}

void TCustomEdit::PaintScrollBar(int LineCount) {
  PaintVertScrollBar(FCanvas, ScrollBarRect(), LineCount, VisibleLines(), FTopLine);
}

// ---- TCustomMemo ----

// The memo's text seen as lines. A line ends at CR LF (or a lone CR or LF);
// the empty line after a last line break is not counted, so that a text that
// ends with a line break gives back the same lines.
//
// The lines of the text's current version are kept as where each starts and
// ends, so that reading them one by one looks at the text once; a line
// deleted, inserted or put by code changes the text in place and splits again
// only the lines that the change reached.
//
// Between BeginUpdate and EndUpdate the lines are kept as a list and the
// memo gets its text once at the end, so loading or adding many lines costs
// what the lines hold, not the text again for each line. The memo's text
// reads the list meanwhile; text set by code ends the list. A batch that
// changed the lines gives each line break of the text as CR LF.
class TCustomMemo::TMemoStrings : public TStrings {
public:
  explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}

  // Kept for the text's version, so that adding lines one by one does not
  // split the whole text for each.
  int GetCount() const override {
    if (FBatched) return int(FLines.size());
    if (FCountVersion != FMemo->Model().GetVersion()) Count(Split());
    return FCount;
  }
  std::string Get(int Index) const override {
    if (FBatched) {
      Check(Index, int(FLines.size()));
      return FLines[std::size_t(Index)];
    }
    Check(Index, GetCount());
    return Text(Split()[std::size_t(Index)]);
  }
  // Only the line's characters change; its line break stays.
  void Put(int Index, const std::string& S) override {
    if (Batch()) {
      Check(Index, int(FLines.size()));
      CheckRoom(S, Utf8::Length(FLines[std::size_t(Index)]));
      FLines[std::size_t(Index)] = S;
      return;
    }
    Check(Index, GetCount());
    const TRange l = Split()[std::size_t(Index)];
    CheckRoom(S, std::size_t(l.End - l.Start));
    Replace(l.Start, l.End, S);
  }
  // Before line Index; at the end, after the last line.
  void Insert(int Index, const std::string& S) override {
    if (Batch()) {
      Check(Index, int(FLines.size()) + 1);
      CheckRoom(S + "\r\n", 0);
      FLines.insert(FLines.begin() + Index, S);
      return;
    }
    Check(Index, GetCount() + 1);
    CheckRoom(S + "\r\n", 0);
    if (Index == GetCount()) return Append(S);
    const int start = Split()[std::size_t(Index)].Start;
    Replace(start, start, S + "\r\n");
  }
  void Delete(int Index) override {
    if (Batch()) {
      Check(Index, int(FLines.size()));
      FLines.erase(FLines.begin() + Index);
      // Taking the last line away leaves the break before it at the end.
      if (Index == int(FLines.size())) FBreakAtEnd = true;
      return;
    }
    Check(Index, GetCount());
    const TRange l = Split()[std::size_t(Index)];
    Replace(l.Start, l.Next, "");
  }
  void Clear() override {
    if (Batch()) {
      FLines.clear();
      FBreakAtEnd = true;
    } else {
      FMemo->SetText("");
    }
  }

  bool GetBatched() const { return FBatched; }
  // The text that the lines of the batch make.
  std::string Joined() const {
    std::string text;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += FLines[i];
    }
    if (FBreakAtEnd && !FLines.empty()) text += "\r\n";
    return text;
  }
  void Drop() {
    FBatched = false;
    FLines.clear();
  }

protected:
  void SetUpdateState(bool Updating) override {
    if (Updating || !FBatched) return;
    const std::string text = Joined();
    Drop();
    FMemo->SetText(text);
  }

private:
  struct TRange {
    int Start, End, Next; // characters: the line, and where the next begins
  };
  // A line that the memo's text has no room for is refused, not cut away.
  void CheckRoom(std::string_view Added, std::size_t Removed) const {
    const std::size_t capacity = FMemo->TextCapacity();
    if (capacity && Utf8::Length(FMemo->GetText()) - Removed + Utf8::Length(Added) > capacity)
      throw EStringListError(
          Format("%s holds at most %s characters",
                 {FMemo->GetName().empty() ? FMemo->ClassName() : FMemo->GetName(),
                  std::to_string(capacity)}));
  }
  // The characters that the lines are split from: the memo's text (16-bit: as
  // cut to its capacity). Valid after Split.
  const std::u32string& Chars() const {
    if constexpr (Profile::Is16Bit)
      return FCut;
    else
      return FMemo->Model().GetEditChars();
  }
  std::string Text(const TRange& L) const {
    return Utf8::Encode(
        std::u32string_view(Chars()).substr(std::size_t(L.Start), std::size_t(L.End - L.Start)));
  }
  static TRange Line(const std::u32string& Text, int Start) {
    const auto [end, next] = LineEnd(Text, Start);
    return TRange{Start, end, next};
  }
  // The lines of the text's current version; the last ends at the text's end.
  const std::vector<TRange>& Split() const {
    const std::uint64_t version = FMemo->Model().GetVersion();
    if (FSplitVersion == version) return FRanges;
    if constexpr (Profile::Is16Bit) FCut = Utf8::Decode(FMemo->GetText());
    const std::u32string& text = Chars();
    FRanges.clear();
    for (int start = 0;; start = FRanges.back().Next) {
      FRanges.push_back(Line(text, start));
      if (FRanges.back().End == int(text.size())) break;
    }
    FSplitVersion = version;
    return FRanges;
  }
  void Count(const std::vector<TRange>& Ranges) const {
    FCount = int(Ranges.size()) - (Ranges.back().Start == Ranges.back().End ? 1 : 0);
    FCountVersion = FMemo->Model().GetVersion();
  }
  // Characters [From, To) of the text set to S by code. A lone CR before the
  // change and an LF that the change brings right after it would read as one
  // line break, and a line would be lost: the CR's break becomes CR LF.
  void Replace(int From, int To, const std::string& S) {
    const std::u32string& text = Chars();
    const bool joins =
        From > 0 && text[std::size_t(From - 1)] == U'\r' &&
        (S.empty() ? To < int(text.size()) && text[std::size_t(To)] == U'\n' : S.front() == '\n');
    Follow(From, To, [&] { FMemo->ReplaceText(From, To, joins ? "\n" + S : S); });
  }
  // Makes the change Edit of characters [Head, OldEnd) of the text and keeps
  // the lines, when split from the text before, for the text after.
  template <class F> void Follow(int Head, int OldEnd, F&& Edit) {
    const std::uint64_t version = FMemo->Model().GetVersion();
    const int size = int(FMemo->Model().GetEditChars().size());
    Edit();
    // Handlers of OnChange may have read the lines or changed the text again.
    if (!Profile::Is16Bit && FSplitVersion == version && FMemo->Model().GetVersion() == version + 1)
      Resplit(Head, OldEnd, OldEnd + int(FMemo->Model().GetEditChars().size()) - size);
  }
  // Characters [Head, OldEnd) of the text that the lines were split from
  // became [Head, NewEnd): the lines again from the one whose line break the
  // change may join, until a line starts past the change where one started
  // before; from there on they are the old lines, moved.
  void Resplit(int Head, int OldEnd, int NewEnd) {
    const std::u32string& text = Chars();
    const int delta = NewEnd - OldEnd;
    const auto first = std::lower_bound(FRanges.begin(), FRanges.end(), Head,
                                        [](const TRange& L, int H) { return L.Next < H; });
    std::vector<TRange> fresh;
    auto resume = FRanges.end();
    for (int start = first->Start;; start = fresh.back().Next) {
      if (start >= NewEnd) {
        const auto same = std::lower_bound(first, FRanges.end(), start - delta,
                                           [](const TRange& L, int S) { return L.Start < S; });
        if (same != FRanges.end() && same->Start == start - delta) {
          resume = same;
          break;
        }
      }
      fresh.push_back(Line(text, start));
      if (fresh.back().End == int(text.size())) break;
    }
    for (auto it = resume; it != FRanges.end(); ++it)
      *it = TRange{it->Start + delta, it->End + delta, it->Next + delta};
    const auto at = FRanges.erase(first, resume);
    FRanges.insert(at, fresh.begin(), fresh.end());
    FSplitVersion = FMemo->Model().GetVersion();
    Count(FRanges);
  }
  // True inside an update, the memo's lines then taken into FLines.
  bool Batch() {
    if (!IsUpdating()) return false;
    if (!FBatched) {
      const std::vector<TRange>& r = Split();
      for (const TRange& l : r)
        FLines.push_back(Text(l));
      FBreakAtEnd = r.back().Start == r.back().End;
      if (FBreakAtEnd) FLines.pop_back();
      FBatched = true;
    }
    return true;
  }
  // A line after the last: a text that ends in a line break (or is empty)
  // takes the line and a break after it, any other a break and the line. Only
  // the new line is looked at, and the count follows it.
  void Append(const std::string& S) {
    const std::u32string& old = FMemo->Model().GetEditChars();
    const int size = int(old.size());
    const bool open = !old.empty() && !IsBreak(old.back()); // the last line has no break
    const std::string tail = open ? "\r\n" + S : S + "\r\n";
    // An old lone CR and the tail's first LF become one CR LF.
    const bool joined = !old.empty() && old.back() == U'\r' && tail.front() == '\n';
    const int breaks = GetCount() - open + Breaks(tail) - joined;
    const std::uint64_t version = FMemo->Model().GetVersion();
    Follow(size, size, [&] { FMemo->AppendText(tail); });
    // The count of a text cut to a short string's limit is counted again.
    if (!Profile::Is16Bit && FMemo->Model().GetVersion() == version + 1) {
      FCount = breaks + (tail.back() != '\r' && tail.back() != '\n');
      FCountVersion = version + 1;
    }
  }
  // The line breaks of Text, CR LF counting as one.
  static int Breaks(std::string_view Text) {
    int n = 0;
    for (std::size_t i = 0; i < Text.size(); ++i)
      if (Text[i] == '\n' || Text[i] == '\r') {
        ++n;
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      }
    return n;
  }
  static void Check(int Index, int Limit) {
    if (Index < 0 || Index >= Limit)
      throw EStringListError(Format("List index out of bounds (%d)", {IntToStr(Index)}));
  }
  TCustomMemo* FMemo;
  bool FBatched = false;
  std::vector<std::string> FLines;
  bool FBreakAtEnd = false; // the text ends in a line break
  mutable int FCount = 0;
  mutable std::uint64_t FCountVersion = 0; // the text's version that FCount counts; 0: none
  mutable std::vector<TRange> FRanges;     // the lines of the text at FSplitVersion
  mutable std::uint64_t FSplitVersion = 0; // 0: none
  mutable std::u32string FCut;             // 16-bit: the text the lines are split from
};

std::string TCustomMemo::GetText() const {
  if (FLines->GetBatched()) return Capped(FLines->Joined());
  return inherited::GetText();
}

void TCustomMemo::SetText(const std::string& Value) {
  FLines->Drop();
  inherited::SetText(Value);
}

const TClassInfo& TCustomMemo::StaticClass() {
  using C = TCustomMemo;
  static const TClassInfo Info =
      TClassBuilder<C>("TCustomMemo")
          .Declare("Lines", &C::GetLines, &C::SetLines)
          .Declare("ScrollBars", &C::GetScrollBars, &C::SetScrollBars, ssNone)
          .Declare("WantReturns", &C::GetWantReturns, &C::SetWantReturns, true)
          .Declare("WantTabs", &C::GetWantTabs, &C::SetWantTabs, false)
          .Declare("WordWrap", &C::GetWordWrap, &C::SetWordWrap, true)
          .Build();
  return Info;
}

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TMemo>("TMemo")
          .PublishAll({"Align",       "BorderStyle", "Color",      "Ctl3D",          "DragCursor",
                       "DragMode",    "Enabled",     "Font",       "Lines",          "MaxLength",
                       "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu",
                       "ReadOnly",    "ScrollBars",  "ShowHint",   "TabOrder",       "TabStop",
                       "Visible",     "WantReturns", "WantTabs",   "WordWrap",       "OnChange",
                       "OnClick",     "OnDblClick",  "OnDragDrop", "OnDragOver",     "OnEndDrag",
                       "OnEnter",     "OnExit",      "OnKeyDown",  "OnKeyPress",     "OnKeyUp",
                       "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(new TMemoStrings(this)) {
  FMultiLine = true;
  FWordWrap = true;
  SetAutoSize(false);
  FWidth = 185;
  FHeight = 89;
}

TCustomMemo::~TCustomMemo() {
  delete FLines;
}

TStrings* TCustomMemo::GetLines() const {
  return FLines;
}

void TCustomMemo::SetLines(TStrings* Value) {
  FLines->Assign(Value);
}

UINT TCustomMemo::GetDlgCode() const {
  UINT code = inherited::GetDlgCode();
  if (FWantReturns) code |= DLGC_WANTALLKEYS;
  if (FWantTabs) code |= DLGC_WANTTAB;
  return code;
}

// Enter starts a new line and Tab is typed, each when the memo wants it.
void TCustomMemo::CharDefault(Char C) {
  if (C == 13) {
    if (FWantReturns && Editable()) InsertText(U"\r\n");
  } else if (C == 9) {
    if (FWantTabs && Editable()) InsertText(U"\t");
  } else
    inherited::CharDefault(C);
}

// The memo's lines end in CR LF, whatever the clipboard used.
void TCustomMemo::PasteDefault(const std::string& Text) {
  const std::u32string in = Utf8::Decode(ConvertCase(Text));
  std::u32string text;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!IsBreak(in[i]))
      text.push_back(in[i]);
    else {
      text += U"\r\n";
      if (in[i] == U'\r' && i + 1 < in.size() && in[i + 1] == U'\n') ++i;
    }
  }
  InsertText(std::move(text));
}

// Every caret key moves over the lines as they are shown: Home and End to the
// ends of the caret's line, Left and Right over a line break as one.
void TCustomMemo::CaretKey(Word Key, bool Shift, bool Ctrl) {
  MoveCaretTo(TextMoveTarget(Key, Shift, Ctrl), Shift);
}

// Up and Down move a line, Page Up and Page Down a page of lines, each to the
// character nearest the caret's x.
void TCustomMemo::LineKey(Word Key, bool Shift) {
  const std::vector<TLine>& lines = Lines();
  const int caret = Model().GetCaret();
  const int li = LineOf(lines, caret);
  const int x = TextWidth(lines[std::size_t(li)].Start, caret);
  int pos = caret;
  switch (Key) {
  case VK_UP:
    if (li > 0) pos = PosInLine(li - 1, x);
    break;
  case VK_DOWN:
    if (li + 1 < int(lines.size())) pos = PosInLine(li + 1, x);
    break;
  case VK_PRIOR:
    pos = PosInLine(li - VisibleLines(), x);
    break;
  case VK_NEXT:
    pos = PosInLine(li + VisibleLines(), x);
    break;
  default:
    return;
  }
  MoveCaretTo(pos, Shift);
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  LayoutChanged();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  LayoutChanged();
}

namespace {
const TRegisterClasses EditsClasses{&TEdit::StaticClass(), &TMemo::StaticClass()};
} // namespace
