// Database links applied to entities, attribute values as text, project
// fields and work times, key tables, settings-block defaults and the held
// work file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/measures.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/entops.h"
#include "kernel/database/dbui.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/tests/dbui_double.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "libs/vxformat/le.h"

namespace {

// Records the link status texts and the function-key menus.
struct LinkUi : DbUiDouble {
  std::vector<std::string> keys;
  std::string linkInfo, toolbar;
  bool autoOn = false;
  int menus = 0, statuses = 0;
  // Keeps the texts of the latest call and counts the calls, so a test reads the status that was
  // shown last.
  void DbLinkStatus(PCStr i, PCStr t, bool on) override {
    linkInfo = StrStd(i), toolbar = StrStd(t), autoOn = on, ++statuses;
  }
  // The old labels go first, so after two menus in one test keys holds the second menu's labels,
  // not both lists joined.
  void FnKeyMenu(const ShortStr<80>* labels, int16_t count) override {
    keys.clear();
    for (int i = 0; i < count; ++i) keys.push_back(labels[i].str());
    ++menus;
  }
};

// Shared ground for the tests below: a drawing with its message texts and a recording user
// interface. The helpers write links and definitions and read them back from the drawing as short
// strings that can be compared in one line.
class DbMiscTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // asked for here before going on.
    if (HasFatalFailure()) return;
    // The drawing database's texts and those of the links.
    const std::map<int, std::string> texts = DwgTexts({
        {2217, "Link "},    {2257, " ["},         {2258, "]"},         {2219, " t:"},
        {2349, " e:"},      {2273, "no definition"}, {2274, "STANDARD STD-CODE standard link"},
        {4949, "ARTIC_E"},  {4950, "ARTIC_A"},    {6065, "CISLO"},     {4681, "@POPIS"}, {2796, "MISTNOST"},
        {5959, "Area: "},   {899, "LINKS.TXT"},   {5960, "Perimeter: "}, {7500, " kB"}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "links.msg", texts, 7600));
    // The interface is handed over as a plain pointer to a member of this fixture, which is why
    // TearDown has to take it back.
    DbUiSet(&linkUi_);
  }
  void TearDown() override {
    // Withdrawn before the base closes down, so that nothing can call linkUi_ once the fixture
    // object is gone.
    DbUiSet(nullptr);
    DrawingDbTest::TearDown();
  }

  // A link definition of the drawing with a source kind.
  void AddDef(const char* name, const char* table, const char* ext, int16_t kind, const char* key) {
    // The ends of the drawing's attribute chain are copied out, handed to AtrAdd and then stored
    // back. Without the final DwgSetFileAttrs the drawing would not learn of a new first or last
    // attribute.
    TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
    TAtrRec a;
    AtrInit(a, kAtrDbLink);
    AtrNameFromMsg(a.name, 2155, ShortStr<8>(name));
    // The key comes before the kind here, while EntSetDbLink takes the kind before the key.
    AtrSetDbLink(a, ShortStr<8>(table), ShortStr<8>(ext), ShortStr<80>(key), 0, kind);
    // A failure here leaves this helper but not the test that called it.
    ASSERT_TRUE(AtrAdd(a, first, last));
    DwgSetFileAttrs(first, last);
  }

  TEntRec NewLine() {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {100, 0, 0};
    // EXPECT and not ASSERT, because gtest's fatal checks can't be used in a function that returns
    // a value.
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }

  // The entity's link of that name as "table.ext/kind/key", "" when none.
  std::string Link(const TEntRec& e, const char* name) {
    // The entity is read again by its own address, so the answer shows what the drawing holds and
    // not what the caller's copy says. "?" means an unreadable entity and stays apart from "",
    // which means no link of that name.
    TEntRec back;
    if (!EntGet(back, e.own)) return "?";
    TAtrRec a;
    if (!EntGetDbLink(back, ShortStr<8>(name), a)) return "";
    return StrStd(a.db.dbName) + "." + StrStd(a.db.dbExt) + "/" + std::to_string(a.db.dbType) +
           "/" + StrStd(a.db.artName);
  }

  std::string DefKey(const char* name) {
    Str255 table, ext, text;
    int16_t n = 0;
    // "?" stands for a missing definition, so that it can't be taken for a definition with an
    // empty key.
    return DbLinkDefGet(ShortStr<8>(name), table, ext, n, text) ? text.str() : "?";
  }

  LinkUi linkUi_;
};

// ---- Work times ---------------------------------------------------------------------

TEST(DwgInfoTimes, SecondsAsHoursMinutesSeconds) {
  // Hours are filled up to three digits and may grow beyond them: 3661 is 1 h, 1 min and 1 s and
  // gives 001:01:01, while 1000 hours give four digits. A negative count shows as zero.
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {
      {0, "000:00:00"},         {59, "000:00:59"},         {3661, "001:01:01"},
      {99 * 3600 + 3599, "099:59:59"}, {100 * 3600 + 5, "100:00:05"}, {1000 * 3600, "1000:00:00"},
      {-5, "000:00:00"},
  };
  for (const auto& c : cases) {
    Str255 t;
    SecondsToHMS(t, t.cap, c.seconds);
    EXPECT_EQ(t.view(), c.text) << c.seconds;
  }
}

