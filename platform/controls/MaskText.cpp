// MaskText.cpp - the masked edit's text model.
#include "MaskText.h"

#include "Utf8.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <locale.h>
#include <wctype.h>

namespace {

const char* const SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";

constexpr Char FieldSeparator = U';';
constexpr Char NoSaveFlag = U'0';
constexpr Char DefaultBlank = U'_';

bool IsDigit(Char C) {
  return C >= U'0' && C <= U'9';
}

// Letters are every Unicode letter, whatever the user's locale: the C.UTF-8
// classification is asked for code points beyond ASCII.
bool IsLetter(Char C) {
  if (C < 0x80) return (C >= U'a' && C <= U'z') || (C >= U'A' && C <= U'Z');
  static const locale_t Classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  return Classes != locale_t(nullptr) && iswalpha_l(wint_t(C), Classes) != 0;
}

// One code point through a whole-string case conversion; a conversion that
// would change the number of characters is not taken, positions stay one each.
Char ConvertOne(Char C, std::string (*Conv)(std::string_view)) {
  std::u32string R = Utf8::Decode(Conv(Utf8::Encode(C)));
  return R.size() == 1 ? R[0] : C;
}

} // namespace

EMaskValidateError::EMaskValidateError(int Position)
    : EDBEditError(SMaskEditErr), FPosition(Position) {}

TEditMaskModel::TEditMaskModel(std::string_view EditMask) {
  SetEditMask(EditMask);
}

const TEditMaskModel::TPosClass* TEditMaskModel::FindPosClass(Char C) {
  static const TPosClass Classes[] = {
      {U'L', TPosKind::Letter, true},        {U'l', TPosKind::Letter, false},
      {U'A', TPosKind::LetterOrDigit, true}, {U'a', TPosKind::LetterOrDigit, false},
      {U'C', TPosKind::AnyChar, true},       {U'c', TPosKind::AnyChar, false},
      {U'0', TPosKind::Digit, true},         {U'9', TPosKind::Digit, false},
      {U'#', TPosKind::DigitOrSign, false},
  };
  for (const TPosClass& P : Classes)
    if (P.Code == C) return &P;
  return nullptr;
}

// Parses the three fields. The case state runs over the whole mask; '\' makes
// the next character, ';' included, a literal.
TEditResult TEditMaskModel::SetEditMask(std::string_view EditMask) {
  std::string OldText = GetText();
  const std::u32string M = Utf8::Decode(EditMask);
  const TFormatSettings& FS = FormatSettings();

  if (EditMask != FEditMask) ++FMaskVersion;
  FEditMask = std::string(EditMask);
  FMask.clear();
  FReverse = false;
  FMaskSave = true;
  FMaskBlank = DefaultBlank;

  TCase Case = TCase::None;
  std::size_t I = 0;
  auto AddLiteral = [&](Char C) { FMask.push_back({TPosKind::Literal, false, TCase::None, C}); };
  for (; I < M.size() && M[I] != FieldSeparator; ++I) {
    const Char C = M[I];
    switch (C) {
    case U'\\':
      if (I + 1 < M.size()) AddLiteral(M[++I]);
      break;
    case U'!':
      FReverse = true;
      break;
    case U'>':
      Case = TCase::Upper;
      break;
    case U'<':
      if (I + 1 < M.size() && M[I + 1] == U'>') {
        Case = TCase::None;
        ++I;
      } else {
        Case = TCase::Lower;
      }
      break;
    case U':':
      AddLiteral(FS.TimeSeparator);
      break;
    case U'/':
      AddLiteral(FS.DateSeparator);
      break;
    default:
      if (const TPosClass* P = FindPosClass(C))
        FMask.push_back({P->Kind, P->Required, Case, 0});
      else
        AddLiteral(C);
      break;
    }
  }
  if (I < M.size()) { // the save field
    ++I;
    if (I < M.size() && M[I] == NoSaveFlag) FMaskSave = false;
    while (I < M.size() && M[I] != FieldSeparator)
      ++I;
  }
  if (I + 1 < M.size()) FMaskBlank = M[I + 1];

  return SetText(OldText);
}

