// Closing a gap in double lines (584): the four line pieces reaching into a
// window, two on each side of the gap, join pairwise into two lines; with
// the flag what lies wholly inside the window (an opening's symbol) goes too.
#include <vector>

#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/plangeom.h"

namespace {
constexpr int16_t kSetInside = 9;
constexpr int16_t kMsgFewLines = 1642, kMsgManyLines = 1643, kMsgNoPairs = 173;

// The members of the set as stored now.
std::vector<TEntRec> Members(int16_t set) {
  std::vector<TEntRec> out;
  ForEachInSet(set, [&](TEntRec& e) { out.push_back(e); });
  return out;
}

// Everything wholly inside the window leaves the screen, joins set 9 and is
// marked, so that the line search passes it by.
void TakeInside(const TVec3& c1, const TVec3& c2) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanUsableLayersOnly(scan);
  ScanSetWindow(scan, c1, c2);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    TEntRec m = e;
    EditDraw(m, 0);
    SelSetAdd(kSetInside, m);
    EntSetMark(m, true);
  }
}

// Set 9 given back (unmarked and drawn) or, on success, deleted.
void ReleaseInside(bool remove) {
  for (TEntRec e : Members(kSetInside)) {
    EntReread(e);
    EntSetMark(e, false);
    if (!remove) {
      EditDraw(e, 1);
      continue;
    }
    SelSetRemoveAll(e);
    EntReread(e);
    UndoNoteDeleted(e);
    EntDelete(e);
  }
  SelSetClear(kSetInside);
}

// Line a takes in line b (b is deleted), both noted.
void JoinPair(TEntRec& a, TEntRec& b) {
  EntReread(a);
  EntReread(b);
  TEntRec joined = a;
  JoinLineEnds(joined, b);
  JoinLinesMerge(a, b, joined);
  EditDraw(a, 1);
}

bool CloseFour(TEntRec (&L)[4]) {
  TVec3 min{}, max{};
  for (int i = 0; i < 4; ++i) EntExtentsMerge(L[i], min, max, i == 0 ? 1 : 0);
  const float t = 1e-5f * DistanceSquared2D(min, max);
  auto onLine = [t](const TEntRec& base, const TEntRec& e) {
    return PointsOnLine(base.lin.pt1, base.lin.pt2, e.lin.pt1, t) &&
           PointsOnLine(base.lin.pt1, base.lin.pt2, e.lin.pt2, t);
  };
  static constexpr int kOthers[4][2] = {{0, 0}, {2, 3}, {1, 3}, {1, 2}};
  for (int j = 1; j <= 3; ++j) {
    TEntRec& d = L[kOthers[j][0]];
    TEntRec& e = L[kOthers[j][1]];
    if (!onLine(L[0], L[j]) || !onLine(d, e)) continue;
    for (TEntRec& l : L) EditDraw(l, 0);
    JoinPair(L[0], L[j]);
    JoinPair(d, e);
    return true;
  }
  EditInfo(kMsgNoPairs);
  return false;
}
}  // namespace

bool CloseGapRun(TVec3 c1, TVec3 c2, bool clearInside) {
  WindowOrder(c1, c2);
  SelSetClear(kSetInside);
  if (clearInside) TakeInside(c1, c2);
  TEntRec L[4];
  const int count = FindWindowLines(c1, c2, true, L);
  bool ok = false;
  if (count != 4) EditInfo(count < 4 ? kMsgFewLines : kMsgManyLines);
  else ok = CloseFour(L);
  if (clearInside) ReleaseInside(ok);
  return ok;
}
