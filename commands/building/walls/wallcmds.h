#pragma once
// The wall commands: drawing walls (1105), inserting openings into them
// (1106), the walls menu (1110), the wall editing menu (1111) with its
// junction operations, and the wall display (1140).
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
// 1140 is the wall display, below.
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
// (argument TSetNumberArgRec, shell/dbstubs.h) as one undo step.
//
// The wall display command (1140): F1 switches walls in views to their 3D
// faces; while that is on, F2 to F4 add the openings, the roofs and the
// edges of split faces; F6 turns between walls drawn by their axis and by
// their outline. Every change redraws the visible walls; Shift+F10 ends.

#include <cstdint>

#include "kernel/base/cmdnumbers.h"

int16_t CmdWallDraw(uint8_t mode, void* state, void* arg);
int16_t CmdWallOpening(uint8_t mode, void* state, void* arg);

int16_t CmdWall1110(uint8_t mode, void* state, void* arg);
int16_t CmdWall1111(uint8_t mode, void* state, void* arg);
int16_t CmdWall1112(uint8_t mode, void* state, void* arg);
int16_t CmdWall1113(uint8_t mode, void* state, void* arg);
int16_t CmdWall1114(uint8_t mode, void* state, void* arg);
int16_t CmdWall1115(uint8_t mode, void* state, void* arg);
int16_t CmdWall1116(uint8_t mode, void* state, void* arg);
int16_t CmdWallFixJunctions(uint8_t mode, void* state, void* arg);
int16_t CmdWall1143(uint8_t mode, void* state, void* arg);
int16_t CmdWallDisplay(uint8_t mode, void* state, void* arg);

// Registers 1105, 1106 and 1145, the walls menu (1110), the wall editing
// menu (1111) with its junction operations and the wall display (1140) with
// the dispatcher.
void RegisterWallCommands();
