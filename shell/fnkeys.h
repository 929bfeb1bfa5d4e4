#pragma once
// Function-key menus: the twenty key slots of the key bar (F1..F10 codes
// 315..324, Shift+F1..Shift+F10 codes 340..349) that every command fills
// before it waits, the menu name above them, and saving and restoring a
// command's keys around a nested input.
//
// Setting a slot only marks it changed; RedrawFunctionKeys hands the bar to
// the main window (the key-bar output of the panel port), which rebuilds the
// changed buttons. Slot 20 (Shift+F10) is the exit key of every menu.

#include <cstdint>

#include "shell/kernelcmds.h"
#include "kernel/base/keys.h"
#include "kernel/base/shortstr.h"

// One entry of a saved key set; commands keep 20 of them in their state.
struct TSavedKey {
  ShortStr<8> label;  // empty for a slot not in use
  ShortStr<60> hint;
  int16_t state;      // 0 normal, 1 shown down, 2 toggle shown up
  uint8_t disabled;   // shown greyed (its command is not in this build)
};
using TSavedKeys = TSavedKey[20];

constexpr int16_t kMsgExitKey = 3480;

// The key code of slot n (1..20).
int16_t FnKeyCode(int16_t slot);
// The prefix a slot's button shows: "F1".."F9", "F0", "S1".."S9", "S0".
const char* FnKeyPrefix(int16_t slot);

// ---- What commands call -------------------------------------------------------
void ClearFunctionKeys();
// Label: the first 8 characters of message msg; hint: the text from column
// 10 on. A cleared show flag leaves the slot as it is.
void SetFunctionKeyMsg(int16_t slot, int16_t msg, bool show);
void SetToggleKeyMsg(int16_t slot, int16_t msg, bool on, bool show);
// The name of menu m as the label (a key that opens a sub-menu).
void SetMenuKeyLabel(int16_t slot, int16_t menu);
void SetMenuToggleKey(int16_t slot, int16_t menu, bool on);
void SetKeyHintMsg(int16_t slot, int16_t msg);
// The key is shown greyed: the command it starts is not in this build
// (pressed all the same, that command says so).
void SetFunctionKeyDisabled(int16_t slot);
// Message 3480 on slot 20, then the bar is redrawn.
void SetExitKey();
// Only the exit key remains.
void ResetFunctionKeys();
void RedrawFunctionKeys();
void ClearAndRebuildKeyBar();
void HideFunctionKey(int16_t slot);
// The name of menu n above the keys (nothing when it is shown already).
void ShowMenuName(int16_t menu);
// The first 8 characters of message msg as the menu name; the stored menu
// number stays.
void SetMenuTitleMsg(int16_t msg);
void SaveFunctionKeys(TSavedKeys& saved);
// Puts a saved set back; nothing happens when it equals the keys shown.
void RestoreFunctionKeys(const TSavedKeys& saved, bool redraw);
// 0: cleared and rebuilt, the mark taken off; 1: marked and rebuilt; 2: nothing.
void KeyBarUpdateMode(int16_t mode);
// A main-window menu item that reaches its command through a function-key
// menu (its keys typed after the reset) marks that the user did not choose
// that menu: the menu takes the mark when it starts (TakeMenuPassedThrough
// gives it once and clears it), and the item's command then leaves to the
// root, where the user came from, instead of to the menu.
void SetMenuPassedThrough(bool on);
bool TakeMenuPassedThrough();
void RebuildKeyBarIfMarked();
void SetKeyPictureMode(int16_t mode);
int16_t GetKeyPictureMode();
void SetKeyPictureCount(int16_t n);
void SetKeyPictureFolder(PCStr folder);
void SetKeyPictureKind(int16_t kind);
void ResetKeyBarState();

// ---- Slot level ------------------------------------------------------------------
// label8: up to 8 characters (a zero character ends it early).
void SetFunctionKeyLabel(int16_t slot, const char* label8);
void SetToggleKeyLabel(int16_t slot, const char* label8, bool on);
void SetKeySlotFromValue(int16_t slot, const char* label8, int16_t state);
// The hint made exactly 60 characters long.
void SetFunctionKeyHint(int16_t slot, PCStr hint);
void ClearKeySlots();
void HideKeySlot(int16_t slot);
// Eight blanks hide the key; any other label (an empty one too) shows it.
void SetKeySlot(int16_t slot, const char* label8, PCStr hint);
// 1 toggle on (down, green prefix), 2 toggle off (up, red), 3 down with
// green caption; other values change nothing.
void SetKeySlotState(int16_t slot, int16_t state);
void RebuildKeyBar();
