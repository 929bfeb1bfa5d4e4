// Entity operations of the drawing database: text measures and boxes, text
// parameter sets, property texts, kind classes and names, base and height
// values, numbered series, the pick-cell test and moves into zones.
#include "kernel/database/entops.h"

#include <cmath>

#include "open_dwg_fixture.h"
#include "kernel/base/messages.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "libs/vxformat/settings.h"

namespace {

// Letters 10 wide, blanks 5; full height 20 (upper 14); font "sans" is 3.
struct FontDouble : ITextFontPort {
  // An unknown name gives font 0, for which the two metric calls below return false; this is how
  // the tests reach a font without metrics.
  int16_t FontIndex(PStr name) override { return StrView(name) == "sans" ? 3 : 0; }
  bool FontCharWidths(int16_t font, int16_t w[256]) override {
    if (font != 3) return false;
    for (int c = 0; c < 256; ++c) w[c] = c == ' ' ? 5 : 10;
    return true;
  }
  bool FontGetHeights(int16_t font, int16_t& h, int16_t& u) override {
    if (font != 3) return false;
    h = 20, u = 14;
    return true;
  }
  // 7 units for each character, taken from the length byte in txt[0]. The size is ignored, so the
  // result cannot be mistaken for a width built from the table above.
  float WinTextWidth(const TEntRec& t) override { return 7.0f * t.text.txt[0]; }
};

// Builds a text without EntInit or a drawing. Everything not set here is zero, including
// WinFontNum, so the text measures with the port's character table. The base of 3 comes back as
// the z of the box corners.
TEntRec Text(const char* s, float x, float y, float size, float ang, float slant, float aspect) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = VXEntTxt;
  StrFromView(e.text.txt, 255, s);
  e.text.start = {x, y, 0};
  e.text.base = 3;
  e.text.txtsiz = size;
  e.text.ang = ang;
  e.text.slant = slant;
  e.text.aspect = aspect;
  e.text.fontNum = 3;
  return e;
}

void ExpectNear(const TVec3& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-3f) << what;
  EXPECT_NEAR(p.y, y, 1e-3f) << what;
}

// Installs the font double for each test and clears it afterwards, since the port is global and
// fonts_ goes away with the fixture.
class TextMeasureTest : public testing::Test {
 protected:
  void SetUp() override { TextFontSetPort(&fonts_); }
  void TearDown() override { TextFontSetPort(nullptr); }
  FontDouble fonts_;
};

// "AB" is 20 wide at the font's full height of 20, so the width is 20 * size / 20 / aspect: size
// 40 gives 40, and aspect 2 halves it to 20. An aspect of 0 or close to it, such as 1e-7, counts
// as 1 instead of dividing.
TEST_F(TextMeasureTest, WidthsFollowSizeHeightAndAspect) {
  struct {
    float aspect, size, want;
  } cases[] = {{1, 40, 40}, {2, 40, 20}, {0, 40, 40}, {1e-7f, 20, 20}, {0.5f, 10, 20}};
  for (const auto& c : cases)
    EXPECT_NEAR(TextWidth(ShortStr<8>("AB"), 3, c.aspect, c.size), c.want, 1e-4f) << c.aspect;
  // A font without metrics measures as empty.
  EXPECT_EQ(TextWidth(ShortStr<8>("AB"), 9, 1, 40), 0.0f);
  // With no port at all the width is 0 as well, the same answer as for a font without metrics.
  TextFontSetPort(nullptr);
  EXPECT_EQ(TextWidth(ShortStr<8>("AB"), 3, 1, 40), 0.0f);
}

