/*
 * Tests form text in both directions: text is read into live components, and components are
 * written back as text that is compared character by character. The gadget classes publish a
 * property for each kind of value, and most of their writers append to the shared Log, which shows
 * the order in which the reader worked. Constructors and destructors keep the shared counter Live,
 * so a read that fails halfway must bring it back to zero. The fixture registers the classes
 * before its first test, clears Log before each test and checks Live after it. The FormText tests
 * at the end use only the parser and printer, without components.
 */
#include "Component.h"
#include "Filer.h"
#include "FormCheck.h"
#include "FormText.h"
#include "Resources.h"
#include "Strings.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- Test classes: one property of each kind the form files carry ----

enum TShade { shLight, shMedium, shDark };
} // namespace
// The unnamed namespace is closed around this line so that the macro expands at global scope. The
// strings must follow the order of the enumerators: shMedium has ordinal 1 and pairs with the
// second one.
KV_ENUM_TYPEINFO(TShade, "shLight", "shMedium", "shDark");
namespace {
using TShades = TSet<TShade>;

// Turns a name from the text into its number, ignoring case. On false, Value is left untouched and
// the reader reports the name, as the tnGreen case expects.
bool TintToInt(std::string_view Ident, std::int64_t& Value) {
  if (SameText(Ident, "tnRed"))
    Value = 1;
  else if (SameText(Ident, "tnBlue"))
    Value = 2;
  else
    return false;
  return true;
}
// The way back, used when writing. Only 1 and 2 have names; on false the number itself is printed,
// so 1 becomes tnRed while 0 and 77 stay digits.
bool IntToTint(std::int64_t Value, std::string& Ident) {
  if (Value == 1)
    Ident = "tnRed";
  else if (Value == 2)
    Ident = "tnBlue";
  else
    return false;
  return true;
}
const TTypeInfo* TintType() {
  // Made on the first call and kept, so every caller gets the same type pointer.
  static const TTypeInfo* Type =
      MakeIdentIntTypeInfo("TTint", INT32_MIN, INT32_MAX, TintToInt, IntToTint);
  return Type;
}

// An event property written out in full: the method value carries the
// published method that the event calls.
template <class C, class E> TPropInfo EventProp(std::string Name, E C::*Member) {
  TPropInfo p;
  p.Name = std::move(Name);
  p.Type = TypeInfoOf<E>();
  // An unassigned event yields an empty method value, which is how the writer comes to leave the
  // event out.
  p.Get = [Member](TObject* o) -> TPropValue {
    const E& e = static_cast<C*>(o)->*Member;
    if (!e.Assigned()) return TMethodValue{};
    // The event holds only an object and a code address. The name is found by searching the
    // published methods of the object's class for that code with the signature E, so an event
    // bound in code can still be written by name.
    return TMethodValue{e.Data(), e.Data()->ClassType().FindMethodByCode(typeid(E), e.Code())};
  };
  p.Set = [Member](TObject* o, const TPropValue& v) {
    // std::get throws if the value is of another kind, so the reader has to turn the text into a
    // method value before it calls this.
    const auto& m = std::get<TMethodValue>(v);
    E& e = static_cast<C*>(o)->*Member;
    // Cleared first, so that a method value without Info leaves the event unassigned instead of
    // keeping the old binding.
    e = E();
    if (m.Info) e.Bind(m.Data, *m.Info);
  };
  return p;
}

std::vector<std::string> Log; // what the writers and Loaded saw, in order
int Live = 0;                 // instances of the test classes

// Gadgets nest through FParent, but the root owns them all: ownership decides who frees a gadget,
// the parent decides where it appears in the text.
class TGadget : public TComponent {
  KV_CLASS(TGadget, TComponent)
public:
  explicit TGadget(TComponent* AOwner) : TComponent(AOwner) { ++Live; }
  ~TGadget() override { --Live; }

