// The data of building elements and polylines as element definition
// records: lengths typed into fields read back in every unit format, the
// measures by code, the link texts, descriptions and catalogue queries, the
// fields filled by element kind, and the selection of elements like a
// sample by criteria.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/editlengths.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/elements/elemdef.h"
#include "kernel/expansion/elements/elemfields.h"
#include "kernel/expansion/elements/elemlinks.h"
#include "kernel/expansion/pick/selsample.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "testing/dbftable.h"

namespace {

class ElemDataTest : public DrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DrawingTest::Messages();
    const std::map<int, std::string> more = {
        {91, "m"},          {92, "cm"},          {93, "mm"},         {1324, "Prilis velka"},
        {2155, "DB@"},      {2396, "ZED"},       {2737, "OKNO"},     {2738, "DVERE"},
        {2739, "VYKLENEK"}, {2740, "PRUCHOD"},   {2796, "MISTNOST"}, {5925, "DESKA"},
        {6018, "TELESO"},   {2748, "OKNAPUD"},   {2749, "DVEREPUD"}, {6065, "CISLO"},
        {5907, "DRUH"},     {5908, "PEVNY"},     {5910, "SIRKA"},    {5911, "VYSKA"},
        {2398, "TLOUSTKA"}, {6394, "HLOUBKA"},   {4681, "@POPIS"},   {2709, "Typ: Zed"},
        {2712, "Typ: Okno"}, {2734, " oblouk"},  {2735, " rovna"},   {2741, "Roh"}};
    m.insert(more.begin(), more.end());
    return m;
  }
  void SetUp() override {
    DrawingTest::SetUp();
    ASSERT_TRUE(PathTablesAlloc());
    SetConfigPath(kPathDbTables, (dir_ / "").string());
    KernelGlobals->UnitFormat = 7;
    DbLinkCacheClear();
    wall_ = AddWall(pen_, 0, 0, 4000, 0, 300, 0, 2500);
  }
  void TearDown() override {
    DbLinkCacheClear();
    PathTablesFree();
    DrawingTest::TearDown();
  }
  static TEntRec Opening(TEntRec& wall, int16_t kind, float back, float front, float base, float hite) {
    return AddOpening(wall, kind, back, front, base, hite, 120);
  }
  void Def(TElemDefRec& def, uint8_t mode) { ElemDefInit(def, mode, layout_); }
  static std::string Text(const TElemDefRec& d, int n) { return ElemField(d, n).Text.str(); }

  TLineAttr pen_{7, 1, 1, 0, 314.96f, 0};
  TEntRec wall_;
  TElemLayout layout_{};
};

