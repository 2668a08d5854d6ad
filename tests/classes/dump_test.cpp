// What the driver's dump shows of a component: the properties that its
// class's table gives a dump key, each the way its type reads.
#include "Component.h"
#include "Strings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Ties the properties of a small component to dump keys in its class table, then checks what
// WriteState reports for them. A component's state goes through TFlatWriter, which turns each
// value into text and files it under its key, so a test compares plain strings. TDumped holds one
// property for each way of reading that is checked. TRedeclared derives from it to show what a
// redeclaration replaces and what it inherits.
enum TDumpShade { dsLight, dsDark };

} // namespace

// Stands at global scope, so the unnamed namespace is closed before it and opened again after. The
// names follow the order of the enumerators: dsDark, value 1, is the second.
KV_ENUM_TYPEINFO(TDumpShade, "dsLight", "dsDark");

namespace {

// Only 1 has a name. On false Ident is left as it was, and the dump shows the number in hex
// instead.
bool ToneToIdent(std::int64_t Value, std::string& Ident) {
  if (Value != 1) return false;
  Ident = "tnOne";
  return true;
}

// The reverse of ToneToIdent, matching the exact spelling; Value is written only on success.
bool IdentToTone(std::string_view Ident, std::int64_t& Value) {
  if (Ident != "tnOne") return false;
  Value = 1;
  return true;
}

const TTypeInfo* ToneTypeInfo() {
  static const TTypeInfo* Info =
      MakeIdentIntTypeInfo("TTone", 0, 0xFFFFFF, &IdentToTone, &ToneToIdent);
  return Info;
}

// The starting values below are what the table of expected strings in the test is written from:
// change one and its row there must follow.
class TDumped : public TComponent {
  KV_CLASS(TDumped, TComponent)
public:
  explicit TDumped(TComponent* AOwner) : TComponent(AOwner) {}
  LongInt Count = 7;
  bool Shown = true;
  std::string Label = "a";
  TDumpShade Shade = dsDark;
  LongInt Tone = 1;
  LongInt Hidden = 3;
  LongInt Quiet = 9;
  std::unique_ptr<TStringList> Lines = std::make_unique<TStringList>();
};

const TClassInfo& TDumped::StaticClass() {
  using C = TDumped;
  // Each Dump names the key of the property declared just before it. Tone is a plain LongInt, so
  // it needs WithType to read as tnOne rather than as a number. Hidden is declared, not published,
  // and still has a key; Quiet is published without one.
  static const TClassInfo Info =
      TClassBuilder<C>("TDumped")
          .Publish(
              "Count", [](C* c) { return c->Count; }, nullptr)
          .Dump("count")
          .Publish(
              "Shown", [](C* c) { return c->Shown; }, nullptr)
          .Dump("shown")
          .Publish(
              "Label", [](C* c) { return c->Label; }, nullptr)
          .Dump("label")
          .Publish(
              "Shade", [](C* c) { return c->Shade; }, nullptr)
          .Dump("shade")
          .Publish(
              "Tone", [](C* c) { return c->Tone; }, nullptr)
          .WithType(ToneTypeInfo())
          .Dump("tone")
          .Publish(
              "Lines", [](C* c) -> TStrings* { return c->Lines.get(); }, nullptr)
          .Dump("lines")
          .Declare(
              "Hidden", [](C* c) { return c->Hidden; }, nullptr)
          .Dump("hidden")
          .Publish(
              "Quiet", [](C* c) { return c->Quiet; }, nullptr)
          .Build();
  return Info;
}

// Redeclares a property with a reader of its own and names no key: the
// inherited key stays.
class TRedeclared : public TDumped {
  KV_CLASS(TRedeclared, TDumped)
public:
  explicit TRedeclared(TComponent* AOwner) : TDumped(AOwner) {}
};

const TClassInfo& TRedeclared::StaticClass() {
  using C = TRedeclared;
  // Doubling Count shows which reader ran: 7 comes out as 14. Hidden is published by name alone
  // and keeps the inherited reader, so it still gives 3.
  static const TClassInfo Info = TClassBuilder<C>("TRedeclared")
                                     .Publish(
                                         "Count", [](C* c) { return c->Count * 2; }, nullptr)
                                     .Publish("Hidden")
                                     .Build();
  return Info;
}

// Flattens what is written into key=value, lists joined with commas.
struct TFlatWriter : TStateWriter {
  std::map<std::string, std::string> Items;
  std::string List, ListKey;
  bool InList = false;
  // Inside a list the key is dropped and the value joined on, so x and then y give "x,y"; outside
  // one, a repeated key replaces the earlier value.
  void Put(std::string_view K, std::string V) {
    if (InList)
      List += (List.empty() ? "" : ",") + V;
    else
      Items[std::string(K)] = std::move(V);
  }
  void Str(std::string_view K, std::string_view V) override { Put(K, std::string(V)); }
  // The mark keeps an integer apart from a string: 7 written as a number gives "#7", as text "7".
  void Int(std::string_view K, long long V) override { Put(K, "#" + std::to_string(V)); }
  void Float(std::string_view K, double V) override { Put(K, std::to_string(V)); }
  void Bool(std::string_view K, bool V) override { Put(K, V ? "true" : "false"); }
  void Null(std::string_view K) override { Put(K, "null"); }
  void BeginObject(std::string_view) override {}
  void EndObject() override {}
  // EndList is given no key, so it is kept here until the list is complete.
  void BeginList(std::string_view K) override {
    InList = true;
    ListKey = K;
    List.clear();
  }
  void EndList() override {
    InList = false;
    Items[ListKey] = "[" + List + "]";
  }
};

TEST(Dump, ShowsThePropertiesWithADumpKeyTheWayTheirTypesRead) {
  struct TCase {
    const char* Key;
    const char* Plain;      // of a TDumped
    const char* Redeclared; // of a TRedeclared
  };
  const TCase cases[] = {
      {"name", "D", "D"},         {"class", "TDumped", "TRedeclared"},
      {"count", "#7", "#14"},     {"shown", "true", "true"},
      {"label", "a", "a"},        {"shade", "dsDark", "dsDark"},
      {"tone", "tnOne", "tnOne"}, {"lines", "[x,y]", "[x,y]"},
      {"hidden", "#3", "#3"},
  };
  TDumped plain(nullptr);
  TRedeclared redeclared(nullptr);
  TFlatWriter p, r;
  // The first element fixes the pair type, and the second converts its TRedeclared pointer to
  // TDumped; the class row shows that the dump still follows the object's real class.
  for (auto [c, w] : {std::pair<TDumped*, TFlatWriter*>{&plain, &p}, {&redeclared, &r}}) {
    c->SetName("D");
    c->Lines->Add("x");
    c->Lines->Add("y");
    c->WriteState(*w);
  }
  for (const TCase& c : cases) {
    // A key that was never written reads as an empty string here, so a missing property fails its
    // row.
    EXPECT_EQ(p.Items[c.Key], c.Plain) << c.Key;
    EXPECT_EQ(r.Items[c.Key], c.Redeclared) << c.Key;
  }
  // A property without a key is left out.
  EXPECT_FALSE(p.Items.contains("quiet"));
  EXPECT_FALSE(r.Items.contains("quiet"));
}

TEST(Dump, AnIntegerWithIdentifiersShowsItsValueInHexWhenItHasNoIdentifier) {
  TDumped d(nullptr);
  d.Tone = 0xABCDEF;
  TFlatWriter w;
  d.WriteState(w);
  // Eight hex digits, padded with zeros. With no "#" in front, the value reached the writer as a
  // string, not through Int.
  EXPECT_EQ(w.Items["tone"], "$00ABCDEF");
}

} // namespace
