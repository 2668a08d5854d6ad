// TKorvane as a component: its defaults, its published entries in their
// order, what a form file stores of it in each profile, the names read into
// the existing list, the data source's removal and the text margin.
#include "KorvaneFixture.h"
#include "../controls/DeclaredDefaults.h"

#include "Filer.h"

#include <algorithm>

namespace {

// The published names of the class, in the order form files write them.
std::vector<std::string> PublishedNames() {
  std::vector<std::string> names;
  for (const TPropInfo& p : TKorvane::StaticClass().Props)
    names.push_back(p.Name);
  return names;
}

// The text of a form that holds one control, written as a form file.
std::string Written(TKorvane* K) {
  std::string text = WriteComponentToText(K->GetOwner());
  const std::size_t from = text.find("object " + K->GetName() + ": ");
  return text.substr(from, text.find("\n  end", from) - from);
}

TEST(KorvaneClass, PublishesItsEntriesInTheirOrderAfterTheInheritedOnes) {
  const std::vector<std::string> own = {
      "AutoSelect",   "AutoSize",    "BorderStyle", "CharCase",    "Color",        "Ctl3D",
      "DataField",    "DataSource",  "DragCursor",  "DragMode",    "Enabled",      "EditMask",
      "Font",         "MaxLength",   "ParentColor", "ParentCtl3D", "ParentFont",   "ParentShowHint",
      "PasswordChar", "PopupMenu",   "ReadOnly",    "ShowHint",    "TabOrder",     "TabStop",
      "Text",         "Visible",     "Valid",       "DoBeep",      "DefaultValue", "Required",
      "OnValidate",   "CtlNames",    "OnChange",    "OnClick",     "OnDblClick",   "OnDragDrop",
      "OnDragOver",   "OnEndDrag",   "OnEnter",     "OnExit",      "OnKeyDown",    "OnKeyPress",
      "OnKeyUp",      "OnMouseDown", "OnMouseMove", "OnMouseUp"};
  const std::vector<std::string> names = PublishedNames();
  ASSERT_EQ(names.size(), 55u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 46, names.end()), own);
  std::vector<std::string> platform(names.begin(), names.end() - 46);
  std::sort(platform.begin(), platform.end());
  EXPECT_EQ(platform, (std::vector<std::string>{"Cursor", "Height", "HelpContext", "Hint", "Left",
                                                "Name", "Tag", "Top", "Width"}));
}

class KorvaneModelTest : public KorvaneTest {};

TEST_F(KorvaneModelTest, EveryDeclaredDefaultIsWhatANewControlHolds) {
  for (const std::string& fault : DeclaredDefaultFaults(
           [](const TClassInfo& Class) { return Class.InheritsFrom(&TKorvane::StaticClass()); }))
    ADD_FAILURE() << fault;
}

TEST_F(KorvaneModelTest, ANewControlIsUnboundValidAndReadOnly) {
  auto* form = new TForm(Application);
  auto* k = new TKorvane(form);
  k->SetName("Fresh");
  k->SetParent(form);
  EXPECT_TRUE(k->GetValid());
  EXPECT_TRUE(k->GetDoBeep());
  EXPECT_FALSE(k->GetRequiredRule());
  EXPECT_FALSE(k->GetRequired());
  EXPECT_EQ(k->GetDefaultValue(), "");
  EXPECT_EQ(k->GetCtlNames()->GetCount(), 0);
  EXPECT_FALSE(k->GetReadOnly());
  EXPECT_EQ(k->GetField(), nullptr);
  // Naming it kept its name out of the text.
  EXPECT_EQ(k->GetText(), "");
  form->Show();
  k->SetFocus();
  Forms.Headless->TypeText("abc");
  Forms.Pump();
  EXPECT_EQ(k->GetText(), "") << "typing reaches no control whose link does not edit";
}

TEST_F(KorvaneModelTest, AFormFileStoresValidAndRequiredAlwaysAndDoBeepWhenCleared) {
  LoadKorvane("I"); // MaxLength 0, as the integer field sets it
  std::string text = Written(K);
  EXPECT_NE(text.find("Valid = True"), std::string::npos) << text;
  EXPECT_NE(text.find("Required = False"), std::string::npos) << text;
  EXPECT_EQ(text.find("DoBeep"), std::string::npos) << text;
  EXPECT_EQ(text.find("MaxLength = ") != std::string::npos, Profile::Is16Bit) << text;
  K->SetDoBeep(false);
  text = Written(K);
  EXPECT_NE(text.find("DoBeep = False"), std::string::npos) << text;
  // TabStop is written between TabOrder and Text.
  K->SetTabStop(false);
  K->SetText("x");
  text = Written(K);
  const std::size_t order = text.find("TabOrder"), stop = text.find("TabStop"),
                    txt = text.find("Text = ");
  EXPECT_TRUE(order < stop && stop < txt) << text;
}

TEST_F(KorvaneModelTest, EverySettingReadsBackAndWritesAgainTheSame) {
  LoadKorvane("I", R"(    EditMask = '!999;1;_'
    MaxLength = 3
    Valid = False
    DoBeep = False
    DefaultValue = '39995'
    Required = True
    CtlNames.Strings = (
      'Cancel'
      'Other')
)");
  EXPECT_FALSE(K->GetValid());
  EXPECT_FALSE(K->GetDoBeep());
  EXPECT_TRUE(K->GetRequiredRule());
  EXPECT_EQ(K->GetDefaultValue(), "39995");
  ASSERT_EQ(K->GetCtlNames()->GetCount(), 2);
  EXPECT_EQ(K->GetCtlNames()->Get(1), "Other");
  // The names were read into the list without showing the field again, and
  // the mask of the form applies.
  EXPECT_EQ(K->GetEditMask(), "!999;1;_");
  EXPECT_TRUE(K->GetMasked());
  const std::string first = WriteComponentToText(Form);
  delete Form;
  Form = new TForm(Application);
  Form->LoadFromText(first, "again.dfm");
  EXPECT_EQ(WriteComponentToText(Form), first);
}

TEST_F(KorvaneModelTest, RemovingTheDataSourceUnbindsOnlyThatOne) {
  LoadKorvane("S");
  delete Find<TWinControl>("Cancel");
  EXPECT_EQ(K->GetDataSource(), Source);
  delete Source;
  EXPECT_EQ(K->GetDataSource(), nullptr);
  EXPECT_EQ(K->GetText(), "");
}

// The margin is a quarter of the smaller of the system font's height and the
// control's. The system font is 16 pixels high.
TEST_F(KorvaneModelTest, TheTextMarginFollowsTheSmallerFontHeight) {
  LoadKorvane("S");
  HDC dc = GetDC(0);
  TEXTMETRIC sys;
  GetTextMetrics(dc, sys);
  ReleaseDC(0, dc);
  ASSERT_EQ(sys.tmHeight, 16);
  struct TCase {
    int Height; // of the control's font, as the cell
    int Margin;
  };
  for (TCase c : {TCase{13, 3}, TCase{20, 4}, TCase{7, 1}}) {
    K->GetFont()->SetHeight(Integer(c.Height));
    HDC sdc = GetDC(0);
    HGDIOBJ old = SelectObject(sdc, K->GetFont()->GetHandle());
    TEXTMETRIC tm;
    GetTextMetrics(sdc, tm);
    SelectObject(sdc, old);
    ReleaseDC(0, sdc);
    ASSERT_EQ(tm.tmHeight, c.Height);
    EXPECT_EQ(K->GetTextMargin(), c.Margin) << c.Height;
  }
}

} // namespace
