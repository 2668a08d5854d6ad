#include "Forms.h"

#include "Filer.h"
#include "Hints.h"
#include "Icon.h"
#include "Resources.h"
#include "SysUtils.h"
#include "WinInternal.h"

#include <algorithm>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

struct TStartUp {
  TStartUp() { InitApplication(); }
} StartUp;

// A plain pointer, set before any report can be shown: constant-initialised,
// it is there whichever unit loads first.
TErrorBoxProc ErrorBox = nullptr;

} // namespace

void SetErrorBox(TErrorBoxProc Proc) {
  ErrorBox = Proc;
}

void InitApplication() {
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
}

void DoneApplication() {
  delete Application; // frees every form it owns
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
}

// ---- TCustomForm ----

const TClassInfo& TCustomForm::StaticClass() {
  using C = TCustomForm;
  static const TClassInfo Info = TClassBuilder<C>("TCustomForm").Build();
  return Info;
}

const TClassInfo& TForm::StaticClass() {
  using C = TForm;
  static const TClassInfo Info =
      TClassBuilder<C>("TForm")
          .Publish("ActiveControl", &C::GetActiveControl, &C::SetActiveControl)
          .Publish("BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle, bsSizeable)
          .PublishAll({"Caption"})
          .Publish("Color", clBtnFace)
          .PublishAll({"Ctl3D", "Font"})
          // A form has no parent to take a font from: it starts with its own.
          .Publish("ParentFont", false)
          .Publish("Position", &C::GetPosition, &C::SetPosition, poDesigned)
          .Publish("PixelsPerInch", &C::GetPixelsPerInch, &C::SetPixelsPerInch)
          .Publish("Scaled", &C::GetScaled, &C::SetScaled, true)
          .Publish("TextHeight", &C::GetTextHeight, &C::SetTextHeight)
          .PublishAll({"ShowHint"})
          .Publish("Visible", false)
          .PublishAll({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnKeyDown",
                       "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                       "OnResize"})
          .Publish("OnActivate", &C::GetOnActivate, &C::SetOnActivate)
          .Publish("OnClose", &C::GetOnClose, &C::SetOnClose)
          .Publish("OnCloseQuery", &C::GetOnCloseQuery, &C::SetOnCloseQuery)
          .Publish("OnCreate", &C::GetOnCreate, &C::SetOnCreate)
          .Publish("OnDeactivate", &C::GetOnDeactivate, &C::SetOnDeactivate)
          .Publish("OnDestroy", &C::GetOnDestroy, &C::SetOnDestroy)
          .Publish("OnHide", &C::GetOnHide, &C::SetOnHide)
          .Publish("OnShow", &C::GetOnShow, &C::SetOnShow)
          .Build();
  return Info;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  FColor = clBtnFace;
  FParentFont = false;
  FParentColor = false;
  FWidth = 320;
  FHeight = 240;
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  if (FCreated) FOnDestroy(this);
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
}

void TCustomForm::LoadFromResource() {
  ReadComponentResource(this);
  DoCreate();
}

void TCustomForm::LoadFromText(std::string_view Text, std::string_view FileName,
                               const TReaderOptions& Options) {
  ReadComponentFromText(Text, FileName, this, nullptr, Options);
  DoCreate();
}

void TCustomForm::DoCreate() {
  FCreated = true;
  FOnCreate(this);
  if (FVisible) {
    FVisible = false; // shown only now, so that OnCreate can still change what shows
    Show();
  }
}

void TCustomForm::Loaded() {
  // A form stored visible is shown after OnCreate, not while it loads.
  bool visible = FVisible;
  FVisible = false;
  inherited::Loaded();
  try {
    ScaleToScreen();
  } catch (const EInvalidOperation& e) {
    throw EReadError(e.Message()); // the form cannot be read for this screen
  }
  FVisible = visible;
}

// Once, when the form has been read or, built in code, is first shown: both
// kinds are designed in pixels of their PixelsPerInch (96 unless set).
void TCustomForm::ScaleToScreen() {
  if (FAtScreenDensity) return;
  const int screen = ScreenPixelsPerInch();
  if (FScaled && FPixelsPerInch > 0 && FPixelsPerInch != screen) {
    const int design = FPixelsPerInch;
    try {
      ChangeScale(screen, design);
    } catch (const Exception& e) {
      // A density far from the screen's can scale a control past what its
      // bounds or its font may be. Tried once: what did scale stays so.
      FAtScreenDensity = true;
      throw EInvalidOperation(
          Format("%s, designed at %s pixels an inch, does not fit a screen of %s: %s",
                 {GetName(), std::to_string(design), std::to_string(screen), e.Message()}));
    }
    // The client area scaled inside the design density's frame stays, inside
    // the screen's.
    const int width = GetClientWidth(), height = GetClientHeight();
    FPixelsPerInch = Integer(screen);
    FAtScreenDensity = true;
    SetClientWidth(Integer(width));
    SetClientHeight(Integer(height));
  }
  FAtScreenDensity = true;
}

void TCustomForm::ChangeScale(int M, int D) {
  const int width = MulDiv(GetClientWidth(), M, D), height = MulDiv(GetClientHeight(), M, D);
  std::vector<TControl*> controls;
  for (int i = 0; i < GetControlCount(); ++i)
    controls.push_back(GetControl(i));
  for (TControl* c : controls)
    c->ChangeScale(M, D);
  if (!GetParentFont()) GetFont()->SetHeight(Integer(MulDiv(GetFont()->GetHeight(), M, D)));
  SetClientWidth(Integer(width));
  SetClientHeight(Integer(height));
}

void TCustomForm::PaintWindow(HDC DC) {
  inherited::PaintWindow(DC);
  if (FDesigner) FDesigner->PaintGrid(DC);
}

void TCustomForm::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  // Components without a parent (tables, timers) are nested directly under the form.
  for (int i = 0; i < GetComponentCount(); ++i) {
    TComponent* c = GetComponent(i);
    if (!c->HasParent() && !c->IsSubComponent()) Proc(c);
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FActiveControl) FActiveControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
}

TRect TCustomForm::FrameInsets() const {
  if (FBorderStyle == bsNone) return TRect{};
  // Until a form to be scaled is at the screen's density, its sizes are its
  // design's, the outer ones with the frame of that density.
  const UINT ppi = UINT(!FAtScreenDensity && FScaled && FPixelsPerInch > 0 ? FPixelsPerInch
                                                                           : ScreenPixelsPerInch());
  const int frame = GetSystemMetricsForDpi(SM_CXFRAME, ppi),
            caption = GetSystemMetricsForDpi(SM_CYCAPTION, ppi);
  return Rect(frame, frame + caption, frame, frame);
}

TRect TCustomForm::GetClientRect() const {
  TRect f = FrameInsets();
  return Rect(0, 0, std::max(0, FWidth - f.Left - f.Right),
              std::max(0, FHeight - f.Top - f.Bottom));
}

TPoint TCustomForm::ClientOrigin() const {
  TRect f = FrameInsets();
  return Point(FLeft + f.Left, FTop + f.Top);
}

// A form names no icon of its own: every window of the program shows the
// program's.
void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  if (Application)
    if (const TSurface* icon = Application->GetIcon()) SetWindowIcon(FHandle, *icon);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Parent = 0;
  Params.Style = (Params.Style & WS_CLIPCHILDREN) |
                 (FBorderStyle == bsNone ? std::uint32_t(WS_POPUP) : std::uint32_t(WS_CAPTION)) |
                 (FBorderStyle == bsSizeable ? std::uint32_t(WS_THICKFRAME) : 0u) |
                 (FEnabled ? 0u : std::uint32_t(WS_DISABLED));
  TPoint origin = ClientOrigin();
  TRect client = GetClientRect();
  Params.Bounds = Bounds(origin.X, origin.Y, client.Width(), client.Height());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Realign();
}

void TCustomForm::PlaceOnScreen() {
  if (FPosition == poScreenCenter) {
    FLeft = Integer((Screen->GetWidth() - FWidth) / 2);
    FTop = Integer((Screen->GetHeight() - FHeight) / 2);
  } else if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
    // Each new window a little further down and right, as the desktop places them.
    static int cascade = 0;
    FLeft = Integer(24 + 24 * (cascade % 8));
    FTop = Integer(24 + 24 * (cascade % 8));
    ++cascade;
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::SetFocus() {
  if (!FVisible || !FEnabled)
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (FHandle && ::GetActiveWindow() != FHandle) ::SetActiveWindow(FHandle);
  SetWindowFocus();
}

void TCustomForm::CMVisibleChanged(TMessage& Message) {
  // A form stored visible keeps only the flag while it loads: it is placed and
  // shown once read whole, with its size and its controls (see DoCreate).
  if (IsLoading()) return;
  if (FVisible) {
    try {
      ScaleToScreen();
    } catch (const EInvalidOperation&) {
      FVisible = false; // refused, not shown
      throw;
    }
    bool fresh = !HandleAllocated();
    if (fresh) PlaceOnScreen();
    HandleNeeded();
    // A modal form is a dialog of the window that was active when it came
    // up, which the system keeps it above; any other form is nobody's.
    ::SetWindowOwner(FHandle, FModal && FModalOwner != FHandle ? FModalOwner : 0);
    if (!fresh) {
      TCreateParams params;
      CreateParams(params);
      ::MoveWindow(FHandle, params.Bounds.Left, params.Bounds.Top, params.Bounds.Width(),
                   params.Bounds.Height(), false);
    }
    Realign();
    // With no active control named, the focus starts at the first control in
    // tab order; a form being designed keeps it (see SetWindowFocus).
    if (!FActiveControl && !IsDesigning())
      FActiveControl = FindNextControl(nullptr, true, true, false);
    ::ShowWindow(FHandle, true);
    DoShow();
    ::SetActiveWindow(FHandle);
    SetWindowFocus();
  } else {
    if (FHandle) {
      bool wasActive = ::GetActiveWindow() == FHandle;
      ::ShowWindow(FHandle, false);
      if (wasActive) {
        // The focus goes to the form that was active before (the main form when no other is shown).
        for (int i = Screen->GetFormCount() - 1; i >= 0; --i) {
          TCustomForm* f = Screen->GetForm(i);
          if (f != this && f->GetVisible() && f->HandleAllocated() && IsWindowEnabled(f->FHandle)) {
            ::SetActiveWindow(f->FHandle);
            f->SetWindowFocus();
            break;
          }
        }
      }
    }
    DoHide();
  }
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (!IsLoading() && Control &&
      (Control == this || GetParentForm(Control) != this || !Control->CanFocus()))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (Control) Control->FreeNotification(this);
  if (!IsLoading() && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = FActive;
  SetActiveControl(Control);
  if (!wasActive) SetFocus(); // a hidden form refuses: no window focus on what is not seen
}

// Puts the window focus where the form's active control is. A form being
// designed keeps it on itself, so that its designer has the keys, and its
// ActiveControl stays the property that its file names.
void TCustomForm::SetWindowFocus() {
  if (!FVisible || !FHandle) return;
  HWND target = FActiveControl && FActiveControl->Showing() && !IsDesigning()
                    ? FActiveControl->GetHandle()
                    : FHandle;
  if (::GetFocus() != target) ::SetFocus(target);
}

namespace {
// Sends a focus notification; false when a handler started another focus change meanwhile.
bool SendFocusMessage(TWinControl* Control, UINT Msg, const int& FocusCount) {
  int count = FocusCount;
  Control->Perform(Msg, 0, 0);
  return FocusCount == count;
}
} // namespace

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  ++FFocusCount;
  // 1. The new control is recorded first, so that exit handlers see where the focus goes.
  if (!IsDesigning()) FActiveControl = Control != this ? Control : nullptr;
  Screen->FActiveControl = Control;
  Screen->FActiveForm = this;
  // A change to the control that an abandoned change was moving to (an exit
  // handler took the focus elsewhere and then gave it to that control) runs in
  // full: the abandoned one sends nothing more.

  // 2. A change of form: the old one is deactivated, this one activated.
  if (Screen->FFocusedForm != this) {
    if (TCustomForm* old = Screen->FFocusedForm) {
      Screen->FFocusedForm = nullptr;
      if (!SendFocusMessage(old, CM_DEACTIVATE, FFocusCount)) return false;
    }
    Screen->FFocusedForm = this;
    if (!SendFocusMessage(this, CM_ACTIVATE, FFocusCount)) return false;
  }
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl == Control) return true;

  // 3. Exit notifications, from the old control up to the common parent.
  while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
    TWinControl* leaving = FFocusedControl;
    FFocusedControl = FFocusedControl->GetParent();
    if (!SendFocusMessage(leaving, CM_EXIT, FFocusCount)) return false;
  }
  // 4. Enter notifications, from below the common parent down to the new control.
  while (FFocusedControl != Control) {
    TWinControl* entering = Control;
    while (entering->GetParent() != FFocusedControl)
      entering = entering->GetParent();
    FFocusedControl = entering;
    if (!SendFocusMessage(entering, CM_ENTER, FFocusCount)) return false;
  }
  Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (Removing && FFocusedControl && Control->ContainsControl(FFocusedControl))
    FFocusedControl = Control->GetParent();
  if (Screen && Screen->FActiveControl && Control->ContainsControl(Screen->FActiveControl))
    Screen->FActiveControl = Removing ? nullptr : Screen->FActiveControl;
  if (FActiveControl && Control->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    if (!IsDestroying() && FActive && FVisible && FHandle) ::SetFocus(FHandle);
  }
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case WM_ACTIVATE:
    WMActivate(Message);
    break;
  case WM_CLOSE:
    WMClose(Message);
    break;
  case WM_MOVE:
    WMMove(Message);
    break;
  case CM_RELEASE:
    CMRelease(Message);
    break;
  default:
    inherited::Dispatch(Message);
    break;
  }
}

