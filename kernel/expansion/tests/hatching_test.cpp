// Hatch patterns and hatch lines: the pattern file and its lines, lines
// across boundaries with holes, the pairing kinds, dashes, associative
// hatches drawn with their entity, and the hatch command.
#include "kernel/expansion/hatch/hatching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/hatchfile.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

namespace {


// Checks hatching from the pattern text through to lines that are drawn or stored. Family and
// Parse make one family of parallel lines, by hand or from text; Square stores a boundary, and
// Spans runs a family over it and gathers the result. The later tests go through the whole job and
// the command instead, and look at the hatch kept with the entity. Lines reach the tests by two
// routes, the shared record behind the sinks and the drawing itself, so Spans reads both and
// clears up after itself.
THatchLine Family(float angleDeg, float dy, std::vector<float> dashes = {}, float dx = 0) {
  THatchLine l;
  // Zeroes what is not set below, such as the dashes beyond the count.
  std::memset(&l, 0, sizeof l);
  l.LineAngle.set(angleDeg * std::numbers::pi_v<float> / 180);
  l.LineOffset.x.set(dx);
  l.LineOffset.y.set(dy);
  l.DashCount.set(int16_t(dashes.size()));
  for (size_t k = 0; k < dashes.size(); ++k) {
    l.Dashes[k].set(std::fabs(dashes[k]));
    // The sign says whether the pen is down: {5, -1} gives lengths 5 and 1 with PenDown 1 and 0. A
    // zero length counts as down.
    l.PenDown[k] = dashes[k] >= 0;
  }
  return l;
}

THatchLine Parse(const std::string& text) {
  Str255 s(text);
  THatchLine l;
  HatchPatternLineParse(s, Str255::cap, l);
  return l;
}

class HatchTest : public DrawingTest {
 protected:
  // A square polygon (0..size) with an optional square hole (lo..hi), stored.
  TEntRec Square(float size, float holeLo = 0, float holeHi = 0) {
    TEntRec e;
    EntInit(e, VXEntPly);
    const float xs[4] = {0, size, size, 0}, ys[4] = {0, 0, size, size};
    e.ply.npnts = 4;
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = TVec3{xs[i], ys[i], 0}, e.ply.isln[i] = 1;
    SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
    TLineAttr pen{7, 1, 1, 0, 314.96f, 0};
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    // The default limits are equal, so a plain Square(size) gets no hole.
    if (holeHi > holeLo) {
      TEntRec h;
      const float hx[4] = {holeLo, holeHi, holeHi, holeLo}, hy[4] = {holeLo, holeLo, holeHi, holeHi};
      h.ply.npnts = 4;
      for (int i = 0; i < 4; ++i) h.ply.poly[i] = TVec3{hx[i], hy[i], 0}, h.ply.isln[i] = 1;
      EXPECT_TRUE(HoleAddTo(e, h));
      // Reads the entity back, so that the caller gets the stored record with its hole.
      EXPECT_TRUE(EntGet(e, e.own));
    }
    return e;
  }
  // The spans of one family over a single boundary entity: drawn (kind 4)
  // or created as lines (kinds 1 to 3, taken out of the drawing again).
  std::vector<TSeg> Spans(const TEntRec& e, const THatchLine& l, int32_t kind, TVec3 lo, TVec3 hi) {
    auto P = std::make_unique<THatchParams>();
    P->layer = DwgCurLayer();
    P->pen = TLineAttr{7, 1, 1, 0, 314.96f, 0};
    P->kind = kind;
    // The job works on the entity given in P alone and needs no scan of the drawing.
    P->single = 1;
    P->entity = e;
    P->scale = 1;
    P->extMin = lo, P->extMax = hi;
    P->draw = 1;
    HatchParamsSetLine(*P, l);
    TDrawOpts o;
    DrawOptsDefaults(o);
    TMat4 m;
    MatrixUnit(m);
    // The record is shared by all calls, so spans of an earlier one would be counted again.
    Got().Clear();
    HatchLines(*P, o, MarkSink, LineSink, m, 1);
    std::vector<TSeg> out = Got().segs;
    TEntScan scan;
    ScanInit(scan);
    TEntRec c;
    // Kinds 1 to 3 leave their result in the drawing as line entities. Any line found counts as a
    // span, so the boundary itself must not be a line.
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(c, scan)) {
      EXPECT_TRUE(EntGet(c, a));
      if (c.kind != VXEntLin) continue;
      out.push_back({c.lin.pt1, c.lin.pt2, 1, m});
      // Deleted so that the next call on the same drawing starts without them. The scan steps on
      // from the copy in c.
      EXPECT_TRUE(EntDelete(c));
    }
    return out;
  }
  static float Len(const TSeg& s) { return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y); }
};

