// The wall built-ins on wall system records in macro memory: straight and
// arc systems round trip, the unit's error code, the setters of the
// fields, and entity reads and measures that refuse what they cannot take.
#include <cmath>

#include "kernel/geometry/tests/wall_support.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/waco.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

class WallBuiltinTest : public BuiltinTest {
 protected:
  int32_t Point(float x, float y, float z) {
    const int32_t at = Var(12);
    VmPokePoint(at, TVec3{x, y, z});
    return at;
  }
  int32_t System() {
    const int32_t w = Var(36);
    VmPushLong(w);
    Call(B, 200);
    return w;
  }
  float Field(int32_t w, int offset) { return VmPeekReal(w + offset); }
  int16_t Err() {
    Call(B, 220);
    return VmPopInt16();
  }
};

TEST_F(WallBuiltinTest, StraightSystemsConvertBothWays) {
  const int32_t w = System();
  EXPECT_EQ(VmPeekByte(w), 0);
  EXPECT_FLOAT_EQ(Field(w, 4), 1);   // normal (1, 0)
  EXPECT_FLOAT_EQ(Field(w, 24), 1);  // Front
  EXPECT_FLOAT_EQ(Field(w, 32), 1);  // Hite
  VmPushLong(w);
  VmPushLong(Point(10, 20, 0));
  VmPushLong(Point(110, 20, 0));
  Call(B, 208);
  const int32_t back = Var(12), front = Var(12);
  VmPushLong(w);
  VmPushLong(back);
  VmPushLong(front);
  Call(B, 209);
  EXPECT_NEAR(VmPeekPoint(back).x, 10, 1e-3);
  EXPECT_NEAR(VmPeekPoint(front).x, 110, 1e-3);
  EXPECT_NEAR(VmPeekPoint(front).y, 20, 1e-3);
  // World to wall and back again.
  const int32_t local = Var(12), world = Var(12);
  VmPushLong(local);
  VmPushLong(w);
  VmPushLong(Point(40, 25, 3));
  Call(B, 201);
  EXPECT_NEAR(VmPeekPoint(local).z, 3, 1e-4);
  EXPECT_NEAR(std::fabs(VmPeekPoint(local).x - Field(w, 12)), 5, 1e-3);  // 5 away from the axis
  VmPushLong(world);
  VmPushLong(w);
  VmPushLong(local);
  Call(B, 202);
  EXPECT_NEAR(VmPeekPoint(world).x, 40, 1e-3);
  EXPECT_NEAR(VmPeekPoint(world).y, 25, 1e-3);
  // On a straight wall a chord is its own length.
  VmPushLong(w);
  VmPushReal(37.5f);
  Call(B, 221);
  EXPECT_FLOAT_EQ(VmPopReal(), 37.5f);
  EXPECT_EQ(Err(), 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(WallBuiltinTest, ArcsReadBackWhatTheyWereGiven) {
  struct Case {
    float radius, start, end;
    uint8_t ccw;
  } cases[] = {{50, 0.5f, 2.0f, 1}, {50, 2.0f, 0.5f, 0}, {12, 0, 3.0f, 1}};
  for (const Case& c : cases) {
    const int32_t w = System();
    VmPushLong(w);
    VmPushLong(Point(100, 200, 7));
    VmPushReal(c.radius);
    VmPushReal(c.start);
    VmPushReal(c.end);
    Call(B, 206);
    EXPECT_EQ(VmPeekByte(w), 1);
    EXPECT_EQ(Field(w, 12) < 0, c.ccw == 0) << c.start;  // the signed radius
    const int32_t centre = Var(12), r = Var(4), a1 = Var(4), a2 = Var(4), ccw = Var(1);
    VmPushLong(w);
    for (int32_t a : {centre, r, a1, a2, ccw}) VmPushLong(a);
    Call(B, 207);
    EXPECT_NEAR(VmPeekReal(r), c.radius, 1e-3);
    EXPECT_NEAR(VmPeekReal(a1), c.start, 1e-4);
    EXPECT_NEAR(VmPeekReal(a2), c.end, 1e-4);
    EXPECT_EQ(VmPeekByte(ccw), c.ccw);
    EXPECT_NEAR(VmPeekPoint(centre).x, 100, 1e-3);
    EXPECT_EQ(Err(), 0);
  }
  // An arc read from a straight system: zeros and error 1, read once.
  const int32_t w = System();
  VmPokeReal(w + 12, 0);  // the axis offset, an arc's radius
  const int32_t centre = Point(1, 2, 3), r = Var(4), a1 = Var(4), a2 = Var(4), ccw = Var(1);
  VmPokeReal(r, 9);
  VmPushLong(w);
  for (int32_t a : {centre, r, a1, a2, ccw}) VmPushLong(a);
  Call(B, 207);
  EXPECT_EQ(VmPeekReal(r), 0);
  EXPECT_EQ(VmPeekByte(ccw), 0);
  EXPECT_EQ(Err(), kWaCoErrNoRadius);
  EXPECT_EQ(Err(), 0);
  // A chord longer than the diameter.
  const int32_t arc = System();
  VmPushLong(arc);
  VmPushLong(Point(0, 0, 0));
  VmPushReal(10);
  VmPushReal(0);
  VmPushReal(1);
  Call(B, 206);
  VmPushLong(arc);
  VmPushReal(25);
  Call(B, 222);
  VmPopReal();
  EXPECT_EQ(Err(), kWaCoErrChord);
  Call(B, 219);
  EXPECT_EQ(Err(), 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(WallBuiltinTest, FieldSettersWriteTheirField) {
  struct Case {
    uint8_t n;
    int offset;
  } cases[] = {{223, 28}, {224, 32}, {225, 20}, {226, 24}, {227, 16}};
  for (const Case& c : cases) {
    const int32_t w = System();
    VmPushLong(w);
    VmPushReal(123.25f);
    Call(B, c.n);
    EXPECT_FLOAT_EQ(Field(w, c.offset), 123.25f) << int(c.n);
    for (int off = 4; off < 36; off += 4)
      if (off != c.offset && off != 4 && off != 12 && off != 24 && off != 32) {
        EXPECT_EQ(Field(w, off), 0) << int(c.n) << " " << off;
      }
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(WallBuiltinTest, EntitiesAndMeasuresRefuseWhatTheyCannotTake) {
  const int32_t line = LineVar(5);
  const TEntRec stored = Ent(line);
  // Read by address: the stored line, and an address outside the drawing.
  struct Read {
    int32_t addr;
    bool ok;
  } reads[] = {{VmLong(stored.own), true}, {int32_t(0x7FFF0000u | 0x0123u), false}};
  for (const Read& r : reads) {
    const int32_t e = Var(kVmEntSize);
    VmPushLong(e);
    VmPushLong(r.addr);
    Call(B, 212);
    EXPECT_EQ(VmPopBool(), r.ok);
  }
  // A line has no wall area or volume and is no solid: bad 1, the other
  // outputs keep what they held.
  for (uint8_t n : {uint8_t(186), uint8_t(187)}) {
    const int32_t v = Var(4);
    VmPokeReal(v, 4.5f);
    VmPushLong(line);
    VmPushLong(v);
    Call(B, n);
    EXPECT_FALSE(VmPopBool());
    EXPECT_EQ(VmPeekReal(v), 4.5f);
  }
  const int32_t bad = Var(1), r = Var(4);
  VmPokeReal(r, 2.5f);
  VmPushLong(line);
  VmPushLong(bad);
  VmPushLong(r);
  Call(B, 142);
  EXPECT_EQ(VmPeekByte(bad), 1);
  EXPECT_EQ(VmPeekReal(r), 2.5f);
  // A part is never added to an entity that is not a stored wall.
  const int32_t wall = Var(kVmEntSize), part = LineVar(9);
  VmPushLong(wall);
  VmPushLong(part);
  Call(B, 213);
  EXPECT_FALSE(VmPopBool());
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(WallBuiltinTest, AStoredWallIsMeasuredGivenAnOpeningAndWalkedFaceByFace) {
  const TEntRec stored = AddWall(Dwg()->pen, 0, 0, 1000, 0, 100, 0, 300);
  const int32_t wall = Var(kVmEntSize);
  VmPokeEnt(wall, stored);
  const int32_t v = Var(4);
  VmPushLong(wall);
  VmPushLong(v);
  Call(B, 187);
  EXPECT_TRUE(VmPopBool());
  EXPECT_NEAR(VmPeekReal(v), 1000.0f * 100 * 300, 1);

  // An opening made by the macro becomes a part of the wall.
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  o.wopen.Bound = stored.wall.Bound;
  o.wopen.Bound.Back = 200, o.wopen.Bound.Front = 300, o.wopen.Bound.Base = 0, o.wopen.Bound.Hite = 200;
  o.wopen.Kind = 1;
  o.wopen.Depth = 100;
  o.wopen.wall = stored.own;
  const int32_t part = Var(kVmEntSize);
  VmPokeEnt(part, o);
  VmPushLong(wall);
  VmPushLong(part);
  Call(B, 213);
  EXPECT_TRUE(VmPopBool());
  EXPECT_TRUE(VmAddrInDrawing(Ent(part).own));
  VmPushLong(wall);  // the macro stores the wall with its new part list
  Call(Op, 129);
  const int32_t area = Var(4), kind = Var(2), len = Var(4), hite = Var(4), face = Var(kVmEntSize);
  VmPushLong(part);
  VmPushBool(false);
  for (int32_t a : {area, kind, len, hite, face}) VmPushLong(a);
  Call(B, 188);
  EXPECT_NEAR(std::fabs(VmPeekReal(area)), 100.0f * 200, 1);
  EXPECT_NEAR(VmPeekReal(len), 100, 1e-2);
  EXPECT_NEAR(VmPeekReal(hite), 200, 1e-2);

  // The face walker: a handle of its own, the faces of the left side, then
  // freed; a freed or forged handle stops the macro.
  const int32_t walker = Var(4), count = Var(2), fkind = Var(2), at = Var(12), status = Var(2);
  const int32_t t1 = StrVar(""), t2 = StrVar(""), t3 = StrVar("");
  const auto walk = [&](int16_t mode, int32_t value, int16_t flags) {
    VmPushInt(mode);
    VmPushLong(walker);
    VmPushLong(value);
    VmPushInt(flags);
    PushStrVar(t1);
    for (int32_t a : {count, area, len, hite, fkind}) VmPushLong(a);
    PushStrVar(t2);
    PushStrVar(t3);
    VmPushLong(at);
    VmPushLong(face);
    VmPushLong(status);
    Call(B, 234);
    return VmPeekInt(status);
  };
  EXPECT_EQ(walk(0, 0, 0), 0);
  const int32_t handle = VmPeekLong(walker);
  EXPECT_EQ(walk(1, VmLong(stored.own), 0), 0);
  EXPECT_EQ(walk(2, 0, 0), 0);
  float sum = 0;
  for (int i = 0; i < 10; ++i) {
    const int16_t st = walk(3, 0, 0);
    if (st == -1) break;
    sum += VmPeekReal(area);
    if (st == 1) break;
  }
  EXPECT_NEAR(sum, 1000.0f * 300 - 100 * 200, 10);  // the side's net area
  EXPECT_EQ(walk(4, 0, 0), 0);
  EXPECT_TRUE(Errors().empty());
  VmPokeLong(walker, handle);
  walk(3, 0, 0);
  EXPECT_EQ(Errors(), std::vector<int16_t>{8532});
  VmPokeLong(walker, 0x1234);
  walk(1, VmLong(stored.own), 0);
  EXPECT_EQ(Errors(), std::vector<int16_t>{8532});
  EXPECT_TRUE(StackEmpty());
}

TEST_F(WallBuiltinTest, AWallsSidesAndEndsByNumber) {
  const TEntRec stored = AddWall(Dwg()->pen, 0, 0, 1000, 0, 100, 0, 300);
  const int32_t wall = Var(kVmEntSize), line = LineVar(5);
  VmPokeEnt(wall, stored);
  struct Case {
    int32_t entity;
    int16_t kind;
    bool made;
    float length;
  };
  for (const Case& c : {Case{wall, 1, true, 1000}, Case{wall, 4, true, 1000}, Case{wall, 2, true, 100},
                        Case{wall, 5, true, 100}, Case{wall, 0, false, 0}, Case{wall, 7, false, 0},
                        Case{line, 1, false, 0}}) {
    const int32_t r = Var(kVmEntSize);
    TEntRec marker;
    EntInit(marker, VXEntMrk);
    VmPokeEnt(r, marker);
    VmPushLong(c.entity);
    VmPushInt(c.kind);
    VmPushLong(r);
    Call(B, 228);
    const TEntRec e = Ent(r);
    EXPECT_EQ(e.kind, c.made ? VXEntLin : VXEntMrk) << c.kind;
    if (c.made) {
      const TVec3 a = e.lin.pt1, b = e.lin.pt2;
      EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), c.length, 0.5) << c.kind;
    }
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

// B238: the faces of a stored wall as polygons on a layer; a line is no
// wall, and a layer outside the drawing takes nothing.
TEST_F(WallBuiltinTest, AWallsFacesBecomePolygonsOnALayer) {
  const TEntRec stored = AddWall(Dwg()->pen, 0, 0, 1000, 0, 100, 0, 300);
  const int32_t wall = Var(kVmEntSize), line = LineVar(5);
  VmPokeEnt(wall, stored);
  TLyrRec l{};
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  const auto count = [&] {
    int n = 0;
    TLyrRec r;
    TEntRec e;
    if (GetLyr(l.own, r))
      for (TLglAddr at = r.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) n += e.kind == VXEntPly;
    return n;
  };
  struct Case {
    int32_t entity;
    int32_t layer;
    bool result;
    int polygons;  // on the layer afterwards
  } cases[] = {
      {line, VmLong(l.own), false, 0},
      {wall, int32_t(0x7FFF0000u | 0x0123u), true, 0},
      {wall, VmLong(l.own), true, 6},
  };
  for (const Case& c : cases) {
    VmPushLong(c.entity);
    VmPushBool(false);
    VmPushLong(c.layer);
    VmPushLong(c.layer);
    Call(B, 238);
    EXPECT_EQ(VmPopBool(), c.result);
    EXPECT_EQ(count(), c.polygons);
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
