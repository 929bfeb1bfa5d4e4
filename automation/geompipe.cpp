// The geometry pipe: entity records from primitives, stored on the pipe's
// own layer, and its C entries.
#include "automation/geompipe.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "shell/gdtcall.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/transform.h"

// Turns primitives into entity records and stores them on a layer that belongs to the pipe. An Add
// call fills a record, stamps it with the pen in mode and passes it to EmitEntity, where
// TGeomPipeToLayer copies it onto its layer and moves the stored copy by the matrix in mode. Pen,
// heights and matrix are read at that moment, so a change affects later primitives and not stored
// ones. The layer is created on first need and joins the drawing's list in CloseLayer, which the
// destructor also calls. The C entries lead into the same AddPolygon and SetColor.
TGeomPipeMode::TGeomPipeMode() {
  if (Dwg()) pen = Dwg()->pen;
  // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix.
  for (int k = 0; k < 4; ++k) matrix.m[k * 5] = 1;
}

// ---- Entities from primitives -----------------------------------------------------------
void TGeomPipeEntity::AddPoint(const TVec3& p, int16_t marker) {
  TEntRec e;
  EntInit(e, VXEntMrk);
  e.mrk.mrkpnt = p;
  e.mrk.mrktyp = marker;
  EntSetProps(e, mode.pen);
  EmitEntity(e);
}

void TGeomPipeEntity::AddLine3(const TVec3& a, const TVec3& b) {
  TEntRec e;
  EntInit(e, VXEntLn3);
  e.lin.pt1 = a, e.lin.pt2 = b;
  EntSetProps(e, mode.pen);
  EmitEntity(e);
}

// Vertices past the limit are dropped: a count of 40 stores the first 36. Null flags give 0 for
// every vertex, while points must hold the clamped count.
void TGeomPipeEntity::AddPolygon(int16_t count, const TVec3* points, const uint8_t* flags) {
  TEntRec e;
  EntInit(e, VXEntPly);
  const int n = std::clamp<int>(count, 0, kPolyMaxPoints);
  e.ply.npnts = int16_t(n);
  for (int k = 0; k < n; ++k) {
    e.ply.poly[k] = points[k];
    e.ply.isln[k] = flags ? flags[k] : 0;
  }
  EntSetProps(e, mode.pen);
  EmitEntity(e);
}

void TGeomPipeEntity::AddPolygonEx(int16_t count, const TVec3* points, const uint8_t* flags, int32_t, int32_t,
                                   int32_t) {
  AddPolygon(count, points, flags);
}

// The z of both points is ignored: the first end takes the base height, the second the top height.
// AddLine3 keeps z.
void TGeomPipeEntity::AddLine(const TVec3& a, const TVec3& b) {
  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = {a.x, a.y, mode.baseHeight};
  e.lin.pt2 = {b.x, b.y, mode.topHeight};
  EntSetProps(e, mode.pen);
  EmitEntity(e);
}

void TGeomPipeEntity::AddArc(const TVec3& centre, bool ccw, float radius, float start, float end) {
  TEntRec e;
  EntInit(e, VXEntArc);
  e.arc.Center = centre;
  e.arc.Radius = radius;
  e.arc.Startang = start, e.arc.Endang = end;
  e.arc.base = mode.baseHeight, e.arc.hite = mode.topHeight;
  e.arc.CCW = ccw ? 1 : 0;
  EntSetProps(e, mode.pen);
  EmitEntity(e);
}

// ---- The pipe's layer ---------------------------------------------------------------------
TGeomPipeToLayer::~TGeomPipeToLayer() { CloseLayer(); }

// Closing first links an earlier layer before layer_ is overwritten. If creation fails the pipe
// still counts as open with a nil layer, so EmitEntity drops entities instead of trying again.
void TGeomPipeToLayer::OpenLayer() {
  CloseLayer();
  opened_ = appendOnClose_ = true;
  file_ = CurDwgFile();
  TLyrRec l;
  layer_ = LyrCreate(l) ? l.own : TLglAddr{0xFFFF, 0};
}

