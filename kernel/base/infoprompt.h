#pragma once
// Numbered messages on the main window's prompt line and info panel, the
// report that adding to the drawing failed, entity kind words, message
// toggles and two small view-state setters.
//
// The helpers that take a number n show message n + 5000. The panels are
// reached through TInfoPromptPort, which the main window implements; without
// a port nothing is shown (the helpers still do their other work).

#include <cstdint>

#include "kernel/base/shortstr.h"

class TInfoPromptPort {
 public:
  virtual ~TInfoPromptPort() = default;
  // Info panel (OEM text; the window converts it) and the input panel in prompt mode.
  virtual void ShowInfoText(PCStr text) = 0;
  virtual void ShowPromptText(PCStr text) = 0;
  // Background of the usage gauge: the busy colour when on, white otherwise.
  virtual void SetGaugeUsedColour(bool on) = 0;
  // The debug log line of a reported error.
  virtual void WriteLog(PCStr text) = 0;
  // Waits for the next input event, then shows the ready text again.
  virtual void WaitInputEvent() = 0;
  // The panels below need not exist; a window without them keeps the
  // default bodies (nothing shown).
  // The function-key bar's menu name (at most 8 characters).
  virtual void ShowMenuNameText(PCStr text) { (void)text; }
  // A place of the status display: 0 layer field, 1 measure field, 3 line
  // field, 2 the info panel, 4 the info panel with the stop icon.
  virtual void ShowStatusText(int16_t place, PCStr text) {
    if (place == 2 || place == 4) ShowInfoText(text);
  }
  // The screen cursor's number, and switching to another one.
  virtual int16_t ScreenCursor() { return 0; }
  virtual void SetScreenCursor(int16_t cursor) { (void)cursor; }
  // The coordinate bar shows its display mode anew.
  virtual void RefreshCoordBar() {}
  // The key bar's slots changed: the window rebuilds the changed buttons.
  virtual void RebuildKeyBar() {}
  // The input panel switches to edit mode and shows the edited text with the
  // caret at the 0-based position (ShowPromptText switches it back).
  virtual void ShowInputEdit(PCStr text, int16_t caret) { (void)text; (void)caret; }
  // True when the info panel still shows exactly this text (a window that
  // cannot tell answers false, and nothing it shows is ever cleared).
  virtual bool InfoShows(PCStr text) { (void)text; return false; }
};

// The port the kernel uses (nullptr: none). The caller keeps it alive.
void SetInfoPromptPort(TInfoPromptPort* port);
TInfoPromptPort* InfoPromptPort();

// Forwarders to the port; nothing without one.
void ShowInfoText(PCStr text);

// ---- Who wrote the info line ------------------------------------------------
// A text on the info line belongs to the step that wrote it: a hint shown by
// number (InfoMsg, InfoMsgNumber) is owned by its message number, a count of
// selected elements (ShowCountMsg, ShowCountPairMsg) by kInfoOwnerCount, any
// other text by nobody (0). When the owner's cause is gone it clears the line
// with ClearInfoOwnedBy; a text written since by anyone else stays.
constexpr int16_t kInfoOwnerCount = -32768;
// The text shown with its owner.
void ShowOwnedInfoText(int16_t owner, PCStr text);
int16_t InfoOwner();
// Moves on with every text shown on the info line.
uint32_t InfoSerial();
// Empties the info line when it still shows the owner's text.
void ClearInfoOwnedBy(int16_t owner);
void ShowPromptText(PCStr text);
// Moves on with every text shown on the prompt line.
uint32_t PromptSerial();
void SetGaugeUsedColour(bool on);

// The first 8 characters of the text as the function-key menu name.
void ShowMenuNameText(PCStr text);
// A text in place 0..4 of the status display (see the port); an empty text
// clears the place. Other places show nothing.
void ShowStatusText(int16_t place, PCStr text);
constexpr int16_t kStatusLayer = 0;
constexpr int16_t kStatusMeasure = 1;
constexpr int16_t kStatusInfo = 2;
constexpr int16_t kStatusLine = 3;
constexpr int16_t kStatusInfoStop = 4;
// Message 1008 (the ready text) in the info panel.
void ShowInfoReady();
constexpr int16_t kMsgReady = 1008;
// Message a in the info panel when the flag is set, else message b.
void ShowOnOffMessage(bool flag, int16_t a, int16_t b);

