// LoopTurn.cpp - the data engine counts its looks at other connections'
// commits by the turns of the program's loop; this layer, built on the loop,
// gives it the loop's count as it loads.
#include "DbEngine.h"
#include "WinInternal.h"

namespace {
struct TInstallLoopTurn {
  TInstallLoopTurn() { SetLoopTurnSource(&GetInputTurn); }
} InstallLoopTurn;
} // namespace