TEST(DwgInfoTimes, TimeTicksIsWithinADay) {
  const int32_t t = TimeTicks();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400 * 1000 / 100 * 18);
}

TEST_F(DbMiscTest, PrintHiddenAndDesignerTimesFormatTheDrawingsTotals) {
  ASSERT_EQ(Open("Times"), kDwgOk);
  Str255 a, b, c;
  FormatHMS(a, a.cap);
  EXPECT_EQ(a.view(), "000:00:00");  // a drawing without project block
  TDwgProject p;
  EXPECT_FALSE(DwgProjectGet(p));
  // The three totals differ, so a formatter that took the wrong one would show. 125 * 3600 + 61
  // seconds are 125 hours, one minute and one second.
  p.printSeconds = 125 * 3600 + 61;
  p.hiddenSeconds = 59;
  p.designerSeconds = 7200;
  ASSERT_TRUE(DwgProjectPut(p));
  FormatHMS(a, a.cap);
  FormatHMS2(b, b.cap);
  FormatPauseHMS(c, c.cap);
  EXPECT_EQ(a.view(), "125:01:01");
  EXPECT_EQ(b.view(), "000:00:59");
  EXPECT_EQ(c.view(), "002:00:00");
}

// ---- Project fields -------------------------------------------------------------------

TEST_F(DbMiscTest, ProjectFieldsSurviveSaveAndReopen) {
  ASSERT_EQ(Open("Project"), kDwgOk);
  // With no project block stored yet, the rate reads as zero.
  EXPECT_EQ(GetHourRate(), 0);
  ASSERT_TRUE(SetUserName(ShortStr<80>("PRJ-2024-17")));
  ASSERT_TRUE(SetEmployee(ShortStr<80>("Novakova")));
  ASSERT_TRUE(SetHourRate(150));   // clamped to 99
  ASSERT_TRUE(SetDepartment(-3));  // clamped to 0
  ASSERT_TRUE(SetWorkPhase(7));
  ASSERT_TRUE(SetServiceType(42));
  ASSERT_EQ(DwgSave(), kDwgOk);
  // Closing between saving and reading makes the values below come from the saved drawing.
  CloseDrawingOnExit();

  ASSERT_EQ(Open("Project"), kDwgOk);
  EXPECT_EQ(GetHourRate(), 99);
  EXPECT_EQ(GetDepartment(), 0);
  EXPECT_EQ(GetWorkPhase(), 7);
  EXPECT_EQ(GetServiceType(), 42);
  TDwgInfoTexts t;
  DwgInfoTexts(t);
  // The info texts are shorter than the fields they come from: the eleven characters of the number
  // are cut to eight, and the eight-letter employee name loses its last letter.
  EXPECT_EQ(t.number.view(), "PRJ-2024");
  EXPECT_EQ(t.employee.view(), "Novakov");
  EXPECT_EQ(t.file.view(), Dwg()->dwgFile.view());
  // The unit comes from message 7500. The number before it depends on the saved file, so it is
  // checked only for not being zero.
  EXPECT_TRUE(t.size.view().ends_with(" kB")) << t.size.str();
  EXPECT_NE(t.size.view(), "0 kB");
}

