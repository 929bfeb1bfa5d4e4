// The host-command hooks of the draw commands.
#include "commands/draw2d/hoststep.h"

#include "kernel/database/entities.h"

namespace {
const THostCommandHooks* g_hooks = nullptr;

// The hook's answer; 0 without hooks or without that hook.
template <typename R>
R Ask(R (*THostCommandHooks::*hook)(), R none) {
  return g_hooks && g_hooks->*hook ? (g_hooks->*hook)() : none;
}
}  // namespace

void HostCommandHooksSet(const THostCommandHooks* hooks) { g_hooks = hooks; }
bool HostHooksInstalled() { return g_hooks != nullptr; }

int16_t HostCommand() { return Ask(&THostCommandHooks::command, int16_t(0)); }
int16_t HostStep() { return Ask(&THostCommandHooks::step, int16_t(0)); }
bool HostStepActive() { return HostStep() > 0; }
void HostStepSet(int16_t step) {
  if (g_hooks && g_hooks->stepSet) g_hooks->stepSet(step);
}
int16_t HostMoveStep() { return Ask(&THostCommandHooks::moveStep, int16_t(0)); }
void HostMoveStepSet(int16_t step) {
  if (g_hooks && g_hooks->moveStepSet) g_hooks->moveStepSet(step);
}
int16_t HostMoveDrag() { return Ask(&THostCommandHooks::moveDrag, int16_t(0)); }
int16_t HostGridStep() { return Ask(&THostCommandHooks::gridStep, int16_t(0)); }
void HostGridStepSet(int16_t step) {
  if (g_hooks && g_hooks->gridStepSet) g_hooks->gridStepSet(step);
}
int16_t HostTrimStep() { return Ask(&THostCommandHooks::trimStep, int16_t(0)); }
bool HostElementClockwise() { return Ask(&THostCommandHooks::elementClockwise, false); }
void HostShowDistance(const char* text) {
  if (g_hooks && g_hooks->showDistance) g_hooks->showDistance(text);
}
void HostPropertiesTaken() {
  if (g_hooks && g_hooks->propertiesTaken) g_hooks->propertiesTaken();
}
void HostEntityChanged(TEntRec& e, bool piece) {
  if (g_hooks && g_hooks->entityChanged) g_hooks->entityChanged(e, piece);
}
bool StoreChangedEnt(TEntRec& e, bool piece) {
  if (!EntUpdate(e)) return false;
  HostEntityChanged(e, piece);
  return true;
}
