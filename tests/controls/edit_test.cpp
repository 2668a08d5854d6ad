// The edit window: typing, caret keys, selection by keys and mouse, the
// clipboard keys, the read-only state, MaxLength and PasswordChar with text
// beyond ASCII, what it paints, and its published table.
#include "FormFixture.h"
#include "NotifyCounter.h"

#include "StdCtrls.h"
#include "Edits.h"

namespace {

// Puts two edits on a shown form, gives the first the focus and counts its changes. The tests type
// into Edit, while Other is the next stop for Tab or the reference whose pixels Edit has to match.
// Input is queued and takes effect when the messages are pumped, so a check of the text, the focus
// or the pixels comes after a pump.
class EditTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Edit = Add<TEdit>(Form, "Edit1", Bounds(10, 10, 150, 21));
    Other = Add<TEdit>(Form, "Edit2", Bounds(10, 50, 150, 21));
    Edit->SetText("");
    Other->SetText("");
    // The handler is attached after the text is emptied, so that setting up the edit adds nothing
    // to the count that the tests compare exactly.
    Edit->SetOnChange(Changes.Handler());
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  // The last argument of PressKey holds Ctrl down and the one before it Shift. The pump lets the
  // edit handle the key before the caller looks at the result.
  void Ctrl(Word VirtKey) {
    Headless->PressKey(VirtKey, false, true);
    Pump();
  }
  // The colours shown inside an edit, border excluded.
  std::vector<std::uint32_t> Inside(TControl* Control) {
    std::vector<std::uint32_t> pixels;
    // Three pixels are left out on each side, so a control of 150 by 21 gives 144 * 15 = 2160
    // colours, row by row. Two edits can compare equal only if they have the same size.
    for (int y = Control->GetTop() + 3; y < Control->GetTop() + Control->GetHeight() - 3; ++y)
      for (int x = Control->GetLeft() + 3; x < Control->GetLeft() + Control->GetWidth() - 3; ++x)
        pixels.push_back(PixelAt(Form, x, y));
    return pixels;
  }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TEdit* Other = nullptr;
  TNotifyCounter Changes;
};

TEST_F(EditTest, TypingBackspaceDeleteAndCaretKeys) {
  Type("hello world");
  EXPECT_EQ(Edit->GetText(), "hello world");
  EXPECT_TRUE(Edit->GetModified());
  // One OnChange for each of the 11 characters typed, the space included.
  EXPECT_EQ(Changes.Count, 11);
  Key(VK_HOME);
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, true);
  EXPECT_EQ(Edit->GetSelText(), "he");
  Key(VK_DELETE);
  EXPECT_EQ(Edit->GetText(), "llo world");
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "llo worl");
  Headless->PressKey(VK_LEFT, false, true); // Ctrl+Left: to the start of the word
  Pump();
  // The caret stood at 8, the end of "llo worl"; the word starts after the four characters of "llo
  // ". Shift+End then selects from 4 to 8.
  EXPECT_EQ(Edit->GetSelStart(), 4);
  Key(VK_END, true);
  EXPECT_EQ(Edit->GetSelText(), "worl");
}

TEST_F(EditTest, ClipboardKeysSendTheClipboardMessages) {
  Edit->SetText("Müller Łukasz");
  // Positions count characters and not bytes: "Müller " is 7 characters but 8 bytes of UTF-8, so 7
  // is the place just before the Ł.
  Edit->SetSelStart(7);
  Edit->SetSelLength(6);
  Ctrl('C');
  EXPECT_EQ(GetClipboardText(), "Łukasz");
  Ctrl('X');
  EXPECT_EQ(Edit->GetText(), "Müller ");
  Key(VK_HOME);
  Ctrl('V');
  EXPECT_EQ(Edit->GetText(), "ŁukaszMüller ");
  Edit->SetSelStart(0);
  Edit->SetSelLength(6);
  Key(VK_DELETE, true); // Shift+Delete cuts
  EXPECT_EQ(Edit->GetText(), "Müller ");
  Key(VK_END);
  Key(VK_INSERT, true); // Shift+Insert pastes
  EXPECT_EQ(Edit->GetText(), "Müller Łukasz");
  Edit->SelectAll();
  // The clipboard still holds the word cut above. It is emptied so that what is found afterwards
  // must come from this copy.
  SetClipboardText("");
  Ctrl(VK_INSERT); // Ctrl+Insert copies
  EXPECT_EQ(GetClipboardText(), "Müller Łukasz");
}

