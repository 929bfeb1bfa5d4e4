#pragma once
// Entity transforms (scale, move, rotate, general 4 x 4) and copies with
// all their linked data. Fresh records come from the drawing database's
// EntInit (kernel/database/entities.h).
//
// Every transform first reads the entity's layer: an entity on a layer that
// can be read and is not usable (locked, owned by another station) is left
// unchanged. Linked records (holes, vertices, wall parts, attributes) are
// changed in the installed entity store (entstore.h) and written back there;
// the entity record itself is the caller's to write back unless the rewrite
// flag of EntTransform asks for it.

#include <cstdint>

#include "kernel/database/entities.h"
#include "kernel/expansion/entstore.h"

// Plan rotation: cosine and sine of the angle, the centre, the angle.
struct TRotateRec {
  float cosA, sinA;
  TVec3 centre;
  float angle;
};
void RotateRecInit(TRotateRec& r, float cx, float cy, float angle);

struct TTransformRec {
  TMat4 m;
  TVec3 scale;
  TVec3 rot;    // only the angle about z is set
  TVec3 trans;
  TRotateRec plan;
  uint8_t rewrite;
  uint8_t attrs;
  // The matrix is exactly positive scales, a turn about z and a move, so
  // plan kinds may take it as enlarge, rotate and move.
  uint8_t decomposable;
};

void EntEnlarge(TEntRec& e, const TVec3& centre, const TVec3& factors);
void EntMove(TEntRec& e, const TVec3& v);
void EntRotate(TEntRec& e, const TRotateRec& r);
void EntTransform(TEntRec& e, const TMat4& m, uint8_t rewrite, uint8_t attrs);
bool EntIs3D(int16_t kind);
// Translation (M12..M14), scales (lengths of the images of the unit axes)
// and the rotation (only z, set when the z axis stays upright).
void MatrixDecompose(const TMat4& m, TVec3& trans, TVec3& scale, TVec3& rot);
void TransformRecInit(TTransformRec& t, const TMat4& m, uint8_t rewrite, uint8_t attrs);
void EntTransformRec(TEntRec& e, const TTransformRec& t);

// Copies with all linked data as a new entity on the layer of the store's
// drawing; buffer receives the new record. A failure leaves nothing behind.
bool EntCopyToLayer(IEntityStore& target, const TEntRec& e, TEntRec& buffer, const TLglAddr& layer);
bool EntCopyToLayerOpt(IEntityStore& target, const TEntRec& e, TEntRec& buffer, const TLglAddr& layer,
                       uint8_t copyAttrs);
// Into the current layer (flag set) or the entity's own; the layer record is
// written back on success.
bool EntCopy(const TEntRec& e, TEntRec& buffer, uint8_t toCurrent);
bool EntCopyOpt(const TEntRec& e, TEntRec& buffer, uint8_t toCurrent, uint8_t copyAttrs);
