// Helpers of the wall commands.
#include "commands/building/walls/wallkit.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "commands/building/walls/wallsettings.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/vecmath.h"
#include "platform/text/trim.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "libs/vxformat/settings.h"

namespace wallkit {

namespace {

// Builds new walls, joins wall ends, reports on wall heights and draws the arc previews that the
// wall commands share. A wall's parts form a chain from firstChild through next; the junction and
// dimension helpers walk it in the wall's own file. Colouring new junctions works by comparison:
// JuncSnapshot has to run before the join, JuncColourNew after it. The previews share one state,
// filled by the Init functions, which then arm the drag mode; RegisterWallPreviews ties each mode
// to its drawing routine.
constexpr int kPartWalkLimit = 1 << 16;
constexpr int16_t kJuncColour = 9;
constexpr int16_t kMsgWallLinkName = 2396;
constexpr int16_t kDragArc3P = 64, kDragArcCentre = 65, kDragTangentArc = 66;

// The page goes in the upper 16 bits and the offset in the lower: page 2, offset 5 gives 131077.
// The file is left out, so keys may be compared only among parts of one file.
uint32_t Key(const TLglAddr& a) { return uint32_t(a.page) << 16 | uint16_t(a.offset); }

// The record passed to f is read over for the next part, so f must copy what it wants to keep. The
// guard ends the walk on a chain that runs in a circle.
template <typename F>
void ForJuncs(const TEntRec& wall, F f) {
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < kPartWalkLimit && EntGetAt(p, a, wall.file);
       a = p.next, ++guard)
    if (p.kind == VXEntWallJunc) f(p);
}

}  // namespace

std::string MsgText(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  std::string s = t.str();
  return std::string(plat::TrimTextRightOf(s, " "));
}

TWaCo WallFreshWaCo() {
  TWaCo w;
  WaCoInit(w);
  w.Width = Dwg()->WallWidth;
  w.Base = DwgGetF32(kS1BaseHeight);
  w.Hite = DwgGetF32(kS1TopHeight);
  return w;
}

TWaCo WallStraightWaCo(const TVec3& a, const TVec3& b) {
  TWaCo w = WallFreshWaCo();
  // The heights are set aside and put back, so that the line sets only the course of the wall and
  // the drawing's base and top stay.
  const float base = w.Base, hite = w.Hite;
  WaCoSetLine(w, a, b);
  w.Base = base, w.Hite = hite;
  return w;
}

bool WallAddNew(const TWaCo& w, TEntRec& e) {
  // With a width of 0.3 and an axis factor of 0.5 the axis moves 0.15. The same value goes into
  // ExCenter, so the record tells how far its axis was moved.
  const float across = Dwg()->WallWidth * WallSettingsGet().axisFactor;
  EntInit(e, VXEntWall);
  WaCoMoveSidewards(w, e.wall.Bound, across);
  e.wall.ExCenter = across;
  // Nil ends mark a wall without parts; the chain walks here stop at once on them.
  SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
  if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  EntAssignCadid(e);
  if (DbLinkAuto()) {
    EntApplyNumberedDbLink(e);
    EntApplyCurrentDbLink(e);
    if (DbLinkDefault() == 1) EntApplyDefaultDbLink(e);
  }
  // Noted last, once the CADID and the links are on the wall.
  UndoNoteAdded(e);
  return true;
}

void WallEndPoint(const TWaCo& w, int16_t end, TVec3& p) {
  TVec3 q;
  WaCoGetPoint(w, q, 0, float(end), 0);
  WaCo2Wrld(w, q, p);
}

void ShowWorkspace() {
  if (ISwitchBarPort* b = DbSwitchBarPort()) b->ShowBaseHeight();
}

namespace {

constexpr int16_t kMsgNoSharedHeight = 8686, kMsgZoneWithoutHeight = 8687;
constexpr float kHeightTol = 1e-3f;

std::string Dis(float v) {
  Str255 t;
  MsgAddDisSigned(t.b, 255, true, v);
  return std::string(plat::TrimTextLeft(t.view()));
}

}  // namespace

std::string MsgWith(int16_t n, std::initializer_list<std::string> values) {
  std::string t = MsgText(n);
  // The digit of the mark counts up with each value even when its mark is absent from the text, so
  // the second value belongs to %2 in any case. Only the first place of each mark is filled.
  char mark[3] = {'%', '1', 0};
  for (const std::string& v : values) {
    const size_t at = t.find(mark);
    if (at != std::string::npos) t.replace(at, 2, v);
    ++mark[1];
  }
  return t;
}

// The top must lie more than 0.001 above the base: 2.5 to 2.5005 is refused, 2.5 to 2.502 is
// accepted, and a top below the base is refused.
bool WallHeightUsable(float base, float hite) { return hite > base + kHeightTol; }

