// Zone volumes under roof faces: the faces of the zone's roof layer split at
// the zone's top level, cut by the zone's outline and its holes, and the
// flat volume of a zone.
#include <cmath>
#include <vector>

#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/faces/planecut.h"
#include "kernel/expansion/areas/plineisect.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"

namespace {

// Computes a zone's volume, either as plan area times height or under the faces of its roof layer,
// and checks a zone against those faces by drawing markers. In the roof run each face is copied
// twice and split at the top level, and each part in use becomes a temporary plan outline that
// PlineIntersect cuts with the zone, first with its outline and then with its holes. One
// TZoneParams carries levels, target layer, area limit and sums through the run, so the levels and
// ZoneLayerPrepare must come before the first face.
constexpr int16_t kMsgZoneStart = 6407;
constexpr int16_t kMsgZoneAborted = 6408;
constexpr int16_t kMsgNoRoofFace = 6577;

// The root turns the squared view scale into a length for comparing coordinates; the squared value
// itself serves as the area tolerance when pieces are measured.
float Tol() { return std::sqrt(ViewScaleSquared()); }

bool IsFace(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }

constexpr int16_t kMarkerType = 1;

// The roof layer of the current layer's zone (made when missing). The listed
// steps ask for the roof layer of an empty zone name, which the zone table
// refuses; the current layer's zone is the one the volume is made for.
bool RoofLayer(TLyrRec& roof) {
  ShortStr<kZoneNameLen> zoneName;
  ShortStr<kZoneGroupLen> group;
  if (!CurLyrZoneParts(zoneName, group)) return false;
  ZoneGroupROF(group);
  return ZoneLyrGet(zoneName, group, true, roof);
}

// The faces of a layer, not marked, listed before any is worked on.
std::vector<TLglAddr> LayerFaces(const TLglAddr& layer) {
  std::vector<TLglAddr> faces;
  TEntScan scan;
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  ScanAddType(scan, VXEntPly);
  ScanAddType(scan, VXEntSlb);
  ScanSkipMarked(scan);
  TEntRec e;
  // Listing ends at the first entity that cannot be read. Only addresses are kept, so callers read
  // each face again before using it.
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && EntGet(e, a); a = ScanNext(e, scan)) faces.push_back(a);
  return faces;
}

bool NewPline(TEntRec& pl, float base, float hite) {
  DwgEntInit(pl, VXEntPln);
  // The lists start nil because the vertices are added after the polyline is stored; the caller
  // must then call EntUpdate to write the new list ends.
  SetNil(pl.pln.firstVert), SetNil(pl.pln.lastVert), SetNil(pl.pln.firstHole), SetNil(pl.pln.lastHole);
  pl.pln.pclos = 1;
  pl.pln.base = base, pl.pln.hite = hite;
  return EntAdd(pl, Dwg()->pen, DwgCurLayer());
}

int16_t ClipAt(TEntRec& poly, float h, float side) {
  if (IsNil(poly.own) || !EntGet(poly, poly.own)) return 10;
  // The plane evaluates to side * (z - h), and the half where this is positive is kept. With h = 3
  // a corner at z = 5 gives 2 for side 1 and -2 for side -1, so it survives only the clip above.
  const float plane[4] = {0, 0, side, -side * h};
  TEntRec out;
  const int16_t r = PolygonClipByPlane(plane, poly, out);
  // Only result 0 brings new corners; with any other result the stored face stays whole, and
  // ZoneFaceSplit decides from the result whether to use it.
  if (r == 0) {
    PolygonCopyPoints(poly, out);
    EntUpdate(poly);
  }
  return r;
}

// The face label's face part processed, then the zone's holes subtracted.
void FacePart(TZoneParams& zp, const TEntRec& zone, const TEntRec& face, bool labels) {
  zp.NoLabels = labels ? 0 : 1;
  zp.SubtractMode = 0;
  // The outline goes first because its piece becomes zp.Prev, from which the hole pieces are then
  // subtracted. The reverse order would merge holes into an older piece or drop them.
  ZoneFaceIntersect(face, zone, zp);
  zp.SubtractMode = 1;
  ZoneHolesIntersect(face, zone, zp);
  zp.SubtractMode = 0;
  zp.NoLabels = 0;
}

}  // namespace

void ZoneInfoStart() { InfoMsg(kMsgZoneStart); }
void ZoneInfoAborted() { InfoMsg(kMsgZoneAborted); }

