#pragma once
// Filling an element definition record (elemdef.h) from one entity: the
// layout's field kinds, the caption, the row labels, the field texts, the
// editable flags, the input kinds and the three links. Walls, openings and
// junctions (WallDataFill), rooms (polylines of Typ 1, RoomDataFill) and
// polylines of Typ 2 and 3 (Pline2DataFill, Pline3DataFill). For several
// selected entities the dialog fills from the first and then calls the
// matching ...ForSeveral routine.
//
// Lengths are signed edit texts in the drawing's unit format; areas and
// volumes are AreaToStr and VolumeToStr texts. A layer text is the layer's
// 8 stored characters and a CADID (no name part without a readable layer).
//
// Input kinds: 1 link fields 2 and 5 (32 when link 3 is a link field), 2 and
// 3 room label templates 12 and 18, 4 and 5 fields 12 and 18 of several
// rooms, 6 base height and height of polylines, 7 the wall thickness.
// RoomLabelFields sets system values 6 (area) and 7 (length) of the
// expression evaluator.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

void WallDataFill(TElemDefRec& def, const TEntRec& ent);
void RoomDataFill(TElemDefRec& def, const TEntRec& ent);
void Pline2DataFill(TElemDefRec& def, const TEntRec& ent);
void Pline3DataFill(TElemDefRec& def, const TEntRec& ent);
// The fill routine by the entity's kind (and polyline Typ); false, the
// record unchanged, for other entities.
bool ElemDataFill(TElemDefRec& def, const TEntRec& ent);

void WallDataForSeveral(TElemDefRec& def);
void RoomDataForSeveral(TElemDefRec& def);
void Pline2DataForSeveral(TElemDefRec& def);
void Pline3DataForSeveral(TElemDefRec& def);

// The parts the fill routines are made of.
void ElemFieldText(const TEntRec& ent, int fieldNo, PStr out, int cap = 80);
int16_t ElemRowLabelMsg(const TEntRec& ent, int row);
void ElemCaption(const TEntRec& ent, PStr out, int cap = 80);
bool ElemFieldEditable(const TEntRec& ent, uint8_t mode, int fieldNo);
int16_t ElemInputKind(const TEntRec& ent, int fieldNo);
void WallLayoutFill(TElemDefRec& def, const TEntRec& ent);
void RoomLayoutFill(TElemDefRec& def, const TEntRec& ent);
void PlineLayoutFill(TElemDefRec& def, const TEntRec& ent);
void RoomLabelFields(TElemDefRec& def, const TEntRec& ent);
// PlineMeasure as a signed edit text; empty when it gives false.
void PlineMeasureText(const TEntRec& ent, int16_t code, PStr out, int cap = 80);
// The layer's stored name and the CADID in decimal.
void LayerText(const TLglAddr& layer, int32_t cadid, PStr out, int cap = 80);
