#pragma once
// The wall commands: drawing walls (1105) and inserting openings into them
// (1106).
//
// 1105 draws chains of walls (kind 32) into the construction layer of the
// current zone: straight from point to point, arcs through three points,
// arcs around a centre and arcs that continue a wall tangentially. Each new
// wall is joined to the one before with a corner junction; with the
// automatic join on, a chain's first and last walls are joined to walls
// found at their free ends. Shift+F9 steps back through the last 40 walls.
// Every wall is one undo step (label 2904).
//
// 1106 inserts openings (kind 33: doors, double doors, windows and the other
// kinds) into a picked wall between two edges picked on the wall face; a
// third point tells the hinge side. Sill, head and depth are kept per kind
// in the drawing's settings block 7; edges can also be measured from a
// reference point, and series of equal openings made at a gap or spacing.
// Every opening or series is one undo step (label 2905).
//
// 1145 trims walls at a cut line (walls/wallcut.h).

#include <cstdint>

#include "kernel/base/cmdnumbers.h"

int16_t CmdWallDraw(uint8_t mode, void* state, void* arg);
int16_t CmdWallOpening(uint8_t mode, void* state, void* arg);

// Registers 1105, 1106 and 1145 with the dispatcher.
void RegisterWallCommands();