  // The suffix records whether the component was loading at the moment of the call, as in
  // "Gadget1.Count loading". The name has to be set before any writer runs, or the entry would
  // start with a bare dot.
  void Note(const std::string& What) {
    Log.push_back(GetName() + "." + What + (IsLoading() ? " loading" : ""));
  }
  void Loaded() override {
    TComponent::Loaded();
    Log.push_back(GetName() + ".Loaded");
  }
  // The cast gives null when the parent is the form, so a gadget placed directly on the form has
  // no parent here. TTestForm::GetChildren relies on that to tell top-level gadgets from nested
  // ones.
  void SetParentComponent(TComponent* Value) override {
    Note("Parent");
    FParent = dynamic_cast<TGadget*>(Value);
  }
  TComponent* GetParentComponent() const override { return FParent; }
  bool HasParent() const override { return FParent != nullptr; }
  // Goes through the components of Root, not its own, because a nested gadget such as Inner is
  // owned by the form and only points to its parent.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {
    for (int i = 0; i < Root->GetComponentCount(); ++i)
      if (Root->GetComponent(i)->GetParentComponent() == this) Proc(Root->GetComponent(i));
  }

  // Initial values must agree with the defaults declared in StaticClass. Flag starts true and is
  // published with default true, so an untouched gadget does not write it; Count has no declared
  // default and is written even when 0.
  Integer Count = 0;
  bool Flag = true, Plain = false;
  TShade Shade = shLight;
  TShades Shades;
  std::string Caption;
  Char Letter = 0;
  LongInt Tint = 0;
  double Ratio = 0;
  // Held by value and published as a pointer to this member, so the reader can fill the list in
  // place.
  TStringList Lines;
  TGadget* Link = nullptr;
  TNotifyEvent OnPing;
  TGadget* FParent = nullptr;
};

// Every writer logs, so that tests see the order and the state it ran in.
template <class T> auto Setter(const char* Name, T TGadget::*Field) {
  // Logs before it stores. Name is captured as a bare pointer, so it must outlive the class info;
  // the string literals passed in do.
  return [Name, Field](TGadget* g, T v) {
    g->Note(Name);
    g->*Field = v;
  };
}

const TClassInfo& TGadget::StaticClass() {
  // The order of these calls is the order in which the writer prints the properties, whatever
  // order the text had. The last argument, where given, is the default that is left out on
  // writing. WithType follows the Tint entry and gives it the named-integer type in place of plain
  // LongInt.
  static const TClassInfo Info =
      TClassBuilder<TGadget>("TGadget")
          .Publish(
              "Count", [](TGadget* g) { return g->Count; }, Setter("Count", &TGadget::Count))
          .Publish(
              "Flag", [](TGadget* g) { return g->Flag; }, Setter("Flag", &TGadget::Flag), true)
          .Publish(
              "Plain", [](TGadget* g) { return g->Plain; }, Setter("Plain", &TGadget::Plain))
          .Publish(
              "Shade", [](TGadget* g) { return g->Shade; }, Setter("Shade", &TGadget::Shade),
              shLight)
          .Publish(
              "Shades", [](TGadget* g) { return g->Shades; }, Setter("Shades", &TGadget::Shades),
              TShades{})
          .Publish(
              "Caption", [](TGadget* g) { return g->Caption; },
              Setter("Caption", &TGadget::Caption))
          .Publish(
              "Letter", [](TGadget* g) { return g->Letter; }, Setter("Letter", &TGadget::Letter),
              Char(0))
          .Publish(
              "Tint", [](TGadget* g) { return g->Tint; }, Setter("Tint", &TGadget::Tint))
          .WithType(TintType())
          .Publish(
              "Ratio", [](TGadget* g) { return g->Ratio; },
              [](TGadget* g, double v) {
                if (v < 0) throw EConvertError("Ratio must not be negative");
                g->Ratio = v;
              })
          .Publish(
              "Lines", [](TGadget* g) { return static_cast<TStrings*>(&g->Lines); },
              [](TGadget* g, TStrings* v) {
                // This entry in Log would reveal that the reader had assigned a whole list instead
                // of filling the existing one.
                g->Note("SetLines");
                g->Lines.Assign(v);
              })
          .Publish(
              "Link", [](TGadget* g) { return g->Link; }, Setter("Link", &TGadget::Link))
          .Add(EventProp("OnPing", &TGadget::OnPing))
          .Build();
  return Info;
}

// Redeclares Shade with another default and adds a property of its own.
class TBigGadget : public TGadget {
  KV_CLASS(TBigGadget, TGadget)
public:
  // Sets the field directly, so nothing is logged. The value must equal the default redeclared
  // below; otherwise an untouched object would write its Shade.
  explicit TBigGadget(TComponent* AOwner) : TGadget(AOwner) { Shade = shDark; }
  Integer Extra = 0;
};