TEST_F(DbMiscTest, SettingsWithoutAPlaceInTheBlocksSurviveSaveAndReopen) {
  ASSERT_EQ(Open("Kept"), kDwgOk);
  TOpenDrawing& d = *Dwg();
  // The numbers from here on differ from what a new drawing starts with and are exact in binary,
  // so the checks after reopening can ask for equality without a tolerance.
  d.WallWidth = 377.5f;
  d.CopyMode = 1;
  d.MovePreviewLimit = 25;
  d.LastMoveVector = TVec3{1, -2, 3};
  d.DxfInFlags = 0x44;
  d.DxfInMoveOn = 1;
  d.DxfInMoveVec[0] = 1e9;
  d.DxfInMoveVec[2] = -0.5;
  d.ExchangeFlags = 0x21;
  d.PlaceScaleY = 2.5f;
  d.PlaceAngle = 0.75f;
  d.PlaceFreeAngle = 1;
  // 56 characters, with an ending of their own: a description cut short anywhere would lose part
  // of "-end".
  d.DimStyleDesc = std::string(52, 'd') + "-end";
  d.DbElementDisplay = 2;
  d.symColourMap = 1;
  ASSERT_TRUE(DrawStoreModeSet(3));
  DwgTextParams(1).font = "ISOCP";
  DwgTextParams(1).size = 40;
  DwgTextAngle() = 0.5f;
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  // Resets the values in memory after the drawing is closed. Otherwise a setting that was never
  // saved could still hold its value from above and pass.
  DwgSettingsDefaults();  // what a new drawing starts with
  EXPECT_EQ(Dwg()->WallWidth, 0.0f);
  // By default both parameter sets have the same size, so the 40 expected after reopening can't be
  // a default left in place.
  EXPECT_EQ(DwgTextParams(1).size, DwgTextParams(0).size);

  ASSERT_EQ(Open("Kept"), kDwgOk);
  // The state is fetched again after reopening, and const, as from here on it is only compared.
  const TOpenDrawing& r = *Dwg();
  EXPECT_EQ(r.WallWidth, 377.5f);
  EXPECT_EQ(r.CopyMode, 1);
  EXPECT_EQ(r.MovePreviewLimit, 25);
  EXPECT_EQ(r.LastMoveVector.y, -2.0f);
  EXPECT_EQ(r.DxfInFlags, 0x44);
  EXPECT_EQ(r.DxfInMoveOn, 1);
  EXPECT_EQ(r.DxfInMoveVec[0], 1e9);
  EXPECT_EQ(r.DxfInMoveVec[2], -0.5);
  EXPECT_EQ(r.ExchangeFlags, 0x21);
  // PlaceScaleX was not set above, so it has to come back as 1 beside the changed PlaceScaleY.
  EXPECT_EQ(r.PlaceScaleX, 1.0f);
  EXPECT_EQ(r.PlaceScaleY, 2.5f);
  EXPECT_EQ(r.PlaceAngle, 0.75f);
  EXPECT_EQ(r.PlaceFreeAngle, 1);
  EXPECT_EQ(r.DimStyleDesc.str(), std::string(52, 'd') + "-end");
  EXPECT_EQ(r.DbElementDisplay, 2);
  EXPECT_EQ(r.symColourMap, 1);
  EXPECT_EQ(DrawStoreMode(), 3);
  EXPECT_EQ(DwgTextParams(1).font.str(), "ISOCP");
  EXPECT_EQ(DwgTextParams(1).size, 40.0f);
  EXPECT_EQ(DwgTextAngle(), 0.5f);
}

// ---- Key tables ------------------------------------------------------------------------------

TEST_F(DbMiscTest, KeyTablesSurviveSaveAndReopen) {
  ASSERT_EQ(Open("Keys"), kDwgOk);
  EXPECT_FALSE(GetKeyTableAtrs());  // none stored yet: all read as zeros
  for (int i = 0; i < kKeyValueCount; ++i) EXPECT_EQ(Dwg()->keyValues[i], 0);
  // Neighbouring slots differ by 131 and the values run through both signs: slot 0 holds -9000,
  // slot 69 holds 39 and slot 239 holds 22309. A shifted table or a lost sign would show.
  for (int i = 0; i < kKeyValueCount; ++i) Dwg()->keyValues[i] = int16_t(i * 131 - 9000);
  ASSERT_TRUE(PutKeyTableAtrs());
  // The second call has to find and rewrite the attributes of the first; the count at the end of
  // this test would double if it added new ones.
  ASSERT_TRUE(PutKeyTableAtrs());  // rewriting keeps one attribute a table
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();

  ASSERT_EQ(Open("Keys"), kDwgOk);
  // Each 16-bit slot becomes 0x5555, so a slot that the reading below leaves alone can be told
  // from one it fills.
  std::memset(Dwg()->keyValues, 0x55, sizeof Dwg()->keyValues);
  ASSERT_TRUE(GetKeyTableAtrs());
  for (int i = 0; i < kKeyTableCount * kKeyTableEntries; ++i)
    EXPECT_EQ(Dwg()->keyValues[i], int16_t(i * 131 - 9000)) << i;
  // Entries behind the six tables are no part of the drawing.
  EXPECT_EQ(Dwg()->keyValues[240], 0x5555);
  int tables = 0;
  TAtrRec a;
  // Walks the drawing's whole attribute chain from its first address along next, and counts by the
  // start of the name because other attributes may share the chain.
  for (TLglAddr at = DwgFileAttrFirst(); !IsNil(at) && AtrGet(at, a); at = a.next)
    if (StrView(a.name).starts_with("PENNUM")) ++tables;
  EXPECT_EQ(tables, kKeyTableCount);
}

// ---- Settings-block defaults ------------------------------------------------------------------

TEST_F(DbMiscTest, CriteriaBlockDefaults) {
  ASSERT_EQ(Open("Crit"), kDwgOk);
  // An unusual spacing, to prove that the two floats at offsets 20 and 24 are taken from the
  // current pen.
  Dwg()->pen.spacing = 37.5f;
  uint8_t b4[42], b5[78], b6[78], b8[35];
  // Filled with a byte other than zero, so the zero expected in b5[0] must have been written by
  // the call.
  std::memset(b5, 0xEE, sizeof b5);
  InitIdBlocks4to8(b4, b5, b6, b8);
  EXPECT_EQ(b4[0], 0);
  EXPECT_EQ(b4[1], 0);
  // The blocks are plain bytes with numbers at fixed offsets, lowest byte first, so they are read
  // through the GetLe functions and not through a struct.
  EXPECT_EQ(GetLeI16(b4 + 2), 0);
  EXPECT_EQ(GetLeI16(b4 + 4), 16);
  EXPECT_EQ(GetLeI16(b4 + 6), 255);
  EXPECT_EQ(GetLeI16(b4 + 12), 0);
  EXPECT_EQ(GetLeI16(b4 + 16), 1);
  EXPECT_EQ(GetLeF32(b4 + 20), 37.5f);
  EXPECT_EQ(GetLeF32(b4 + 24), 37.5f);
  EXPECT_EQ(GetLeI16(b4 + 30), 2);
  EXPECT_EQ(b4[40], 0);
  EXPECT_EQ(b5[0], 0);
  EXPECT_EQ(b6[0], 0);
  for (uint8_t k : b8) EXPECT_EQ(k, 0);
  ASSERT_TRUE(PutIdBlocks4to8(b4, b5, b6, b8));
  uint8_t g4[42], g5[78], g6[78], g8[35];
  ASSERT_TRUE(GetIdBlocks4to8(g4, g5, g6, g8));
  EXPECT_EQ(0, std::memcmp(g4, b4, sizeof b4));
}

