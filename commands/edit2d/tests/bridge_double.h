#pragma once
// A command bridge for the editing units' tests: a register and one step
// word per host command, as the editor component keeps them.
#include "commands/edit2d/editorvariant.h"

struct TBridgeDouble : IEditorBridge {
  int16_t command = 0;
  int16_t steps[15] = {};
  int16_t eraseMode = 1;

  int16_t BtGetCommand() override { return command; }
  int16_t BtGetStep() override { return command >= 1 && command <= 14 ? steps[command] : 0; }
  void BtSetStep(int16_t step) override {
    if (command == kEditorCmdErase) return ErasStepSet(step);
    if (command >= 1 && command <= 14) steps[command] = step;
  }
  int16_t ErasStepGet() override { return steps[kEditorCmdErase]; }
  void ErasStepSet(int16_t step) override {
    steps[kEditorCmdErase] = step;
    eraseMode = step < 6 ? 1 : 4;
  }
  int16_t ErasModeGet() override { return eraseMode; }
  int16_t StretchStepGet() override { return steps[kEditorCmdStretch]; }
  void StretchStepSet(int16_t step) override { steps[kEditorCmdStretch] = step; }
};