// ---- The pattern file ---------------------------------------------------------------------

TEST_F(HatchTest, PatternLinesParse) {
  // The third number is the angle in degrees, the sixth and seventh are the offsets in x and y,
  // and the dashes follow from the eighth on. This line has seven numbers and so no dashes.
  THatchLine l = Parse("0,0,45,0,0,0,3");
  EXPECT_NEAR(l.LineAngle.get(), std::numbers::pi_v<float> / 4, 1e-6);
  EXPECT_FLOAT_EQ(l.LineOffset.y.get(), 3);
  EXPECT_EQ(l.DashCount.get(), 0);
  l = Parse("0,0,0,0,0,2,4,5,-1,0,-1");
  EXPECT_FLOAT_EQ(l.LineOffset.x.get(), 2);
  ASSERT_EQ(l.DashCount.get(), 4);
  const float len[4] = {5, 1, 0, 1};
  const uint8_t down[4] = {1, 0, 1, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(l.Dashes[k].get(), len[k]);
    EXPECT_EQ(l.PenDown[k], down[k]);
  }
  EXPECT_NEAR(Parse("0, 0, 4 5, 0, 0, 0, 1").LineAngle.get(), std::numbers::pi_v<float> / 4, 1e-6);  // blanks vanish
  EXPECT_EQ(Parse("0,0,0,0,0,0,1,1,2,3,4,5,6,7,8").DashCount.get(), 6);       // at most six
  EXPECT_EQ(Parse("0,0,0,0,0,0,1,1,x,3").DashCount.get(), 1);                 // the first bad one ends them
  // An angle that is not a number is read as 0.
  EXPECT_FLOAT_EQ(Parse("0,0,abc,0,0,0,1").LineAngle.get(), 0);
}

TEST_F(HatchTest, PatternFileFindsNamesInTheirPaddedForm) {
  const std::string path = (dir_ / "p.pat").string();
  // Names fill eight characters with blanks. The lower-case name is there to show that the search
  // ignores case, and the empty line that it cuts a pattern short.
  std::ofstream(path) << "*SOLID   ,plna\n0,0,0,0,0,0,10\n\n0,0,90,0,0,0,10\n"
                         "*brick   ,cihla\n0,0,0,0,0,0,8\n0,0,90,0,0,8,16,8,-8\n*NEXT    ,x\n0,0,0,0,0,0,1\n";
  FileCtl f;
  ASSERT_EQ(FileCtlOpen(f, Str255(path), true, 0), 0);
  EXPECT_TRUE(HatchFileFind(f, Str255("BRICK   ")));
  THatchLine l;
  int lines = 0;
  while (HatchFileReadLine(f, l)) ++lines;
  EXPECT_EQ(lines, 2);  // ends at the next header
  HatchFileClose(f);
  // A search reads forward through the file, so each new one starts on a freshly opened file. This
  // name lacks its padding and is not found.
  ASSERT_EQ(FileCtlOpen(f, Str255(path), true, 0), 0);
  EXPECT_FALSE(HatchFileFind(f, Str255("BRICK")));
  HatchFileClose(f);
  ASSERT_EQ(FileCtlOpen(f, Str255(path), true, 0), 0);
  ASSERT_TRUE(HatchFileFind(f, Str255("SOLID   ")));
  lines = 0;
  while (HatchFileReadLine(f, l)) ++lines;
  EXPECT_EQ(lines, 1);  // an empty line ends the pattern
  HatchFileClose(f);
  ASSERT_EQ(FileCtlOpen(f, Str255(path), true, 0), 0);
  std::vector<std::string> names;
  // The name comes as exactly eight characters with no end mark, hence the explicit length when
  // the string is made.
  char name[8];
  while (HatchFileNextName(f, name)) names.emplace_back(name, 8);
  EXPECT_EQ(names, (std::vector<std::string>{"SOLID   ", "brick   ", "NEXT    "}));
  HatchFileClose(f);
}

