// Catalogue sizes of ceilings and columns: a record marked fixed gives the
// ceiling thickness (unless it also marks it free) and the column's shape and
// sizes; without the link mode, an unmarked record or a missing table
// nothing changes.
#include "commands/building/elements/elemcatalogue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/building/tests/catalogue_fixture.h"
#include "commands/building/identify/elemdataapply.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/wall_support.h"

namespace {

class ElemCatalogueTest : public CatalogueTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = CatalogueTest::Messages();
    m[5907] = "DRUH";
    m[5908] = "PEVNY";
    m[5925] = "DESKY";
    m[5957] = "VOLNY";
    m[5958] = "DELKA";
    m[6018] = "SKLADBY";
    m[6033] = "HLOUBKA";
    m[6040] = "KRUH";
    m[6041] = "PARAPET";
    m[5910] = "SIRKA";
    m[5911] = "VYSKA";
    m[5909] = "DVOJ";
    return m;
  }
  void SetUp() override {
    CatalogueTest::SetUp();
    if (HasFatalFailure()) return;
    DbLinkAutoForceOn();
    Table("DESKY", {{"ID", 'C', 16}, {"NAZEV", 'C', 60}, {"DRUH", 'C', 20}, {"DELKA", 'N', 10, 4}},
          {{"D1", kCzech, "PEVNY", "0.25"}, {"D2", "Deska volná", "PEVNY VOLNY", "0.3"}, {"D3", "Deska", "", "0.4"}});
    Table("SKLADBY", {{"ID", 'C', 16}, {"DRUH", 'C', 20}, {"HLOUBKA", 'N', 10, 4}, {"PARAPET", 'N', 10, 4}},
          {{"S1", "PEVNY KRUH", "0.5", "0"}, {"S2", "PEVNY", "0.4", "0.6"}, {"S3", "", "0.7", "0.7"}});
    Table("OKNA", {{"ID", 'C', 16}, {"DRUH", 'C', 20}, {"SIRKA", 'N', 10, 4}, {"VYSKA", 'N', 10, 4}},
          {{"O1", "PEVNY", "1.2", "1.5"}, {"O2", "", "2.0", "2.0"}});
    Table("DVERE", {{"ID", 'C', 16}, {"DRUH", 'C', 20}, {"SIRKA", 'N', 10, 4}, {"VYSKA", 'N', 10, 4}},
          {{"D1", "PEVNY DVOJ", "1.6", "2.1"}, {"D2", "PEVNY", "0.9", "2.0"}});
  }
  static float M(double metres) { return float(metres * DbLinkUnitFactor()); }
};

TEST_F(ElemCatalogueTest, FixedCeilingRecordsGiveTheThickness) {
  struct Case {
    const char* record;
    bool taken;
    double thickness;
  };
  for (const Case& c : {Case{"D1", true, 0.25}, Case{"D2", false, 0.18}, Case{"D3", false, 0.18}}) {
    SCOPED_TRACE(c.record);
    DbLinkCacheClear();
    DwgSetFileAttrs(kNilAddr, kNilAddr);
    Link("DESKY", "DESKY", c.record);
    float t = M(0.18);
    EXPECT_EQ(CeilingLinkThickness(t), c.taken);
    EXPECT_NEAR(t, M(c.thickness), 0.05);
  }
}

TEST_F(ElemCatalogueTest, FixedColumnRecordsGiveTheShapeAndSizes) {
  struct Case {
    const char* record;
    bool taken;
    int16_t shape;
    double diameter, width, depth;
  };
  for (const Case& c : {Case{"S1", true, 1, 0.5, 0.3, 0.3}, Case{"S2", true, 2, 0.2, 0.4, 0.6},
                        Case{"S3", false, 2, 0.2, 0.3, 0.3}}) {
    SCOPED_TRACE(c.record);
    DbLinkCacheClear();
    DwgSetFileAttrs(kNilAddr, kNilAddr);
    Link("SKLADBY", "SKLADBY", c.record);
    TColumnSettings set;
    set.shape = int16_t(c.taken ? 3 - c.shape : c.shape);  // a fixed record switches it
    set.diameter = M(0.2), set.width = M(0.3), set.depth = M(0.3);
    EXPECT_EQ(ColumnLinkSize(set), c.taken);
    EXPECT_EQ(set.shape, c.shape);
    EXPECT_NEAR(set.diameter, M(c.diameter), 0.05);
    EXPECT_NEAR(set.width, M(c.width), 0.05);
    EXPECT_NEAR(set.depth, M(c.depth), 0.05);
  }
}

TEST_F(ElemCatalogueTest, NothingChangesWithoutTheLinkModeOrTheTable) {
  Link("DESKY", "DESKY", "D1");
  Link("SKLADBY", "CHYBI", "S1");
  TColumnSettings set;
  EXPECT_FALSE(ColumnLinkSize(set));  // the table is missing
  EXPECT_EQ(set.shape, 1);
  DbLinkAutoRestore(0);
  float t = 7;
  EXPECT_FALSE(CeilingLinkThickness(t));
  EXPECT_EQ(t, 7);
}

