// StdCtrls.h - the standard controls: labels, push buttons and group boxes.
//
// A label is windowless and paints on its parent. A button is a window of the
// button kind: its default window procedure paints the raised face, takes the
// focus and the capture on a mouse press and clicks when the press ends
// inside, or when Space is pressed and released. The edit controls of the
// unit, TEdit and TMemo, are declared in Edits.h.
#pragma once

#include "Controls.h"
#include "Edits.h"

#include <string>
#include <vector>

// ---- Labels ---------------------------------------------------------------------------
class TCustomLabel : public TGraphicControl {
  KV_CLASS(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // The size follows the caption in the font whenever either changes and after
  // loading; with WordWrap only the height follows, the width stays.
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // The control whose focus the label's accelerator gives.
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  // False: a & in the caption is shown as it is, not as an accelerator.
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // True: the label's background is not painted, its parent shows through.
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // Lines break at line ends of the caption (CR LF, LF) and, with WordWrap,
  // between words where a line would be wider than the label.
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  virtual void CMDialogChar(TMessage& Message);
  // Gives the label the size of its caption (AutoSize).
  virtual void AdjustBounds();

private:
  // The caption's lines as they are drawn, measured on Canvas in the label's font.
  std::vector<std::string> Lines(TCanvas* Canvas) const;
  int LineWidth(TCanvas* Canvas, const std::string& Line) const;

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TWinControl* FFocusControl = nullptr;
  bool FShowAccelChar = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};

class TLabel : public TCustomLabel {
  KV_CLASS(TLabel, TCustomLabel)
public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// ---- Buttons ---------------------------------------------------------------------------
// The behaviour that every control of the button kind shares: pressing with
// the mouse (the press follows the pointer while the button is held) and with
// Space, and typed characters going to the form's accelerators.
class TButtonControl : public TWinControl {
  KV_CLASS(TButtonControl, TWinControl)
public:
  explicit TButtonControl(TComponent* AOwner);
  ~TButtonControl() override;

protected:
  void DefaultWindowProc(TMessage& Message) override;
  // Paints the whole face on Canvas, which is set up on the window's context.
  virtual void PaintButton(TCanvas* Canvas) = 0;
  // Drawn pushed in: the mouse holds it inside, or Space is down.
  bool GetPressed() const { return FPressed; }

private:
  void SetPressed(bool Value);

  TCanvas* FCanvas;
  bool FPressed = false;
  bool FTracking = false; // the mouse went down on the button and holds the capture
};

class TButton : public TButtonControl {
  KV_CLASS(TButton, TButtonControl)
public:
  explicit TButton(TComponent* AOwner);

  // Enter on the form clicks the default button, unless another button has the focus.
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool Value);
  // Escape on the form clicks the cancel button.
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Clicking sets the form's ModalResult to this value (mrNone: leaves it).
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

  void Click() override;

protected:
  void PaintButton(TCanvas* Canvas) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  bool HearsFocusChanges() const override { return true; }

private:
  bool FDefault = false;
  bool FCancel = false;
  // The button that Enter clicks now: the focused button, or the default one
  // while no other button has the focus.
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};

// ---- Group boxes ---------------------------------------------------------------------------
// A container with its caption at the top left over an etched frame. It is no
// tab stop; its OnEnter and OnExit fire as the focus enters or leaves it.
class TCustomGroupBox : public TCustomControl {
  KV_CLASS(TCustomGroupBox, TCustomControl)
public:
  explicit TCustomGroupBox(TComponent* AOwner);

protected:
  void Paint() override;
  // Aligned children keep clear of the caption and the frame.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CMDialogChar(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  KV_CLASS(TGroupBox, TCustomGroupBox)
public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};
