#pragma once
// The editing units as the 2D editor component runs them for its host.
// While the component has switched its build on (EditorBuildSet), the units
// report the progress of a command as the step of the current editor
// command and let the host decide whether erase and stretch end or start
// over; the selection takes no wall parts and knows no TrueType criteria.
// Outside the component the switch is off and the units behave as in the
// drawing program.
//
// The values below are the component's (its current command 1..14, 4
// stretch and 5 erase, and the steps it keeps); they live here until the
// component brings its own.

#include <cstdint>

void EditorBuildSet(bool on);
bool EditorBuild();

int16_t EditorCmdCurrent();
void EditorCmdCurrentSet(int16_t cmd);
int16_t EditorCmdStepGet();
// Stores the step for the current editor command (nothing outside 1..14).
void EditorCmdStepSet(int16_t step);
int16_t EraseStepGet();
// Also sets the erase mode: 1 below 6, 4 from 6 on.
void EraseStepSet(int16_t step);
int16_t EraseModeGet();
int16_t StretchStepGet();
void StretchStepSet(int16_t step);

constexpr int16_t kEditorCmdStretch = 4;
constexpr int16_t kEditorCmdErase = 5;

// The step report of the units: the current editor command's step, only in
// the editor build.
void EditorReport(int16_t step);
