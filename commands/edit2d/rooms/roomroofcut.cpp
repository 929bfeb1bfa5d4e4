// The roof cut lines of the room command: the roof faces cut at one or two
// heights, the crossings sorted into lines on a layer of their own.
#include "commands/edit2d/rooms/roomcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/expansion/transform.h"
#include "kernel/database/entops.h"
#include "kernel/database/layerops.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "commands/edit2d/rooms/roomstate.h"

namespace room {
namespace {

// ---- Roof cut lines ----------------------------------------------------------------------

constexpr int kCutMax = 300;

// The tolerance follows the view scale but is capped at 1: a squared scale of 0.25 gives 0.5, one
// of 4 gives 1.
float ViewTolerance() { return std::sqrt(std::min(1.0f, ViewScaleSquared())); }

// With h = 100 and a tolerance of 0.5, z = 100.4 counts as in the plane (0) and z = 100.6 as above
// it (1).
int CutSide(const TVec3& p, float h) {
  if (std::fabs(p.z - h) > ViewTolerance()) return p.z > h ? 1 : -1;
  return 0;
}

TVec3 CutEdgePoint(const TVec3& a, const TVec3& b, float h) {
  // A cut at 50 on an edge from z = 0 to z = 200 gives t = 0.25. A level edge yields a itself
  // instead of dividing by zero.
  const float t = a.z != b.z ? (h - a.z) / (b.z - a.z) : 0;
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
}

// Appends to pts, so an outline and its holes share the limit of kCutMax.
void CutCrossings(const TEntRec& face, std::vector<TVec3>& pts, bool& ok, float h) {
  const int n = face.ply.npnts;
  if (n < 2) return;
  int sPrev = CutSide(face.ply.poly[0], h);
  for (int i = 0; i < n; ++i) {
    const TVec3& a = face.ply.poly[i];
    const TVec3& b = face.ply.poly[(i + 1) % n];
    const int c = CutSide(b, h);
    // A vertex in the plane counts with an edge leading above, not with one leading below. Passing
    // up through it gives one crossing, touching it from below none and from above two, so a
    // closed outline keeps an even count.
    if (sPrev * c < 0 || sPrev + c == 1) {
      const TVec3 x = CutEdgePoint(a, b, h);
      if (int(pts.size()) >= kCutMax) {
        // Past the limit the last point is overwritten; RoofFaceCut then returns -7 before a line
        // is made.
        ok = false;
        pts.back() = x;
      } else {
        pts.push_back(x);
      }
    }
    sPrev = c;
  }
}

// A slab or void whose outline lies above its first height is taken at it.
TEntRec FaceLoweredCopy(const TEntRec& face) {
  TEntRec c = face;
  if ((c.kind == VXEntSlb || c.kind == VXEntVod) && c.ply.npnts > 0) {
    // The shift is measured at the first vertex and applied to the whole outline, so its slope
    // stays: with poly[0].z = 300 and thick.z = 250, a vertex at 420 goes to 370.
    const float d = c.ply.poly[0].z - c.ply.thick.z;
    if (d > 0)
      for (int i = 0; i < c.ply.npnts; ++i) c.ply.poly[i].z -= d;
  }
  return c;
}

size_t CutStartIndex(const std::vector<TVec3>& p) {
  size_t best = 0;
  // The crossings of a flat face lie on one line. The lowest x finds an end of it, or the lowest y
  // when the first two points hardly differ in x.
  const bool byX = p.size() >= 2 && std::fabs(p[0].x - p[1].x) >= ViewTolerance();
  for (size_t i = 1; i < p.size(); ++i)
    if (byX ? p[i].x < p[best].x : p[i].y < p[best].y) best = i;
  return best;
}

// Measured from an end of the line, distance gives the order along it. p must not be empty. Equal
// distances are not swapped, or the loop would not end.
void CutSortByDistance(std::vector<TVec3>& p, size_t start) {
  const TVec3 s = p[start];
  std::vector<float> d(p.size());
  for (size_t i = 0; i < p.size(); ++i) d[i] = std::hypot(p[i].x - s.x, p[i].y - s.y);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < p.size(); ++i)
      if (d[i] > d[i + 1]) {
        std::swap(d[i], d[i + 1]);
        std::swap(p[i], p[i + 1]);
        swapped = true;
      }
  }
}

bool CutLinesAdd(const std::vector<TVec3>& p, int16_t set, const TLglAddr& layer, float h) {
  for (size_t i = 0; i + 1 < p.size(); i += 2) {
    TEntRec l;
    EntInit(l, VXEntLn3);
    l.lin.pt1 = {p[i].x, p[i].y, h};
    l.lin.pt2 = {p[i + 1].x, p[i + 1].y, h};
    if (!EntAdd(l, Dwg()->pen, layer)) return false;
    UndoNoteAdded(l);
    SelSetAdd(set == 12 ? 12 : 15, l);
    EditDraw(l, 1);
  }
  return true;
}

