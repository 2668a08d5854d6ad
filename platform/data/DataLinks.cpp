// DataLinks.cpp - TDataSource and TDataLink: how the dataset's events reach
// the controls.
//
// The order of the calls is the contract: a change of state updates each
// link's Active and Editing flags (ActiveChanged, EditingChanged) before any
// data event of the same operation arrives, so a control that is told that
// the data changed already knows whether it may edit.
#include "Db.h"
#include "Lists.h"

#include <algorithm>

// ---- TDataSource ----

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// The dataset goes first, while the links are still attached, so they hear of the inactive state
// in the usual way. The loop ends because SetDataSource(nullptr) takes the link out of FLinks
// through RemoveLink.
TDataSource::~TDataSource() {
  Destroying();
  SetDataSet(nullptr);
  while (!FLinks.empty())
    FLinks.back()->SetDataSource(nullptr);
}

// Keeps both sides in step: the dataset lists this source exactly while FDataSet points to it.
// UpdateState comes last, when the new pair is complete, because links may read from the dataset
// as soon as they are told.
void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) {
    auto& sources = FDataSet->FDataSources;
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    RemoveFreeNotification(FDataSet);
  }
  FDataSet = Value;
  if (Value) {
    Value->FDataSources.push_back(this);
    FreeNotification(Value);
  }
  UpdateState();
}

void TDataSource::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateState();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::Edit() {
  // FState is dsBrowse only with a dataset attached and the source enabled, so FDataSet needs no
  // check of its own. While already editing or inserting this does nothing.
  if (FAutoEdit && FState == dsBrowse) FDataSet->Edit();
}

// A disabled source counts as inactive, just like one without a dataset. FState is stored before
// the links are told, since each link asks the source for its state in return.
void TDataSource::UpdateState() {
  const TDataSetState state = FEnabled && FDataSet ? FDataSet->GetState() : dsInactive;
  if (state == FState) return;
  FState = state;
  NotifyLinks(deUpdateState, nullptr);
  FOnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field) {
  if (Event == deUpdateState) return UpdateState();
  if (FState == dsInactive) return;
  // Links come before the event handlers, so a handler finds the controls already updated. Events
  // without a case below, such as deCheckBrowseMode, reach the links alone.
  NotifyLinks(Event, Field);
  switch (Event) {
  case deFieldChange:
    FOnDataChange(this, Field);
    break;
  case deRecordChange:
  case deDataSetChange:
  case deDataSetScroll:
  case deLayoutChange:
    FOnDataChange(this, nullptr);
    break;
  case deUpdateRecord:
    FOnUpdateData(this);
    break;
  default:
    break;
  }
}

// By index from the end, checked each time: a link may go away while it is told.
void TDataSource::NotifyLinks(TDataEvent Event, TField* Field) {
  // With three links i runs 2, 1, 0. If telling link 2 removes two of them, one is left: i = 1 is
  // skipped and link 0 is still told.
  for (std::size_t i = FLinks.size(); i-- > 0;) {
    if (i >= FLinks.size()) continue;
    FLinks[i]->DataEvent(Event, Field);
  }
}

void TDataSource::AddLink(TDataLink* Link) {
  FLinks.push_back(Link);
  Link->FDataSource = this;
  // Brings a link that joins late up to the source's present state at once, without waiting for
  // the next change.
  Link->UpdateState();
}

void TDataSource::RemoveLink(TDataLink* Link) {
  EraseFromEnd(FLinks, Link); // a form frees its controls last first
  Link->FDataSource = nullptr;
  // With FDataSource already null the link computes dsInactive, and so drops its Active and
  // Editing flags.
  Link->UpdateState();
}

const TClassInfo& TDataSource::StaticClass() {
  using C = TDataSource;
  static const TClassInfo Info =
      TClassBuilder<C>("TDataSource")
          .Publish("AutoEdit", &C::GetAutoEdit, &C::SetAutoEdit, true)
          .Publish("DataSet", &C::GetDataSet, &C::SetDataSet)
          .Publish("Enabled", &C::GetEnabled, &C::SetEnabled, true)
          .Publish("OnDataChange", &C::GetOnDataChange, &C::SetOnDataChange)
          .Publish("OnStateChange", &C::GetOnStateChange, &C::SetOnStateChange)
          .Publish("OnUpdateData", &C::GetOnUpdateData, &C::SetOnUpdateData)
          .Build();
  return Info;
}

// ---- TDataLink ----

TDataLink::~TDataLink() {
  // Erases itself directly: RemoveLink would call UpdateState, and with it ActiveChanged and
  // EditingChanged, when the derived part of the link is already gone.
  if (FDataSource) EraseFromEnd(FDataSource->FLinks, this);
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  if (Value) Value->AddLink(this);
}

void TDataLink::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  UpdateState();
}

// Active first, then Editing: ActiveChanged sees the link still not editing.
void TDataLink::UpdateState() {
  // From dsBrowse to dsEdit active stays true and just EditingChanged is called. A read-only link
  // stays active too, but never counts as editing.
  const TDataSetState state = FDataSource ? FDataSource->GetState() : dsInactive;
  const bool active = state != dsInactive;
  if (active != FActive) {
    FActive = active;
    ActiveChanged();
  }
  const bool editing = (state == dsEdit || state == dsInsert) && !FReadOnly;
  if (editing != FEditing) {
    FEditing = editing;
    EditingChanged();
  }
}

void TDataLink::DataEvent(TDataEvent Event, TField* Field) {
  if (Event == deUpdateState) return UpdateState();
  if (!FActive) return;
  switch (Event) {
  case deFieldChange:
  case deRecordChange:
    // While UpdateData writes the control's value to the field, the field's change comes back
    // here; passing it on would reload the control in the middle of its own update. Other links
    // still hear of it.
    if (!FUpdating) RecordChanged(Field);
    break;
  case deDataSetChange:
    DataSetChanged();
    break;
  case deDataSetScroll:
    DataSetScrolled();
    break;
  case deLayoutChange:
    LayoutChanged();
    break;
  case deUpdateRecord:
    UpdateRecord();
    break;
  case deCheckBrowseMode:
    CheckBrowseMode();
    break;
  case deFocusControl:
    FocusControl(Field);
    break;
  case deUpdateState:
    break;
  }
}

// The dataset's change of state comes back through UpdateState before the source's Edit returns,
// so FEditing is already current. The result is false when AutoEdit is off or the link is
// read-only.
bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    // Left set, the flag would make the link ignore every later record change. The exception goes
    // on to TDataSet::Post, which then stops before it asks the engine.
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

const TClassInfo& TDataLink::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TDataLink>("TDataLink").Build();
  return Info;
}

namespace {

const TRegisterClasses DataLinksClasses{&TDataSource::StaticClass()};

} // namespace
