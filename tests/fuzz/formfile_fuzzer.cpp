// Feeds arbitrary bytes to the form-file parser, the check, the reader and the
// writer. Whatever parses must print to a text that parses back to the same
// print; whatever checks must print to a canonical text that is a fixed point
// of checking; whatever reads must write a text that reads and writes back to
// itself, and a control that reads is shown and painted on the headless
// backend. The whole system is linked in: the data-aware controls, the
// validated edit and the message panel are read, written and shown too.
// Anything else is a fault: an exception other than a refusal (the parser's
// error, or what a component's Loaded may raise: a database error, a file
// error), an error reaching the application while a form shows, a sanitizer
// report, or a failed fixed point (abort).
#include "Component.h"
#include "Filer.h"
#include "FormCheck.h"
#include "FormText.h"
#include "Forms.h"
#include "Strings.h"
#include "SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sanitizer/lsan_interface.h>
#include <string>

#include <unistd.h>

namespace {

enum TFuzzKind { fkOne, fkTwo, fkThree };
} // namespace
KV_ENUM_TYPEINFO(TFuzzKind, "fkOne", "fkTwo", "fkThree");
namespace {

bool HueToInt(std::string_view Ident, std::int64_t& Value) {
  if (!SameText(Ident, "huRed")) return false;
  Value = 255;
  return true;
}
bool IntToHue(std::int64_t Value, std::string& Ident) {
  if (Value != 255) return false;
  Ident = "huRed";
  return true;
}

// A component with a property of every kind a form file carries.
class TFuzzGadget : public TComponent {
  KV_CLASS(TFuzzGadget, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {
    if (Root != this) return;
    for (int i = 0; i < GetComponentCount(); ++i)
      Proc(GetComponent(i));
  }
  void Handler(TObject* Sender) {}
  void Other(TObject* Sender, Integer Value) {}

  Integer Count = 0;
  Word Size = 7; // its declared default, as a component starts
  bool Flag = true;
  TFuzzKind Kind = fkOne;
  TSet<TFuzzKind> Kinds;
  std::string Caption;
  Char Letter = 0;
  LongInt Hue = 0;
  double Ratio = 0;
  TStringList Lines;
  TFuzzGadget* Link = nullptr;
  TNotifyEvent OnPing;
};

template <class T> auto Field(T TFuzzGadget::*F) {
  return std::pair{[F](TFuzzGadget* g) { return g->*F; }, [F](TFuzzGadget* g, T v) { g->*F = v; }};
}

TPropInfo PingProp() {
  TPropInfo p;
  p.Name = "OnPing";
  p.Type = TypeInfoOf<TNotifyEvent>();
  p.Get = [](TObject* o) -> TPropValue {
    const TNotifyEvent& e = static_cast<TFuzzGadget*>(o)->OnPing;
    if (!e.Assigned()) return TMethodValue{};
    return TMethodValue{e.Data(),
                        e.Data()->ClassType().FindMethodByCode(typeid(TNotifyEvent), e.Code())};
  };
  p.Set = [](TObject* o, const TPropValue& v) {
    const auto& m = std::get<TMethodValue>(v);
    auto& e = static_cast<TFuzzGadget*>(o)->OnPing;
    e = TNotifyEvent();
    if (m.Info) e.Bind(m.Data, *m.Info);
  };
  return p;
}

const TTypeInfo* HueType() {
  static const TTypeInfo* Type = MakeIdentIntTypeInfo("THue", -1000, 100000, HueToInt, IntToHue);
  return Type;
}

#define KV_FUZZ_PUBLISH(Name, ...)                                                                 \
  Publish(#Name, Field(&TFuzzGadget::Name).first,                                                  \
          Field(&TFuzzGadget::Name).second __VA_OPT__(, ) __VA_ARGS__)

} // namespace

const TClassInfo& TFuzzGadget::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TFuzzGadget>("TFuzzGadget")
          .KV_FUZZ_PUBLISH(Count)
          .KV_FUZZ_PUBLISH(Size, Word(7))
          .KV_FUZZ_PUBLISH(Flag, true)
          .KV_FUZZ_PUBLISH(Kind, fkOne)
          .KV_FUZZ_PUBLISH(Kinds)
          .KV_FUZZ_PUBLISH(Caption)
          .KV_FUZZ_PUBLISH(Letter)
          .KV_FUZZ_PUBLISH(Hue)
          .WithType(HueType())
          .KV_FUZZ_PUBLISH(Ratio)
          .Publish(
              "Lines", [](TFuzzGadget* g) { return static_cast<TStrings*>(&g->Lines); },
              [](TFuzzGadget* g, TStrings* v) { g->Lines.Assign(v); })
          .KV_FUZZ_PUBLISH(Link)
          .Add(PingProp())
          .Method("Handler", &TFuzzGadget::Handler)
          .Method("Other", &TFuzzGadget::Other)
          .Build();
  return Info;
}

