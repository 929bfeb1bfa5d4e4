// The input gate: feeding operations, key translation and the message loops.

#include "shell/eventgate.h"

#include "shell/cmdtext.h"
#include "kernel/base/eventqueue.h"
#include "shell/keyconv.h"
#include "kernel/base/globals.h"

namespace {

// Turns key, mouse, window and timer input into kernel events and runs the message loops that wait
// for them. RunLoop sets two masks: deliver_ selects the input classes that are queued, stop_
// those that end a wait. The handlers, called while messages are dispatched, record what they did
// in delivered_ and stopped_, and the loop tests both after each message. ReadKey, KeyPressed and
// CheckBreak run the same loop but take their answer from the last-key fields. The program's
// single gate is held here.
TEventGate* gGate = nullptr;

// Menu command identifiers of the fixed sequences, in the order the kernel
// reads them.
constexpr int32_t kIdBreak = 32893;
constexpr int32_t kIdF1 = 32781, kIdF5 = 32785;
constexpr int32_t kIdShiftF6 = 32796, kIdShiftF9 = 32799, kIdShiftF10 = 32800;

void QueueKeyEvent(int16_t shift, int16_t code) {
  TInputEvent e;
  EventInit(e, kEvKey, 1);
  e.SetWord(0, shift);
  e.SetWord(1, code);
  EventQueuePut(InputEventQueue(), e);
}

}  // namespace

TEventGate::TEventGate() = default;

TEventGate::~TEventGate() {
  // Withdraws the registration only if it is still this gate's, so another gate installed since
  // then stays in place.
  if (KernelInputGate() == this) SetKernelInputGate(nullptr);
}

// ---- State --------------------------------------------------------------------

int16_t TEventGate::ShiftState() {
  // The bits add up: Shift and Ctrl with Num Lock on give 2 + 4 + 32 = 38.
  if (!kbd_) return 0;
  int16_t s = 0;
  if (kbd_->ShiftDown()) s |= 2;
  if (kbd_->CtrlDown()) s |= 4;
  if (kbd_->AltDown()) s |= 8;
  if (kbd_->ScrollLock()) s |= 16;
  if (kbd_->NumLock()) s |= 32;
  if (kbd_->CapsLock()) s |= 64;
  return s;
}

int16_t TEventGate::ButtonCode(int button, uint8_t shift) {
  int16_t code;
  switch (button) {
    case kMbLeft: code = 1; break;
    case kMbMiddle: code = 2; break;
    case kMbRight: code = 3; break;
    default: return 0;
  }
  // Shift wins over Ctrl, and Ctrl counts for the left button only: left 1, with Shift 5, with
  // Ctrl 9, but Ctrl with the right button stays 3.
  if (shift & kShiftShift) code += 4;
  else if ((shift & kShiftCtrl) && code == 1) code += 8;
  return code;
}

// ---- Keys -----------------------------------------------------------------------

void TEventGate::DeliverKey(int16_t code, int16_t shift, bool markStop) {
  // Recorded whatever the masks say, because ReadKey and KeyPressed wait with nothing to deliver
  // and read the key from here.
  lastKey_ = code;
  lastKeyShift_ = shift;
  if (deliver_ & kIcKeys) {
    QueueKeyEvent(shift, code);
    delivered_ |= kIcKeys;
  }
  if (markStop && (stop_ & kIcKeys)) stopped_ |= kIcKeys;
}

