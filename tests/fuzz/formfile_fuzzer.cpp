// Feeds arbitrary bytes to the form-file parser, the check, the reader and the
// writer. Whatever parses must print to a text that parses back to the same
// print; whatever checks must print to a canonical text that is a fixed point
// of checking; whatever reads must write a text that reads and writes back to
// itself. Anything else is a fault: an exception other than the parser's
// error, a sanitizer report, or a failed fixed point (abort).
#include "Component.h"
#include "Filer.h"
#include "FormCheck.h"
#include "FormText.h"
#include "Strings.h"
#include "SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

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
  Word Size = 0;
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

[[noreturn]] void Fault(const char* What) {
  std::fprintf(stderr, "fixed point broken: %s\n", What);
  std::abort();
}

[[maybe_unused]] const bool Registered = (RegisterClass(TFuzzGadget::StaticClass()), true);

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
  if (PrintFormText(ParseFormText(printed, "printed.dfm")) != printed) Fault("print");

  try {
    CheckFormTree(tree, "fuzz.dfm");
  } catch (const EParserError&) {
    return 0;
  }
  const std::string canonical = PrintFormText(tree);
  TFormObject again = ParseFormText(canonical, "canonical.dfm");
  CheckFormTree(again, "canonical.dfm");
  if (PrintFormText(again) != canonical) Fault("check");

  TReaderOptions options;
  options.OnMissingMethod = [](const std::string&, const std::string&, const std::string&) {};
  std::unique_ptr<TComponent> root;
  try {
    root.reset(ReadComponentFromText(canonical, "canonical.dfm", nullptr, nullptr, options));
  } catch (const EParserError&) {
    return 0;
  }
  const std::string written = WriteComponentToText(root.get());
  std::unique_ptr<TComponent> reread(
      ReadComponentFromText(written, "written.dfm", nullptr, nullptr, options));
  if (WriteComponentToText(reread.get()) != written) Fault("write");
  return 0;
}
