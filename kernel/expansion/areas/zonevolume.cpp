// Zone volumes: storing, measuring, labelling and merging the pieces of the
// roof faces over a zone.
#include "kernel/expansion/areas/zonevolume.h"

#include <cmath>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "platform/text/trim.h"

namespace {

// Turns a cut piece of a roof face into a stored, labelled and measured polyline and keeps the
// running sums in TZoneParams. ZonePieceAdd leads the way: it stores the piece, adds the labels,
// and lets ZonePartFinish measure it and either remember it as Prev or, in subtract mode, merge it
// into Prev as a hole. AreaLimit, BaseLevel, Layer and SubtractMode must be set before a piece
// arrives, and an outline piece must precede the pieces of its holes.
constexpr int16_t kMsgZoneLabel = 4921;
constexpr int16_t kMsgFaceLabel = 4922;
constexpr int16_t kMsgSlopedArea = 4923;
constexpr int16_t kMsgHighest = 4926;
constexpr int16_t kMsgLowest = 4927;
constexpr int16_t kMsgMean = 4928;

// Attribute names come from message texts, so code that looks them up must use the same messages,
// and two texts that agree in their first 12 characters would give the same name.
void AtrNameOf(int16_t msg, unsigned char name[13]) {
  ShortStr<255> t;
  MsgSet(t, 255, msg);
  StrFromView(name, 12, StrView(t));
}

bool AddAtr(TEntRec& piece, TAtrRec& a) {
  a.file = piece.file;
  if (!AtrAddTo(piece.file, a, piece.firstAtr, piece.lastAtr)) return false;
  // AtrAddTo changes the list ends only in the record in memory; without this update the stored
  // piece would not lead to its new attribute.
  return EntUpdate(piece);
}

bool AddLabel(TEntRec& piece, int16_t msg, PCStr label) {
  std::string text;
  // For drawing House and label ROOF1:12 the text becomes House:ROOF1:12; without globals it
  // starts with the colon.
  if (KernelGlobals) text = StrStd(KernelGlobals->LastDrawingName);
  text += ":";
  text += StrView(label);
  if (text.size() > 255) text.resize(255);
  TAtrRec a;
  AtrInit(a, kAtrString);
  AtrNameOf(msg, a.name);
  StrFromView(a.s.str, 80, text);
  return AddAtr(piece, a);
}

bool Reread(TEntRec& e) { return !IsNil(e.own) && EntGet(e, e.own); }

}  // namespace

void ZoneParamsInit(TZoneParams& zp) {
  zp.FaceId = 0;
  SetNil(zp.Layer);
  zp.ClearLayer = 1;
  zp.VolumeSum = zp.AreaSum = zp.AreaLimit = zp.BaseLevel = zp.TopLevel = 0;
  zp.SubtractMode = 0;
  EntInit(zp.Prev, VXEntPln);
  zp.NoLabels = 0;
}

bool AtrAddRealMsg(TEntRec& piece, int16_t msg, float value) {
  TAtrRec a;
  AtrInit(a, kAtrReal);
  AtrNameOf(msg, a.name);
  a.rl = value;
  return AddAtr(piece, a);
}

bool ZoneLabelAdd(TEntRec& piece, PCStr label) { return AddLabel(piece, kMsgZoneLabel, label); }
bool ZoneFaceLabelAdd(TEntRec& piece, PCStr label) { return AddLabel(piece, kMsgFaceLabel, label); }

void ZoneLabelText(const TLglAddr& layer, int32_t id, PStr out, int cap) {
  std::string text;
  TLyrRec l;
  if (!IsNil(layer) && GetLyr(layer, l)) {
    text.assign(reinterpret_cast<const char*>(l.name), 8);
    // The length 2 is given explicitly so that the zero character counts as a trimmed one too; a
    // plain literal would end before it. A layer that cannot be read leaves just the colon and the
    // number.
    text.resize(plat::TrimTextRightOf(text, std::string_view(" \0", 2)).size());
  }
  text += ":" + std::to_string(id);
  StrFromView(out, cap, text);
}

bool ZonePartStore(TEntRec& piece, TZoneParams& zp) {
  TLineAttr pen = Dwg()->pen;
  piece.color = pen.color;
  if (IsNil(piece.own)) return EntAdd(piece, pen, zp.Layer);
  // A stored piece (a copy of a whole outline) moves to the layer.
  piece.layer = zp.Layer;
  return EntUpdate(piece);
}

bool ZonePartMeasure(TEntRec& piece, const float plane[3], TZoneParams& zp) {
  const TVec3 coeffs{plane[0], plane[1], plane[2]};
  float V = 0, A = 0;
  PolyvertPlaneIntegral(piece.pln.firstVert, coeffs, V);
  PolyvertArea(piece.pln.firstVert, piece.pln.lastVert, A);
  // The root is the ratio of sloped to plan area. For plane (0.75, 0, 2) over x 0 to 4 and y 0 to
  // 2 it is 1.25, so plan area 8 gives S = 10. V is 28, which puts the top 3.5 above the base
  // level.
  float S = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + 1) * std::fabs(A);
  piece.pln.base = zp.BaseLevel;
  if (std::fabs(A) > ViewScaleSquared()) {
    piece.pln.hite = V / std::fabs(A) + zp.BaseLevel;
  } else {
    // A sliver below the area tolerance would make the division meaningless, so it counts as zero
    // volume and gets no height.
    V = S = 0;
    piece.pln.hite = zp.BaseLevel;
  }
  if (!EntUpdate(piece) || !Reread(piece)) return false;
  // The limit is tested before the sums change, so a rejected piece leaves no trace in them and
  // the caller can simply delete it.
  if (S >= zp.AreaLimit) return false;
  const float sign = zp.SubtractMode ? -1.0f : 1.0f;
  zp.VolumeSum += sign * V;
  zp.AreaSum += sign * S;
  if (!zp.NoLabels) AtrAddRealMsg(piece, kMsgSlopedArea, S);
  float lo = 0, hi = 0;
  PolyvertLinearRange(piece.pln.firstVert, coeffs, lo, hi);
  AtrAddRealMsg(piece, kMsgHighest, hi);
  AtrAddRealMsg(piece, kMsgLowest, lo);
  if (A > 0) AtrAddRealMsg(piece, kMsgMean, V / A);
  return true;
}

