// The editing units' view of the 2D editor component's command bridge.
#include "commands/edit2d/editorvariant.h"

namespace {
// One pointer shared by the functions below, created on first use and returned by reference so
// that installing can replace it. The bridge is not owned or deleted here.
IEditorBridge*& Bridge() {
  static IEditorBridge* bridge = nullptr;
  return bridge;
}
}  // namespace

void EditorBridgeInstall(IEditorBridge* bridge) { Bridge() = bridge; }
IEditorBridge* EditorBridge() { return Bridge(); }
bool EditorBuild() { return Bridge() != nullptr; }

int16_t BtGetCommand() { return Bridge() ? Bridge()->BtGetCommand() : 0; }
int16_t BtGetStep() { return Bridge() ? Bridge()->BtGetStep() : 0; }
void BtSetStep(int16_t step) {
  if (Bridge()) Bridge()->BtSetStep(step);
}
int16_t ErasStepGet() { return Bridge() ? Bridge()->ErasStepGet() : 0; }
void ErasStepSet(int16_t step) {
  if (Bridge()) Bridge()->ErasStepSet(step);
}
// Reads 1 without a bridge where the other reads give 0: that is the mode of erase steps below 6,
// and the step then reads 0.
int16_t ErasModeGet() { return Bridge() ? Bridge()->ErasModeGet() : 1; }
int16_t StretchStepGet() { return Bridge() ? Bridge()->StretchStepGet() : 0; }
void StretchStepSet(int16_t step) {
  if (Bridge()) Bridge()->StretchStepSet(step);
}

void EditorReport(int16_t step) { BtSetStep(step); }
