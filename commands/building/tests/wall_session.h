#pragma once
// The wall commands' sessions: the editing fixture's open drawing (no snap,
// undo journals, the program's message file) with the database commands and
// the wall commands in the dispatcher; the current layer is the "CON" layer
// of zone A, 3000 high; walls are 100 wide. Helpers list the walls, their
// openings and junctions.

#include <cmath>
#include <string>
#include <vector>

#include "commands/building/walls/wallcmds.h"
#include "commands/building/walls/wallsettings.h"
#include "commands/database/dbcmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/polyvert.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

// The undo journal's label of its newest step, as the user reads it.
struct TUndoLabels : IUndoStatePort {
  std::string undo;
  void UndoStateChanged(bool, bool, PCStr undoLabel, PCStr) override {
    undo = plat::OemToUtf8(std::string(StrView(undoLabel)));
  }
};

// A plan line of a wall.
struct TPlanSeg {
  TVec3 a, b;
};

// The plan lines of a wall as the plan draws them.
inline std::vector<TPlanSeg> WallPlanLines(const TEntRec& wall) {
  std::vector<TPlanSeg> out;
  TWallLines r;
  WallLinesInit(wall, r);
  TEntRec e;
  for (int n = 0; n < 400 && WallLinesNext(wall, r, e, false); ++n)
    if (e.kind == VXEntLin) out.push_back({e.lin.pt1, e.lin.pt2});
  return out;
}

class WallSession : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterWallCommands();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("A").b, ShortStr<3>("CON").b, ShortStr<8>("").b));
    ASSERT_TRUE(LyrSetWorkspace(l, 0, 3000));
    con = l.own;
    DwgSetCurLayer(con);
    Dwg()->WallWidth = 100;
    Dwg()->doubleLineMode = 1;
    KernelGlobals->UnitFormat = 7;  // millimetres
  }

  // Zone A's layer of a group ("CON", "PL2", ...), made when asked; nil
  // when there is none.
  TLglAddr ZoneLayer(const char* group, bool make = false) {
    TLyrRec l;
    if (!ZoneLyrGet(ShortStr<8>("A"), ShortStr<3>(group), make, l)) return kNilAddr;
    return l.own;
  }
  // A closed polyline of type `typ` through the points (mm) on the layer,
  // between the heights base and hite (a ceiling's outline has its cover).
  void AddClosedOutline(const TLglAddr& layer, int16_t typ, const std::vector<TVec3>& mm, float base = 0,
                        float hite = 0) {
    TEntRec pl;
    EntInit(pl, VXEntPln);
    pl.pln.pclos = 1;
    pl.pln.Typ = typ;
    pl.pln.Cover = typ == 2;
    pl.pln.base = base;
    pl.pln.hite = hite;
    ASSERT_TRUE(EntAdd(pl, Dwg()->pen, layer));
    for (const TVec3& p : mm) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {MmUnits(p.x), MmUnits(p.y), 0};
      ASSERT_TRUE(PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert));
    }
    ASSERT_TRUE(EntUpdate(pl));
  }
  // The entities on a layer, in drawing order.
  std::vector<TEntRec> On(const TLglAddr& layer) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (!IsNil(layer) && LglAddrEqual(e.layer, layer)) out.push_back(e);
    return out;
  }

  std::vector<TEntRec> Walls() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntWall) out.push_back(e);
    return out;
  }
  std::vector<TEntRec> Parts(const TEntRec& wall, int16_t kind) {
    std::vector<TEntRec> out;
    TEntRec p;
    int guard = 0;
    for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < 1000 && EntGet(p, a); a = p.next, ++guard)
      if (p.kind == kind) out.push_back(p);
    return out;
  }
  std::vector<TEntRec> Openings(const TEntRec& wall) { return Parts(wall, VXEntWallOpen); }
  std::vector<TEntRec> Juncs(const TEntRec& wall) { return Parts(wall, VXEntWallJunc); }

  // The walls as stored and as the plan draws them, to compare two states
  // of a drawing: each wall's CADID, ends and width, its junction parts
  // (kind, ends, the partner's layer and CADID) and its plan lines.
  std::string WallsPicture() {
    std::string out;
    auto num = [](float v) { return std::to_string(std::lround(v * 100) / 100.0); };
    for (const TEntRec& w : Walls()) {
      const TWaCo& b = w.wall.Bound;
      out += "wall " + std::to_string(EntGetCadid(w)) + " " + num(b.Back) + ".." + num(b.Front) + " w " +
             num(b.Width) + "\n";
      for (const TEntRec& j : Juncs(w))
        out += "  junc " + std::to_string(j.junc.Kind) + " " + num(j.junc.Bound.Back) + ".." +
               num(j.junc.Bound.Front) + " to " + std::string(j.junc.LyrNm, 8) + ":" +
               std::to_string(j.junc.Index) + "\n";
      for (const TPlanSeg& l : WallPlanLines(w))
        out += "  line " + num(l.a.x) + "," + num(l.a.y) + " " + num(l.b.x) + "," + num(l.b.y) + "\n";
    }
    return out;
  }

  // The world point of a wall's axis at the end (-1 back, +1 front).
  static TVec3 AxisEnd(const TEntRec& w, int end) {
    TVec3 q, p;
    WaCoGetPoint(w.wall.Bound, q, 0, float(end), 0);
    WaCo2Wrld(w.wall.Bound, q, p);
    return p;
  }
  // Messages as the user reads them (the message file holds them in the OEM code page).
  static std::string Utf8(const std::string& s) { return plat::OemToUtf8(s); }

  TLglAddr con{};
};
