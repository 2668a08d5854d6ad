// Component.h - TComponent: ownership, names, state, notifications.
//
// A component frees the components it owns when it is destroyed. Every
// insertion into and removal from an owner is announced to the owner
// (Notification). Through it, an insertion reaches those of its components
// that asked with FreeNotification to hear of a sibling, and a removal those
// linked with FreeNotification to the removed one: a component that refers to
// another asks so, and one that refers to none has nothing to forget.
// Components in other owners hear of a removal only when they asked with
// FreeNotification.
#pragma once

#include "Persistent.h"
#include "StateWriter.h"

#include <string>
#include <unordered_map>
#include <vector>

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups
};
using TComponentState = TSet<TComponentStateItem>;
KV_ENUM_TYPEINFO(TComponentStateItem, "csLoading", "csReading", "csWriting", "csDestroying",
                 "csDesigning", "csAncestor", "csUpdating", "csFixups");

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  KV_CLASS(TComponent, TPersistent)
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return FOwner; }
  int GetComponentCount() const { return int(FComponents.size()); }
  TComponent* GetComponent(int Index) const { return FComponents.at(std::size_t(Index)); }
  int GetComponentIndex() const;
  TComponent* FindComponent(std::string_view Name) const; // case-insensitive; nullptr when none

  const std::string& GetName() const { return FName; }
  // Raises EComponentError when the name is not an identifier or the owner
  // already has a component of that name.
  virtual void SetName(const std::string& NewName);
  LongInt GetTag() const { return FTag; }
  void SetTag(LongInt Value) { FTag = Value; }
  TComponentState GetComponentState() const { return FComponentState; }
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  // Asks to be told (Notification with opRemove) when AComponent is destroyed;
  // both sides are told of the other. Between siblings, both hear from then on
  // of every insertion into and removal from their owner.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Streaming and design: the state flags, the end of loading, nesting of children.
  void SetDesigning(bool Value); // this component and everything it owns
  void BeginLoading();           // sets csLoading and csReading
  void EndReading();             // clears csReading
  virtual void Loaded();         // clears csLoading
  // The component that a form file nests this one under (a control's parent); nullptr: the root.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }
  virtual void SetParentComponent(TComponent* Value) {}
  // The components that a form file nests directly under this one when Root is written.
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
  // A part that its owner makes itself (a panel's own button): the owner's
  // constructor makes it again each time, so it is never written to a form
  // file, and it takes no place in its parent's tab order as form files
  // number it.
  bool IsSubComponent() const { return FSubComponent; }
  void SetSubComponent(bool Value) { FSubComponent = Value; }
  // The position of a non-visual component on its form at design time.
  LongInt GetDesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(LongInt Value) { FDesignInfo = Value; }
  void DefineProperties(TFiler& Filer) override;
  std::string GetNamePath() const override { return FName; }

  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // The state the script driver's dump shows: name and class, and what a
  // subclass adds. StateSection names the dump's list for components that are
  // not listed with their form's controls ("datasets"); empty: with the controls.
  virtual void WriteState(TStateWriter& Writer) const;
  virtual std::string_view StateSection() const { return {}; }

protected:
  void Destroying() { FComponentState.Include(csDestroying); }
  void SetComponentStateFlag(TComponentStateItem Flag, bool On) {
    if (On)
      FComponentState.Include(Flag);
    else
      FComponentState.Exclude(Flag);
  }
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);

private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void Listen(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::string FName;
  LongInt FTag = 0;
  LongInt FDesignInfo = 0;
  bool FSubComponent = false;
  std::vector<TComponent*> FComponents;
  // The owned components by upper-cased name, so that a name is checked and
  // found without a walk of every component.
  std::unordered_map<std::string, TComponent*> FNames;
  // The owned components that asked to hear of one of their siblings
  // (FreeNotification): they alone hear of each insertion, so a form of many
  // controls that refer to nothing pays nothing per control.
  std::vector<TComponent*> FListeners;
  // The components linked with FreeNotification, each listing the other.
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
};
