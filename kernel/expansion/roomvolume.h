#pragma once
// Volumes of rooms: a room (closed polyline, holes taken off) either as the
// prism between its base and top height, or under the roof faces (polygons
// and slabs) of its zone's "ROF" layer. The bodies go to the zone's "VOL"
// layer, made when missing, switched on and, when asked, emptied first.
// The zone is the current layer's. t and b are the offsets taken off the
// top and added below the base: the body runs from base - b to top - t.

#include <vector>

#include "kernel/database/records.h"

// True when the room can be evaluated: without roof when base - b does not
// lie above top - t; with roof when the zone has at least one roof face.
bool RoomVolumeCheck(const TEntRec& room, bool roof, float t, float b);

// The prism: area := |area without holes|, volume := area * height; a copy
// of the room from base - b to top - t in the current pen colour goes to the
// "VOL" layer and is drawn. False (volume 0) when the copy cannot be made.
bool RoomVolumeFlat(bool clear, const TEntRec& room, float& volume, float t, float b, float& area);

// The part of the prism under the zone's roof faces: at each place of the
// room the lowest roof face there caps the body (places under no face are
// not under the roof and count nothing). Area is the room's area under roof
// faces. Message 6407 while it runs; 6577 and false without roof faces; a
// break key stops it with message 6408 and false. The body goes to "VOL" as
// a copy of the room with the mean height of the volume.
bool RoomVolumeUnderRoof(bool clear, const TEntRec& room, float& volume, float t, float b, float& area);

// The plan outline of a polyline's outer loop (arcs as chords of at most
// 10 degrees) and of each inner loop, for the measures above.
void PlineLoops(const TEntRec& pl, std::vector<std::vector<TVec3>>& loops);
