#pragma once
// The editor's start-up steps for the devices: it draws through its own
// work window only, has no display list and never makes the shading device;
// the plot devices are only looked up.
#include <cstdint>

namespace sketch {

constexpr int kEditorPlotSlots = 10;

// The editor's device words: the graphics and display-list devices, the
// plot devices found and their slots.
struct TEditorDevices {
  int16_t graphics = 0;
  int16_t displayList = 0;
  int16_t plotCount = 0;
  uint8_t plotSlot[kEditorPlotSlots] = {};
};
TEditorDevices& EditorDevices();

// Step kind 0..5: error 0 (1 for any other kind). Kind 0 clears the device
// words and the kernel's graphics-ready switch; kind 3 marks the slot of
// each configured plotter whose settings are usable and counts them; the
// other kinds have no work. True when error is 0.
bool DeviceStep(int16_t kind, int16_t& error);
// The display list's opening: the editor binds none, so nothing is opened
// and the state is 1 (2 would be a display list reporting its mode flag).
bool DisplayOpenStep(int16_t& state);
// The shading device's queries (3, 4 and 9): the device does not exist in
// the editor; raises the program's error "QXgdt3".
[[noreturn]] void Device3Query(int16_t query);
// The step that closes the device.
bool AlwaysTrue();

}  // namespace sketch
