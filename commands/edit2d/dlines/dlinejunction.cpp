// T junction (547) and L corner (548) of double lines: the faces' ends in
// a window are moved onto the line they run into, or onto the crossings of
// the faces of two walls meeting at a corner.
#include <cmath>
#include <utility>
#include <numbers>

#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
constexpr int16_t kSeriesWord = 100;
constexpr int16_t kMsgSeries = 2245, kMsgBothEnds = 988;
constexpr int16_t kMsgFewT = 989, kMsgManyT = 990, kMsgNoCrossT = 992, kMsgNothingPicked = 1242;
constexpr int16_t kMsgFewL = 986, kMsgManyL = 987, kMsgNoCrossL = 993;
constexpr int16_t kLabelT = 3666, kLabelL = 3667;

// One line end found in the window.
struct TEndSlot {
  uint8_t firstEnd;  // 1: the line's first end point lies in the window
  TEntRec line;
  TVec3 p1, p2;  // the end points as read
  float key;     // the line's undirected direction (L corner)
};

// The ends of lines and 3D lines lying in the window into the `want`
// slots. False when one line has both ends inside (message 988) or the
// window holds fewer ends (message `few`) or more (`many`).
bool CollectEnds(TVec3 c1, TVec3 c2, TEndSlot* slots, int want, int16_t few, int16_t many) {
  WindowOrder(c1, c2);
  int count = 0;
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  ScanAddType(scan, 1);
  ScanAddType(scan, 8);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind != 1 && e.kind != 8) continue;
    bool firstTaken = false;
    for (int end = 1; end >= 0; --end) {
      if (!PointInWindow(end ? e.lin.pt1 : e.lin.pt2, c1, c2)) continue;
      if (!end && firstTaken) {
        EditInfo(kMsgBothEnds);
        return false;
      }
      if (e.user0 == kSeriesWord) {
        EditInfo(kMsgSeries);
        continue;
      }
      if (count < want) slots[count] = TEndSlot{uint8_t(end), e, e.lin.pt1, e.lin.pt2, 0};
      ++count;
      firstTaken = end == 1;
    }
  }
  if (count == want) return true;
  EditInfo(count < want ? few : many);
  return false;
}

// The slot's end in the window takes the point's x and y (z kept).
void MoveEnd(TEndSlot& s, const TVec3& x) {
  UndoNoteChanged(s.line);
  SetPlanXY(s.firstEnd ? s.line.lin.pt1 : s.line.lin.pt2, x);
  EntUpdate(s.line);
}

// The unit direction from the slot's end in the window towards its other end.
TVec3 Outward(const TEndSlot& s) {
  const TVec3& in = s.firstEnd ? s.p1 : s.p2;
  const TVec3& out = s.firstEnd ? s.p2 : s.p1;
  TVec3 u{out.x - in.x, out.y - in.y, 0};
  const float len = std::sqrt(u.x * u.x + u.y * u.y);
  if (len > 0) u = {u.x / len, u.y / len, 0};
  return u;
}

// Of the two faces of one wall, the one on the side away from the other
// wall (which runs off in the direction `other`): 0 for f0, 1 for f1.
int OuterFace(const TEndSlot& f0, const TEndSlot& f1, const TVec3& other) {
  const TVec3 u = Outward(f0);
  const TVec3 n{-u.y, u.x, 0};
  const float side = other.x * n.x + other.y * n.y >= 0 ? 1.f : -1.f;
  const float o0 = (f0.p1.x * n.x + f0.p1.y * n.y) * side;
  const float o1 = (f1.p1.x * n.x + f1.p1.y * n.y) * side;
  return o0 <= o1 ? 0 : 1;
}

// The four slots ordered by their undirected directions so that the two
// faces of each wall are neighbours: L0, L1 one wall, L2, L3 the other.
void OrderByWalls(TEndSlot* s) {
  for (int i = 0; i < 4; ++i) {
    const TVec3& a = s[i].p1;
    const TVec3& b = s[i].p2;
    float k = AngleOfXY(a.x - b.x, a.y - b.y);
    if (k < 0) k += std::numbers::pi_v<float>;
    if (k >= std::numbers::pi_v<float>) k -= std::numbers::pi_v<float>;
    s[i].key = k;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < 4; ++i)
      if (s[i + 1].key < s[i].key) {
        std::swap(s[i], s[i + 1]);
        swapped = true;
      }
  }
  // The walls lie apart across the two widest gaps between neighbouring
  // directions (taken round the half turn).
  const float g01 = s[1].key - s[0].key, g12 = s[2].key - s[1].key;
  const float g23 = s[3].key - s[2].key, g30 = s[0].key + std::numbers::pi_v<float> - s[3].key;
  if (g01 + g23 > g12 + g30) {
    const TEndSlot first = s[0];
    for (int i = 0; i < 3; ++i) s[i] = s[i + 1];
    s[3] = first;
  }
}
}  // namespace

