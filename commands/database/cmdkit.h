#pragma once
// What the drawing database's command handlers share: message texts, the
// info line and the prompt, the menu name, the function-key bar and the
// menu-key wait.

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/callstubs.h"

// The record of the menu-key wait (sub-command 11).
using TMenuKeyArgRec = TIdleDrawArgRec;

// The menu-key wait with option 0 (the caller's prompt stays).
void CallMenuKey(TMenuKeyArgRec& rec, int16_t& result);

// The text of message n (n < 0: message 5000 - n).
std::string DbCmdMsg(int16_t n);
// Message n on the info line: through the database's UI port when there is
// one, else in the info panel.
void DbCmdInfo(int16_t n);
// A text in the info panel.
void DbCmdInfoText(std::string_view text);
// Message n, or a text, as the input panel's prompt.
void DbCmdPrompt(int16_t n);
void DbCmdPromptText(std::string_view text);
// Message n as the menu's name: the key bar's menu-name label and the
// second half of the help key (first 8 characters).
void DbCmdMenuName(int16_t n);

// The function-key bar: cleared (the prompt stays), a key showing message
// msg (its text as the label), a toggle key, a key with a label of its own,
// the exit key.
void DbCmdKeysClear();
void DbCmdKeyMsg(int slot, int16_t msg);
void DbCmdKeyToggle(int slot, int16_t msg, bool on);
void DbCmdKeyLabel(int slot, std::string_view label);
void DbCmdKeyExit();

constexpr int16_t kKeyExit = 349;  // Shift+F10, the exit key of every menu