void TEditMaskModel::SetMaxLength(int Value) {
  FMaxLength = std::max(Value, 0);
}

std::u32string TEditMaskModel::EmptyText() const {
  std::u32string T;
  T.reserve(FMask.size());
  for (const TMaskPos& P : FMask)
    T.push_back(P.Kind == TPosKind::Literal ? P.Literal : FMaskBlank);
  return T;
}

std::string TEditMaskModel::GetEditText() const {
  return Utf8::Encode(FText);
}

TEditResult TEditMaskModel::SetEditText(std::string_view Value) {
  std::u32string& T = FSpare;
  Utf8::Decode(Value, T);
  if (GetMasked()) { // cut or padded with the empty mask
    const std::size_t Given = std::min(T.size(), FMask.size());
    T.resize(FMask.size());
    for (std::size_t I = Given; I < FMask.size(); ++I)
      T[I] = FMask[I].Kind == TPosKind::Literal ? FMask[I].Literal : FMaskBlank;
  }
  const TEditResult R = Apply(T, 0, 0);
  if (GetMasked()) SetCursor(0);
  return R;
}

std::string TEditMaskModel::GetText() const {
  if (!GetMasked()) return Utf8::Encode(FText);
  std::u32string R;
  if (FMaskSave) {
    R = FText;
    for (std::size_t I = 0; I < FMask.size(); ++I)
      if (FMask[I].Kind != TPosKind::Literal && R[I] == FMaskBlank) R[I] = U' ';
    return Utf8::Encode(R);
  }
  for (std::size_t I = 0; I < FMask.size(); ++I)
    if (FMask[I].Kind != TPosKind::Literal) R.push_back(FText[I]);
  if (FReverse) {
    R.erase(0, std::min(R.find_first_not_of(FMaskBlank), R.size()));
  } else {
    const std::size_t Last = R.find_last_not_of(FMaskBlank);
    R.resize(Last == std::u32string::npos ? 0 : Last + 1);
  }
  std::replace(R.begin(), R.end(), FMaskBlank, U' ');
  return Utf8::Encode(R);
}

// With saved literals a value as Text gives it (one character a position,
// each literal in its place) is taken position by position, since a field's
// own character may equal the literal after it (an empty position reads as a
// space, and a literal may be one). Any other value is read field by field, a
// field being the run of positions between two literals: a field's characters
// end where the value holds the literal that follows, and a short field is
// justified left (right with '!'). Without saved literals the value fills the
// positions as one run.
TEditResult TEditMaskModel::SetText(std::string_view Value) {
  if (!GetMasked()) {
    Utf8::Decode(Value, FSpare);
    return Apply(FSpare, 0, 0);
  }
  const std::u32string V = Utf8::Decode(Value);
  std::u32string T = EmptyText();
  // The mask's positions: a new mask is put over the old text, which may be longer.
  const int N = int(T.size());
  auto Fill = [&](const std::vector<int>& Slots, std::u32string_view Chars) {
    // Chars.size() <= Slots.size(); a short run goes to the end with '!'.
    const std::size_t Skip = FReverse ? Slots.size() - Chars.size() : 0;
    for (std::size_t K = 0; K < Chars.size(); ++K) {
      const int P = Slots[Skip + K];
      T[P] = Chars[K] == U' ' ? FMaskBlank : Convert(FMask[P], Chars[K]);
    }
  };
  const auto literalsInPlace = [&] {
    for (int I = 0; I < N; ++I)
      if (!IsEditPos(I) && V[std::size_t(I)] != FMask[std::size_t(I)].Literal) return false;
    return true;
  };
  if (FMaskSave && V.size() == T.size() && literalsInPlace()) {
    for (int I = 0; I < N; ++I)
      if (IsEditPos(I)) Fill({I}, std::u32string_view(V).substr(std::size_t(I), 1));
  } else if (FMaskSave) {
    std::size_t VI = 0;
    for (int I = 0; I < N;) {
      if (!IsEditPos(I)) {
        if (VI < V.size() && V[VI] == FMask[I].Literal) ++VI;
        ++I;
        continue;
      }
      std::vector<int> Slots;
      for (; I < N && IsEditPos(I); ++I)
        Slots.push_back(I);
      std::u32string Chars;
      while (VI < V.size() && Chars.size() < Slots.size() && !(I < N && V[VI] == FMask[I].Literal))
        Chars.push_back(V[VI++]);
      Fill(Slots, Chars);
    }
  } else {
    std::vector<int> Slots;
    for (int I = 0; I < N; ++I)
      if (IsEditPos(I)) Slots.push_back(I);
    std::u32string_view Chars = V;
    if (Chars.size() > Slots.size())
      Chars = FReverse ? Chars.substr(Chars.size() - Slots.size()) : Chars.substr(0, Slots.size());
    Fill(Slots, Chars);
  }
  const TEditResult R = Apply(T, 0, 0);
  SetCursor(0);
  return R;
}

