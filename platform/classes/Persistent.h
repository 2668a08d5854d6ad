// Persistent.h - the root classes: TObject (run-time type information) and
// TPersistent (assignment and streaming of properties the object keeps itself).
#pragma once

#include "TypInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TReader;
class TWriter;
class TFiler;

// Declares the run-time class of a class: its base (`inherited`), its class
// information and the virtual that reports it.
#define KV_CLASS(Name, Base)                                                                       \
public:                                                                                            \
  using inherited = Base;                                                                          \
  static const TClassInfo& StaticClass();                                                          \
  const TClassInfo& ClassType() const override {                                                   \
    return StaticClass();                                                                          \
  }                                                                                                \
                                                                                                   \
private:

class TObject {
public:
  using inherited = void;
  virtual ~TObject() = default;
  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType().ClassName; }
  bool InheritsFrom(const TClassInfo& Class) const { return ClassType().InheritsFrom(&Class); }
};

class TPersistent : public TObject {
  KV_CLASS(TPersistent, TObject)
public:
  // Copies Source into this object; the default asks Source to AssignTo this
  // object and raises EConvertError "Cannot assign a X to a Y" when neither knows how.
  virtual void Assign(TPersistent* Source);
  // Properties that the object stores itself, beyond its published ones
  // (a string list's Strings, a bitmap's Data).
  virtual void DefineProperties(TFiler& Filer) {}
  virtual std::string GetNamePath() const { return ClassName(); }

protected:
  virtual void AssignTo(TPersistent* Dest);
};

// What an object sees of the reader or writer in DefineProperties.
class TFiler {
public:
  virtual ~TFiler() = default;
  virtual void DefineProperty(const std::string& Name,
                              const std::function<void(TReader&)>& ReadData,
                              const std::function<void(TWriter&)>& WriteData, bool HasData) = 0;
  virtual void
  DefineBinaryProperty(const std::string& Name,
                       const std::function<void(const std::vector<std::uint8_t>&)>& ReadData,
                       const std::function<std::vector<std::uint8_t>()>& WriteData,
                       bool HasData) = 0;
};
