// The editor's command bridge: the register, the step words, the key
// sequences of the starts and cancels, and the option changes of move,
// rotate, mirror, stretch and erase.
#include "sketchsrv/bridge.h"

#include <cmath>
#include <numbers>

namespace sketch {

std::string KeyName(uint16_t vk, uint8_t modifiers) {
  // Tested first, because Ctrl+C would otherwise come out as "vk67+4".
  if (vk == kVkBreak && modifiers == kModCtrl) return "^C";
  // The ten codes 112 to 121 map to F1 to F10: 112 without modifiers gives "F1", 121 with Shift
  // gives "SF10".
  if (vk >= kVkF1 && vk < kVkF1 + 10)
    return std::string(modifiers == kModShift ? "SF" : "F") + std::to_string(vk - kVkF1 + 1);
  return "vk" + std::to_string(vk) + (modifiers ? "+" + std::to_string(modifiers) : "");
}

TCommandBridge& CommandBridge() {
  static TCommandBridge bridge;
  return bridge;
}

// ---- Register and steps ------------------------------------------------------------

void TCommandBridge::BtResetAll() {
  // Only state is cleared; no key is typed, so a command running in the kernel is not ended. Trim
  // mode, hatch selection and type, and the key and settings pointers keep their values.
  command_ = 0;
  for (int16_t& s : steps_) s = 0;
  moveDrag_ = rotaDrag_ = erasMode_ = 0;
  elementClockwise_ = false;
  hatchColor_ = 0;
}

int16_t TCommandBridge::StepOf(int16_t command) const {
  // Slot 0 of the array is never used: with no command registered the step reads as 0, as it does
  // for numbers out of range.
  return command >= 1 && command <= kBtLast ? steps_[command] : 0;
}

void TCommandBridge::SetStepOf(int16_t command, int16_t step) {
  // Erase steps take their own path because the erase mode has to follow the step.
  if (command == kBtEras) return ErasStepSet(step);
  if (command >= 1 && command <= kBtLast) steps_[command] = step;
}

void TCommandBridge::ErasStepSet(int16_t step) {
  steps_[kBtEras] = step;
  // Step 5 gives mode 1, step 6 gives mode 4. Each step below 6 thus overwrites a mode chosen
  // earlier, which StartEras and ChangeErasSelection have to allow for.
  erasMode_ = step < 6 ? 1 : 4;
}

// ---- Keys ---------------------------------------------------------------------------

void TCommandBridge::Key(uint16_t vk, uint8_t modifiers) {
  // Without an input gate the key is dropped silently, while the callers' changes to steps and
  // settings still take place.
  if (keys_) keys_->InjectKey(vk, modifiers);
}

void TCommandBridge::Char(uint8_t c) {
  if (keys_) keys_->PutChar(c);
}

void TCommandBridge::StartKeys(int16_t command, int16_t arg, bool layerHasHatches) {
  // Register and step are set before any key goes out, since the step reports that the keys lead
  // to are filed under the registered command.
  BtSetCommand(command);
  SetStepOf(command, 1);
  // The cut line, wall line and hatch-add first leave a running input.
  if (command >= kBtTrennlinie) Esc();
  // A hatch-add on a layer without hatches types Esc alone: no break and no menu keys.
  if (command != kBtHatchAdd || layerHasHatches) Break();
  switch (command) {
    case kBtMove: Char('B'); break;
    case kBtRota: Char('D'); break;
    case kBtMirr: Fn(4); break;
    case kBtStretch: Fn(5); break;
    case kBtEras: Char('L'); break;
    case kBtOsnp: Key('X', kModNone); break;
    case kBtGrid: ShiftFn(10), ShiftFn(1); break;
    case kBtTrim:
      Fn(9);
      // The second key picks the trim mode; mode 0, for instance, types F9 and then F5.
      Fn(TrimModeKey(trimMode_));
      break;
    case kBtElement:
      // With an element type below 1 the command is registered and the break typed, but no menu is
      // opened.
      if (arg < 1) break;
      ShiftFn(5);
      if (arg == 1) Fn(1);
      else if (arg == 2) ShiftFn(1);
      else if (arg == 3) ShiftFn(6);
      else ShiftFn(6), Fn(1);
      break;
    case kBtHatch: ShiftFn(10), Fn(5), Fn(hatchSelect_ ? 8 : 9); break;
    case kBtMarker:
      ShiftFn(10);
      if (arg == 0) Fn(6), Fn(1);
      else Fn(7), Fn(2);
      break;
    case kBtTrennlinie: ShiftFn(5), ShiftFn(6); break;
    case kBtHatchAdd:
      if (layerHasHatches) ShiftFn(5), ShiftFn(6);
      break;
    default: break;  // the wall line: nothing after the break
  }
}

void TCommandBridge::CancelKeys(int16_t command) {
  // For erase this also puts the erase mode back to 1. The register is cleared before the break,
  // so a step the kernel reports through BtSetStep while it unwinds falls on command 0 and is
  // ignored.
  SetStepOf(command, 0);
  BtSetCommand(0);
  Break();
  if (command == kBtTrennlinie || command == kBtWandlinie) Esc();
}

// ---- The selection-mode protocol -----------------------------------------------------

int16_t TCommandBridge::CurrentSelectionMode() {
  if (!settings_) return 2;
  // Mode 1 lives only in the word, so it is checked first; any other word means that the stored
  // mode counts.
  return settings_->SelModeWord() == 1 ? 1 : settings_->GetSelectionMode();
}

void TCommandBridge::BackKey(int16_t step) { ShiftFn(step == 4 ? 8 : 10); }

void TCommandBridge::ChangeSelection(int16_t select, int16_t step) {
  if (!settings_) return;
  const int16_t current = CurrentSelectionMode();
  if (step == 1) {
    // At step 1 the command has yet to read its settings, so writing them is enough and no key is
    // needed.
    settings_->SelModeWordSet(select);
    settings_->SetSelectionMode(select);
    return;
  }
  if (select == current || step < 2 || step > 5) return;
  settings_->SelModeWordSet(select);
  // Mode 1 does not replace the stored mode, in line with how CurrentSelectionMode reads the two
  // values.
  if (select != 1) settings_->SetSelectionMode(select);
  // Step 2 needs no back key, step 3 only for mode 1, and steps 4 and 5 always. Going from mode 2
  // to 3 at step 3 types just F4; going from 3 to 2 at step 4 types Shift+F8, then F3.
  if (step > 2 && (step > 3 || select == 1)) BackKey(step);
  if (select == 1) Fn(1);
  else if (step == 2 || select == 2) Fn(3);
  else Fn(4);
}

void TCommandBridge::ChangeCopy(bool wanted, bool stored, int16_t step) {
  // Shift+F2 is a toggle, so it may be typed only when the wanted and stored states differ. The
  // setting itself is not written here.
  if (wanted == stored || step < 2 || step > 5) return;
  if (step > 2) BackKey(step);
  ShiftFn(2);
}

// ---- Move ---------------------------------------------------------------------------

void TCommandBridge::StartMove(int16_t* select, int16_t* movcopy, int16_t* movdrag) {
  StartKeys(kBtMove);
  // Must follow StartKeys, which has just set the step to 1; with dragging on, the command counts
  // as being at step 2.
  steps_[kBtMove] = moveDrag_ == 1 ? 2 : 1;
  if (select) *select = CurrentSelectionMode();
  if (movcopy) *movcopy = settings_ && settings_->MoveCopy() ? 1 : 0;
  if (movdrag) *movdrag = moveDrag_;
}

void TCommandBridge::ChangeMoveSelection(int16_t select, int16_t movcopy, int16_t movdrag) {
  const int16_t step = steps_[kBtMove];
  if (!settings_ || step < 1) return;
  ChangeSelection(select, step);
  if (step == 1) {
    settings_->MoveCopySet(movcopy == 1);
    moveDrag_ = movdrag == 1 ? 1 : 0;
    if (moveDrag_) Fn(1);
    return;
  }
  ChangeCopy(movcopy == 1, settings_->MoveCopy(), step);
  // Once past step 1, a change of dragging restarts the command: the flag and new step are noted
  // first, then the break and the letter are typed.
  if ((movdrag == 1) != (moveDrag_ == 1)) {
    moveDrag_ = moveDrag_ == 1 ? 0 : 1;
    steps_[kBtMove] = moveDrag_ ? 2 : 1;
    Break();
    Char('B');
  }
}

// ---- Rotate -------------------------------------------------------------------------

void TCommandBridge::StartRota(int16_t* select, int16_t* rotacopy, int16_t* rotadrag, int16_t* clkwise,
                               double* angle) {
  StartKeys(kBtRota);
  if (select) *select = CurrentSelectionMode();
  // Without settings only select is filled; the other out arguments keep the caller's values.
  if (!settings_) return;
  rotaDrag_ = settings_->RotaDragFlag() ? 1 : 0;
  if (rotacopy) *rotacopy = settings_->RotaCopy() ? 1 : 0;
  if (rotadrag) *rotadrag = rotaDrag_;
  if (clkwise) *clkwise = settings_->RotaClockwise() ? 1 : 0;
  // The setting is in radians, the host works in degrees: pi/2 becomes 90, within float precision.
  if (angle) *angle = double(settings_->RotaAngle()) * 180.0 / std::numbers::pi;
}

void TCommandBridge::ChangeRotaSelection(int16_t select, int16_t rotacopy, int16_t rotadrag, int16_t clkwise,
                                         double angle) {
  if (!settings_) return;
  // Direction and angle are stored even when no rotation is running; the options below need a step
  // of at least 1.
  settings_->RotaClockwiseSet(clkwise == 1);
  settings_->RotaAngleSet(float(angle * std::numbers::pi / 180.0));
  const int16_t step = steps_[kBtRota];
  if (step < 1) return;
  ChangeSelection(select, step);
  const bool drag = rotadrag == 1;
  if (step == 1) {
    settings_->RotaCopySet(rotacopy == 1);
    settings_->RotaDragFlagSet(drag);
  } else {
    ChangeCopy(rotacopy == 1, settings_->RotaCopy(), step);
    // rotaDrag_ holds the last known state, and Shift+F3 is typed only if the host wants the other
    // one.
    if (drag != (rotaDrag_ == 1) && step <= 5) {
      if (step > 2) BackKey(step);
      ShiftFn(3);
    }
  }
  rotaDrag_ = drag ? 1 : 0;
}

// ---- Mirror -------------------------------------------------------------------------

void TCommandBridge::StartMirr(int16_t* select, int16_t* mirrcopy) {
  StartKeys(kBtMirr);
  if (select) *select = CurrentSelectionMode();
  if (mirrcopy) *mirrcopy = settings_ && settings_->MirrCopy() ? 1 : 0;
}

void TCommandBridge::ChangeMirrSelection(int16_t select, int16_t mirrcopy) {
  const int16_t step = steps_[kBtMirr];
  // Mirror takes changes up to step 4, one step fewer than the shared protocol would accept.
  if (!settings_ || step < 1 || step > 4) return;
  ChangeSelection(select, step);
  if (step == 1) settings_->MirrCopySet(mirrcopy == 1);
  else ChangeCopy(mirrcopy == 1, settings_->MirrCopy(), step);
}

// ---- Stretch ------------------------------------------------------------------------

void TCommandBridge::StartStretch(int16_t* select) {
  StartKeys(kBtStretch);
  // The setting counts from 0 and the host from 1, so stored mode 0 is reported as 1; without
  // settings the answer is also 1.
  if (select) *select = settings_ ? int16_t(settings_->StretchMode() + 1) : 1;
}

void TCommandBridge::ChangeStretchSelection(int16_t select) {
  const int16_t step = steps_[kBtStretch];
  if (!settings_ || step < 1) return;
  if (step == 1) return settings_->StretchModeSet(int16_t(select - 1));
  if (select == settings_->StretchMode() + 1 || step > 4) return;
  if (step > 2) BackKey(step);
  Fn(select == 1 ? 1 : select == 2 ? 3 : 4);
}

// ---- Erase --------------------------------------------------------------------------

void TCommandBridge::StartEras(int16_t* select) {
  // Read before StartKeys, whose step 1 sets the erase mode to 1 and would lose a chosen 4.
  const int16_t mode = erasMode_;
  StartKeys(kBtEras);
  // The start's step does not end a partial erase the host chose.
  if (mode == 4) erasMode_ = 4;
  if (select) *select = erasMode_ == 4 ? 4 : CurrentSelectionMode();
}

void TCommandBridge::ChangeErasSelection(int16_t select) {
  const int16_t step = steps_[kBtEras];
  if (!settings_ || step < 1) return;
  int16_t current = erasMode_;
  // Below 4 the stored value may be just the 1 that a step report left behind, so the real
  // selection mode is fetched again before comparing.
  if (current < 4) current = erasMode_ = CurrentSelectionMode();
  auto selectionKey = [&](int16_t mode) {
    if (mode == 1) {
      settings_->SelModeWordSet(1);
      Fn(1);
    } else {
      settings_->SelModeWordSet(mode);
      settings_->SetSelectionMode(mode);
      Fn(3);
    }
  };
  if (step == 1) {
    if (select >= 4) {
      erasMode_ = 4;
    } else {
      settings_->SelModeWordSet(select);
      settings_->SetSelectionMode(select);
      erasMode_ = select;
    }
    return;
  }
  if (step == 6) {
    // Leaving partial erase sets the step back to 1 before the keys go out. From mode 4 to 2 this
    // types Shift+F10 and then F3; a select of 4 or more types only Shift+F10.
    if (select < 4) ErasStepSet(1);
    ShiftFn(10);
    if (select != current && select < 4) selectionKey(select);
    return;
  }
  if (select == current) return;
  if (step == 2) {
    if (select <= 3) selectionKey(select);
    else Fn(9);
    return;
  }
  if (step > 5) return;
  // At step 3 the back key is needed for modes 1 and 4 only: from 2 to 4 types Shift+F10 and F9,
  // from 2 to 3 just F4.
  if (step > 3 || select == 1 || select >= 4) BackKey(step);
  Fn(select == 1 ? 1 : select == 2 ? 3 : select == 3 ? 4 : 9);
}

}  // namespace sketch