// The hourglass (cursor -11) in place of the screen cursor, which is
// remembered; nothing while the hourglass is already on. BusyCursorOff puts
// the remembered cursor back (nothing while the hourglass is off).
void BusyCursorOn();
void BusyCursorOff();
constexpr int16_t kCursorBusy = -11;

// Error number n, then message 6576, in the info line and the debug log;
// then waits for the next input event.
void ReportErrorWait(int16_t n);

constexpr int16_t kMsgOffset5000 = 5000;
constexpr int16_t kMsgAddFailed = 5041;
constexpr int16_t kMsgCountSuffix = 5149;
constexpr int16_t kMsgKindSuffix = 5291;
constexpr int16_t kMsgErrorWait = 6576;

// The text of message n + 5000 (cut at cap).
void MsgPlus5000Text(int16_t n, PStr dst, int cap);
void ShowPromptMsg(int16_t n);
void ShowInfoMsg(int16_t n);
// Message 5041 in the info panel, then SignalAlert(4) twice. When the store
// noted why it failed (NoteStoreFault), that text follows the message.
void ReportAddFailed();
// A store fault the user can mend (a full disk): its text, shown by the next
// ReportAddFailed; an empty text clears it.
void NoteStoreFault(PCStr text);
// The text noted last (empty when none is pending).
PCStr StoreFaultNoted();
// The message that names an entity kind in ShowEntTypeInfo (5458 for a kind
// without a word of its own).
int16_t EntKindWordMsg(int16_t kind);
// Info panel: message n + 5000, the kind's word, message 5291.
void ShowEntTypeInfo(int16_t n, int16_t kind);
// Info panel: the count as decimal text, then its word in the Czech form
// (132 after 1, 8931 after 2 to 4, 5149 after any other count).
void ShowCountInfo(int16_t count);
// Flips bit 0 of the switch; shows message a + 5000 when the old value was
// not 1, else message b + 5000.
void ToggleSwitchMsg(uint8_t& sw, int16_t a, int16_t b);

// The view-state values the two setters below work on.
struct TInfoViewState {
  int16_t MinCount = 3;  // the least point count of generated outlines
  int16_t Mode = 1;      // the view-state mode word
};
TInfoViewState& InfoViewState();
// Below the minimum count the value becomes the minimum; above 36 it becomes 36.
void ClampCount36(int16_t& v);
// The mode word := (n mod 128) + 1.
void SetViewStateMode(int16_t n);

// ---- Prompt and info lines of the commands ------------------------------------
// Message n (n < 0: 5000 - n) as the prompt / on the info line; nothing
// while the quiet-messages flag is set.
void PromptMsg(int16_t n);
void InfoMsg(int16_t n);
// The prompt label only; not affected by the quiet flag.
void SetPromptText(PCStr text);
// Flips the variable, then message a when it is now set, else b.
void ToggleInfoMsg(uint8_t& var, int16_t a, int16_t b);
// Info line: n, message 132 (one) or 133 (several), message 134.
void ShowCountMsg(int32_t n);
// Info line: a and b counted as above, the second closed by message 1608.
void ShowCountPairMsg(int32_t a, int32_t b);
// Info line: the text, the length in the drawing's unit system, ".".
void ShowLengthInfo(PCStr text, float length);
// Takes what is waiting, shows prompt 281 and waits for one key, button or
// break; the preview-active flag holds the value meanwhile.
void WaitForKeyWithMsg(uint8_t flag);
// The text of a file or device error code with the file name (empty for
// code 0 and codes without a text), shown on the info line and logged.
void IoErrorText(int16_t code, PCStr name, PStr out, int cap);
void ShowIoError(int16_t code, PCStr name);
void DeviceErrorText(int16_t code, PStr out, int cap);
// Colour names: 1..15 the drawing's names; others the number.
void ColorName8(int16_t colour, char out[8]);
void ColorNameText(int16_t colour, bool trim, PStr out, int cap);
void SetPointInputDefault(uint8_t v);
uint8_t GetPointInputDefault();
// Command numbers of the editing commands (the macro machine asks).
bool IsEditCommandCode(int16_t command);