const TClassInfo& TBigGadget::StaticClass() {
  // Shade is already inherited, so publishing it again replaces the default but keeps its place
  // between Plain and Shades. Extra is new and comes after everything inherited.
  static const TClassInfo Info = TClassBuilder<TBigGadget>("TBigGadget")
                                     .Publish(
                                         "Shade", [](TGadget* g) { return g->Shade; },
                                         Setter("Shade", &TGadget::Shade), shDark)
                                     .Publish(
                                         "Extra", [](TBigGadget* g) { return g->Extra; },
                                         [](TBigGadget* g, Integer v) { g->Extra = v; })
                                     .Build();
  return Info;
}

// Re-publishes Count after everything it inherits.
class TMovedGadget : public TGadget {
  KV_CLASS(TMovedGadget, TGadget)
public:
  // SetUpTestSuite does not register this class; its test creates the object in code and only
  // writes it.
  explicit TMovedGadget(TComponent* AOwner) : TGadget(AOwner) {}
};

const TClassInfo& TMovedGadget::StaticClass() {
  // Republish takes no accessors: the inherited Count is kept as it is and only moves to the end.
  static const TClassInfo Info =
      TClassBuilder<TMovedGadget>("TMovedGadget").Republish("Count").Build();
  return Info;
}

// The root of the texts. It owns every gadget and supplies the published methods and the field
// that the reader binds by name.
class TTestForm : public TComponent {
  KV_CLASS(TTestForm, TComponent)
public:
  explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) { ++Live; }
  ~TTestForm() override { --Live; }
  void Loaded() override {
    TComponent::Loaded();
    Log.push_back(GetName() + ".Loaded");
  }
  // Passes on only components without a parent. Nested ones are passed on by their parent gadget,
  // so each component is written once, inside the right object.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {
    for (int i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->GetParentComponent()) Proc(GetComponent(i));
  }
  // Keeps the sender, so that a test can fire the event and see that it arrived at this form.
  void PingHandler(TObject* Sender) { Pinged = Sender; }
  // The extra parameter makes it unfit for TNotifyEvent. It is published all the same, so that the
  // reader finds it and has to reject it as incompatible, not as missing.
  void WrongHandler(TObject* Sender, Integer Value) {}

  // Set by the reader when it creates a component of this name. Gadget2 has no such field, so
  // tests look it up with FindComponent.
  TGadget* Gadget1 = nullptr;
  TObject* Pinged = nullptr;
};

const TClassInfo& TTestForm::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TTestForm>("TTestForm")
                                     .Method("PingHandler", &TTestForm::PingHandler)
                                     .Method("WrongHandler", &TTestForm::WrongHandler)
                                     .Field("Gadget1", &TTestForm::Gadget1)
                                     .Build();
  return Info;
}

class FormFile : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite. The reader creates objects from class names in
  // the text, so these classes must be registered by then.
  static void SetUpTestSuite() {
    RegisterClasses(
        {&TGadget::StaticClass(), &TBigGadget::StaticClass(), &TTestForm::StaticClass()});
  }
  // Log is shared by all tests, so entries of an earlier one would upset the exact comparison of
  // order.
  void SetUp() override { Log.clear(); }
  // Runs after the test body has returned, when forms local to the test are already destroyed and
  // have freed their gadgets.
  void TearDown() override { EXPECT_EQ(Live, 0) << "test classes left alive"; }

  static std::unique_ptr<TTestForm> Read(std::string_view Text,
                                         const TReaderOptions& Options = {}) {
    // With no root passed in, the reader creates one from the class named in the text. The caller
    // owns the result, and freeing it frees the gadgets too.
    TComponent* root = ReadComponentFromText(Text, "test.dfm", nullptr, nullptr, Options);
    return std::unique_ptr<TTestForm>(dynamic_cast<TTestForm*>(root));
  }
  // formcheck's view of a text: checked, then printed canonically.
  static std::string Canonical(std::string_view Text) {
    TFormObject tree = ParseFormText(Text, "test.dfm");
    CheckFormTree(tree, "test.dfm");
    return PrintFormText(tree);
  }
};