// The window moved or sized by the user: the form's bounds follow its client
// area. A size that the form's own bounds already give changes nothing (a
// form narrower than its frame keeps its width).
void TCustomForm::WMMove(TMessage& Message) {
  TPoint origin = ClientOrigin();
  int x = LParamX(Message.LParam), y = LParamY(Message.LParam);
  if (x != origin.X || y != origin.Y) {
    TRect f = FrameInsets();
    FLeft = Integer(x - f.Left);
    FTop = Integer(y - f.Top);
  }
  DefaultHandler(Message);
}

void TCustomForm::WMSize(TMessage& Message) {
  TRect client = GetClientRect(), f = FrameInsets();
  int w = LParamX(Message.LParam), h = LParamY(Message.LParam);
  if (w != client.Width()) FWidth = Integer(w + f.Left + f.Right);
  if (h != client.Height()) FHeight = Integer(h + f.Top + f.Bottom);
  inherited::WMSize(Message);
}

void TCustomForm::WMActivate(TMessage& Message) {
  bool active = Message.WParam != 0;
  if (active == FActive) return;
  FActive = active;
  if (active) {
    Screen->FActiveForm = this;
    Activate();
    // Activation alone puts the focus back on the form's active control, unless
    // the focus is already being moved into this form.
    HWND focus = ::GetFocus();
    TWinControl* focused = TWinControl::FindControl(focus);
    if (!focused || GetParentForm(focused) != this) SetWindowFocus();
  } else {
    Deactivate();
  }
}