// Returns 1 when the key gave a key code, 2 when it was only a digit gathered for an Alt number, 0
// when it gave neither. KeyDown and InjectKey depend on these values.
int TEventGate::TranslateKey(uint16_t vk, uint8_t shift) {
  if (vk == kVkMenu) altHeld_ = true;
  TVkConversion conv;
  ConvertVirtualKey(vk, shift, conv);
  int result = 0;
  if (conv.digit >= 0 && altHeld_) {
    // Digits 0, 6, 5 build 0, 6, 65 with a count of 3; the count keeps the leading zero
    // significant.
    numpadValue_ = int16_t(numpadValue_ * 10 + conv.digit);
    ++numpadDigits_;
    result = 2;
  }
  if (conv.code == 0) return result;
  const int16_t code = conv.code;
  lastKey_ = code;
  lastKeyShift_ = conv.bits;
  const bool interrupt = IsInterruptKeyCode(code), cursor = IsCursorKeyCode(code);
  // Must come before the key is queued: input typed ahead is dropped, and the interrupt key's own
  // event survives.
  if (interrupt) EventQueueClear(InputEventQueue());
  if (deliver_ & kIcKeys) {
    QueueKeyEvent(conv.bits, code);
    delivered_ |= kIcKeys;
  }
  if (stop_ == 0) return 1;
  // Interrupt and cursor keys set only their own stop bits below, so a caller can tell from
  // stopped_ which class ended the wait.
  if ((stop_ & kIcKeys) && !interrupt && !cursor) stopped_ |= kIcKeys;
  if ((stop_ & kIcInterruptKeys) && interrupt) {
    lastInterruptKey_ = code;
    lastInterruptKeyShift_ = conv.bits;
    stopped_ |= kIcInterruptKeys;
  }
  if ((stop_ & kIcCursorKeys) && cursor) {
    lastCursorKey_ = code;
    lastCursorKeyShift_ = conv.bits;
    stopped_ |= kIcCursorKeys;
  }
  return 1;
}

bool TEventGate::AltReleased(uint16_t vk) {
  if (vk != kVkMenu) return false;
  bool result = false;
  // At least three digits are needed: Alt with 065 gives 65, Alt with 65 gives nothing, and 300 is
  // out of range.
  if (altHeld_ && numpadDigits_ >= 3 && numpadValue_ >= 1 && numpadValue_ <= 255) {
    if (altNumRaw_) DeliverKey(numpadValue_, ShiftState(), true);
    else PutChar(static_cast<unsigned char>(numpadValue_));
    result = true;
  }
  // Cleared even when the number was rejected, so the next Alt sequence starts from zero.
  altHeld_ = false;
  numpadValue_ = 0;
  numpadDigits_ = 0;
  return result;
}

// A key handled here may be followed by a character message for the same stroke; the flag makes
// KeyPress skip it, so the key is not delivered twice.
void TEventGate::KeyDown(uint16_t vk, uint8_t shift) { ignoreNextChar_ = TranslateKey(vk, shift) != 0; }

void TEventGate::KeyUp(uint16_t vk, uint8_t) {
  AltReleased(vk);
  ignoreNextChar_ = false;
}

void TEventGate::KeyPress(unsigned char ansiChar) {
  if (!ignoreNextChar_) PutChar(ansiChar);
  ignoreNextChar_ = false;
}

void TEventGate::PutChar(unsigned char ansiChar) { DeliverKey(CharToKey(ansiChar), ShiftState(), true); }

void TEventGate::PutKeyCode(int16_t code) { DeliverKey(code, 0, true); }

// Plays press and release in one call, so an injected Alt is released at once. A digit gathered
// for an Alt number does not count as a key in the result.
bool TEventGate::InjectKey(uint16_t vk, uint8_t shift) {
  const bool key = TranslateKey(vk, shift) == 1;
  AltReleased(vk);
  return key;
}

// ---- Mouse ----------------------------------------------------------------------

