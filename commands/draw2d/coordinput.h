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

constexpr int16_t kMsgCoordModeInfo = 5640;  // + mode: the mode just chosen
constexpr int16_t kMsgCoordModeName = 5660;  // + mode: the mode's short name

int16_t CmdCoordInput(uint8_t mode, void* state, void* arg);
void RegisterCoordInput();

// While the input waits for a point (the coordinate bar shows its mode).
bool CoordInputWaiting();
// The coordinate mode of the input, 0..5.
int16_t CoordInputMode();
void SetCoordInputMode(int16_t mode);
