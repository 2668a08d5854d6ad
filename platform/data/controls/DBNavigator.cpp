// DBNavigator.cpp - the navigator, its buttons and its data link.
#include "DBNavigator.h"

#include "Dialogs.h"

#include <cassert>
#include <iterator>
#include <string_view>

namespace {

// The constructor's starting set and the value published with VisibleButtons both come from this
// constant, so the two cannot drift apart.
constexpr TButtonSet AllButtons{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                                nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};

// Indexed by TNavigateBtn, so the order must follow the enumeration. HintsChanged falls back on
// these texts, and a new button needs its entry at its own position.
const char* const DefaultHints[] = {"First record",  "Prior record",  "Next record", "Last record",
                                    "Insert record", "Delete record", "Edit record", "Post edit",
                                    "Cancel edit",   "Refresh data"};

// The buttons' pictures, one row after the other, '#' black and '.' clear.
// Disabled buttons show them embossed, as speed buttons do with one image.
struct TPicture {
  // Pixels per row. The height is not stored: DrawPicture derives it from the length of Pixels.
  int Width;
  std::string_view Pixels;
};

// clang-format off
constexpr TPicture Pictures[] = {
    {8, "##.....#"
        "##....##"
        "##...###"
        "##..####"
        "##.#####"
        "##..####"
        "##...###"
        "##....##"
        "##.....#"},
    {5, "....#"
        "...##"
        "..###"
        ".####"
        "#####"
        ".####"
        "..###"
        "...##"
        "....#"},
    {5, "#...."
        "##..."
        "###.."
        "####."
        "#####"
        "####."
        "###.."
        "##..."
        "#...."},
    {8, "#.....##"
        "##....##"
        "###...##"
        "####..##"
        "#####.##"
        "####..##"
        "###...##"
        "##....##"
        "#.....##"},
    {8, "...##..."
        "...##..."
        "...##..."
        "########"
        "########"
        "...##..."
        "...##..."
        "...##..."},
    {8, "########"
        "########"},
    {9, "....#...."
        "...###..."
        "..#####.."
        ".#######."
        "#########"},
    {10, ".........#"
         "........##"
         ".......###"
         "##....###."
         "###..###.."
         ".######..."
         "..####...."
         "...##....."},
    {9, "##.....##"
        "###...###"
        ".###.###."
        "..#####.."
        "...###..."
        "..#####.."
        ".###.###."
        "###...###"
        "##.....##"},
    {13, "....##......."
         "..####...##.."
         ".###....####."
         ".##....######"
         "##.......##.."
         "##.......##.."
         "##.......##.."
         ".##.....##..."
         ".###...###..."
         "..#######...."
         "....###......"},
};
// clang-format on
static_assert(std::size(Pictures) == nbRefresh + 1);

// The picture as a glyph, on a background left out when it is drawn.
void DrawPicture(TBitmap& Glyph, const TPicture& Picture) {
  // The first picture has 72 characters at width 8, which gives 9 rows; the delete bar has 16,
  // which gives 2.
  const int height = int(Picture.Pixels.size()) / Picture.Width;
  // The division drops a remainder, so a row typed one character short would lose the whole last
  // row. The assertion catches that in builds that keep assertions.
  assert(height * Picture.Width == int(Picture.Pixels.size()));
  Glyph.SetSize(Picture.Width, height);
  Glyph.SetTransparentColor(clOlive);
  TCanvas* canvas = Glyph.GetCanvas();
  // The fill must be the same colour as the transparent one set above, or the background would
  // show as a solid block around the shape.
  canvas->GetBrush()->SetColor(clOlive);
  canvas->FillRect(Rect(0, 0, Picture.Width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < Picture.Width; ++x)
      if (Picture.Pixels[std::size_t(y * Picture.Width + x)] == '#')
        canvas->SetPixel(x, y, clBlack);
}

} // namespace

// ---- TNavDataLink ----

// Every change of the dataset that can change what a button may do.
class TNavDataLink : public TDataLink {
  KV_CLASS(TNavDataLink, TDataLink)
public:
  // The navigator owns this link and deletes it in its destructor, so the plain pointer back stays
  // valid for the link's whole life.
  explicit TNavDataLink(TDBNavigator* Navigator) : FNavigator(Navigator) {}

protected:
  // The three notifications need no separate handling, because UpdateButtons reads the whole state
  // afresh from the link each time.
  void ActiveChanged() override { FNavigator->UpdateButtons(); }
  void DataSetChanged() override { FNavigator->UpdateButtons(); }
  void EditingChanged() override { FNavigator->UpdateButtons(); }

private:
  TDBNavigator* FNavigator;
};

const TClassInfo& TNavDataLink::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TNavDataLink>("TNavDataLink").Build();
  return Info;
}

