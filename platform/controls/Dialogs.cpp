#include "Dialogs.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <algorithm>
#include <cerrno> // program_invocation_short_name
#include <memory>
#include <string>
#include <vector>

namespace {

// Distances of the box, in pixels of the default font.
constexpr int HorzMargin = 12, VertMargin = 13;
constexpr int HorzSpacing = 15, VertSpacing = 16;
constexpr int ButtonWidth = 75, ButtonHeight = 23, ButtonSpacing = 6;
constexpr int IconSize = 32;

// The form of a message box, named "MessageDlg" (or "MessageDlg2" over
// another). Its parts are named "Image", "Message" and, for the buttons, by
// their kind; the script driver's dump shows its text and buttons.
class TMessageForm : public TForm {
  KV_CLASS(TMessageForm, TForm)
public:
  explicit TMessageForm(TComponent* AOwner) : TForm(AOwner) {}
  void WriteState(TStateWriter& Writer) const override {
    inherited::WriteState(Writer);
    Writer.Str("dialogText", Message->GetCaption());
    Writer.BeginList("dialogButtons");
    for (TButton* b : Buttons)
      Writer.Str("", b->GetName());
    Writer.EndList();
  }

  TLabel* Message = nullptr;
  std::vector<TButton*> Buttons; // in the order shown
};

// The icon of a message box by its type: its shape and colour tell the kind
// of message at a glance.
class TMessageIcon : public TGraphicControl {
  KV_CLASS(TMessageIcon, TGraphicControl)
public:
  TMessageIcon(TComponent* AOwner, TMsgDlgType Kind) : TGraphicControl(AOwner), FKind(Kind) {
    FWidth = FHeight = IconSize;
    FParentColor = true;
  }

protected:
  void Paint() override;

private:
  void PaintWarning(TCanvas* Canvas);
  void PaintError(TCanvas* Canvas);
  // A white speech bubble with a blue mark in it: "i" or "?".
  void PaintBubble(TCanvas* Canvas, bool Question);

  TMsgDlgType FKind;
};

const TClassInfo& TMessageForm::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TMessageForm>("TMessageForm").Build();
  return Info;
}

const TClassInfo& TMessageIcon::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TMessageIcon>("TMessageIcon").Build();
  return Info;
}

void SetTools(TCanvas* Canvas, TColor Pen, TColor Brush) {
  Canvas->GetPen()->SetColor(Pen);
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetBrush()->SetColor(Brush);
}

// A rectangle in one colour, outline included.
void Block(TCanvas* Canvas, TColor Color, int L, int T, int R, int B) {
  SetTools(Canvas, Color, Color);
  Canvas->Rectangle(L, T, R, B);
}

// Drawn at its design size on the box's face, then stretched to the
// control's: on a box scaled to a denser screen it is larger and as crisp,
// as the glyphs of buttons are.
void TMessageIcon::Paint() {
  TBitmap picture;
  picture.SetSize(IconSize, IconSize);
  TCanvas* canvas = picture.GetCanvas();
  canvas->SetFont(GetCanvas()->GetFont());
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(Rect(0, 0, IconSize, IconSize));
  switch (FKind) {
  case mtWarning:
    PaintWarning(canvas);
    break;
  case mtError:
    PaintError(canvas);
    break;
  case mtInformation:
    PaintBubble(canvas, false);
    break;
  case mtConfirmation:
    PaintBubble(canvas, true);
    break;
  case mtCustom:
    break;
  }
  GetCanvas()->StretchDraw(GetClientRect(), &picture);
}

void TMessageIcon::PaintWarning(TCanvas* Canvas) {
  const TPoint triangle[] = {{15, 1}, {16, 1}, {31, 29}, {0, 29}};
  SetTools(Canvas, clBlack, clYellow);
  Canvas->Polygon(triangle);
  Block(Canvas, clBlack, 14, 9, 18, 21);
  Block(Canvas, clBlack, 14, 23, 18, 27);
}

void TMessageIcon::PaintError(TCanvas* Canvas) {
  SetTools(Canvas, clMaroon, clRed);
  Canvas->Ellipse(1, 1, 31, 31);
  // The X: three pixels thick, corner to corner.
  Canvas->GetPen()->SetColor(clWhite);
  for (int d = -1; d <= 1; ++d) {
    Canvas->MoveTo(10 + d, 10);
    Canvas->LineTo(22 + d, 22);
    Canvas->MoveTo(21 + d, 10);
    Canvas->LineTo(9 + d, 22);
  }
}

void TMessageIcon::PaintBubble(TCanvas* Canvas, bool Question) {
  SetTools(Canvas, clBlack, clWhite);
  Canvas->Ellipse(1, 0, 31, 26);
  const TPoint tail[] = {{8, 21}, {5, 31}, {15, 24}};
  Canvas->Polygon(tail);
  // Cover the bubble's outline where the tail joins it.
  Block(Canvas, clWhite, 9, 21, 14, 24);
  if (!Question) {
    Block(Canvas, clBlue, 14, 4, 18, 8);
    Block(Canvas, clBlue, 14, 10, 18, 21);
    Block(Canvas, clBlue, 12, 10, 14, 12);
    Block(Canvas, clBlue, 12, 19, 20, 21);
    return;
  }
  TFont* font = Canvas->GetFont();
  font->SetHeight(-20);
  font->SetStyle({fsBold});
  font->SetColor(clBlue);
  Canvas->GetBrush()->SetStyle(bsClear);
  TSize size = Canvas->TextExtent("?");
  Canvas->TextOut((IconSize - size.cx) / 2, (26 - size.cy) / 2, "?");
}

