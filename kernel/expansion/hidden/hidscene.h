#pragma once
// The hidden-line scene: the entities of a view turned into planar faces and
// single edges in view coordinates, grouped per entity, for the hidden-line
// removal. A build walks the entities (optionally only those of one cell of a
// grid laid over the view window), expands each into polygons and keeps, per
// face, its projected points and edge flags, facing, plane, box and
// convexity. The face generators bracket their output with the expansion
// port's hidden-line calls, which the drawing database's port forwards here.
//
// Records take 32-byte blocks of the scene store (a group header 1, an edge
// 1, a face 2 + ceil(n/2), a second-list polygon 1 + ceil(n/2)); a build
// whose blocks pass the store's capacity, or that the store cannot take,
// sets the store-full and break flags and stops at the next entity.
//
// Perspective views: the view matrix gives eye coordinates (visible z at or
// below minus the near distance); faces and edges are cut at the near plane,
// then taken through the projection and divided by w.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/records.h"
#include "libs/vxformat/entity.h"

class IEntScan;  // extents.h
struct TEntScan;  // entscan.h

constexpr int kHidMaxPoints = 36;

struct THidFace {
  uint8_t cls;           // 1 face, 2 second-list polygon
  uint8_t convex;
  int16_t facing;        // -1, 0, 1 (faces turned away are reversed and get 1)
  uint8_t reversed;      // 1: the face was turned away from the viewer and reversed
  int16_t n;
  TVec3 p[kHidMaxPoints];
  uint8_t flag[kHidMaxPoints];
  float plane[4];        // a, b, c, d: unit normal with c >= 0
  TVec3 min, max;        // x, y box
  TLglAddr source;       // the source polygon's own address word
  // Class 1: the openings cut out of the face (the class-2 polygons its
  // generator handed over before it, since its last reset); what lies behind
  // them is not hidden by the face.
  std::vector<THidFace> holes;
};

struct THidEdge {
  TVec3 a, b;
};

struct THidGroup {
  TLglAddr entity;
  TPageFile* file;
  bool flag;             // off once a face of class 1 was kept
  TVec3 min, max;        // box of the faces (x, y)
  std::vector<THidFace> faces;
  std::vector<THidEdge> edges;
};

struct THidSceneView {
  TMat4 view;            // world to view (perspective: eye) coordinates, row vectors
  TMat4 projection;      // perspective: eye coordinates to the picture (with w)
  int16_t viewKind = 0;  // 3 perspective, else parallel
  float nearDist = 0;
  float flatness = 1e-6f;  // a corner's cross product below it counts as straight
  TVec3 winMin{}, winMax{};  // the view window (x, y)
  bool grid = false;
  int16_t columns = 1, rows = 1;
  // The view's clip box in world coordinates; when the view matrix cannot be
  // inverted the scene is built unclipped.
  bool clipBox = false;
  TVec3 clipMin{}, clipMax{};
};

// The scene of one build. Its records are written into the scene store, a
// page file of 32-byte blocks whose first word links the next block of a
// chain (offsets in bytes):
//   group header  0 previous header of its chain  4 first record  8 the
//                 entity  12 file number (from 1; negated once a class-1
//                 face was stored)  16 min x  20 min y  24 max x  28 max y
//   edge          0 previous record of its group  4-27 the two points  28 kind 1
//   face          block A: 0 previous record  4 block B  8 its hole list (the
//                 head of the second face list when it was stored)  12 min x  16 max x
//                 20 min y  24 max y  28 kind 2  29 points  30 point blocks
//                 31 convex; block B: 4-19 plane a b c d  20 facing (int16)
//                 22 reversed  24 source polygon; then point blocks
//   second-list   block A: 0 previous record  4 first point block  8 source
//   polygon       12 points  13 point blocks  14 convex  16 min x  20 min y
//                 24 max x  28 max y; then point blocks
//   point block   4-27 two points  28, 29 their edge flags (an odd count
//                 ends with a zero point, flag 0)
// The heads of the two group chains and the counters go to the view
// settings' hidden-line fields (drawing.h).
struct THidScene {
  TPageFile* store = nullptr;        // the scene store (HidSceneStoreOpen)
  THidViewFields* fields = nullptr;  // where the build leaves its results; nullptr: HidViewFields()
  size_t blockCapacity = 1u << 19;   // blocks a build may take
  size_t blocksUsed = 0;
  TLglAddr secondFaces = kNilAddr;   // head of the second face list of the entity in hand
  std::vector<TPageFile*> files;     // the entities' drawing files by their number - 1
};

// The hidden-line fields of the open drawing's view settings (a fallback
// record while no drawing is open).
THidViewFields& HidViewFields();
const THidViewFields& HidSceneFields(const THidScene& scene);
// Creates the scene store at path (a page file of its own, emptied by each
// build, its pages kept); false when it cannot be made. Close deletes it.
bool HidSceneStoreOpen(THidScene& scene, PCStr path);
void HidSceneStoreClose(THidScene& scene);
// The face or edge groups as written (first written first), each with its
// records in the order stored and each face with its holes (last stored
// first); false when a record cannot be read.
bool HidSceneGroups(const THidScene& scene, bool faces, std::vector<THidGroup>& out);
// The class-2 polygons of the second face list, first stored first.
bool HidSceneSecondFaces(const THidScene& scene, std::vector<THidFace>& out);

// The view of a scene from the working view's stored matrices: parallel
// kinds take the matrix the view draws with (the clip-box matrix when its
// clip box is on), perspective views the viewing matrix and the projection;
// the window, clip box and near distance are the drawing options' view, the
// grid and flatness the hidden-line fields'.
void HidSceneViewFromWorking(THidSceneView& view);

// The extents of each entity seen from the view, for the cell tests of a
// grid's builds: the box of its projected corners, or straddles when some
// corners lie in front of the eye and some behind it.
struct THidBox {
  TVec3 min, max;
  bool straddles, behind;
};
void HidEntityBoxes(const THidSceneView& view, const TEntRec* entities, size_t count, std::vector<THidBox>& out);

// Builds the scene of the entities for grid cell (col, row); clears it first.
// Kinds without polygons (texts, dimensions, ...) are skipped and not counted.
// boxes (one per entity, HidEntityBoxes of the same view) spares the cells of
// one grid computing the extents again; without them each build computes its own.
void HidBuildScene(THidScene& scene, const THidSceneView& view, const TEntRec* entities, size_t count,
                   int16_t col, int16_t row, const THidBox* boxes = nullptr);
// The same over the entities of a scan (a layer's or a chain's, extents.h).
void HidBuildScene(THidScene& scene, const THidSceneView& view, IEntScan& scan, int16_t col, int16_t row);
// The same over a drawing database scan, seen through the working view
// (HidSceneViewFromWorking).
void HidBuildScene(THidScene& scene, const TEntScan& scan, int16_t col, int16_t row);

// The window of one grid cell (the whole window without the grid).
void HidCellWindow(const THidSceneView& view, int16_t col, int16_t row, TVec3& min, TVec3& max);

// The hooks of the face generators (through the expansion port); they act
// only while a build runs.
void HidSceneBeginFaces(const TEntRec& e);
void HidSceneEndFaces();
void HidSceneResetFaces();
void HidSceneBeginEdges(const TEntRec& e);
void HidSceneEndEdges();