TEST_F(TextMeasureTest, BoxCornersOfRotatedSlantedAndWindowsTexts) {
  const float h = 0.5f;
  struct {
    const char* what;
    TEntRec t;
    TVec3 c[4];
  } cases[] = {
      {"plain", Text("AB", 10, 5, 40, 0, 0, 1), {{10, 5, 0}, {50, 5, 0}, {50, 45, 0}, {10, 45, 0}}},
      {"quarter turn", Text("AB", 10, 5, 40, float(M_PI / 2), 0, 1),
       {{10, 5, 0}, {10, 45, 0}, {-30, 45, 0}, {-30, 5, 0}}},
      {"aspect 2", Text("AB", 0, 0, 40, 0, 0, 2), {{0, 0, 0}, {20, 0, 0}, {20, 40, 0}, {0, 40, 0}}},
      {"slant", Text("AB", 0, 0, 40, 0, h, 1),
       {{0, 0, 0},
        {40, 0, 0},
        {40 + 40 * std::sin(h), 40 * std::cos(h), 0},
        {40 * std::sin(h), 40 * std::cos(h), 0}}},
  };
  for (auto& c : cases) {
    TVec3 got[4];
    EntTextBox(c.t, got);
    for (int i = 0; i < 4; ++i) {
      ExpectNear(got[i], c.c[i].x, c.c[i].y, c.what);
      EXPECT_EQ(got[i].z, 3.0f) << c.what;
    }
    // The second box routine has to give the same corners bit for bit, hence memcmp and not a
    // tolerance.
    TVec3 fwd[4];
    EntTextBoxRangeFwd(c.t, fwd);
    EXPECT_EQ(std::memcmp(fwd, got, sizeof got), 0) << c.what;
  }
  TEntRec w = Text("ABC", 0, 0, 40, 0, 0, 1);
  // A nonzero WinFontNum sends the measuring to WinTextWidth: 3 characters of 7 give 21, not
  // scaled by the size of 40.
  w.text.WinFontNum = 1;
  EXPECT_NEAR(TextCharWidthSum(w), 21.0f, 1e-4f);
}

TEST_F(TextMeasureTest, StyleTrimsBlanksAndFillsTheParameters) {
  // The parameter sets are shared by the whole program, so they are reset before the test and
  // again at its end.
  DwgTextParamsDefaults();
  TTextParamSet& s = DwgTextParams(0);
  s.font = "sans";
  s.size = 40;
  s.slant = 0.25f;
  s.aspect = 1;
  s.weight = 3;
  DwgTextParams(2).font = "other";
  DwgTextAngle() = float(M_PI / 2);
  // The two leading blanks are cut and the start moves by their width, so the letters stay where
  // they were. At size 40 a blank is 5 * 40 / 20 = 10 wide, and at 90 degrees the shift of 20 goes
  // into y. The returned 40 is the width of the trimmed "AB".
  TEntRec t = Text("  AB ", 0, 0, 1, 0, 0, 1);
  EXPECT_NEAR(EntTextApplyStyle(t, 0), 40.0f, 1e-4f);
  EXPECT_EQ(StrView(t.text.txt), "AB");
  EXPECT_EQ(StrView(t.text.font), "sans");
  EXPECT_EQ(t.text.fontNum, 3);
  EXPECT_EQ(t.width, 3);
  EXPECT_EQ(t.text.slant, 0.25f);
  // Two blanks of 10 each moved the start up along the angle.
  ExpectNear(t.text.start, 0, 20, "start");

  // The third style: its own font, the plain text's values.
  TEntRec u = Text("AB", 0, 0, 1, 0, 0, 1);
  // Set 2 supplies only the font name; the size of 40 comes from set 0. The double does not know
  // "other", so the font number becomes 0.
  EntTextApplyStyle(u, 2);
  EXPECT_EQ(StrView(u.text.font), "other");
  EXPECT_EQ(u.text.fontNum, 0);
  EXPECT_EQ(u.text.txtsiz, 40.0f);
  // A text of blanks alone is trimmed to nothing: length byte 0 and width 0.
  TEntRec blank = Text("   ", 0, 0, 1, 0, 0, 1);
  EXPECT_EQ(EntTextApplyStyle(blank, 0), 0.0f);
  EXPECT_EQ(blank.text.txt[0], 0);
  DwgTextParamsDefaults();
}

TEST_F(TextMeasureTest, PropertyTextCarriesPositionAngleSizeAndString) {
  DwgTextParamsDefaults();
  DwgTextParams(0).font = "sans";
  TEntRec p;
  std::memset(&p, 0, sizeof p);
  p.kind = VXEntPrp;
  p.color = 4;
  p.prp.prop_strt = {5, 6, 7};
  p.prp.prop_ang = 0.5f;
  p.prp.prop_size = 12;
  // The string is a length byte followed by its characters, without a terminator.
  p.prp.prop_str[0] = 3;
  std::memcpy(p.prp.prop_str + 1, "R12", 3);
  TEntRec t;
  // The property names no font, so the text takes the one of parameter set 0, which the double
  // resolves to 3.
  ASSERT_TRUE(PropToTextEnt(p, t));
  EXPECT_EQ(t.kind, VXEntTxt);
  EXPECT_EQ(StrView(t.text.txt), "R12");
  EXPECT_EQ(t.text.start.x, 5.0f);
  EXPECT_EQ(t.text.ang, 0.5f);
  EXPECT_EQ(t.text.txtsiz, 12.0f);
  EXPECT_EQ(t.text.fontNum, 3);
  EXPECT_EQ(t.color, 4);
  // Only the kind is set, which is enough for the conversion to refuse a record that is not a
  // property.
  TEntRec line;
  line.kind = VXEntLin;
  EXPECT_FALSE(PropToTextEnt(line, t));
  DwgTextParamsDefaults();
}

