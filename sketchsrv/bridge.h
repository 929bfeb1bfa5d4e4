#pragma once
// The editor's command bridge: the host starts, changes and cancels the
// editor's edit commands the way a user at the keyboard would. A start notes
// the host command in the register (BtCommand), sets its unit's step to 1,
// types the break key (the kernel returns to its root) and the keys that
// reach the command in the root menu; a change turns the host's options into
// keys of the running command's menus, or writes them into the settings the
// command reads next; a cancel clears the register and types the break key.
// The kernel reports the command's progress back as the unit's step
// (IEditorBridge, read by the editing units).
//
// Host commands: 1 move, 2 rotate, 3 mirror, 4 stretch, 5 erase, 6 object
// snap, 7 grid, 8 trim, 9 element, 10 hatch, 11 marker, 12 cut line,
// 13 hatch-add, 14 wall line.
//
// Keys are typed as Windows virtual keys with modifiers 0 none, 1 Shift,
// 4 Ctrl (F1..F10 are 112..121; the gate turns them into kernel keys 315..324
// and, with Shift, 340..349) and as typed characters.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/edit2d/editorvariant.h"

namespace sketch {

enum : int16_t {
  kBtNone = 0,
  kBtMove = 1,
  kBtRota = 2,
  kBtMirr = 3,
  kBtStretch = 4,
  kBtEras = 5,
  kBtOsnp = 6,
  kBtGrid = 7,
  kBtTrim = 8,
  kBtElement = 9,
  kBtHatch = 10,
  kBtMarker = 11,
  kBtTrennlinie = 12,
  kBtHatchAdd = 13,
  kBtWandlinie = 14,
  kBtLast = 14,
};

enum : uint8_t { kModNone = 0, kModShift = 1, kModCtrl = 4 };
constexpr uint16_t kVkF1 = 112;
constexpr uint16_t kVkBreak = 'C';  // with Ctrl
constexpr uint8_t kCharEsc = 27;

// Where the bridge types: the editor's input gate.
class IEditorKeys {
 public:
  virtual ~IEditorKeys() = default;
  virtual void InjectKey(uint16_t vk, uint8_t modifiers) = 0;
  virtual void PutChar(uint8_t c) = 0;
};

// The settings the host commands read and write: the drawing's records
// where the kernel keeps the value, else the editor's own.
struct TBridgeSettings {
  virtual ~TBridgeSettings() = default;
  // The drawing settings' selection-mode word and the mode stored with the
  // drawing's selection criteria (2 when none).
  virtual int16_t SelModeWord() = 0;
  virtual void SelModeWordSet(int16_t mode) = 0;
  virtual int16_t GetSelectionMode() = 0;
  virtual void SetSelectionMode(int16_t mode) = 0;
  // 0-based stretch mode.
  virtual int16_t StretchMode() = 0;
  virtual void StretchModeSet(int16_t mode) = 0;
  virtual bool MoveCopy() = 0;
  virtual void MoveCopySet(bool on) = 0;
  virtual bool RotaCopy() = 0;
  virtual void RotaCopySet(bool on) = 0;
  virtual bool RotaDragFlag() = 0;
  virtual void RotaDragFlagSet(bool on) = 0;
  virtual bool RotaClockwise() = 0;
  virtual void RotaClockwiseSet(bool on) = 0;
  // Radians.
  virtual float RotaAngle() = 0;
  virtual void RotaAngleSet(float radians) = 0;
  virtual bool MirrCopy() = 0;
  virtual void MirrCopySet(bool on) = 0;
};

// What one start or change typed, for tests and traces: "^C" break, "F4",
// "SF10" Shift+F10, "Esc", "B" a typed letter, "vk88" another virtual key.
std::string KeyName(uint16_t vk, uint8_t modifiers);

class TCommandBridge final : public IEditorBridge {
 public:
  // ---- The register -------------------------------------------------------
  void BtSetCommand(int16_t command) { command_ = command; }
  int16_t BtGetCommand() override { return command_; }
  int16_t BtGetStep() override { return StepOf(command_); }
  void BtSetStep(int16_t step) override { SetStepOf(command_, step); }
  // Register 0, every step 0, the drag flags, erase mode, element clockwise
  // flag and hatch colour cleared.
  void BtResetAll();
  int16_t StepOf(int16_t command) const;
  void SetStepOf(int16_t command, int16_t step);
  int16_t ErasStepGet() override { return steps_[kBtEras]; }
  void ErasStepSet(int16_t step) override;
  int16_t ErasModeGet() override { return erasMode_; }
  void ErasModeSet(int16_t mode) { erasMode_ = mode; }
  int16_t StretchStepGet() override { return steps_[kBtStretch]; }
  void StretchStepSet(int16_t step) override { steps_[kBtStretch] = step; }