TEST_F(EditTest, MaxLengthCountsCodePointsAndBeepsAtTheLimit) {
  Edit->SetMaxLength(6);
  Type("Łukasz Müller");
  EXPECT_EQ(Edit->GetText(), "Łukasz");
  // Of the 13 characters typed, 6 fit and each of the other 7 beeps. A limit counted in bytes
  // would stop one letter sooner, as Ł takes two.
  EXPECT_EQ(Headless->TakeBeeps(), std::vector<UINT>(7, 0u));
  Edit->SetText("Mü");
  Key(VK_END);
  // Two characters are there and the limit is 6, so the paste is cut to its first four, "ller",
  // and not refused as a whole.
  SetClipboardText("ller and more");
  Ctrl('V');
  EXPECT_EQ(Edit->GetText(), "Müller");
}

TEST_F(EditTest, ReadOnlyRefusesChangesButCopiesAndMoves) {
  Edit->SetText("Müller");
  Edit->SetReadOnly(true);
  Type("x");
  Key(VK_BACK);
  Key(VK_DELETE);
  Edit->SelectAll();
  Ctrl('X');
  // The clipboard is filled after the Ctrl+X, so the paste has text to offer whatever the cut left
  // there.
  SetClipboardText("pasted");
  Ctrl('V');
  EXPECT_EQ(Edit->GetText(), "Müller");
  EXPECT_FALSE(Edit->GetModified());
  // A read-only edit refuses silently, unlike one that has reached its MaxLength.
  EXPECT_TRUE(Headless->TakeBeeps().empty());
  Ctrl('C');
  EXPECT_EQ(GetClipboardText(), "Müller");
  Key(VK_HOME);
  Key(VK_RIGHT);
  EXPECT_EQ(Edit->GetSelStart(), 1);
}

TEST_F(EditTest, SetTextPutsTheCaretAtTheStartAndClearsModified) {
  // Typing leaves the caret behind the text and Modified set, so that both resets by SetText can
  // be seen.
  Type("abc");
  ASSERT_TRUE(Edit->GetModified());
  // The typing has already raised the count, so the checks below are made against its value here.
  int before = Changes.Count;
  Edit->SetText("Łukasz");
  EXPECT_EQ(Edit->GetSelStart(), 0);
  EXPECT_EQ(Edit->GetSelLength(), 0);
  EXPECT_FALSE(Edit->GetModified());
  EXPECT_EQ(Changes.Count, before + 1);
  Edit->SetText("Łukasz");
  EXPECT_EQ(Changes.Count, before + 1) << "no change, no OnChange";
}

TEST_F(EditTest, CharCaseConvertsTypedAndSetText) {
  Edit->SetCharCase(ecUpperCase);
  Type("müller");
  EXPECT_EQ(Edit->GetText(), "MÜLLER");
  // Setting CharCase converts the text already in the edit, without any typing. The ü shows that
  // the conversion reaches beyond ASCII.
  Edit->SetCharCase(ecLowerCase);
  EXPECT_EQ(Edit->GetText(), "müller");
  Edit->SetText("ŁUKASZ");
  EXPECT_EQ(Edit->GetText(), "łukasz");
}

