// Function-key menus: the procedures that fill the key bar's twenty slots,
// the menu name, saved key sets and the picture pop-up switches.
#include "shell/fnkeys.h"
#include "shell/modulemenu.h"

#include <cstring>
#include <string>

#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"

namespace {

// Null for a number outside 1 to 20, so callers test the result before using it. Slot n sits at
// index n of the bar, while a saved key set keeps it at index n - 1.
TFnKeySlot* Slot(int16_t n) { return n >= 1 && n <= 20 ? &FnKeyBar().slot[n] : nullptr; }

std::string Label8(const char* label8) {
  if (!label8) return std::string();
  // Stops at eight characters or at a zero, so the caller's array needs no terminator when it is
  // full.
  size_t n = 0;
  while (n < 8 && label8[n] != 0) ++n;
  return std::string(label8, n);
}

std::string MsgText(int16_t msg) {
  Str255 t;
  MsgSet(t, 80, msg);
  return t.str();
}

// The label of a message: its first 8 characters, padded with blanks.
std::string MsgLabel(const std::string& text) {
  // An empty message becomes eight blanks, the very label that SetKeySlot takes as an order to
  // hide the key.
  std::string l = text.substr(0, 8);
  l.resize(8, ' ');
  return l;
}

// The hint of a message: the text from column 10 on, blank-filled to the
// length the text had.
Str255 MsgHint(const std::string& text) {
  // Column 10 is index 9; the size test keeps substr from throwing on a shorter text. A
  // 30-character text gives 21 characters of hint and 9 blanks.
  std::string h = text.size() > 9 ? text.substr(9) : std::string();
  h.resize(text.size(), ' ');
  return Str255(h);
}

std::string MenuLabel(int16_t menu) {
  char out[8];
  GetMenuLabel(out, menu);
  // The array has no room for a terminator, so the length is given explicitly.
  return std::string(out, 8);
}

void SetPicture(TFnKeySlot& s, bool on) {
  // An unchanged switch must not mark the slot, or its button would be rebuilt for nothing.
  if (s.picture == on) return;
  s.picture = on;
  s.changed = true;
}

}  // namespace

int16_t FnKeyCode(int16_t slot) {
  if (slot >= 1 && slot <= 10) return int16_t(kKeyF1 + slot - 1);
  // Slot 13, for example, gives the code of Shift+F1 plus 2, which is Shift+F3. A slot outside 1
  // to 20 gives 0.
  if (slot >= 11 && slot <= 20) return int16_t(kKeyShiftF1 + slot - 11);
  return 0;
}

const char* FnKeyPrefix(int16_t slot) {
  static const char* const kPrefix[21] = {"",   "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F0",
                                          "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S0"};
  return slot >= 1 && slot <= 20 ? kPrefix[slot] : "";
}

// ---- Slot level ----

void SetKeySlot(int16_t slot, const char* label8, PCStr hint) {
  TFnKeySlot* s = Slot(slot);
  if (!s) return;
  const std::string label = Label8(label8);
  // Only exactly eight blanks hide the key; a shorter blank label is shown. Hiding leaves the
  // slot's old label, hint and state in place.
  if (label == "        ") {
    if (s->show) {
      s->show = false;
      s->changed = true;
    }
    return;
  }
  // Setting a label starts the key afresh, so the toggle state and the greying have to be set
  // after it, never before.
  s->show = true;
  s->on = false;
  s->toggle = false;
  s->disabled = false;  // a new key; greyed again only when asked
  s->prefixColour = 0;
  s->label = label;
  s->hint = hint ? StrStd(hint) : std::string();
  s->changed = true;
}

void SetKeySlotState(int16_t slot, int16_t state) {
  TFnKeySlot* s = Slot(slot);
  if (!s || state < 1 || state > 3) return;
  // States 1 and 3 store the same values here; only 2 is up. The slot is not made visible by this,
  // that is left to SetKeySlot.
  s->on = state != 2;
  s->prefixColour = state == 2 ? 2 : 1;
  s->toggle = true;
  s->changed = true;
}

void SetFunctionKeyLabel(int16_t slot, const char* label8) {
  SetKeySlot(slot, label8, Str255(""));
  // The label came as plain text, so no message number belongs to it; SetFunctionKeyMsg stores its
  // number after this call.
  if (TFnKeySlot* s = Slot(slot)) s->msg = 0;
}

void SetToggleKeyLabel(int16_t slot, const char* label8, bool on) {
  SetKeySlotFromValue(slot, label8, on ? 1 : 2);
}

void SetKeySlotFromValue(int16_t slot, const char* label8, int16_t state) {
  SetKeySlot(slot, label8, Str255(""));
  SetKeySlotState(slot, state);
}

