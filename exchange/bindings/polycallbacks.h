#pragma once
// The polygon kernel's callbacks for the exports and the expansion: the
// caller's procedure and data travel as the callback's user pointer, so no
// global pairs are kept and the wrappers may be used again from inside
// their own procedures.
//
//   TriangulatePolygon     pieces of at most pieceSize corners to a piece
//                          procedure (faces pass 4: pieces of 3 or 4 corners)
//   TriangulatePolygonAlt  the same pieces as faces of a source entity to an
//                          expansion polygon procedure
//   ExplodeInitWithProc    a solid-splitting job whose faces go to an
//                          expansion polygon procedure

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"
#include "libs/polykern/include/polykern.h"

using TPieceProc = void (*)(int16_t corners, const float* points, const uint8_t* edges, void* data);

bool TriangulatePolygon(TPieceProc proc, PkPolygon* handle, int16_t pieceSize, void* data);

// The face the pieces become: the source's pen and kind 14, in the caller's
// drawing options and matrix.
struct TFacePieceTarget {
  TDrawOpts* options;
  const TEntRec* source;
  const TMat4* matrix;
};
bool TriangulatePolygonAlt(TPolygonProc proc, PkPolygon* handle, int16_t pieceSize, const TFacePieceTarget& target);
bool ExplodeInitWithProc(TPolygonProc proc, const TFacePieceTarget& target, float tolerance, int16_t flags);
// Ends the job ExplodeInitWithProc opened (its data lives until then).
bool ExplodeExitWithProc();
