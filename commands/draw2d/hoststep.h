#pragma once
// The hooks through which a host of the drawing commands (the element
// editor) steers them.
#include <cstdint>

#include "kernel/database/records.h"

// What the editor's host keeps for the kernel commands it starts: the host
// command (1 move, 7 grid, 8 trim, 9 element, 10 hatch, 12 cut line,
// 13 hatch-add, 14 wall line), the step words the commands read and report,
// and the options they take over. Without hooks (the drawing program) every
// value reads 0 and the commands behave as the drawing program's.
struct THostCommandHooks {
  int16_t (*command)() = nullptr;
  int16_t (*step)() = nullptr;  // the step of the active host command
  void (*stepSet)(int16_t) = nullptr;
  int16_t (*moveStep)() = nullptr;
  void (*moveStepSet)(int16_t) = nullptr;
  int16_t (*moveDrag)() = nullptr;
  int16_t (*gridStep)() = nullptr;
  void (*gridStepSet)(int16_t) = nullptr;
  int16_t (*trimStep)() = nullptr;
  bool (*elementClockwise)() = nullptr;
  // A measured distance as length text.
  void (*showDistance)(const char* text) = nullptr;
  // The identify took a picked entity's properties over.
  void (*propertiesTaken)() = nullptr;
  // An editing command has just stored the changed entity; piece: a part
  // split off it as a new entity.
  void (*entityChanged)(TEntRec& e, bool piece) = nullptr;
};
void HostCommandHooksSet(const THostCommandHooks* hooks);

// Whether a command that the 2D editor's host started is running (its step
// above 0). Commands that the host keeps on the stack stay at their menu
// or prompt at the exit key instead of ending.
bool HostStepActive();
// Hooks are installed: the commands run inside the editor.
bool HostHooksInstalled();

enum : int16_t { kHostCmdMove = 1, kHostCmdGrid = 7, kHostCmdElement = 9, kHostCmdHatch = 10, kHostCmdHatchAdd = 13 };

int16_t HostCommand();
int16_t HostStep();
void HostStepSet(int16_t step);
int16_t HostMoveStep();
void HostMoveStepSet(int16_t step);
int16_t HostMoveDrag();
int16_t HostGridStep();
void HostGridStepSet(int16_t step);
int16_t HostTrimStep();
bool HostElementClockwise();
void HostShowDistance(const char* text);
void HostPropertiesTaken();
void HostEntityChanged(TEntRec& e, bool piece);
// Stores an entity that an editing command changed (a piece: split off as
// a new entity) and tells the hook; false when it could not be stored.
bool StoreChangedEnt(TEntRec& e, bool piece = false);

// A command's end while the editor's host keeps it (its step above 0): the
// command goes back to its first state by way of its global-key state, which
// hands the key that ended it to the global function keys and returns to
// back. False and nothing changed without a host step.
template <typename TState, typename TBack>
bool HostHandOver(TState& state, TBack& back, int first, int global) {
  if (HostStep() <= 0) return false;
  back = TBack(first);
  state = TState(global);
  return true;
}
