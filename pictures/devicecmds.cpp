// The optional device commands (see devicecmds.h).
//
// 1097's states: 1 the menu, 2 the view command, then the command ends
// where it would send its first request.

#include "pictures/devicecmds.h"

#include <memory>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/overview.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "pictures/photo/photocommon.h"
#include "pictures/placecmd.h"

namespace {

// Runs the two device commands as far as their device requests, which PhotoDeviceRequest refuses
// with an info message. The photo command alternates between Menu, which asks for a key, and Step,
// which acts on it. Both dereference the shared device record, so CmdPhotoDevice allocates it
// before the first menu. Leaving the command does not free the record, so a chosen option is still
// set at the next run.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMsgOpenFailed = 2055, kMsgNoMemory = 5803, kMsgPointMode = 5824, kMsgDeviceMissing = 8592;
constexpr int16_t kMsgOptionFirst = 5772, kPrompt = 5827, kMenuDevice = -308;
constexpr int16_t kCmdView = 1001;

std::unique_ptr<TPhotoDeviceRec> g_device;

struct TDeviceState {
  int16_t state;
  TPointArgRec point;
};

int16_t Menu(TDeviceState& s) {
  s.state = 1;
  const TPhotoDeviceRec& d = *PhotoDevice();
  ClearFunctionKeys();
  ShowMenuName(kMenuDevice);
  if (!d.open) {
    SetFunctionKeyMsg(1, 4643, true);
    // The toggles stand at key places 14 to 16, which Step receives as kKeyShiftF1 + 3 to + 5; the
    // two ranges must move together.
    for (int i = 0; i < 3; ++i) SetToggleKeyMsg(int16_t(14 + i), int16_t(8593 + i), d.option == i, true);
  } else {
    SetFunctionKeyMsg(2, 4644, true);
    SetFunctionKeyMsg(4, 4645, true);
  }
  SetFunctionKeyMsg(19, 4377, true);
  SetExitKey();
  PictureCommandPrompt(kPrompt);
  int16_t r = kResultDone;
  CallGetPoint(5, s.point, r);
  return r;
}

int16_t Step(TDeviceState& s) {
  TPhotoDeviceRec& d = *PhotoDevice();
  // State 2 means the view command has returned; s.point still holds the key that started it and
  // must not be acted on again.
  if (s.state == 2) return Menu(s);
  if (s.point.resultKind == 0) return Menu(s);
  const int16_t key = s.point.keyCode;
  if (key == kKeyF1 && !d.open) {
    if (!KernelGlobals || KernelGlobals->PointInputDefault != 3) {
      PhotoInfo(kMsgPointMode);
      return Menu(s);
    }
    // Request 1 opens the device for the entities.
    if (!PhotoDeviceRequest(1, nullptr, 0)) {
      s.state = 0;
      return kResultDone;
    }
  } else if ((key == kKeyF1 + 1 || key == kKeyF1 + 3) && d.open) {
    // F2 sends request 9 and F4 request 3, both with the device id as their buffer.
    if (!PhotoDeviceRequest(key == kKeyF1 + 1 ? 9 : 3, &d.deviceId, sizeof d.deviceId)) {
      s.state = 0;
      return kResultDone;
    }
  } else if (key >= kKeyShiftF1 + 3 && key <= kKeyShiftF1 + 5 && !d.open) {
    // Key place 15 arrives as kKeyShiftF1 + 4, which gives option 1 and message 5773.
    d.option = int16_t(key - kKeyShiftF1 - 3);
    PhotoInfo(int16_t(kMsgOptionFirst + d.option));
  } else if (key == kKeyShiftF1 + 8) {
    // Set before the call, so that the step after the view command goes back to the menu.
    s.state = 2;
    int16_t r = kResultDone;
    CallCmd(kCmdView, r);
    return r;
  } else if (key == kKeyExit) {
    s.state = 0;
    return kResultDone;
  }
  return Menu(s);
}

}  // namespace

TPhotoDeviceRec* PhotoDevice() { return g_device.get(); }

bool PhotoDeviceAlloc() {
  if (g_device) return true;
  // The nothrow form yields null when memory runs out, which lets the caller show a message
  // instead of meeting an exception.
  g_device.reset(new (std::nothrow) TPhotoDeviceRec());
  return g_device != nullptr;
}

void PhotoDeviceFree() { g_device.reset(); }

bool PhotoDeviceRequest(int16_t, void*, int32_t) {
  PhotoInfo(kMsgDeviceMissing);
  return false;
}

namespace {

// Opened (or switched on again) with its configured window; without the
// device the request cannot be made.
void BirdEyeOpen(void*) {
  if (Gdt3DeviceAbsent()) OverviewAlloc();
  // The probe only picks the message: open failed when it succeeds, device missing when it does
  // not.
  if (!OverviewOpen()) PhotoInfo(OverviewProbe() ? kMsgOpenFailed : kMsgDeviceMissing);
}

}  // namespace

int16_t CmdBirdEyeDevice(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kBirdEye{BirdEyeOpen, 2};
  return RunCmdAtOnce(kBirdEye, mode, arg);
}

int16_t CmdPhotoDevice(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TDeviceState, TStatePlace::kAligned> kPrompts{
      [](TDeviceState& s, void*) -> int16_t {
        if (!PhotoDeviceAlloc()) {
          PhotoInfo(kMsgNoMemory);
          return kResultDone;
        }
        return Menu(s);
      },
      Step,
      [](TDeviceState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterDeviceCommands() {
  RegisterCommand(kCmdBirdEyeDevice, CmdBirdEyeDevice);
  RegisterCommand(kCmdPhotoDevice, CmdPhotoDevice);
}
