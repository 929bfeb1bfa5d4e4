#pragma once
// The entity selection sub-commands: 503 (prompt by message number), 502
// (prompt as a text; the filter switch and the named set on F4 and F5) and
// 1136, the machine of the selection modes (entity, group, window, fence,
// everything with F8). The result is selection set 8, walked by the
// caller's scan.

#include <cstdint>

int16_t CmdSelectEntities(uint8_t mode, void* state, void* arg);   // 503
int16_t CmdSelectEntsText(uint8_t mode, void* state, void* arg);   // 502
int16_t CmdSelectEntsByMode(uint8_t mode, void* state, void* arg); // 1136

// How the last selection was made: taken from a named set with F5, or
// everything with F8 in the window or fence state.
struct TSelectionFlags {
  bool fromSet = false;
  bool all = false;
};
TSelectionFlags& SelectionFlags();

constexpr int16_t kSelResultSet = 8;
