#include "Driver.h"

#include "Forms.h"
#include "Headless.h"
#include "SysUtils.h"
#include "WinInternal.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

using json = nlohmann::json;

// ---- the dump ----

// Builds a JSON value from what components write.
class TJsonStateWriter : public TStateWriter {
public:
  TJsonStateWriter() { FStack.push_back(&FRoot); }
  json Take() { return std::move(FRoot); }

  void Str(std::string_view Key, std::string_view Value) override {
    Put(Key, json(std::string(Value)));
  }
  void Int(std::string_view Key, long long Value) override { Put(Key, json(Value)); }
  void Float(std::string_view Key, double Value) override { Put(Key, json(Value)); }
  void Bool(std::string_view Key, bool Value) override { Put(Key, json(Value)); }
  void Null(std::string_view Key) override { Put(Key, json(nullptr)); }
  void BeginObject(std::string_view Key) override { FStack.push_back(&Put(Key, json::object())); }
  void EndObject() override { FStack.pop_back(); }
  void BeginList(std::string_view Key) override { FStack.push_back(&Put(Key, json::array())); }
  void EndList() override { FStack.pop_back(); }

private:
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
  std::vector<json*> FStack;
};

json StateOf(const TComponent* C) {
  TJsonStateWriter w;
  C->WriteState(w);
  return w.Take();
}

std::string QualifiedName(const TControl* C) {
  if (!C) return "";
  const TCustomForm* form = GetParentForm(C);
  if (!form || form == C) return C->GetName();
  return form->GetName() + "." + C->GetName();
}

THeadlessBackend* Headless() {
  return dynamic_cast<THeadlessBackend*>(&Backend());
}

// ---- the script ----

struct TScript {
  std::string FileName;
  std::vector<std::string> Lines;
  std::size_t Next = 0;
  bool Waiting = false; // a wait command under way
  std::uint32_t WaitUntil = 0;
  int ExitCode = 0;
};

TScript& Script() {
  static TScript S;
  return S;
}

Word KeyCode(const std::string& Name) {
  static const std::pair<const char*, Word> Names[] = {
      {"Tab", VK_TAB},       {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},     {"Enter", VK_RETURN},
      {"Return", VK_RETURN}, {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
      {"Del", VK_DELETE},    {"Insert", VK_INSERT}, {"Ins", VK_INSERT},     {"Home", VK_HOME},
      {"End", VK_END},       {"Left", VK_LEFT},     {"Right", VK_RIGHT},    {"Up", VK_UP},
      {"Down", VK_DOWN},     {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},  {"Shift", VK_SHIFT},
      {"Ctrl", VK_CONTROL},  {"Alt", VK_MENU},
  };
  for (auto& [n, vk] : Names)
    if (SameText(Name, n)) return vk;
  if (Name.size() == 1) {
    char c = Name[0];
    if (c >= 'a' && c <= 'z') return Word(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return Word(c);
  }
  if (Name.size() >= 2 && (Name[0] == 'F' || Name[0] == 'f')) {
    LongInt n = 0;
    if (TryStrToInt(Name.substr(1), n) && n >= 1 && n <= 12) return Word(VK_F1 + n - 1);
  }
  throw std::invalid_argument("unknown key '" + Name + "'");
}

void PressKeyChord(const std::string& Chord) {
  bool shift = false, ctrl = false, alt = false;
  std::string rest = Chord;
  for (;;) {
    std::size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (SameText(mod, "Shift"))
      shift = true;
    else if (SameText(mod, "Ctrl") || SameText(mod, "Control"))
      ctrl = true;
    else if (SameText(mod, "Alt"))
      alt = true;
    else
      throw std::invalid_argument("unknown modifier '" + mod + "'");
    rest = rest.substr(plus + 1);
  }
  Headless()->PressKey(KeyCode(rest), shift, ctrl, alt);
}

// The control a script names: Form.Control, or Control on the forms from the top.
TControl* FindNamedControl(const std::string& Name, std::string& Part) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = Name.find('.', start);
    parts.push_back(Name.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  auto shownForms = [] {
    std::vector<TCustomForm*> forms;
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i)
      if (Screen->GetForm(i)->GetVisible()) forms.push_back(Screen->GetForm(i));
    if (TCustomForm* active = Screen->GetActiveForm())
      if (active->GetVisible()) forms.insert(forms.begin(), active);
    return forms;
  };
  auto inForm = [](TCustomForm* f, const std::string& n) -> TControl* {
    if (SameText(f->GetName(), n)) return f;
    return dynamic_cast<TControl*>(f->FindComponent(n));
  };
  for (TCustomForm* f : shownForms()) {
    if (parts.size() >= 2 && SameText(f->GetName(), parts[0]))
      if (TControl* c = inForm(f, parts[1])) {
        Part = parts.size() >= 3 ? parts[2] : "";
        return c;
      }
  }
  for (TCustomForm* f : shownForms())
    if (TControl* c = inForm(f, parts[0])) {
      Part = parts.size() >= 2 ? parts[1] : "";
      return c;
    }
  return nullptr;
}

void ClickControl(const std::string& Name) {
  std::string part;
  TControl* c = FindNamedControl(Name, part);
  if (!c) throw std::invalid_argument("no shown control named '" + Name + "'");
  TRect r = c->GetClientRect();
  if (!part.empty() && !c->GetPartRect(part, r))
    throw std::invalid_argument("'" + c->GetName() + "' has no part '" + part + "'");
  TPoint centre = c->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  Headless()->Click(centre);
}

// Moves the clock towards the end of a wait, stopping at each timer on the way
// so that every period fires. When the program waits, no timer is due yet.
void StepWait(TScript& S) {
  THeadlessBackend* h = Headless();
  std::uint32_t now = h->Now(), due = 0;
  if (NextTimerDue(due) && due <= S.WaitUntil) {
    h->Advance(due > now ? due - now : 1);
    return;
  }
  if (S.WaitUntil > now) h->Advance(S.WaitUntil - now);
  S.Waiting = false;
}

// Runs the next step of the script; false when the script has ended.
bool FeedScript() {
  TScript& S = Script();
  if (S.Waiting) {
    StepWait(S);
    return true;
  }
  while (S.Next < S.Lines.size()) {
    std::size_t lineNo = S.Next + 1;
    std::string line = Trim(S.Lines[S.Next++]);
    if (line.empty() || line[0] == '#') continue;
    try {
      RunScriptCommand(line);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s:%zu: %s\n", S.FileName.c_str(), lineNo, e.what());
      S.ExitCode = 1;
      S.Next = S.Lines.size();
      return false;
    }
    return true;
  }
  return false;
}

} // namespace

