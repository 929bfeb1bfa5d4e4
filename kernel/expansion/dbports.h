#pragma once
// The drawing database as the expansion port and as the entity store: the
// built-in implementations that the expansion uses when nothing else is
// installed (ExpandPortSet(nullptr), EntStoreSet(nullptr)).
//
// Services whose owners live outside the database answer as absent until
// those owners install their own port or store:
//   - display list and pick identifiers (the shell's display list): nothing;
//   - hidden-line scene: the scene builder's groups (hidscene.h), only while a build runs;
//   - attribute labels as texts and TrueType labels (label expansion): none;
//   - hatch lines: drawn from the entity's associative hatch (hatching.h);
//   - (the shading cut of polygons with holes goes to the polygon kernel:
//     no faces while the shell has not bound it);
//   - reference-drawing highlight (the port gives no instance): off;
//   - text widths: the font metrics of the font port (TextCharWidthSum);
//   - pictures and the picture solver (picture commands): none.

#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"

// One piece of a polygon-kernel cut or solid split as a face (kind 14) of a
// source's pen, handed to a polygon procedure without normals; the run is
// the kernel callback's user data.
struct TFacePieceRun {
  TDrawOpts* o;
  TPolygonProc proc;
  const TMat4* m;
  TEntRec face;
  TEntRec normals;
};
void FacePieceRunInit(TFacePieceRun& run, TDrawOpts& o, TPolygonProc proc, const TMat4& m, const TEntRec& src);
int32_t FacePieceToProc(int32_t count, const float* points, const uint8_t* flags, void* user);

// The database's implementations (one each, alive for the whole program).
IExpandPort& DbExpandPort();
IEntityStore& DbEntityStore();

// The hatch angle under a matrix: the direction (cos a, sin a, 0) taken as a
// direction (w = 0) to (x, y), not renormalised; y >= 0: arccos x; else
// x >= 0: arcsin y; else pi - arcsin y.
void HatchAngleTransform(float& angle, const TMat4& m);
