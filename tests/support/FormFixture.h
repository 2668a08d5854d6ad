// FormFixture.h - a fresh application on a fresh headless backend, with
// helpers that act as a user would: click a control, press a key, type, read
// back the pixels a form shows. TFormHarness is the plain harness, for a
// fixture that has other halves too; TFormFixture the test fixture.
#pragma once

#include "Forms.h"
#include "WinInternal.h"
#include "Headless.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFormHarness {
public:
  // A fresh application on a fresh headless backend.
  void Start() {
    DoneApplication();
    ResetWindowing();
    auto backend = std::make_unique<THeadlessBackend>();
    Headless = backend.get();
    SetBackend(std::move(backend));
    InitApplication();
  }
  // The application and its windows gone; a new one, as a program starts
  // with, for what comes after.
  void Stop() {
    DoneApplication();
    ResetWindowing();
    InitApplication();
  }

  // A form of the application, not shown yet.
  TForm* NewForm(const std::string& Name, int Width = 320, int Height = 240) {
    auto* form = new TForm(Application);
    form->SetName(Name);
    form->SetBounds(100, 80, Integer(Width), Integer(Height));
    return form;
  }
  template <class C> C* Add(TWinControl* Parent, const std::string& Name, TRect Bounds) {
    auto* control =
        new C(GetParentForm(Parent) ? static_cast<TComponent*>(GetParentForm(Parent)) : Parent);
    control->SetName(Name);
    control->SetBounds(Integer(Bounds.Left), Integer(Bounds.Top), Integer(Bounds.Width()),
                       Integer(Bounds.Height()));
    control->SetParent(Parent);
    return control;
  }

  // Handles everything pending, paints included.
  void Pump() { Application->ProcessMessages(); }
  // Input is queued; a step of WhenIdle only queues, the waiting loop handles it.
  void PushClick(TControl* Control) {
    Headless->Click(
        Control->ClientToScreen(Point(Control->GetWidth() / 2, Control->GetHeight() / 2)));
  }
  void Click(TControl* Control) {
    PushClick(Control);
    Pump();
  }
  // The left button's event of Kind at point P of Control's client area:
  // queued, or handled at once.
  void PushMouse(TControl* Control, TInputEvent::TKind Kind, TPoint P) {
    TInputEvent e;
    e.Kind = Kind;
    e.Button = 1;
    e.Pos = Control->ClientToScreen(P);
    Headless->PushEvent(e);
  }
  void Mouse(TControl* Control, TInputEvent::TKind Kind, TPoint P) {
    PushMouse(Control, Kind, P);
    Pump();
  }
  // Pressed at From, moved to and released at To, points of Control's client area.
  void Drag(TControl* Control, TPoint From, TPoint To) {
    PushMouse(Control, TInputEvent::MouseDown, From);
    PushMouse(Control, TInputEvent::MouseMove, To);
    PushMouse(Control, TInputEvent::MouseUp, To);
    Pump();
  }
  // Keys and typed text as a user gives them, each handled at once.
  void Key(Word VirtKey, bool Shift = false, bool Ctrl = false) {
    Headless->PressKey(VirtKey, Shift, Ctrl);
    Pump();
  }
  void Type(const std::string& Text) {
    Headless->TypeText(Text);
    Pump();
  }
  // Runs Steps, one a call, each time a modal loop waits for input; then the input ends.
  // (The backend may copy its feeder, so the position is shared.)
  void WhenIdle(std::vector<std::function<void()>> Steps) {
    auto next = std::make_shared<std::size_t>(0);
    Headless->SetIdleFeeder([Steps = std::move(Steps), next] {
      if (*next == Steps.size()) return false;
      Steps[(*next)++]();
      return true;
    });
  }

  // The colour (0x00RRGGBB) a form shows at a point of its client area.
  std::uint32_t PixelAt(TCustomForm* Form, int X, int Y) {
    const TSurface* s = GetWindowSurface(Form->GetHandle());
    if (!s || X < 0 || Y < 0 || X >= s->Width || Y >= s->Height) return 0xFFFFFFFFu;
    return s->Pixels[std::size_t(Y) * std::size_t(s->Width) + std::size_t(X)];
  }
  static std::uint32_t Rgb(TColor Color) {
    COLORREF c = ColorToRGB(Color);
    return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 |
           std::uint32_t(GetBValue(c));
  }
  // Where a screenshot of a test goes: the build tree, never the sources.
  static std::string ShotPath(const std::string& Name) {
    std::filesystem::path dir = std::filesystem::path(KV_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / Name).string();
  }

  THeadlessBackend* Headless = nullptr;
};

// Keeps the messages of the errors the application reports.
struct TErrors : TObject {
  std::vector<std::string> Messages;
  void Report(TObject*, const std::exception& E) { Messages.push_back(E.what()); }
};

class TFormFixture : public ::testing::Test, public TFormHarness {
protected:
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }
};