// Clearing both flags makes a second call harmless and lets the next GetLayer start a new layer.
void TGeomPipeToLayer::CloseLayer() {
  if (opened_ && appendOnClose_ && !IsNil(layer_)) {
    TLyrRec l;
    if (GetLyr(layer_, l)) LyrAppend(l);
  }
  opened_ = appendOnClose_ = false;
}

TPageFile* TGeomPipeToLayer::GetFile() {
  if (!opened_) OpenLayer();
  return file_;
}

TLglAddr TGeomPipeToLayer::GetLayer() {
  if (!opened_) OpenLayer();
  return layer_;
}

void TGeomPipeToLayer::EmitEntity(TEntRec& e) {
  const TLglAddr layer = GetLayer();
  TLyrRec l;
  if (IsNil(layer) || !GetLyrFrom(file_, layer, l)) return;
  e.file = file_;
  TEntRec stored;
  if (!EntCopyToLayer(file_, e, stored, 0, layer)) return;
  // Read again because the copy may have changed the layer record; writing back the one read above
  // would undo that.
  if (GetLyrFrom(file_, layer, l)) PutLyr(l);
  EntTransform(stored, mode.matrix, 1, 1);
  ++stored_;
}

bool TGeomPipeToLayer::MakeSymbol(TSymRec& sym, PCStr name, int32_t, int32_t) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetLayer(scan, GetLayer());
  return SymCreateFromScan(sym, scan, TVec3{0, 0, 0}, name, 1, 0, 0, 1, 1);
}

// ---- Colours and the C entries ---------------------------------------------------------------
int16_t PaletteNearestIndex(const std::vector<TPipeRgb>& palette, int red, int green, int blue) {
  auto dist = [&](const TPipeRgb& c) {
    const int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
    return float(dr * dr + dg * dg + db * db);
  };
  if (palette.empty()) return 1;
  int16_t best = 1;
  // With a single entry the start distance is huge, so entry 0 wins and the result is 0.
  float bestDist = palette.size() > 1 ? dist(palette[1]) : 3.4e38f;
  for (size_t i = 0; i < palette.size(); ++i) {
    const float d = dist(palette[i]);
    if (d < bestDist) bestDist = d, best = int16_t(i);
  }
  return best;
}

std::vector<TPipeRgb> CurrentPalette() {
  std::vector<TPipeRgb> p(256);
  for (int i = 0; i < 256; ++i) GdtGetPaletteRgb(int16_t(i), p[size_t(i)].red, p[size_t(i)].green, p[size_t(i)].blue);
  return p;
}

TGeomPipeCInterface::TGeomPipeCInterface(TGeomPipeToLayer* pipe, std::vector<TPipeRgb> palette)
    : rec_{pipe, GeomPipeCAddPolygon, GeomPipeCSetColorRGB}, palette_(std::move(palette)) {
  // GeomPipeCSetColorRGB casts the record's address back to this class, which works only at offset
  // zero.
  static_assert(offsetof(TGeomPipeCInterface, rec_) == 0, "the record leads the interface object");
}

extern "C" {
void GeomPipeCAddPolygon(TGeomPipeCRecord* rec, int16_t count, const TVec3* points, const uint8_t* flags) {
  if (rec && rec->pipe && points) rec->pipe->AddPolygon(count, points, flags);
}

void GeomPipeCSetColorRGB(TGeomPipeCRecord* rec, int16_t red, int16_t green, int16_t blue) {
  if (!rec || !rec->pipe) return;
  // The record is the interface object's first field.
  const auto* owner = reinterpret_cast<const TGeomPipeCInterface*>(rec);
  rec->pipe->SetColor(PaletteNearestIndex(owner->Palette(), red, green, blue));
}
}
