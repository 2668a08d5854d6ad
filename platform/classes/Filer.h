// Filer.h - reading components from form files and writing them back.
//
// Reading checks the whole text against the registered classes first (see
// FormCheck.h), then creates the components with the root as owner, applies
// the properties in the order of the file through their writers, resolves the
// component references once the whole root is read, and ends with Loaded on
// every component, the root first. A read that fails frees everything it
// created, so that nothing is left half-built.
//
// Writing gives the canonical text: properties in declaration order under the
// storage rules of TPropInfo::IsStored, then the defined properties, then the
// nested components.
#pragma once

#include "FormText.h"
#include "Persistent.h"
#include "Profile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TComponent;

struct TReaderOptions {
  // Called for an event whose method the root lacks, with the names of the
  // component, the event and the method; the event then stays unbound. When
  // unset, a missing method fails the read.
  std::function<void(const std::string& Component, const std::string& Event,
                     const std::string& Method)>
      OnMissingMethod;
};

// What DefineProperties reads through: the value of the defined property
// being read, or the items of its list one after the other. A value of
// another kind raises EParserError at its place.
class TReader final : public TFiler {
public:
  LongInt ReadInteger();
  std::string ReadString();
  bool ReadBoolean();
  std::string ReadIdent();
  double ReadFloat();
  void ReadListBegin();
  bool EndOfList() const;
  void ReadListEnd();

  void DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name,
                            const std::function<void(const std::vector<std::uint8_t>&)>& ReadData,
                            const std::function<std::vector<std::uint8_t>()>& WriteData,
                            bool HasData) override;

private:
  friend class TFormLoader;
  explicit TReader(std::string_view FileName) : FFileName(FileName) {}
  // Reads Value as Instance's defined property Name; false when it defines none of that name.
  bool ReadDefined(TPersistent& Instance, const std::string& Name, const TFormValue& Value);
  const TFormValue& NextValue(const char* Expected);
  [[noreturn]] void Fail(const std::string& Reason, TFormPos Pos) const;

  std::string FFileName;
  std::string FName;
  const TFormValue* FValue = nullptr;
  bool FFound = false, FConsumed = false, FInList = false;
  std::size_t FIndex = 0;
};

// What DefineProperties writes through: each Write call gives the value of the
// defined property, or between WriteListBegin and WriteListEnd one item.
class TWriter final : public TFiler {
public:
  void WriteInteger(std::int64_t Value);
  void WriteString(const std::string& Value);
  void WriteBoolean(bool Value);
  void WriteIdent(const std::string& Value);
  void WriteFloat(double Value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteBinary(const std::vector<std::uint8_t>& Value);

  void DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name,
                            const std::function<void(const std::vector<std::uint8_t>&)>& ReadData,
                            const std::function<std::vector<std::uint8_t>()>& WriteData,
                            bool HasData) override;

private:
  friend std::string WriteComponentToText(TComponent* Root);
  friend TFormObject WriteComponentTree(TComponent* Component, TComponent* Root);
  explicit TWriter(TComponent* Root) : FRoot(Root) {}
  TFormObject WriteComponent(TComponent* Component);
  void WriteProperties(TObject* Instance, const std::string& Prefix,
                       std::vector<TFormProperty>& Props);
  void WriteDefined(TPersistent* Instance, const std::string& Prefix,
                    std::vector<TFormProperty>& Props);
  void Put(TFormValue Value);

  TComponent* FRoot;
  std::string FPrefix;
  std::vector<TFormProperty>* FProps = nullptr;
  TFormValue FValue;
  bool FInList = false;
};

// Reads a form file. Root nullptr: the root is created from its class, with
// Owner as its owner; otherwise the text is read into Root (its class name in
// the text is not looked up). Returns the root. EParserError with the place
// for a fault in the text; an exception raised by Loaded passes unchanged.
TComponent* ReadComponentFromText(std::string_view Text, std::string_view FileName,
                                  TComponent* Root, TComponent* Owner,
                                  const TReaderOptions& Options = {});

// The canonical text of Root and the components nested under it.
std::string WriteComponentToText(TComponent* Root);
// One of Root's components as Root's text holds it: its references to Root's
// components by name, the components nested under it. A designer copies and
// undoes with it without writing the whole of Root.
TFormObject WriteComponentTree(TComponent* Component, TComponent* Root);

// Reads the RCDATA resource named after Instance's class in upper case (TFORM1
// for a TForm1) into Instance; EResNotFound when there is none.
void ReadComponentResource(TComponent* Instance, const TReaderOptions& Options = {});
