#pragma once
// Key codes, the kernel's key ring, waiting for input and polling for a user
// break, the keyboard filter that lets Alt combinations reach the kernel, and
// the millisecond clock.
//
// The kernel reads input as 16-bit key codes. The input gate (the shell's
// event gate) and the main window are reached through the two interfaces
// below, which the shell implements and registers at start; until then the
// kernel sees only its own key ring and no panels.
//
// Everything here runs in the GUI thread.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

// ---- Key codes --------------------------------------------------------------
constexpr int16_t kKeyF1 = 315;        // F1..F10 are 315..324
constexpr int16_t kKeyF2 = 316;
constexpr int16_t kKeyF3 = 317;
constexpr int16_t kKeyF4 = 318;
constexpr int16_t kKeyF5 = 319;
constexpr int16_t kKeyF6 = 320;
constexpr int16_t kKeyF7 = 321;
constexpr int16_t kKeyF8 = 322;
constexpr int16_t kKeyF9 = 323;
constexpr int16_t kKeyF10 = 324;
constexpr int16_t kKeyShiftF1 = 340;   // Shift+F1..Shift+F10 are 340..349
constexpr int16_t kKeyShiftF2 = 341;
constexpr int16_t kKeyShiftF3 = 342;
constexpr int16_t kKeyShiftF4 = 343;
constexpr int16_t kKeyShiftF5 = 344;
constexpr int16_t kKeyShiftF6 = 345;
constexpr int16_t kKeyShiftF7 = 346;
constexpr int16_t kKeyShiftF8 = 347;
constexpr int16_t kKeyShiftF9 = 348;
constexpr int16_t kKeyShiftF10 = 349;
constexpr int16_t kKeyBreak = 335;     // the break poll's "stop" key
constexpr int16_t kKeyBreakAlt = 339;  // the break poll's second break key
// The cursor and editing keys (the break keys are End and Del).
constexpr int16_t kKeyHome = 327;
constexpr int16_t kKeyUp = 328;
constexpr int16_t kKeyPgUp = 329;
constexpr int16_t kKeyLeft = 331;
constexpr int16_t kKeyRight = 333;
constexpr int16_t kKeyEnd = 335;
constexpr int16_t kKeyDown = 336;
constexpr int16_t kKeyPgDn = 337;
constexpr int16_t kKeyIns = 338;
constexpr int16_t kKeyDel = 339;

bool IsFnKey(int16_t key);       // 315..324 and 340..349
int16_t FnKeyIndex(int16_t key);  // 1..10, 11..20 for Shift, -1 otherwise

// ---- Key ring (128 slots in the kernel state, at most 127 keys) -------------
// A key put into a full ring is refused (false): the ring keeps what it holds.
bool KeyBufPut(int16_t key);
// Puts the key back so that it is read next; refused (false) when full.
bool KeyBufUnget(int16_t key);
// The next key; call only when KeyBufWaiting. An empty ring gives 0 and
// stays empty.
int16_t KeyBufGet();
void KeyBufClear();
bool KeyBufWaiting();
// Number of keys in the ring.
int KeyBufCount();

// ---- The input gate ---------------------------------------------------------
// Shift state handed to the gate with a key.
enum : uint8_t { kShiftShift = 1, kShiftAlt = 2, kShiftCtrl = 4 };

class TKernelInputGate {
 public:
  virtual ~TKernelInputGate() = default;
  // Handles the waiting window messages; true when a key event arrived.
  virtual bool KeyPressed() = 0;
  // Runs the message loop until a key (or cursor or page key) event arrives;
  // its kernel key code.
  virtual int16_t ReadKey() = 0;
  // Handles the waiting messages without waiting: 1 a key event with code
  // 335 arrived, 2 one with code 339, 3 an event of the gate's class 32
  // (wins over the keys), else 0.
  virtual int PollBreak() = 0;
  // A virtual key with a shift state, to be turned into kernel key events.
  virtual void KeyDown(uint16_t vk, uint8_t shift) = 0;
  virtual void KeyUp(uint16_t vk, uint8_t shift) = 0;
};

// The gate the kernel uses (nullptr: none). The caller keeps it alive.
void SetKernelInputGate(TKernelInputGate* gate);
TKernelInputGate* KernelInputGate();

// True when the gate reports a waiting key or the key ring holds one.
bool KeyAvailable();
// Waits in the gate's message loop for a key and gives its code. Without a
// gate: the next key of the ring, or 0 when there is none.
int16_t WaitEvent();
// Polls for a break without waiting: 1 (break key 335), -1 (key 339 or an
// event of class 32), 0 none. For class 32 a running regeneration is marked
// as interrupted (regeneration marker 1 -> 2).
int16_t CheckUserBreak();