bool FaceToPline(const TEntRec& face, TEntRec& pl) {
  if (!IsFace(face) || !NewPline(pl, 0, 0)) return false;
  const float t = Tol();
  const int n = face.ply.npnts;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = face.ply.poly[i];
    const TVec3& q = face.ply.poly[(i + 1) % n];
    // The last point is compared with the first, so a ring given as A, B, C, A loses its closing A
    // and keeps three vertices. Heights count too: two points at the same x and y but different z
    // both stay.
    if (n > 1 && std::fabs(p.x - q.x) < t && std::fabs(p.y - q.y) < t && std::fabs(p.z - q.z) < t) continue;
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = TVec3{p.x, p.y, 0};
    if (!PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert)) break;
  }
  // NewPline has already stored the polyline, so a failure here must delete it, or an unusable
  // outline would remain on the current layer.
  if (PolyvertCount(pl.pln.firstVert) < 3 || !EntUpdate(pl)) {
    EntEraseDelete(pl, false);
    return false;
  }
  return true;
}

bool PlineFromInner(const TEntRec& inner, TEntRec& pl) {
  if (!NewPline(pl, inner.pln.base, inner.pln.hite)) return false;
  // The vertices are copied, not shared, because the hole may belong to another file and the
  // caller later deletes this polyline together with its own list.
  if (!PolyvertCopyList(inner.pln.firstVert, inner.pln.lastVert, pl.pln.firstVert, pl.pln.lastVert, inner.file,
                        pl.file) ||
      !EntUpdate(pl)) {
    EntEraseDelete(pl, false);
    return false;
  }
  return true;
}

void PolygonSetZ(TEntRec& poly, float z) {
  for (int i = 0; i < poly.ply.npnts; ++i) poly.ply.poly[i].z = z;
  EntUpdate(poly);
}

void PolygonCopyPoints(TEntRec& dst, const TEntRec& src) {
  // An empty source leaves the destination as it was, so a face is never reduced to zero corners.
  if (src.ply.npnts <= 0) return;
  dst.ply.npnts = src.ply.npnts;
  for (int i = 0; i < src.ply.npnts; ++i) dst.ply.poly[i] = src.ply.poly[i], dst.ply.isln[i] = src.ply.isln[i];
}

int16_t PolygonClipBelow(TEntRec& poly, float h) { return ClipAt(poly, h, -1); }
int16_t PolygonClipAbove(TEntRec& poly, float h) { return ClipAt(poly, h, 1); }

void SlabLowerFace(TEntRec& slab) {
  if (slab.kind != VXEntSlb || slab.ply.npnts <= 0) return;
  // The first corner stands for the whole slab. With it at z 3.2 and thick.z at 3.0, d is 0.2 and
  // every corner drops by 0.2; a d of zero or less means the corners already lie on the lower
  // side.
  const float d = slab.ply.poly[0].z - slab.ply.thick.z;
  if (d <= 0) return;
  for (int i = 0; i < slab.ply.npnts; ++i) slab.ply.poly[i].z -= d;
  EntUpdate(slab);
}

bool ZoneFaceIntersect(const TEntRec& face, const TEntRec& zone, TZoneParams& zp) {
  ShortStr<80> faceLabel, zoneLabel;
  ZoneLabelText(face.layer, zp.FaceId, faceLabel, 80);
  ZoneLabelText(zone.layer, EntGetCadid(zone), zoneLabel, 80);
  zp.AreaLimit = 0;
  float plane[3];
  if (!PolygonFitPlane(face, plane)) return false;
  TEntRec pl;
  if (!FaceToPline(face, pl)) return true;
  // Heights now count from the base level, so integrating the plane over a piece gives the volume
  // above the base directly.
  plane[2] -= zp.BaseLevel;
  float area = 0;
  EntPolygonArea(face, area, false);
  // A piece should not outgrow its face, so the limit is the face area plus a tenth: 50 gives 55,
  // and a piece of 55 or more is rejected as a wrong trace.
  zp.AreaLimit = std::fabs(area) * (1.0f / 10 + 1);
  PlineIntersect(pl, zone, plane, zp, zoneLabel, faceLabel);
  EntEraseDelete(pl, false);
  return true;
}