TEST_F(ElemDataTest, EditLengthsReadBackInEveryUnitFormat) {
  // One metre in the metric formats, 5 feet 3 1/2 inches in the others.
  for (int16_t format = 0; format <= 10; ++format) {
    KernelGlobals->UnitFormat = format;
    const bool metric = format == 3 || format >= 6;
    const float length = metric ? 1259.8425f : 2032.0f;
    TElemDefRec def;
    Def(def, 1);
    ShortStr<80> shown;
    LenToEditStr(shown, length, shown.cap);
    ElemField(def, 8).OldText = shown.view();
    ElemFieldSetText(def, 8, shown);
    float v = -1;
    EXPECT_TRUE(FieldToLen(def, 8, v)) << format << " " << shown.str();
    EXPECT_NEAR(v, length, 1.0f) << format << " " << shown.str();
    EXPECT_TRUE(ItemToLen(def, 8, v));
    EXPECT_NEAR(v, length, 1.0f) << format;
    // Unchanged: the changed-only reader gives nothing.
    EXPECT_FALSE(ItemToLenIfSet(def, 8, v));
    EXPECT_EQ(v, 0);
  }
  KernelGlobals->UnitFormat = 7;
  TElemDefRec def;
  Def(def, 1);
  ElemFieldSetText(def, 8, ShortStr<8>("2540"));
  EXPECT_EQ(ElemListItemFlag(def, 8), 1);
  float v = 0;
  EXPECT_TRUE(ItemToLenIfSet(def, 8, v));
  EXPECT_NEAR(v, 2540 / 0.79375f, 0.01f);
  ElemFieldSetText(def, 9, ShortStr<8>("abc"));
  EXPECT_FALSE(FieldToLen(def, 9, v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(FieldToLen(def, 40, v)) << "no field 40";
}

TEST_F(ElemDataTest, MeasuresByCode) {
  TEntRec window = Opening(wall_, 3, 1000, 2200, 900, 2100);
  TEntRec door = Opening(wall_, 1, 2500, 3400, 100, 2100);
  TEntRec orphan = door;
  SetNil(orphan.wopen.wall);
  TEntRec junc;
  EntInit(junc, VXEntWallJunc);
  junc.junc.Bound = wall_.wall.Bound;
  junc.junc.Bound.Back = 100, junc.junc.Bound.Front = 400, junc.junc.Bound.Base = 0;
  TEntRec pl;
  EntInit(pl, VXEntPln);
  pl.pln.base = 100, pl.pln.hite = 350;
  struct Case {
    const char* name;
    const TEntRec* e;
    int16_t code;
    bool ok;
    float value;
  } cases[] = {
      {"wall thickness", &wall_, 11, true, 300},
      {"wall height", &wall_, 5, true, 2500},
      {"wall length", &wall_, 8, true, 4000},
      {"wall volume", &wall_, 10, true, 4000.0f * 300 * 2500},
      {"wall sill", &wall_, 6, false, 0},
      {"window base is 0", &window, 4, true, 0},
      {"window sill", &window, 6, true, 900},
      {"window width", &window, 8, true, 1200},
      {"window wall thickness", &window, 11, true, 300},
      {"window top above the wall", &window, 88, true, 2100},
      {"window volume", &window, 10, true, 1200.0f * 1200 * 300},
      {"door base", &door, 4, true, 100},
      {"door sill is 0", &door, 6, true, 0},
      {"door without its wall", &orphan, 4, true, 0},
      {"door depth", &door, 3, true, 120},
      {"junction length", &junc, 8, true, 300},
      {"junction area", &junc, 9, true, 300.0f * 2500},
      {"junction depth", &junc, 3, false, 0},
      {"unknown code", &wall_, 12, false, 0},
  };
  for (const Case& c : cases) {
    float v = -1;
    EXPECT_EQ(WallMeasure(c.code, *c.e, v), c.ok) << c.name;
    EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-5f + 1e-3f) << c.name;
  }
  float v = -1;
  EXPECT_TRUE(PlineMeasure(89, pl, v));
  EXPECT_EQ(v, 250);
  EXPECT_TRUE(PlineMeasure(88, pl, v));
  EXPECT_EQ(v, 350);
  EXPECT_FALSE(PlineMeasure(5, pl, v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(PlineMeasure(4, wall_, v));
}

TEST_F(ElemDataTest, LinkTextsDescriptionsAndQueries) {
  // No attributes: the key shows one blank, the table nothing, and a link
  // that exists nowhere is a link field.
  ShortStr<80> t;
  EntLink1Text(wall_, true, t);
  EXPECT_EQ(t.str(), " ");
  EntLink1Text(wall_, false, t);
  EXPECT_EQ(t.str(), "");
  EXPECT_EQ(LinkFieldKind(ShortStr<8>("ZED"), wall_), 3);
  TElemLinkRec rec;
  LinkRecordFill(wall_, 1, rec);
  EXPECT_EQ(rec.LinkName.str(), "ZED");
  EXPECT_EQ(rec.Drives, 1);
  EXPECT_EQ(rec.DriveKind, 1);
  EXPECT_TRUE(rec.TableName.empty());

  // A plain text link (source kind 0): no table text, a plain text field.
  ASSERT_TRUE(EntSetDbLink(wall_, ShortStr<8>("X"), ShortStr<8>("y"), 0, ShortStr<8>("K1"), ShortStr<8>("CISLO")));
  EntLink3Text(wall_, true, t);
  EXPECT_EQ(t.str(), "K1");
  EntLink3Text(wall_, false, t);
  EXPECT_EQ(t.str(), "");
  EXPECT_EQ(LinkFieldKind(ShortStr<8>("CISLO"), wall_), 0);

  // A wall linked to a catalogue record.
  WriteDbfTable((dir_ / "WALLS.dbf").string(), {{"KOD", 8}, {"TLOUSTKA", 8}, {"VYSKA", 8}, {"DRUH", 8}},
                {DbfTestRow{{"W30", "0.3", "n/a", "nosna"}}});
  ASSERT_TRUE(EntSetDbLink(wall_, ShortStr<8>("WALLS"), ShortStr<8>("dbf"), kQuerySourceDbf, ShortStr<8>("W30"),
                           ShortStr<8>("ZED")));
  EntLink1Text(wall_, false, t);
  EXPECT_EQ(t.str(), "WALLS.DBF");
  EXPECT_EQ(LinkFieldKind(ShortStr<8>("ZED"), wall_), 3);
  TElemDefRec def;
  Def(def, 1);
  WallDataFill(def, wall_);
  EXPECT_EQ(ElemLink(def, 1).TableName.str(), "WALLS");
  EXPECT_EQ(ElemLink(def, 1).SecondName.str(), "DBF");
  EXPECT_EQ(ElemLink(def, 1).Key.str(), "W30");
  float v = -1;
  EXPECT_TRUE(LinkQuery2398(def, v));
  EXPECT_NEAR(v, 0.3f * DbLinkUnitFactor(), 0.01f);
  // A field that is not a number: the thickness query ran (true, 0), the
  // height query reads nothing (false, 0).
  EXPECT_FALSE(LinkQuery5911(def, v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(LinkQuery5907Marker(def));
  // A removed link answers nothing.
  ElemLink(def, 1).Removed = 1;
  EXPECT_FALSE(LinkQuery2398(def, v));
  EXPECT_EQ(v, 0);

  // A table name with a folder in it reads nothing, even where such a table
  // exists: a drawing names a table, never a place to read from.
  std::filesystem::create_directories(dir_ / "s");
  WriteDbfTable((dir_ / "s" / "OUT.dbf").string(), {{"KOD", 8}, {"TLOUSTKA", 8}}, {DbfTestRow{{"W30", "0.3"}}});
  ASSERT_TRUE(EntSetDbLink(wall_, ShortStr<8>("s/OUT"), ShortStr<8>("dbf"), kQuerySourceDbf, ShortStr<8>("W30"),
                           ShortStr<8>("ZED")));
  WallDataFill(def, wall_);
  EXPECT_EQ(ElemLink(def, 1).TableName.str(), "s/OUT");
  v = -1;
  EXPECT_FALSE(LinkQuery2398(def, v));
  EXPECT_EQ(v, 0);
}

TEST_F(ElemDataTest, FieldsByElementKind) {
  // A window: no base height in field 10, its sill in field 14.
  TEntRec window = Opening(wall_, 3, 1000, 2200, 900, 2100);
  TElemDefRec def;
  Def(def, 1);
  WallDataFill(def, window);
  EXPECT_EQ(Text(def, 10), "");
  ShortStr<40> sill;
  SignedLenToEditStr(sill, 900);
  EXPECT_EQ(Text(def, 14), sill.str());
  EXPECT_EQ(def.RowLabels[0], 2712);
  EXPECT_EQ(ElemLayoutKind(def, 7), 4);
  EXPECT_EQ(ElemField(def, 14).Editable, 1);
  EXPECT_EQ(ElemField(def, 13).Editable, 0) << "criteria only";
  EXPECT_EQ(ElemField(def, 2).InputKind, 1);

  // A wall's caption: the first word of its type label and its shape.
  wall_ = Reread(wall_);
  Def(def, 1);
  WallDataFill(def, wall_);
  EXPECT_EQ(def.Caption.str(), "Zed rovna");
  EXPECT_EQ(ElemField(def, 26).InputKind, 7);
  EXPECT_NE(Text(def, 29).find(std::to_string(wall_.index)), std::string::npos);
  TEntRec arc = wall_;
  arc.wall.Bound.IsArc = 1;
  ShortStr<80> caption;
  ElemCaption(arc, caption);
  EXPECT_EQ(caption.str(), "Zed oblouk");

  // Junctions of kind 7 have no caption.
  TEntRec junc;
  EntInit(junc, VXEntWallJunc);
  junc.junc.Kind = 7;
  ElemCaption(junc, caption);
  EXPECT_EQ(caption.str(), "");
  junc.junc.Kind = 1;
  ElemCaption(junc, caption);
  EXPECT_EQ(caption.str(), "Roh");

  // A door whose catalogue record fixes its size: no height, and not
  // editable among the entities to change.
  WriteDbfTable((dir_ / "DOORS.dbf").string(), {{"KOD", 8}, {"DRUH", 8}, {"SIRKA", 8}, {"VYSKA", 8}},
                {DbfTestRow{{"D90", "PEVNY", "0.9", "2.0"}}});
  TEntRec door = Opening(wall_, 1, 2500, 3400, 0, 2100);
  ASSERT_TRUE(EntSetDbLink(door, ShortStr<8>("DOORS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<8>("D90"),
                           ShortStr<8>("DVERE")));
  ASSERT_TRUE(EntLinkFixesSize(door));
  Def(def, 1);
  WallDataFill(def, door);
  EXPECT_EQ(Text(def, 12), "");
  EXPECT_EQ(ElemField(def, 12).Editable, 0);
  EXPECT_EQ(ElemLink(def, 1).DriveKind, 3);
  EXPECT_TRUE(LinkQuery5907Marker(def));
  float w = 0, h = 0;
  EXPECT_TRUE(LinkQuery5910And5911(def, w, h));
  EXPECT_NEAR(w, 0.9f * DbLinkUnitFactor(), 0.01f);
  EXPECT_NEAR(h, 2.0f * DbLinkUnitFactor(), 0.01f);
  Def(def, 0);
  WallDataFill(def, door);
  EXPECT_EQ(ElemField(def, 12).Editable, 1) << "criteria may name it";
}

TEST_F(ElemDataTest, RoomLabelsShowTheirTemplateAndExpansion) {
  TEntRec room = AddClosedPline({{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}});
  room.pln.Typ = 1;
  ASSERT_TRUE(EntUpdate(room));
  // Label 2 holds no tag; label 3 expands to more than 50 characters.
  const std::string longLabel = "Plocha mistnosti v tomto podlazi je {area:V6|} a dalsi text";
  LabelReplace(room.own, 2, ShortStr<80>("Kuchyn"), 0, TVec3{}, ShortStr<8>("roman"), 0, 1, 0, 100);
  LabelReplace(room.own, 3, ShortStr<80>(longLabel), 0, TVec3{}, ShortStr<8>("roman"), 0, 1, 0, 100);
  room = Reread(room);
  TElemDefRec def;
  Def(def, 1);
  RoomDataFill(def, room);
  EXPECT_EQ(Text(def, 12), "Kuchyn");
  EXPECT_EQ(Text(def, 14), "");
  EXPECT_EQ(Text(def, 16), "");
  EXPECT_EQ(ElemField(def, 12).InputKind, 2);
  EXPECT_EQ(ElemField(def, 12).Editable, 1);
  EXPECT_EQ(Text(def, 18), longLabel);
  EXPECT_EQ(Text(def, 20).size(), 25u);
  EXPECT_EQ(Text(def, 23).size(), 25u);
  EXPECT_EQ(Text(def, 20), longLabel.substr(0, 25));
  EXPECT_EQ(def.RowLabels[0], 4713);
  EXPECT_EQ(ElemLayoutKind(def, 12), 6);
}

class SelectSampleTest : public ElemDataTest {
 protected:
  void SetUp() override {
    ElemDataTest::SetUp();
    SelSetInitAll();
    thin_ = AddWall(pen_, 0, 1000, 4000, 1000, 200, 0, 2500);
    other_ = AddWall(pen_, 0, 2000, 4000, 2000, 450, 0, 2500);
  }
  int32_t Select(const TEntRec& sample, TElemDefRec& def) {
    SelSetClear(kSet);
    TEntRec s = Reread(sample);
    EXPECT_TRUE(SelSetAdd(kSet, s));
    uint8_t criteria[kSelectCriteria];
    ReadSelectCriteria(def, criteria);
    return SelectSimilar(def, criteria, kSet);
  }
  std::vector<int32_t> Members() {
    std::vector<int32_t> out;
    TSelSetIter it;
    TEntRec e;
    for (TLglAddr a = SelSetFirst(kSet, it); !IsNil(a); a = SelSetNext(it))
      if (EntGet(e, a)) out.push_back(e.index);
    return out;
  }
  static constexpr int16_t kSet = 1;
  TEntRec thin_, other_;
};

TEST_F(SelectSampleTest, OperatorsAndMeasureCriteria) {
  struct OpCase {
    const char* text;
    uint8_t op;
  } ops[] = {{"<", 1}, {"=", 2}, {">", 3}, {"<=", 4}, {">=", 5}, {"<>", 6}, {"=x", 2}, {"<a", 0}, {"", 0}, {">>", 0}};
  for (const OpCase& c : ops) EXPECT_EQ(ParseCompareOp(ShortStr<4>(c.text)), c.op) << c.text;
  struct CmpCase {
    uint8_t op;
    float x, m;
    bool want;
  } cmps[] = {{1, 300, 299, true}, {1, 300, 299.99f, false}, {2, 300, 300.02f, true}, {3, 300, 300.5f, true},
              {4, 300, 300.02f, true}, {5, 300, 299.99f, true}, {6, 300, 300.02f, false}, {0, 1, 1, false}};
  for (const CmpCase& c : cmps) EXPECT_EQ(CompareMeasure(c.op, c.x, c.m), c.want) << int(c.op) << " " << c.m;

  // "=" with no link name: every wall; then thickness below 300.
  TElemDefRec def;
  Def(def, 0);
  ElemFieldSetText(def, 1, ShortStr<2>("="));
  EXPECT_EQ(Select(wall_, def), 3);
  ShortStr<40> v;
  LenToEditStr(v, 300, v.cap);
  ElemFieldSetText(def, 25, ShortStr<2>("<"));  // criterion 11, the thickness
  ElemFieldSetText(def, 26, v);
  EXPECT_EQ(Select(wall_, def), 1);
  EXPECT_EQ(Members(), std::vector<int32_t>{thin_.index});
  // A value that is not a length skips the criterion.
  ElemFieldSetText(def, 26, ShortStr<8>("abc"));
  EXPECT_EQ(Select(wall_, def), 3);
  // An operator "<" followed by a letter is no operator.
  ElemFieldSetText(def, 26, v);
  ElemFieldSetText(def, 25, ShortStr<2>("<a"));
  EXPECT_EQ(Select(wall_, def), 3);
  // An empty set stays empty.
  SelSetClear(kSet);
  uint8_t criteria[kSelectCriteria];
  ReadSelectCriteria(def, criteria);
  EXPECT_EQ(SelectSimilar(def, criteria, kSet), 0);
  EXPECT_TRUE(Members().empty());
}

TEST_F(SelectSampleTest, JunctionAndPolylineSamples) {
  // Junction samples take the junctions of the walls of the layers that are on.
  TEntRec a = AddWall(pen_, 5000, 0, 5000, 3000, 300, 0, 2500);
  TEntRec b = AddWall(pen_, 5000, 3000, 8000, 3000, 300, 0, 2500);
  a = Reread(a), b = Reread(b);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{5000, 3000, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  const std::vector<TEntRec> juncs = Juncs(Reread(a));
  ASSERT_FALSE(juncs.empty());
  TElemDefRec def;
  Def(def, 0);
  ElemFieldSetText(def, 1, ShortStr<2>("="));
  EXPECT_EQ(Select(juncs[0], def), int32_t(Juncs(Reread(a)).size() + Juncs(Reread(b)).size()));

  // A link criterion filters polyline samples: only the one with the link stays.
  TEntRec p1 = AddClosedPline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
  TEntRec p2 = AddClosedPline({{200, 0, 0}, {300, 0, 0}, {300, 100, 0}});
  for (TEntRec* p : {&p1, &p2}) {
    p->pln.Typ = 2;
    p->pln.hite = 200;
    ASSERT_TRUE(EntUpdate(*p));
  }
  ASSERT_TRUE(EntSetDbLink(p1, ShortStr<8>("SLABS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<8>("S1"),
                           ShortStr<8>("DESKA")));
  Def(def, 0);
  ElemFieldSetText(def, 13, ShortStr<2>(">="));  // criterion 6: the top height
  ShortStr<40> v;
  LenToEditStr(v, 100, v.cap);
  ElemFieldSetText(def, 14, v);
  EXPECT_EQ(Select(p2, def), 2);
  // Criterion 1 takes every polyline like the sample; criterion 2 then
  // keeps those that hold the link.
  TElemDefRec linked;
  Def(linked, 0);
  LinkRecordFill(Reread(p1), 1, ElemLink(linked, 2));
  ElemFieldSetText(linked, 1, ShortStr<2>("="));
  ElemFieldSetText(linked, 4, ShortStr<2>("="));
  ElemFieldSetText(linked, 5, ShortStr<8>("DESKA"));
  EXPECT_EQ(Select(p2, linked), 1);
  EXPECT_EQ(Members(), std::vector<int32_t>{p1.index});
}

}  // namespace
