// DriverDump.cpp - the driver's dump: the state of the program as one JSON
// object, built from what the components write of themselves.
#include "Driver.h"

#include "Forms.h"
#include "Hints.h"
#include "ScriptInput.h"
#include "WinInternal.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Builds a JSON value from what components write.
class TJsonStateWriter : public TStateWriter {
public:
  // The root object lies at the bottom of the stack, so writes made outside any Begin call land in
  // it. The stack points into this very writer, so a copy would go on writing to the original's
  // root.
  TJsonStateWriter() { FStack.push_back(&FRoot); }
  // This moves the result out, so call it once, after the last write.
  json Take() { return std::move(FRoot); }

  void Str(std::string_view Key, std::string_view Value) override {
    Put(Key, json(std::string(Value)));
  }
  void Int(std::string_view Key, long long Value) override { Put(Key, json(Value)); }
  void Float(std::string_view Key, double Value) override { Put(Key, json(Value)); }
  void Bool(std::string_view Key, bool Value) override { Put(Key, json(Value)); }
  void Null(std::string_view Key) override { Put(Key, json(nullptr)); }
  // The new object is stored in its parent first and then becomes the top of the stack, so later
  // writes go into it until the matching EndObject.
  void BeginObject(std::string_view Key) override { FStack.push_back(&Put(Key, json::object())); }
  void EndObject() override { FStack.pop_back(); }
  void BeginList(std::string_view Key) override { FStack.push_back(&Put(Key, json::array())); }
  void EndList() override { FStack.pop_back(); }

private:
  // Inside a list the key is ignored and the value appended; inside an object a repeated key
  // replaces the earlier value. BeginList("items"), Str("a", "x") and EndList thus give
  // "items":["x"]. The reference returned is to the stored value, which the Begin methods need for
  // the stack.
  json& Put(std::string_view Key, json Value) {
    json& top = *FStack.back();
    if (top.is_array()) {
      top.push_back(std::move(Value));
      return top.back();
    }
    json& slot = top[std::string(Key)];
    slot = std::move(Value);
    return slot;
  }
  json FRoot = json::object();
  // These pointers stay valid because only the innermost open container is written to: a list
  // cannot grow, and so move its elements, while one of them is open.
  std::vector<json*> FStack;
};

json StateOf(const TComponent* C) {
  TJsonStateWriter w;
  C->WriteState(w);
  return w.Take();
}

// The result has the Form.Control shape that the click command accepts, as in Form1.Edit1. A form,
// or a control without one, gives its bare name, and null gives an empty string.
std::string QualifiedName(const TControl* C) {
  if (!C) return "";
  const TCustomForm* form = GetParentForm(C);
  if (!form || form == C) return C->GetName();
  return form->GetName() + "." + C->GetName();
}

std::vector<std::pair<std::string, std::function<void(TStateWriter&)>>>& Sections() {
  static std::vector<std::pair<std::string, std::function<void(TStateWriter&)>>> sections;
  return sections;
}

} // namespace

void SetDumpSection(const std::string& Key, std::function<void(TStateWriter&)> Write) {
  auto& sections = Sections();
  std::erase_if(sections, [&](const auto& s) { return s.first == Key; });
  if (Write) sections.emplace_back(Key, std::move(Write));
}

std::string DumpState() {
  json root = json::object();
  json forms = json::array(), dialogs = json::array(), sections = json::object();
  for (int i = 0; i < Screen->GetFormCount(); ++i) {
    TCustomForm* f = Screen->GetForm(i);
    json form = StateOf(f);
    // The list of forms shows their captions and whether they are modal; a
    // form among another's components shows only what every control does.
    form["caption"] = f->GetCaption();
    form["modal"] = f->IsModal();
    json controls = json::array();
    for (int j = 0; j < f->GetComponentCount(); ++j) {
      TComponent* c = f->GetComponent(j);
      json state = StateOf(c);
      std::string_view section = c->StateSection();
      if (section.empty())
        controls.push_back(std::move(state));
      else {
        state["form"] = f->GetName();
        sections[std::string(section)].push_back(std::move(state));
      }
    }
    form["controls"] = std::move(controls);
    if (form.contains("dialogText") && f->GetVisible()) {
      json d = json::object();
      d["name"] = f->GetName();
      d["caption"] = f->GetCaption();
      d["text"] = form["dialogText"];
      d["buttons"] = form.value("dialogButtons", json::array());
      dialogs.push_back(std::move(d));
    }
    forms.push_back(std::move(form));
  }
  root["forms"] = std::move(forms);
  root["activeControl"] = QualifiedName(Screen->GetActiveControl());
  root["activeForm"] = Screen->GetActiveForm() ? Screen->GetActiveForm()->GetName() : "";
  root["dialogs"] = std::move(dialogs);
  json beeps = json::array();
  if (TScriptInput* input = Backend().ScriptInput())
    for (UINT b : input->TakeBeeps())
      beeps.push_back(b);
  root["beeps"] = std::move(beeps);
  root["errors"] = Application->TakeErrorReports();
  // Only while a hint shows, so that a dump without one stays as it was.
  if (const THintTracker* hints = Application->GetHints(); hints->ShownControl()) {
    const TRect r = hints->ShownBounds();
    root["hint"] = {{"control", QualifiedName(hints->ShownControl())},
                    {"text", hints->ShownText()},
                    {"left", r.Left},
                    {"top", r.Top},
                    {"width", r.Width()},
                    {"height", r.Height()}};
  }
  for (auto& [k, v] : sections.items())
    root[k] = v;
  if (!root.contains("datasets")) root["datasets"] = json::array();
  for (const auto& [key, write] : Sections()) {
    TJsonStateWriter w;
    write(w);
    root[key] = w.Take();
  }
  // Text is UTF-8 only by convention: a stored value may hold any bytes, and
  // the dump shows each bad byte as U+FFFD rather than failing.
  return root.dump(-1, ' ', false, json::error_handler_t::replace);
}