// Element data that link a round column to a rectangular record: its
// outline becomes the record's rectangle about the same centre.
TEST_F(ElemCatalogueTest, AColumnLinkedToAnotherShapeGetsItsOutlineAnew) {
  TEntRec col;
  EntInit(col, VXEntPln);
  col.pln.Typ = 3, col.pln.pclos = 1, col.pln.Cover = 1, col.pln.hite = 3000;
  ASSERT_TRUE(EntAdd(col, Dwg()->pen, DwgCurLayer()));
  TVec3 pts[4];
  bool arcs[4];
  const TVec3 centre{1000, 2000, 0};
  for (int i = 0, n = ColumnOutlinePoints(centre, 1, M(0.5), 0, pts, arcs); i < n; ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = pts[i];
    v.kind = kVertArc, v.bulge = 1;
    ASSERT_TRUE(PolyvertAdd(v, col.pln.firstVert, col.pln.lastVert));
  }
  ASSERT_TRUE(EntSetDbLink(col, ShortStr<8>("SKLADBY"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>("S1"),
                           ShortStr<8>("SKLADBY")));
  ASSERT_TRUE(EntGet(col, col.own));
  EXPECT_EQ(EntColumnShape(col).shape, 1);
  TElemDefRec d{};
  d.Fields[1].Text = "S2";
  d.Fields[1].Changed = 1;
  TElemLinkRec& l = d.Links[0];
  l.LinkName = "SKLADBY", l.TableName = "SKLADBY", l.SecondName = "DBF", l.SourceKind = kQuerySourceDbf, l.Key = "S2";
  ASSERT_TRUE(ElemDataUpdatePolyline(col, d));
  ASSERT_TRUE(EntGet(col, col.own));
  EXPECT_EQ(EntColumnShape(col).shape, 2);
  std::vector<TVec3> corners;
  TPolyvertRec v;
  for (TLglAddr a = col.pln.firstVert; !IsNil(a) && corners.size() < 10; a = v.next) {
    ASSERT_TRUE(PolyvertGet(v, a, col.pln.firstVert));
    EXPECT_FALSE(PolyvertIsArc(v));
    corners.push_back(v.point);
  }
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_NEAR(corners[0].x, 1000 - M(0.2), 0.05);
  EXPECT_NEAR(corners[0].y, 2000 - M(0.3), 0.05);
  EXPECT_NEAR(corners[2].x, 1000 + M(0.2), 0.05);
  EXPECT_NEAR(corners[2].y, 2000 + M(0.3), 0.05);
}

// A window whose catalogue record fixes its size takes the record's width
// and height: the record the data link it to, or its own; a record that
// fixes nothing leaves the size to the data.
TEST_F(ElemCatalogueTest, AWindowTakesTheSizeItsCatalogueRecordFixes) {
  struct Case {
    const char* name;
    const char* own;   // the window's own record, "" for none
    const char* data;  // the record the data link it to, "" for none
    double width, height;  // metres
  } cases[] = {
      {"own fixed record", "O1", "", 1.2, 1.5},
      {"data link to a fixed record", "", "O1", 1.2, 1.5},
      {"record fixing nothing", "O2", "", 0.9, -1},  // the typed height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DbLinkCacheClear();
    TEntRec w = AddWall(Dwg()->pen, 0, 0, M(5), 0, M(0.3), 0, M(2.8));
    TEntRec o = AddOpening(w, 3, M(1), M(1.9), M(0.9), M(2.1), M(0.3));
    ASSERT_TRUE(EntGet(o, o.own));
    if (c.own[0]) {
      ASSERT_TRUE(EntSetDbLink(o, ShortStr<8>("OKNA"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>(c.own),
                               ShortStr<8>("OKNA")));
    }
    TElemDefRec d{};
    d.Fields[11].Text = "800";  // the height, taken only when no record fixes it
    d.Fields[11].Changed = 1;
    if (c.data[0]) {
      d.Fields[1].Text = c.data;
      d.Fields[1].Changed = 1;
      TElemLinkRec& l = d.Links[0];
      l.LinkName = "OKNA", l.TableName = "OKNA", l.SecondName = "DBF", l.SourceKind = kQuerySourceDbf, l.Key = c.data;
    }
    ASSERT_TRUE(EntGet(o, o.own));
    ASSERT_TRUE(ElemDataUpdateOpening(o, d));
    ASSERT_TRUE(EntGet(o, o.own));
    EXPECT_NEAR(std::fabs(o.wopen.Bound.Front - o.wopen.Bound.Back), M(c.width), 0.05);
    float typed = 0;
    ASSERT_TRUE(ItemToLenIfSet(d, 12, typed));
    EXPECT_NEAR(o.wopen.Bound.Hite - o.wopen.Bound.Base, c.height > 0 ? M(c.height) : typed, 0.05);
    EXPECT_NEAR(o.wopen.Bound.Base, M(0.9), 0.05) << "the sill stays";
  }
}

// A door's kind follows its record: double when the kind text says so,
// single otherwise; without a readable record it stays as it is.
TEST_F(ElemCatalogueTest, ADoorBecomesDoubleOrSingleByItsRecord) {
  struct Case {
    const char* record;  // "" for none
    int16_t from, to;
    double width;
  } cases[] = {{"D1", 1, 2, 1.6}, {"D2", 2, 1, 0.9}, {"", 2, 2, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    DbLinkCacheClear();
    TEntRec w = AddWall(Dwg()->pen, 0, 0, M(5), 0, M(0.3), 0, M(2.8));
    TEntRec o = AddOpening(w, c.from, M(1), M(1.9), 0, M(2.1), M(0.3));
    ASSERT_TRUE(EntGet(o, o.own));
    if (c.record[0]) {
      ASSERT_TRUE(EntSetDbLink(o, ShortStr<8>("DVERE"), ShortStr<8>("DBF"), kQuerySourceDbf,
                               ShortStr<80>(c.record), ShortStr<8>("DVERE")));
    }
    ASSERT_TRUE(ElemDataUpdateOpening(o, TElemDefRec{}));
    ASSERT_TRUE(EntGet(o, o.own));
    EXPECT_EQ(o.wopen.Kind, c.to);
    EXPECT_NEAR(std::fabs(o.wopen.Bound.Front - o.wopen.Bound.Back), M(c.width), 0.05);
  }
}

}  // namespace
