// The panel's model: what construction makes, what a form file stores and
// loads, the message file, and the lock button's place after a resize.
#include "PanelFixture.h"
#include "../controls/DeclaredDefaults.h"

#include "Filer.h"
#include "SysUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

// Checks a TMsgPanel mostly through its text form. PanelForm wraps property lines in a form
// description, Load reads that into a new TForm and hands back the panel inside it, and TempFile
// puts message files on disk whose paths go into MsgFile lines. Other tests build a panel in code
// or use the fixture's own, then read it back through its getters or through WriteComponentToText.
// Where a message is shown, Tick moves the panel's timer on by hand.
class ModelTest : public TPanelFixture {
protected:
  // A form file holding one panel with the given property lines.
  static std::string PanelForm(const std::string& Properties) {
    // Properties goes in verbatim just before the panel's own end, so its last line has to finish
    // with a newline. Nested objects fit in the same place and become the panel's children.
    return "object Loaded1: TForm\n"
           "  Width = 400\n"
           "  Height = 200\n"
           "  object MsgPanel1: TMsgPanel\n"
           "    Height = 25\n" +
           Properties + "  end\nend\n";
  }
  // The panel belongs to its form and the form to Application, so a caller that wants it gone
  // early deletes the owner, not the panel.
  TMsgPanel* Load(const std::string& Properties) {
    auto* form = new TForm(Application);
    try {
      form->LoadFromText(PanelForm(Properties), "panel.dfm");
    } catch (...) {
      // Without this a form that failed halfway through loading would stay with Application after
      // the tests that expect EFOpenError.
      delete form;
      throw;
    }
    return static_cast<TMsgPanel*>(form->FindComponent("MsgPanel1"));
  }
  std::string TempFile(const std::string& Name, const std::string& Content) {
    std::filesystem::path dir = std::filesystem::path(KV_BINARY_DIR) / "msgpanel_files";
    std::filesystem::create_directories(dir);
    std::string path = (dir / Name).string();
    // Binary mode keeps mixed line ends and odd bytes exactly as given. The temporary stream
    // closes at the end of the statement, so the file is complete before a load opens it.
    std::ofstream(path, std::ios::binary) << Content;
    return path;
  }
};

TEST_F(ModelTest, ConstructionValues) {
  // The panel gets an owner but no parent, so nothing aligns it and the button keeps its
  // constructed top of 2.
  auto* p = new TMsgPanel(Form);
  EXPECT_EQ(p->GetCaption(), "");
  EXPECT_EQ(p->GetAlign(), alBottom);
  EXPECT_EQ(static_cast<const TControl*>(p)->GetAlign(), alBottom) << "the library's own Align too";
  ASSERT_NE(TimerOf(p), nullptr);
  EXPECT_FALSE(TimerOf(p)->GetEnabled());
  EXPECT_EQ(TimerOf(p)->GetInterval(), 100u);
  TSpeedButton* b = p->GetLockButton();
  EXPECT_FALSE(b->GetVisible());
  EXPECT_EQ(b->GetBoundsRect(), Bounds(2, 2, 18, 18));
  EXPECT_EQ(p->GetLockButtonNumGlyphs(), 1);
  EXPECT_TRUE(p->GetLockButtonGlyph()->Empty());
  EXPECT_EQ(p->GetMsgText()->GetCount(), 0);
  EXPECT_EQ(p->GetColorTime(), 1000);
  EXPECT_EQ(p->GetWarningTime(), 5000);
  EXPECT_EQ(p->GetUnlockKey(), 27);
  EXPECT_TRUE(p->GetDoBeep());
  for (int s = 0; s < TMsgPanel::SeverityCount; ++s) {
    EXPECT_EQ(p->GetWarningBGColor(s), clBtnFace);
    EXPECT_EQ(p->GetWarningFGColor(s), clWindowText);
  }
  // The valid indexes are 0 to 2. The getter throws beyond them, whereas ShowMsg takes the nearest
  // severity's colours.
  EXPECT_THROW(p->GetWarningBGColor(3), EInvalidOperation);
  ASSERT_NE(p->GetKeyEdit(), nullptr);
  EXPECT_EQ(p->GetKeyEdit()->GetParent(), p);
  // With no width and no tab stop the key edit is neither seen nor reached by Tab, yet a lock can
  // still give it the focus.
  EXPECT_EQ(p->GetKeyEdit()->GetWidth(), 0);
  EXPECT_FALSE(p->GetKeyEdit()->GetTabStop());
  EXPECT_EQ(p->GetPhase(), 0);
  EXPECT_FALSE(p->GetBusy());
  p->SetName("MsgPanel2");
  EXPECT_EQ(p->GetCaption(), "") << "the caption is the message, never the name";
}