// 0 cut; -1 in the plane, -2 wholly above, -3 wholly below, -4 an odd
// count or a line not added, -5 no face, -7 too many crossings.
int16_t RoofFaceCut(const TEntRec& face, int16_t set, const TLglAddr& layer, float h) {
  if (face.kind != VXEntPly && face.kind != VXEntSlb) return -5;
  const TEntRec f = FaceLoweredCopy(face);
  bool below = false, above = false;
  for (int i = 0; i < f.ply.npnts; ++i) {
    const int c = CutSide(f.ply.poly[i], h);
    below = below || c < 0;
    above = above || c > 0;
  }
  if (!below && !above) return -1;
  if (!below) return -2;
  if (!above) return -3;
  std::vector<TVec3> pts;
  bool ok = true;
  CutCrossings(f, pts, ok, h);
  TEntRec hole{};
  int guard = 0;
  // The guard ends the walk if the hole list runs in a circle.
  for (TLglAddr a = face.ply.firstHole; !IsNil(a) && guard < 10000 && HoleGetFrom(hole, a, face.file); ++guard) {
    CutCrossings(FaceLoweredCopy(hole), pts, ok, h);
    a = hole.next;
  }
  if (!ok) return -7;
  if (pts.empty() || pts.size() % 2) return -4;
  CutSortByDistance(pts, CutStartIndex(pts));
  return CutLinesAdd(pts, set, layer, h) ? 0 : -4;
}

bool RoofCutAllFaces(const TLyrRec& roof, int16_t set, const TLglAddr& layer, float h) {
  bool done = false, any = false;
  TEntRec e{};
  std::vector<TLglAddr> faces;
  // The addresses are gathered before cutting starts, so adding lines cannot disturb the walk.
  for (TLglAddr a = roof.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next)
    if (e.kind == VXEntPly || e.kind == VXEntSlb) faces.push_back(a);
  for (const TLglAddr& a : faces) {
    if (!EntGet(e, a)) continue;
    any = true;
    // One face cut is enough for success; a face that misses the plane is no error.
    if (RoofFaceCut(e, set, layer, h) == 0) done = true;
    if (CheckUserBreak()) break;
  }
  if (!any) EditInfo(6027);
  return done;
}

bool RoofCutLinesMake(TRoomState& s) {
  s.cutSelection = int16_t((s.cut1On ? 1 : 0) + (s.cut2On ? 2 : 0));
  if (s.cutSelection == 0) return false;
  if (s.cut1 <= 0 || s.cut2 <= 0) return false;
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g, name;
  if (!CurLyrZoneParts(zone, g)) return false;
  TLyrRec rom, rof, cut;
  ZoneGroupROM(name);
  float base = 0, hite = 0;
  // The cut heights count from the base of the room layer: base 100 and cut1 150 cut at 250.
  // Without that layer the base stays 0.
  if (ZoneLyrGet(zone, name, true, rom)) LyrGetWorkspace(rom, base, hite);
  ZoneGroupROF(name);
  if (!ZoneLyrGet(zone, name, true, rof)) return false;
  LyrSetOn(rof.own, true, true);
  ZoneGroup12M(name);
  if (!ZoneLyrGet(zone, name, true, cut)) return false;
  if (!cut.Visible) LyrSetOn(cut.own, true, false);
  // Opened after the last early return, so the step is sure to be closed below.
  UndoBeginStep();
  if (s.cutClear) {
    LyrDraw(cut, 0);
    LyrEmpty(cut.own);
  }
  GetLyr(rof.own, rof);
  bool done = false;
  if (s.cutSelection & 1) {
    SelSetClear(12);
    // The call stands left of ||, so an earlier success cannot skip it.
    done = RoofCutAllFaces(rof, 12, cut.own, s.cut1 + base) || done;
  }
  if (s.cutSelection & 2) {
    SelSetClear(15);
    done = RoofCutAllFaces(rof, 15, cut.own, s.cut2 + base) || done;
  }
  UndoEndStep(6034);
  // A set whose cut is off was not cleared in this run, so its old content is multiplied by 0.
  const int32_t n = SelSetCount(12) * ((s.cutSelection & 1) ? 1 : 0) + SelSetCount(15) * ((s.cutSelection & 2) ? 1 : 0);
  // A count of -1 makes CutKey leave out the number.
  s.cutCount = n > 63999 ? -1 : n;
  return done;
}
}  // namespace

void CutKey(TRoomState& s) {
  if (s.roofMissing) {
    EditInfo(6027);
    return;
  }
  if (RoofCutLinesMake(s)) {
    Str255 t;
    MsgClear(t, 255);
    if (s.cutCount >= 0) MsgAddInt(t, 255, s.cutCount);
    MsgAddPlural(t, 255, s.cutCount, 8973, 8974, 6066);  // 1 řezná čára, 2 to 4 řezné čáry, else řezných čar
    ShowInfoText(t);
  } else {
    EditInfo(6067);
  }
}

}  // namespace room