TEST_F(EditTest, AutoSelectOnKeyboardEntryAndClickPlacesTheCaret) {
  Other->SetText("Łukasz");
  Key(VK_TAB);
  ASSERT_TRUE(Other->Focused());
  EXPECT_EQ(Other->GetSelText(), "Łukasz");
  Other->SetAutoSelect(false);
  // With AutoSelect off, the caret set here has to survive leaving the edit by Shift+Tab and
  // coming back by Tab.
  Other->SetSelStart(2);
  Key(VK_TAB, true);
  Key(VK_TAB);
  EXPECT_EQ(Other->GetSelStart(), 2);
  EXPECT_EQ(Other->GetSelLength(), 0);
  Edit->SetText("abc def");
  // The click lands near the right edge, beyond the short text, so the caret goes to its end at 7.
  // AutoSelect is still on for this edit, yet the click must not select.
  Headless->Click(Edit->ClientToScreen(Point(Edit->GetWidth() - 5, 10)));
  Pump();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->GetSelStart(), 7);
  EXPECT_EQ(Edit->GetSelLength(), 0) << "a click enters without selecting all";
}

TEST_F(EditTest, MouseSelectsByDragAndWordsByDoubleClick) {
  Edit->SetText("Müller Łukasz");
  // The drag runs from right to left, which leaves the anchor at the end of the text and the
  // moving end at 0. Shift+Right then takes that end to 1 and drops the M from the selection.
  Drag(Edit, Point(Edit->GetWidth() - 5, 10), Point(2, 10));
  EXPECT_EQ(Edit->GetSelText(), "Müller Łukasz");
  Key(VK_RIGHT, true); // the caret end is on the left: the selection shrinks there
  EXPECT_EQ(Edit->GetSelText(), "üller Łukasz");
  // A single click comes before the double one, as it does from a real mouse. The word is selected
  // together with the space after it.
  Headless->Click(Edit->ClientToScreen(Point(8, 10)));
  Headless->Click(Edit->ClientToScreen(Point(8, 10)), 1, 2);
  Pump();
  EXPECT_EQ(Edit->GetSelText(), "Müller ");
}

TEST_F(EditTest, PasswordCharPaintsOneCharacterPerCodePointAndRefusesCopy) {
  // Six asterisks stand for the six characters of the password, which is 8 bytes long; painting
  // one for each byte would show as a difference.
  Other->SetText("******");
  Edit->SetText("Łükasz");
  Edit->SetPasswordChar(U'*');
  Add<TEdit>(Form, "Sink", Bounds(10, 90, 150, 21))->SetFocus(); // neither shows a caret
  Pump();
  EXPECT_EQ(Inside(Edit), Inside(Other));
  Edit->SetFocus();
  Edit->SelectAll();
  // A known text is put in the clipboard so that a copy or cut that got through would be seen to
  // replace it.
  SetClipboardText("kept");
  Ctrl('C');
  Ctrl('X');
  EXPECT_EQ(GetClipboardText(), "kept");
  EXPECT_EQ(Edit->GetText(), "Łükasz");
}

TEST_F(EditTest, PaintsBorderSelectionAndGreyTextWhenDisabled) {
  Edit->SetText("WWWW");
  Edit->SelectAll();
  Pump();
  const int l = Edit->GetLeft(), t = Edit->GetTop();
  EXPECT_EQ(PixelAt(Form, l, t), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(Form, l + 1, t + 1), Rgb(cl3DDkShadow));
  auto inside = Inside(Edit);
  // The colour is looked for anywhere inside, so the test does not depend on where the font puts
  // its strokes.
  EXPECT_NE(std::find(inside.begin(), inside.end(), Rgb(clHighlight)), inside.end());
  Other->SetText("WWWW");
  Other->SetEnabled(false);
  Pump();
  inside = Inside(Other);
  EXPECT_NE(std::find(inside.begin(), inside.end(), Rgb(clGrayText)), inside.end());
  EXPECT_EQ(std::find(inside.begin(), inside.end(), Rgb(clWindowText)), inside.end());
  Other->SetCtl3D(false);
  Pump();
  EXPECT_EQ(PixelAt(Form, Other->GetLeft(), Other->GetTop()), Rgb(clWindowFrame));
  // Without Ctl3D the border is one pixel wide, so the window's colour already begins at (1, 1),
  // where the 3D border has its second line.
  EXPECT_EQ(PixelAt(Form, Other->GetLeft() + 1, Other->GetTop() + 1), Rgb(clWindow));
}

