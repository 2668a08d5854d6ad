// DriverScript.cpp - the driver's script: its commands, read and fed one
// line at a time each time the program waits for input, and the closing of
// the forms after the last step.
#include "DriverScript.h"

#include "Driver.h"
#include "EndSignals.h"
#include "Forms.h"
#include "ScriptInput.h"
#include "SysUtils.h"
#include "WinInternal.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

struct TScript {
  std::string FileName;
  // Read a line at a time, as the program waits for input: a program at the
  // other end of a pipe writes a line and reads what it did before the next.
  std::unique_ptr<TLineStream> Input;
  std::size_t LineNo = 0; // of the line read last
  bool Ended = false;     // no line is to run any more
  bool Waiting = false;   // a wait command under way
  std::uint64_t WaitUntil = 0;
  int ExitCode = 0;
  // After the last step: the forms whose close box was used, and how many
  // forms were shown when that list was begun.
  std::set<HWND> Closing;
  std::size_t ShownWhenClosing = 0;
};

// Blank lines and those starting with '#' hold no command.
bool IsComment(const std::string& TrimmedLine) {
  return TrimmedLine.empty() || TrimmedLine[0] == '#';
}

TScript& Script() {
  static TScript S;
  return S;
}

TScriptInput& Input() {
  TScriptInput* input = Backend().ScriptInput();
  if (!input) throw std::invalid_argument("scripts need the headless backend (--headless)");
  return *input;
}

