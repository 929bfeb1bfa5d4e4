// Cross junction of double lines (582): the four faces of two crossing
// walls are each cut open between the two crossings that lie on it, so
// that the crossing becomes one open junction.
#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/database/entities.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"

namespace {
constexpr int16_t kMsgFewLines = 1642, kMsgManyLines = 1643;
constexpr int16_t kMsgFewCrossings = 1644, kMsgManyCrossings = 1645;
constexpr int16_t kLabelCross = 3911;

// The line loses its piece between the two crossings that lie on it.
void CutLineOpen(TEntRec& L, const TVec3 (&C)[4]) {
  UndoNoteChanged(L);
  float d[4];
  for (int i = 0; i < 4; ++i) d[i] = DistanceSquaredToLine2D(L.lin.pt1, L.lin.pt2, C[i]);
  int a = 0;
  for (int i = 1; i < 4; ++i)
    if (d[i] < d[a]) a = i;
  int b = (a + 1) % 4;
  for (int i = 0; i < 4; ++i)
    if (i != a && d[i] < d[b]) b = i;
  TEntRec piece{};
  if (!EntCopy(L, piece, 0)) return;
  EntAddToGroup(piece, L);
  EntReread(L);
  EntReread(piece);
  EditDraw(L, 0);
  if (DistanceSquared2D(L.lin.pt1, C[b]) > DistanceSquared2D(L.lin.pt1, C[a])) {
    SetPlanXY(L.lin.pt2, C[a]);
    SetPlanXY(piece.lin.pt1, C[b]);
  } else {
    SetPlanXY(L.lin.pt1, C[a]);
    SetPlanXY(piece.lin.pt2, C[b]);
  }
  EntUpdate(L);
  EntUpdate(piece);
  EntInheritCadid(piece, L);
  EditDraw(L, 1);
  EditDraw(piece, 1);
  UndoNoteAdded(piece);
}
}  // namespace

bool CrossJunctionRun(TVec3 c1, TVec3 c2) {
  WindowOrder(c1, c2);
  TEntRec L[4];
  const int lines = FindWindowLines(c1, c2, false, L);
  if (lines != 4) {
    EditInfo(lines < 4 ? kMsgFewLines : kMsgManyLines);
    return false;
  }
  TVec3 C[4];
  int crossings = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      TVec3 x{};
      if (!IntersectSegments(L[i].lin.pt1, L[i].lin.pt2, L[j].lin.pt1, L[j].lin.pt2, x)) continue;
      if (!PointInWindow(x, c1, c2)) continue;
      if (crossings < 4) C[crossings] = x;
      ++crossings;
    }
  if (crossings != 4) {
    EditInfo(crossings < 4 ? kMsgFewCrossings : kMsgManyCrossings);
    return false;
  }
  UndoBeginStep();
  for (TEntRec& l : L) CutLineOpen(l, C);
  UndoEndStep(kLabelCross);
  return true;
}
