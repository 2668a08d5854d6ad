// Forms.h - forms, the screen and the application with its message loop.
//
// Focus moves in one fixed order, so that every handler sees a consistent
// state. A focus change (SetFocusedControl)
// first records the new focused control and Screen.ActiveControl, then sends
// CM_EXIT to the old control and each of its parents up to the common parent,
// then CM_ENTER down to the new control. Every change counts; when a handler
// of one of those notifications starts another change (SetFocus), the count
// moves on and the change under way is abandoned: its target gets no CM_ENTER.
#pragma once

#include "Controls.h"
#include "Filer.h"

#include <memory>
#include <string>
#include <vector>

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
KV_ENUM_TYPEINFO(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                 "poScreenCenter");
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// The designer of a form under design. It sees every message sent to the
// form and to its components in design state before they do, and takes what
// is its own: a click on a designed button selects the button, it does not
// press it; keys move the selection, they do not type into an edit.
class TDesigner {
public:
  virtual ~TDesigner() = default;
  // True when the designer took the message; the control then never sees it.
  virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
  // What shows a component that is no control (a table) on the form, where a
  // click reaches it; nullptr when nothing does.
  virtual TControl* ComponentControl(TComponent* Component) const { return nullptr; }
  // Paints over the form's background, under its controls (a designer's grid).
  virtual void PaintGrid(HDC DC) {}
};

class TCustomForm : public TWinControl {
  KV_CLASS(TCustomForm, TWinControl)
public:
  // An empty form. A form class of its own calls LoadFromResource in its
  // constructor to be built from its form resource.
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  // Reads the form resource named after the class (in upper case), then fires OnCreate.
  void LoadFromResource();
  // Reads a form file's text into this form, then fires OnCreate.
  void LoadFromText(std::string_view Text, std::string_view FileName,
                    const TReaderOptions& Options = {});

  TWinControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // Focus of one of the form's controls, as SetFocus asks for it.
  void FocusControl(TWinControl* Control);
  // The focus change made when a control's window gets the focus (WM_SETFOCUS),
  // in the order the header describes; false when it was abandoned.
  bool SetFocusedControl(TWinControl* Control);
  // The focused control is going away or can no longer hold the focus.
  void DefocusControl(TWinControl* Control, bool Removing);
  TWinControl* GetFocusedControl() const { return FFocusedControl; }
  bool GetActive() const { return FActive; }
  // The form's designer while it is designed; nullptr otherwise.
  TDesigner* GetDesigner() const { return FDesigner; }
  void SetDesigner(TDesigner* Value) { FDesigner = Value; }

  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  // The density the form was designed at; with Scaled, a form on a screen of
  // another density is scaled to it (bounds and fonts) and then holds the
  // screen's: as it is read, or, built in code, when it is first shown.
  Integer GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer Value) { FPixelsPerInch = Value; }
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  // The client area and the controls inside; the form stays where it is.
  void ChangeScale(int M, int D) override;
  // Scales the form to the screen's density, as described at PixelsPerInch.
  void ScaleToScreen();
  Integer GetTextHeight() const { return FTextHeight; }
  void SetTextHeight(Integer Value) { FTextHeight = Value; }
  void SetFormClientWidth(Integer Value) { SetClientWidth(Value); }
  void SetFormClientHeight(Integer Value) { SetClientHeight(Value); }

  void Show();
  void Hide() { SetVisible(false); }
  void Close();
  TModalResult ShowModal();
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool IsModal() const { return FModal; }
  void Release();

  const TNotifyEvent& GetOnCreate() const { return FOnCreate; }
  void SetOnCreate(const TNotifyEvent& Value) { FOnCreate = Value; }
  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& Value) { FOnShow = Value; }
  const TNotifyEvent& GetOnHide() const { return FOnHide; }
  void SetOnHide(const TNotifyEvent& Value) { FOnHide = Value; }
  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(const TNotifyEvent& Value) { FOnActivate = Value; }
  const TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(const TNotifyEvent& Value) { FOnDeactivate = Value; }
  const TCloseEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(const TCloseEvent& Value) { FOnClose = Value; }
  const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(const TCloseQueryEvent& Value) { FOnCloseQuery = Value; }
  const TNotifyEvent& GetOnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& Value) { FOnDestroy = Value; }

  TRect GetClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override { return FVisible; }
  bool CanFocus() const override { return FVisible && FEnabled; }
  void SetFocus() override;
  void Loaded() override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
  bool HasParent() const override { return false; }
  TComponent* GetParentComponent() const override { return nullptr; }
  // A form read nested in another form's file stays a window of its own,
  // owned by that form and written under it once.
  void SetParentComponent(TComponent*) override {}
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  // The window shows the application's icon.
  void CreateWnd() override;
  // The frame around the client area: borders and caption.
  TRect FrameInsets() const;
  void SetWindowFocus();
  void DoCreate();
  virtual void DoShow() { FOnShow(this); }
  virtual void DoHide() { FOnHide(this); }
  virtual void Activate() { FOnActivate(this); }
  virtual void Deactivate() { FOnDeactivate(this); }
  bool CloseQuery();

  virtual void WMActivate(TMessage& Message);
  virtual void WMClose(TMessage& Message);
  virtual void WMMove(TMessage& Message);
  void WMSize(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  virtual void CMRelease(TMessage& Message);

private:
  void PlaceOnScreen();

  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TDesigner* FDesigner = nullptr;
  int FFocusCount = 0;
  bool FActive = false;
  bool FModal = false;
  HWND FModalOwner = 0; // while modal: the window active when it came up
  bool FCreated = false;
  TModalResult FModalResult = mrNone;
  TPosition FPosition = poDesigned;
  TFormBorderStyle FBorderStyle = bsSizeable;
  Integer FPixelsPerInch = 96;
  bool FScaled = true;
  bool FAtScreenDensity = false; // scaled to the screen, or found needing none
  Integer FTextHeight = 13;
  TNotifyEvent FOnCreate, FOnShow, FOnHide, FOnActivate, FOnDeactivate, FOnDestroy;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
  KV_CLASS(TForm, TCustomForm)
public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

class THintTracker;

class TScreen : public TComponent {
  KV_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
  TWinControl* GetActiveControl() const { return FActiveControl; }
  TCustomForm* GetActiveForm() const { return FActiveForm; }
  int GetFormCount() const { return int(FForms.size()); }
  TCustomForm* GetForm(int Index) const { return FForms.at(std::size_t(Index)); }
  int GetWidth() const;
  int GetHeight() const;
  int GetPixelsPerInch() const { return ScreenPixelsPerInch(); }

private:
  friend class TCustomForm;
  void AddForm(TCustomForm* Form) { FForms.push_back(Form); }
  void RemoveForm(TCustomForm* Form);
  TWinControl* FActiveControl = nullptr;
  TCustomForm* FActiveForm = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  std::vector<TCustomForm*> FForms;
};

using TExceptionEvent = TEvent<TObject*, const std::exception&>;

class TApplication : public TComponent {
  KV_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}
  // Creates a form; the first form created becomes the main form.
  template <class F> void CreateForm(F*& Reference) {
    Reference = nullptr;
    F* form = new F(this);
    Reference = form;
    if (!FMainForm) FMainForm = form;
  }
  TCustomForm* GetMainForm() const { return FMainForm; }
  const std::string& GetTitle() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Shows the main form and handles messages until the application ends.
  void Run();
  // Handles every pending message and returns.
  void ProcessMessages();
  // Handles one message, or waits for one when none is pending. False once
  // the input has ended (no user acts any more: a script has ended, the
  // system asks the program to quit) or none can come: the application is
  // then terminated, and a wait loop of HandleMessage stops there instead of
  // spinning. Terminate alone does not end the input: a wait for the user
  // goes on.
  bool HandleMessage();
  void Terminate();
  bool GetTerminated() const { return FTerminated; }
  // The default error report: the current exception's message in a modal box
  // with an OK button; then the program goes on. Call it from a catch block.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  const TExceptionEvent& GetOnException() const { return FOnException; }
  void SetOnException(const TExceptionEvent& Value) { FOnException = Value; }
  // Every error report shown, for the script driver.
  std::vector<std::string> TakeErrorReports();
  // The program's icon, its resource MAINICON, read once; nullptr when the
  // program carries none.
  const TSurface* GetIcon();
  // The help hints (Hints.h): the hint shown, and how long the mouse rests
  // before one shows.
  THintTracker* GetHints() const { return FHints; }
  // Takes the hint away, as a key press does.
  void CancelHint();

private:
  bool ProcessMessage(MSG& Msg);
  // Dialog keys go to the control's form before the control sees the key.
  bool IsKeyMsg(MSG& Msg);
  // Tells the hints of the mouse and the keys before the message goes on.
  void NoteHintInput(const MSG& Msg);
  TCustomForm* FMainForm = nullptr;
  THintTracker* FHints = nullptr;
  std::string FTitle;
  bool FTerminated = false;
  TExceptionEvent FOnException;
  std::vector<std::string> FErrorReports;
  std::shared_ptr<const TSurface> FIcon;
  bool FIconRead = false;
  friend class TCustomForm;
};

extern TApplication* Application;
extern TScreen* Screen;

// The box that shows the application's default error report. The dialogs
// install theirs as they load; until one is, a report is only recorded.
using TErrorBoxProc = void (*)(const std::string& Title, const std::string& Message);
void SetErrorBox(TErrorBoxProc Proc);

// Frees the application and the screen with every form they own (at exit, and between tests).
void DoneApplication();
// Makes a fresh application and screen (after DoneApplication).
void InitApplication();