void RunScriptCommand(const std::string& Line) {
  std::string cmd = Line, arg;
  std::size_t sp = Line.find(' ');
  if (sp != std::string::npos) {
    cmd = Line.substr(0, sp);
    arg = Line.substr(sp + 1);
  }
  if (!Headless()) throw std::invalid_argument("scripts need the headless backend (--headless)");
  if (cmd == "key") {
    if (Trim(arg).empty()) throw std::invalid_argument("key needs a key name");
    PressKeyChord(Trim(arg));
  } else if (cmd == "type") {
    Headless()->TypeText(arg);
  } else if (cmd == "click") {
    if (Trim(arg).empty()) throw std::invalid_argument("click needs a control name");
    ClickControl(Trim(arg));
  } else if (cmd == "wait") {
    LongInt ms = 0;
    if (!TryStrToInt(Trim(arg), ms) || ms < 0)
      throw std::invalid_argument("wait needs a number of milliseconds");
    TScript& S = Script();
    S.Waiting = true;
    S.WaitUntil = Headless()->Now() + std::uint32_t(ms);
    StepWait(S);
  } else if (cmd == "screenshot") {
    if (Trim(arg).empty()) throw std::invalid_argument("screenshot needs a file name");
    Headless()->Screenshot(Trim(arg));
  } else if (cmd == "dump") {
    std::cout << DumpState() << std::endl;
  } else {
    throw std::invalid_argument("unknown command '" + cmd + "'");
  }
}

std::string DumpState() {
  json root = json::object();
  json forms = json::array(), dialogs = json::array(), sections = json::object();
  for (int i = 0; i < Screen->GetFormCount(); ++i) {
    TCustomForm* f = Screen->GetForm(i);
    json form = StateOf(f);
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
  if (THeadlessBackend* h = Headless())
    for (UINT b : h->TakeBeeps())
      beeps.push_back(b);
  root["beeps"] = std::move(beeps);
  root["errors"] = Application->TakeErrorReports();
  for (auto& [k, v] : sections.items())
    root[k] = v;
  if (!root.contains("datasets")) root["datasets"] = json::array();
  return root.dump();
}

bool ParseDriverOptions(int Argc, char** Argv, TDriverOptions& Options, std::string& Error) {
  for (int i = 1; i < Argc; ++i) {
    std::string a = Argv[i];
    if (a == "--headless")
      Options.Headless = true;
    else if (a == "--script") {
      if (i + 1 >= Argc) {
        Error = "--script needs a file name";
        return false;
      }
      Options.ScriptFile = Argv[++i];
    } else
      Options.Rest.push_back(a);
  }
  return true;
}

int StartDriver(const TDriverOptions& Options) {
  if (!Options.Headless) {
    std::string error;
    std::unique_ptr<TBackend> sdl = CreateSdlBackend(error);
    if (!sdl) {
      std::fprintf(stderr, "cannot open a display (%s); run with --headless\n", error.c_str());
      return 1;
    }
    SetBackend(std::move(sdl));
  } else if (!Headless()) {
    SetBackend(std::make_unique<THeadlessBackend>());
  }
  if (Options.ScriptFile.empty()) return 0;
  if (!Headless()) {
    std::fprintf(stderr, "%s: scripts need the headless backend; run with --headless\n",
                 Options.ScriptFile.c_str());
    return 1;
  }
  std::ifstream in(Options.ScriptFile);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open the script\n", Options.ScriptFile.c_str());
    return 1;
  }
  TScript& S = Script();
  S = TScript{};
  S.FileName = Options.ScriptFile;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    S.Lines.push_back(line);
  }
  Headless()->SetIdleFeeder(&FeedScript);
  return 0;
}

int DriverExitCode() {
  return Script().ExitCode;
}

int RunProgram(const char* Program, int Argc, char** Argv,
               const std::function<void()>& CreateForms) {
  TDriverOptions options;
  std::string error;
  if (!ParseDriverOptions(Argc, Argv, options, error)) {
    std::cerr << Program << ": " << error << '\n';
    return 1;
  }
  if (!options.Rest.empty()) {
    std::cerr << Program << ": unknown argument " << options.Rest.front() << '\n';
    return 1;
  }
  if (int rc = StartDriver(options)) return rc;
  Application->Initialize();
  try {
    CreateForms();
  } catch (const std::exception& e) {
    // What was half built is gone with the form, and so is the program.
    std::cerr << Program << ": " << e.what() << '\n';
    DoneApplication();
    return 1;
  }
  Application->Run();
  int rc = DriverExitCode();
  DoneApplication();
  return rc;
}