TEST_F(HatchTest, ShippedPatternFileHasItsPatterns) {
  // The program's data folder of the source tree: kernel/expansion/tests/data up four.
  const std::filesystem::path data =
      std::filesystem::path(AD_TEST_DATA_DIR).parent_path().parent_path().parent_path().parent_path() / "data";
  // The tables must exist before a path can be set in them; they are freed at the end of the test.
  ASSERT_TRUE(PathTablesAlloc());
  SetConfigPath(6, data.string() + "/");
  Str255 name;
  HatchFileName(name, Str255::cap);
  EXPECT_NE(StrStd(name).find("SRAFY.PAT"), std::string::npos) << StrStd(name);
  FileCtl f;
  ASSERT_EQ(HatchFileOpen(f), 0);
  int patterns = 0;
  char n[8];
  while (HatchFileNextName(f, n)) ++patterns;
  HatchFileClose(f);
  // A lower bound, so patterns can be added to the file without changing the test.
  EXPECT_GE(patterns, 10);
  ASSERT_EQ(HatchFileOpen(f), 0);
  ASSERT_TRUE(HatchFileFind(f, Str255("ANSI31  ")));
  THatchLine l;
  ASSERT_TRUE(HatchFileReadLine(f, l));
  EXPECT_NEAR(l.LineAngle.get(), std::numbers::pi_v<float> / 4, 1e-6);
  EXPECT_FALSE(HatchFileReadLine(f, l));
  HatchFileClose(f);
  PathTablesFree();
}

// ---- Lines across a boundary -------------------------------------------------------------

TEST_F(HatchTest, SquareGetsALinePerSpacing) {
  const TEntRec sq = Square(100);
  const auto segs = Spans(sq, Family(0, 10), 1, TVec3{0, 0, 0}, TVec3{100, 100, 0});
  // Lines at y = 10 .. 90 cross the square; y = 0 and 100 run along its edges.
  int inside = 0;
  for (const TSeg& s : segs) {
    EXPECT_NEAR(std::fmod(s.a.y + 1000, 10), 0, 1e-3);
    // Counts only the lines strictly inside; what happens along the two edges is left open.
    if (s.a.y > 1 && s.a.y < 99) {
      ++inside;
      EXPECT_NEAR(Len(s), 100, 1e-2);
    }
  }
  EXPECT_EQ(inside, 9);
  // A spacing of zero or below would never step across the boundary, so it gives no lines.
  EXPECT_TRUE(Spans(sq, Family(0, 0), 1, TVec3{0, 0, 0}, TVec3{100, 100, 0}).empty());
  EXPECT_TRUE(Spans(sq, Family(0, -10), 1, TVec3{0, 0, 0}, TVec3{100, 100, 0}).empty());
}

TEST_F(HatchTest, KindsPairTheHitsOfAHoledSquare) {
  const TEntRec sq = Square(100, 40, 60);
  const TVec3 lo{0, 0, 0}, hi{100, 100, 0};
  // With a spacing of 25 only the line y = 50 meets the hole from 40 to 60. Its hits are at x = 0,
  // 40, 60 and 100.
  auto atY50 = [&](int32_t kind) {
    std::vector<TSeg> out;
    for (const TSeg& s : Spans(sq, Family(0, 25), kind, lo, hi))
      if (std::fabs(s.a.y - 50) < 1e-3) out.push_back(s);
    return out;
  };
  const auto k1 = atY50(1), k2 = atY50(2), k3 = atY50(3), k4 = atY50(4);
  ASSERT_EQ(k1.size(), 2u);  // the hole stays empty
  // The spans 0 to 40 and 60 to 100, 40 each.
  EXPECT_NEAR(Len(k1[0]) + Len(k1[1]), 80, 1e-2);
  ASSERT_EQ(k2.size(), 2u);  // four hits: both outer spans
  ASSERT_EQ(k3.size(), 1u);  // first to last: across the hole
  EXPECT_NEAR(Len(k3[0]), 100, 1e-2);
  // The drawn kind leaves out the hole as kind 1 does, but its spans arrive through the sink.
  EXPECT_EQ(k4.size(), 2u);
}