Word KeyCode(const std::string& Name) {
  // clang-format off
  static const std::pair<const char*, Word> Names[] = {
      {"Tab", VK_TAB},       {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},     {"Enter", VK_RETURN},
      {"Return", VK_RETURN}, {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
      {"Del", VK_DELETE},    {"Insert", VK_INSERT}, {"Ins", VK_INSERT},     {"Home", VK_HOME},
      {"End", VK_END},       {"Left", VK_LEFT},     {"Right", VK_RIGHT},    {"Up", VK_UP},
      {"Down", VK_DOWN},     {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},  {"Shift", VK_SHIFT},
      {"Ctrl", VK_CONTROL},  {"Alt", VK_MENU},
  };
  // clang-format on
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

// A chord as a keyboard makes it: each modifier goes down as a key of its
// own, then the key goes down and up, then the modifiers go up, last first.
// The whole chord is read before any key goes down.
void PressKeyChord(const std::string& Chord) {
  std::vector<Word> modifiers;
  std::string rest = Chord;
  for (;;) {
    std::size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (SameText(mod, "Shift"))
      modifiers.push_back(VK_SHIFT);
    else if (SameText(mod, "Ctrl") || SameText(mod, "Control"))
      modifiers.push_back(VK_CONTROL);
    else if (SameText(mod, "Alt"))
      modifiers.push_back(VK_MENU);
    else
      throw std::invalid_argument("unknown modifier '" + mod + "'");
    rest = rest.substr(plus + 1);
  }
  Word key = KeyCode(rest);
  TScriptInput& input = Input();
  for (Word m : modifiers)
    input.KeyDown(m);
  input.KeyDown(key);
  input.KeyUp(key);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
    input.KeyUp(*m);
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
  // A part's name may hold dots of its own (Inspector.Events.OnClick).
  auto rest = [&](std::size_t From) {
    std::string part;
    for (std::size_t i = From; i < parts.size(); ++i)
      part += (i > From ? "." : "") + parts[i];
    return part;
  };
  auto inForm = [](TCustomForm* f, const std::string& n) -> TControl* {
    if (SameText(f->GetName(), n)) return f;
    TComponent* c = f->FindComponent(n);
    // On a designed form a non-visual component is clicked where it is shown.
    if (c && !dynamic_cast<TControl*>(c) && f->GetDesigner())
      return f->GetDesigner()->ComponentControl(c);
    return dynamic_cast<TControl*>(c);
  };
  for (TCustomForm* f : shownForms()) {
    if (parts.size() >= 2 && SameText(f->GetName(), parts[0]))
      if (TControl* c = inForm(f, parts[1])) {
        Part = rest(2);
        return c;
      }
  }
  for (TCustomForm* f : shownForms())
    if (TControl* c = inForm(f, parts[0])) {
      Part = rest(1);
      return c;
    }
  return nullptr;
}

// The screen point at the centre of the named control or part.
TPoint ControlCentre(const std::string& Name) {
  std::string part;
  TControl* c = FindNamedControl(Name, part);
  if (!c) throw std::invalid_argument("no shown control named '" + Name + "'");
  // A click on what is hidden would reach whatever lies beneath it.
  if (!c->Showing()) throw std::invalid_argument("'" + Name + "' is hidden");
  TRect r = c->GetClientRect();
  if (!part.empty() && !c->GetPartRect(part, r))
    throw std::invalid_argument(c->HasPart(part)
                                    ? "'" + Name + "' is hidden"
                                    : "'" + c->GetName() + "' has no part '" + part + "'");
  return c->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// NAME DX DY: the name may hold spaces (a palette page "Data Access"), the
// two whole numbers after it may not.
bool SplitDistance(const std::string& Arg, std::string& Name, TPoint& By) {
  const std::size_t dy = Arg.rfind(' ');
  if (dy == std::string::npos || dy == 0) return false;
  const std::size_t dx = Arg.rfind(' ', dy - 1);
  if (dx == std::string::npos) return false;
  LongInt x = 0, y = 0;
  if (!TryStrToInt(Arg.substr(dx + 1, dy - dx - 1), x) || !TryStrToInt(Arg.substr(dy + 1), y))
    return false;
  Name = Trim(Arg.substr(0, dx));
  By = Point(int(x), int(y));
  return !Name.empty();
}

// Moves the clock towards the end of a wait, stopping at each timer on the way
// so that every period fires. When the program waits, no timer is due yet.
void StepWait(TScript& S) {
  std::uint64_t now = GetTickCount64(), due = 0;
  if (NextTimerDue(due) && due <= S.WaitUntil) {
    Input().Advance(due > now ? due - now : 1);
    return;
  }
  if (S.WaitUntil > now) Input().Advance(S.WaitUntil - now);
  S.Waiting = false;
}

// The shown form of a surface; nullptr for one that is no form.
TCustomForm* ShownForm(std::uint32_t Surface) {
  for (int i = 0; i < Screen->GetFormCount(); ++i) {
    TCustomForm* f = Screen->GetForm(i);
    if (f->HandleAllocated() && f->GetHandle() == Surface && f->GetVisible()) return f;
  }
  return nullptr;
}

// After the last step each shown form is closed by its close box, as a user
// ends a program: the topmost first, the main form last, since closing it
// ends the program. A form that stays open (it refused, or a modal dialog
// over it kept the click from it) is asked again only once fewer forms are
// shown; when every shown form has been asked, the input ends, so the
// program ends even when its forms refuse to close.
bool CloseNextForm(TScript& S) {
  std::vector<std::uint32_t> shown = Input().ShownSurfaces();
  if (shown.size() < S.ShownWhenClosing) S.Closing.clear();
  if (S.Closing.empty()) S.ShownWhenClosing = shown.size();
  TCustomForm* mainForm = Application ? Application->GetMainForm() : nullptr;
  TCustomForm* last = nullptr;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    TCustomForm* f = ShownForm(*it);
    if (!f || S.Closing.contains(HWND(*it))) continue;
    if (f == mainForm) {
      last = f;
      continue;
    }
    S.Closing.insert(HWND(*it));
    Input().ClickCloseBox(*it);
    return true;
  }
  if (!last) return false;
  S.Closing.insert(last->GetHandle());
  Input().ClickCloseBox(last->GetHandle());
  return true;
}

// Runs the next step of the script; false when the script and the closing
// of the forms after it are done.
bool FeedScript() {
  TScript& S = Script();
  // A signal asked the program to end: the input ends here, whatever is left.
  if (EndRequested()) {
    S.Ended = true;
    return false;
  }
  if (S.Waiting) {
    StepWait(S);
    return true;
  }
  while (!S.Ended) {
    std::string line;
    try {
      if (!S.Input->ReadLine(line)) {
        S.Ended = true;
        if (EndRequested()) return false;
        break;
      }
      ++S.LineNo;
      line = Trim(line);
      if (IsComment(line)) continue;
      RunScriptCommand(line);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s:%zu: %s\n", S.FileName.c_str(), S.LineNo, e.what());
      S.ExitCode = 1;
      S.Ended = true;
      S.Waiting = false;
      break;
    }
    return true;
  }
  return CloseNextForm(S);
}

} // namespace

void RunScriptCommand(const std::string& Line) {
  std::string cmd = Line, arg;
  std::size_t sp = Line.find(' ');
  if (sp != std::string::npos) {
    cmd = Line.substr(0, sp);
    arg = Line.substr(sp + 1);
  }
  TScriptInput& input = Input();
  if (cmd == "key") {
    if (Trim(arg).empty()) throw std::invalid_argument("key needs a key name");
    PressKeyChord(Trim(arg));
  } else if (cmd == "type") {
    input.TypeText(arg);
  } else if (cmd == "click") {
    if (Trim(arg).empty()) throw std::invalid_argument("click needs a control name");
    input.Click(ControlCentre(Trim(arg)));
  } else if (cmd == "hover") {
    if (Trim(arg).empty()) throw std::invalid_argument("hover needs a control name");
    input.MoveMouse(ControlCentre(Trim(arg)));
  } else if (cmd == "drag") {
    std::string name;
    TPoint by{};
    if (!SplitDistance(Trim(arg), name, by))
      throw std::invalid_argument("drag needs a control name and a distance: drag NAME DX DY");
    const TPoint from = ControlCentre(name);
    input.Drag(from, Point(from.X + by.X, from.Y + by.Y));
  } else if (cmd == "wait") {
    LongInt ms = 0;
    if (!TryStrToInt(Trim(arg), ms) || ms < 0)
      throw std::invalid_argument("wait needs a number of milliseconds");
    TScript& S = Script();
    S.Waiting = true;
    S.WaitUntil = GetTickCount64() + std::uint64_t(ms);
    StepWait(S);
  } else if (cmd == "screenshot") {
    if (Trim(arg).empty()) throw std::invalid_argument("screenshot needs a file name");
    input.Screenshot(Trim(arg));
  } else if (cmd == "dump") {
    std::cout << DumpState() << std::endl;
  } else {
    throw std::invalid_argument("unknown command '" + cmd + "'");
  }
}

bool StartScript(const std::string& FileName, std::string& Error) {
  TScript& S = Script();
  S = TScript{};
  try {
    // A script may come through a pipe (--script /dev/stdin).
    S.Input = std::make_unique<TLineStream>(FileName);
    S.Input->InterruptWith(EndRequestFd());
  } catch (const EFOpenError& e) {
    Error = e.Message();
    return false;
  }
  S.FileName = FileName;
  Input().SetIdleFeeder(&FeedScript);
  return true;
}

int DriverExitCode() {
  TScript& S = Script();
  // A program that ended by itself (a form that closed itself) left the
  // rest of its script unrun: what the script meant to check never ran.
  // Only the lines already there are looked at: a pipe's writer may still
  // be waiting for an answer, and the end of the program is that answer.
  std::string line;
  try {
    while (!S.Ended && !EndRequested() && S.Input && S.Input->ReadLine(line, false)) {
      ++S.LineNo;
      if (IsComment(Trim(line))) continue;
      std::fprintf(stderr, "%s:%zu: not run: the program ended before this line\n",
                   S.FileName.c_str(), S.LineNo);
      S.ExitCode = 1;
      break;
    }
  } catch (const EReadError&) {
    // An input that fails at the end leaves nothing to name.
  }
  S.Ended = true;
  return S.ExitCode;
}
