// StateWriter.h - how a component describes its state to the script driver's
// dump: keys with strings, numbers and booleans, nested objects and lists.
#pragma once

#include <string_view>

class TObject;
struct TClassInfo;

class TStateWriter {
public:
  virtual ~TStateWriter() = default;
  virtual void Str(std::string_view Key, std::string_view Value) = 0;
  virtual void Int(std::string_view Key, long long Value) = 0;
  virtual void Float(std::string_view Key, double Value) = 0;
  virtual void Bool(std::string_view Key, bool Value) = 0;
  virtual void Null(std::string_view Key) = 0;
  // A nested object or list under Key (Key is ignored inside a list).
  virtual void BeginObject(std::string_view Key) = 0;
  virtual void EndObject() = 0;
  virtual void BeginList(std::string_view Key) = 0;
  virtual void EndList() = 0;
};

// Writes each property of Instance that its class (Class) publishes or
// declares with a dump key, under that key, the way its type reads: a string
// as it is, a Boolean as true or false, another enumeration by its name, an
// integer with identifiers (a colour) by its identifier or else as $ and eight
// hexadecimal digits, another integer as a number, a string list as a list of
// its lines. What a component shows that is no property (its class, its
// selection, its focus) it writes itself.
void WritePublishedState(const TObject* Instance, const TClassInfo& Class, TStateWriter& Writer);