void TEditMaskModel::ConvertChars(const std::function<Char(Char)>& Map) {
  std::u32string T = FText;
  for (int I = 0; I < Length(); ++I)
    if (IsEditPos(I) && FMask[std::size_t(I)].Case == TCase::None && !IsEmpty(T[std::size_t(I)]))
      T[std::size_t(I)] = Map(T[std::size_t(I)]);
  Apply(T, FAnchor, FCaret);
}

bool TEditMaskModel::IsEditPos(int Pos) const {
  return Pos >= 0 && Pos < int(FMask.size()) && FMask[Pos].Kind != TPosKind::Literal;
}

int TEditMaskModel::NextEditPos(int Pos) const {
  while (Pos < Length() && !IsEditPos(Pos))
    ++Pos;
  return std::min(Pos, Length());
}

int TEditMaskModel::PrevEditPos(int Pos) const {
  for (--Pos; Pos >= 0; --Pos)
    if (IsEditPos(Pos)) return Pos;
  return -1;
}

// With a mask the caret's character belongs to the selection, so the range
// runs from the lower end to the character at the higher end.
int TEditMaskModel::SelEnd() const {
  const int Hi = std::max(FAnchor, FCaret);
  return GetMasked() && Hi < Length() ? Hi + 1 : Hi;
}

int TEditMaskModel::GetSelStart() const {
  return std::min(FAnchor, FCaret);
}

int TEditMaskModel::GetSelLength() const {
  return SelEnd() - GetSelStart();
}

void TEditMaskModel::Place(int Anchor, int Caret) {
  FAnchor = std::clamp(Anchor, 0, Length());
  FCaret = std::clamp(Caret, 0, Length());
}

void TEditMaskModel::SetSel(int Start, int Len) {
  Start = std::clamp(Start, 0, Length());
  Len = std::clamp(Len, 0, Length() - Start);
  if (!GetMasked())
    Place(Start, Start + Len);
  else if (Len <= 1)
    SetCursor(Start);
  else
    Place(Start, Start + Len - 1);
}

void TEditMaskModel::SetCursor(int Pos) {
  Pos = std::clamp(Pos, 0, Length());
  if (GetMasked()) Pos = NextEditPos(Pos);
  Place(Pos, Pos);
}

void TEditMaskModel::SelectAll() {
  Place(0, Length());
}

void TEditMaskModel::MoveCaret(TCaretMove Move, bool Extend) {
  int C = FCaret;
  switch (Move) {
  case TCaretMove::Home:
    C = GetMasked() ? NextEditPos(0) : 0;
    break;
  case TCaretMove::End:
    C = Length();
    break;
  case TCaretMove::Left:
    if (!GetMasked())
      C = !Extend && HasRange() ? GetSelStart() : std::max(C - 1, 0);
    else if (const int P = PrevEditPos(C); P >= 0)
      C = P;
    break;
  case TCaretMove::Right:
    if (!GetMasked())
      C = !Extend && HasRange() ? SelEnd() : std::min(C + 1, Length());
    else if (C < Length())
      C = NextEditPos(C + 1);
    break;
  }
  Place(Extend ? FAnchor : C, C);
}