// An edit measures only what a change touched: after changes at its start, in
// its middle and at its end it shows what an edit given the final text shows.
TEST_F(EditTest, ChangedTextIsMeasuredAsAFreshOne) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "Wi";
  Edit->SetText(text);
  const struct {
    int Start, Length;
    const char* With;
  } changes[] = {{10, 0, "WWWW"}, {30, 5, "i"}, {0, 3, "W"}, {50, 0, "mW"}, {20, 20, "ii"}};
  for (const auto& c : changes) {
    Edit->SetSelStart(c.Start);
    Edit->SetSelLength(c.Length);
    Edit->SetSelText(c.With);
    // The same change is made to a plain string. All the text is ASCII, so its byte offsets equal
    // the edit's character positions. The length goes from 60 to 64, 60, 58, 60 and 42, which
    // keeps each start and length within the text.
    text.replace(std::size_t(c.Start), std::size_t(c.Length), c.With);
  }
  ASSERT_EQ(Edit->GetText(), text);
  Edit->SetSelStart(int(text.size()));
  Pump();
  // The pixels are taken while this edit still has the focus, with the caret at the end. Other is
  // then put in the same state, since caret and scrolling are part of the picture.
  const std::vector<std::uint32_t> changed = Inside(Edit);
  Other->SetText(text);
  Other->SetFocus();
  Other->SetSelStart(int(text.size()));
  Pump();
  EXPECT_EQ(Inside(Other), changed);
}

// A change of the text, the selection or the caret invalidates only the part
// from where the edit's look differs (nothing when it stays the same), and
// that part painted leaves the pixels that a full repaint shows.
TEST_F(EditTest, AChangeRepaintsOnlyWhatDiffersToTheSamePixels) {
  Edit->SetText("Record 41");
  Pump();
  enum TInvalid { None, Part };
  // The steps build on each other and must keep their order: 9 is the end of "Record 42", so the 7
  // put in there makes "Record 427", and the second SetSelStart(3) changes nothing only because
  // the first came before it.
  const struct {
    const char* Name;
    std::function<void()> Change;
    TInvalid Invalid;
  } steps[] = {
      {"the same text", [&] { Edit->SetText("Record 41"); }, None},
      {"a new last digit", [&] { Edit->SetText("Record 42"); }, Part},
      {"the caret at the end", [&] { Edit->SetSelStart(9); }, Part},
      {"put in at the caret", [&] { Edit->SetSelText("7"); }, Part},
      {"ink left of the pen", [&] { Edit->SetText("Record jjj"); }, Part},
      {"a shorter text", [&] { Edit->SetText("Rec"); }, Part},
      {"a selection", [&] { Edit->SelectAll(); }, Part},
      {"the caret after it", [&] { Edit->SetSelStart(3); }, Part},
      {"the same selection", [&] { Edit->SetSelStart(3); }, None},
      {"an italic text",
       [&] {
         Edit->GetFont()->SetStyle(TFontStyles{fsItalic});
         // The new font has to be painted first, so that the rectangle checked afterwards belongs
         // to the new text alone.
         Pump();
         Edit->SetText("Wolf fjord");
       },
       Part},
  };
  for (const auto& step : steps) {
    step.Change();
    TRect pending;
    // The rectangle is read before the pump, because painting the edit clears what was pending.
    const bool invalid = GetUpdateRect(Edit->GetHandle(), pending);
    if (step.Invalid == None)
      EXPECT_FALSE(invalid) << step.Name;
    else
      EXPECT_TRUE(invalid && pending.Width() < Edit->GetClientRect().Width()) << step.Name;
    Pump();
    // These pixels come from the partial repaint. The whole edit is then invalidated and painted
    // again, and both pictures have to agree.
    const std::vector<std::uint32_t> shown = Inside(Edit);
    Edit->Invalidate();
    Pump();
    EXPECT_EQ(Inside(Edit), shown) << step.Name;
  }
  // A change made while another waits to be painted repaints the edit whole.
  Edit->SetText("Record 1");
  Edit->SetText("Record 2");
  TRect pending;
  ASSERT_TRUE(GetUpdateRect(Edit->GetHandle(), pending));
  EXPECT_EQ(pending, Edit->GetClientRect());
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
  Edit->SetWidth(40);
  Type("WWWWWWWWWWWWWWWWWWWW");
  Pump();
  // The caret at the end is shown just inside the right edge.
  const int x = Edit->GetLeft() + Edit->GetWidth() - 4, y = Edit->GetTop() + Edit->GetHeight() / 2;
  EXPECT_EQ(PixelAt(Form, x, y), Rgb(clWindowText));
  Key(VK_HOME);
  Pump();
  // At the start, the first W begins at the left margin again.
  bool dark = false;
  // Any dark pixel in the columns 3 to 7 will do, since the exact place of the first stroke
  // depends on the font.
  for (int i = 3; i < 8; ++i)
    dark = dark || PixelAt(Form, Edit->GetLeft() + i, y) == Rgb(clWindowText);
  EXPECT_TRUE(dark);
}

