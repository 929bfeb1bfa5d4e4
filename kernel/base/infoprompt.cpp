// Numbered messages and texts on the prompt line, info panel and status
// display, through the main window's panel port.
#include "kernel/base/infoprompt.h"

#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

namespace {
TInfoPromptPort* gPort = nullptr;
TInfoViewState gViewState;

// Entity kind words of ShowEntTypeInfo, by kind 0..35 (0: none).
constexpr int16_t kKindWord[36] = {
    5458, 5293, 5295, 5256, 5294, 5018, 5296, 5258, 5135, 5257, 5259, 5297,
    6800, 5091, 5089, 5269, 5092, 5211, 5408, 5095, 5212, 5093, 5090, 5180,
    5213, 5249, 5636, 5458, 5288, 5364, 5458, 5839, 5836, 5837, 5838, 5854,
};
constexpr int16_t kKindWordOther = 5458;
}  // namespace

void SetInfoPromptPort(TInfoPromptPort* port) { gPort = port; }
TInfoPromptPort* InfoPromptPort() { return gPort; }

void ShowInfoText(PCStr text) {
  if (gPort) gPort->ShowInfoText(text);
}
void ShowPromptText(PCStr text) {
  if (gPort) gPort->ShowPromptText(text);
}
void SetGaugeUsedColour(bool on) {
  if (gPort) gPort->SetGaugeUsedColour(on);
}

void ShowMenuNameText(PCStr text) {
  if (!gPort) return;
  ShortStr<8> name;
  name = StrView(text).substr(0, 8);
  gPort->ShowMenuNameText(name);
}

void ShowStatusText(int16_t place, PCStr text) {
  if (gPort && place >= kStatusLayer && place <= kStatusInfoStop) gPort->ShowStatusText(place, text);
}

void ShowInfoReady() {
  Str255 t;
  GetMsgText(kMsgReady, t, 255);
  ShowInfoText(t);
}

void ShowOnOffMessage(bool flag, int16_t a, int16_t b) {
  Str255 t;
  GetMsgText(flag ? a : b, t, 255);
  ShowInfoText(t);
}

void BusyCursorOn() {
  if (!gPort || !KernelGlobals || KernelGlobals->BusyCursor) return;
  KernelGlobals->BusyCursorPrev = gPort->ScreenCursor();
  KernelGlobals->BusyCursor = 1;
  gPort->SetScreenCursor(kCursorBusy);
}

void BusyCursorOff() {
  if (!KernelGlobals || !KernelGlobals->BusyCursor) return;
  KernelGlobals->BusyCursor = 0;
  if (gPort) gPort->SetScreenCursor(KernelGlobals->BusyCursorPrev);
}

void ReportErrorWait(int16_t n) {
  Str255 t;
  LongIntToStr(n, t, 255);
  MsgAdd(t, 255, kMsgErrorWait);
  ShowInfoText(t);
  if (gPort) {
    gPort->WriteLog(t);
    gPort->WaitInputEvent();
  }
}

void MsgPlus5000Text(int16_t n, PStr dst, int cap) { GetMsgText(int(n) + kMsgOffset5000, dst, cap); }

void ShowPromptMsg(int16_t n) {
  Str255 t;
  MsgPlus5000Text(n, t, 255);
  ShowPromptText(t);
}

void ShowInfoMsg(int16_t n) {
  Str255 t;
  MsgPlus5000Text(n, t, 255);
  ShowInfoText(t);
}

void ReportAddFailed() {
  Str255 t;
  GetMsgText(kMsgAddFailed, t, 255);
  ShowInfoText(t);
  SignalAlert(4);
  SignalAlert(4);
}

int16_t EntKindWordMsg(int16_t kind) {
  if (kind < 1 || kind >= int16_t(sizeof kKindWord / sizeof kKindWord[0])) return kKindWordOther;
  return kKindWord[kind];
}

void ShowEntTypeInfo(int16_t n, int16_t kind) {
  Str255 t;
  MsgPlus5000Text(n, t, 255);
  MsgAdd(t, 255, EntKindWordMsg(kind));
  MsgAdd(t, 255, kMsgKindSuffix);
  ShowInfoText(t);
}

void ShowCountInfo(int16_t count) {
  Str255 t;
  LongIntToStr(count, t, 255);
  MsgAdd(t, 255, kMsgCountSuffix);
  ShowInfoText(t);
}

void ToggleSwitchMsg(uint8_t& sw, int16_t a, int16_t b) {
  const uint8_t old = sw;
  sw = uint8_t(sw ^ 1);
  ShowInfoMsg(old != 1 ? a : b);
}

TInfoViewState& InfoViewState() { return gViewState; }

void ClampCount36(int16_t& v) {
  if (v < gViewState.MinCount) v = gViewState.MinCount;
  if (v > 36) v = 36;
}

void SetViewStateMode(int16_t n) { gViewState.Mode = int16_t(n % 128 + 1); }