float ZonePartVolume(const TEntRec& piece) {
  TEntRec p = piece;
  if (!Reread(p)) return 0;
  float A = 0;
  PolyvertArea(p.pln.firstVert, p.pln.lastVert, A);
  return std::fabs((p.pln.base - p.pln.hite) * A);
}

void ZonePrevSubtract(TEntRec& prev, const TEntRec& piece) {
  float ap = 0, an = 0;
  PolyvertArea(prev.pln.firstVert, prev.pln.lastVert, ap);
  PolyvertArea(piece.pln.firstVert, piece.pln.lastVert, an);
  if (std::fabs(ap) <= ViewScaleSquared() || std::fabs(ap - an) <= ViewScaleSquared()) return;
  const float vp = ZonePartVolume(prev), vn = ZonePartVolume(piece);
  // The height is chosen so that the remaining area holds the remaining volume. With base 0, an
  // area of 20 at height 3 and a hole of 5 at height 2 leave 60 - 10 = 50 over 15, a height of
  // about 3.33.
  prev.pln.hite = std::fabs(vp - vn) / std::fabs(ap - an) + prev.pln.base;
  EntUpdate(prev);
}

bool ZonePartToInner(TEntRec& prev, TEntRec& piece) {
  if (!Reread(prev) || !Reread(piece)) return false;
  // A piece with holes of its own cannot become a hole, and a piece must not be put into itself.
  if (!IsNil(piece.pln.firstHole) || LglAddrEqual(prev.own, piece.own)) return false;
  TEntRec inner;
  PlineInitFrom(prev, inner);
  if (!PlineAddTo(prev, inner)) return false;
  TDwgPort* port = DwgPort();
  port->DrawEnt(prev, 0, false);
  // The new inner polyline takes over the piece's vertex and attribute lists without copying them.
  inner.pln.firstVert = piece.pln.firstVert, inner.pln.lastVert = piece.pln.lastVert;
  inner.firstAtr = piece.firstAtr, inner.lastAtr = piece.lastAtr;
  inner.index = piece.index;
  inner.pln.Typ = piece.pln.Typ;
  inner.pln.pclos = 1;
  if (!PlinePut(inner)) return false;
  // The piece must let go of the lists before it is deleted; otherwise the deletion would take the
  // vertices that now belong to the hole.
  SetNil(piece.pln.firstVert), SetNil(piece.pln.lastVert), SetNil(piece.firstAtr), SetNil(piece.lastAtr);
  EntUpdate(piece);
  EntEraseDelete(piece, true);
  if (Reread(prev)) port->DrawEnt(prev, 1, false);
  return true;
}

bool ZonePartFinish(TEntRec& piece, const float plane[3], TZoneParams& zp) {
  if (!ZonePartMeasure(piece, plane, zp)) return false;
  if (!zp.SubtractMode) {
    zp.Prev = piece;
    return true;
  }
  TEntRec prev = zp.Prev;
  if (Reread(prev)) {
    // The subtraction must come first: it still needs the piece's outline and stored heights,
    // which ZonePartToInner takes away.
    ZonePrevSubtract(prev, piece);
    ZonePartToInner(prev, piece);
    // Prev is read again so that the next hole meets the new height and the grown list of holes.
    if (Reread(prev)) zp.Prev = prev;
  } else {
    EntEraseDelete(piece, true);
  }
  return true;
}

bool ZonePieceAdd(TEntRec& piece, const float plane[3], TZoneParams& zp, PCStr zoneLabel, PCStr faceLabel) {
  if (!ZonePartStore(piece, zp)) return false;
  bool ok = zp.NoLabels || ZoneFaceLabelAdd(piece, faceLabel);
  ok = ok && ZoneLabelAdd(piece, zoneLabel);
  // A piece whose labels cannot be stored, or that the limit rejects, is
  // not left behind unmeasured.
  if (!ok) {
    EntEraseDelete(piece, false);
    SetNil(piece.own);
    return false;
  }
  if (!ZonePartFinish(piece, plane, zp)) {
    EntEraseDelete(piece, false);
    // A piece over the limit counts as handled, so true is returned and the caller can go on;
    // false is kept for storing or labelling that failed.
    return true;
  }
  // In subtract mode the piece may by now be merged into Prev and deleted, so it is drawn only if
  // it can still be read.
  if (Reread(piece)) DwgPort()->DrawEnt(piece, 1, false);
  return true;
}

bool ZoneCheck(const TEntRec& zone, bool roofMode, bool vertexMode, float baseOffset, float topOffset) {
  // Both offsets are folded into one level: base 0, base offset 0.2 and top offset 0.3 give 0.1,
  // to be compared with unshifted roof heights.
  if (roofMode) return ZoneRoofCheck(zone, zone.pln.base - baseOffset + topOffset, vertexMode);
  return zone.pln.base - baseOffset <= zone.pln.hite - topOffset;
}
