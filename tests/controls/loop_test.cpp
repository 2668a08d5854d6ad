// A wait loop of HandleMessage, as a handler that waits for the user writes
// it: input is handled as it comes, and the loop learns when none can come.
#include "FormFixture.h"

#include "StdCtrls.h"

namespace {

struct TWaitFor : TObject {
  bool Done = false;
  void Clicked(TObject*) { Done = true; }
};

class LoopTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Button = Add<TButton>(Form, "Button1", Bounds(10, 10, 75, 25));
    Button->SetOnClick(TNotifyEvent(&Wait, &TWaitFor::Clicked));
    Form->Show();
    Pump();
  }
  TForm* Form = nullptr;
  TButton* Button = nullptr;
  TWaitFor Wait;
};

TEST_F(LoopTest, AWaitHandlesInputAsItComes) {
  WhenIdle({[&] { Headless->PressKey(VK_TAB); }, [&] { PushClick(Button); }});
  int Rounds = 0;
  while (!Wait.Done && Application->HandleMessage())
    ++Rounds;
  EXPECT_TRUE(Wait.Done);
  EXPECT_GT(Rounds, 1);
  EXPECT_FALSE(Application->GetTerminated());
}

// The program has been told to end (its main form closed), but the user is
// still there: the wait goes on until what it waits for happens.
TEST_F(LoopTest, AWaitOutlastsTheRequestToEnd) {
  Application->Terminate();
  WhenIdle({[&] { PushClick(Button); }});
  while (!Wait.Done)
    ASSERT_TRUE(Application->HandleMessage()) << "the wait ended before the click";
  EXPECT_TRUE(Application->GetTerminated());
}

// With the input at its end nothing could end the wait: the loop hears so
// at once, and the application is told to end.
TEST_F(LoopTest, AWaitWhoseInputHasEndedStops) {
  WhenIdle({});
  int Rounds = 0;
  while (!Wait.Done && Application->HandleMessage())
    ASSERT_LT(++Rounds, 10) << "the wait spins";
  EXPECT_FALSE(Wait.Done);
  EXPECT_TRUE(Application->GetTerminated());
  EXPECT_FALSE(Application->HandleMessage()) << "a later wait stops at once";
}

} // namespace
