// Controls.h - TControl, TWinControl, TGraphicControl, TCustomControl and
// TControlCanvas.
//
// Every message reaches a control through one path: WindowProc (WndProc) ->
// Dispatch, which calls the named handler of the first class that handles the
// message (WMPaint, CMExit, ...) -> DefaultHandler -> DefaultWindowProc, the
// default behaviour of the control's kind of window (the edit, the button).
// A subclass overrides a handler and calls inherited where it wants the
// default. Windowed controls get their messages from the window manager
// through MainWndProc, which also hands any exception to the application's
// error report.
#pragma once

#include "Classes.h"
#include "Graphics.h"
#include "WinApi.h"

#include <functional>
#include <string>
#include <vector>

class TWinControl;
class TCustomForm;
class TControlCanvas;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
KV_ENUM_TYPEINFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient");
enum TMouseButton { mbLeft, mbRight, mbMiddle };
KV_ENUM_TYPEINFO(TMouseButton, "mbLeft", "mbRight", "mbMiddle");
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
KV_ENUM_TYPEINFO(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle",
                 "ssDouble");
using TShiftState = TSet<TShiftStateItem>;
enum TDragMode { dmManual, dmAutomatic };
KV_ENUM_TYPEINFO(TDragMode, "dmManual", "dmAutomatic");
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
KV_ENUM_TYPEINFO(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow");
using TBorderStyle = TFormBorderStyle; // a control's border: bsNone or bsSingle

// What a modal form ends with; a button may set it for its form. It lives
// here, below the form, so that the controls that set it need not know forms.
using TModalResult = int;
enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
};

// Cursors are numbers with identifiers, as colours are.
enum TCursor : SmallInt {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSize = -5,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
};
template <> struct TTypeInfoOf<TCursor> { static const TTypeInfo* Get(); };

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks
};
using TControlStyle = TSet<TControlStyleItem>;
enum TControlStateItem { csLButtonDown, csClicked, csCreating, csAlignmentNeeded };
using TControlState = TSet<TControlStateItem>;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject*, Word&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, Char&>;
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;

// The modifier keys held now (from the last input), and those a key or mouse message carries.
TShiftState KeyboardShiftState();

// The ranges of a control's Left and Top, and of its Width and Height, in
// form files: what SetBounds takes. A property that passes its value on to a
// control's position or extent declares the same.
const TTypeInfo* PositionTypeInfo();
const TTypeInfo* ExtentTypeInfo();
TShiftState MouseShiftState(WPARAM Keys);

// What a windowed control wants of the dialog keys (Tab, arrows, Enter, Escape)
// and of typed characters; the rest goes to its form first.
enum : UINT {
  DLGC_WANTARROWS = 0x01,
  DLGC_WANTTAB = 0x02,
  DLGC_WANTALLKEYS = 0x04,
  DLGC_WANTCHARS = 0x80
};

// ---- TControl -----------------------------------------------------------------------
class TControl : public TComponent {
  KV_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Geometry, in the parent's client coordinates.
  Integer GetLeft() const { return FLeft; }
  Integer GetTop() const { return FTop; }
  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }
  void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  // Scales the control by M/D: its bounds, and its font unless it takes its
  // parent's, which is scaled with the parent. A form designed at another
  // density than the screen's is scaled so as it loads.
  virtual void ChangeScale(int M, int D);
  // EInvalidOperation when a position or an extent is beyond the window manager's limits.
  void CheckBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) const;
  TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  // Where the client area starts inside the bounds (a border around it).
  virtual TPoint ClientOffset() const { return TPoint{}; }
  Integer GetClientWidth() const { return Integer(GetClientRect().Width()); }
  Integer GetClientHeight() const { return Integer(GetClientRect().Height()); }
  void SetClientWidth(Integer Value);
  void SetClientHeight(Integer Value);
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  // The position of the client area's origin in the nearest window's client coordinates.
  virtual TPoint ClientOrigin() const;

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  TAlign GetAlign() const { return FAlign; }
  virtual void SetAlign(TAlign Value);

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents up to a shown form.
  virtual bool Showing() const;
  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Enabled, and so are all its parents.
  bool IsEnabledInParents() const;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* Value);
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  // The control's text; Caption is the same text under another name.
  virtual std::string GetText() const { return FText; }
  virtual void SetText(const std::string& Value);
  std::string GetCaption() const { return GetText(); }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  TCursor GetDragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragMode GetDragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TComponent* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value);

  TControlStyle ControlStyle;
  TControlState ControlState;

  // Painting.
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();

  // Messages.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The control's window procedure; WindowProc may be replaced to hook it.
  std::function<void(TMessage&)> WindowProc;
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  // Events.
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
  const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(const TNotifyEvent& Value) { FOnDblClick = Value; }
  const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(const TMouseEvent& Value) { FOnMouseDown = Value; }
  const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(const TMouseMoveEvent& Value) { FOnMouseMove = Value; }
  const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(const TMouseEvent& Value) { FOnMouseUp = Value; }
  const TDragDropEvent& GetOnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(const TDragDropEvent& Value) { FOnDragDrop = Value; }
  const TDragOverEvent& GetOnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(const TDragOverEvent& Value) { FOnDragOver = Value; }
  const TEndDragEvent& GetOnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(const TEndDragEvent& Value) { FOnEndDrag = Value; }

  virtual void Click();
  virtual void DblClick();

  // Streaming.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override;
  void SetName(const std::string& NewName) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WriteState(TStateWriter& Writer) const override;
  // Named parts of the control that have no name of their own (a navigator's
  // buttons), for the script driver: whether the control has the part, shown
  // or not, and the rectangle of a shown part in client coordinates.
  virtual bool HasPart(std::string_view Part) const { return false; }
  virtual bool GetPartRect(std::string_view Part, TRect& Rect) const { return false; }

