/*
 * Moves FDone along one list of steps; Undo lowers it before running the step, Redo raises it
 * afterwards, so a step that throws counts as undone.
 */
#include "UndoStack.h"

void TUndoStack::Push(std::string Name, std::function<void()> Undo, std::function<void()> Redo) {
  FSteps.resize(FDone);
  FSteps.push_back({std::move(Name), std::move(Undo), std::move(Redo)});
  FDone = FSteps.size();
}

bool TUndoStack::Undo() {
  if (!CanUndo()) return false;
  --FDone;
  FSteps[FDone].Undo();
  return true;
}

bool TUndoStack::Redo() {
  if (!CanRedo()) return false;
  FSteps[FDone].Redo();
  ++FDone;
  return true;
}

void TUndoStack::Clear() {
  FSteps.clear();
  FDone = 0;
}