bool TEditMaskModel::Fits(const TMaskPos& P, Char C) const {
  switch (P.Kind) {
  case TPosKind::Literal:
    return C == P.Literal;
  case TPosKind::Letter:
    return IsLetter(C);
  case TPosKind::LetterOrDigit:
    return IsLetter(C) || IsDigit(C);
  case TPosKind::AnyChar:
    return Utf8::IsPrintable(C);
  case TPosKind::Digit:
    return IsDigit(C);
  case TPosKind::DigitOrSign:
    return IsDigit(C) || C == U'+' || C == U'-';
  }
  return false;
}

Char TEditMaskModel::Convert(const TMaskPos& P, Char C) const {
  switch (P.Case) {
  case TCase::Upper:
    return ConvertOne(C, AnsiUpperCase);
  case TCase::Lower:
    return ConvertOne(C, AnsiLowerCase);
  case TCase::None:
    break;
  }
  return C;
}

void TEditMaskModel::BlankSelection(std::u32string& Text) const {
  for (int I = GetSelStart(); I < SelEnd(); ++I)
    if (IsEditPos(I)) Text[I] = FMaskBlank;
}

bool TEditMaskModel::PutChar(std::u32string& Text, int Pos, Char C) const {
  assert(IsEditPos(Pos));
  const Char Conv = Convert(FMask[Pos], C);
  if (!Fits(FMask[Pos], Conv)) return false;
  Text[Pos] = Conv;
  return true;
}

TEditResult TEditMaskModel::TypeChar(Char C) {
  const int Start = HasRange() ? GetSelStart() : FCaret;
  if (!GetMasked()) {
    const int Kept = Length() - GetSelLength();
    if (FMaxLength > 0 && Kept + 1 > FMaxLength) return TEditResult::Refused;
    std::u32string T = FText;
    T.replace(Start, GetSelLength(), 1, C);
    return Apply(T, Start + 1, Start + 1);
  }
  std::u32string T = FText;
  if (HasRange()) BlankSelection(T);
  // Typing skips literals: the character goes to an editable position even when
  // it equals the literal before it.
  const int Pos = NextEditPos(Start);
  if (Pos >= Length() || !PutChar(T, Pos, C)) return TEditResult::Refused;
  const int Next = NextEditPos(Pos + 1);
  return Apply(T, Next, Next);
}

TEditResult TEditMaskModel::ClearSelection() {
  const int Start = GetSelStart();
  std::u32string T = FText;
  if (!GetMasked()) {
    T.erase(Start, GetSelLength());
    return Apply(T, Start, Start);
  }
  BlankSelection(T);
  const int Next = NextEditPos(Start);
  return Apply(T, Next, Next);
}

TEditResult TEditMaskModel::Backspace() {
  if (HasRange()) return ClearSelection();
  std::u32string T = FText;
  if (!GetMasked()) {
    if (FCaret == 0) return TEditResult::Unchanged;
    T.erase(FCaret - 1, 1);
    return Apply(T, FCaret - 1, FCaret - 1);
  }
  const int P = PrevEditPos(FCaret);
  if (P < 0) return TEditResult::Unchanged;
  T[P] = FMaskBlank;
  return Apply(T, P, P);
}

TEditResult TEditMaskModel::Delete() {
  if (HasRange() || GetMasked()) return ClearSelection();
  if (FCaret >= Length()) return TEditResult::Unchanged;
  std::u32string T = FText;
  T.erase(FCaret, 1);
  return Apply(T, FCaret, FCaret);
}