void TCustomForm::WMClose(TMessage&) {
  Close();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  FOnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  FOnClose(this, action);
  if (action == caNone) return;
  if (Application && Application->GetMainForm() == this)
    Application->Terminate();
  else if (action == caHide || action == caMinimize)
    Hide();
  else
    Release();
}

void TCustomForm::Release() {
  if (HandleAllocated()) PostMessage(FHandle, CM_RELEASE, 0, 0);
}

void TCustomForm::CMRelease(TMessage&) {
  delete this;
}

TModalResult TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FModal)
    throw EInvalidOperation("Cannot make a visible window modal");
  ReleaseCapture();
  HWND previous = ::GetActiveWindow();
  // Every other shown form is disabled while this one is up.
  std::vector<TCustomForm*> disabled;
  for (int i = 0; i < Screen->GetFormCount(); ++i) {
    TCustomForm* f = Screen->GetForm(i);
    if (f != this && f->GetVisible() && f->HandleAllocated() && IsWindowEnabled(f->FHandle)) {
      EnableWindow(f->FHandle, false);
      disabled.push_back(f);
    }
  }
  FModal = true;
  FModalOwner = previous;
  FModalResult = mrNone;
  auto restore = [&] {
    FModal = false;
    FModalOwner = 0;
    Hide();
    for (TCustomForm* f : disabled)
      if (f->HandleAllocated()) EnableWindow(f->FHandle, true);
    if (previous && IsWindow(previous)) {
      ::SetActiveWindow(previous);
      if (TCustomForm* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(previous)))
        f->SetWindowFocus();
    }
  };
  try {
    Show();
    while (FModalResult == mrNone) {
      Application->HandleMessage();
      if (Application->GetTerminated())
        FModalResult = mrCancel;
      else if (FModalResult != mrNone && !CloseQuery())
        FModalResult = mrNone;
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return FModalResult;
}

// Tab moves the focus; the rest goes to the controls (Enter to the default
// button, Escape to the cancel button).
void TCustomForm::CMDialogKey(TMessage& Message) {
  if (GetKeyState(VK_MENU) >= 0 && Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
    Message.Result = 1;
    return;
  }
  inherited::CMDialogKey(Message);
}

void TCustomForm::CMDialogChar(TMessage& Message) {
  inherited::CMDialogChar(Message);
}

// ---- TScreen ----

const TClassInfo& TScreen::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TScreen>("TScreen").Build();
  return Info;
}