// Written differently from what the writer prints: properties out of order, names in the wrong
// case, a string in pieces, a hexadecimal number, and a Link to a gadget that comes later.
const char* const FullForm = R"(object Form1: TTestForm
  object Gadget1: TGadget
    OnPing = pinghandler
    Caption = 'It''s'#13#10 +
      'done'
    Shades = [shDark, SHLIGHT]
    Count = 5
    Flag = false
    Plain = True
    Shade = shDark
    Letter = 'x'
    Tint = 1
    Ratio = 1.5
    Lines.Strings = (
      'one'
      'two')
    Link = gadget2
    object Inner: TGadget
      Count = $10
    end
  end
  object Gadget2: TGadget
    Count = -7
    Left = 24
    Top = 16
  end
end
)";

// The same form as printed. Set members follow the order of the enumerators, $10 becomes 16 and
// Tint 1 becomes tnRed. Inner and Gadget2 gain Plain, Tint and Ratio, which have no default, but
// not Flag, which still has its own.
const char* const FullFormCanonical = R"(object Form1: TTestForm
  object Gadget1: TGadget
    Count = 5
    Flag = False
    Plain = True
    Shade = shDark
    Shades = [shLight, shDark]
    Caption = 'It''s'#13#10'done'
    Letter = 'x'
    Tint = tnRed
    Ratio = 1.5
    Lines.Strings = (
      'one'
      'two')
    Link = Gadget2
    OnPing = PingHandler
    object Inner: TGadget
      Count = 16
      Plain = False
      Tint = 0
      Ratio = 0.0
    end
  end
  object Gadget2: TGadget
    Count = -7
    Plain = False
    Tint = 0
    Ratio = 0.0
    Left = 24
    Top = 16
  end
end
)";

TEST_F(FormFile, ReadAppliesEveryKindOfValue) {
  auto form = Read(FullForm);
  TGadget* g = form->Gadget1;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetName(), "Gadget1");
  EXPECT_EQ(g->GetOwner(), form.get());
  EXPECT_EQ(g->Count, 5);
  EXPECT_FALSE(g->Flag);
  EXPECT_TRUE(g->Plain);
  EXPECT_EQ(g->Shade, shDark);
  EXPECT_EQ(g->Shades, (TShades{shLight, shDark}));
  // A doubled quote stands for one quote, #13#10 for a line break, and + joins the pieces across
  // lines.
  EXPECT_EQ(g->Caption, "It's\r\ndone");
  EXPECT_EQ(g->Letter, U'x');
  EXPECT_EQ(g->Tint, 1);
  EXPECT_EQ(g->Ratio, 1.5);
  EXPECT_EQ(g->Lines.GetText(), "one\r\ntwo\r\n");
  EXPECT_EQ(g->Link, form->FindComponent("Gadget2"));
  // Calling the event proves the binding: it must reach PingHandler of this form although the text
  // spells it in lower case.
  g->OnPing(g);
  EXPECT_EQ(form->Pinged, g);
  // Found through the form, since the form owns Inner even though its parent is Gadget1.
  auto* inner = dynamic_cast<TGadget*>(form->FindComponent("Inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->FParent, g);
  EXPECT_EQ(inner->Count, 16);
  // Left and Top are not published by the gadget; they share one integer, Top in the upper 16 bits
  // and Left in the lower. Here 16 * 65536 + 24 = 1048600.
  EXPECT_EQ(form->FindComponent("Gadget2")->GetDesignInfo(), (16 << 16) | 24);
}

TEST_F(FormFile, ReadOrderParentsReferencesAndLoaded) {
  auto form = Read(R"(object Form1: TTestForm
  object Gadget1: TGadget
    Link = Gadget2
    Plain = True
    Count = 1
    Lines.Strings = ('a')
    object Inner: TGadget
      Count = 2
    end
  end
  object Gadget2: TGadget
    Count = 3
  end
end)");
  // Writers run in file order while loading; the list is read into the
  // existing object (no SetLines); the parent comes before the child's
  // properties; references wait for the whole root; Loaded runs last, the
  // root first and then in creation order.
  const std::vector<std::string> expected = {
      "Gadget1.Parent loading", "Gadget1.Plain loading", "Gadget1.Count loading",
      "Inner.Parent loading",   "Inner.Count loading",   "Gadget2.Parent loading",
      "Gadget2.Count loading",  "Gadget1.Link loading",  "Form1.Loaded",
      "Gadget1.Loaded",         "Inner.Loaded",          "Gadget2.Loaded"};
  EXPECT_EQ(Log, expected);
  for (int i = 0; i < form->GetComponentCount(); ++i) {
    EXPECT_FALSE(form->GetComponent(i)->GetComponentState().Contains(csReading));
    EXPECT_FALSE(form->GetComponent(i)->IsLoading());
  }
  EXPECT_FALSE(form->IsLoading());
}

TEST_F(FormFile, WriteGivesTheCanonicalText) {
  auto form = Read(FullForm);
  EXPECT_EQ(WriteComponentToText(form.get()), FullFormCanonical);
  // formcheck prints the same, and its output is a fixed point.
  EXPECT_EQ(Canonical(FullFormCanonical), FullFormCanonical);
}

TEST_F(FormFile, StorageRulesForComponentsMadeInCode) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  // Owned by the form, which frees it when it goes out of scope.
  auto* g = new TGadget(&form);
  g->SetName("G");
  // Declared defaults are left out; ordinals without one are written even at
  // their initial value; empty strings, lists, references and events are left out.
  EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n"
                                         "  object G: TGadget\n"
                                         "    Count = 0\n"
                                         "    Plain = False\n"
                                         "    Tint = 0\n"
                                         "    Ratio = 0.0\n"
                                         "  end\n"
                                         "end\n");
  g->Flag = false;
  g->Letter = U'\t';
  g->Ratio = 2;
  // TintType has no name for 77, so the digits must appear.
  g->Tint = 77;
  g->OnPing =
      TNotifyEvent(&form, &TTestForm::PingHandler); // bound in code: written by its published name
  const std::string text = WriteComponentToText(&form);
  EXPECT_NE(text.find("    Flag = False\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    Letter = #9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    Ratio = 2.0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    Tint = 77\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    OnPing = PingHandler\n"), std::string::npos) << text;
}

