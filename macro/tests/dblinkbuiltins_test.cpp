// The database-link built-ins: definitions of the drawing, links of an
// entity, the group-end mark.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/entities.h"
#include "macro/dblink/dblinkcmds.h"
#include "macro/subcmds.h"
#include "macro/tests/builtin_fixture.h"

namespace {

// Checks the database-link built-ins from the macro's side and from the drawing's side. Each
// helper places its arguments in macro memory, pushes addresses and values in the parameter order,
// runs one built-in through the dispatch and pops the boolean result. The tests then compare what
// the macro reads back with the drawing's own records, so a write must be followed by its read in
// the same test. An empty stack at the end shows that the built-in took exactly the parameters
// pushed.
class DbLinkBuiltinTest : public BuiltinTest {
 protected:
  // C140 for the name; the four outputs and the result.
  struct DefOut {
    bool found;
    std::string table, ext, text;
    int16_t recNo;
  };
  // With current set, the current link of the drawing is looked up and the name is ignored.
  DefOut ReadDef(const std::string& name, bool current) {
    // The outputs start as "old" and the record number as 77, so clearing them to "" and 0 can be
    // told from leaving them untouched.
    const int32_t n = StrVar(name, 8), t = StrVar("old", 8), x = StrVar("old", 8), txt = StrVar("old"),
                  r = Var(2);
    VmPokeInt(r, 77);
    // The comma operator runs left to right, which fixes the push order; as arguments of one call
    // the order would be open.
    VmPushLong(n), VmPushLong(t), VmPushLong(x), VmPushLong(txt), VmPushLong(r), VmPushBool(current);
    Call(VmTable::C, 140);
    // A braced list is evaluated left to right: the result leaves the stack first, then the
    // variables are read.
    DefOut o{VmPopBool(), Str(t), Str(x), Str(txt), VmPeekInt(r)};
    return o;
  }
  bool WriteDef(const std::string& name, const std::string& table, const std::string& ext,
                const std::string& text, int16_t recNo, bool makeCurrent) {
    VmPushLong(StrVar(name, 8)), VmPushLong(StrVar(table, 8)), VmPushLong(StrVar(ext, 8));
    VmPushLong(StrVar(text)), VmPushInt(recNo), VmPushBool(makeCurrent);
    Call(VmTable::C, 141);
    return VmPopBool();
  }
  DefOut ReadEnt(int32_t ent, const std::string& suffix) {
    // The suffix is an input standing between the outputs, so it holds the caller's text and not
    // "old".
    const int32_t t = StrVar("old", 8), x = StrVar("old", 8), s = StrVar(suffix, 8), txt = StrVar("old"),
                  r = Var(2);
    VmPokeInt(r, 77);
    VmPushLong(ent), VmPushLong(t), VmPushLong(x), VmPushLong(s), VmPushLong(txt), VmPushLong(r);
    Call(VmTable::C, 142);
    DefOut o{VmPopBool(), Str(t), Str(x), Str(txt), VmPeekInt(r)};
    return o;
  }
  bool WriteEnt(int32_t ent, const std::string& table, const std::string& ext, const std::string& suffix,
                const std::string& text, int16_t recNo) {
    VmPushLong(ent), VmPushLong(StrVar(table, 8)), VmPushLong(StrVar(ext, 8)), VmPushLong(StrVar(suffix, 8));
    VmPushLong(StrVar(text)), VmPushInt(recNo);
    Call(VmTable::C, 143);
    return VmPopBool();
  }
  bool DeleteEnt(int32_t ent, const std::string& suffix) {
    VmPushLong(ent), VmPushLong(StrVar(suffix, 8));
    Call(VmTable::C, 144);
    return VmPopBool();
  }
};

TEST_F(DbLinkBuiltinTest, DefinitionsAreWrittenAndRead) {
  // Missing: empty outputs, record number 0.
  DefOut o = ReadDef("DOORS", false);
  EXPECT_FALSE(o.found);
  // The joined text is empty only if all three outputs are.
  EXPECT_EQ(o.table + o.ext + o.text, "");
  EXPECT_EQ(o.recNo, 0);
  ASSERT_TRUE(WriteDef("DOORS", "DVERE", "DBF", CzechOem(), 12, false));
  o = ReadDef("DOORS", false);
  EXPECT_TRUE(o.found);
  EXPECT_EQ(o.table, "DVERE");
  EXPECT_EQ(o.ext, "DBF");
  EXPECT_EQ(o.text, CzechOem().substr(0, 16));  // a stored key holds 16 characters
  EXPECT_EQ(o.recNo, 12);
  // Rewritten in place, not added twice.
  ASSERT_TRUE(WriteDef("DOORS", "DVERE2", "DBF", "x", 3, false));
  EXPECT_EQ(ReadDef("DOORS", false).table, "DVERE2");
  // The current link instead of the name.
  EXPECT_FALSE(ReadDef("OTHER", true).found);
  // DOORS was written without being made current, so the lookup above found nothing. This write
  // sets WINS as current, and the read by the undefined name NOTHING then returns the table of
  // WINS.
  ASSERT_TRUE(WriteDef("WINS", "OKNA", "DBF", "w", 1, true));
  EXPECT_EQ(Dwg()->dbLink.name.str(), "WINS");
  o = ReadDef("NOTHING", true);
  EXPECT_TRUE(o.found);
  EXPECT_EQ(o.table, "OKNA");
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DbLinkBuiltinTest, EntityLinksAreWrittenReadAndDeleted) {
  const int32_t e = LineVar(10);
  DefOut o = ReadEnt(e, "DOORS");
  EXPECT_FALSE(o.found);
  EXPECT_EQ(o.table + o.ext + o.text, "");
  EXPECT_EQ(o.recNo, 0);
  EXPECT_FALSE(DeleteEnt(e, "DOORS"));
  ASSERT_TRUE(WriteEnt(e, "DVERE", "DBF", "DOORS", "D-1", 5));
  o = ReadEnt(e, "DOORS");
  EXPECT_TRUE(o.found);
  EXPECT_EQ(o.table, "DVERE");
  EXPECT_EQ(o.ext, "DBF");
  EXPECT_EQ(o.text, "D-1");
  EXPECT_EQ(o.recNo, 5);
  // The link is on the stored entity too.
  TEntRec stored;
  // Read afresh from the drawing through the entity's own address, because the macro's variable is
  // only a copy.
  ASSERT_TRUE(EntGet(stored, Ent(e).own));
  TAtrRec a;
  EXPECT_TRUE(EntGetDbLink(stored, ShortStr<8>("DOORS"), a));
  // Czech text in the drawing's code page comes back unchanged.
  ASSERT_TRUE(WriteEnt(e, "DVERE", "DBF", "DOORS", CzechOem(), 5));
  EXPECT_EQ(ReadEnt(e, "DOORS").text, CzechOem().substr(0, 16));
  // Deleting answers true only if a link was there: the first call removes it, the same call two
  // lines on answers false.
  EXPECT_TRUE(DeleteEnt(e, "DOORS"));
  EXPECT_FALSE(ReadEnt(e, "DOORS").found);
  EXPECT_FALSE(DeleteEnt(e, "DOORS"));
  // An entity that is not stored gets no link.
  const int32_t loose = Var(kVmEntSize);
  // A line record that is initialised but never added to the drawing.
  TEntRec l;
  EntInit(l, VXEntLin);
  VmPokeEnt(loose, l);
  EXPECT_FALSE(WriteEnt(loose, "T", "E", "DOORS", "x", 0));
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// The cases run in this order on one entity: 1 sets the mark, 0 takes it off, and 7 must set it
// again, stored as 1 and not as 7.
TEST_F(DbLinkBuiltinTest, GroupEndMarkOnlyOnStoredEntities) {
  const int32_t e = LineVar(10);
  const int32_t on = Var(1);
  struct Case {
    uint8_t on;
    uint8_t want;
  } const cases[] = {{1, 1}, {0, 0}, {7, 1}};
  for (const Case& c : cases) {
    VmPokeByte(on, c.on);
    VmPushLong(e), VmPushLong(on);
    Call(VmTable::B, 191);
    TEntRec stored;
    ASSERT_TRUE(EntGet(stored, Ent(e).own));
    EXPECT_EQ(stored.last, c.want) << int(c.on);
    EXPECT_EQ(Ent(e).last, 0);  // the macro's copy is not changed
  }
  // A nil or forged address changes nothing and is no error.
  const int32_t loose = Var(kVmEntSize);
  TEntRec l;
  EntInit(l, VXEntLin);
  VmPokeEnt(loose, l);
  VmPokeByte(on, 1);
  VmPushLong(loose), VmPushLong(on);
  Call(VmTable::B, 191);
  // The own address is now filled, but with a made-up value, so a check for nil alone would let it
  // through.
  l.own = LglAddrFromU32(0x7fff0000u);
  VmPokeEnt(loose, l);
  VmPushLong(loose), VmPushLong(on);
  Call(VmTable::B, 191);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// Works on macro polygons, which have a fixed size: 36 points of 12 bytes, hence the 432 bytes of
// the variable.
class OutlineBuiltinTest : public BuiltinTest {
 protected:
  int32_t Point(float x, float y) {
    const int32_t at = Var(12);
    VmPokePoint(at, TVec3{x, y, 0});
    return at;
  }
  // Takes at most 36 points, the size of the local array; the places not given stay zero.
  int32_t Poly(std::initializer_list<TVec3> pts) {
    const int32_t at = Var(432);
    TVec3 p[36] = {};
    int i = 0;
    for (const TVec3& v : pts) p[i++] = v;
    VmPokePolygon(at, p);
    return at;
  }
  // The whole polygon is always copied out, then cut to its first n points, so n may not exceed
  // 36.
  std::vector<TVec3> Read(int32_t at, int n) {
    TVec3 p[36];
    VmPeekPolygon(at, p);
    return std::vector<TVec3>(p, p + n);
  }
};

TEST_F(OutlineBuiltinTest, OffsetOfASquare) {
  // Clockwise from the top left: normalised to counter-clockwise from the
  // lowest vertex; d 0 gives just that, d 5 moves every side outwards.
  const int32_t src = Poly({{0, 100, 0}, {100, 100, 0}, {100, 0, 0}, {0, 0, 0}});
  struct Case {
    float d;
    std::vector<TVec3> want;
  } const cases[] = {
      {0, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}},
      {5, {{-5, -5, 0}, {105, -5, 0}, {105, 105, 0}, {-5, 105, 0}}},
  };
  for (const Case& c : cases) {
    // The target starts with values no case expects: the ones show a point that was not written,
    // the nines a write beyond the four points asked for.
    const int32_t dst = Poly({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {9, 9, 9}});
    VmPushLong(src), VmPushInt(4), VmPushLong(dst), VmPushReal(c.d);
    Call(VmTable::C, 146);
    const std::vector<TVec3> got = Read(dst, 5);
    // Compared by position, so the starting vertex and the direction are tested too: with d 5 the
    // first point must be the corner 0,0 moved to -5,-5.
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(got[size_t(i)].x, c.want[size_t(i)].x, 1e-3) << c.d << " " << i;
      EXPECT_NEAR(got[size_t(i)].y, c.want[size_t(i)].y, 1e-3) << c.d << " " << i;
    }
    EXPECT_EQ(got[4].x, 9);  // beyond n the variable stays
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(OutlineBuiltinTest, SixPointsLoseTheCloseOnes) {
  const int32_t dst = Poly({}), n = Var(2);
  // p3 equal to p2: five points remain.
  for (const TVec3& p : {TVec3{0, 0, 0}, TVec3{200, 0, 0}, TVec3{200, 0, 0}, TVec3{200, 200, 0},
                         TVec3{100, 300, 0}, TVec3{0, 200, 0}})
    VmPushLong(Point(p.x, p.y));
  VmPushLong(dst), VmPushLong(n);
  Call(VmTable::C, 147);
  EXPECT_EQ(VmPeekInt(n), 5);
  const std::vector<TVec3> got = Read(dst, 1);
  // The two sides meeting at 0,0 are perpendicular, so moving both outwards by one distance shifts
  // the corner by that distance on each axis. The macro passes no distance here; the built-in has
  // its own.
  EXPECT_NEAR(got[0].x, -12.598425, 1e-3);
  EXPECT_NEAR(got[0].y, -12.598425, 1e-3);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(OutlineBuiltinTest, TwoArcsGiveThirtySixPoints) {
  const int32_t dst = Poly({}), n = Var(2);
  // A slot: two half circles of radius 100 joined by straight sides.
  for (const TVec3& p : {TVec3{0, -100, 0}, TVec3{0, 100, 0}, TVec3{0, 100, 0}, TVec3{500, 100, 0},
                         TVec3{500, -100, 0}, TVec3{500, -100, 0}})
    VmPushLong(Point(p.x, p.y));
  // Each arc is passed as its centre, a radius and two angles in radians, a quarter turn to either
  // side of zero.
  VmPushLong(Point(0, 0)), VmPushReal(100), VmPushReal(-1.5707963f), VmPushReal(1.5707963f);
  VmPushLong(Point(500, 0)), VmPushReal(100), VmPushReal(-1.5707963f), VmPushReal(1.5707963f);
  VmPushLong(dst), VmPushLong(n);
  Call(VmTable::C, 148);
  const int16_t count = VmPeekInt(n);
  // The exact number is left open; the upper limit is what the polygon variable can hold.
  EXPECT_GE(count, 30);
  EXPECT_LE(count, 36);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// C145 maps to request 2051, which on entering takes the boolean off the stack and answers 594,
// the attachment command, with the value left as one byte for it in the pending argument. The
// following step answers 0.
TEST_F(DbLinkBuiltinTest, SubCommand2051RunsTheAttachmentWithTheValue) {
  EXPECT_TRUE(VmSubCommandBuilt(2051));
  EXPECT_EQ(VmBuiltinRequest(VmTable::C, 145), 2051);
  RegisterDbLinkCommands();
  // Working memory of the sub-command, handed unchanged from the entering call to the step;
  // aligned so that a structure can be laid over the bytes.
  alignas(8) uint8_t state[64] = {};
  for (bool value : {true, false}) {
    VmPushBool(value);
    bool unknown = false;
    EXPECT_EQ(MacroSubCommand(2051, kModeEnter, state, &unknown), 594);
    EXPECT_FALSE(unknown);
    const auto* arg = static_cast<const uint8_t*>(CmdLoop().pending);
    // Stops the test before the next line would read through a null pointer.
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(*arg, value ? 1 : 0);
    EXPECT_EQ(MacroSubCommand(2051, kModeStep, state, &unknown), 0);
    EXPECT_TRUE(StackEmpty());
  }
}

}  // namespace