void TScreen::RemoveForm(TCustomForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
  if (FActiveForm == Form) FActiveForm = nullptr;
  if (FFocusedForm == Form) FFocusedForm = nullptr;
  if (FActiveControl && GetParentForm(FActiveControl) == Form) FActiveControl = nullptr;
}

int TScreen::GetWidth() const {
  return GetSystemMetrics(SM_CXSCREEN);
}
int TScreen::GetHeight() const {
  return GetSystemMetrics(SM_CYSCREEN);
}

// ---- TApplication ----

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TApplication>("TApplication").Build();
  return Info;
}

const TSurface* TApplication::GetIcon() {
  if (!FIconRead) {
    FIconRead = true;
    if (const TResource* icon = FindResource(HInstance(), "MAINICON", RT_ICON))
      FIcon = std::make_shared<const TSurface>(ReadIcon(icon->Data));
  }
  return FIcon.get();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  FHints = new THintTracker(this);
}

TApplication::~TApplication() {
  Destroying();
  DestroyComponents();
}

void TApplication::Run() {
  if (FMainForm && !FMainForm->GetVisible()) FMainForm->Show();
  while (!FTerminated)
    HandleMessage();
}

bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return false;
  TWinControl* control = TWinControl::FindControl(Msg.hwnd);
  if (!control) return false;
  UINT mask = 0;
  switch (Msg.wParam) {
  case VK_TAB:
    mask = DLGC_WANTTAB;
    break;
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
    mask = DLGC_WANTARROWS;
    break;
  case VK_RETURN:
  case VK_ESCAPE:
    mask = DLGC_WANTALLKEYS;
    break;
  default:
    return false;
  }
  if (control->GetDlgCode() & mask) return false; // Tab and the arrows ask only for themselves
  TCustomForm* form = GetParentForm(control);
  if (!form) return false;
  try {
    return form->Perform(CM_DIALOGKEY, Msg.wParam, Msg.lParam) != 0;
  } catch (...) {
    HandleException(form);
    return true;
  }
}

