// Numbered messages and texts on the prompt line, info panel and status
// display, through the main window's panel port.
#include "kernel/base/infoprompt.h"

#include <cstring>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/strings.h"

namespace {
// Borrowed pointer, never deleted here. It is null until SetInfoPromptPort is called, so each use
// tests it first.
TInfoPromptPort* gPort = nullptr;
// Stays pending from NoteStoreFault until ReportAddFailed uses it up.
Str255 gStoreFault;
TInfoViewState gViewState;
uint32_t gPromptSerial = 0;

// Entity kind words of ShowEntTypeInfo, by kind 0..35 (0: none).
constexpr int16_t kKindWord[36] = {
    5458, 5293, 5295, 5256, 5294, 5018, 5296, 5258, 5135, 5257, 5259, 5297,
    6800, 5091, 5089, 5269, 5092, 5211, 5408, 5095, 5212, 5093, 5090, 5180,
    5213, 5249, 5636, 5458, 5288, 5364, 5458, 5839, 5836, 5837, 5838, 5854,
};
// Slots 0, 27 and 30 of the table hold this same number, so those kinds read like one outside the
// table.
constexpr int16_t kKindWordOther = 5458;

// The info line's last text through these forwarders and its owner.
struct TInfoOwnerState {
  int16_t owner = 0;
  uint32_t serial = 0;
  Str255 text;
} gInfo;
}  // namespace

void SetInfoPromptPort(TInfoPromptPort* port) { gPort = port; }
TInfoPromptPort* InfoPromptPort() { return gPort; }

// Owner 0 also takes the line from its previous owner, whose later ClearInfoOwnedBy then returns
// at once.
void ShowInfoText(PCStr text) { ShowOwnedInfoText(0, text); }

// Owner, serial and text are recorded before the port is tested, so they move on even when nothing
// is shown. The kept copy is what ClearInfoOwnedBy later compares with the panel.
void ShowOwnedInfoText(int16_t owner, PCStr text) {
  gInfo.owner = owner;
  ++gInfo.serial;
  StrFromView(gInfo.text, Str255::cap, StrView(text));
  if (gPort) gPort->ShowInfoText(text);
}

int16_t InfoOwner() { return gInfo.owner; }
uint32_t InfoSerial() { return gInfo.serial; }

void ClearInfoOwnedBy(int16_t owner) {
  if (owner == 0 || gInfo.owner != owner) return;
  // Ownership is given up before the panel is checked, so a second call with the same owner does
  // nothing, even if this one leaves a foreign text standing.
  gInfo.owner = 0;
  // Another path (the command loop's own texts) may have written the panel
  // since: only the owner's text itself is taken away.
  if (!gPort || !gPort->InfoShows(gInfo.text)) return;
  Str255 empty;
  // Going through ShowInfoText keeps the record in step: the serial moves on and the stored text
  // becomes empty.
  ShowInfoText(empty);
}
void ShowPromptText(PCStr text) {
  ++gPromptSerial;
  if (gPort) gPort->ShowPromptText(text);
}
uint32_t PromptSerial() { return gPromptSerial; }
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
  // The BusyCursor test keeps a second call from saving the hourglass itself as the cursor to
  // restore. Calls are not counted: one BusyCursorOff ends any number of BusyCursorOn calls.
  if (!gPort || !KernelGlobals || KernelGlobals->BusyCursor) return;
  KernelGlobals->BusyCursorPrev = gPort->ScreenCursor();
  KernelGlobals->BusyCursor = 1;
  gPort->SetScreenCursor(kCursorBusy);
}

