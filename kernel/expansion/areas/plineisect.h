#pragma once
// The common area of two closed polylines (kind 25, straight and arc
// segments): the crossings are inserted into copies of both outlines and
// classified, then every loop of the common area is traced and finished as
// a zone piece (zonevolume.h) on the zone parameters' layer. The source
// polylines are never changed.

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

struct TZoneParams;

// Traces the loop of the common area that starts at a vertex of A with a
// positive tag and finishes it as a zone piece. False when a vertex or the
// piece cannot be stored (the partial loop is then deleted).
bool PlineTraceLoop(TEntRec& A, TEntRec& B, const TPolyvertRec& start, const float plane[3], TZoneParams& zp,
                    PCStr zoneLabel, PCStr faceLabel);
// The whole intersection of A (the face) and B (the zone); false when a
// copy cannot be made or the crossings cannot be inserted.
bool PlineIntersect(const TEntRec& A, const TEntRec& B, const float plane[3], TZoneParams& zp, PCStr zoneLabel,
                    PCStr faceLabel);
