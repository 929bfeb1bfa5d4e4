// Key ring, input waits, break polling, keyboard filter and clock.

#include "kernel/base/keys.h"

#include <chrono>
#include <cstring>
#include <string>

#include "kernel/base/globals.h"
#include "platform/sys/clock.h"

namespace {

constexpr int kRingSlots = 128;

TKernelInputGate* gGate = nullptr;
TKernelMainWindow* gMainWindow = nullptr;

// Pending event and timer.
int16_t gPendingKind = 0, gPendingValue = 0;
int32_t gTimerStart = 0;
TMsecClock gClock = nullptr;

// Keyboard filter state.
struct {
  bool installed = false;
  bool decimalDown = false;  // keypad decimal key is down
  bool endTaken = false;     // End key was released
  bool prevExtended = false; // the previous key carried the extended bit
} gHook;

inline int Wrap(int i) { return i & (kRingSlots - 1); }

void RecomputeWaiting(TKernelGlobals& g) { g.KeysWaiting = g.KeyWrite != g.KeyRead; }

int32_t SystemMsecOfDay() {
  const plat::CalendarTime lt = plat::LocalNow();
  return ((lt.hour * 60 + lt.minute) * 60 + (lt.second > 59 ? 59 : lt.second)) * 1000 + lt.millisecond;
}

bool HandedToGate(uint16_t vk) {
  return vk == kVkBack || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == kVkOem2 ||
         vk == kVkOem4;
}

}  // namespace

// ---------------------------------------------------------------------------
// Key codes

bool IsFnKey(int16_t key) {
  return (key >= kKeyF1 && key <= kKeyF10) || (key >= kKeyShiftF1 && key <= kKeyShiftF10);
}

int16_t FnKeyIndex(int16_t key) {
  if (key >= kKeyF1 && key <= kKeyF10) return int16_t(key - kKeyF1 + 1);
  if (key >= kKeyShiftF1 && key <= kKeyShiftF10) return int16_t(key - kKeyShiftF1 + 11);
  return -1;
}

// ---------------------------------------------------------------------------
// Key ring

int KeyBufCount() {
  if (!KernelGlobals) return 0;
  const TKernelGlobals& g = *KernelGlobals;
  return Wrap(g.KeyWrite - g.KeyRead);
}

bool KeyBufPut(int16_t key) {
  if (!KernelGlobals) return false;
  TKernelGlobals& g = *KernelGlobals;
  // A 128th key would make the write index meet the read index and the ring
  // look empty, losing every key in it: refuse the new key instead.
  if (KeyBufCount() >= kRingSlots - 1) return false;
  const int w = Wrap(g.KeyWrite);
  g.KeyRing[w] = key;
  g.KeyWrite = int16_t(Wrap(w + 1));
  RecomputeWaiting(g);
  return true;
}

bool KeyBufUnget(int16_t key) {
  if (!KernelGlobals) return false;
  TKernelGlobals& g = *KernelGlobals;
  if (KeyBufCount() >= kRingSlots - 1) return false;
  const int r = Wrap(g.KeyRead - 1);
  g.KeyRing[r] = key;
  g.KeyRead = int16_t(r);
  RecomputeWaiting(g);
  return true;
}

int16_t KeyBufGet() {
  if (!KernelGlobals) return 0;
  TKernelGlobals& g = *KernelGlobals;
  // Reading an empty ring would move the read index past the write index
  // and make 127 stale slots look like waiting keys.
  if (g.KeyWrite == g.KeyRead) {
    g.KeysWaiting = 0;
    return 0;
  }
  const int r = Wrap(g.KeyRead);
  const int16_t key = g.KeyRing[r];
  g.KeyRead = int16_t(Wrap(r + 1));
  RecomputeWaiting(g);
  return key;
}

void KeyBufClear() {
  if (!KernelGlobals) return;
  TKernelGlobals& g = *KernelGlobals;
  g.KeyRead = g.KeyWrite;
  g.KeysWaiting = 0;
}

bool KeyBufWaiting() { return KernelGlobals && KernelGlobals->KeysWaiting; }

// ---------------------------------------------------------------------------
// Input gate

void SetKernelInputGate(TKernelInputGate* gate) { gGate = gate; }
TKernelInputGate* KernelInputGate() { return gGate; }

bool KeyAvailable() {
  // The gate first: asking it also lets the waiting window messages run.
  const bool gateKey = gGate && gGate->KeyPressed();
  return gateKey || KeyBufWaiting();
}

int16_t WaitEvent() {
  if (gGate) return gGate->ReadKey();
  return KeyBufWaiting() ? KeyBufGet() : 0;
}

