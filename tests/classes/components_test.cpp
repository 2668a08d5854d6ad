#include "Component.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what it hears, and counts live instances so that leaks and double
// frees show as a count that does not return to zero.
class TProbe : public TComponent {
  KV_CLASS(TProbe, TComponent)
public:
  explicit TProbe(TComponent* AOwner, std::vector<std::string>* Log = nullptr)
      : TComponent(AOwner), FLog(Log) {
    ++Live;
  }
  ~TProbe() override { --Live; }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (FLog && AComponent != this)
      FLog->push_back(GetName() + (Operation == opInsert ? " +" : " -") + AComponent->GetName());
  }
  static inline int Live = 0;

private:
  std::vector<std::string>* FLog;
};

const TClassInfo& TProbe::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TProbe>("TProbe").Build();
  return Info;
}

TProbe* Named(TComponent* Owner, const std::string& Name, std::vector<std::string>* Log = nullptr) {
  auto* p = new TProbe(Owner, Log);
  p->SetName(Name);
  return p;
}

TEST(Component, OwnerFreesWhatItOwns) {
  {
    TProbe root(nullptr);
    TProbe* a = Named(&root, "A");
    Named(a, "Inner");
    Named(&root, "B");
    EXPECT_EQ(root.GetComponentCount(), 2);
    EXPECT_EQ(a->GetOwner(), &root);
    EXPECT_EQ(root.FindComponent("b")->GetName(), "B");
    EXPECT_EQ(TProbe::Live, 4);
  }
  EXPECT_EQ(TProbe::Live, 0);
}

TEST(Component, FreeingAnOwnedComponentLeavesItsOwner) {
  TProbe root(nullptr);
  TProbe* a = Named(&root, "A");
  Named(&root, "B");
  delete a;
  ASSERT_EQ(root.GetComponentCount(), 1);
  EXPECT_EQ(root.GetComponent(0)->GetName(), "B");
  EXPECT_EQ(root.FindComponent("A"), nullptr);
}

TEST(Component, NamesMustBeIdentifiersAndUniqueInTheOwner) {
  TProbe root(nullptr);
  TProbe* a = Named(&root, "Button1");
  TProbe* b = Named(&root, "Button2");
  for (const char* bad : {"1st", "has space", "dot.ted", "é"})
    EXPECT_THROW(a->SetName(bad), EComponentError) << bad;
  try {
    b->SetName("BUTTON1");
    FAIL() << "no error";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
  }
  EXPECT_EQ(b->GetName(), "Button2");
  a->SetName("BUTTON1"); // a new spelling of its own name is no clash
  EXPECT_EQ(a->GetName(), "BUTTON1");
  b->SetName("");
  EXPECT_EQ(b->GetName(), "");
}

// Siblings that refer to one another hear of every insertion into their
// owner, and of the removal of the one they refer to, whether it is freed or
// moves to another owner; one that refers to nothing is not told, and a
// removal reaches no sibling that holds nothing of the removed one.
TEST(Component, SiblingsHearOfInsertionAndOfTheRemovalOfWhatTheyReferTo) {
  std::vector<std::string> log;
  TProbe root(nullptr, &log);
  root.SetName("Root");
  TProbe* a = Named(&root, "A", &log);
  TProbe* target = Named(&root, "Target");
  a->FreeNotification(target);
  Named(&root, "Aloof", &log);
  log.clear();
  TProbe* b = new TProbe(nullptr, &log);
  b->SetName("B");
  root.InsertComponent(b);
  EXPECT_EQ(log, (std::vector<std::string>{"A +B", "Root +B"}));
  log.clear();
  delete b;
  EXPECT_EQ(log, (std::vector<std::string>{"Root -B"}));
  log.clear();
  TProbe elsewhere(nullptr);
  elsewhere.InsertComponent(target);
  EXPECT_EQ(log, (std::vector<std::string>{"A -Target", "Root -Target"}));
  log.clear();
  delete target; // the link went with the move: nothing reaches A
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a->GetOwner(), &root);
}

// A source on one form and its user on another, both noting in Log the
// removals they hear of; each test frees the forms in its own order.
struct TTwoForms {
  std::vector<std::string> Log;
  TProbe* Form1 = new TProbe(nullptr);
  TProbe* Form2 = new TProbe(nullptr);
  TProbe* Source = Named(Form1, "Source", &Log);
  TProbe* User = Named(Form2, "User", &Log);
};

TEST(Component, FreeNotificationCrossesOwners) {
  TTwoForms f;
  f.User->FreeNotification(f.Source);
  delete f.Form1;
  EXPECT_EQ(f.Log, (std::vector<std::string>{"User -Source"}));
  f.Log.clear();
  delete f.Form2; // the link was dropped with the source: nothing dangles
  EXPECT_TRUE(f.Log.empty());
  EXPECT_EQ(TProbe::Live, 0);
}

TEST(Component, FreeNotificationIsDroppedWhenTheListenerGoesFirst) {
  TTwoForms f;
  f.User->FreeNotification(f.Source);
  delete f.Form2;
  f.Log.clear();
  delete f.Form1; // would reach the freed listener if the link had stayed
  EXPECT_TRUE(f.Log.empty());
}

TEST(Component, RemoveFreeNotificationDropsTheLinkBothWays) {
  TTwoForms f;
  f.User->FreeNotification(f.Source);
  f.User->RemoveFreeNotification(f.Source);
  delete f.Form2;
  f.Log.clear();
  delete f.Form1; // the source must not tell the freed user
  EXPECT_TRUE(f.Log.empty());
}

TEST(Component, LoadingStateFlags) {
  TProbe c(nullptr);
  c.BeginLoading();
  EXPECT_TRUE(c.GetComponentState().Contains(csLoading));
  EXPECT_TRUE(c.GetComponentState().Contains(csReading));
  c.EndReading();
  EXPECT_FALSE(c.GetComponentState().Contains(csReading));
  EXPECT_TRUE(c.IsLoading());
  c.Loaded();
  EXPECT_FALSE(c.IsLoading());
}

} // namespace