TEST_F(FormFile, RedeclaredPropertyKeepsItsInheritedPlace) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* g = new TBigGadget(&form);
  g->SetName("Big");
  // Shade is absent because the constructor gave it the redeclared default, and Extra follows the
  // inherited properties.
  EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n"
                                         "  object Big: TBigGadget\n"
                                         "    Count = 0\n"
                                         "    Plain = False\n"
                                         "    Tint = 0\n"
                                         "    Ratio = 0.0\n"
                                         "    Extra = 0\n"
                                         "  end\n"
                                         "end\n");
  g->Shade = shLight; // no longer the default of the redeclaration
  EXPECT_NE(
      WriteComponentToText(&form).find("    Plain = False\n    Shade = shLight\n    Tint = 0\n"),
      std::string::npos);
}

TEST_F(FormFile, ARepublishedPropertyMovesToItsNewPlace) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  (new TMovedGadget(&form))->SetName("Moved");
  EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n"
                                         "  object Moved: TMovedGadget\n"
                                         "    Plain = False\n"
                                         "    Tint = 0\n"
                                         "    Ratio = 0.0\n"
                                         "    Count = 0\n"
                                         "  end\n"
                                         "end\n");
  // Equal counts show that Count was moved and not listed a second time.
  EXPECT_EQ(TMovedGadget::StaticClass().Props.size(), TGadget::StaticClass().Props.size());
}

TEST_F(FormFile, MissingMethodsCanBeReportedAndLeftUnbound) {
  std::vector<std::string> missing;
  TReaderOptions options;
  // With this callback a missing method is reported and reading goes on. Without it the same text
  // fails, as the NoHandler case below expects.
  options.OnMissingMethod = [&](const std::string& Component, const std::string& Event,
                                const std::string& Method) {
    missing.push_back(Component + "." + Event + "=" + Method);
  };
  auto form = Read(
      "object Form1: TTestForm\n  object Gadget1: TGadget\n    OnPing = NotThere\n  end\nend\n",
      options);
  EXPECT_EQ(missing, (std::vector<std::string>{"Gadget1.OnPing=NotThere"}));
  EXPECT_FALSE(form->Gadget1->OnPing.Assigned());
}