// A break poll for long runs that poll after every item. Asking the gate
// runs the window's message loop, which costs far more than one item of a
// run: the run asks through one of these instead, which asks the gate on
// its first call and later only when `intervalMs` have passed since it last
// did; the calls between read the steady clock and nothing else. The break
// key then stops a run within the interval (plus one item).
constexpr int kBreakPollMs = 25;

class TBreakPoll {
 public:
  // Milliseconds of a steady clock (nullptr: the system's steady clock).
  using TClock = int64_t (*)();
  explicit TBreakPoll(int intervalMs = kBreakPollMs, TClock clock = nullptr);
  // True when the interval has passed since the last time this said true
  // (and on the first call); the moment is then the last one.
  bool Due();
  // CheckUserBreak() when due, else 0.
  int16_t Poll() { return Due() ? CheckUserBreak() : int16_t(0); }

 private:
  int interval_;
  TClock clock_;
  int64_t last_ = 0;
  bool first_ = true;
};

// Milliseconds of the system's steady clock.
int64_t SteadyMs();

// ---- The main window's panels, the text console and the settings writer ----
class TKernelMainWindow {
 public:
  virtual ~TKernelMainWindow() = default;
  // The current text of the input panel; false when there is no input panel.
  virtual bool InputText(std::string& text) = 0;
  // The name shown by the tools toolbar; false when there is none.
  virtual bool ToolName(std::string& name) = 0;
  // Text console: repaint, colour scheme, cursor.
  virtual void CrtClearScreen() = 0;
  virtual void CrtSetColorScheme(int scheme) = 0;
  virtual void CrtGotoRowCol(int row, int col) = 0;
  // Writes the kernel settings to the configuration file.
  virtual void SaveConfiguration() = 0;
};

void SetKernelMainWindow(TKernelMainWindow* win);
TKernelMainWindow* KernelMainWindow();

// dst := the input panel's text (cut at cap); untouched without a panel.
void GetInputText(PStr dst, int cap = 255);
// Up to the first 8 characters of the tools toolbar's name into the
// 8-character field (the rest of the field is left as it is); nothing
// without a toolbar.
void GetToolName(char* field8);
// Kind 2: the console is repainted and colour scheme 0 selected; kind 3: the
// console cursor goes to row 0, column 0; other kinds nothing.
void CrtReset(int16_t kind);
// Writes the kernel settings to the configuration file.
void CfgSaveAll();
// A hook beside error messages; it has no effect.
void SignalAlert(int16_t code);

// ---- Pending event ----------------------------------------------------------
void SetPendingEvent(int16_t kind, int16_t value);
int16_t GetPendingEvent(int16_t& kind, int16_t& value);

// ---- Keyboard filter ----------------------------------------------------------
// The user-interface layer calls KbdHookKey for every key press and release
// of the GUI thread while the filter is installed, with the key in Windows
// virtual-key numbering. An Alt combination of Backspace, 0..9, A..Z, VK 191
// or VK 219 (unless the previous key was an extended one) goes to the input
// gate as KeyDown/KeyUp with the shift state Alt and is swallowed: the
// answer is 1 and the UI layer must not process the key further. Every
// other key gets 0.
constexpr uint16_t kVkBack = 8;
constexpr uint16_t kVkEnd = 35;
constexpr uint16_t kVkDecimal = 110;
constexpr uint16_t kVkOem2 = 191;
constexpr uint16_t kVkOem4 = 219;

struct TKbdHookKey {
  uint16_t vk;     // virtual key
  bool keyUp;      // release (bit 31 of the key data)
  bool alt;        // Alt is down (bit 29)
  bool extended;   // an extended key (bit 24)
};

int KbdHookKey(const TKbdHookKey& key);
// The same from the key data word of a key message (bits 24, 29, 31).
int KbdHookKeyData(uint16_t vk, uint32_t keyData);

void KbdHookInstall();
void KbdHookRemove();
bool KbdHookInstalled();
bool NumpadDecimalDown();  // the keypad decimal key is down
bool EndKeyTaken();        // an End key release was seen; cleared by reading

// ---- Clock ------------------------------------------------------------------
constexpr int32_t kMsecPerDay = 86400000;

// Milliseconds since midnight, local time (0..86,399,999).
int32_t MsecOfDay();
void StartTimer();
// MsecOfDay minus the start mark (taken across midnight), minus 1 when that
// difference is positive.
int32_t Elapsed();
// Busy-waits until more than n milliseconds have passed (across midnight too).
void Delay(int32_t n);

// The clock behind MsecOfDay (nullptr: the local time of the system).
using TMsecClock = int32_t (*)();
void SetMsecClock(TMsecClock clock);
