#pragma once
// The hidden-line scene: the entities of a view turned into planar faces and
// single edges in view coordinates, grouped per entity, for the hidden-line
// removal. A build walks the entities (optionally only those of one cell of a
// grid laid over the view window), expands each into polygons and keeps, per
// face, its projected points and edge flags, facing, plane, box and
// convexity. The face generators bracket their output with the expansion
// port's hidden-line calls, which the drawing database's port forwards here.
//
// Records are counted in 32-byte store blocks as they are kept on disk (a
// group header 1, an edge 1, a face 2 + ceil(n/2), a second-list polygon
// 1 + ceil(n/2)); a build whose blocks pass the store's capacity sets the
// store-full and break flags and stops at the next entity.
//
// Perspective views: the view matrix gives eye coordinates (visible z at or
// below minus the near distance); faces and edges are cut at the near plane,
// then taken through the projection and divided by w.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/database/records.h"
#include "libs/vxformat/entity.h"

class IEntScan;  // extents.h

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

struct THidScene {
  std::vector<THidGroup> faceGroups;  // in the order written (the chain's head is the last)
  std::vector<THidGroup> edgeGroups;
  std::vector<THidFace> secondFaces;  // class-2 polygons of the entity in hand
  int32_t faceCount = 0;              // faces and edges kept
  int32_t entityCount = 0;            // entities with polygons met
  int32_t entityTotal = 0;            // entities met, with faces or not
  bool storeFull = false;
  bool breakFlag = false;
  size_t blockCapacity = 1u << 22;    // 32-byte blocks the store may hold
  size_t blocksUsed = 0;
};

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

// The window of one grid cell (the whole window without the grid).
void HidCellWindow(const THidSceneView& view, int16_t col, int16_t row, TVec3& min, TVec3& max);

// The hooks of the face generators (through the expansion port); they act
// only while a build runs.
void HidSceneBeginFaces(const TEntRec& e);
void HidSceneEndFaces();
void HidSceneResetFaces();
void HidSceneBeginEdges(const TEntRec& e);
void HidSceneEndEdges();