TEST_F(DbMiscTest, RoomSettingsDefaultsFollowTheTextSettings) {
  ASSERT_EQ(Open("Rooms"), kDwgOk);
  TTextParamSet& text = DwgTextParams(0);
  // Size, slant and aspect get three different values, so a default copied from the wrong text
  // setting is noticed below.
  text.size = 24.0f;
  text.slant = 0.25f;
  text.aspect = 0.8f;
  text.font = "ISOCP";
  uint8_t b9[76], b10[74], b11[74], b18[72];
  InitIdBlocks9to18(b9, b10, b11, b18);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(b9[i], 255) << i;
  EXPECT_EQ(b9[5], 0);
  EXPECT_EQ(b9[6], 0);
  EXPECT_EQ(b9[8], 0);
  EXPECT_EQ(GetLeI16(b9 + 74), 1);
  EXPECT_EQ(GetLeF32(b10), 24.0f);
  EXPECT_EQ(GetLeF32(b10 + 4), 24.0f);
  EXPECT_EQ(StrView(b10 + 8), "Area: {area:PLOCHA|}");  // the message with its measure tag
  // 50 / 0.79375 is about 62.992 and has no exact float value, hence the tolerance here and not at
  // the copied settings.
  EXPECT_NEAR(GetLeF32(b11), 50.0f / 0.79375f, 1e-3);
  EXPECT_EQ(GetLeF32(b11 + 4), 0.0f);
  EXPECT_EQ(StrView(b11 + 8), "Perimeter: {dis:DELKA|}");
  // The slant, the font and the aspect are each copied to three places of this block. All the
  // copies must follow the text settings, not just the first.
  for (int off : {0, 4, 36}) EXPECT_EQ(GetLeF32(b18 + off), 0.25f) << off;
  for (int off : {8, 18, 40}) EXPECT_EQ(StrView(b18 + off), "ISOCP") << off;
  for (int off : {28, 32, 50}) EXPECT_EQ(GetLeF32(b18 + off), 0.8f) << off;
  EXPECT_EQ(GetLeF32(b18 + 54), 24.0f);
  for (int off : {58, 62, 66}) EXPECT_EQ(GetLeF32(b18 + off), 1.0f) << off;
  EXPECT_EQ(b18[70], 255);
  ASSERT_TRUE(PutIdBlocks9to18(b9, b10, b11, b18));
  uint8_t g9[76], g10[74], g11[74], g18[72];
  EXPECT_TRUE(GetIdBlocks9to18(g9, g10, g11, g18));
}

// ---- Switches ------------------------------------------------------------------------------

TEST_F(DbMiscTest, SettingsSwitches) {
  // Any 5 passed in is kept as 1, and the same value appears in the drawing's view settings, where
  // the switch is stored.
  DbLinkAutoSet(5);
  EXPECT_EQ(DbLinkAuto(), 1);
  EXPECT_EQ(Dwg()->view[kVsDbLinkAuto], 1);
  DbLinkAutoSet(0);
  EXPECT_EQ(Dwg()->view[kVsDbLinkAuto], 0);
  for (int16_t m = 0; m <= 3; ++m) {
    EXPECT_TRUE(DrawStoreModeSet(m));
    EXPECT_EQ(DrawStoreMode(), m);
  }
  // Modes run from 0 to 3. A refused value must leave the last accepted one, 3, in place.
  EXPECT_FALSE(DrawStoreModeSet(4));
  EXPECT_FALSE(DrawStoreModeSet(-1));
  EXPECT_EQ(DrawStoreMode(), 3);
  TagDecimals2Set(1);
  EXPECT_EQ(TagDecimals2(), 1);
  DbLinkDefaultSet(1);
  EXPECT_EQ(DbLinkDefault(), 1);
}

// ---- Database links -----------------------------------------------------------------------

