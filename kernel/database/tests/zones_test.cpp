// Tests of zones: the zone value, the group codes and the zones' layers.
#include "kernel/database/zones.h"

#include "open_dwg_fixture.h"
#include "platform/text/codepage.h"

namespace {

TEST(ZoneValue, SplitAndMake) {
  struct Case {
    const char* value;
    bool ok;
    const char *zone, *group, *suffix;
  } cases[] = {
      {"@1@CON@CON", true, "1", "CON", "CON"},
      {"@A12@ROF@", true, "A12", "ROF", ""},
      {"@ZONE1234X@VOL@VOLUMES9", true, "ZONE1234", "VOL", "VOLUMES9"},  // cut at lengths
      {"@2", true, "2", "", ""},
      {"@@ROF@", true, "", "ROF", ""},
      {"1@CON@X", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    ShortStr<8> z, s;
    ShortStr<3> g;
    EXPECT_EQ(ZoneValueSplit(ShortStr<80>(c.value), z, g, s), c.ok) << c.value;
    EXPECT_EQ(StrStd(z), c.zone) << c.value;
    EXPECT_EQ(StrStd(g), c.group) << c.value;
    EXPECT_EQ(StrStd(s), c.suffix) << c.value;
  }
  ShortStr<80> v;
  ZoneValueMake(ShortStr<8>("7"), ShortStr<3>("VOL"), ShortStr<8>("VOL"), v, 80);
  EXPECT_EQ(StrStd(v), "@7@VOL@VOL");
}

TEST(ZoneGroups, Codes) {
  struct Case {
    void (*fn)(PStr);
    const char* code;
  } cases[] = {{ZoneGroupCON, "CON"}, {ZoneGroupROM, "ROM"}, {ZoneGroupROF, "ROF"},
               {ZoneGroupVOL, "VOL"}, {ZoneGroup12M, "12M"}, {ZoneGroupDIM, "DIM"},
               {ZoneGroupFLO, "FLO"}, {ZoneGroupPG3, "PG3"}};
  for (const Case& c : cases) {
    ShortStr<3> s("xx");
    c.fn(s);
    EXPECT_EQ(StrStd(s), c.code);
  }
}

class ZoneTest : public DwgTest {
 protected:
  // The current (first) layer becomes zone 1's construction layer.
  void MakeZoneOne() {
    TLyrRec l;
    ASSERT_TRUE(GetCurrentLyr(l));
    ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("1"), ShortStr<3>("CON"), ShortStr<8>("CON")));
    ASSERT_TRUE(GetLyr(TLglAddr(l.own), l));
    ASSERT_TRUE(LyrSetWorkspace(l, 10.0f, 300.0f));
  }
  static std::string Name(const TLyrRec& l) { return std::string(l.name, 8); }
};

TEST_F(ZoneTest, CurrentLayerWithoutZone) {
  ShortStr<8> z;
  ShortStr<3> g;
  EXPECT_FALSE(CurLyrZoneParts(z, g));
  EXPECT_FALSE(ZoneLyrSetCurrent(ShortStr<3>("ROF")));
  EXPECT_FALSE(ZoneLyrsShowOnlyCurrent(false));
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  float b, h;
  EXPECT_FALSE(LyrGetWorkspace(l, b, h));
}

TEST_F(ZoneTest, RoofAndVolumeLayersFoundOrMade) {
  MakeZoneOne();
  ShortStr<8> z;
  ShortStr<3> g;
  ASSERT_TRUE(CurLyrZoneParts(z, g));
  EXPECT_EQ(StrStd(z), "1");
  EXPECT_EQ(StrStd(g), "CON");

  for (void (*group)(PStr) : {ZoneGroupROF, ZoneGroupVOL}) {
    ShortStr<3> code;
    group(code);
    TLyrRec l;
    EXPECT_FALSE(ZoneLyrGet(z, code, false, l)) << StrStd(code);
    ASSERT_TRUE(ZoneLyrGet(z, code, true, l)) << StrStd(code);
    EXPECT_EQ(Name(l), "1" + StrStd(code) + "    ");
    ShortStr<8> lz, ls;
    ShortStr<3> lg;
    ASSERT_TRUE(LyrZoneParts(l, lz, lg, ls));
    EXPECT_EQ(StrStd(lz), "1");
    EXPECT_EQ(StrStd(lg), StrStd(code));
    float b = 0, h = 0;
    ASSERT_TRUE(LyrGetWorkspace(l, b, h));  // from the zone's construction layer
    EXPECT_FLOAT_EQ(b, 10.0f);
    EXPECT_FLOAT_EQ(h, 300.0f);
    // Found again, not made twice.
    TLyrRec again;
    ASSERT_TRUE(ZoneLyrGet(z, code, true, again));
    EXPECT_TRUE(LglAddrEqual(again.own, l.own));
  }
  EXPECT_EQ(Dwg()->layerCount, 3);
}