protected:
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The control changed its look: the parent invalidates where it is.
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  virtual void VisibleChanging() {}
  // The part of the parent's window under the control, for windowless controls.
  TRect ParentAreaRect() const;

  virtual void WMLButtonDown(TMessage& Message);
  virtual void WMLButtonUp(TMessage& Message);
  virtual void WMLButtonDblClk(TMessage& Message);
  virtual void WMRButtonDown(TMessage& Message);
  virtual void WMMouseMove(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMShowHintChanged(TMessage& Message) {}
  virtual void CMTextChanged(TMessage& Message);

  // A change of the control's own font, sent to it as CM_FONTCHANGED so that
  // a subclass's handler of the message sees every change.
  void FontChanged(TObject* Sender);
  // Paints the control on its parent's context DC, whose clip box is Clip,
  // when the parent draws it; a window paints itself, so by default nothing.
  virtual void PaintOnParent(HDC DC, const TRect& Clip) {}

  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  TFont* FFont;
  bool FParentFont = true;
  bool FShowHint = false;
  bool FParentShowHint = true;
  std::string FText;
  std::string FHint;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
  TComponent* FPopupMenu = nullptr;
  TNotifyEvent FOnClick, FOnDblClick;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TDragDropEvent FOnDragDrop;
  TDragOverEvent FOnDragOver;
  TEndDragEvent FOnEndDrag;

  friend class TWinControl;
};

// ---- painting -------------------------------------------------------------------------
// The device context of one WM_PAINT: the one the message carries (a parent
// painting a child into its own), or else BeginPaint's, which EndPaint ends
// when the scope does, however it ends. Every WM_PAINT handler paints in one.
class TPaintScope {
public:
  TPaintScope(HWND Wnd, const TMessage& Message);
  ~TPaintScope();
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  HDC DC() const { return FDC; }

private:
  HWND FWnd;
  PAINTSTRUCT FPaint{};
  HDC FDC;
};

// ---- TWinControl --------------------------------------------------------------------
class TWinControl : public TControl {
  KV_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The window; created on first use (with the windows of its parents).
  HWND GetHandle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded() { GetHandle(); }
  // The control that owns a window, or nullptr.
  static TWinControl* FindControl(HWND Wnd);

  int GetControlCount() const { return int(FControls.size()); }
  TControl* GetControl(int Index) const { return FControls.at(std::size_t(Index)); }
  bool ContainsControl(const TControl* Control) const; // itself or a descendant
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // The windowless or windowed child at a client position (the topmost), or nullptr.
  TControl* ControlAtPos(TPoint P, bool AllowDisabled) const;

  // Focus.
  Integer GetTabOrder() const;
  void SetTabOrder(Integer Value);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  virtual bool CanFocus() const;
  bool Focused() const;
  // Gives the control the focus through its form; a hidden or disabled control
  // raises EInvalidOperation "Cannot focus a disabled or invisible window".
  virtual void SetFocus();
  // The windowed controls under this one in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  // What the control wants of dialog keys and characters (DLGC_ flags).
  virtual UINT GetDlgCode() const { return 0; }

  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool GetParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  LongInt GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(LongInt Value) { FHelpContext = Value; }

  const TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  void SetOnEnter(const TNotifyEvent& Value) { FOnEnter = Value; }
  const TNotifyEvent& GetOnExit() const { return FOnExit; }
  void SetOnExit(const TNotifyEvent& Value) { FOnExit = Value; }
  const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(const TKeyEvent& Value) { FOnKeyDown = Value; }
  const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(const TKeyPressEvent& Value) { FOnKeyPress = Value; }
  const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(const TKeyEvent& Value) { FOnKeyUp = Value; }
  const TNotifyEvent& GetOnResize() const { return FOnResize; }
  void SetOnResize(const TNotifyEvent& Value) { FOnResize = Value; }

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // The controls inside first, then this one.
  void ChangeScale(int M, int D) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  bool Showing() const override;
  TPoint ClientOrigin() const override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
  void Loaded() override;
  void WriteState(TStateWriter& Writer) const override;
  // Lays out the aligned children again.
  void Realign();
  // Paints the windowless children that intersect the DC's clip.
  void PaintControls(HDC DC, TControl* First);