int16_t CheckUserBreak() {
  if (!gGate) return 0;
  const int answer = gGate->PollBreak();
  if (answer == 3 && KernelGlobals && KernelGlobals->RegenMarker == 1) KernelGlobals->RegenMarker = 2;
  switch (answer) {
    case 1: return 1;
    case 2:
    case 3: return -1;
    default: return 0;
  }
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TBreakPoll::TBreakPoll(int intervalMs, TClock clock) : interval_(intervalMs), clock_(clock ? clock : &SteadyMs) {}

bool TBreakPoll::Due() {
  const int64_t now = clock_();
  if (!first_ && now - last_ < interval_) return false;
  first_ = false;
  last_ = now;
  return true;
}

// ---------------------------------------------------------------------------
// Main window

void SetKernelMainWindow(TKernelMainWindow* win) { gMainWindow = win; }
TKernelMainWindow* KernelMainWindow() { return gMainWindow; }

void GetInputText(PStr dst, int cap) {
  std::string text;
  if (gMainWindow && gMainWindow->InputText(text)) StrFromView(dst, cap, text);
}

void GetToolName(char* field8) {
  std::string name;
  if (!gMainWindow || !gMainWindow->ToolName(name)) return;
  const size_t n = name.size() < 8 ? name.size() : 8;
  std::memcpy(field8, name.data(), n);
}

void CrtReset(int16_t kind) {
  if (!gMainWindow) return;
  if (kind == 2) {
    gMainWindow->CrtClearScreen();
    gMainWindow->CrtSetColorScheme(0);
  } else if (kind == 3) {
    gMainWindow->CrtGotoRowCol(0, 0);
  }
}

void CfgSaveAll() {
  if (gMainWindow) gMainWindow->SaveConfiguration();
}

void SignalAlert(int16_t) {}

// ---------------------------------------------------------------------------
// Pending event

void SetPendingEvent(int16_t kind, int16_t value) {
  gPendingKind = kind;
  gPendingValue = value;
}

int16_t GetPendingEvent(int16_t& kind, int16_t& value) {
  kind = gPendingKind;
  value = gPendingValue;
  return value;
}

// ---------------------------------------------------------------------------
// Keyboard filter

int KbdHookKey(const TKbdHookKey& key) {
  if (!gHook.installed) return 0;
  gHook.decimalDown = false;
  gHook.endTaken = false;
  int answer = 0;
  // Without a gate the key could not reach the kernel: leave it to the UI.
  if (gGate && HandedToGate(key.vk) && key.alt && !gHook.prevExtended) {
    if (key.keyUp)
      gGate->KeyUp(key.vk, kShiftAlt);
    else
      gGate->KeyDown(key.vk, kShiftAlt);
    answer = 1;
  }
  if (key.vk == kVkDecimal) gHook.decimalDown = !key.keyUp;
  if (key.vk == kVkEnd) gHook.endTaken = key.keyUp;
  gHook.prevExtended = key.extended;
  return answer;
}

int KbdHookKeyData(uint16_t vk, uint32_t keyData) {
  return KbdHookKey(TKbdHookKey{vk, (keyData >> 31) & 1u ? true : false, (keyData >> 29) & 1u ? true : false,
                                (keyData >> 24) & 1u ? true : false});
}

void KbdHookInstall() {
  if (gHook.installed) return;
  gHook = {};
  gHook.installed = true;
}

void KbdHookRemove() { gHook = {}; }

bool KbdHookInstalled() { return gHook.installed; }

bool NumpadDecimalDown() { return gHook.decimalDown; }

bool EndKeyTaken() {
  const bool taken = gHook.endTaken;
  gHook.endTaken = false;
  return taken;
}

// ---------------------------------------------------------------------------
// Clock

void SetMsecClock(TMsecClock clock) { gClock = clock; }

int32_t MsecOfDay() { return gClock ? gClock() : SystemMsecOfDay(); }

void StartTimer() { gTimerStart = MsecOfDay(); }

int32_t Elapsed() {
  int32_t d = MsecOfDay() - gTimerStart;
  if (d < 0) d += kMsecPerDay;  // the clock passed midnight
  return d > 0 ? d - 1 : d;
}

void Delay(int32_t n) {
  // Sums the clock's steps, each taken across midnight, so that a delay
  // that passes midnight (or lasts longer than a day) still ends in time.
  StartTimer();
  int32_t prev = gTimerStart;
  int64_t total = 0;
  while (!(n < (total > 0 ? total - 1 : total))) {
    const int32_t now = MsecOfDay();
    int32_t step = now - prev;
    if (step < 0) step += kMsecPerDay;
    total += step;
    prev = now;
  }
}
