// Strings.h - string lists: TStrings, the abstract list that properties expose,
// and TStringList, the list that keeps its strings itself.
//
// A form file stores a list as its defined property "Strings", read into the
// existing list object: loading never goes through the owner's property writer.
#pragma once

#include "Persistent.h"

#include <string>
#include <string_view>
#include <vector>

class TStrings : public TPersistent {
  KV_CLASS(TStrings, TPersistent)
public:
  virtual int GetCount() const = 0;
  virtual std::string Get(int Index) const = 0;
  virtual void Put(int Index, const std::string& S);
  int Count() const { return GetCount(); }
  std::string operator[](int Index) const { return Get(Index); }

  // Appends S and returns its index.
  virtual int Add(const std::string& S);
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  void AddStrings(const TStrings& Strings);
  // The index of the first string equal to S ignoring ASCII case, or -1.
  virtual int IndexOf(std::string_view S) const;

  // Every line followed by CR LF. Setting splits at CR, LF and CR LF; a last
  // line without a line break still counts.
  std::string GetText() const;
  void SetText(std::string_view Text);
  // The lines of a text file. EFOpenError "Cannot open file NAME: reason"
  // when it cannot be read, when it is no regular file (a device or a pipe
  // never ends, or blocks) or a folder, and when it is larger than
  // MaxFileSize.
  void LoadFromFile(const std::string& FileName);
  // Room for a list of messages or names of some hundred characters each, in
  // the tens of thousands.
  static constexpr std::size_t MaxFileSize = std::size_t(16) << 20;
  // EFCreateError "Cannot create file %s" when the file cannot be written.
  void SaveToFile(const std::string& FileName) const;

  // Change notifications are held back between BeginUpdate and the matching EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

protected:
  bool IsUpdating() const { return FUpdateCount > 0; }
  // Called when the first BeginUpdate begins and the last EndUpdate ends.
  virtual void SetUpdateState(bool Updating) {}

private:
  int FUpdateCount = 0;
};

class TStringList : public TStrings {
  KV_CLASS(TStringList, TStrings)
public:
  int GetCount() const override { return int(FList.size()); }
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;

  TNotifyEvent OnChange;   // after every change, and at the end of an update
  TNotifyEvent OnChanging; // before every change, and at the start of an update

protected:
  void SetUpdateState(bool Updating) override;
  void Changing();
  void Changed();

private:
  // EStringListError "List index out of bounds (%d)" unless 0 <= Index < Limit.
  void CheckIndex(int Index, int Limit) const;

  std::vector<std::string> FList;
};