// Each wall's two heights are put in order first, so one given upside down still counts. Walls of
// 0 to 3 and 2 to 5 share 2 to 3; walls of 0 to 2.5 and 2.5 to 5 only touch and share none.
bool WallsShareHeight(const TWaCo& a, const TWaCo& b) {
  const float base = std::max(std::min(a.Base, a.Hite), std::min(b.Base, b.Hite));
  const float hite = std::min(std::max(a.Base, a.Hite), std::max(b.Base, b.Hite));
  return hite > base;
}

void ReportZoneWithoutHeight(std::string_view zone, float base, float hite) {
  ShowInfoText(Str255(MsgWith(kMsgZoneWithoutHeight, {std::string(zone), Dis(base), Dis(hite)})));
}

void ReportNoSharedHeight(const TWaCo& a, const TWaCo& b) {
  ShowInfoText(Str255(MsgWith(kMsgNoSharedHeight, {Dis(a.Base), Dis(a.Hite), Dis(b.Base), Dis(b.Hite)})));
}

TJuncSnapshot JuncSnapshot(const TEntRec& a, const TEntRec& b) {
  TJuncSnapshot out;
  for (const TEntRec* w : {&a, &b}) ForJuncs(*w, [&](const TEntRec& j) { out.push_back(Key(j.own)); });
  return out;
}

void JuncColourNew(const TJuncSnapshot& before, const TEntRec& a, const TEntRec& b) {
  if (JuncWallColour()) return;
  for (const TEntRec* w : {&a, &b}) {
    // The new junctions are gathered first and rewritten afterwards, so that no part is written
    // while its chain is being read.
    std::vector<TEntRec> change;
    ForJuncs(*w, [&](const TEntRec& j) {
      if (j.junc.Kind >= 3 && j.junc.Kind <= 6 &&
          std::find(before.begin(), before.end(), Key(j.own)) == before.end())
        change.push_back(j);
    });
    for (TEntRec& j : change) {
      j.color = kJuncColour;
      EntRewrite(j);
    }
  }
}

bool JoinFreeEnd(TEntRec& wall, int16_t end) {
  UndoNoteChanged(wall);
  // The join can write other walls of the layer as well, so all of them are noted before it.
  if (!IsNil(wall.layer)) {
    TEntScan scan;
    ScanInitFile(scan, wall.file, wall.layer);
    ScanAddType(scan, VXEntWall);
    UndoNoteChangedScan(scan);
  }
  // The wall met there changes too (its end carried to the corner, its
  // face opened for a tee): it is drawn anew with the wall, or the window
  // keeps its old end across the corner.
  TEntRec partner;
  const bool hasPartner = WallFoundAtEnd(wall, end, partner);
  // The partner's junctions count too: the side junction of a tee hangs on
  // the wall met, and only with the junction colour is its face opened.
  const TJuncSnapshot before = JuncSnapshot(wall, hasPartner ? partner : wall);
  // The calls with 0 come before the join, while the records still hold the old ends; those with 1
  // wait until the records are up to date.
  DrawEnt(wall, 0, 0);
  if (hasPartner) DrawEnt(partner, 0, 0);
  const bool joined = WallJoinAtEndQuick(wall, end, true);
  if (joined) {
    // The join wrote the partner back with its new part: read it again.
    if (hasPartner && EntGet(partner, partner.own)) JuncColourNew(before, wall, partner);
    else JuncColourNew(before, wall, wall);
  }
  EntUpdate(wall);
  WallDimsFollow(wall);
  // The partner is read once more, after its junctions may have been recoloured and also when no
  // join was made.
  if (hasPartner && EntGet(partner, partner.own)) {
    WallDimsFollow(partner);
    DrawEnt(partner, 1, 0);
  }
  DrawEnt(wall, 1, 0);
  return joined;
}

// Queues each linked dimension by layer name and index. Call it before the undo step is closed,
// since the queue is worked off at its end.
void WallDimsFollow(const TEntRec& wall) {
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < kPartWalkLimit && EntGetAt(p, a, wall.file);
       a = p.next, ++guard)
    if (p.kind == VXEntDimLink) UndoWallPendingAdd(p.dlink.LyrNm, p.dlink.Index, 1);
}

void WallWidthFromDbLink() {
  if (!DbLinkAuto() || !CurDwgFile()) return;
  const std::string link = MsgText(kMsgWallLinkName);
  const TLglAddr def = DbLinkFindAtr(DwgFileAttrFirst(), CurDwgFile(), ShortStr<8>(link.substr(0, 8)).b);
  if (IsNil(def)) return;
  ShortStr<80> kind;
  float width = 0;
  // An empty marker has to be ruled out: it would be found in every text, and each record would
  // then count as fixed in size.
  const std::string marker = MsgText(kMsgFixedSizeMarker);
  if (DbLinkText5907(def, kind, kind.cap) && !marker.empty() &&
      kind.view().find(marker) != std::string_view::npos && DbLinkLen2398(def, width) && width > 0)
    Dwg()->WallWidth = width;
}