TEST_F(DbMiscTest, CurrentLinkIsAppliedWhenTheDrawingDefinesIt) {
  ASSERT_EQ(Open("Current"), kDwgOk);
  TEntRec e = NewLine();
  DbLinkMakeCurrent(ShortStr<8>("ROOMS"), ShortStr<8>("R"));
  EXPECT_FALSE(EntApplyCurrentDbLink(e));  // no definition yet
  EXPECT_EQ(Link(e, "ROOMS"), "");
  EXPECT_EQ(Dwg()->dbLink.text.view(), "no definition");
  AddDef("ROOMS", "ROOMTAB", "DBF", 4, "R101");
  // The definition was added after the link was first made current, so it is made current again
  // before its table and key are checked.
  DbLinkMakeCurrent(ShortStr<8>("ROOMS"), ShortStr<8>("R"));
  EXPECT_EQ(Dwg()->dbLink.table.view(), "ROOMTAB.DBF");
  EXPECT_EQ(Dwg()->dbLink.text.view(), "R101");
  ASSERT_TRUE(EntApplyCurrentDbLink(e));
  EXPECT_EQ(Link(e, "ROOMS"), "ROOMTAB.DBF/4/R101");
  ASSERT_TRUE(EntApplyCurrentDbLink(e));  // applying again rewrites the one link
  TEntRec back;
  ASSERT_TRUE(EntGet(back, e.own));
  // The chain's first and last attribute are the same one, so the second application has not added
  // a link.
  EXPECT_TRUE(LglAddrEqual(back.firstAtr, back.lastAtr));
  EXPECT_FALSE(EntSetDbLinkFromDef(e, ShortStr<8>("WALLS")));
}

TEST_F(DbMiscTest, DefaultLinksOnlyWhenSwitchedOn) {
  ASSERT_EQ(Open("Default"), kDwgOk);
  AddDef("ARTIC_E", "QUANT", "DBF", 4, "E-1");
  TEntRec e = NewLine();
  DbLinkDefaultSet(0);
  EXPECT_FALSE(EntApplyDefaultDbLink(e));
  EXPECT_EQ(Link(e, "ARTIC_E"), "");
  DbLinkDefaultSet(1);
  // Two default names are in the texts, ARTIC_E and ARTIC_A. It is enough for success that the
  // drawing defines one of them.
  ASSERT_TRUE(EntApplyDefaultDbLink(e));
  EXPECT_EQ(Link(e, "ARTIC_E"), "QUANT.DBF/4/E-1");
  EXPECT_EQ(Link(e, "ARTIC_A"), "");  // the drawing has no such definition
}

TEST_F(DbMiscTest, NumberedLinkCountsUpPlainKeysWhenNumberingIsOn) {
  ASSERT_EQ(Open("Numbered"), kDwgOk);
  TEntRec none = NewLine();
  // Without a definition of the running link in the drawing there is nothing to apply.
  EXPECT_FALSE(EntApplyNumberedDbLink(none));
  AddDef("CISLO", "DOORS", "TXT", 0, "D-009");
  Dwg()->dbLinkAutoNumber = 1;
  TEntRec a = NewLine(), b = NewLine();
  // The entity takes the key as it stands and the definition counts up afterwards: a gets D-009, b
  // gets D-010, and D-011 waits for the next one. The carry from 009 to 010 keeps the three
  // digits.
  ASSERT_TRUE(EntApplyNumberedDbLink(a));
  ASSERT_TRUE(EntApplyNumberedDbLink(b));
  EXPECT_EQ(Link(a, "CISLO"), "DOORS.TXT/0/D-009");
  EXPECT_EQ(Link(b, "CISLO"), "DOORS.TXT/0/D-010");
  EXPECT_EQ(DefKey("CISLO"), "D-011");
  // With numbering off the link is still applied, but the definition keeps its key, so a further
  // entity would get D-011 as well.
  Dwg()->dbLinkAutoNumber = 0;
  TEntRec c = NewLine();
  ASSERT_TRUE(EntApplyNumberedDbLink(c));
  EXPECT_EQ(Link(c, "CISLO"), "DOORS.TXT/0/D-011");
  EXPECT_EQ(DefKey("CISLO"), "D-011");
}

TEST_F(DbMiscTest, NewEntitiesGetTheRoomAndRunningLinksWhileAutomatic) {
  ASSERT_EQ(Open("AutoLinks"), kDwgOk);
  AddDef("MISTNOST", "ROOMTAB", "DBF", 4, "R101");
  AddDef("CISLO", "DOORS", "TXT", 0, "D-009");
  Dwg()->dbLinkAutoNumber = 1;
  Str255 text, text2;
  TEntRec off = NewLine();
  DbLinkAutoSet(0);
  // While the automatic links are off, the entity gets no link and the text stays empty, although
  // both definitions exist and numbering is on.
  EntDbLinkApply(off, text, text2, 255);
  EXPECT_EQ(Link(off, "MISTNOST"), "");
  EXPECT_EQ(text.str(), "");
  DbLinkAutoSet(1);
  TEntRec a = NewLine();
  // One call applies both links: the room's key comes back in text and the running one in text2.
  // The running definition then moves on from D-009 to D-010.
  EntDbLinkApply(a, text, text2, 255);
  EXPECT_EQ(text.str(), "R101");
  EXPECT_EQ(text2.str(), "D-009");
  EXPECT_EQ(Link(a, "MISTNOST"), "ROOMTAB.DBF/4/R101");
  EXPECT_EQ(Link(a, "CISLO"), "DOORS.TXT/0/D-009");
  EXPECT_EQ(DefKey("CISLO"), "D-010");
  DbLinkAtrText2796(a.own, text, 255);
  EXPECT_EQ(text.str(), "R101");
  DbLinkAtrText6065(a.own, text, 255);
  EXPECT_EQ(text.str(), "D-009");
  // text still holds D-009 from the check before, so an empty result shows that the call clears it
  // when the entity has no such link.
  DbLinkAtrText6065(off.own, text, 255);
  EXPECT_EQ(text.str(), "");
  DbLinkAtrText2796(kNilAddr, text, 255);
  EXPECT_EQ(text.str(), "");
  // A link the drawing does not define gives nothing.
  Str255 key;
  EXPECT_FALSE(DbLinkKeyApply(a, Str255("NONE"), key, 255));
  EXPECT_EQ(key.str(), "");
}