void TApplication::CancelHint() {
  FHints->Cancel();
}

void TApplication::NoteHintInput(const MSG& Msg) {
  switch (Msg.message) {
  case WM_MOUSEMOVE: {
    TControl* control = TWinControl::FindControl(Msg.hwnd);
    const TPoint p{LParamX(Msg.lParam), LParamY(Msg.lParam)};
    TPoint screen = p;
    ::ClientToScreen(Msg.hwnd, screen);
    // The deepest control under the pointer, windowless ones included.
    if (auto* w = dynamic_cast<TWinControl*>(control))
      if (TControl* c = w->ControlAtPos(p, false); c && !dynamic_cast<TWinControl*>(c)) control = c;
    FHints->MouseMoved(control, screen);
    break;
  }
  case WM_MOUSELEAVE:
    FHints->MouseMoved(nullptr, {});
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
    FHints->Cancel();
    break;
  default:
    break;
  }
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessage(Msg, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  NoteHintInput(Msg);
  if (!IsKeyMsg(Msg)) {
    TranslateMessage(Msg);
    DispatchMessage(Msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  // After WM_QUIT nothing more is handled (a backend whose input has ended keeps reporting it).
  while (ProcessMessage(msg) && msg.message != WM_QUIT) {
  }
}

bool TApplication::HandleMessage() {
  MSG msg;
  bool handled = ProcessMessage(msg) || WaitMessage();
  if (handled && !InputEnded()) return true;
  Terminate();
  return false;
}

void TApplication::Terminate() {
  if (FTerminated) return;
  FTerminated = true;
  PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const EAbort&) {
    // A silent exception: nothing to report.
  } catch (const std::exception& e) {
    if (FOnException)
      FOnException(Sender, e);
    else
      ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::string msg = E.what();
  // A report is a sentence: the message ends with a full stop unless it
  // already ends with punctuation.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  FErrorReports.push_back(msg);
  if (ErrorBox) ErrorBox(FTitle.empty() ? "Error" : FTitle, msg);
}

std::vector<std::string> TApplication::TakeErrorReports() {
  std::vector<std::string> r;
  r.swap(FErrorReports);
  return r;
}

namespace {
const TRegisterClasses FormsClasses{&TForm::StaticClass()};
} // namespace