bool TJunctionRun(TVec3 c1, TVec3 c2, const TVec3& pick) {
  TEndSlot slot[2];
  if (!CollectEnds(c1, c2, slot, 2, kMsgFewT, kMsgManyT)) return false;
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  TEntRec cut{};
  if (!EntPick(cut, pick, scan, false, false)) {
    SignalAlert(4);
    EditInfo(kMsgNothingPicked);
    return false;
  }
  if (cut.kind != 1 && cut.kind != 8) return false;
  if (cut.user0 == kSeriesWord) {
    EditInfo(kMsgSeries);
    return false;
  }
  TVec3 X1{}, X2{};
  // Both faces must meet the picked line within its length: a crossing
  // beyond its ends would leave overlapping pieces.
  if (!LinesCrossing(slot[0].p1, slot[0].p2, cut.lin.pt1, cut.lin.pt2, X1) ||
      !LinesCrossing(slot[1].p1, slot[1].p2, cut.lin.pt1, cut.lin.pt2, X2) ||
      ClassifyPointOnSegment(cut.lin.pt1, cut.lin.pt2, X1) != kSegBetween ||
      ClassifyPointOnSegment(cut.lin.pt1, cut.lin.pt2, X2) != kSegBetween) {
    EditInfo(kMsgNoCrossT);
    return false;
  }
  UndoBeginStep();
  UndoNoteChanged(cut);
  EditDraw(cut, 0);
  EditDraw(slot[0].line, 0);
  EditDraw(slot[1].line, 0);
  MoveEnd(slot[0], X1);
  MoveEnd(slot[1], X2);
  TEntRec piece{};
  if (EntCopy(cut, piece, 0)) {
    EntAddToGroup(piece, cut);
    EntReread(cut);
    // X1 becomes the crossing nearer the picked line's first end.
    if (DistanceSquared2D(cut.lin.pt1, X1) > DistanceSquared2D(cut.lin.pt1, X2)) std::swap(X1, X2);
    const TVec3 secondEnd = cut.lin.pt2;
    SetPlanXY(cut.lin.pt2, X1);
    EntUpdate(cut);
    EditDraw(cut, 1);
    EntReread(piece);
    SetPlanXY(piece.lin.pt1, X2);
    piece.lin.pt2 = secondEnd;
    EntUpdate(piece);
    EntInheritCadid(piece, cut);
    EditDraw(piece, 1);
    UndoNoteAdded(piece);
  }
  for (TEndSlot& s : slot) {
    EntReread(s.line);
    EditDraw(s.line, 1);
  }
  UndoEndStep(kLabelT);
  return true;
}

bool LCornerRun(TVec3 c1, TVec3 c2) {
  TEndSlot slot[4];
  if (!CollectEnds(c1, c2, slot, 4, kMsgFewL, kMsgManyL)) return false;
  OrderByWalls(slot);
  // X1 = L0 x L2, X2 = L1 x L3, X3 = L0 x L3, X4 = L1 x L2.
  static constexpr int kPairs[4][2] = {{0, 2}, {1, 3}, {0, 3}, {1, 2}};
  TVec3 X[4];
  for (int i = 0; i < 4; ++i) {
    const TEndSlot& a = slot[kPairs[i][0]];
    const TEndSlot& b = slot[kPairs[i][1]];
    if (!LinesCrossing(a.p1, a.p2, b.p1, b.p2, X[i])) {
      EditInfo(kMsgNoCrossL);
      return false;
    }
  }
  // The outer faces meet at the outer corner, the inner ones at the inner:
  // pairing 0 joins L0 with L2 and L1 with L3, pairing 1 L0 with L3 and L1 with L2.
  const int outerA = OuterFace(slot[0], slot[1], Outward(slot[2]));
  const int outerB = OuterFace(slot[2], slot[3], Outward(slot[0]));
  const bool pairing0 = outerA == outerB;
  const TVec3 target[4] = {pairing0 ? X[0] : X[2], pairing0 ? X[1] : X[3], pairing0 ? X[0] : X[3],
                           pairing0 ? X[1] : X[2]};
  UndoBeginStep();
  for (TEndSlot& s : slot) EditDraw(s.line, 0);
  for (int i = 0; i < 4; ++i) {
    MoveEnd(slot[i], target[i]);
    EditDraw(slot[i].line, 1);
  }
  UndoEndStep(kLabelL);
  return true;
}