TEST_F(ModelTest, EveryDeclaredDefaultIsWhatANewPanelHolds) {
  // A property equal to its declared default is left out when stored, so a declaration that
  // disagreed with the constructor would change the value on a round trip. Each fault is reported
  // as a failure of its own.
  for (const std::string& fault : DeclaredDefaultFaults(
           [](const TClassInfo& Class) { return Class.InheritsFrom(&TMsgPanel::StaticClass()); }))
    ADD_FAILURE() << fault;
}

TEST_F(ModelTest, DesignedPanelHasNoKeyEdit) {
  TComponent designer(nullptr);
  // Designing is set on the owner before the panel is made, because the key edit is decided at
  // construction.
  designer.SetDesigning(true);
  auto* p = new TMsgPanel(&designer);
  EXPECT_EQ(p->GetKeyEdit(), nullptr);
  EXPECT_NE(p->GetLockButton(), nullptr);
  EXPECT_THROW(p->ShowMsg("x", 0, true), EInvalidOperation);
  EXPECT_FALSE(p->GetBusy()) << "a failed message leaves nothing waiting";
}

// What a stored panel carries: the properties without a default always, the
// ones with a default only when they differ.
TEST_F(ModelTest, StorageOfAPanelAtItsConstructionValues) {
  auto* root = new TForm(Application);
  root->SetName("Stored");
  auto* p = new TMsgPanel(root);
  p->SetName("MsgPanel1");
  p->SetParent(root);
  // The 41-pixel panel was aligned, so its button was centred: 20 - 9.
  auto panelText = [&] {
    // Cutting at the panel's object line drops the form's own properties, so the searches that
    // must find nothing cannot hit a Caption of the form.
    std::string all = WriteComponentToText(root);
    return all.substr(all.find("object MsgPanel1"));
  };
  std::string text = panelText();
  for (const char* always :
       {"Align = alBottom", "LockButtonHeight = 18", "LockButtonWidth = 18", "LockButtonTop = 11",
        "LockButtonLeft = 2", "LockButtonNumGlyphs = 1", "ColorTime = 1000", "WarningTime = 5000"})
    EXPECT_NE(text.find(always), std::string::npos) << always << "\n" << text;
  // WarningBGColor and WarningFGColor are prefixes, so each covers the properties of all three
  // severities.
  for (const char* never :
       {"WarningBGColor", "WarningFGColor", "DoBeep", "UnlockKey", "MsgFile", "Caption"})
    EXPECT_EQ(text.find(never), std::string::npos) << never << "\n" << text;

  p->SetWarningBGColor(1, clYellow);
  // This is already the default, so the property must stay unwritten: storing goes by the value,
  // not by whether a setter ran.
  p->SetWarningFGColor(2, clWindowText);
  p->SetDoBeep(false);
  p->SetUnlockKey(13);
  text = panelText();
  for (const char* changed : {"WarningBGColor1 = clYellow", "DoBeep = False", "UnlockKey = 13"})
    EXPECT_NE(text.find(changed), std::string::npos) << changed << "\n" << text;
  EXPECT_EQ(text.find("WarningFGColor2"), std::string::npos);
  // Stored properties come after the panel's own, in declaration order.
  EXPECT_LT(text.find("LockButtonHeight"), text.find("ColorTime"));
  EXPECT_LT(text.find("WarningBGColor1"), text.find("DoBeep"));
}