TEST_F(FormFile, ReadIntoAnExistingRoot) {
  TTestForm form(nullptr);
  // When a root is passed in, the class name in the text is not looked up: TAnyClassName is
  // registered nowhere, yet the read succeeds. The object's name is still taken over.
  ReadComponentFromText(
      "object Form1: TAnyClassName\n  object Gadget1: TGadget\n    Count = 4\n  end\nend\n",
      "form.dfm", &form, nullptr);
  EXPECT_EQ(form.GetName(), "Form1");
  ASSERT_NE(form.Gadget1, nullptr);
  EXPECT_EQ(form.Gadget1->Count, 4);
  EXPECT_FALSE(form.IsLoading());
}

// A root read into again keeps its components: the text may refer to them,
// and none of its objects may take one of their names.
TEST_F(FormFile, ReadIntoARootThatHoldsComponentsMayReferToThem) {
  TTestForm form(nullptr);
  ReadComponentFromText("object Form1: TTestForm\n  object Gadget1: TGadget\n  end\nend\n",
                        "form.dfm", &form, nullptr);
  ReadComponentFromText("object Form1: TTestForm\n  object Gadget2: TGadget\n"
                        "    Link = Gadget1\n  end\nend\n",
                        "paste.dfm", &form, nullptr);
  auto* second = dynamic_cast<TGadget*>(form.FindComponent("Gadget2"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Link, form.Gadget1);
  try {
    ReadComponentFromText("object Form1: TTestForm\n  object Gadget1: TGadget\n  end\nend\n",
                          "again.dfm", &form, nullptr);
    FAIL() << "a second Gadget1 was read";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Reason(), "A component named Gadget1 already exists");
    EXPECT_EQ(e.Line(), 2);
  }
  // The refused read must neither add a component nor remove the two that were there.
  EXPECT_EQ(form.GetComponentCount(), 2);
}

TEST_F(FormFile, FailedReadIntoAnExistingRootFreesWhatItMade) {
  TTestForm form(nullptr);
  // The error comes in Gadget2, after Gadget1 is complete and its field is set, so both gadgets
  // have to be undone while the caller's form survives.
  EXPECT_THROW(
      ReadComponentFromText("object Form1: TTestForm\n  object Gadget1: TGadget\n  end\n"
                            "  object Gadget2: TGadget\n    OnPing = WrongHandler\n  end\nend\n",
                            "form.dfm", &form, nullptr),
      EParserError);
  EXPECT_EQ(form.GetComponentCount(), 0);
  EXPECT_EQ(form.Gadget1, nullptr); // the field forgets the freed component
}

TEST_F(FormFile, FormResourceIsFoundByClassName) {
  TTestForm form(nullptr);
  // Nothing is registered under the form's class name yet, so the lookup has to fail.
  EXPECT_THROW(ReadComponentResource(&form), EResNotFound);
  static const char text[] =
      "object Form1: TTestForm\n  object Gadget1: TGadget\n    Count = 9\n  end\nend\n";
  // The entry is named after the class in capitals. The size leaves out the closing NUL of the
  // literal, which would otherwise count as part of the text.
  static const TResourceEntry entries[] = {
      {"TTESTFORM", "RCDATA", reinterpret_cast<const std::uint8_t*>(text), sizeof text - 1}};
  const HMODULE module = ModuleOf(&entries); // this test program
  RegisterModuleResources(module, entries, 1);
  ReadComponentResource(&form);
  // Unregistered again so that the resource does not remain for other tests; the form has been
  // read by then and no longer needs it.
  UnregisterModuleResources(module, entries);
  ASSERT_NE(form.Gadget1, nullptr);
  EXPECT_EQ(form.Gadget1->Count, 9);
}

struct TBadCase {
  const char* Body; // the properties of one gadget, or a whole file when it starts with "object"
  int Line, Column;
  const char* Reason;
};

std::string FileOf(const TBadCase& C) {
  // Property lists begin with spaces, so they never match here and always get the surrounding form
  // and gadget.
  if (std::string_view(C.Body).starts_with("object")) return C.Body;
  return std::string("object Form1: TTestForm\n  object G: TGadget\n") + C.Body + "\n  end\nend\n";
}