// The kinds with a direct extent are not one unbroken range: 6 and 11 to 14 are left out while 15
// belongs.
TEST(EntKinds, DirectExtentKinds) {
  for (int16_t k = 0; k <= 38; ++k) {
    const bool want = (k >= 1 && k <= 5) || (k >= 7 && k <= 10) || k == 15;
    EXPECT_EQ(EntTypeHasDirectExtent(k), want) << k;
  }
}

// Two conditions must both hold: the cells are active, and the scan walks one layer or the layers
// that are on. The active flag is global, so the test sets it first and switches it off when done.
TEST(EntKinds, PickCellsOnlyForLayerWalks) {
  TEntScan s{};
  PickCellsSetActive(false);
  s.kind = kScanLayer;
  EXPECT_FALSE(ScanCanUsePickCells(s));
  PickCellsSetActive(true);
  const struct {
    int16_t kind;
    bool want;
  } cases[] = {{kScanLayer, true}, {kScanLayersOn, true}, {kScanAllLayers, false}, {kScanChain, false},
               {kScanSelSet, false}};
  for (const auto& c : cases) {
    s.kind = c.kind;
    EXPECT_EQ(ScanCanUsePickCells(s), c.want) << c.kind;
  }
  PickCellsSetActive(false);
}

// n tells how many values the kind has: 2 for base and height, 3 when a floor offset is added. One
// record is reused by changing its kind, so each kind's fields are filled after the change. For a
// line, n must drop from the wall's 3 to 0, not keep the old count.
TEST(EntKinds, BaseHeightAndFloorOffsetByKind) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  float b = 0, h = 0, f = 0;
  uint8_t flags[3];
  int16_t n = 0;
  e.kind = VXEntArc;
  e.arc.base = 1, e.arc.hite = 2;
  ASSERT_TRUE(EntGetBaseHite(e, b, h, f, flags, n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(h, 2.0f);
  EXPECT_EQ(flags[2], 0);
  e.kind = VXEntWall;
  e.wall.Bound.Base = 4, e.wall.Bound.Hite = 5, e.wall.FloorOffset = 6;
  ASSERT_TRUE(EntGetBaseHite(e, b, h, f, flags, n));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(f, 6.0f);
  e.kind = VXEntLin;
  EXPECT_FALSE(EntGetBaseHite(e, b, h, f, flags, n));
  EXPECT_EQ(n, 0);
}

// Moves lines; copies through the database's own add.
struct LineMover : ITransferPort {
  // Refuses kinds other than lines; both end points move by the same vector, so length and
  // direction stay.
  bool Move(TEntRec& e, const TVec3& v) override {
    if (e.kind != VXEntLin) return false;
    e.lin.pt1 = {e.lin.pt1.x + v.x, e.lin.pt1.y + v.y, e.lin.pt1.z + v.z};
    e.lin.pt2 = {e.lin.pt2.x + v.x, e.lin.pt2.y + v.y, e.lin.pt2.z + v.z};
    return true;
  }
  // The pen is read from the source entity, so the copy keeps its properties instead of taking the
  // drawing's current pen. The add then works on out, which leaves the source record untouched.
  bool CopyToLayer(const TEntRec& e, TEntRec& out, const TLglAddr& layer) override {
    out = e;
    TLineAttr pen;
    EntGetProps(e, pen);
    return EntAdd(out, pen, layer);
  }
  void Draw(TEntRec&, int16_t) override {}
  // Never reports a break, so a move or copy runs through the whole scan.
  bool UserBreak() override { return false; }
};

// Adds undo journals and two kind names to the open drawing. L0 is the layer that was current when
// the drawing opened.
class EntOpsDwgTest : public DwgTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DwgTest::Messages();
    // The message numbers come from EntTypeMsg, so the names land where the kernel looks them up.
    m[EntTypeMsg(VXEntLin)] = "Line";
    m[EntTypeMsg(VXEntWallOpen)] = "Openings";
    return m;
  }
  void SetUp() override {
    DwgTest::SetUp();
    L0 = DwgCurLayer();
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "U.JNL").string(), (dir_ / "R.JNL").string()));
  }
  // The journals belong to the open drawing, so they are closed before the base fixture takes it
  // down.
  void TearDown() override {
    UndoJournalsClose();
    TransferSetPort(nullptr);
    DwgTest::TearDown();
  }
  // user0 is written by an update after the add, and the returned record carries the address the
  // add gave it. EXPECT is used because gtest's ASSERT macros cannot stand in a function that
  // returns a value.
  TEntRec AddLine(float y, int16_t user0, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, y, 0};
    e.lin.pt2 = {10, y, 0};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    e.user0 = user0;
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  TEntRec Get(const TLglAddr& a) {
    TEntRec e;
    EXPECT_TRUE(EntGet(e, a));
    return e;
  }
  TLglAddr L0;
};

