#pragma once
// The coordinate input (command 1043): the point input of the commands that
// let the user type coordinates. Insert steps the coordinate mode (0..5:
// cartesian, cylindrical, spherical, each relative to the reference point or
// to the drawing origin), Space asks the coordinates of the mode in turn and
// returns the point they give; another key returns to the caller with the
// key. The O-mode switch is off while it runs. The caller's point argument
// record gets the answer as from the plain point input.

#include <cstdint>

#include "kernel/base/cmdnumbers.h"
#include "libs/vxformat/vec3.h"

constexpr int16_t kMsgCoordModeInfo = 5640;  // + mode: the mode just chosen
constexpr int16_t kMsgCoordModeName = 5660;  // + mode: the mode's short name

// The typed vector: the input asks at once for dx, dy and dz (prompts
// 5666..5668), each starting from the matching coordinate of `start`, and
// answers the vector they give as its point. A text that is no length is
// refused and asked again; Shift+F10 while typing answers that key and no
// vector.
constexpr int16_t kMsgVectorPrompt = 5666;
struct TPointArgRec;
void CallCoordVector(const TVec3& start, TPointArgRec& rec, int16_t& result);

int16_t CmdCoordInput(uint8_t mode, void* state, void* arg);
void RegisterCoordInput();

// While the input waits for a point (the coordinate bar shows its mode).
bool CoordInputWaiting();
// The coordinate mode of the input, 0..5.
int16_t CoordInputMode();
void SetCoordInputMode(int16_t mode);
