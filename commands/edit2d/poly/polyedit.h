#pragma once
// Polyline editing (command 19) and the holes of polylines (command 20).
//
// Command 19 edits a polyline vertex by vertex and segment by segment: the
// chosen function key (kept between runs) names the operation, a click picks
// the polyline and its nearest vertex or segment, and operations that need
// a target take it from a second click. It also explodes polylines into
// lines and arcs, joins touching lines and arcs into a polyline, and in its
// corner mode rounds or bevels the corner between two segments.
//
// Command 20 adds holes to a closed polyline (selected polylines become its
// inner polylines), deletes a hole or releases it as a polyline of its own.
// The hole mode is stored with the drawing:
//   "ID@66" version 1, 2 bytes: the hole mode (int16: 0 add, 1 delete, 2 release)
//
// Every change is one undo step.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/records.h"

int16_t CmdPlineEdit(uint8_t mode, void* state, void* arg);   // 19
int16_t CmdPlineHoles(uint8_t mode, void* state, void* arg);  // 20

void RegisterPolylineEditCommands();

// ---- Holes of polylines ---------------------------------------------------------------

// The hole mode of the drawing: 0 add, 1 delete, 2 release.
int16_t PlineHoleModeGet();
void PlineHoleModePut(int16_t mode);

// The only member of selection set n, read into the record; false unless the
// set holds exactly one entity.
bool SelSetSingleEnt(int16_t n, TEntRec& e);
// The inner polyline of the polyline with a segment nearest to the point,
// within the pick distance; read into hole.
bool PlineHoleNearest(const TEntRec& parent, TEntRec& hole, const TVec3& point);
// Deletes one inner polyline; with undo the parent is noted as changed.
void PlineHoleRemove(TEntRec& parent, TEntRec& hole, bool undo);
// Turns an inner polyline into a closed polyline entity on the parent's
// layer (its vertices, attributes, CADID and sub-kind go with it); with
// addToSet it joins selection set `set`. False when it could not be added
// (reported; the hole stays).
bool PlineHoleRelease(TEntRec& parent, TEntRec& hole, bool undo, int16_t set, bool addToSet);
// The polylines of the scan without holes of their own (the parent, the
// only member of set 9, excepted) become inner polylines of the parent and
// leave the drawing. count: how many did. True when the parent changed.
bool PlineHolesAddSelected(TEntRec& parent, TEntScan& scan, int16_t& count);
// Whether a closed polyline may become a hole of another. PlineSameAsHole:
// 0 it differs from every hole of the room; 1, 2 a record cannot be read;
// 3 not both polylines; 4 the candidate has holes itself; 5 it repeats one
// of the room's holes. PlineHoleFitTest: 0 it fits; 1, 2, 3 as before; 4
// part of it lies outside the room (or inside one of its holes); 5 it
// encloses the room; 6 it crosses the room's outline or a hole, or encloses
// a hole. Points on an outline count as inside.
int16_t PlineSameAsHole(const TEntRec& room, const TEntRec& candidate);
int16_t PlineHoleFitTest(const TEntRec& room, const TEntRec& candidate);
// The area and perimeter labels of the polyline refreshed from its measures
// (inner polylines counted); with draw it is drawn.
void PlineMeasureLabelsRefresh(TEntRec& pl, bool draw);
// "One hole added" or the count and "holes added" on the info line.
void HoleCountInfo(int16_t count);
