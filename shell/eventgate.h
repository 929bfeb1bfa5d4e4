#pragma once
// TEventGate: the one doorway between the window system and the kernel.
//
// Typed characters, keys, mouse buttons and moves of the work window, menu
// picks, command texts, resizes and the one-second timer enter the kernel
// only through the gate, as events of the input queue (eventqueue.h) or as
// codes of the kernel key ring (keys.h). While the kernel waits for input the
// gate runs the window system's message loop on top of the toolkit's own
// (through a message pump, below) until an awaited input class arrives; the
// handlers that the dispatched messages reach call the feeding operations.
//
// Input classes (bits of the deliver and stop sets):
//   1 window and menu input   2 keys          8 mouse buttons
//   16 mouse moves            32 cursor keys (stop only: 328 329 331 333 336 337)
//   64 interrupt keys (stop only: 335, 339; they also empty the queue first)
//   256 timer ticks (coalesced: at most one timer event is queued)
// A fed input whose class is delivered is queued and marks the class
// delivered; one whose class is a stop class marks it stopped. A loop ends
// when its delivered or stopped set becomes non-empty, or at the quit message.
//
// Events queued (payload words after kind and code):
//   key (1, 1): shift state, key code
//   button (8, 2 down / 1 up): shift state, button code, x, y from the bottom
//   move (16, 1): x, y from the bottom
//   timer (64, 1): tick count (32-bit), raised by further ticks while queued
//   window notification (128, 10): a 16-bit value after the two 32-bit words
//
// Shift states of events (BIOS keyboard flags): 2 Shift, 4 Ctrl, 8 Alt,
// 16 Scroll Lock, 32 Num Lock, 64 Caps Lock. Mouse button codes: left 1,
// middle 2, right 3; +4 with Shift; left with Ctrl (no Shift) 9.
//
// Single-threaded: everything runs in the GUI thread. The waits nest: a
// handler called inside a wait may feed the gate or start a wait of its own,
// which overwrites the sets (they are not restored).

#include <cstdint>
#include <string>

#include "kernel/base/keys.h"

enum : uint16_t {
  kIcWindow = 1,
  kIcKeys = 2,
  kIcMouseButtons = 8,
  kIcMouseMoves = 16,
  kIcCursorKeys = 32,
  kIcInterruptKeys = 64,
  kIcTimer = 256,
  kIcAll = 511,
};

// Event kinds the gate queues.
enum : int16_t {
  kEvKey = 1,
  kEvButton = 8,
  kEvMove = 16,
  kEvTimer = 64,
  kEvWindow = 128,
};

// Mouse buttons as the window system reports them.
enum : int { kMbLeft = 1, kMbRight = 2, kMbMiddle = 4 };

// The window system's message loop as the gate drives it.
class IGatePump {
 public:
  virtual ~IGatePump() = default;
  // Waits until at least one message is there and dispatches what is
  // waiting; false when the quit message arrived (nothing dispatched).
  virtual bool WaitAndDispatch() = 0;
  // Dispatches the waiting messages without waiting; false when none was.
  virtual bool PeekAndDispatch() = 0;
  // The same for a long run's break poll (CheckBreak): the input is
  // handled at once, the pump may hold the work window's repaints back to
  // a few a second while the run goes on (until the next wait).
  virtual bool PollDispatch() { return PeekAndDispatch(); }
};

// The keyboard's current state, as the window system knows it.
class IKeyboardState {
 public:
  virtual ~IKeyboardState() = default;
  virtual bool ShiftDown() = 0;
  virtual bool CtrlDown() = 0;
  virtual bool AltDown() = 0;
  virtual bool ScrollLock() = 0;
  virtual bool NumLock() = 0;
  virtual bool CapsLock() = 0;
};

class TEventGate : public TKernelInputGate {
 public:
  TEventGate();
  ~TEventGate() override;

  // The pump and keyboard the gate uses (nullptr: none; a wait without a
  // pump ends at once, the keyboard state is then 0).
  void SetPump(IGatePump* pump) { pump_ = pump; }
  void SetKeyboard(IKeyboardState* kbd) { kbd_ = kbd; }
  // The work window; opaque to the gate.
  void SetWindow(void* window) { window_ = window; }
  void* Window() const { return window_; }

