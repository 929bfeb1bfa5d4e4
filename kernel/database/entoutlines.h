/*
 * Gives the kind table one outline procedure per shape, all with the signature of TEntOutlineProc
 * so that a row can hold a plain pointer. A procedure reads the record without changing it and
 * delivers through the outline passed in. Kinds can share a procedure: LineOutline serves three
 * rows and SolidOutline six. Changing the signature therefore means changing TEntOutlineProc and
 * all procedures together.
 */
#pragma once
// The plan outline of each entity kind (entgeom.cpp), for the kind table of
// the drawing database (entkinds.cpp). Callers use EntPlanOutline.

#include "kernel/database/entgeom.h"

void LineOutline(const TEntRec& e, TEntOutline& o);
void CircleOutline(const TEntRec& e, TEntOutline& o);
void ArcOutline(const TEntRec& e, TEntOutline& o);
void CurveOutline(const TEntRec& e, TEntOutline& o);
void MarkOutline(const TEntRec& e, TEntOutline& o);
void EllipseOutline(const TEntRec& e, TEntOutline& o);
void TextOutline(const TEntRec& e, TEntOutline& o);
void DimOutline(const TEntRec& e, TEntOutline& o);
void SymOutline(const TEntRec& e, TEntOutline& o);
void SolidOutline(const TEntRec& e, TEntOutline& o);
void RevOutline(const TEntRec& e, TEntOutline& o);
void PolyOutline(const TEntRec& e, TEntOutline& o);
void PropOutline(const TEntRec& e, TEntOutline& o);
void ContourOutline(const TEntRec& e, TEntOutline& o);
void SurfOutline(const TEntRec& e, TEntOutline& o);
void BoxOutline(const TEntRec& e, TEntOutline& o);
void PlineOutline(const TEntRec& e, TEntOutline& o);
void WallOutline(const TEntRec& e, TEntOutline& o);
void OpeningOutline(const TEntRec& e, TEntOutline& o);
void JunctionOutline(const TEntRec& e, TEntOutline& o);
void WallDimOutline(const TEntRec& e, TEntOutline& o);
void RoofOutline(const TEntRec& e, TEntOutline& o);
