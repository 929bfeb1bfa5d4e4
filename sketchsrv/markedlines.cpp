// Cut line and wall line: pens, layer colour, marks and wall dimensions.
#include "sketchsrv/markedlines.h"

#include "commands/edit2d/editkit.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/mirrorpartner.h"

namespace sketch {
namespace {

// Separate slots, so a cut line start never overwrites the pen saved for the wall line. With pen
// colour 7 and line type 3, StartTrennlinie stores {7, 3} and draws with 2 and 1; CancelTrennlinie
// puts 7 and 3 back.
TSavedPen g_trenn, g_wand;
TWallDims g_dims;

void LayerColourSet(int16_t colour) {
  TLyrRec l{};
  // Without a current layer nothing is written, yet the callers still set the pen's colour.
  if (!GetCurrentLyr(l)) return;
  l.color = colour;
  PutLyr(l);
}

}  // namespace

void PenUse(int16_t colour) {
  if (!Dwg()) return;
  Dwg()->pen.linetype = 1;
  LayerColourSet(colour);
  Dwg()->pen.color = colour;
}

void PenTake(TSavedPen& saved, int16_t colour) {
  if (!Dwg()) return;
  saved = {Dwg()->pen.color, Dwg()->pen.linetype};
  PenUse(colour);
}

void PenGiveBack(const TSavedPen& saved) {
  if (!Dwg()) return;
  Dwg()->pen.linetype = saved.lineType;
  LayerColourSet(saved.colour);
  Dwg()->pen.color = saved.colour;
}

void StartTrennlinie() {
  PenTake(g_trenn, 2);
  CommandBridge().StartKeys(kBtTrennlinie);
}

void CancelTrennlinie() {
  PenGiveBack(g_trenn);
  CommandBridge().CancelKeys(kBtTrennlinie);
}

void StartWandlinie() {
  PenTake(g_wand, 15);
  CommandBridge().StartKeys(kBtWandlinie);
}

void CancelWandlinie() {
  PenGiveBack(g_wand);
  CommandBridge().CancelKeys(kBtWandlinie);
}

// The layer is matched by its record address, l.own. A failed read ends the search with false,
// just as finding none does.
bool FindCutLine(TEntRec& found, const TLglAddr& except) {
  TLyrRec l{};
  if (!GetCurrentLyr(l)) return false;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, l.own);
  TEntRec e{};
  int16_t v = 0;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) return false;
    // Having the attribute is the mark; its value, stored as 0, is never looked at.
    if (e.kind != VXEntPln || LglAddrEqual(at, except) || !EntIntAttrGet(e, kCutLineAttr, v)) continue;
    found = e;
    return true;
  }
  return false;
}

void MarkCutLine(TEntRec& e) {
  TEntRec old{};
  // Passing e's own address keeps the search from returning e itself, which would then be deleted
  // below.
  const bool replaces = FindCutLine(old, e.own);
  // A cut line is always open.
  e.pln.pclos = 0;
  if (EntIntAttrSet(e, kCutLineAttr, 0)) UndoNoteChanged(e);
  if (!replaces) return;
  // The partner update, undo note and drawing call all use old, so EntDelete comes last.
  MirrorPartnerUpdate(old, false, false);
  UndoNoteDeleted(old);
  EditDraw(old, 0);
  EntDelete(old);
}

void MarkWallLine(TEntRec& e) {
  if (EntIntAttrSet(e, kWallLineAttr, 0)) UndoNoteChanged(e);
}

// The parameters run mid, high, low but the struct holds low, high, mid: WallDimsSet(5, 9, 1)
// stores {1, 9, 5}.
void WallDimsSet(float midY, float highY, float lowY) { g_dims = {lowY, highY, midY}; }
TWallDims WallDimsGet() { return g_dims; }

}  // namespace sketch
