#pragma once
// The wall face walker for quantity take-off: the faces of a wall one by
// one - its left and right side, its two end faces and the openings in
// them - each with its area, width and height, a point in its middle, the
// element names of the wall, of the face's own element and of the room it
// faces (the area polyline on the wall zone's "ROM" layer whose outline
// runs along the face). Openings come with negative areas, so the faces of
// a side sum to its net area.
//
// Modes of WallFaceWalk:
//   0  allocates the walk state                      0, -1 no memory
//   1  starts on the wall at the address given       0, -1 wall unreadable
//   2  selects side 0 left, 1 right, 2 back end, 3 front end (the ends
//      only when open); restarts from the wall's first part   0, -1
//   3  the next face of the side: 0 more follow, 1 the side's last, -1 none
//   4  frees the state                               0
// The side ranges of the wall's box advance as a side is walked; only a
// new start (mode 1) resets them.
//
// Element name: the layer's 8 stored characters, ":" and the element's
// CADID (an opening takes its wall's layer; no layer: nothing before ":").
// Part code: wall 0, opening its Kind (1..6), junction Kind + 10, else -1.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/waco.h"

struct TWallWalk {
  TWaCoBox box;        // the wall's box cut at its junctions; side ranges advance
  TLglAddr part;       // the next part to look at
  int16_t side;        // 0 left, 1 right, 2 back end, 3 front end
  uint8_t backOpen, frontOpen;
  TLglAddr wall;
  uint8_t secondStrip;  // end faces: 1 the second strip is next, 2 done
  uint8_t roomKnown;
  TLglAddr room;
  uint8_t zoneKnown;
  TLglAddr zoneLayer;
  uint8_t zoneFlag;
};

// One face: kind -1 none, 0 the opening's shape polygon, 1 a rectangle,
// 2 a wall face under a wall roof; polygon: the shape (kind 14, user word
// 0 is 0) for kind 0, user word 0 -1 otherwise.
struct TFaceArea {
  float area;
  int16_t kind;
  float width, height;
  TEntRec polygon;
};

int16_t WallFaceWalk(int16_t mode, TWallWalk*& state, const TLglAddr& wall, TVec3& point, PStr name1,
                     PStr name2, TFaceArea& face, int16_t& partCode, PStr name3, int16_t side);

// The face of an opening: the area of its shape polygon (kinds 1..3, face
// kind 0) or its rectangle (kind 1), width and height of its system.
void OpeningFaceArea(const TEntRec& opening, TFaceArea& face);
// "layer:cadid" of an element (capacity 255); an opening names its wall's layer.
void ElementName(const TEntRec& e, PStr name);
int16_t PartCode(const TEntRec& e);