TEST_F(DbMiscTest, NumberedLinkKeepsKeysOfTables) {
  ASSERT_EQ(Open("NumberedTable"), kDwgOk);
  // The same key and switch as in the counting test, but with kind 4 in place of 0: such a key
  // names a record of a table, so it must not be counted up.
  AddDef("CISLO", "DOORS", "DBF", 4, "D-009");
  Dwg()->dbLinkAutoNumber = 1;
  TEntRec a = NewLine();
  ASSERT_TRUE(EntApplyNumberedDbLink(a));
  EXPECT_EQ(DefKey("CISLO"), "D-009");
}

TEST_F(DbMiscTest, NumberedKeyGrowsOnlyWithinTheStoredKey) {
  ASSERT_EQ(Open("NumberedFull"), kDwgOk);
  AddDef("CISLO", "DOORS", "TXT", 0, "ABCDEFGHIJKLMNO9");  // 16 characters
  Dwg()->dbLinkAutoNumber = 1;
  TEntRec a = NewLine();
  ASSERT_TRUE(EntApplyNumberedDbLink(a));
  const std::string key = DefKey("CISLO");
  EXPECT_LE(key.size(), 16u);
  // Counting up turns the last 9 into 0 and would need a seventeenth character for the carried 1.
  // The carry is dropped and the letters before it stay as they are.
  EXPECT_EQ(key, "ABCDEFGHIJKLMNO0");  // no room for the carry
}

TEST_F(DbMiscTest, LinksMenusListTheEntitysLinks) {
  ASSERT_EQ(Open("Menu"), kDwgOk);
  TEntRec e = NewLine();
  TAtrRec note;
  AtrInit(note, kAtrString);
  AtrSetName(note, "NOTE", 4);
  ASSERT_TRUE(AtrAdd(note, e.firstAtr, e.lastAtr));
  // AtrAdd changes the chain ends in e alone; the update stores them with the entity, so that the
  // note is in the chain when the links follow.
  ASSERT_TRUE(EntUpdate(e));
  ASSERT_TRUE(EntSetDbLink(e, ShortStr<8>("T0"), ShortStr<8>("TXT"), 0, ShortStr<80>("k"), ShortStr<8>("A")));
  ASSERT_TRUE(EntSetDbLink(e, ShortStr<8>("T4"), ShortStr<8>("DBF"), 4, ShortStr<80>("k"), ShortStr<8>("B")));
  ASSERT_TRUE(EntSetDbLink(e, ShortStr<8>("T9"), ShortStr<8>("BMP"), 9, ShortStr<80>("k"), ShortStr<8>("C")));
  TLglAddr addrs[kDbLinksMenuTypedMax];
  // Three entries for four attributes: the note is a string and is passed over.
  ASSERT_EQ(EntDbLinksMenu(e, addrs), 3);
  EXPECT_EQ(linkUi_.keys, (std::vector<std::string>{"A t:T0 e:TXT", "B t:T4 e:DBF", "C t:T9 e:BMP"}));
  TAtrRec a;
  // Label and address of an entry share one index, so entry 1 must lead to the link shown as B.
  ASSERT_TRUE(AtrGet(addrs[1], a));
  EXPECT_EQ(StrView(a.db.dbName), "T4");
  // The typed menu leaves out links of kind 0 and fills the same array again from its start, so
  // index 1 now means C.
  ASSERT_EQ(EntDbLinksMenuTyped(e, addrs), 2);
  EXPECT_EQ(linkUi_.keys, (std::vector<std::string>{"B t:T4 e:DBF", "C t:T9 e:BMP"}));
  ASSERT_TRUE(AtrGet(addrs[1], a));
  EXPECT_EQ(a.db.dbType, 9);
}