TEST_F(FormFile, BadFilesFailWithTheirPlaceAndLeaveNothing) {
  const TBadCase cases[] = {
      {"object Form1: TTestForm\n  object G: TNoSuch\n  end\nend\n", 2, 13,
       "Class TNoSuch not found"},
      {"object Form1: TNoForm\nend\n", 1, 15, "Class TNoForm not found"},
      {"    Colour = 1", 3, 5, "Property Colour does not exist"},
      {"    Lines.Items = ('a')", 3, 5, "Property Lines.Items does not exist"},
      {"    Count.Value = 1", 3, 5, "Property Count is not an object"},
      {"    Lines = 3", 3, 13, "Property Lines is an object and takes no value"},
      {"    Shade = shPink", 3, 13, "'shPink' is not a value of TShade"},
      {"    Flag = 1", 3, 12, "Property Flag expects a value of Boolean"},
      {"    Shades = [shLight, shPink]", 3, 14, "'shPink' is not a value of TShade"},
      {"    Tint = tnGreen", 3, 12, "'tnGreen' is not a value of TTint"},
      {"    Count = 99999999999", 3, 13,
       Profile::Is16Bit ? "99999999999 is out of range for Integer (-32768..32767)"
                        : "99999999999 is out of range for Integer (-2147483648..2147483647)"},
      {"    Caption = 12", 3, 15, "Property Caption expects a string"},
      {"    Letter = 'ab'", 3, 14, "Property Letter expects a character"},
      {"    Left = 70000", 3, 12,
       Profile::Is16Bit ? "70000 is out of range for Integer (-32768..32767)"
                        : "70000 is out of range for SmallInt (-32768..32767)"},
      {"    Caption = 'abc", 3, 15, "Unterminated string"},
      {"    Caption = 'a\x01b'", 3, 17, "Control character in string"},
      {"    Caption = 'a\tb'", 3, 17, "Control character in string"},
      {"    Caption = 'a'#55296", 3, 18, "Invalid character code"},
      {"    Count = @", 3, 13, "Invalid character"},
      {"    Count 5", 3, 11, "'=' expected"},
      {"    Lines.Strings = ('a' 'b'", 6, 1, "')' expected"},
      {"    Lines.Strings = ('a' 2)", 3, 26, "Property Lines.Strings expects a list of strings"},
      {"    Left = {0F}", 3, 12, "Property Left expects an integer"},
      {"    Link = Nobody", 3, 12, "Component Nobody not found"},
      {"    Link = Form1", 3, 12, "Component Form1 is not a TGadget"},
      {"    OnPing = 'PingHandler'", 3, 14, "Property OnPing expects a method name"},
      {"    OnPing = WrongHandler", 3, 14, "Method WrongHandler is incompatible with OnPing"},
      {"    OnPing = NoHandler", 3, 14, "Method NoHandler not found"},
      {"    Ratio = -1", 3, 5, "Ratio must not be negative"},
      {"  end\n  object G: TGadget", 4, 10, "A component named G already exists"},
      {"object Form1: TTestForm\n  object G: TGadget\n  end\n", 4, 1, "'end' expected"},
      {"object Form1: TTestForm\nend\nend\n", 3, 1, "End of file expected"},
  };
  for (const TBadCase& c : cases) {
    const std::string text = FileOf(c);
    try {
      Read(text);
      ADD_FAILURE() << "no error for:\n" << text;
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Reason(), c.Reason) << text;
      EXPECT_EQ(e.FileName(), "test.dfm");
      EXPECT_EQ(e.Line(), c.Line) << text;
      EXPECT_EQ(e.Column(), c.Column) << text;
    }
    // Checked for each case, so that a leak is reported with the text that caused it.
    EXPECT_EQ(Live, 0) << "left alive after:\n" << text;
  }
}

// A byte-order mark may start a file; a raw NUL inside a string may not.
TEST_F(FormFile, ByteOrderMarkAndNulInAString) {
  auto form = Read("\xEF\xBB\xBF" + std::string(FullForm));
  EXPECT_EQ(form->Gadget1->Count, 5);
  // FileOf uses only Body. The underscore holds the place because a NUL inside a C string would
  // end it there; it is the only underscore in the text.
  std::string text = FileOf({"    Caption = 'a_b'", 3, 17, ""});
  // Read takes a string_view, whose length carries the text past the NUL.
  text[text.find('_')] = '\0';
  try {
    Read(text);
    FAIL();
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Reason(), "Control character in string");
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Column(), 17);
  }
}

