// The 2D editor component's command state as the editing units read it.
#include "commands/edit2d/editorvariant.h"

namespace {
struct TEditorState {
  bool build = false;
  int16_t current = 0;
  int16_t steps[15] = {};
  int16_t eraseMode = 1;
};
TEditorState& S() {
  static TEditorState s;
  return s;
}
}  // namespace

void EditorBuildSet(bool on) { S() = TEditorState{}, S().build = on; }
bool EditorBuild() { return S().build; }

int16_t EditorCmdCurrent() { return S().current; }
void EditorCmdCurrentSet(int16_t cmd) { S().current = cmd; }

int16_t EditorCmdStepGet() {
  const int16_t c = S().current;
  return c >= 1 && c <= 14 ? S().steps[c] : 0;
}

void EditorCmdStepSet(int16_t step) {
  const int16_t c = S().current;
  if (c == kEditorCmdErase) return EraseStepSet(step);
  if (c >= 1 && c <= 14) S().steps[c] = step;
}

int16_t EraseStepGet() { return S().steps[kEditorCmdErase]; }
void EraseStepSet(int16_t step) {
  S().steps[kEditorCmdErase] = step;
  S().eraseMode = step < 6 ? 1 : 4;
}
int16_t EraseModeGet() { return S().eraseMode; }

int16_t StretchStepGet() { return S().steps[kEditorCmdStretch]; }
void StretchStepSet(int16_t step) { S().steps[kEditorCmdStretch] = step; }

void EditorReport(int16_t step) {
  if (S().build) EditorCmdStepSet(step);
}