// The name fills a field of exactly eight characters without a terminator: "Line" is padded with
// blanks and "Openings" just fits. The strings are therefore built with an explicit length.
TEST_F(EntOpsDwgTest, KindNamesAsUpperCaseFields) {
  char f[8];
  EntTypeName8(VXEntLin, f);
  EXPECT_EQ(std::string(f, 8), "LINE    ");
  EntTypeName8(VXEntWallOpen, f);
  EXPECT_EQ(std::string(f, 8), "OPENINGS");
}

// The counter lives in lastWallIndex of the first linked entity, not in the one asked. Starting
// from 2, two calls through c give 3 and 4, and a is the record that changes. An entity without
// the link word gets 0 and leaves the counter alone.
TEST_F(EntOpsDwgTest, SeriesNumbersCountInTheGroupsFirstEntity) {
  TEntRec a = AddLine(0, kSeriesLinkWord, L0);
  a.lastWallIndex = 2;
  ASSERT_TRUE(EntUpdate(a));
  AddLine(1, kSeriesLinkWord, L0);
  TEntRec c = AddLine(2, kSeriesLinkWord, L0);
  EXPECT_EQ(EntNextSeriesNumber(c), 3);
  EXPECT_EQ(EntNextSeriesNumber(c), 4);
  EXPECT_EQ(Get(a.own).lastWallIndex, 4);
  TEntRec plain = AddLine(3, 0, L0);
  EXPECT_EQ(EntNextSeriesNumber(plain), 0);
  EXPECT_EQ(Get(a.own).lastWallIndex, 4);
}

// The pick point lies 1 unit from the plain line and 9 from the series member, yet the member is
// returned. While only the plain line exists the pick fails.
TEST_F(EntOpsDwgTest, SeriesMemberPickSkipsOtherEntities) {
  DwgSetI16(kS1PickAperture, 0);
  AddLine(0, 0, L0);
  TEntRec out;
  EXPECT_FALSE(PickSeriesMember({5, 1, 0}, out));
  TEntRec m = AddLine(10, kSeriesLinkWord, L0);
  ASSERT_TRUE(PickSeriesMember({5, 1, 0}, out));
  EXPECT_TRUE(LglAddrEqual(out.own, m.own));
}