TEST_F(DbMiscTest, MenuShowsAtMostSeventeenLinks) {
  ASSERT_EQ(Open("MenuFull"), kDwgOk);
  TEntRec e = NewLine();
  // Twenty different names are needed, since setting a link under a name already present rewrites
  // that link.
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(EntSetDbLink(e, ShortStr<8>("T"), ShortStr<8>("DBF"), 4, ShortStr<80>("k"),
                             ShortStr<8>("L" + std::to_string(i))));
  // The array has the typed menu's size and serves both calls, so kDbLinksMenuTypedMax must not
  // become smaller than kDbLinksMenuMax.
  TLglAddr addrs[kDbLinksMenuTypedMax];
  EXPECT_EQ(EntDbLinksMenu(e, addrs), kDbLinksMenuMax);
  EXPECT_EQ(EntDbLinksMenuTyped(e, addrs), kDbLinksMenuTypedMax);
}

TEST_F(DbMiscTest, StatusDisplayTakesTheListsFirstEntryOnFirstUse) {
  ASSERT_EQ(Open("Status"), kDwgOk);
  // Named like the first entry of the link list, which comes from message 2274, so that the
  // display finds a table and a key for it.
  AddDef("STANDARD", "ARTS", "DBF", 4, "A-1");
  DbLinkAutoSet(1);
  // No link has been made current yet; the refresh itself has to choose one.
  RefreshDbLinkStatus();
  Str255 name;
  DbLinkCurrentName(name, name.cap);
  EXPECT_EQ(name.view(), "STANDARD");
  // Put together from message 2217, the link's code, and the table between messages 2257 and 2258.
  // The toolbar text uses the name and the key instead.
  EXPECT_EQ(linkUi_.linkInfo, "Link STD-CODE [ARTS.DBF]");
  EXPECT_EQ(linkUi_.toolbar, "STANDARD: A-1");
  EXPECT_TRUE(linkUi_.autoOn);
  DbLinkMakeCurrent(ShortStr<8>("OTHER"), ShortStr<8>("OC"));
  EXPECT_EQ(linkUi_.linkInfo, "Link OC []");  // the empty table between 2257 and 2258
  EXPECT_EQ(linkUi_.toolbar, "OTHER: no definition");
}

TEST_F(DbMiscTest, LinkListFileIsInPathEntrySix) {
  SetConfigPath(6, (dir_ / "lists").string());
  Str255 folder, name;
  // The folder is taken as GetPath gives it and not as it was set above, because the list's name
  // is built on that form, followed by message 899.
  GetPath(6, folder);
  DbLinkListFileName(name, name.cap);
  EXPECT_EQ(name.str(), folder.str() + "LINKS.TXT");
  EXPECT_NE(name.view().find("lists"), std::string_view::npos);
}

