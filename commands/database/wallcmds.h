#pragma once
// The wall junction commands, and the walls menu.
//
// 1110 is the walls menu (the root menu's slot 13 starts it while the ZAK
// switch is on): F1 identify (1119, at the last point given), F2 the wall
// display (1140), F3 a zone (its construction layer becomes current, the
// other zones' layers go off; a key ends the menu), F5 walls (1105), F6
// openings (1106), F7 1139, F8 1138, F9 rooms (1109), F10 wall dimensions
// (1123), Shift+F2 1135, Shift+F3 1141, Shift+F4 walls under roofs (1118),
// Shift+F5 stairs (1147), Shift+F6 the cost estimate (1161),
// Shift+F9 1142; the menu comes back
// when the started command returns. Every command it starts is in this build.
// 1140 is in walldisplay.h.
//
// 1111 is the wall editing menu (the trim menu starts it while the ZAK
// switch is on); each of its keys starts one of the junction operations
// below and the menu comes back when that returns:
//   F1 1112 corner join: two picked walls are joined at the corner nearest
//           the second pick (mitred, or a straight continuation when their
//           axes are in line)
//   F2 1113 tee join: the end of the first picked wall nearest its pick is
//           carried to the side of the second
//   F3 1114 end join: the end of a picked wall nearest the pick is joined
//           with the wall of its layer found there
//   F4 1115 fix junctions: the junctions of the walls of a selection are
//           evaluated again (command 1117 on the selection's set 8)
//   F5 1116 update partners: a picked wall's partners are joined with it
//           again by their junctions' kinds
//   F6 1143 both ends: both ends of a picked wall are joined with the walls
//           of its layer found there
// Walls are picked with a point (point input, then the nearest wall the
// drawing's pick admits). Every operation that changes walls is one undo
// step; each repeats until the exit key.
//
// 1117 re-evaluates the junctions of the walls of a selection set
// (argument TSetNumberArgRec, app/shell/dbstubs.h) as one undo step.

#include <cstdint>

int16_t CmdWall1110(uint8_t mode, void* state, void* arg);
int16_t CmdWall1111(uint8_t mode, void* state, void* arg);
int16_t CmdWall1112(uint8_t mode, void* state, void* arg);
int16_t CmdWall1113(uint8_t mode, void* state, void* arg);
int16_t CmdWall1114(uint8_t mode, void* state, void* arg);
int16_t CmdWall1115(uint8_t mode, void* state, void* arg);
int16_t CmdWall1116(uint8_t mode, void* state, void* arg);
int16_t CmdWallFixJunctions(uint8_t mode, void* state, void* arg);
int16_t CmdWall1143(uint8_t mode, void* state, void* arg);

enum : int16_t {
  kMsgWallUndo = 7300,  // undo label of the junction operations

  kMsgWallCornerKey = 7340,  // 1111: key labels
  kMsgWallTeeKey = 7341,
  kMsgWallEndKey = 7342,
  kMsgWallFixKey = 7343,
  kMsgWallPartnersKey = 7344,
  kMsgWallBothEndsKey = 7345,
  kMsgWallMenuPrompt = 7346,

  kMsgWallFirstPrompt = 7347,   // 1112: the first wall, the second wall
  kMsgWallSecondPrompt = 7348,
  kMsgWallTeeEndPrompt = 7349,  // 1113: the wall whose end meets, the wall it meets
  kMsgWallTeeSidePrompt = 7350,
  kMsgWallEndPrompt = 7351,       // 1114
  kMsgWallFixPrompt = 7352,       // 1115
  kMsgWallPartnersPrompt = 7353,  // 1116
  kMsgWallBothPrompt = 7354,      // 1143
  kMsgWallEndFree = 7356,         // no wall at the end
  kMsgWallPartnersDone = 7357,
  kMsgWallSameWall = 7358,        // the second pick gave the first wall again
};

// The selection set that command 1115 hands to 1117 (the selection's set).
constexpr int16_t kWallSelSet = 8;
