/*
 * Builds the text, file, assignment and form-file operations of an abstract string list on a few
 * virtual primitives, and supplies a concrete list that keeps its strings in a vector. Bulk
 * operations wrap their edits in BeginUpdate and EndUpdate, which share one nesting counter. In
 * TStringList an edit fires OnChanging before it touches the vector and OnChange after it; while
 * the counter is above zero both stay silent, and SetUpdateState fires one pair for the whole
 * batch.
 */
#include "Strings.h"

#include "Filer.h"
#include "SysUtils.h"

#include <cstdio>
#include <memory>

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TStrings>("TStrings").Defines("Strings", TDefinedKind::StringList).Build();
  return Info;
}

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TStringList>("TStringList").Build();
  return Info;
}

// ---- TStrings ----

void TStrings::Put(int Index, const std::string& S) {
  // The bracket hides the moment when the old line is gone and the new one not yet in.
  BeginUpdate();
  Delete(Index);
  Insert(Index, S);
  EndUpdate();
}

int TStrings::Add(const std::string& S) {
  int index = GetCount();
  Insert(index, S);
  return index;
}

void TStrings::AddStrings(const TStrings& Strings) {
  BeginUpdate();
  for (int i = 0; i < Strings.GetCount(); ++i)
    Add(Strings.Get(i));
  EndUpdate();
}

int TStrings::IndexOf(std::string_view S) const {
  for (int i = 0; i < GetCount(); ++i)
    if (SameText(Get(i), S)) return i;
  return -1;
}

std::string TStrings::GetText() const {
  std::string text;
  for (int i = 0; i < GetCount(); ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view Text) {
  BeginUpdate();
  Clear();
  std::size_t start = 0, i = 0;
  while (i < Text.size()) {
    if (Text[i] != '\r' && Text[i] != '\n') {
      ++i;
      continue;
    }
    // Each break ends a line, even an empty one: "a\r\nb\n\nc" gives "a", "b", "" and, after the
    // loop, "c".
    Add(std::string(Text.substr(start, i - start)));
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = ++i;
  }
  if (start < Text.size()) Add(std::string(Text.substr(start)));
  EndUpdate();
}

namespace {
struct TFileCloser {
  void operator()(std::FILE* F) const { std::fclose(F); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;
} // namespace

void TStrings::LoadFromFile(const std::string& FileName) {
  SetText(ReadTextFile(FileName, MaxFileSize));
}

void TStrings::SaveToFile(const std::string& FileName) const {
  // Binary mode keeps the CR LF of GetText from being translated on Windows.
  TFilePtr f(std::fopen(FileName.c_str(), "wb"));
  if (!f) throw EFCreateError(Format("Cannot create file %s", {FileName}));
  std::string text = GetText();
  bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
  // Buffered data may fail to reach the disk only at the close, so its result counts too;
  // release() keeps the deleter from closing twice.
  ok = std::fclose(f.release()) == 0 && ok;
  if (!ok) throw EFCreateError(Format("Cannot create file %s", {FileName}));
}

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, so the counter never goes negative.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TStrings*>(Source)) {
    // Clear would otherwise empty the source before it is copied.
    if (source == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*source);
    EndUpdate();
    return;
  }
  inherited::Assign(Source);
}

void TStrings::DefineProperties(TFiler& Filer) {
  // A stored list replaces the lines the object had, as the object itself: the
  // owner's property writer is never called.
  Filer.DefineProperty(
      "Strings",
      [this](TReader& Reader) {
        Reader.ReadListBegin();
        BeginUpdate();
        Clear();
        while (!Reader.EndOfList())
          Add(Reader.ReadString());
        EndUpdate();
        Reader.ReadListEnd();
      },
      [this](TWriter& Writer) {
        // No count is written: the reading side stops at the end of the list.
        Writer.WriteListBegin();
        for (int i = 0; i < GetCount(); ++i)
          Writer.WriteString(Get(i));
        Writer.WriteListEnd();
      },
      GetCount() > 0);
}

// ---- TStringList ----

void TStringList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit)
    throw EStringListError(Format("List index out of bounds (%d)", {IntToStr(Index)}));
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index, GetCount());
  return FList[std::size_t(Index)];
}

void TStringList::Put(int Index, const std::string& S) {
  CheckIndex(Index, GetCount());
  Changing();
  FList[std::size_t(Index)] = S;
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) {
  // One past the end is valid here, since Add inserts at GetCount(): with 3 strings, 0 to 3 pass.
  CheckIndex(Index, GetCount() + 1);
  Changing();
  FList.insert(FList.begin() + Index, S);
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, GetCount());
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Changing() {
  if (!IsUpdating()) OnChanging(this);
}

void TStringList::Changed() {
  if (!IsUpdating()) OnChange(this);
}

// Fires the events directly because the counter is already 1 when an update starts, which would
// silence Changing.
void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    OnChanging(this);
  else
    OnChange(this);
}