void BusyCursorOff() {
  if (!KernelGlobals || !KernelGlobals->BusyCursor) return;
  // The flag is cleared even without a port, so a later BusyCursorOn can work again.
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

// The sum is made in int because a large n would leave the 16-bit range: 32767 gives 37767.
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

void NoteStoreFault(PCStr text) { StrAssign(text, gStoreFault, 255); }
PCStr StoreFaultNoted() { return gStoreFault; }

void ReportAddFailed() {
  Str255 t;
  GetMsgText(kMsgAddFailed, t, 255);
  if (gStoreFault.len() > 0) {
    // "cannot add: no room" alone reads as the drawing being full; the
    // store's own reason (a full disk, its folder) is what the user mends.
    MsgAddChar(t, 255, ':');
    MsgAddChar(t, 255, ' ');
    StrAppend(t, 255, gStoreFault);
    // Emptied once used, so the reason appears in one report only and is not attached to a later,
    // unrelated failure.
    gStoreFault = std::string_view();
  }
  ShowInfoText(t);
  SignalAlert(4);
  SignalAlert(4);
}

int16_t EntKindWordMsg(int16_t kind) {
  // Kind 35 is the last one looked up. Negative kinds and 36 upwards never index the table.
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

// The word after the count in its Czech form: " prvek" after 1 (132),
// " prvky" after 2 to 4 (8931), message 5149 " prvků" after any other count
// ("2 prvků" was wrong Czech).
void ShowCountInfo(int16_t count) {
  Str255 t;
  LongIntToStr(count, t, 255);
  MsgAddPlural(t, 255, count, 132, 8931, kMsgCountSuffix);
  ShowInfoText(t);
}

void ToggleSwitchMsg(uint8_t& sw, int16_t a, int16_t b) {
  const uint8_t old = sw;
  // Only bit 0 changes and the other bits stay: 0 becomes 1 and 1 becomes 0, but 2 becomes 3.
  // ToggleInfoMsg differs, as it turns any nonzero value into 0.
  sw = uint8_t(sw ^ 1);
  ShowInfoMsg(old != 1 ? a : b);
}

TInfoViewState& InfoViewState() { return gViewState; }

// The upper limit is applied last, so 36 wins even if MinCount is set higher. With the default
// minimum, 2 becomes 3 and 40 becomes 36.
void ClampCount36(int16_t& v) {
  if (v < gViewState.MinCount) v = gViewState.MinCount;
  if (v > 36) v = 36;
}

// For n from 0 up the mode stays in 1..128: 0 gives 1, 127 gives 128, and 128 gives 1 again.
void SetViewStateMode(int16_t n) { gViewState.Mode = int16_t(n % 128 + 1); }

// ---- Prompt and info lines of the commands ----

namespace {
// Without KernelGlobals nothing counts as quiet. Only PromptMsg and InfoMsg ask; toggles, counts
// and errors are shown regardless.
bool Quiet() { return KernelGlobals && KernelGlobals->QuietMsgs; }

// The count and its words in the Czech forms: 1 prvek vybrán, 2 to 4 prvky
// vybrány, 0 and 5 or more prvků vybráno. The plain rule (132 for one, 133
// for any other count, then 134 or 1608) gives "1 prvek vybráno" and "2
// prvků vybráno", which is wrong Czech: the forms for 1 and for 2 to 4 have
// messages of their own, and 132, 133, 134 and 1608 keep their places.
constexpr int16_t kMsgElemOne = 132, kMsgElemMany = 133, kMsgElemFew = 8931;
constexpr int16_t kMsgSelectedMany = 134, kMsgSelectedOne = 8932, kMsgSelectedFew = 8933;
constexpr int16_t kMsgAgainMany = 1608, kMsgAgainOne = 8934, kMsgAgainFew = 8935;

// Appends without clearing, which lets ShowCountPairMsg put its second count behind the first. The
// caller starts with an empty text.
void AddCount(PStr t, int32_t n) {
  MsgAddLongInt(t, 255, n);
  MsgAddPlural(t, 255, n, kMsgElemOne, kMsgElemFew, kMsgElemMany);
}
}  // namespace

void PromptMsg(int16_t n) {
  if (Quiet()) return;
  Str255 t;
  MsgSet(t, 255, n);
  ShowPromptText(t);
}

void InfoMsg(int16_t n) {
  if (Quiet()) return;
  Str255 t;
  MsgSet(t, 255, n);
  // The owner is n as passed, not the number of the message it resolves to, so ClearInfoOwnedBy
  // needs the same n.
  ShowOwnedInfoText(n, t);
}

void SetPromptText(PCStr text) { ShowPromptText(text); }

void ToggleInfoMsg(uint8_t& var, int16_t a, int16_t b) {
  var = var ? 0 : 1;
  Str255 t;
  MsgSet(t, 255, var ? a : b);
  ShowInfoText(t);
}

void ShowCountMsg(int32_t n) {
  Str255 t;
  AddCount(t, n);
  MsgAddPlural(t, 255, n, kMsgSelectedOne, kMsgSelectedFew, kMsgSelectedMany);
  ShowOwnedInfoText(kInfoOwnerCount, t);
}

// For a = 1 and b = 5 the line is 1, messages 132 and 8932, three blanks, then 5, messages 133 and
// 1608. It shares its owner with ShowCountMsg, so one clear serves both.
void ShowCountPairMsg(int32_t a, int32_t b) {
  Str255 t;
  AddCount(t, a);
  MsgAddPlural(t, 255, a, kMsgSelectedOne, kMsgSelectedFew, kMsgSelectedMany);
  MsgAddStr(t, 255, "   ");
  AddCount(t, b);
  MsgAddPlural(t, 255, b, kMsgAgainOne, kMsgAgainFew, kMsgAgainMany);
  ShowOwnedInfoText(kInfoOwnerCount, t);
}

// Waiting events are used up first, so a key pressed earlier cannot end the wait. The quiet flag
// may suppress the prompt, but the wait still takes place.
void WaitForKeyWithMsg(uint8_t flag) {
  while (KeyAvailable()) WaitEvent();
  uint8_t saved = 0;
  if (KernelGlobals) {
    saved = KernelGlobals->PreviewActive;
    KernelGlobals->PreviewActive = flag;
  }
  PromptMsg(kMsgPressAnyKey);
  WaitEvent();
  if (KernelGlobals) KernelGlobals->PreviewActive = saved;
}

// The sign is dropped; the low byte is the error class and the next byte the drive, 0 being A.
// Code 258 (0x0102) gives class 2 and drive 1: message 1761, the letter B, then message 924.
void DeviceErrorText(int16_t code, PStr out, int cap) {
  const int v = code < 0 ? -code : code;
  const int cls = v & 0xFF, drive = (v >> 8) & 0xFF;
  MsgSet(out, cap, int16_t(cls <= 12 ? 1759 + cls : 1770));
  MsgAddChar(out, cap, (unsigned char)('A' + drive));
  MsgAdd(out, cap, 924);
}

// The size of the code picks the family: above 4096 a device error, above 2048 a second group,
// from 1 a file error. The sign only decides how the name appears: negative device codes append
// it, and negative file codes show it without quotes. Code -4354 leaves 258 for DeviceErrorText,
// then adds the name.
void IoErrorText(int16_t code, PCStr name, PStr out, int cap) {
  MsgClear(out, cap);
  const bool neg = code < 0;
  const int c = neg ? -int(code) : code;
  const std::string_view nm = StrView(name);
  if (c > 4096) {
    DeviceErrorText(int16_t(c - 4096), out, cap);
    if (neg) MsgAddStr(out, cap, nm);
  } else if (c > 2048) {
    const int b = c - 2048, l = b & 0xFF;
    // The low byte is tested before the ranges of b because b may carry a drive in its upper byte.
    // Taking off 19 then never borrows from that byte: b = 276 (0x0114) becomes 257, which is
    // class 1 on drive B.
    if (l >= 19 && l <= 31) {
      DeviceErrorText(int16_t(b - 19), out, cap);
      if (neg) MsgAddStr(out, cap, nm);
    } else if (b < 32) {
      // no text
    } else if (b <= 36) {
      // The three ranges map onto consecutive messages: 32..36 to 1702..1706, 50..72 to 1707..1729
      // and 80..88 to 1730..1738.
      MsgSet(out, cap, int16_t(1670 + b));
      MsgAdd(out, cap, 1701);
      MsgAddStr(out, cap, nm);
      MsgAdd(out, cap, 278);
    } else if (b >= 50 && b <= 72) {
      MsgSet(out, cap, int16_t(1657 + b));
    } else if (b >= 80 && b <= 88) {
      MsgSet(out, cap, int16_t(1650 + b));
    } else {
      MsgSet(out, cap, 1731);
    }
  } else if (c >= 1) {
    const std::string q = neg ? std::string(nm) : "\"" + std::string(nm) + "\"";
    switch (c) {
      case 1: MsgSet(out, cap, 120); MsgAddStr(out, cap, q); break;
      // The name comes first here, which relies on out having been cleared at the top.
      case 2: MsgAddStr(out, cap, q); MsgAdd(out, cap, 119); break;
      case 3: MsgSet(out, cap, 1628); MsgAddStr(out, cap, q); break;
      case 4: MsgSet(out, cap, 1526); MsgAddStr(out, cap, q); break;
      case 15: MsgSet(out, cap, 380); MsgAddStr(out, cap, q); break;
      default:
        MsgSet(out, cap, 121);
        MsgAddInt(out, cap, c);
        MsgAdd(out, cap, 122);
        MsgAddStr(out, cap, q);
        MsgAddStr(out, cap, ".");
        break;
    }
  }
}

// A code without a text still replaces the info line and is logged, both with an empty string.
void ShowIoError(int16_t code, PCStr name) {
  Str255 t;
  IoErrorText(code, name, t, 255);
  ShowInfoText(t);
  if (gPort) gPort->WriteLog(t);
}

namespace {
// The name of colour 1..15: the drawing's own, or, while it has none, the
// message file's (601 + colour).
void NamedColour(int16_t colour, char out[8]) {
  // Callers must have checked that colour is 1..15 and KernelGlobals is set. The name is eight raw
  // characters with no terminator.
  std::memcpy(out, KernelGlobals->ColourNames[colour - 1], 8);
  for (int i = 0; i < 8; ++i)
    if (out[i] != ' ' && out[i] != 0) return;
  Str255 t;
  GetMsg(601 + colour, t);
  // Characters of t start at index 1. Shorter messages are filled up with blanks, longer ones cut
  // at eight.
  for (int i = 0; i < 8; ++i) out[i] = i < t.len() ? char(t[i + 1]) : ' ';
}
}  // namespace

void ColorName8(int16_t colour, char out[8]) {
  if (colour >= 1 && colour <= 15 && KernelGlobals) {
    NamedColour(colour, out);
    return;
  }
  std::string t = std::to_string(colour);
  // A 16-bit number takes at most six characters, so this only pads: 40 becomes "40" and six
  // blanks.
  t.resize(8, ' ');
  std::memcpy(out, t.data(), 8);
}

void ColorNameText(int16_t colour, bool trim, PStr out, int cap) {
  MsgClear(out, cap);
  if (colour >= 1 && colour <= 15 && KernelGlobals) {
    char name[8];
    NamedColour(colour, name);
    MsgAddChars(out, cap, name, 8);
  } else {
    MsgAddInt(out, cap, colour);
  }
  // For an all-blank text the search returns npos, and adding 1 wraps it to 0, which leaves an
  // empty result.
  if (trim) StrFromView(out, cap, StrView(out).substr(0, StrView(out).find_last_not_of(' ') + 1));
}

void SetPointInputDefault(uint8_t v) {
  if (KernelGlobals) KernelGlobals->PointInputDefault = v;
}
uint8_t GetPointInputDefault() { return KernelGlobals ? KernelGlobals->PointInputDefault : 0; }

bool IsEditCommandCode(int16_t c) {
  return c == 518 || c == 533 || c == 541 || c == 542 || (c >= 545 && c <= 555) || c == 575 || c == 576;
}

// The line has no owner, so ClearInfoOwnedBy never removes it.
void ShowLengthInfo(PCStr text, float length) {
  Str255 t;
  MsgAddStr(t, 255, StrView(text));
  Str255 len;
  LenToStr(len, length);
  MsgAddStr(t, 255, len.view());
  MsgAddStr(t, 255, ".");
  ShowInfoText(t);
}
