#include "Component.h"

#include "Filer.h"
#include "Lists.h"
#include "SysUtils.h"

#include <algorithm>

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TComponent>("TComponent")
          // The name is stored in the object's header of a form file, not as a property.
          .Publish(
              "Name", &TComponent::GetName,
              [](TComponent* c, const std::string& v) { c->SetName(v); }, NoDefault,
              [](TComponent*) { return false; })
          .Dump("name")
          .Publish("Tag", &TComponent::GetTag, &TComponent::SetTag, LongInt(0))
          // Each is half of DesignInfo: a value beyond 16 bits is refused, not cut.
          .Defines("Left", TDefinedKind::Integer, TypeInfoOf<SmallInt>())
          .Defines("Top", TDefinedKind::Integer, TypeInfoOf<SmallInt>())
          .Build();
  return Info;
}

namespace {
const TRegisterClasses ComponentClasses{&TComponent::StaticClass()};
} // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

// Destruction in an order that leaves no one holding a freed component: say
// so, tell those who asked, free what is owned, then leave the owner. Derived destructors have run
// by now, so the notifications sent from here reach the base handling of this object only.
TComponent::~TComponent() {
  Destroying();
  // Each hears while the link stands; its Notification drops the link, each
  // side found at once at the end of its list.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    other->Notification(this, opRemove);
    if (!FFreeNotifies.empty() && FFreeNotifies.back() == other) RemoveFreeNotification(other);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

int TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

namespace {

// The key of a name in an owner's index: names compare as SameText does.
std::string NameKey(std::string_view Name) {
  return UpperCase(Name);
}

} // namespace

TComponent* TComponent::FindComponent(std::string_view Name) const {
  if (Name.empty()) return nullptr;
  auto it = FNames.find(NameKey(Name));
  return it == FNames.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format("'%s' is not a valid component name", {NewName}));
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  if (FOwner) {
    if (!FName.empty()) FOwner->FNames.erase(NameKey(FName));
    if (!NewName.empty()) FOwner->FNames[NameKey(NewName)] = this;
  }
  FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  if (AComponent && !SameText(CurName, NewName) && FindComponent(NewName))
    throw EComponentError(Format("A component named %s already exists", {NewName}));
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  if (!AComponent->FName.empty()) FNames[NameKey(AComponent->FName)] = AComponent;
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  EraseFromEnd(FComponents, AComponent);
  EraseFromEnd(FListeners, AComponent);
  if (!AComponent->FName.empty()) {
    auto it = FNames.find(NameKey(AComponent->FName));
    if (it != FNames.end() && it->second == AComponent) FNames.erase(it);
  }
}

void TComponent::Listen(TComponent* AComponent) {
  if (std::find(FListeners.begin(), FListeners.end(), AComponent) == FListeners.end())
    FListeners.push_back(AComponent);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  ValidateRename(AComponent, "", AComponent->FName);
  Insert(AComponent);
  if (IsDesigning()) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    Remove(c);
    delete c;
  }
}

// Both sides list each other, so that whichever goes first tells the other.
// Lists are searched from their ends: a form frees its components last first,
// and so each removal finds its link at once, and freeing stays linear.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // The shorter list tells whether the two are linked already: a data source
  // of many bound controls is not searched for each of them.
  const bool MineShorter = FFreeNotifies.size() <= AComponent->FFreeNotifies.size();
  const auto& Shorter = MineShorter ? FFreeNotifies : AComponent->FFreeNotifies;
  if (std::find(Shorter.rbegin(), Shorter.rend(), MineShorter ? AComponent : this) !=
      Shorter.rend())
    return;
  FFreeNotifies.push_back(AComponent);
  AComponent->FFreeNotifies.push_back(this);
  if (FOwner && AComponent->FOwner == FOwner) { // siblings hear of insertions through their owner
    FOwner->Listen(this);
    FOwner->Listen(AComponent);
  }
}

// Both sides: a link left on the other side would reach this object once freed.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  EraseFromEnd(FFreeNotifies, AComponent);
  EraseFromEnd(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) {
    RemoveFreeNotification(AComponent);
    // A removal reaches those of the owned components that are linked to
    // the removed one (a sibling that goes while alive, to another owner);
    // one that is freed has told them itself. The others hold nothing of it.
    if (AComponent->IsDestroying()) return;
    auto& Linked = AComponent->FFreeNotifies;
    for (std::size_t i = Linked.size(); i-- > 0;) {
      if (i >= Linked.size()) continue;
      if (Linked[i]->FOwner == this) Linked[i]->Notification(AComponent, Operation);
    }
    return;
  }
  // Iterate by index from the end: a handler may free or add components.
  for (std::size_t i = FListeners.size(); i-- > 0;) {
    if (i >= FListeners.size()) continue;
    FListeners[i]->Notification(AComponent, Operation);
  }
}

void TComponent::SetDesigning(bool Value) {
  SetComponentStateFlag(csDesigning, Value);
  for (TComponent* c : FComponents)
    c->SetDesigning(Value);
}

void TComponent::BeginLoading() {
  FComponentState.Include(csLoading);
  FComponentState.Include(csReading);
}

void TComponent::EndReading() {
  FComponentState.Exclude(csReading);
}

void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {}

void TComponent::DefineProperties(TFiler& Filer) {
  // A non-visual component keeps its place on the form designer as Left and Top.
  auto half = [this](bool high) {
    return SmallInt(high ? (FDesignInfo >> 16) : (FDesignInfo & 0xFFFF));
  };
  auto setHalf = [this](bool high, LongInt v) {
    std::uint32_t d = std::uint32_t(FDesignInfo);
    if (high)
      d = (d & 0x0000FFFFu) | (std::uint32_t(std::uint16_t(v)) << 16);
    else
      d = (d & 0xFFFF0000u) | std::uint16_t(v);
    FDesignInfo = LongInt(d);
  };
  Filer.DefineProperty(
      "Left", [=](TReader& r) { setHalf(false, r.ReadInteger()); },
      [=](TWriter& w) { w.WriteInteger(half(false)); }, FDesignInfo != 0);
  Filer.DefineProperty(
      "Top", [=](TReader& r) { setHalf(true, r.ReadInteger()); },
      [=](TWriter& w) { w.WriteInteger(half(true)); }, FDesignInfo != 0);
}

void TComponent::WriteState(TStateWriter& Writer) const {
  WritePublishedState(this, ClassType(), Writer);
  Writer.Str("class", ClassName());
}