namespace {

// The refusals a read may end in: a fault in the text (or a form that its
// density scales past its controls' bounds), and what a component's Loaded
// raises for its outside world (a table that does not open, a message file
// that cannot be read).
template <class F> bool Refused(F Read) {
  try {
    Read();
    return false;
  } catch (const EReadError&) {
  } catch (const EDatabaseError&) {
  } catch (const EFOpenError&) {
  }
  return true;
}

// A fixed point that does not hold: the texts are printed, so that the
// difference shows without a debugger.
[[noreturn]] void Fault(const char* What, const std::string& First, const std::string& Again) {
  std::fprintf(stderr, "fixed point broken: %s\n--- first\n%s--- again\n%s", What, First.c_str(),
               Again.c_str());
  std::abort();
}

void ExpectSame(const char* What, const std::string& First, const std::string& Again) {
  if (Again != First) Fault(What, First, Again);
}

[[maybe_unused]] const bool Registered = (RegisterClass(TFuzzGadget::StaticClass()), true);

// Nothing that runs while a form shows (placing, focus, painting) may raise.
struct TShowErrors : TObject {
  void Report(TObject*, const std::exception& E) {
    std::fprintf(stderr, "error while showing: %s\n", E.what());
    std::abort();
  }
} ShowErrors;

// Forms larger than this are read and written but not shown: filling a
// surface of the largest size takes seconds here, and the window limits have
// tests of their own.
constexpr std::int64_t MaxShownPixels = 1024 * 768;

// Shows what was read as a program would, a form itself and any other control
// on a plain form, and handles every pending message, paints included.
void ShowAndPaint(TComponent* Root) {
  auto* control = dynamic_cast<TControl*>(Root);
  if (!control) return;
  auto* form = dynamic_cast<TCustomForm*>(Root);
  std::unique_ptr<TForm> host;
  if (!form) {
    host = std::make_unique<TForm>(nullptr);
    form = host.get();
    control->SetParent(form);
  }
  if (std::int64_t(form->GetWidth()) * form->GetHeight() <= MaxShownPixels) {
    // A form that its density scales past its bounds is refused before it
    // shows (a read that failed half-way leaves it to be scaled then).
    try {
      form->ScaleToScreen();
    } catch (const EInvalidOperation&) {
      if (host) control->SetParent(nullptr);
      return;
    }
    form->Show();
    Application->ProcessMessages();
  }
  if (host) control->SetParent(nullptr);
}

const TReaderOptions& Options() {
  static const TReaderOptions Value = [] {
    TReaderOptions o;
    o.OnMissingMethod = [](const std::string&, const std::string&, const std::string&) {};
    return o;
  }();
  return Value;
}

// A form file read into a plain form that exists already, whatever form class
// it names, as formview reads one: what it writes reads back into another
// plain form to the same text, and the form shows, also after a read that
// failed half-way (which keeps the root and frees what the read created).
void ReadIntoForm(std::string_view Text, const TFormObject& Tree) {
  const TClassInfo* cls = GetClass(Tree.ClassName);
  if (cls && !cls->InheritsFrom(&TCustomForm::StaticClass())) return;
  auto form = std::make_unique<TForm>(nullptr);
  std::string written;
  if (!Refused([&] {
        ReadComponentFromText(Text, "form.dfm", form.get(), nullptr, Options());
        written = WriteComponentToText(form.get());
      })) {
    auto again = std::make_unique<TForm>(nullptr);
    ReadComponentFromText(written, "written.dfm", again.get(), nullptr, Options());
    ExpectSame("write into a form", written, WriteComponentToText(again.get()));
  }
  ShowAndPaint(form.get());
  form.reset();
  Application->ProcessMessages();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TFormObject tree;
  try {
    tree = ParseFormText(text, "fuzz.dfm");
  } catch (const EParserError&) {
    return 0;
  }
  const std::string printed = PrintFormText(tree);
  ExpectSame("print", printed, PrintFormText(ParseFormText(printed, "printed.dfm")));
  ReadIntoForm(text, tree);

  try {
    CheckFormTree(tree, "fuzz.dfm");
  } catch (const EParserError&) {
    return 0;
  }
  const std::string canonical = PrintFormText(tree);
  TFormObject again = ParseFormText(canonical, "canonical.dfm");
  CheckFormTree(again, "canonical.dfm");
  ExpectSame("check", canonical, PrintFormText(again));

  std::unique_ptr<TComponent> root;
  if (Refused([&] {
        root.reset(ReadComponentFromText(canonical, "canonical.dfm", nullptr, nullptr, Options()));
      }))
    return 0;
  const std::string written = WriteComponentToText(root.get());
  std::unique_ptr<TComponent> reread(
      ReadComponentFromText(written, "written.dfm", nullptr, nullptr, Options()));
  ExpectSame("write", written, WriteComponentToText(reread.get()));

  ShowAndPaint(root.get());
  root.reset();
  Application->ProcessMessages();
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Tables open their databases, made with the sample rows when missing, in
  // a folder of this run's own; the aliases are the built-in ones.
  static char home[] = "/tmp/kv-fuzz-XXXXXX";
  if (!mkdtemp(home)) std::abort();
  setenv("XDG_DATA_HOME", home, 1);
  setenv("XDG_CONFIG_HOME", home, 1);
  std::atexit([] { std::filesystem::remove_all(home); });
  Application->SetOnException(TExceptionEvent(&ShowErrors, &TShowErrors::Report));
  // fontconfig holds its configuration through pointers that the leak check
  // cannot follow until it is freed at exit: it is loaded here, by a form that
  // paints text, outside every input's check.
  __lsan::ScopedDisabler fontconfig;
  const std::string_view text = "object Form1: TForm\n  object Label1: TLabel\n    Caption = 'Aa'\n"
                                "  end\nend\n";
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return 0;
}