void TEventGate::MouseButtonEvent(int button, uint8_t shift, int16_t x, int16_t y, int16_t code) {
  mouseX_ = x;
  // Window rows count from the top, the kernel's from the bottom: with height 600, row 100 becomes
  // 500.
  mouseY_ = int16_t(windowHeight_ - y);
  mouseButton_ = ButtonCode(button, shift);
  mouseShift_ = ShiftState();
  if (deliver_ & kIcMouseButtons) {
    TInputEvent e;
    EventInit(e, kEvButton, code);
    e.SetWord(0, mouseShift_);
    e.SetWord(1, mouseButton_);
    e.SetWord(2, mouseX_);
    e.SetWord(3, mouseY_);
    EventQueuePut(InputEventQueue(), e);
    delivered_ |= kIcMouseButtons;
  }
  if (stop_ & kIcMouseButtons) stopped_ |= kIcMouseButtons;
}

void TEventGate::MouseDown(int button, uint8_t shift, int16_t x, int16_t y) {
  MouseButtonEvent(button, shift, x, y, 2);
}

void TEventGate::MouseUp(int button, uint8_t shift, int16_t x, int16_t y) {
  MouseButtonEvent(button, shift, x, y, 1);
}

void TEventGate::MouseMove(uint8_t, int16_t x, int16_t y) {
  mouseX_ = x;
  mouseY_ = int16_t(windowHeight_ - y);
  mouseButton_ = 0;
  mouseShift_ = 0;
  if (deliver_ & kIcMouseMoves) {
    TInputEvent e;
    EventInit(e, kEvMove, 1);
    e.SetWord(0, mouseX_);
    e.SetWord(1, mouseY_);
    EventQueuePut(InputEventQueue(), e);
    delivered_ |= kIcMouseMoves;
  }
  if (stop_ & kIcMouseMoves) stopped_ |= kIcMouseMoves;
}

void TEventGate::MouseLeave() {
  if (!(deliver_ & kIcMouseMoves)) return;
  TInputEvent e;
  EventInit(e, kEvMove, 2);
  EventQueuePut(InputEventQueue(), e);
  delivered_ |= kIcMouseMoves;
}

// ---- Window input and timer ---------------------------------------------------------

void TEventGate::PostMenuKeys(int kind) {
  if (!(deliver_ & kIcWindow)) return;
  // Reading order; pushed from the last to the first.
  static const int32_t kClose[] = {kIdBreak, kIdShiftF10, kIdShiftF9, kIdF1, kIdF5};
  static const int32_t kOpenSaved[] = {kIdBreak, kIdShiftF10, kIdShiftF6, kIdF1, kIdF5};
  static const int32_t kOpen[] = {kIdBreak, kIdShiftF10, kIdShiftF6, kIdF1, kIdF1, kIdF5};
  const int32_t* ids = nullptr;
  int n = 0;
  switch (kind) {
    case 2: ids = kClose; n = 5; break;
    case 7: ids = kOpenSaved; n = 5; break;
    case 8: ids = kOpen; n = 6; break;
    default: break;
  }
  // An unknown kind leaves n at 0 and pushes nothing, yet the line below still marks window input
  // as delivered and so ends the loop.
  for (int i = n - 1; i >= 0; --i) KeyBufUnget(MapMenuCommand(ids[i]));
  delivered_ |= kIcWindow;
}

void TEventGate::PostCommandText(const std::string& text) {
  if (!(deliver_ & kIcWindow)) return;
  std::string t = text.substr(0, 255);
  // The prefix counts towards the 255 characters, so a text of full length loses its last one.
  if (KernelGlobals && KernelGlobals->EscLevel < 2) t = ("A" + t).substr(0, 255);
  CommandTextRun(t);
  delivered_ |= kIcWindow;
}

void TEventGate::PostResize(int16_t value) {
  if (deliver_ & kIcWindow) {
    TInputEvent e;
    EventInit(e, kEvWindow, 10);
    e.SetWord(4, value);
    EventQueuePut(InputEventQueue(), e);
    delivered_ |= kIcWindow;
  }
  if (stop_ & kIcWindow) stopped_ |= kIcWindow;
}