void SetFunctionKeyHint(int16_t slot, PCStr hint) {
  TFnKeySlot* s = Slot(slot);
  if (!s) return;
  std::string h = hint ? StrStd(hint) : std::string();
  h.resize(60, ' ');
  s->hint = h;
  s->changed = true;
}

void ClearKeySlots() { FnKeyBar().ClearKeys(); }

void HideKeySlot(int16_t slot) {
  // The mark is set even when the slot is already hidden or out of range, so RebuildKeyBarIfMarked
  // will still rebuild.
  FnKeyBar().marked = true;
  TFnKeySlot* s = Slot(slot);
  if (s && s->show) {
    s->show = false;
    s->changed = true;
  }
}

void RebuildKeyBar() {
  TFnKeyBar& bar = FnKeyBar();
  ++bar.rebuilds;
  if (TInfoPromptPort* port = InfoPromptPort()) port->RebuildKeyBar();
  // The changed flags go only after the port has had its turn, since they tell it which buttons to
  // rebuild. Without a port they are cleared all the same.
  for (int n = 1; n <= 20; ++n) bar.slot[n].changed = false;
}

// ---- What commands call ----

namespace {
// Set by FunctionKeysSetByModule and taken off by ClearFunctionKeys. ClearKeySlots does not touch
// it, so ClearAndRebuildKeyBar leaves it standing.
bool g_moduleMenu = false;
}  // namespace

void FunctionKeysSetByModule() { g_moduleMenu = true; }
bool ModuleMenuShown() { return g_moduleMenu; }

void ClearFunctionKeys() {
  g_moduleMenu = false;
  ClearKeySlots();
}

void SetFunctionKeyDisabled(int16_t slot) {
  if (TFnKeySlot* s = Slot(slot)) {
    s->disabled = true;
    s->changed = true;
    FnKeyBar().marked = true;
  }
}

void SetFunctionKeyMsg(int16_t slot, int16_t msg, bool show) {
  if (!show || !Slot(slot)) return;
  const std::string text = MsgText(msg);
  // The order matters: setting the label empties the hint and zeroes the message number, so both
  // are filled in afterwards.
  SetFunctionKeyLabel(slot, MsgLabel(text).c_str());
  SetFunctionKeyHint(slot, MsgHint(text));
  Slot(slot)->msg = msg;
}

void SetToggleKeyMsg(int16_t slot, int16_t msg, bool on, bool show) {
  if (!show || !Slot(slot)) return;
  const std::string text = MsgText(msg);
  SetToggleKeyLabel(slot, MsgLabel(text).c_str(), on);
  SetFunctionKeyHint(slot, MsgHint(text));
  Slot(slot)->msg = msg;
}

void SetMenuKeyLabel(int16_t slot, int16_t menu) { SetFunctionKeyLabel(slot, MenuLabel(menu).c_str()); }

void SetMenuToggleKey(int16_t slot, int16_t menu, bool on) {
  SetToggleKeyLabel(slot, MenuLabel(menu).c_str(), on);
}

void SetKeyHintMsg(int16_t slot, int16_t msg) { SetFunctionKeyHint(slot, Str255(MsgText(msg))); }

void SetExitKey() {
  SetFunctionKeyMsg(20, kMsgExitKey, true);
  FnKeyBar().exitKey = true;
  // The bar is redrawn at once, so keys set after this call need a redraw of their own.
  RedrawFunctionKeys();
}

void ResetFunctionKeys() {
  ClearFunctionKeys();
  SetExitKey();
}

void RedrawFunctionKeys() { RebuildKeyBar(); }

void ClearAndRebuildKeyBar() {
  ClearKeySlots();
  RebuildKeyBar();
}

void HideFunctionKey(int16_t slot) { HideKeySlot(slot); }

void ShowMenuName(int16_t menu) {
  TFnKeyBar& bar = FnKeyBar();
  // A title shown since (SetMenuTitleMsg, the database menus' names) takes
  // the number away, and a command that ends gives its caller's back (the
  // command loop), so the number is the name on the line.
  if (menu == bar.menuNumber) return;
  bar.menuNumber = menu;
  ShowMenuNameText(Str255(MenuLabel(menu)));
}

void SetMenuTitleMsg(int16_t msg) {
  // With the number at 0, a later ShowMenuName of the menu shown before draws its name again
  // instead of returning early.
  FnKeyBar().menuNumber = 0;  // no numbered menu's name is shown now
  ShowMenuNameText(Str255(MsgText(msg).substr(0, 8)));
}

