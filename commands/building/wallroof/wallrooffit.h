#pragma once
// Fitting walls under roofs: a wall of a construction layer that lies under
// a roof face (a polygon or slab on its zone's roof layer) gets roof
// connections (kind 36) as parts, one per stretch along the wall, each with
// the plane its top follows there: the roof face's plane, or the horizontal
// plane at the wall's base where the roof lies below the base.

#include <cstdint>

#include "kernel/database/records.h"

// A roof face as the fit uses it: the record, its plane (moved down by the
// roof offset) and its layer name and CADID for the connection's reference.
struct TRoofFace {
  TEntRec face;
  float plane[4];
  char layerName[8];
  int32_t cadid;
};

// The face's plane and reference; the plane goes down by offset and, for a
// slab that hangs below its face, by the slab's thickness too. False for
// other kinds and faces without a plane.
bool RoofFaceMake(TEntRec& face, float offset, TRoofFace& out);

// Stores the connections of the wall under the face (the wall record is
// changed in memory; the caller writes it back). True when the caller should
// write the wall: always for a straight wall, for an arc wall when it stored
// a connection.
bool WallRoofFitWall(TEntRec& wall, const TRoofFace& roof, float tol);

// Removes every roof connection of the wall (written back when any went).
// True when one was removed.
bool WallRoofRemoveWall(TEntRec& wall);

// Outcome of the layer walks.
enum : int16_t { kRoofFitDone = 0, kRoofFitBreak = 1, kRoofFitNoFaces = 2, kRoofFitNoLayer = 3 };

// Removes the connections of every wall of the construction layers: the
// current layer when it is one, or with allZones every such layer that is
// on. Each wall is noted for undo before it changes.
int16_t WallRoofRemoveAll(bool allZones);
// Removes the old connections and fits the walls of the same layers under
// the faces of their zone's roof layer moved down by offset.
int16_t WallRoofFitAll(bool allZones, float offset);