// ---- TNavButton ----

const TClassInfo& TNavButton::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TNavButton>("TNavButton").Build();
  return Info;
}

// Index ties the button to its picture, hint, visibility and enabled entry, all of which are
// looked up by the same TNavigateBtn value.
TNavButton::TNavButton(TDBNavigator* Navigator, TNavigateBtn Index)
    : TSpeedButton(Navigator), FNavigator(Navigator), FIndex(Index) {
  TBitmap glyph;
  DrawPicture(glyph, Pictures[Index]);
  SetGlyph(&glyph);
}

// The inherited Click is not called. The navigator runs the action and then raises its own event
// with the button's index.
void TNavButton::Click() {
  FNavigator->BtnClick(FIndex);
}

// ---- TDBNavigator ----

const TClassInfo& TDBNavigator::StaticClass() {
  using C = TDBNavigator;
  static const TClassInfo Info =
      TClassBuilder<C>("TDBNavigator")
          .Publish("DataSource", &C::GetDataSource, &C::SetDataSource)
          .Publish("VisibleButtons", &C::GetVisibleButtons, &C::SetVisibleButtons, AllButtons)
          .PublishAll({"Align", "DragCursor", "DragMode", "Enabled", "Ctl3D"})
          .Publish("Hints", &C::GetHints, &C::SetHints)
          .PublishAll({"ParentCtl3D", "ParentShowHint", "PopupMenu"})
          .Publish("ConfirmDelete", &C::GetConfirmDelete, &C::SetConfirmDelete, true)
          .PublishAll({"ShowHint", "TabOrder", "TabStop", "Visible"})
          .Publish("OnClick", &C::GetOnClick, &C::SetOnClick)
          .PublishAll({"OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
                       "OnResize"})
          .Build();
  return Info;
}

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), FDataLink(new TNavDataLink(this)), FVisibleButtons(AllButtons),
      FHints(new TStringList) {
  ControlStyle = ControlStyle - TControlStyle{csAcceptsControls, csSetCaption};
  SetBevelOuter(bvNone);
  FHints->OnChange = TNotifyEvent(this, &TDBNavigator::HintsChanged);
  // The buttons must exist before the three calls after this loop, since each of them walks
  // FButtons and dereferences every entry.
  for (int i = nbFirst; i <= nbRefresh; ++i) {
    auto* button = new TNavButton(this, TNavigateBtn(i));
    button->SetParent(this);
    FButtons[std::size_t(i)] = button;
  }
  HintsChanged(nullptr);
  UpdateButtons();
  // Comes last because the override also lays out the buttons. At width 241 the ten buttons get 24
  // pixels each, and the last one gets 25.
  SetBounds(FLeft, FTop, 241, 25);
}

// The link goes first: the buttons go with the windowed control, and the
// data source must not reach them then.
TDBNavigator::~TDBNavigator() {
  delete FDataLink;
  delete FHints;
}

TDataSource* TDBNavigator::GetDataSource() const {
  return FDataLink->GetDataSource();
}

void TDBNavigator::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
  FVisibleButtons = Value;
  // Visibility is set on every button before the layout, which counts the visible ones to share
  // out the width.
  for (TNavButton* button : FButtons)
    button->SetVisible(Value.Contains(button->GetIndex()));
  LayoutButtons();
}

void TDBNavigator::SetHints(TStrings* Value) {
  // The strings are copied into the navigator's own list, whose OnChange then refreshes the
  // buttons through HintsChanged.
  FHints->Assign(Value);
}

void TDBNavigator::HintsChanged(TObject*) {
  for (TNavButton* button : FButtons) {
    const int i = button->GetIndex();
    // A list that is too short and a blank line both keep the default. With the lines "" and
    // "Back", the first button shows "First record", the second "Back" and the others their
    // defaults.
    const std::string hint = i < FHints->GetCount() ? FHints->Get(i) : "";
    button->SetHint(hint.empty() ? DefaultHints[i] : hint);
  }
}

void TDBNavigator::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  LayoutButtons();
}

// The visible buttons side by side over the whole width; the pixels that do
// not divide evenly go one each to buttons spread along the row.
void TDBNavigator::LayoutButtons() {
  int count = 0;
  for (const TNavButton* button : FButtons)
    count += button->GetVisible() ? 1 : 0;
  int i = 0;
  for (TNavButton* button : FButtons) {
    if (!button->GetVisible()) continue;
    // Multiplying before dividing makes each right edge equal the next left edge, so no gap or
    // overlap appears. Width 243 with four buttons gives edges 0, 60, 121, 182 and 243. With no
    // visible button, count is zero but the loop never gets here.
    const int left = i * FWidth / count, right = (i + 1) * FWidth / count;
    button->SetBounds(Integer(left), 0, Integer(right - left), FHeight);
    // Counts visible buttons only, so a hidden one leaves no hole in the row.
    ++i;
  }
}