TEST_F(FormFile, LimitsFollowTheProfile) {
  const auto body = [](const std::string& Props) {
    return "object Form1: TTestForm\n  object Gadget1: TGadget\n" + Props + "\n  end\nend\n";
  };
  std::string accents;
  for (int i = 0; i < 255; ++i)
    accents += "\xC3\xA9"; // 255 characters, 510 bytes
  // One character over the limit, while accents has exactly 255. Since accents takes 510 bytes and
  // must be accepted, the limit has to count characters, not bytes.
  const std::string tooLong(256, 'x');
  struct TCase {
    std::string Props;
    const char* Reason16; // nullptr: accepted in both profiles
  };
  const TCase cases[] = {
      {"    Count = 32767", nullptr},
      {"    Count = -32768", nullptr},
      {"    Count = 40000", "40000 is out of range for Integer (-32768..32767)"},
      {"    Caption = '" + accents + "'", nullptr},
      {"    Caption = '" + tooLong + "'", "String too long"},
      {"    Lines.Strings = ('" + tooLong + "')", "String too long"},
  };
  for (const TCase& c : cases) {
    const std::string text = body(c.Props);
    // Outside the 16-bit profile even the cases with a reason must be read without error.
    if (Profile::Is16Bit && c.Reason16) {
      try {
        Read(text);
        ADD_FAILURE() << "no error for " << c.Props;
      } catch (const EParserError& e) {
        EXPECT_EQ(e.Reason(), c.Reason16);
      }
    } else {
      EXPECT_NO_THROW(Read(text)) << c.Props;
    }
  }
}

TEST(FormText, ValuesOfEveryKindParse) {
  // The parser looks up no classes, so an unregistered TX will do.
  const TFormObject root = ParseFormText("object A: TX\n"
                                         "  I = -$1F\n"
                                         "  F = 2.5e+3\n"
                                         "  S = 'caf'#233#$1F600 + 'x'''\n"
                                         "  B = {\n    00FF\n    10 }\n"
                                         "  E = []\n"
                                         "  L = (1 ident 'a')\n"
                                         "end",
                                         "t.dfm");
  ASSERT_EQ(root.Props.size(), 6u);
  EXPECT_EQ(root.Props[0].Value.Int, -31);
  EXPECT_EQ(root.Props[1].Value.Float, 2500.0);
  // Character codes become UTF-8: 233 takes two bytes and $1F600 four.
  EXPECT_EQ(root.Props[2].Value.Str, "caf\xC3\xA9\xF0\x9F\x98\x80x'");
  EXPECT_EQ(root.Props[3].Value.Bytes, (std::vector<std::uint8_t>{0x00, 0xFF, 0x10}));
  EXPECT_EQ(root.Props[4].Value.Kind, TFormValueKind::Set);
  ASSERT_EQ(root.Props[5].Value.Items.size(), 3u);
  EXPECT_EQ(root.Props[5].Value.Items[1].Str, "ident");
  EXPECT_EQ(root.Props[5].Pos.Line, 9);
  // Printing reads back to the same tree.
  const TFormObject again = ParseFormText(PrintFormText(root), "t.dfm");
  // The trees are compared through their printed text.
  EXPECT_EQ(PrintFormText(again), PrintFormText(root));
}

TEST(FormText, ColumnsCountCodePoints) {
  try {
    ParseFormText("object A: TX\n  S = 'éé' @\nend", "t.dfm");
    FAIL() << "no error";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Line(), 2);
    // The two accented letters take two bytes each. Counted in code points the @ is at column 12;
    // counted in bytes it would be at 14.
    EXPECT_EQ(e.Column(), 12);
  }
}

TEST(FormText, BinaryDataIsPrintedInLines) {
  TFormObject root;
  root.Name = "A";
  root.ClassName = "TX";
  TFormProperty p;
  p.Path = "Glyph.Data";
  p.Value.Kind = TFormValueKind::Binary;
  // One byte more than a printed line holds: 32 bytes fill the first with 64 digits, and the last
  // stands alone before the closing brace.
  p.Value.Bytes.assign(33, 0xAB);
  root.Props.push_back(p);
  std::string hex;
  for (int i = 0; i < 32; ++i)
    hex += "AB";
  EXPECT_EQ(PrintFormText(root), "object A: TX\n  Glyph.Data = {\n    " + hex + "\n    AB}\nend\n");
}

} // namespace
