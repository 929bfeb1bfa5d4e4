#pragma once
// The three entity expansion dispatchers and their symbol and reference-
// drawing instances.
//
//   EntExpand          an entity as line segments and marked points
//   EntExpandPoints    its characteristic points
//   EntExpandPolygons  its faces, holes and edge chains (polygon records)
//
// Each switches on the entity's kind to a per-kind routine. Routines built
// in this module are set in the table from the start; routines of other
// modules (texts, dimensions, curves, walls, ...) are set by those modules
// with ExpandSetKindRoutines. A kind without a routine emits nothing.
//
// Symbol instances (kind 11) and reference drawings (kind 12) recurse into
// their entities under instance matrix x parent matrix (row vectors). The
// entity records are read through the expansion port (expport.h).

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/expport.h"

using TKindExpand = void (*)(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m,
                             TExpLineProc line, TExpPointProc point);
using TKindPoints = void (*)(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m,
                             TPointsProc point);
using TKindPolygons = void (*)(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                               uint8_t withNormals);

struct TKindRoutines {
  TKindExpand expand;
  TKindPoints points;
  TKindPolygons polygons;
};

// Sets the routines of one kind (1..37); a null routine leaves the old one.
// Gives false for a kind outside 1..37 or the instance kinds 11 and 12,
// which the dispatchers handle themselves.
bool ExpandSetKindRoutines(int kind, const TKindRoutines& r);
// The routines in use for a kind (all null outside 1..37).
TKindRoutines ExpandKindRoutines(int kind);

// ---- Dispatchers --------------------------------------------------------------

// flag allows the display-list pick identifiers and is handed on to
// instances; value is handed unchanged to every procedure. The record is the
// caller's: reference-drawing highlight overrides are written into it.
void EntExpand(TDrawOpts& o, TEntRec& e, int16_t value, uint8_t flag, const TMat4& m,
               TExpLineProc line, TExpPointProc point);
void EntExpandPoints(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void EntExpandPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                       uint8_t withNormals);
void EntExpandAttrs(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                    TExpPointProc point);

// Instances (kinds 11 and 12 of the three dispatchers).
void ExpandSymbol(TDrawOpts& o, TEntRec& e, int16_t value, uint8_t flag, const TMat4& m,
                  TExpLineProc line, TExpPointProc point);
void ExpandGroup(TDrawOpts& o, TEntRec& e, int16_t value, uint8_t flag, const TMat4& m,
                 TExpLineProc line, TExpPointProc point);
void PointsSymbol(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void PointsGroup(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
void SymbolPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                    uint8_t withNormals);
void GroupPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                   uint8_t withNormals);