// What each action can do now: moves by the position, editing by the state.
// A move or an insert while editing is allowed: it posts first. Delete needs
// a record, which only an empty dataset lacks (at both ends at once).
void TDBNavigator::UpdateButtons() {
  // A disabled navigator or an inactive link gives null here, which turns every entry of the table
  // below to false.
  TDataSet* dataSet = FEnabled && FDataLink->GetActive() ? FDataLink->GetDataSet() : nullptr;
  const bool canModify = dataSet && dataSet->GetCanModify();
  const bool editing = dataSet && FDataLink->GetEditing();
  const bool up = dataSet && !dataSet->GetBOF(), down = dataSet && !dataSet->GetEOF();
  const bool empty = dataSet && dataSet->GetBOF() && dataSet->GetEOF();
  // In TNavigateBtn order, as the loop below indexes it. For a modifiable dataset being browsed,
  // at its beginning but not its end, First and Prior are off, Next and Last on, Insert, Delete
  // and Edit on, Post and Cancel off, and Refresh on.
  const bool enabled[] = {up,
                          up,
                          down,
                          down,
                          canModify,
                          canModify && !empty,
                          canModify && !editing,
                          canModify && editing,
                          canModify && editing,
                          dataSet != nullptr};
  for (TNavButton* button : FButtons)
    button->SetEnabled(enabled[button->GetIndex()]);
}

void TDBNavigator::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  // FEnabled feeds the button states, so they are worked out again whenever it changes.
  UpdateButtons();
}

void TDBNavigator::BtnClick(TNavigateBtn Index) {
  // Without an active dataset the action is skipped, yet the event below is still raised.
  if (FDataLink->GetActive()) {
    TDataSet* dataSet = FDataLink->GetDataSet();
    switch (Index) {
    case nbFirst:
      dataSet->First();
      break;
    case nbPrior:
      dataSet->Prior();
      break;
    case nbNext:
      dataSet->Next();
      break;
    case nbLast:
      dataSet->Last();
      break;
    case nbInsert:
      dataSet->Insert();
      break;
    case nbDelete:
      // The question runs a modal loop: the dataset is looked up again after it.
      if (!FConfirmDelete ||
          MessageDlg("Delete record?", mtConfirmation, {mbOK, mbCancel}, 0) == mrOk)
        if (FDataLink->GetActive()) FDataLink->GetDataSet()->Delete();
      break;
    case nbEdit:
      dataSet->Edit();
      break;
    case nbPost:
      dataSet->Post();
      break;
    case nbCancel:
      dataSet->Cancel();
      break;
    case nbRefresh:
      dataSet->Refresh();
      break;
    }
  }
  // Raised after the action, so a handler sees the dataset as the action left it. A declined
  // delete still raises it, while an action that throws does not get this far.
  if (!IsDesigning()) FOnNavClick(this, Index);
}

// Parts go by the names of the TNavigateBtn values; a negative result means the name is unknown.
bool TDBNavigator::HasPart(std::string_view Part) const {
  return TypeInfoOf<TNavigateBtn>()->EnumValue(Part) >= 0;
}

bool TDBNavigator::GetPartRect(std::string_view Part, TRect& Rect) const {
  const std::int64_t index = TypeInfoOf<TNavigateBtn>()->EnumValue(Part);
  if (index < 0) return false;
  const TNavButton* button = FButtons[std::size_t(index)];
  // A hidden button is still a part for HasPart but has no rectangle. Rect is left untouched
  // whenever the result is false.
  if (!button->GetVisible()) return false;
  Rect = button->GetBoundsRect();
  return true;
}

void TDBNavigator::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  const TTypeInfo* names = TypeInfoOf<TNavigateBtn>();
  Writer.BeginObject("buttons");
  // Only visible buttons are written, so a missing name means hidden and false means shown but
  // disabled.
  for (const TNavButton* button : FButtons)
    if (button->GetVisible())
      Writer.Bool(names->EnumNames[std::size_t(button->GetIndex())], button->GetEnabled());
  Writer.EndObject();
}

namespace {
// Runs during static initialisation. StaticClass builds its data on first call, so this does not
// depend on the order in which other globals are set up.
const TRegisterClasses DBNavigatorClasses{&TDBNavigator::StaticClass()};
} // namespace