// ---- Arc previews -----------------------------------------------------------------------------

namespace {

struct TArcPreview {
  TVec3 start, end, centre;
  bool ccw;
  float refAngle;
};
// The drag display hands a routine little more than the cursor, so the fixed points wait here.
// Each Init sets just the fields its own routine reads; the others keep older values.
TArcPreview g_arc{};

// An arc record from the start around the centre to the end, in the sense given.
void DrawArc(const TVec3& c, const TVec3& a, const TVec3& b, bool ccw) {
  TEntRec e{};
  EntInit(e, VXEntArc);
  e.arc.Center = c;
  e.arc.Radius = std::hypot(a.x - c.x, a.y - c.y);
  float s = AngleOfXY(a.x - c.x, a.y - c.y), t = AngleOfXY(b.x - c.x, b.y - c.y);
  // An arc record runs counterclockwise from Startang to Endang, so a clockwise arc from 90 to 0
  // degrees is stored as 0 to 90.
  if (!ccw) std::swap(s, t);
  FixAngs(s, t);
  e.arc.Startang = s, e.arc.Endang = t;
  e.color = Dwg() ? Dwg()->pen.color : 15;
  DrawEntPlain(e, -1);
}

void Preview3P(const TVec3& cursor, uint8_t) {
  float r;
  TVec3 c;
  if (!CircleFrom3Points(g_arc.start, g_arc.end, cursor, r, c)) return DrawRubberLine(g_arc.start, g_arc.end);
  // The sign picks the arc that passes through the cursor. From (0,0) to (2,0) with the cursor at
  // (1,-1) the product is negative, and the counterclockwise arc runs below the line.
  DrawArc(c, g_arc.start, g_arc.end, CrossZ(g_arc.start, g_arc.end, cursor) <= 0);
}

void PreviewCentre(const TVec3& cursor, uint8_t) {
  const TVec3& c = g_arc.centre;
  // With the cursor on the centre d would be 0, and the division below has no direction to give.
  if (cursor.x == c.x && cursor.y == c.y) return;
  const float r = std::hypot(g_arc.start.x - c.x, g_arc.start.y - c.y);
  const float d = std::hypot(cursor.x - c.x, cursor.y - c.y);
  const TVec3 end{c.x + (cursor.x - c.x) * r / d, c.y + (cursor.y - c.y) * r / d, 0};
  DrawArc(c, g_arc.start, end, g_arc.ccw);
  DrawRubberLine(c, cursor);
}

// The centre lies on the normal through the start, at the distance k that is equally far from the
// cursor. Start (0,0), normal (1,0), cursor (2,2): b is 8, c is 2, so k is 2 and the centre (2,0).
// The sense changes with the sign of c, so the arc leaves the start in the same direction on
// either side. With c near 0 the radius grows without limit, hence the line.
void PreviewTangent(const TVec3& cursor, uint8_t) {
  const TVec3& a = g_arc.start;
  const TVec3 side{std::cos(g_arc.refAngle), std::sin(g_arc.refAngle), 0};
  const float b = (cursor.x - a.x) * (cursor.x - a.x) + (cursor.y - a.y) * (cursor.y - a.y);
  const float c = (cursor.x - a.x) * side.x + (cursor.y - a.y) * side.y;
  if (std::fabs(c) <= 1e-6f) return DrawRubberLine(a, cursor);
  const float k = b / (2 * c);
  DrawArc(TVec3{a.x + side.x * k, a.y + side.y * k, 0}, a, cursor, c > 0);
}

// DragClear comes first, or it would wipe the mode just set. The standard rubber line is off
// because the routines draw their own lines.
void Arm(int16_t mode, const TVec3& base) {
  DragClear();
  DragState().DragMode = mode;
  DragState().DragBase = base;
  DragState().DragRubberLine = 0;
}

}  // namespace

void DragArc3PInit(const TVec3& start, const TVec3& end) {
  g_arc.start = start, g_arc.end = end;
  Arm(kDragArc3P, start);
}

void DragArcCentreInit(const TVec3& centre, const TVec3& start, bool ccw) {
  g_arc.centre = centre, g_arc.start = start, g_arc.ccw = ccw;
  Arm(kDragArcCentre, centre);
}

void DragTangentArcInit(const TVec3& start, float refAngle) {
  g_arc.start = start, g_arc.refAngle = refAngle;
  Arm(kDragTangentArc, start);
}

void RegisterWallPreviews() {
  DragPreviewSetRoutine(kDragArc3P, Preview3P);
  DragPreviewSetRoutine(kDragArcCentre, PreviewCentre);
  DragPreviewSetRoutine(kDragTangentArc, PreviewTangent);
}

}  // namespace wallkit