TEST_F(EditTest, AutoSizeFollowsTheFont) {
  const int h = Edit->GetHeight();
  TFont* font = Edit->GetFont();
  font->SetHeight(-20);
  EXPECT_GT(Edit->GetHeight(), h);
  // With AutoSize off, the height of 50 set by hand has to outlast the next change of the font.
  Edit->SetAutoSize(false);
  Edit->SetHeight(50);
  font->SetHeight(-11);
  EXPECT_EQ(Edit->GetHeight(), 50);
}

// A subclass's WMPaint that hands the message on gets the edit's own painting;
// one that paints itself shows only its own inside the border.
template <bool PaintsItself> class TPaintingEdit : public TEdit {
public:
  using TEdit::TEdit;
  int Paints = 0;

protected:
  void WMPaint(TMessage& Message) override {
    ++Paints;
    if (!PaintsItself) {
      inherited::WMPaint(Message);
      return;
    }
    PAINTSTRUCT ps;
    // A device context passed in WParam belongs to the sender and is used as it is. Only without
    // one does BeginPaint supply it, and only then may EndPaint be called.
    HDC dc = Message.WParam ? HDC(Message.WParam) : BeginPaint(GetHandle(), ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, GetClientRect(), red);
    DeleteObject(red);
    if (!Message.WParam) EndPaint(GetHandle(), ps);
  }
};

TEST_F(EditTest, WMPaintHandedOnPaintsTheEditWindow) {
  auto* through = Add<TPaintingEdit<false>>(Form, "Through", Bounds(10, 90, 150, 21));
  auto* own = Add<TPaintingEdit<true>>(Form, "Own", Bounds(10, 130, 150, 21));
  through->SetText("Müller");
  own->SetText("Müller");
  Pump();
  EXPECT_GT(through->Paints, 0);
  EXPECT_GT(own->Paints, 0);
  EXPECT_EQ(PixelAt(Form, through->GetLeft(), through->GetTop()), Rgb(clBtnShadow));
  auto inside = Inside(through);
  EXPECT_NE(std::find(inside.begin(), inside.end(), Rgb(clWindowText)), inside.end());
  // The border is no part of the client area: it stays, drawn in the non-client step.
  EXPECT_EQ(PixelAt(Form, own->GetLeft(), own->GetTop()), Rgb(clBtnShadow));
  // The border is two pixels wide, so this is the first pixel of the client area, where the
  // subclass's red begins.
  EXPECT_EQ(PixelAt(Form, own->GetLeft() + 2, own->GetTop() + 2), 0xFF0000u);
  inside = Inside(own);
  EXPECT_EQ(std::count(inside.begin(), inside.end(), 0xFF0000u), std::ptrdiff_t(inside.size()));
}