TEST_F(DbMiscTest, LinkCodesAreLookedUpByTheFirstEightCharacters) {
  std::filesystem::create_directories(dir_ / "lists");
  SetConfigPath(6, (dir_ / "lists").string());
  std::ofstream(dir_ / "lists" / "LINKS.TXT", std::ios::binary)
      << "STANDARD STD-CODE standard link\r\nDOORS    DR-01    doors\r\nDOORS    DR-02    again\r\nWIN\r\n";
  Str255 code;
  struct Case {
    const char* name;
    bool found;
    const char* code;
  };
  // DOORS is listed twice and the first line wins. WIN is found though its line has no code, which
  // the empty text alone would not tell. DOOR is not found, as the beginning of a listed name is
  // not enough.
  const Case cases[] = {{"DOORS", true, "DR-01"}, {"STANDARD", true, "STD-CODE"}, {"WIN", true, ""},
                        {"DOOR", false, ""}, {"NONE", false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(DbLinkListLookupCode(ShortStr<8>(c.name), code, code.cap), c.found) << c.name;
    EXPECT_EQ(code.str(), c.code) << c.name;
  }
  // A name found a moment ago is gone with the file, so the list must be read afresh and not
  // remembered.
  std::filesystem::remove(dir_ / "lists" / "LINKS.TXT");
  EXPECT_FALSE(DbLinkListLookupCode(ShortStr<8>("DOORS"), code, code.cap));
}

TEST_F(DbMiscTest, OpeningALinkRefusesDataThatNamesOtherFiles) {
  // Names with a folder part are refused in the table and in the extension alike. Kind 1 is
  // refused with quite ordinary names, and the MISSING entries are well formed but have no file
  // behind them.
  const struct {
    const char* table;
    const char* ext;
    int16_t kind;
    const char* key;
  } cases[] = {
      {"../etc", "DBF", 4, "k"},  {"PROG", "EXE", 6, "a\" b"}, {"A/B", "", 6, "k"},
      {"DOC", "../x", 8, "k"},    {"T", "DBF", 1, "k"},        {"MISSING", "", 6, "k"},
      {"MISSING", "PDF", 8, "k"},
  };
  for (const auto& c : cases) {
    TAtrRec a;
    AtrInit(a, kAtrDbLink);
    AtrSetDbLink(a, ShortStr<8>(c.table), ShortStr<8>(c.ext), ShortStr<80>(c.key), 0, c.kind);
    EXPECT_FALSE(DbLinkOpen(a)) << c.table << "." << c.ext;
  }
  TAtrRec s;
  AtrInit(s, kAtrString);
  EXPECT_FALSE(DbLinkOpen(s));
}

TEST_F(DbMiscTest, AttributeValuesAsTextByKind) {
  KernelGlobals->UnitFormat = 7;
  auto make = [](int16_t kind, const char* name) {
    TAtrRec a;
    AtrInit(a, kind);
    AtrSetName(a, name, int(std::strlen(name)));
    return a;
  };
  // The expected texts come from the kernel's own converters, so the test checks which converter a
  // kind uses and does not depend on how lengths and numbers are written.
  Str255 len, real, angle, point;
  LenToStr(len, 2032.0f);
  RealToStr(real, 2.5f);
  RealToStr(angle, 90.0f);
  MsgAddPoint(point, point.cap, 1.0f, 2.0f, 3.0f, 0, true);

  std::vector<std::pair<TAtrRec, std::string>> cases;
  TAtrRec a = make(kAtrInt, "I");
  a.ival = -42;
  cases.emplace_back(a, "-42");
  a = make(kAtrReal, "R");
  a.rl = 2.5f;
  cases.emplace_back(a, real.str());
  a = make(kAtrString, "S");
  StrFromView(a.s.str, 80, "text");
  cases.emplace_back(a, "text");
  a = make(kAtrDistance, "D");
  a.Dis = 2032.0f;
  cases.emplace_back(a, len.str());
  a = make(kAtrAngle, "A");
  // Angles are stored in radians and shown in degrees: pi / 2 must read like the 90 converted
  // above.
  a.Ang = float(M_PI / 2);
  cases.emplace_back(a, angle.str());
  a = make(kAtrPoint, "P");
  a.Pnt = {1.0f, 2.0f, 3.0f};
  cases.emplace_back(a, point.str());
  a = make(kAtrAddress, "AD");
  a.addr = TLglAddr{3, 64};
  cases.emplace_back(a, "3:64");
  a = make(kAtrDbLink, "DB@X");
  AtrSetDbLink(a, ShortStr<8>("ROOMS"), ShortStr<8>("DBF"), ShortStr<80>("R101"), 0, 4);
  cases.emplace_back(a, "ROOMS.DBF:R101");
  a = make(kAtrDynString, "FILE");
  StrFromView(a.s.str, 80, "pl\xA0n");  // stays in the code page it was given
  cases.emplace_back(a, "pl\xA0n");
  // The label prefix is message 4681, and names that go on after it count too. Byte A0 in code
  // page 852 is the same letter as E1 in 1250.
  a = make(kAtrDynString, "@POPIS2");  // a label: OEM 852 to ANSI 1250
  StrFromView(a.s.str, 80, "pl\xA0n");
  cases.emplace_back(a, "pl\xE1n");
  a = make(kAtrInt, "BAD");
  // A kind with no text form of its own must give an empty text.
  a.kind = 9;
  cases.emplace_back(a, "");

  for (const auto& [atr, want] : cases) {
    // Starts with old text, so a kind that leaves the output untouched fails the comparison.
    Str255 out("stale");
    AtrValueText(atr, out, out.cap);
    EXPECT_EQ(out.str(), want) << "kind " << atr.kind;
  }
  Str255 small;
  // The limit passed in counts, not the room in the target: two characters of "text" remain.
  AtrValueText(cases[2].first, small, 2);
  EXPECT_EQ(small.view(), "te");
  // A string attribute keeps its length byte as stored: never read beyond its 80 characters.
  TAtrRec odd = make(kAtrString, "ODD");
  std::memset(odd.s.str, 'x', sizeof odd.s.str);
  // The length byte claims 200 characters, more than the field has, so the text must stop at 80.
  odd.s.str[0] = 200;
  Str255 out;
  AtrValueText(odd, out, out.cap);
  EXPECT_EQ(out.view(), std::string(80, 'x'));
}

// ---- The held work file -------------------------------------------------------------------------

TEST_F(DbMiscTest, ReleasedWorkFileIsHeldAgainUnderItsName) {
  ASSERT_EQ(Open("Held"), kDwgOk);
  TEntRec e = NewLine();
  Str255 name;
  PageFileName(CurDwgFile(), name, name.cap);
  // Only the name of the current work file is accepted, for releasing as for holding.
  EXPECT_FALSE(DwgReleaseFile(ShortStr<255>("other.wrk")));
  ASSERT_TRUE(DwgReleaseFile(name));
  // Releasing twice fails, while holding twice below succeeds: a caller may ask for the hold
  // without knowing whether it already exists.
  EXPECT_FALSE(DwgReleaseFile(name));  // already released
  EXPECT_FALSE(DwgHoldFile(ShortStr<255>("other.wrk")));
  ASSERT_TRUE(DwgHoldFile(name));
  EXPECT_TRUE(DwgHoldFile(name));  // held already
  // Added after the file is held again, to prove that the drawing can still be written. Together
  // with e, from before the release, it must be there after reopening.
  TEntRec f = NewLine();
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Held"), kDwgOk);
  TEntRec back;
  EXPECT_TRUE(EntGet(back, e.own));
  EXPECT_TRUE(EntGet(back, f.own));
}

}  // namespace