  // ---- Feeding ----------------------------------------------------------
  // Shift sets are the form's (keys.h: kShiftShift, kShiftAlt, kShiftCtrl).
  void KeyDown(uint16_t vk, uint8_t shift) override;
  void KeyUp(uint16_t vk, uint8_t shift) override;
  void KeyPress(unsigned char ansiChar);
  void PutChar(unsigned char ansiChar);
  void PutKeyCode(int16_t code);
  bool InjectKey(uint16_t vk, uint8_t shift);
  // button: kMbLeft, kMbRight, kMbMiddle; x, y from the top of the window.
  void MouseDown(int button, uint8_t shift, int16_t x, int16_t y);
  void MouseUp(int button, uint8_t shift, int16_t x, int16_t y);
  void MouseMove(uint8_t shift, int16_t x, int16_t y);
  // The pointer left the window: a move event of code 2 (no position).
  void MouseLeave();
  void PostMenuKeys(int kind);
  void PostCommandText(const std::string& text);
  void PostResize(int16_t value);
  void TimerTick(int32_t value);
  void SetWindowHeight(int16_t pixels) { windowHeight_ = pixels; }
  void SetAltNumRaw(bool on) { altNumRaw_ = on; }

  // ---- Waiting ----------------------------------------------------------
  void WaitEvents(uint16_t deliver, uint16_t stop);
  void PumpEvents(uint16_t deliver, uint16_t stop);
  void PumpAll(bool block);
  int16_t ReadKey() override;
  bool KeyPressed() override;
  int CheckBreak();
  int PollBreak() override { return CheckBreak(); }
  bool Waiting() const { return waiting_; }

  // ---- State ------------------------------------------------------------
  int16_t ShiftState();
  static int16_t ButtonCode(int button, uint8_t shift);
  int16_t LastKey() const { return lastKey_; }
  int16_t LastKeyShift() const { return lastKeyShift_; }
  int16_t LastCursorKey() const { return lastCursorKey_; }
  int16_t LastInterruptKey() const { return lastInterruptKey_; }
  uint16_t StopClasses() const { return stop_; }
  uint16_t DeliverClasses() const { return deliver_; }
  uint16_t Delivered() const { return delivered_; }
  uint16_t Stopped() const { return stopped_; }
  void ClearKey() { lastKey_ = 0; }
  void ClearCursorKey() { lastCursorKey_ = 0; }
  void ClearInterruptKey() { lastInterruptKey_ = 0; }
  int16_t MouseX() const { return mouseX_; }
  int16_t MouseY() const { return mouseY_; }
  int16_t MouseButton() const { return mouseButton_; }
  int16_t MouseShift() const { return mouseShift_; }
  int16_t WindowHeight() const { return windowHeight_; }
  // The core of KeyDown and InjectKey: 0 nothing, 1 a key, 2 a numpad digit.
  int TranslateKey(uint16_t vk, uint8_t shift);
  bool AltReleased(uint16_t vk);

 private:
  void DeliverKey(int16_t code, int16_t shift, bool markStop);
  void MouseButtonEvent(int button, uint8_t shift, int16_t x, int16_t y, int16_t code);
  void RunLoop(uint16_t deliver, uint16_t stop, bool block, bool breakPoll = false);

  IGatePump* pump_ = nullptr;
  IKeyboardState* kbd_ = nullptr;
  void* window_ = nullptr;
  uint16_t deliver_ = 0, stop_ = 0, delivered_ = 0, stopped_ = 0;
  int16_t lastKey_ = 0, lastKeyShift_ = 0;
  int16_t lastCursorKey_ = 0, lastCursorKeyShift_ = 0;
  int16_t lastInterruptKey_ = 0, lastInterruptKeyShift_ = 0;
  int16_t mouseX_ = 0, mouseY_ = 0, mouseButton_ = 0, mouseShift_ = 0;
  int16_t windowHeight_ = 0;
  bool altNumRaw_ = false;
  bool ignoreNextChar_ = false;
  bool altHeld_ = false;
  int16_t numpadValue_ = 0;
  int32_t numpadDigits_ = 0;
  bool waiting_ = false;
};

// The program's one gate: created by EventGateCreate (which also loads the
// key conversion), registered as the kernel's input gate, freed by
// EventGateFree. nullptr before and after.
TEventGate* EventGate();
TEventGate* EventGateCreate();
void EventGateFree();