TEST_F(HatchTest, DashesFollowTheGridOfTheLine) {
  // A span of 13 along x starting at x = 0 on the dash grid: 5 drawn, 1 gap.
  TEntRec sq = Square(13);
  std::vector<std::pair<float, float>> dashes;
  // Keeps the line at y = 10 and orders the ends of each dash, so the direction it was made in
  // does not matter.
  for (const TSeg& s : Spans(sq, Family(0, 10, {5, -1}), 1, TVec3{0, 0, 0}, TVec3{13, 13, 0}))
    if (std::fabs(s.a.y - 10) < 1e-3) dashes.push_back({std::fmin(s.a.x, s.b.x), std::fmax(s.a.x, s.b.x)});
  ASSERT_EQ(dashes.size(), 3u);
  // The pattern repeats every 6 units, so dashes start at 0, 6 and 12; the last would run to 17
  // and is cut at the boundary.
  const float want[3][2] = {{0, 5}, {6, 11}, {12, 13}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(dashes[i].first, want[i][0], 1e-3);
    EXPECT_NEAR(dashes[i].second, want[i][1], 1e-3);
  }
}

TEST_F(HatchTest, VertexOnTheLineCountsOnceAndManyHitsAllPair) {
  // A diamond whose side vertices lie on the line y = 50.
  TEntRec d;
  EntInit(d, VXEntPly);
  const float xs[4] = {50, 100, 50, 0}, ys[4] = {0, 50, 100, 50};
  d.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) d.ply.poly[i] = TVec3{xs[i], ys[i], 0};
  auto P = std::make_unique<THatchParams>();
  P->kind = 1;
  // Each side vertex belongs to two edges, so four edge hits must come down to two. The two points
  // only give the line's course: the hit at x = 100 lies well beyond them.
  HatchIntersect(d, *P, TVec3{0, 0, 0}, TVec3{-10, 50, 0}, TVec3{10, 50, 0});
  EXPECT_EQ(P->hits.size(), 2u);
  // A comb of 150 vertical lines: 150 hits on one hatch line, 75 spans.
  auto Q = std::make_unique<THatchParams>();
  Q->kind = 1;
  for (int i = 0; i < 150; ++i) {
    TEntRec l;
    EntInit(l, VXEntLin);
    l.lin.pt1 = TVec3{float(i * 10), 0, 0};
    l.lin.pt2 = TVec3{float(i * 10), 100, 0};
    HatchIntersect(l, *Q, TVec3{0, 0, 0}, TVec3{0, 55, 0}, TVec3{1, 55, 0});
  }
  EXPECT_EQ(Q->hits.size(), 150u);
  // Spans are made from neighbouring hits, so the hits must be in order along the line first.
  HatchSortHits(Q->hits);
  for (size_t i = 1; i < Q->hits.size(); ++i) EXPECT_LE(Q->hits[i - 1].dist2, Q->hits[i].dist2);
}

