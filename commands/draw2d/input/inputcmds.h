#pragma once
// The input sub-commands through which commands ask the user: one key (2),
// the line editor (8, and 1104 which a click also ends), a text (4), a
// yes/no word (17), typed and key-composed numbers (9, 10, 5, 7), a length at drawing
// or plotted size (257), typed and
// key-composed angles (14, 15), a point (3), the menu answer with idle
// drawing (11), and the root command (0) with the main menu.
//
// Each is a state machine of the command protocol (cmdstate.h); callers
// start them through the call stubs of callstubs.h.

#include <cstdint>

#include "kernel/base/shortstr.h"

int16_t CmdGetKey(uint8_t mode, void* state, void* arg);               // 2
int16_t CmdEditString(uint8_t mode, void* state, void* arg);           // 8
int16_t CmdEditStringOrPoint(uint8_t mode, void* state, void* arg);    // 1104
int16_t CmdGetString(uint8_t mode, void* state, void* arg);            // 4
int16_t CmdGetYesNoText(uint8_t mode, void* state, void* arg);         // 17
int16_t CmdGetInteger(uint8_t mode, void* state, void* arg);           // 9
int16_t CmdGetReal(uint8_t mode, void* state, void* arg);              // 10
int16_t CmdGetIntegerKeys(uint8_t mode, void* state, void* arg);       // 5
int16_t CmdGetRealKeys(uint8_t mode, void* state, void* arg);          // 7
int16_t CmdGetScaledLength(uint8_t mode, void* state, void* arg);      // 257
int16_t CmdGetAngle(uint8_t mode, void* state, void* arg);             // 14
int16_t CmdGetAngleKeys(uint8_t mode, void* state, void* arg);         // 15
int16_t CmdGetPoint(uint8_t mode, void* state, void* arg);             // 3
int16_t CmdIdleDraw(uint8_t mode, void* state, void* arg);             // 11
int16_t CmdRoot(uint8_t mode, void* state, void* arg);                 // 0
int16_t CmdCursorDirection(uint8_t mode, void* state, void* arg);     // 569
// The command that key `slot` (1..20) of the root menu's page 1 or 2
// starts (outside the wall mode); 0 for an empty slot and for the keys with
// an action of their own (the other page, quitting, the drawing's
// properties).
int16_t RootMenuCommand(int page, int slot);
// The root's wait on menu page 1 or 2: its menu name and idle prompts, the
// root-pick switch on page 1, then the menu answer with idle drawing (the
// keys are the caller's); the stub's result.
struct TIdleDrawArgRec;
int16_t RootPageWait(int page, TIdleDrawArgRec& answer);
// Whether this build has what that key starts (its command and the
// sub-command it works through); the root shows the others greyed.
bool RootMenuKeyBuilt(int page, int slot);

// The shared editing step of the line editors: true when the key edited the
// text or moved the cursor.
struct TLineEdit {
  uint8_t firstKey;
  Str255 text;       // at most 132 characters
  int16_t scroll;    // characters hidden left of the window
  int16_t column;    // 1-based cursor column in the window
  int16_t pos;       // characters left of the cursor
  int16_t width;     // visible columns
  int16_t maxLen;
  uint8_t insert;    // 0 overwrite, 1 insert
  uint8_t masked;    // a password: the line shows "*" for each character
};
bool EditKey(int16_t key, TLineEdit& e);
void EditShowLine(const TLineEdit& e);
bool IsPrintableKey(int16_t key);

// The stubs that start the root's 3D entries: result := 1052 / 1063.
void CallCmd1052(int16_t& result);
void CallCmd1063(int16_t& result);

// Registers every command above with the dispatcher.
void RegisterInputCommands();
