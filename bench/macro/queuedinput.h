#pragma once
// A user's input to a running command, given from a queue: clicks at
// drawing points, keys and typed lines go through the program's input gate
// one at a time, each when the command loop waits for input, as the work
// window hands them to the gate when the user gives them. For the
// benchmarks that run a command the way the menu runs it (bench/macro),
// and under the tests' scripted sessions (testing/scripted.h).
//
//   TQueuedInput in(*EventGateCreate(), -1600, -1200, 4);
//   in.Click(800, 0).Key(kKeyShiftF10);
//   RunCommandWithInput(kCmdRunMacro, &in);
//
// The view maps one window pixel to `unitsPerPixel` drawing units from the
// drawing point at the lower left pixel. A break poll of a running command
// finds nothing waiting (the user gives the next input when asked).

#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "kernel/base/eventqueue.h"
#include "kernel/base/globals.h"
#include "shell/cmdloop.h"
#include "shell/eventgate.h"
#include "shell/inputread.h"

class TQueuedInput : public IGatePump {
 public:
  static constexpr int16_t kWidth = 800, kHeight = 600;

  TQueuedInput(TEventGate& gate, float left, float bottom, float unitsPerPixel)
      : gate_(gate), view_{left, bottom, unitsPerPixel} {
    Current() = this;
    gate_.SetPump(this);
    gate_.SetWindowHeight(kHeight);
    SetInputReaderGate(&gate_);
    SetInputScreenToWorld(&ToWorld);
    SetInputScreenMap(left, bottom, left + kWidth * unitsPerPixel, bottom + kHeight * unitsPerPixel,
                      left + kWidth * unitsPerPixel);
    if (KernelGlobals) KernelGlobals->PixelSize = unitsPerPixel;
    EventQueueClear(InputEventQueue());
  }
  ~TQueuedInput() override {
    gate_.SetPump(nullptr);
    SetInputReaderGate(nullptr);
    SetInputScreenToWorld(nullptr);
    Current() = nullptr;
  }
  TQueuedInput(const TQueuedInput&) = delete;
  TQueuedInput& operator=(const TQueuedInput&) = delete;

  // A kernel key code (F1 315, Shift+F10 349, Enter 13, ...).
  TQueuedInput& Key(int16_t code) {
    items_.push_back([this, code] { gate_.PutKeyCode(code); });
    return *this;
  }
  // A key of the keyboard (virtual key and shift set), converted by the gate.
  TQueuedInput& VirtualKey(uint16_t vk, uint8_t shift = 0) {
    items_.push_back([this, vk, shift] { gate_.InjectKey(vk, shift); });
    return *this;
  }
  // Typed characters, one item each (ANSI code page).
  TQueuedInput& Text(std::string_view text) {
    for (unsigned char c : text) items_.push_back([this, c] { gate_.PutChar(c); });
    return *this;
  }
  // Text followed by Enter.
  TQueuedInput& Line(std::string_view text) { return Text(text).Key(13); }
  // Whatever else a user does while the loop waits (an answer in a form).
  TQueuedInput& Do(std::function<void()> step) {
    items_.push_back(std::move(step));
    return *this;
  }
  // A click (press and release) at a drawing point; button kMbLeft,
  // kMbMiddle or kMbRight, shift the form's shift set (kShiftCtrl, ...).
  TQueuedInput& Click(float x, float y, int button = kMbLeft, uint8_t shift = 0) {
    int16_t sx = 0, sy = 0;
    ToScreen(x, y, sx, sy);
    items_.push_back([this, button, shift, sx, sy] {
      gate_.MouseMove(shift, sx, sy);
      gate_.MouseDown(button, shift, sx, sy);
      gate_.MouseUp(button, shift, sx, sy);
    });
    return *this;
  }
  // The cursor moves to a drawing point.
  TQueuedInput& Move(float x, float y) {
    int16_t sx = 0, sy = 0;
    ToScreen(x, y, sx, sy);
    items_.push_back([this, sx, sy] { gate_.MouseMove(0, sx, sy); });
    return *this;
  }
  bool Left() const { return next_ < items_.size(); }
  void Clear() {
    items_.clear();
    next_ = 0;
  }

  // ---- The gate's message loop: one item per wait ----
  bool WaitAndDispatch() override {
    if (!Left()) return false;
    items_[next_++]();
    return true;
  }
  bool PeekAndDispatch() override { return false; }

 private:
  struct View {
    float left, bottom, k;
  };
  static TQueuedInput*& Current() {
    static TQueuedInput* q = nullptr;
    return q;
  }
  static void ToWorld(float sx, float sy, float& x, float& y) {
    const View& v = Current()->view_;
    x = v.left + sx * v.k;
    y = v.bottom + sy * v.k;
  }
  // Drawing point -> window pixel (x from the left, y from the top).
  void ToScreen(float x, float y, int16_t& sx, int16_t& sy) const {
    sx = int16_t(std::lround((x - view_.left) / view_.k));
    sy = int16_t(kHeight - std::lround((y - view_.bottom) / view_.k));
  }

  TEventGate& gate_;
  View view_;
  std::vector<std::function<void()>> items_;
  size_t next_ = 0;
};

// Runs the command from a fresh command stack, as the loop runs it for the
// menu, until it ends; each wait for input on the way takes the next items
// of `input` (none: false, the command waits for what no one gives).
inline bool RunCommandWithInput(int16_t command, TQueuedInput* input) {
  CmdStackReset();
  TCmdLoopState& loop = CmdLoop();
  loop.drawingOpen = true;
  loop.pending = nullptr;
  loop.command = command;
  PushCommand(command);
  loop.running = true;
  bool waited = false;
  while (loop.running) {
    if (waited) {
      waited = false;
      GetCommandInput();
    }
    StepCommand();
    if (loop.result == kResultWait) {
      if (!input || !input->Left()) {
        loop.running = false;
        return false;
      }
      waited = true;
    } else {
      HandleCommandResult();
      if (loop.depth == 0) loop.running = false;
    }
  }
  return true;
}