void ZoneHolesIntersect(const TEntRec& face, const TEntRec& zone, TZoneParams& zp) {
  TEntRec inner;
  int guard = 0;
  // The guard ends the walk if the list of holes runs in a circle.
  for (TLglAddr at = zone.pln.firstHole; !IsNil(at) && guard < 10000 && PlineGetFrom(inner, at, zone.file);
       ++guard, at = inner.next) {
    TEntRec copy;
    if (!PlineFromInner(inner, copy)) continue;
    // The hole's pieces carry the zone's own label.
    copy.index = zone.index;
    // Set in memory only: ZoneFaceIntersect takes the label's layer name from here, while the
    // stored copy stays on the current layer.
    copy.layer = zone.layer;
    ZoneFaceIntersect(face, copy, zp);
    EntEraseDelete(copy, false);
  }
}

void ZoneFaceSplit(TZoneParams& zp, const TEntRec& zone, const TEntRec& face) {
  // The number is taken from the original face, so that the labels name it and not one of the
  // temporary copies.
  zp.FaceId = EntGetCadid(face);
  TEntRec lower, upper;
  // Nil addresses let the cleanup below tell which copies were really made when one of them fails.
  SetNil(lower.own), SetNil(upper.own);
  if (EntCopyOpt(face, lower, 0, 0) && EntCopyOpt(face, upper, 0, 0) && EntGet(lower, lower.own) &&
      EntGet(upper, upper.own)) {
    // Slabs are lowered before clipping, so that the split at the top level is made on the
    // underside that bounds the zone.
    SlabLowerFace(lower), SlabLowerFace(upper);
    PolygonClipBelow(lower, zp.TopLevel);
    // This one result decides about both copies. With the top level at 3, a face from z 2 to 5
    // gives 0 and both parts are used; one wholly below gives -1 and only the sloped part counts;
    // one wholly above gives 1 and only the flat part counts.
    const int16_t r = PolygonClipAbove(upper, zp.TopLevel);
    if (r == 0 || r == -1) FacePart(zp, zone, lower, true);
    if (r == 0 || r == 1) {
      // Space above the top level does not count, so this part becomes a flat lid: with base 0 and
      // top 3 it adds 3 times its plan area.
      PolygonSetZ(upper, zp.TopLevel);
      FacePart(zp, zone, upper, false);
    }
  }
  if (!IsNil(lower.own)) EntEraseDelete(lower, false);
  if (!IsNil(upper.own)) EntEraseDelete(upper, false);
}

void ZoneFace(TZoneParams& zp, const TEntRec& zone, const TEntRec& face) {
  ZoneFaceSplit(zp, zone, face);
  // Prev is cleared after each face, so that a hole piece of the next face cannot be merged into a
  // piece of this one.
  EntInit(zp.Prev, VXEntPln);
}

bool ZoneLayerPrepare(TZoneParams& zp) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group;
  if (!CurLyrZoneParts(zone, group)) return false;
  ZoneGroupVOL(group);
  TLyrRec l;
  if (!ZoneLyrGet(zone, group, true, l)) return false;
  zp.Layer = l.own;
  if (zp.ClearLayer) {
    // The layer is wiped from the screen while its entities still exist; after LyrEmpty there
    // would be nothing left to draw away.
    if (LyrIsOn(l.own)) LyrDraw(l, 0);
    LyrEmpty(l.own);
  }
  LyrSetOn(l.own, true, false);
  return true;
}

bool ZoneVolumeFlat(bool clear, const TEntRec& zone, float& volume, float& area, float baseOffset, float topOffset) {
  volume = area = 0;
  TEntRec z = zone;
  if (IsNil(z.own) || !EntGet(z, z.own) || z.kind != VXEntPln) return false;
  TZoneParams zp;
  ZoneParamsInit(zp);
  zp.ClearLayer = clear ? 1 : 0;
  if (!ZoneLayerPrepare(zp)) return false;
  // With base 0, top 3, base offset 0.2 and top offset 0.3 the level is 0.1 and the height 2.9,
  // the same as that of the copy below, which runs from -0.2 to 2.7.
  const float level = z.pln.base - baseOffset + topOffset;
  float a = 0;
  if (!PlineArea(z, a, true)) return false;
  volume = std::fabs(a) * (z.pln.hite - level);
  area = std::fabs(a);
  TEntRec copy;
  // The copy is made after ZoneLayerPrepare, since clearing the layer later would remove it again.
  if (!EntCopy(z, copy, 1) || !EntGet(copy, copy.own)) {
    volume = 0;
    return false;
  }
  copy.color = Dwg()->pen.color;
  copy.pln.hite -= topOffset;
  copy.pln.base -= baseOffset;
  copy.layer = zp.Layer;
  EntUpdate(copy);
  if (EntGet(copy, copy.own)) DwgPort()->DrawEnt(copy, 1, false);
  return true;
}