TEST_F(HatchTest, WallWithAnOpeningIsHatchedAroundIt) {
  TEntRec w;
  EntInit(w, VXEntWall);
  WaCoInit(w.wall.Bound);
  WaCoSetLine(w.wall.Bound, TVec3{0, 0, 0}, TVec3{1000, 0, 300});
  w.wall.Bound.Width = 200;
  SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
  TLineAttr pen{7, 1, 1, 0, 314.96f, 0};
  ASSERT_TRUE(EntAdd(w, pen, DwgCurLayer()));
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  // The opening takes the wall's own bounds and is then narrowed to the stretch from 400 to 600
  // along it.
  o.wopen.Bound = w.wall.Bound;
  o.wopen.Bound.Back = 400, o.wopen.Bound.Front = 600;
  o.wopen.Kind = 1;
  ASSERT_TRUE(WallPartAdd(o, w));
  // Adding the opening changes the wall's record too, so it is written back.
  ASSERT_TRUE(EntUpdate(w));
  // Lines along the wall: broken at the opening.
  const auto segs = Spans(w, Family(0, 50), 1, TVec3{0, -100, 0}, TVec3{1000, 100, 0});
  float total = 0;
  for (const TSeg& s : segs)
    if (std::fabs(s.a.y) < 1e-3) {
      total += Len(s);
      // No span may reach from one side of the opening to the other.
      EXPECT_FALSE(std::fmin(s.a.x, s.b.x) < 450 && std::fmax(s.a.x, s.b.x) > 550);
    }
  // The wall's 1000 less the 200 of the opening.
  EXPECT_NEAR(total, 800, 1e-2);
}

// ---- Jobs ---------------------------------------------------------------------------------

TEST_F(HatchTest, AssociativeHatchIsStoredAndDrawnWithItsEntity) {
  TEntRec sq = Square(100, 40, 60);
  TEntScan scan;
  ScanInit(scan);
  // The 1 asks for a new hatch record to be stored. The job sets it to 0 once that is done, and
  // the second family, passed with 0, joins the same hatch.
  THatchLineBlock block{Family(45, 10), 1};
  int16_t brk = 0;
  HatchBoundary(TLineAttr{7, 1, 1, 0, 314.96f, 0}, scan, block, 0, 0, TVec3{0, 0, 0}, 0, 1, 0, 3, 4, DwgCurLayer(),
                TVec3{0, 0, 0}, TVec3{100, 100, 0}, 0, brk, 0);
  EXPECT_EQ(block.store, 0);
  THatchLineBlock second{Family(135, 10), 0};
  HatchBoundary(TLineAttr{7, 1, 1, 0, 314.96f, 0}, scan, second, 0, 0, TVec3{0, 0, 0}, 0, 1, 0, 3, 4, DwgCurLayer(),
                TVec3{0, 0, 0}, TVec3{100, 100, 0}, 0, brk, 0);
  ASSERT_TRUE(EntGet(sq, sq.own));
  EXPECT_TRUE(sq.hatched);
  THatch h;
  ASSERT_TRUE(EntFindHatch(sq, h));
  EXPECT_EQ(h.HatchKind.get(), 4);
  EXPECT_EQ(h.ShowBoundary, 0);
  THatchLine l;
  // Lines are indexed from 0, so two families have the indexes 0 and 1, and 2 finds nothing.
  EXPECT_TRUE(EntGetHatchLine(sq, 1, l));
  EXPECT_FALSE(EntGetHatchLine(sq, 2, l));
  // Drawn: only the hatch lines (the boundary is hidden), in colour 3.
  struct Pens {
    // The line sink is a plain function and can carry no state, and a local struct cannot have
    // static data members, so the list lives inside a static function.
    static std::vector<int16_t>& Got() {
      static std::vector<int16_t> v;
      return v;
    }
    static void Line(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr& p, const TMat4&) {
      Got().push_back(p.color);
    }
  };
  Pens::Got().clear();
  TDrawOpts o;
  DrawOptsDefaults(o);
  o.showHatches = 1;
  TMat4 m;
  MatrixUnit(m);
  EntExpand(o, sq, 1, 0, m, Pens::Line, MarkSink);
  // Without this the loop below would pass even if nothing had been drawn.
  ASSERT_FALSE(Pens::Got().empty());
  for (int16_t c : Pens::Got()) EXPECT_EQ(c, 3);
  // Removing it leaves no hatch attribute; removing again changes nothing.
  EntRemoveHatch(sq, false);
  // Read again, so that the check is on what the drawing holds and not on the local copy.
  ASSERT_TRUE(EntGet(sq, sq.own));
  EXPECT_FALSE(sq.hatched);
  TAtrRec a;
  EXPECT_FALSE(EntGetHatch(sq, a));
  EXPECT_FALSE(AttrFindHatchLine(sq.file, sq.firstAtr, a));
  EntRemoveHatch(sq, false);
}