  // Key handling: the control's key events first, then (unless a handler
  // used the key up, setting it to 0) the default handling; each returns true
  // when the key was used up.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  bool DoKeyUp(TMessage& Message);

protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  void DestroyHandle();
  // The default behaviour of the control's kind of window.
  virtual void DefaultWindowProc(TMessage& Message);
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TMessage& Message);
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void Resize();
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  // Shows or hides the window as Showing changes.
  void UpdateShowing();

  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message);
  virtual void WMPaint(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  virtual void WMSysKeyDown(TMessage& Message);
  virtual void WMSysKeyUp(TMessage& Message);
  virtual void WMSysChar(TMessage& Message);
  virtual void WMSize(TMessage& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void CMDialogKey(TMessage& Message);
  virtual void CMDialogChar(TMessage& Message);
  // LParam: the control that now has the focus. It reaches only the children
  // that hear it (HearsFocusChanges) or have such children, so that a focus
  // change costs nothing for the many controls that ignore it.
  virtual void CMFocusChanged(TMessage& Message);
  // A control class whose CMFocusChanged acts says so here.
  virtual bool HearsFocusChanges() const { return false; }
  virtual void CMCtl3DChanged(TMessage& Message);
  virtual void CMParentCtl3DChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  // Children that take the parent's ShowHint hear of the change.
  void CMShowHintChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  // Sends a message to every child control, until one answers with a result.
  void Broadcast(TMessage& Message);
  // Windowless child under a mouse message: it gets the message instead.
  bool IsControlMouseMsg(TMessage& Message);

  std::vector<TControl*> FControls; // children, bottom to top
  std::vector<TWinControl*> FTabList;
  // The windowed children that hear focus changes or have children that do.
  std::vector<TWinControl*> FFocusHearers;
  // The TabOrder a form file gave, until the parent has read all its
  // children; -1: none.
  Integer FReadTabOrder = -1;
  HWND FHandle = 0;
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  LongInt FHelpContext = 0;
  TNotifyEvent FOnEnter, FOnExit, FOnResize;
  TKeyEvent FOnKeyDown, FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  TControl* FMouseControl = nullptr; // the windowless child that holds the mouse

private:
  void ForgetHandles(); // this control and its windowed children, before the window goes
  // The tab list of each parent is numbered (FTabPos), so that a control
  // finds its neighbours in tab order without a search.
  void AddToTabList(TWinControl* Control, std::size_t Pos);
  void DropFromTabList(TWinControl* Control);
  void NumberTabs(std::size_t From);
  // The control after (or before) Control in the tab order under this one:
  // depth first, a parent before its children. This control stands before
  // the first and after the last, so a walk from it comes back to it.
  TWinControl* TabNeighbour(TWinControl* Control, bool GoForward) const;
  bool LeadsToFocusHearers() const { return HearsFocusChanges() || !FFocusHearers.empty(); }
  void AddFocusHearer(TWinControl* Child);
  void DropFocusHearer(TWinControl* Child);
  std::size_t FTabPos = 0; // the place in the parent's FTabList
  // The sub-components in FTabList, each counted as it joined (FTabCountedSub).
  std::size_t FTabSubComponents = 0;
  bool FTabCountedSub = false;
  friend class TControl;
  static LRESULT MainWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  void CreateHandle();
  void AlignChildren();
};

// ---- Windowless and self-painting controls ---------------------------------------------------
class TGraphicControl : public TControl {
  KV_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* GetCanvas() const { return FCanvas; }
  // Paints the control with its parent's DC, whose origin is at the control.
  void PaintTo(HDC DC);

protected:
  virtual void Paint() {}
  void Dispatch(TMessage& Message) override;
  TCanvas* FCanvas;

private:
  void PaintOnParent(HDC DC, const TRect& Clip) override;
};

class TCustomControl : public TWinControl {
  KV_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* GetCanvas() const;

protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;
  TControlCanvas* FCanvas;
};

// A canvas on a control: it gets the control's device context when drawn on
// without one, and gives it back when its handle is set to 0.
class TControlCanvas : public TCanvas {
  KV_CLASS(TControlCanvas, TCanvas)
public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* Value);
  void FreeHandle();

protected:
  void CreateHandle() override;

private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = 0;
  HWND FWindowHandle = 0;
};

// The form that holds a control, or nullptr.
TCustomForm* GetParentForm(const TControl* Control);
// Draws the classic 3D edge: highlight top-left, shadow bottom-right.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
// The accelerator (the character after a single &) of a caption; 0 when none.
Char GetAccelChar(const std::string& Caption);
bool IsAccel(Char Key, const std::string& Caption);
// A caption as it is shown: its text without the & marks (&& stands for one
// &), and the bytes of that text that its accelerator's underline runs under
// (none when AccelEnd is 0). Made once a paint, it is measured and drawn
// without stripping the marks again.
struct TShownCaption {
  // With ShowAccel false the caption is shown as it stands, & marks and all.
  explicit TShownCaption(std::string Caption, bool ShowAccel = true);
  std::string Text;
  std::size_t AccelBegin = 0, AccelEnd = 0;
};
// Draws a caption with its accelerator underlined.
void DrawCaption(TCanvas* Canvas, int X, int Y, const TShownCaption& Caption);
int CaptionWidth(TCanvas* Canvas, const TShownCaption& Caption);
