#pragma once
// The messages of the wall junction commands and the walls menu, and the
// selection set that the junction repair hands on; the commands themselves
// are declared in wallcmds.h.

#include <cstdint>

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