TEditResult TEditMaskModel::Paste(std::string_view Value, const std::function<Char(Char)>& Map) {
  std::u32string V = Utf8::Decode(Value);
  if (V.empty()) return TEditResult::Unchanged;
  const int Start = HasRange() ? GetSelStart() : FCaret;
  std::u32string T = FText;
  if (!GetMasked()) {
    // A single-line edit takes the first line only.
    V.resize(std::min(V.find_first_of(U"\r\n"), V.size()));
    const int Room =
        FMaxLength > 0 ? std::max(FMaxLength - (Length() - GetSelLength()), 0) : int(V.size());
    V.resize(std::min(V.size(), std::size_t(Room)));
    T.replace(Start, GetSelLength(), V);
    const int Caret = Start + int(V.size());
    return Apply(T, Caret, Caret);
  }
  if (HasRange()) BlankSelection(T);
  // Start on the literals just before the caret, so that a text holding them
  // passes them; a text without them goes on to the caret's position.
  int Pos = Start;
  while (Pos > 0 && !IsEditPos(Pos - 1))
    --Pos;
  for (const Char C : V) {
    const Char Mapped = Map ? Map(C) : C;
    if (Pos < Length() && !IsEditPos(Pos) &&
        (C == FMask[Pos].Literal || Mapped == FMask[Pos].Literal)) {
      ++Pos; // the pasted text holds the literal itself
      continue;
    }
    Pos = NextEditPos(Pos);
    if (Pos >= Length()) break;
    if (!PutChar(T, Pos, Mapped)) return TEditResult::Refused;
    ++Pos;
  }
  const int Next = NextEditPos(Pos);
  return Apply(T, Next, Next);
}

int TEditMaskModel::Validate() const {
  if (!GetMasked()) return -1;
  for (int I = 0; I < Length(); ++I) {
    const TMaskPos& P = FMask[I];
    const Char C = FText[I];
    if (P.Kind == TPosKind::Literal) {
      if (C != P.Literal) return I;
    } else if (IsEmpty(C)) {
      if (P.Required) return I;
    } else if (!Fits(P, C)) {
      return I;
    }
  }
  return -1;
}

void TEditMaskModel::ValidateEdit() const {
  if (const int Fault = Validate(); Fault >= 0) throw EMaskValidateError(Fault);
}

TEditResult TEditMaskModel::Apply(std::u32string& Text, int Anchor, int Caret) {
  assert(!GetMasked() || Text.size() == FMask.size());
  // A text that differs at its end (the next number or name that a dataset's
  // move shows) is told by its last character; any other is compared as
  // memory, a long text at the speed of a copy.
  const bool Changed =
      Text.size() != FText.size() ||
      (!Text.empty() && (Text.back() != FText.back() ||
                         std::memcmp(Text.data(), FText.data(), Text.size() * sizeof(Char)) != 0));
  FText.swap(Text);
  Commit(Changed, 0, Anchor, Caret);
  return Changed ? TEditResult::Changed : TEditResult::Unchanged;
}

TEditResult TEditMaskModel::Append(std::u32string_view Tail) {
  if (GetMasked()) return TEditResult::Refused;
  const int kept = Length();
  FText += Tail;
  Commit(!Tail.empty(), kept, 0, 0);
  return Tail.empty() ? TEditResult::Unchanged : TEditResult::Changed;
}

TEditResult TEditMaskModel::Replace(int From, int To, std::u32string_view Chars) {
  if (GetMasked()) return TEditResult::Refused;
  From = std::clamp(From, 0, Length());
  To = std::clamp(To, From, Length());
  const bool changed =
      std::u32string_view(FText).substr(std::size_t(From), std::size_t(To - From)) != Chars;
  if (changed) FText.replace(std::size_t(From), std::size_t(To - From), Chars);
  Commit(changed, From, 0, 0);
  return changed ? TEditResult::Changed : TEditResult::Unchanged;
}

void TEditMaskModel::Commit(bool Changed, int KeptHead, int Anchor, int Caret) {
  if (Changed) {
    ++FVersion;
    FKeptHead = KeptHead;
  }
  Place(Anchor, Caret);
}