// The application's title, or else the program's name.
std::string ProgramTitle() {
  if (Application && !Application->GetTitle().empty()) return Application->GetTitle();
  std::string name = program_invocation_short_name;
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The box's name, which the script driver's dump and clicks use (MessageDlg.OK):
// unique among the application's forms, since a box may open over another.
std::string DialogName() {
  std::string name = "MessageDlg";
  for (int n = 2; Application && Application->FindComponent(name); ++n)
    name = "MessageDlg" + std::to_string(n);
  return name;
}

const char* const TypeCaptions[] = {"Warning", "Error", "Information", "Confirmation"};

struct TButtonKind {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};
// In the order the buttons appear. Help has no result: it does not close the box.
const TButtonKind ButtonKinds[] = {
    {"Yes", "&Yes", mrYes},          {"No", "&No", mrNo},          {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},  {"Abort", "&Abort", mrAbort}, {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore}, {"All", "&All", mrAll},       {"Help", "&Help", mrNone},
};

} // namespace

TForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  auto form = std::make_unique<TMessageForm>(Application);
  form->SetName(DialogName());
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetCaption(DlgType == mtCustom ? ProgramTitle() : TypeCaptions[DlgType]);

  int textLeft = HorzMargin, iconHeight = 0;
  if (DlgType != mtCustom) {
    auto* icon = new TMessageIcon(form.get(), DlgType);
    icon->SetName("Image");
    icon->SetBounds(HorzMargin, VertMargin, IconSize, IconSize);
    icon->SetParent(form.get());
    textLeft += IconSize + HorzSpacing;
    iconHeight = IconSize;
  }

  // The text sizes itself; lines longer than half the screen are wrapped. The
  // box is laid out at its design density and scaled to the screen's as it
  // shows, so half the screen is counted in pixels of that density.
  auto* label = form->Message = new TLabel(form.get());
  label->SetName("Message");
  label->SetShowAccelChar(false);
  label->SetParent(form.get());
  label->SetCaption(Msg);
  int maxWidth =
      MulDiv(Screen->GetWidth() / 2, form->GetPixelsPerInch(), Screen->GetPixelsPerInch());
  if (label->GetWidth() > maxWidth) {
    label->SetWidth(Integer(maxWidth));
    label->SetWordWrap(true);
  }
  int textHeight = label->GetHeight();
  // A short text stands in the middle of the icon's height.
  label->SetLeft(Integer(textLeft));
  label->SetTop(Integer(VertMargin + std::max(0, (iconHeight - textHeight) / 2)));

  TMsgDlgBtn cancelKind = Buttons.Contains(mbCancel) ? mbCancel
                          : Buttons.Contains(mbNo)   ? mbNo
                                                     : mbOK;
  std::vector<TButton*>& buttons = form->Buttons;
  for (int kind = mbYes; kind <= mbHelp; ++kind) {
    auto b = TMsgDlgBtn(kind);
    if (!Buttons.Contains(b)) continue;
    auto* button = new TButton(form.get());
    button->SetName(ButtonKinds[kind].Name);
    button->SetCaption(ButtonKinds[kind].Caption);
    button->SetModalResult(ButtonKinds[kind].Result);
    button->SetDefault(buttons.empty()); // the first one: it has the focus when the box shows
    button->SetCancel(b == cancelKind);
    button->SetParent(form.get());
    buttons.push_back(button);
  }

  int count = int(buttons.size());
  int buttonsWidth = count * ButtonWidth + std::max(0, count - 1) * ButtonSpacing;
  int clientWidth =
      std::max(textLeft + label->GetWidth() + HorzMargin, buttonsWidth + 2 * HorzMargin);
  int buttonsTop = VertMargin + std::max(iconHeight, textHeight) + VertSpacing;
  int x = (clientWidth - buttonsWidth) / 2;
  for (TButton* button : buttons) {
    button->SetBounds(Integer(x), Integer(buttonsTop), ButtonWidth, ButtonHeight);
    x += ButtonWidth + ButtonSpacing;
  }
  form->SetClientWidth(Integer(clientWidth));
  form->SetClientHeight(Integer(buttonsTop + (count ? ButtonHeight : 0) + VertMargin));
  return form.release();
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               LongInt HelpCtx) {
  std::unique_ptr<TForm> dialog(CreateMessageDialog(Msg, DlgType, Buttons));
  dialog->SetHelpContext(HelpCtx);
  return dialog->ShowModal();
}

void ShowMessage(const std::string& Msg) {
  MessageDlg(Msg, mtCustom, {mbOK}, 0);
}

void ShowErrorBox(const std::string& Title, const std::string& Message) {
  std::unique_ptr<TForm> dialog(CreateMessageDialog(Message, mtError, {mbOK}));
  dialog->SetCaption(Title);
  dialog->ShowModal();
}

namespace {
struct TInstallErrorBox {
  TInstallErrorBox() { SetErrorBox(ShowErrorBox); }
} InstallErrorBox;
} // namespace