// A written form read again writes the same text: the panel's own parts (its
// key edit, its lock button) are never written and take no place in its
// children's tab order, whether the panel lies on a form or is the root.
TEST_F(ModelTest, AWrittenPanelReadsBackToTheSameText) {
  const std::string onForm = PanelForm("    object First: TButton\n"
                                       "    end\n"
                                       "    object Second: TEdit\n"
                                       "    end\n");
  auto* form = new TForm(Application);
  form->LoadFromText(onForm, "panel.dfm");
  const std::string written = WriteComponentToText(form);
  delete form;
  auto* alone = new TMsgPanel(Application);
  alone->SetName("Alone");
  alone->SetColorTime(700);
  const std::string root = WriteComponentToText(alone);
  delete alone;
  // The colon matters: LockButtonHeight and its like are rightly stored, and only an object line
  // would have LockButton followed by a colon.
  for (const std::string& text : {written, root})
    for (const char* part : {"KeyEdit", "LockButton:"})
      EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;

  auto* again = new TForm(Application);
  again->LoadFromText(written, "again.dfm");
  EXPECT_EQ(WriteComponentToText(again), written);
  // Neither child states a tab order at first, so they take 0 and 1 as read. A key edit counted
  // among the children would shift them.
  for (const auto& [name, order] : {std::pair{"First", 0}, std::pair{"Second", 1}})
    EXPECT_EQ(static_cast<TWinControl*>(again->FindComponent(name))->GetTabOrder(), order) << name;
  delete again;

  TComponent* read = nullptr;
  ASSERT_NO_THROW(read = ReadComponentFromText(root, "root.dfm", nullptr, Application)) << root;
  EXPECT_EQ(WriteComponentToText(read), root);
  delete read;
}

TEST_F(ModelTest, LoadingKeepsDefaultsAndCapturesTheNormalColours) {
  TMsgPanel* p = Load("    Color = clAqua\n"
                      "    WarningBGColor0 = clLime\n"
                      "    WarningBGColor1 = clYellow\n"
                      "    WarningBGColor2 = clRed\n");
  ASSERT_NE(p, nullptr);
  for (int s = 0; s < TMsgPanel::SeverityCount; ++s)
    EXPECT_EQ(p->GetWarningFGColor(s), clWindowText);
  EXPECT_EQ(p->GetWarningBGColor(2), clRed);
  EXPECT_TRUE(p->GetDoBeep());
  EXPECT_EQ(p->GetUnlockKey(), 27);
  p->ShowMsg("one", 2, false);
  EXPECT_EQ(p->GetColor(), clRed);
  p->SetColor(clBlue); // colours set after loading are not remembered
  // The tenth tick stands at exactly 1000 ms, which is not yet past ColorTime; the eleventh, at
  // 1100, ends the colour phase.
  Tick(11);
  EXPECT_EQ(p->GetColor(), clAqua);
}

TEST_F(ModelTest, PanelMadeInCodeGetsItsOwnColoursBack) {
  Panel->ShowMsg("made in code", 2, false);
  EXPECT_EQ(Panel->GetColor(), clRed);
  Tick(11);
  EXPECT_EQ(Panel->GetColor(), clBtnFace);
  EXPECT_EQ(Panel->GetFont()->GetColor(), clWindowText);
}

TEST_F(ModelTest, MessageFileReplacesTheStoredLines) {
  std::string file = TempFile("two.txt", "first\r\nsecond\r\n");
  TMsgPanel* p = Load("    MsgText.Strings = (\n      'stored one'\n      'stored two'\n"
                      "      'stored three')\n    MsgFile = '" +
                      file + "'\n");
  // Two lines mean replacement: appending would give five. The line end after "second" adds no
  // empty third line.
  ASSERT_EQ(p->GetMsgText()->GetCount(), 2);
  EXPECT_EQ(p->GetMsgText()->Get(1), "second");
}

TEST_F(ModelTest, MessageFileNameIsAFileName) {
  Panel->SetMsgFile(std::string(100, 'n'));
  EXPECT_EQ(Panel->GetMsgFile().size(), Profile::Is16Bit ? 79u : 100u);
  // A longer stored name loads and is cut the same way: the 16-bit build then
  // reads the file its first 79 characters name.
  const std::string name(79, 'm');
  // The file lies in the working directory because a folder in front would use up part of the 79
  // characters.
  std::ofstream(name) << "from the cut name\n";
  // The stored name has 88 characters. Cut to 79 it names the file just written; uncut it names a
  // file that does not exist.
  const std::string stored = "    MsgFile = '" + name + "-and-more'\n";
  if (Profile::Is16Bit)
    EXPECT_EQ(Load(stored)->GetMsgText()->Get(0), "from the cut name");
  else
    EXPECT_THROW(Load(stored), EFOpenError);
  std::filesystem::remove(name);
}

