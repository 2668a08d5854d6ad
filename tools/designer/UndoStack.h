// UndoStack.h - the steps that undo and redo walk: each step knows how to undo
// and how to redo itself. A new step drops the steps undone before it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TUndoStack {
public:
  void Push(std::string Name, std::function<void()> Undo, std::function<void()> Redo);
  bool Undo(); // false when there is nothing to undo
  bool Redo();
  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FSteps.size(); }
  // The names of the next step to undo and to redo; "" when none.
  std::string UndoName() const { return CanUndo() ? FSteps[FDone - 1].Name : ""; }
  std::string RedoName() const { return CanRedo() ? FSteps[FDone].Name : ""; }
  void Clear();

private:
  struct TStep {
    std::string Name;
    std::function<void()> Undo, Redo;
  };
  std::vector<TStep> FSteps;
  std::size_t FDone = 0; // steps done; those after them were undone
};
