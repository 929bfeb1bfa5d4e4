// Placing symbols and the handle point of a page click.
#include "commands/database/symplace.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "commands/draw2d/snap/snapsearch.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/sympage.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

// Puts symbols into the drawing and turns a click in a page cell into a point of the symbol. The
// scales, height and width factor come from this one settings object, so a change made anywhere
// holds for the next placement, while the handle, angle and point come from the caller. A
// placement adds either one reference entity carrying the matrix or a transformed copy of each
// entity in the symbol's chain. Added entities are only noted for undo, so the caller must open
// the undo step before and close it afterwards.
TSymInsertSettings& SymInsertSettings() {
  static TSymInsertSettings s;
  return s;
}

void SymPlaceMatrix(const TVec3& handle, float angle, const TVec3& point, TMat4& m) {
  const TSymInsertSettings& s = SymInsertSettings();
  // The handle must reach the origin first, because scaling and turning work about the origin.
  // With handle (2, 1), scales 2, a quarter turn and point (10, 10), symbol point (3, 1) goes
  // through (1, 0), (2, 0) and (0, 2) to (10, 12).
  MatrixSetTrans(m, -handle.x, -handle.y, -handle.z);
  MatrixCatScale(m, s.scaleX, s.scaleY, s.scaleZ);
  MatrixCatRotate(m, 2, angle);
  // The height comes from the settings; point.z is ignored.
  MatrixCatTrans(m, point.x, point.y, s.z);
}

namespace {

constexpr int16_t kMsgExplodePlanOnly = 1621;

bool PlanView() {
  const int16_t k = CurrentViewKind();
  return k == 0;
}

bool PlaceReference(const TSymRec& sym, const TMat4& m) {
  TEntRec e{};
  EntInit(e, VXEntSym);
  StrFromView(e.sym.symname, 63, StrView(sym.name));
  e.sym.symdef = sym.own;
  e.sym.modmat = m;
  const int16_t k = CurrentViewKind();
  // In these view kinds the point is given in the working view, so its inverse is applied after
  // the placement; other kinds keep m as it is.
  if (k == 1 || (k >= 5 && k <= 8)) MatrixMultiply(m, WorkingView().inverse, e.sym.modmat);
  e.factor *= SymInsertSettings().widthFactor;
  if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  DrawEnt(e, 1, 0);
  if (DbLinkAuto()) EntApplyCurrentDbLink(e);
  UndoNoteAdded(e);
  return true;
}

bool PlaceCopies(const TSymRec& sym, const TMat4& m) {
  const TSymInsertSettings& set = SymInsertSettings();
  TEntScan scan{};
  ScanInit(scan);
  ScanSetChain(scan, sym.firstEnt);
  TEntRec src{};
  // Becomes true with the first copy. A later failure stops the walk, but the copies already made
  // stay and remain noted for undo.
  bool any = false;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(src, scan)) {
    if (!EntGet(src, at)) break;
    TEntRec copy;
    if (!EntCopy(src, copy, 1)) {
      ReportAddFailed();
      break;
    }
    copy.factor *= set.widthFactor;
    // Each set bit adds the copy to one selection set: 5 means sets 0 and 2.
    for (int n = 0; n < 8; ++n)
      if (set.selSet & (1 << n)) SelSetAdd(int16_t(n), copy);
    EntTransform(copy, m, 0, 1);
    if (copy.user0 == 100) EntInheritCadid(copy, src);
    else if (copy.index != 0) copy.index = 0;
    EntUpdate(copy);
    DrawEnt(copy, 1, 0);
    UndoNoteAdded(copy);
    any = true;
  }
  return any;
}

}  // namespace

bool SymPlace(const TSymRec& sym, bool explode, const TVec3& handle, float angle, const TVec3& point) {
  if (!Dwg() || !CurDwgFile() || IsNil(sym.own)) return false;
  TMat4 m;
  SymPlaceMatrix(handle, angle, point, m);
  bool ok;
  if (explode) {
    if (!PlanView()) {
      InfoMsg(kMsgExplodePlanOnly);
      return false;
    }
    ok = PlaceCopies(sym, m);
  } else {
    ok = PlaceReference(sym, m);
  }
  LyrEndLastGroup(DwgCurLayer());
  return ok;
}

void SymInsertInfo(bool twoPoint) {
  const TSymInsertSettings& s = SymInsertSettings();
  const auto num = [](float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4g", double(v));
    return std::string(b);
  };
  const auto msg = [](int16_t n) {
    Str255 t;
    GetMsgText(n, t, 255);
    return t.str();
  };
  std::string text = msg(109);
  // The angle is held in radians and shown in degrees; with a second point there is no fixed angle
  // to show.
  text += twoPoint ? msg(1587) : msg(1587) + num(float(s.angle * 180 / std::numbers::pi));
  text += msg(1567) + num(s.scaleX) + msg(1568) + num(s.scaleY) + msg(1568) + num(s.scaleZ);
  text += msg(1586) + num(s.z);
  ShowPromptText(Str255(text));
}

bool SymCellSnap(TVec3& point, int16_t cell, const TSymRec& sym) {
  TVec3 lo, hi;
  SymPageCellRect(cell, lo, hi);
  float px, py;
  SymPagePoint(point, px, py);
  TVec3 emin = sym.min, emax = sym.max;
  if (!SymPageKeepAspect(emin, emax)) return false;
  const double w = double(hi.x) - lo.x, h = double(hi.y) - lo.y;
  if (w == 0 || h == 0) return false;
  // Maps by proportion: in a cell from 100 to 200, a click at 150 over extents 0 to 40 gives 20.
  TVec3 p{float(emin.x + (px - lo.x) / w * (double(emax.x) - emin.x)),
          float(emin.y + (py - lo.y) / h * (double(emax.y) - emin.y)), 0};
  TEntScan scan{};
  ScanInit(scan);
  ScanSetChain(scan, sym.firstEnt);
  TDrawOpts o;
  SnapDrawOptsInit(o);
  o.viewKind = 0;
  o.entMatrixSwitch = 0;
  // The tolerance is the diagonal of the widened extents, 50 for 30 by 40, so a click far from the
  // geometry can still snap.
  const float tol = float(std::hypot(double(emax.x) - emin.x, double(emax.y) - emin.y));
  if (!SnapSearch(scan, o, p, tol)) return false;
  p.z = 0;
  point = p;
  return true;
}