TEST_F(ZoneTest, SetCurrentByGroupAndConstruction) {
  MakeZoneOne();
  ASSERT_TRUE(ZoneLyrSetCurrent(ShortStr<3>("VOL")));
  ShortStr<8> z;
  ShortStr<3> g;
  ASSERT_TRUE(CurLyrZoneParts(z, g));
  EXPECT_EQ(StrStd(g), "VOL");

  DwgSetF32(kS1BaseHeight, 0.0f);
  ASSERT_TRUE(ZoneLyrSetCurrentCON(ShortStr<8>()));  // the current layer's zone
  ASSERT_TRUE(CurLyrZoneParts(z, g));
  EXPECT_EQ(StrStd(g), "CON");
  EXPECT_FLOAT_EQ(DwgGetF32(kS1BaseHeight), 10.0f);
  EXPECT_FLOAT_EQ(DwgGetF32(kS1TopHeight), 300.0f);
  EXPECT_EQ(ui_.calls.back(), "status");

  // A new zone by name: its construction layer is made with the current heights.
  ASSERT_TRUE(ZoneLyrSetCurrentCON(ShortStr<8>("2")));
  ASSERT_TRUE(CurLyrZoneParts(z, g));
  EXPECT_EQ(StrStd(z), "2");
}

TEST_F(ZoneTest, LongZoneNameGivesALongLayerName) {
  MakeZoneOne();
  TLyrRec l;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("ATTIC123"), ShortStr<3>("ROF"), true, l));
  ShortStr<80> longName;
  ASSERT_TRUE(LyrGetLongName(l.own, longName));
  EXPECT_EQ(StrStd(longName), "ATTIC123ROF");
  EXPECT_NE(Name(l).find('~'), std::string::npos);
}

// The sheet's layer (the title block's) stays with every storey; every
// other layer outside the zone goes, those without a zone too.
TEST_F(ZoneTest, HideOthersLeavesOnlyTheCurrentZone) {
  MakeZoneOne();
  TLyrRec roof, other, plain, sheet;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), ShortStr<3>("ROF"), true, roof));
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("2"), ShortStr<3>("CON"), true, other));
  ASSERT_EQ(LyrAddNew(-1, plain), kLyrAddOk);
  ASSERT_EQ(LyrAddNew(-1, sheet), kLyrAddOk);
  EXPECT_FALSE(LyrIsSheet(sheet));
  ASSERT_TRUE(LyrSetSheet(sheet));
  ASSERT_TRUE(LyrSetSheet(sheet));  // once is enough
  ASSERT_TRUE(GetLyr(sheet.own, sheet));
  EXPECT_TRUE(LyrIsSheet(sheet));
  EXPECT_FALSE(LyrIsSheet(plain));
  for (const TLyrRec* l : {&roof, &other, &plain, &sheet}) ASSERT_TRUE(LyrSetOn(l->own, true, false));
  ui_.calls.clear();
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
  EXPECT_TRUE(LyrIsOn(roof.own));
  EXPECT_TRUE(LyrIsOn(DwgCurLayer()));
  EXPECT_FALSE(LyrIsOn(other.own));
  EXPECT_FALSE(LyrIsOn(plain.own));
  EXPECT_TRUE(LyrIsOn(sheet.own));
  // Switched off by hand, it stays off: a storey chosen leaves it as it is.
  ASSERT_TRUE(LyrSetOn(sheet.own, false, false));
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
  EXPECT_FALSE(LyrIsOn(sheet.own));
  ASSERT_TRUE(LyrSetOn(sheet.own, true, false));
  ASSERT_FALSE(ui_.calls.empty());
  EXPECT_EQ(ui_.calls.back(), "redraw");
  // Nothing left to switch off: no redraw.
  ui_.calls.clear();
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
  EXPECT_TRUE(ui_.calls.empty());
}

