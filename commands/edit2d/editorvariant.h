#pragma once
// The editing units as the 2D editor component runs them for its host.
// While the component has installed its command bridge (EditorBridgeInstall),
// the units report the progress of a command as the step of the host's
// current command and let the host decide whether erase and stretch end or
// start over; the selection takes no wall parts and knows no TrueType
// criteria. Without a bridge (the drawing program) the units behave as in
// the drawing program: every step reads 0 and reports go nowhere.
//
// The bridge holds the host-command register (commands 1..14, 4 stretch and
// 5 erase) and the step word of each command; the units only read and
// report through it.

#include <cstdint>

class IEditorBridge {
 public:
  virtual ~IEditorBridge() = default;
  // The host's active command (0 none) and the step of its unit.
  virtual int16_t BtGetCommand() = 0;
  virtual int16_t BtGetStep() = 0;
  // Writes the step of the active command's unit; nothing when none.
  virtual void BtSetStep(int16_t step) = 0;
  // The erase unit's step; setting it also sets the erase mode (1 below 6,
  // 4 from 6 on).
  virtual int16_t ErasStepGet() = 0;
  virtual void ErasStepSet(int16_t step) = 0;
  virtual int16_t ErasModeGet() = 0;
  virtual int16_t StretchStepGet() = 0;
  virtual void StretchStepSet(int16_t step) = 0;
};

// Installs the component's bridge (nullptr: none, the drawing program).
void EditorBridgeInstall(IEditorBridge* bridge);
IEditorBridge* EditorBridge();
// A bridge is installed: the units run as the editor's.
bool EditorBuild();

// The bridge's operations; 0 and no effect without a bridge.
int16_t BtGetCommand();
int16_t BtGetStep();
void BtSetStep(int16_t step);
int16_t ErasStepGet();
void ErasStepSet(int16_t step);
int16_t ErasModeGet();
int16_t StretchStepGet();
void StretchStepSet(int16_t step);

constexpr int16_t kEditorCmdStretch = 4;
constexpr int16_t kEditorCmdErase = 5;

// The step report of the units: the active host command's step, only in
// the editor build.
void EditorReport(int16_t step);