  // ---- Unit options -------------------------------------------------------
  int16_t MoveDragGet() const { return moveDrag_; }
  void MoveDragSet(int16_t v) { moveDrag_ = v; }
  int16_t RotaDragGet() const { return rotaDrag_; }
  int16_t TrimModeGet() const { return trimMode_; }
  void TrimModeSet(int16_t v) { trimMode_ = v; }
  int16_t HatchSelTypeGet() const { return hatchSelect_; }
  int16_t HatchTypeGet() const { return hatchType_; }
  void HatchSelTypeSet(int16_t select, int16_t type) { hatchSelect_ = select, hatchType_ = type; }
  int16_t HatchColorGet() const { return hatchColor_; }
  void HatchColorSet(int16_t colour) { hatchColor_ = colour; }
  bool ElementClockwiseGet() const { return elementClockwise_; }
  void ElementClockwiseSet(bool on) { elementClockwise_ = on; }

  // ---- Wiring -------------------------------------------------------------
  void SetKeys(IEditorKeys* keys) { keys_ = keys; }
  IEditorKeys* Keys() const { return keys_; }
  void SetSettings(TBridgeSettings* settings) { settings_ = settings; }
  TBridgeSettings* Settings() const { return settings_; }

  // ---- Starts and cancels of the fourteen commands ------------------------
  // Steps 1 to 4 of a start: register, step 1, break key, the command's
  // keys. arg is elementTyp for the element and select for the marker;
  // layerHasHatches tells the hatch-add start whether its layer holds
  // hatched entities.
  void StartKeys(int16_t command, int16_t arg = 0, bool layerHasHatches = true);
  // Step 0, register 0, break key (cut and wall line: Esc after it).
  void CancelKeys(int16_t command);

  // ---- Move, rotate, mirror, stretch, erase -------------------------------
  void StartMove(int16_t* select, int16_t* movcopy, int16_t* movdrag);
  void ChangeMoveSelection(int16_t select, int16_t movcopy, int16_t movdrag);
  void StartRota(int16_t* select, int16_t* rotacopy, int16_t* rotadrag, int16_t* clkwise, double* angle);
  void ChangeRotaSelection(int16_t select, int16_t rotacopy, int16_t rotadrag, int16_t clkwise, double angle);
  void StartMirr(int16_t* select, int16_t* mirrcopy);
  void ChangeMirrSelection(int16_t select, int16_t mirrcopy);
  void StartStretch(int16_t* select);
  void ChangeStretchSelection(int16_t select);
  void StartEras(int16_t* select);
  void ChangeErasSelection(int16_t select);
  // 1 when the drawing's selection-mode word is 1, else the stored mode.
  int16_t CurrentSelectionMode();

  // ---- Key helpers --------------------------------------------------------
  void Break() { Key(kVkBreak, kModCtrl); }
  void Fn(int n) { Key(uint16_t(kVkF1 + n - 1), kModNone); }
  void ShiftFn(int n) { Key(uint16_t(kVkF1 + n - 1), kModShift); }
  void Esc() { Char(kCharEsc); }
  void Char(uint8_t c);
  void Key(uint16_t vk, uint8_t modifiers);

 private:
  // The selection-mode protocol shared by move, rotate and mirror: false
  // when the step is not one the protocol knows.
  void ChangeSelection(int16_t select, int16_t step);
  void ChangeCopy(bool wanted, bool stored, int16_t step);
  void BackKey(int16_t step);

  int16_t command_ = 0;
  int16_t steps_[kBtLast + 1] = {};
  int16_t moveDrag_ = 0, rotaDrag_ = 0, erasMode_ = 0;
  int16_t trimMode_ = 0, hatchSelect_ = 0, hatchType_ = 1, hatchColor_ = 0;
  bool elementClockwise_ = false;
  IEditorKeys* keys_ = nullptr;
  TBridgeSettings* settings_ = nullptr;
};

// The trim menu's key of a trim mode: 0 corner F5, 1 trim to a line F4,
// 2 chamfer F2, any other fillet F1.
inline int TrimModeKey(int16_t mode) { return mode == 0 ? 5 : mode == 1 ? 4 : mode == 2 ? 2 : 1; }

// Writes an out argument that the host may leave nil.
template <typename T>
void Out(T* p, T v) {
  if (p) *p = v;
}

// The process's bridge (one editor per process).
TCommandBridge& CommandBridge();

}  // namespace sketch