TEST_F(EntOpsDwgTest, MoveIntoZoneKeepsGroupAndUndoes) {
  TLyrRec l;
  ASSERT_TRUE(GetLyr(L0, l));
  // Only L0 gets a zone; L1 stays without one to show that its entities move but do not change
  // layer.
  ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("1"), ShortStr<3>("CON"), ShortStr<8>("CON")));
  TLyrRec plain;
  ASSERT_EQ(LyrAddNew(-1, plain), kLyrAddOk);
  const TLglAddr L1 = plain.own;
  TEntRec z = AddLine(0, 0, L0);
  TEntRec p = AddLine(5, 0, L1);
  TEntScan s;
  ScanInit(s);
  ScanSetKind(s, kScanAllLayers);
  // The refused call must change nothing: the coordinates checked after the real move hold a
  // single shift.
  EXPECT_FALSE(ScanMoveCopy(s, {1, 2, 0}, ShortStr<8>("2"), -1, 0));  // no port
  LineMover port;
  TransferSetPort(&port);

  // The begin and end calls put the whole move into one step, so a single undo takes back both
  // lines and the new layer.
  UndoBeginStep();
  ASSERT_TRUE(ScanMoveCopy(s, {1, 2, 0}, ShortStr<8>("2"), -1, 0));
  UndoEndStepText(ShortStr<8>("MOVE"));
  TLyrRec target;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("2"), ShortStr<3>("CON"), false, target));
  // The entities are read again under their old addresses, which a change of layer must not alter.
  TEntRec zm = Get(z.own), pm = Get(p.own);
  EXPECT_TRUE(LglAddrEqual(zm.layer, target.own));
  EXPECT_TRUE(LglAddrEqual(pm.layer, L1));  // a layer without a zone stays
  EXPECT_EQ(zm.lin.pt1.x, 1.0f);
  EXPECT_EQ(pm.lin.pt1.y, 7.0f);

  ASSERT_TRUE(UndoStepGlobal());
  zm = Get(z.own);
  EXPECT_TRUE(LglAddrEqual(zm.layer, L0));
  EXPECT_EQ(zm.lin.pt1.x, 0.0f);
  EXPECT_EQ(Get(p.own).lin.pt1.y, 5.0f);
  // The zone's layer the move made goes with it.
  EXPECT_FALSE(ZoneLyrGet(ShortStr<8>("2"), ShortStr<3>("CON"), false, target));

  // Copies into the zone join the set; the originals stay.
  UndoBeginStep();
  // With 3 and 1 as the last arguments the lines are copied, and the copies are put in selection
  // set 3. The set counts 2, but zone 2's layer only 1, because the copy of the line on L1 stays
  // on a layer without a zone.
  ASSERT_TRUE(ScanMoveCopy(s, {0, 100, 0}, ShortStr<8>("2"), 3, 1));
  UndoEndStepText(ShortStr<8>("COPY"));
  EXPECT_EQ(SelSetCount(3), 2);
  EXPECT_TRUE(LglAddrEqual(Get(z.own).layer, L0));
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("2"), ShortStr<3>("CON"), false, target));
  EXPECT_EQ(target.cnt, 1);
}

}  // namespace

namespace {

// Entities added one after the other link to their layer as it is stored,
// whatever changed the record between two adds.
TEST_F(EntOpsDwgTest, AddsFollowTheLayerRecordAsStored) {
  // Follows the chain from the layer's first entity and checks its length against the stored
  // count. The limit of 100 ends the walk if a bad link makes the chain loop.
  auto list = [](const TLglAddr& layer) {
    std::vector<float> ys;
    TLyrRec l;
    EXPECT_TRUE(GetLyr(layer, l));
    TEntRec e;
    for (TLglAddr a = l.firstEnt; !IsNil(a) && ys.size() < 100 && EntGet(e, a); a = e.next) ys.push_back(e.lin.pt1.y);
    EXPECT_EQ(l.cnt, int32_t(ys.size()));
    return ys;
  };
  AddLine(1, 0, L0);
  TEntRec b = AddLine(2, 0, L0);
  ASSERT_TRUE(EntDelete(b));  // the layer's last entity changed by the delete
  AddLine(3, 0, L0);
  EXPECT_EQ(list(L0), (std::vector<float>{1, 3}));
  TLyrRec l;
  // The record is read after the last add, so writing it back whole changes the color but keeps
  // the chain's ends and count.
  ASSERT_TRUE(GetLyr(L0, l));
  l.color = 5;  // the record rewritten whole
  ASSERT_TRUE(PutLyr(l));
  AddLine(4, 0, L0);
  EXPECT_EQ(list(L0), (std::vector<float>{1, 3, 4}));
  ASSERT_TRUE(GetLyr(L0, l));
  // The add after the rewrite updates the layer record too and must not bring back the old color.
  EXPECT_EQ(l.color, 5);
  // A scratch layer freed and another made in its place starts empty.
  TLyrRec s;
  ASSERT_TRUE(LyrCreate(s));
  TEntRec t = AddLine(5, 0, s.own);
  ASSERT_TRUE(EntDelete(t));
  // Adding and deleting changed the stored record, so s is read again before it is freed.
  ASSERT_TRUE(GetLyr(s.own, s));
  LyrFreeRecord(s);
  TLyrRec s2;
  ASSERT_TRUE(LyrCreate(s2));
  AddLine(6, 0, s2.own);
  // The new layer holds only its own line, with nothing left over from the freed one, and the
  // chain of L0 is unchanged.
  EXPECT_EQ(list(s2.own), (std::vector<float>{6}));
  EXPECT_EQ(list(L0), (std::vector<float>{1, 3, 4}));
}

}  // namespace