TEST_F(HatchTest, CreatedLinesCarryTheHatchAndAFailedAddEndsTheJob) {
  Square(100);
  TEntScan scan;
  ScanInit(scan);
  THatchLineBlock block{Family(0, 10), 1};
  int16_t brk = 0;
  const TLglAddr layer = DwgCurLayer();
  HatchBoundary(TLineAttr{7, 1, 1, 0, 314.96f, 0}, scan, block, 0, 0, TVec3{0, 0, 0}, 0, 1, 1, 0, 1, layer,
                TVec3{0, 0, 0}, TVec3{100, 100, 0}, 0, brk, 0);
  EXPECT_EQ(brk, 0);
  TEntScan all;
  ScanInit(all);
  int lines = 0, hatched = 0;
  TEntRec e;
  for (TLglAddr a = ScanFirst(all); !IsNil(a); a = ScanNext(e, all)) {
    ASSERT_TRUE(EntGet(e, a));
    if (e.kind != VXEntLin) continue;
    ++lines;
    if (e.hatched) ++hatched;
  }
  // Nine lines lie inside the square; those along its edges may add to them.
  EXPECT_GE(lines, 9);
  EXPECT_EQ(hatched, 1);  // the first created line holds the hatch record
  // Onto a layer that cannot be used: message 5041 once, the job ends.
  panels_.info.clear();
  THatchLineBlock again{Family(0, 10), 1};
  // No such layer exists, so the very first line cannot be added. The one message below shows that
  // the job stops there instead of trying the other lines.
  HatchBoundary(TLineAttr{7, 1, 1, 0, 314.96f, 0}, scan, again, 0, 0, TVec3{0, 0, 0}, 0, 1, 1, 0, 1,
                MakeLglAddr(3000, 64), TVec3{0, 0, 0}, TVec3{100, 100, 0}, 0, brk, 0);
  // A break flag other than 0 tells the caller that the job ended early.
  EXPECT_NE(brk, 0);
  ASSERT_EQ(panels_.info.size(), 1u);
  EXPECT_EQ(panels_.info[0], "Nelze pridat do vykresu");
}

TEST_F(HatchTest, CommandRunsTheJobFromItsRecord) {
  // This call needs neither state nor argument: it only announces how many bytes of state the
  // command wants.
  ASSERT_EQ(HatchCmd(3, nullptr, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, kHatchCmdStateSize);
  TEntRec sq = Square(100);
  TEntScan scan;
  ScanInit(scan);
  THatchLineBlock block{Family(0, 10), 1};
  const TLineAttr pen{7, 1, 1, 0, 314.96f, 0};
  int16_t brk = 0, result = 0;
  void* arg = nullptr;
  THatchCmdRec rec;
  // Packs the job into rec, names the command in result and points arg at rec, so rec must live
  // until the command has run.
  EXPECT_EQ(HatchCmdParams(pen, scan, block, 0, 0, TVec3{0, 0, 0}, 0, 1, 1, 4, DwgCurLayer(), TVec3{0, 0, 0},
                           TVec3{100, 100, 0}, 0, brk, 1, rec, result, arg),
            1);
  EXPECT_EQ(result, kCmdHatch);
  EXPECT_EQ(arg, &rec);
  EXPECT_EQ(rec.Par10, 0);
  // Filled with a value other than 0, so the zero checked in the last byte must have been written
  // by the command.
  std::vector<uint8_t> state(kHatchCmdStateSize, 0xAB);
  EXPECT_EQ(HatchCmd(0, state.data(), arg), 0);
  EXPECT_EQ(state[kHatchCmdStateSize - 1], 0);
  ASSERT_TRUE(EntGet(sq, sq.own));
  EXPECT_TRUE(sq.hatched);
}

}  // namespace
