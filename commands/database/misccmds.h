#pragma once
// Small commands of the drawing database: the pause (107), the display
// rebuild (405), reference drawings (603), the zone choice (1134) and the
// element-databank display switch (1142).
//
// Every handler follows the command protocol of shell/cmdstate.h:
// (mode, state record, argument record) -> result.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/cmdstate.h"
#include "commands/database/cmdkit.h"
#include "kernel/base/shortstr.h"

// ---- Commands ------------------------------------------------------------------------

// 107: shows message 281, waits for one key or click, then ends.
int16_t CmdPause(uint8_t mode, void* state, void* arg);
// 405: rebuilds the whole display and shows the prompt text again.
int16_t CmdScreenRefresh(uint8_t mode, void* state, void* arg);
// 603: reference drawings: attach one (its name typed, placed with a point
// and turned by a second point), detach a picked one, reload them all.
int16_t CmdXref(uint8_t mode, void* state, void* arg);
// 1134: the zone choice; argument TZoneArgRec (shell/dbstubs.h).
int16_t CmdZone(uint8_t mode, void* state, void* arg);
// 1142: sets the element-databank display switch (0 off, 1 on, 2 held).
int16_t CmdElemDisplay(uint8_t mode, void* state, void* arg);

// ---- Messages ------------------------------------------------------------------------

enum : int16_t {
  kMsgPressKey = 281,  // the pause's "press a key"

  kMsgElemOffKey = 7301,  // 1142: key labels off, on, held
  kMsgElemOnKey = 7302,
  kMsgElemHeldKey = 7303,
  kMsgElemPrompt = 7304,
  kMsgElemOff = 7305,  // 1142: the new state on the info line
  kMsgElemOn = 7306,
  kMsgElemHeld = 7307,

  kMsgZonePrevKey = 7310,  // 1134: previous page, next page, new zone
  kMsgZoneNextKey = 7311,
  kMsgZoneNewKey = 7312,
  kMsgZoneNewPrompt = 7313,
  kMsgZoneBadName = 7314,   // a zone name holds "@"
  kMsgZoneNotMade = 7315,   // the zone's layer could not be made
  kMsgZoneBasePrompt = 7316,  // the new zone's base and top
  kMsgZoneTopPrompt = 7317,
  kMsgZoneTopNotAbove = 7318,  // the top typed does not lie above the base

  kMsgXrefAttachKey = 7320,  // 603: key labels
  kMsgXrefDetachKey = 7321,
  kMsgXrefReloadKey = 7322,
  kMsgXrefPrompt = 7323,
  kMsgXrefNamePrompt = 7324,
  kMsgXrefNameLong = 7325,
  kMsgXrefPlacePrompt = 7326,
  kMsgXrefTurnPrompt = 7327,
  kMsgXrefPickPrompt = 7328,
  kMsgXrefAttached = 7329,
  kMsgXrefDetached = 7330,
  kMsgXrefReloaded = 7331,
  kMsgXrefReloadFailed = 7332,
  kMsgXrefUndo = 7333,  // undo label
};

// The zones of the open drawing (the zone parts of its layers' "@ZONE6"
// attributes), each once, in order: numbers by value before other names,
// other names as byte strings.
void ZoneNamesList(std::vector<std::string>& out);
constexpr int kZonesPerPage = 15;