void SaveFunctionKeys(TSavedKeys& saved) {
  for (int n = 1; n <= 20; ++n) {
    const TFnKeySlot& s = FnKeyBar().slot[n];
    TSavedKey& k = saved[n - 1];
    if (!s.show) {
      k.label = "";
      k.hint = "";
      k.state = 0;
      k.disabled = 0;
      continue;
    }
    k.label = s.label.substr(0, 8);
    k.hint = s.hint.substr(0, 60);
    // A key that is down is saved as 1 whether it was set with state 1 or 3. The prefix colour is
    // not saved, as SetKeySlotState derives it again from the state.
    k.state = s.on ? 1 : s.toggle ? 2 : 0;
    k.disabled = s.disabled ? 1 : 0;
  }
}

void RestoreFunctionKeys(const TSavedKeys& saved, bool redraw) {
  bool differs = false;
  for (int n = 1; n <= 20 && !differs; ++n) {
    const TFnKeySlot& s = FnKeyBar().slot[n];
    const TSavedKey& k = saved[n - 1];
    // A hidden slot counts as an empty caption, which is how SaveFunctionKeys stores it.
    const std::string caption = s.show ? s.label : std::string();
    const bool downMatches = (!s.on && k.state == 0) || (s.on && k.state > 0);
    differs = !(caption == k.label.view() && downMatches && s.disabled == (k.disabled != 0));
  }
  if (!differs) return;
  // Clearing first is what empties the slots that the saved set has no label for, since the loop
  // below skips them.
  ClearFunctionKeys();
  for (int n = 1; n <= 20; ++n) {
    const TSavedKey& k = saved[n - 1];
    if (k.label.empty()) continue;
    const std::string label = k.label.str();
    SetKeySlot(int16_t(n), label.c_str(), k.hint);
    if (k.state > 0) SetKeySlotState(int16_t(n), k.state);
    if (k.disabled) SetFunctionKeyDisabled(int16_t(n));
    // A saved set has no exit-key flag, so the exit key is recognised by its label in slot 20, cut
    // and padded by MsgLabel just as when it was set.
    if (n == 20 && label == MsgLabel(MsgText(kMsgExitKey))) FnKeyBar().exitKey = true;
  }
  if (redraw) RedrawFunctionKeys();
}

namespace {
bool g_menuPassedThrough = false;
}  // namespace

void SetMenuPassedThrough(bool on) { g_menuPassedThrough = on; }

bool TakeMenuPassedThrough() {
  const bool was = g_menuPassedThrough;
  // The mark is handed out once; a second call gives false until it is set again.
  g_menuPassedThrough = false;
  return was;
}

void KeyBarUpdateMode(int16_t mode) {
  if (mode == 0) {
    ClearKeySlots();
    RebuildKeyBar();
    FnKeyBar().marked = false;
  } else if (mode == 1) {
    // Unlike mode 0, which clears the mark after its rebuild, this mode sets it beforehand and
    // does not take it off.
    FnKeyBar().marked = true;
    RebuildKeyBar();
  }
}

void RebuildKeyBarIfMarked() {
  if (FnKeyBar().marked) RebuildKeyBar();
}

void SetKeyPictureMode(int16_t mode) {
  TFnKeyBar& bar = FnKeyBar();
  bar.pictureMode = mode;
  if (mode == 0) {
    for (int n = 1; n <= 20; ++n) SetPicture(bar.slot[n], false);
  } else if (mode == 1 || mode == 2) {
    // The count is stored unclamped by SetKeyPictureCount, hence the second bound. Slots above the
    // count keep their switch.
    for (int n = 1; n <= bar.pictureCount && n <= 20; ++n) SetPicture(bar.slot[n], true);
  }
}

int16_t GetKeyPictureMode() { return FnKeyBar().pictureMode; }

void SetKeyPictureCount(int16_t n) {
  TFnKeyBar& bar = FnKeyBar();
  bar.pictureCount = n;
  // All twenty slots are worked out again, so a smaller count also switches pictures off: from 15
  // to 12 with a mode other than 0, slots 13 to 15 go off and only they are marked changed.
  for (int i = 1; i <= 20; ++i) SetPicture(bar.slot[i], bar.pictureMode != 0 && i <= n);
}

void SetKeyPictureFolder(PCStr folder) { FnKeyBar().pictureFolder = folder ? StrStd(folder) : std::string(); }

void SetKeyPictureKind(int16_t kind) { FnKeyBar().pictureKind = kind; }

void ResetKeyBarState() {
  TFnKeyBar& bar = FnKeyBar();
  // Only the bar's settings are reset; the picture switches of the slots stay until
  // SetKeyPictureMode or SetKeyPictureCount goes over them.
  bar.pictureMode = 0;
  bar.pictureKind = 274;
  bar.pictureCount = 15;
}