// A subclass that paints the window itself after the edit did leaves the edit
// no record to repaint a part by: the next change repaints it all.
TEST_F(EditTest, APaintOfASubclassMakesTheNextChangeRepaintAll) {
  struct TSometimesOwn : TPaintingEdit<true> {
    using TPaintingEdit<true>::TPaintingEdit;
    bool Own = false;
    // While Own is false the call goes straight to TEdit and past the template's WMPaint, so the
    // edit paints itself and has a look to compare the next change with.
    void WMPaint(TMessage& Message) override {
      if (Own)
        TPaintingEdit<true>::WMPaint(Message);
      else
        TEdit::WMPaint(Message);
    }
  };
  auto* edit = Add<TSometimesOwn>(Form, "Sometimes", Bounds(10, 90, 150, 21));
  edit->SetText("Record 41");
  Pump();
  edit->Own = true;
  // Setting Own changes nothing on the screen. The edit has to be invalidated for the subclass to
  // paint over what the edit drew.
  edit->Invalidate();
  Pump();
  edit->SetText("Record 42");
  TRect pending;
  ASSERT_TRUE(GetUpdateRect(edit->GetHandle(), pending));
  EXPECT_EQ(pending, edit->GetClientRect());
}

using EditTable = TFormFixture;

TEST_F(EditTable, PublishedInTheOrderOfStoredFormFilesWithItsDefaults) {
  std::vector<std::string> names;
  for (const TPropInfo& p : TEdit::StaticClass().Props)
    names.push_back(p.Name);
  const std::vector<std::string> own = {
      "AutoSelect",  "AutoSize",   "BorderStyle",    "CharCase",     "Color",       "Ctl3D",
      "DragCursor",  "DragMode",   "Enabled",        "Font",         "MaxLength",   "ParentColor",
      "ParentCtl3D", "ParentFont", "ParentShowHint", "PasswordChar", "PopupMenu",   "ReadOnly",
      "ShowHint",    "TabOrder",   "Text",           "Visible",      "OnChange",    "OnClick",
      "OnDblClick",  "OnDragDrop", "OnDragOver",     "OnEndDrag",    "OnEnter",     "OnExit",
      "OnKeyDown",   "OnKeyPress", "OnKeyUp",        "OnMouseDown",  "OnMouseMove", "OnMouseUp"};
  ASSERT_GE(names.size(), own.size());
  // Only the last 36 names are compared, since the table may hold others ahead of them; TabStop,
  // looked up below, is not among the 36. The assertion before this keeps the iterator from going
  // back past the beginning.
  EXPECT_EQ(std::vector<std::string>(names.end() - std::ptrdiff_t(own.size()), names.end()), own);
  struct {
    const char* Name;
    std::int64_t Default;
  } defaults[] = {{"AutoSelect", 1},      {"AutoSize", 1},  {"BorderStyle", bsSingle},
                  {"CharCase", ecNormal}, {"TabStop", 1},   {"PasswordChar", 0},
                  {"ReadOnly", 0},        {"MaxLength", 0}, {"ParentColor", 0},
                  {"TabOrder", -1}};
  for (auto& d : defaults) {
    const TPropInfo* p = TEdit::StaticClass().FindProp(d.Name);
    // A property without a stored default would leave nothing to dereference on the next line, so
    // both are asserted first.
    ASSERT_TRUE(p && p->Default) << d.Name;
    EXPECT_EQ(*p->Default, d.Default) << d.Name;
  }
  // A default in the table is right only if a new object starts out with it, so a fresh edit
  // without an owner is asked for its TabStop too.
  TEdit edit(nullptr);
  EXPECT_TRUE(edit.GetTabStop());
  EXPECT_EQ(edit.GetColor(), clWindow);
  EXPECT_NE(GetClass("TEdit"), nullptr);
}

} // namespace