// Switching to a zone with its messages says on the info line that the
// other layers were hidden, naming the zone; without anything hidden, or
// without messages, it says nothing there.
TEST_F(ZoneTest, HidingOtherLayersIsSaidOnTheInfoLine) {
  struct Ui : RecordingDbUi {
    std::vector<std::string> extras;
    void InfoMsg(int16_t n, PCStr extra) override {
      RecordingDbUi::InfoMsg(n, extra);
      extras.push_back(extra ? StrStd(extra) : std::string());
    }
  } ui;
  DbUiSet(&ui);
  MakeZoneOne();
  TLyrRec other, plain;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("2"), ShortStr<3>("CON"), true, other));
  ASSERT_EQ(LyrAddNew(-1, plain), kLyrAddOk);
  const struct {
    const char* what;
    bool messages, hidden;
  } cases[] = {
      {"with messages", true, true}, {"nothing left to hide", true, false}, {"without messages", false, true}};
  for (const auto& c : cases) {
    if (c.hidden)
      for (const TLyrRec* l : {&other, &plain}) ASSERT_TRUE(LyrSetOn(l->own, true, false));
    ui.calls.clear();
    ui.extras.clear();
    ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(c.messages)) << c.what;
    const bool said = !ui.calls.empty() && ui.calls.back() == "info 8936";
    EXPECT_EQ(said, c.messages && c.hidden) << c.what;
    if (said) {
      ASSERT_FALSE(ui.extras.empty());
      EXPECT_EQ(ui.extras.back().substr(0, 1), "1") << "the zone is named";
    }
  }
  DbUiSet(&ui_);
}

// Storeys: a zone chosen or made shows all of its layers and no other
// zone's. Zone 1 with its walls, ceilings, rooms and dimensions; zone 2
// made above it (only its walls so far), then zone 1 chosen again, then
// zone 2 again: each step leaves exactly the chosen zone's layers on.
TEST_F(ZoneTest, ChoosingAZoneShowsAllItsLayersAndHidesTheOthers) {
  MakeZoneOne();
  const char* const groups[] = {"FLO", "ROM", "DIM"};
  std::vector<TLglAddr> one{DwgCurLayer()}, two;
  for (const char* g : groups) {
    TLyrRec l;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("1"), ShortStr<3>(g), true, l)) << g;
    ASSERT_TRUE(LyrSetOn(l.own, true, false));
    one.push_back(l.own);
  }
  TLyrRec plain;
  ASSERT_EQ(LyrAddNew(-1, plain), kLyrAddOk);
  ASSERT_TRUE(LyrSetOn(plain.own, true, false));
  const struct {
    const char* step;
    const char* zone;
  } steps[] = {{"make zone 2", "2"}, {"back to zone 1", "1"}, {"zone 2 again", "2"}, {"zone 1 again", "1"}};
  for (const auto& c : steps) {
    ASSERT_TRUE(ZoneLyrSetCurrentCON(ShortStr<8>(c.zone))) << c.step;
    ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(true)) << c.step;
    if (two.empty()) two.push_back(DwgCurLayer());
    const bool first = std::string(c.zone) == "1";
    for (const TLglAddr& a : one) EXPECT_EQ(LyrIsOn(a), first) << c.step;
    for (const TLglAddr& a : two) EXPECT_EQ(LyrIsOn(a), !first) << c.step;
    EXPECT_FALSE(LyrIsOn(plain.own)) << c.step << ": a layer outside the zones";
    ShortStr<8> z;
    ShortStr<3> g;
    ASSERT_TRUE(CurLyrZoneParts(z, g));
    EXPECT_EQ(StrStd(z), c.zone) << c.step;
    EXPECT_EQ(StrStd(g), "CON") << c.step;
    // Zone 2 gets its own rooms layer on its first visit.
    if (two.size() == 1 && !first) {
      TLyrRec rooms;
      ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("2"), ShortStr<3>("ROM"), true, rooms));
      ASSERT_TRUE(LyrSetOn(rooms.own, true, false));
      two.push_back(rooms.own);
    }
  }
}

}  // namespace

// A zone and its group are one name in any letter case, accented letters
// too: the layers of "Půda" are found for "PŮDA" and stay shown with it.
TEST_F(ZoneTest, ZoneAndGroupNamesMatchInAnyLetterCase) {
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  const std::string lower = plat::Utf8ToOem("Půda"), upper = plat::Utf8ToOem("PŮDA");
  ASSERT_TRUE(LyrSetZone(l, ShortStr<8>(lower), ShortStr<3>("CON"), ShortStr<8>("CON")));
  TLyrRec found;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>(upper), ShortStr<3>("con"), false, found));
  EXPECT_TRUE(LglAddrEqual(found.own, l.own));
  // Another zone is another name.
  EXPECT_FALSE(ZoneLyrGet(ShortStr<8>(plat::Utf8ToOem("PŮDY")), ShortStr<3>("CON"), false, found));

  TLyrRec roof;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>(upper), ShortStr<3>("ROF"), true, roof));
  ASSERT_TRUE(LyrSetOn(roof.own, true, false));
  ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
  EXPECT_TRUE(LyrIsOn(roof.own));  // the current zone's, in the other case
  TLyrRec again;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>(lower), ShortStr<3>("rof"), true, again));
  EXPECT_TRUE(LglAddrEqual(again.own, roof.own));
  EXPECT_EQ(Dwg()->layerCount, 2);  // found, not made again
}