void TEventGate::TimerTick(int32_t value) {
  if (!(deliver_ & kIcTimer)) return;
  TEventQueue& q = InputEventQueue();
  int16_t slot;
  TInputEvent e;
  // Ticks are merged: while a timer event is still queued its count is raised, so a slow reader
  // finds one event. A value of 1 followed by two more ticks reads 3. delivered_ is not set, so a
  // tick alone does not end a loop.
  if (EventQueueFind(q, kEvTimer, 1, slot) && EventQueueGetSlot(q, slot, e)) {
    e.SetLong(0, e.Long(0) + 1);
    EventQueueSetSlot(q, slot, e);
    return;
  }
  EventInit(e, kEvTimer, 1);
  e.SetLong(0, value);
  EventQueuePut(q, e);
}

// ---- Waiting ------------------------------------------------------------------------

void TEventGate::RunLoop(uint16_t deliver, uint16_t stop, bool block, bool breakPoll) {
  deliver_ = deliver;
  stop_ = stop;
  delivered_ = 0;
  stopped_ = 0;
  // Saved and restored so that a loop run from inside a waiting one does not end the outer wait's
  // waiting state.
  const bool wasWaiting = waiting_;
  if (block) waiting_ = true;
  // Without a pump the loop is skipped and both result masks stay 0, which makes ReadKey return 0
  // instead of hanging.
  while (pump_) {
    const bool more = block ? pump_->WaitAndDispatch() : breakPoll ? pump_->PollDispatch() : pump_->PeekAndDispatch();
    if (!more) break;  // quit message, or nothing waiting
    if (delivered_ != 0 || stopped_ != 0) break;
  }
  waiting_ = wasWaiting;
}

void TEventGate::WaitEvents(uint16_t deliver, uint16_t stop) { RunLoop(deliver, stop, true); }

void TEventGate::PumpEvents(uint16_t deliver, uint16_t stop) { RunLoop(deliver, stop, false); }

void TEventGate::PumpAll(bool block) {
  if (block) WaitEvents(kIcAll, 0);
  else PumpEvents(kIcAll, 0);
}

int16_t TEventGate::ReadKey() {
  lastKey_ = 0;
  WaitEvents(0, kIcWindow | kIcKeys | kIcCursorKeys | kIcInterruptKeys);
  if (stopped_ & kIcInterruptKeys) return lastInterruptKey_;
  if (stopped_ & kIcCursorKeys) return lastCursorKey_;
  // A resize also ends the wait; lastKey_ was cleared at the start, so the result is then 0 unless
  // a key was recorded too.
  if (stopped_ & (kIcWindow | kIcKeys)) return lastKey_;
  return 0;
}

// Cursor and interrupt keys do not stop this loop, but they still count, since TranslateKey stores
// them in lastKey_ as well.
bool TEventGate::KeyPressed() {
  lastKey_ = 0;
  PumpEvents(0, kIcWindow | kIcKeys);
  return lastKey_ != 0;
}

int TEventGate::CheckBreak() {
  lastCursorKey_ = 0;
  lastInterruptKey_ = 0;
  RunLoop(kIcWindow | kIcKeys | kIcCursorKeys, kIcCursorKeys | kIcInterruptKeys, false, true);
  // The cursor key is tested first, so it wins if both fields were set. Interrupt keys other than
  // the two below give 0.
  if (lastCursorKey_ != 0) return 3;
  if (lastInterruptKey_ == kKeyCodeEnd) return 1;
  if (lastInterruptKey_ == kKeyCodeDel) return 2;
  return 0;
}

// ---- The program's gate -------------------------------------------------------------

TEventGate* EventGate() { return gGate; }

TEventGate* EventGateCreate() {
  if (!gGate) {
    gGate = new TEventGate();
    LoadKeyConversion();
    SetKernelInputGate(gGate);
  }
  return gGate;
}

// The destructor withdraws the gate from the kernel. Clearing the pointer lets EventGateCreate
// build a new one; pointers obtained earlier are no longer valid.
void EventGateFree() {
  delete gGate;
  gGate = nullptr;
}