// Whatever the string list's file loading makes of a file is the message
// list; a file it cannot open fails the loading with its error.
TEST_F(ModelTest, MessageFilesOfEveryShape) {
  std::string many;
  // 100000 lines are more than a 16-bit integer can count, and the last one must still be found by
  // its number.
  for (int i = 1; i <= 100000; ++i)
    many += "message " + std::to_string(i) + "\n";
  const std::string longLine(10000, 'w');
  struct TCase {
    const char* Name;
    std::string Content;
    int Lines;
    std::string Number, Caption;
  };
  // With an empty list the text "1" is itself the caption. In "mixed", CR LF, LF and a lone CR
  // each end a line and the unended "four" still counts, giving 4. The bytes of "invalid", which
  // are not valid UTF-8, must come through unchanged.
  for (const TCase& c : std::vector<TCase>{
           {"empty", "", 0, "1", "1"},
           {"many", many, 100000, "100000", "message 100000"},
           {"long", longLine + "\n", 1, "1", longLine.substr(0, Profile::Is16Bit ? 255 : 10000)},
           {"mixed", "one\r\ntwo\nthree\rfour", 4, "4", "four"},
           {"invalid", "caf\xC3\n\xFF\xFEx\n", 2, "2", "\xFF\xFEx"},
       }) {
    SCOPED_TRACE(c.Name);
    TMsgPanel* p =
        Load("    MsgFile = '" + TempFile(std::string(c.Name) + ".txt", c.Content) + "'\n");
    EXPECT_EQ(p->GetMsgText()->GetCount(), c.Lines);
    auto* form = static_cast<TForm*>(p->GetOwner());
    form->Show();
    p->ShowMsg(c.Number, 1, false); // painted at once
    EXPECT_EQ(p->GetCaption(), c.Caption);
    // The message is still in its colour phase here; a fresh form for each case means that no
    // message waits for the one before.
    delete form;
  }
  std::filesystem::path dir = std::filesystem::path(KV_BINARY_DIR) / "msgpanel_files";
  // A device, a pipe and a folder are no message files: refused at once.
  const std::string fifo = (dir / "fifo").string();
  // The pipe outlives a run and mkfifo fails on an existing name, so one left from earlier is
  // accepted. TempFile has already made the folder.
  ASSERT_TRUE(std::filesystem::exists(fifo) || mkfifo(fifo.c_str(), 0600) == 0);
  // A plain open of the pipe would block until a writer came, and /dev/zero has no end, so a
  // careless load would hang here instead of failing.
  for (const std::string& unopenable :
       {(dir / "missing.txt").string(), dir.string(), std::string("/dev/zero"), fifo})
    EXPECT_THROW(Load("    MsgFile = '" + unopenable + "'\n"), EFOpenError) << unopenable;
}

// Trunc(Height / 2) - Trunc(LockButtonHeight / 2) after every resize.
TEST_F(ModelTest, LockButtonIsCentredOnEveryResize) {
  struct TCase {
    Integer Height, ButtonHeight, Top;
  };
  // The halves are cut separately: 26 and 7 give 13 - 3 = 10, where halving the difference of 19
  // would give 9. A button taller than the panel gets a negative top, as 1 and 18 give 0 - 9 = -9.
  for (TCase c : {TCase{25, 18, 3}, TCase{10, 18, -4}, TCase{18, 18, 0}, TCase{41, 18, 11},
                  TCase{1, 18, -9}, TCase{25, 7, 9}, TCase{26, 7, 10}, TCase{40, 0, 20}}) {
    Panel->SetLockButtonHeight(c.ButtonHeight);
    // Going through another height first makes the next line a real change, even when the panel
    // already has the wanted height.
    Panel->SetHeight(Integer(c.Height + 1));
    Panel->SetHeight(c.Height);
    EXPECT_EQ(Panel->GetLockButtonTop(), c.Top) << c.Height << " / " << c.ButtonHeight;
    EXPECT_EQ(Panel->GetLockButton()->GetTop(), c.Top);
    EXPECT_EQ(Panel->GetLockButton()->GetLeft(), 2) << "left is left alone";
  }
}

} // namespace