bool ZoneVolumeRoof(bool clear, const TEntRec& zone, float& volume, float& area, float baseOffset, float topOffset) {
  volume = area = 0;
  ZoneInfoStart();
  TZoneParams zp;
  ZoneParamsInit(zp);
  zp.ClearLayer = clear ? 1 : 0;
  TEntRec z = zone;
  if (IsNil(z.own) || !EntGet(z, z.own) || z.kind != VXEntPln) return false;
  zp.BaseLevel = z.pln.base - baseOffset;
  zp.TopLevel = z.pln.hite - topOffset;
  TLyrRec roof;
  if (!RoofLayer(roof)) return false;
  if (!ZoneLayerPrepare(zp)) return false;
  LyrEndLastGroup(zp.Layer);
  // Splitting a face stores copies on its layer: the faces are listed first.
  // The listed steps split each face while they walk the layer, so the walk
  // would meet the split's own copies and split them again.
  const std::vector<TLglAddr> faces = LayerFaces(roof.own);
  TEntRec e;
  bool broken = false;
  for (const TLglAddr& a : faces) {
    if (!EntGet(e, a)) continue;
    // The break is asked for before the face but acted on after it, so no face is left half split
    // and its temporary copies are deleted.
    broken = CheckUserBreak() != 0;
    ZoneFace(zp, z, e);
    if (broken) break;
  }
  if (faces.empty()) InfoMsg(kMsgNoRoofFace);
  LyrEndLastGroup(zp.Layer);
  // The sums are handed out even after a break; they then cover only the faces done so far, and
  // the false result tells the caller so.
  volume = zp.VolumeSum;
  area = zp.AreaSum;
  if (EntGet(z, z.own)) DwgPort()->DrawEnt(z, 1, false);
  if (broken) {
    ZoneInfoAborted();
    return false;
  }
  return !faces.empty();
}

void MarkerDrawAt(const TVec3& p, int16_t type) {
  TEntRec m;
  DwgEntInit(m, VXEntMrk);
  m.mrk.mrkpnt = p;
  m.mrk.mrkvec = TVec3{0, 0, 0};
  m.mrk.mrktyp = type;
  m.mrk.mrksiz = 3;
  DwgPort()->DrawEnt(m, 1, true);
}

bool ZoneMarkFacePoints(const TEntRec& zone, const TEntRec& face, float level) {
  bool any = false;
  const float t = Tol();
  for (int i = 0; i < face.ply.npnts; ++i) {
    const TVec3& p = face.ply.poly[i];
    // A result of 0 or more includes points on the outline. With level 3 and a tolerance of 0.01,
    // a corner at 2.98 is marked and one at 2.995 is not.
    if (p.z < level - t && PlinePointInside(zone, p, false) >= 0) {
      MarkerDrawAt(p, kMarkerType);
      any = true;
    }
  }
  return any;
}

bool ZoneMarkZoneVertices(const TEntRec& zone, const TEntRec& face, float level) {
  float plane[3];
  if (!PolygonFitPlane(face, plane)) return false;
  bool any = false;
  const float t = Tol();
  TPolyvertRec v;
  int guard = 0;
  for (TLglAddr a = zone.pln.firstVert;
       !IsNil(a) && guard < 1000000 && PolyvertGetFrom(v, a, zone.pln.firstVert, zone.file); ++guard, a = v.next) {
    TVec3 on;
    if (PolygonPointInside(face, v.point, on) < 0) continue;
    // The roof height over the vertex comes from the fitted plane: with (0.5, 0, 3) and x = 4 it
    // is 5, which is marked at level 4.5.
    const float z = plane[0] * v.point.x + plane[1] * v.point.y + plane[2];
    if (z > level + t) {
      MarkerDrawAt(TVec3{v.point.x, v.point.y, z}, kMarkerType);
      any = true;
    }
  }
  return any;
}

bool ZoneRoofCheck(const TEntRec& zone, float level, bool vertexMode) {
  TLyrRec roof;
  if (!RoofLayer(roof)) return true;
  bool marked = false;
  TEntRec e;
  for (const TLglAddr& a : LayerFaces(roof.own)) {
    if (!EntGet(e, a)) continue;
    // The loop does not stop at the first hit, so one check shows the markers of every face that
    // fails.
    if (vertexMode ? ZoneMarkZoneVertices(zone, e, level) : ZoneMarkFacePoints(zone, e, level)) marked = true;
  }
  return !marked;
}
