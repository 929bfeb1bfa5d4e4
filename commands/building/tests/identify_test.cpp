// The identify pick (1119) and the identify commands through the input
// gate: which command an entity goes to, picks cycling where entities lie on
// one another, a wall's opening picked at it, what each key takes over as
// the current setting, the text style that texts hand their slant to, and
// the selection sets of an entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "shell/dialoghooks.h"
#include "commands/building/identify/elemdataapply.h"
#include "commands/building/identify/elemdataselect.h"
#include "commands/building/identify/identcmds.h"
#include "commands/building/identify/identtake.h"
#include "commands/building/tests/wall_session.h"
#include "commands/draw2d/hoststep.h"
#include "commands/edit2d/walldims/walldims.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/openingset.h"
#include "kernel/database/selsets.h"
#include "kernel/database/textfonts.h"
#include "kernel/base/measures.h"
#include "kernel/base/measuretags.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/wall_support.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF5 = 319, kF8 = 322, kS1 = 340, kS3 = 342, kS5 = 344, kS6 = 345, kS8 = 347, kS9 = 348, kExit = 349;

class IdentifyTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterClientMenus();
    RegisterIdentifyCommands();
  }
  // The identify pick with a first click at the point.
  void Pick(ScriptedSession& s, float x, float y) {
    s.Start(1119);
    ASSERT_TRUE(s.Run());
    s.Click(x, y).Run();
  }
  // A second layer "DRUHA" with a line of colour 4, line type 3 and width 2
  // across (0, 500) to (1000, 500).
  void LineOnSecondLayer(TLyrRec& other) {
    ASSERT_EQ(LyrAddNew(-1, other), 0);
    std::memcpy(other.name, "DRUHA   ", 8);
    ASSERT_TRUE(PutLyr(other));
    TEntRec line = Line(0, 500, 1000, 500, other.own);
    line.color = 4;
    line.linetype = 3;
    line.width = 2;
    ASSERT_TRUE(EntUpdate(line));
  }
  static std::string Kind(int16_t kind) {
    char name[8];
    EntTypeName8(kind, name);
    return ScriptedSession::Trim(std::string(name, 8));
  }
};

TEST_F(IdentifyTest, EachKindGoesToItsIdentifyCommandAndPicksAtOnePlaceCycle) {
  AddWall(Dwg()->pen, 0, 0, 2000, 0, 100, 0, 2800);
  Line(0, 50, 2000, 50);  // along the wall's side
  Text(0, 1000, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  ScriptedSession s;
  Pick(s, 1000, 50);
  EXPECT_EQ(Utf8(s.Prompt()), "Zvolte, co převzít, nebo ukažte další prvek");
  const std::string first = s.KeyLabel(1);

  // Walls offer their heights, lines none.
  const bool wallFirst = first == Kind(VXEntWall);
  EXPECT_TRUE(wallFirst || first == Kind(VXEntLin)) << first;
  EXPECT_EQ(Utf8(s.KeyLabel(8)), wallFirst ? "Výšky" : "");
  // A second click at the same place identifies the other one.
  s.Click(1000, 50).Run();
  EXPECT_EQ(s.KeyLabel(1), wallFirst ? Kind(VXEntLin) : Kind(VXEntWall));
  EXPECT_EQ(SelSetCount(10), 1) << "only the entity identified last is highlighted";
  // A text goes to the text identify: its size on F5.
  s.Click(50, 1003).Run();
  EXPECT_EQ(s.KeyLabel(1), Kind(VXEntTxt));
  EXPECT_EQ(Utf8(s.KeyLabel(5)), "Velikost");
  // The exit key ends the identify command and the pick.
  EXPECT_FALSE(s.Key(kExit).Run());
  EXPECT_EQ(SelSetCount(10), 0);
}

TEST_F(IdentifyTest, AWallsHeightsAndWidthBecomeCurrent) {
  AddWall(Dwg()->pen, 0, 0, 2000, 0, 240, 100, 2900);
  Dwg()->WallWidth = 100;
  DwgSetF32(kS1BaseHeight, 0);
  DwgSetF32(kS1TopHeight, 3000);
  ScriptedSession s;
  Pick(s, 1000, 120);
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWall));
  s.Key(kF8).Run();
  EXPECT_EQ(Utf8(s.KeyLabel(3)), "Tloušťka");
  s.Key(kS8).Run();
  EXPECT_EQ(Utf8(s.Info()), "Převzaty výšky a tloušťka stěny");
  EXPECT_FLOAT_EQ(Dwg()->WallWidth, 240);
  EXPECT_FLOAT_EQ(DwgGetF32(kS1BaseHeight), 100);
  EXPECT_FLOAT_EQ(DwgGetF32(kS1TopHeight), 2900);
  // S10 goes back to the main menu; F1 shows the wall's info line again.
  s.Key(kExit).Run();
  EXPECT_EQ(Utf8(s.KeyLabel(8)), "Výšky");
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, AWallPickedAtItsDoorIdentifiesTheDoorAndItsSillAboveTheFloor) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 3000, 0, 300, 0, 3000);
  // A door from 1000 to 1900 along the wall, its Base 900 above the wall's
  // base with a floor offset of 100.
  TEntRec door;
  EntInit(door, VXEntWallOpen);
  door.wopen.Bound = w.wall.Bound;
  door.wopen.Bound.Back = 1000, door.wopen.Bound.Front = 1900;
  door.wopen.Bound.Base = 900, door.wopen.Bound.Hite = 3000;
  door.wopen.Kind = 1;
  door.wopen.Depth = 300;
  door.wopen.FloorOffset = 100;
  door.wopen.wall = w.own;
  ASSERT_TRUE(WallPartAdd(door, w));
  ASSERT_TRUE(EntUpdate(w));
  TOpeningSettings o{};
  o.kind = 1;
  ASSERT_TRUE(PutIdBlock7(&o));
  ScriptedSession s;
  Pick(s, 1002, 140);  // at the jamb
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWallOpen));
  // F2 offers the wall's layer.
  TLyrRec l;
  ASSERT_TRUE(GetLyr(w.layer, l));
  EXPECT_EQ(s.KeyLabel(2), ScriptedSession::Trim(std::string(l.name, sizeof l.name)));
  s.Key(kF8).Run();
  EXPECT_EQ(Utf8(s.KeyLabel(1)), "Parapet");
  s.Key(kS8).Run();
  EXPECT_EQ(Utf8(s.Info()), "Převzaty výšky otvoru");
  ASSERT_TRUE(GetIdBlock7(&o));
  EXPECT_FLOAT_EQ(o.doorSill, 800);
  EXPECT_FLOAT_EQ(o.doorHead, 2900);
  EXPECT_FLOAT_EQ(o.floorOffset, 100);
  s.Key(kExit).Key(kExit).Run();
}

TEST_F(IdentifyTest, TheKeysOfALineTakeItsPenAndLayer) {
  TLyrRec other;
  LineOnSecondLayer(other);
  if (HasFatalFailure()) return;
  Dwg()->pen.color = 1;
  ScriptedSession s;
  Pick(s, 500, 500);
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntLin));
  s.Key(kF2).Run();
  EXPECT_EQ(Utf8(s.Info()), "Aktuální hladina: DRUHA:");
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), other.own));
  s.Key(kF3).Run();
  EXPECT_EQ(Dwg()->pen.color, 4);
  TLyrRec cur;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), cur));
  EXPECT_EQ(cur.color, 4) << "the current layer takes the colour too";
  EXPECT_EQ(Utf8(s.Info()).rfind("Aktuální barva: ", 0), 0u) << Utf8(s.Info());
  s.Key(kS8).Run();
  EXPECT_EQ(Dwg()->pen.linetype, 3);
  EXPECT_EQ(Dwg()->pen.width, 2);
  EXPECT_EQ(Utf8(s.Info()).rfind("Převzaty vlastnosti prvku ", 0), 0u) << Utf8(s.Info());
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, AVectorTextWithoutSlantClearsTheItalicOfTheCurrentStyle) {
  TTextSettings st;
  GetTextSettings(0, st);
  st.settingB = 1;
  st.settingD = 0.3f;
  ASSERT_TRUE(PutTextSettings(0, st));
  TEntRec t = Text(0, 0, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  t.text.txtsiz = 250;
  t.text.slant = 0;
  ASSERT_TRUE(EntUpdate(t));
  ScriptedSession s;
  Pick(s, 20, 3);
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntTxt));
  s.Key(kF5).Run();
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, 250);
  s.Key(kF8).Run();
  GetTextSettings(0, st);
  EXPECT_EQ(st.settingB, 0);
  EXPECT_FLOAT_EQ(st.settingD, 0);
  // The text is left untouched.
  TEntRec again;
  ASSERT_TRUE(EntGet(again, t.own));
  EXPECT_EQ(StrStd(again.text.txt), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, TheSetsOfAnEntityOnTheKeysAndOneMadeActive) {
  TEntRec line = Line(0, 0, 1000, 0);
  ASSERT_TRUE(SelSetAdd(2, line));
  ASSERT_TRUE(SelSetAdd(5, line));
  KernelGlobals->ActiveSets = 0x8000 | 1;
  ScriptedSession s;
  Pick(s, 500, 0);
  s.Key(kS3).Run();
  EXPECT_EQ(s.KeyLabel(1), "Set 3");
  EXPECT_EQ(s.KeyLabel(2), "Set 6");
  EXPECT_EQ(s.KeyLabel(3), "");
  s.Key(kF1).Run();
  EXPECT_EQ(KernelGlobals->ActiveSets, 0x8000 | (1 << 2));
  s.Key(kExit).Run();  // back in the line's menu
  EXPECT_EQ(s.KeyLabel(1), Kind(VXEntLin));
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, ADimensionsSettingsBecomeTheCurrentDimensionSettings) {
  struct Case {
    float slant;
    int16_t weight;
    uint8_t italic, bold;
  } cases[] = {{0.5e-6f, 1, 0, 0}, {0.2f, 3, 1, 1}};
  for (const Case& c : cases) {
    TEntRec d;
    EntInit(d, VXEntDim);
    d.dim.dmtxtsz = 350;
    d.dim.dmarrsz = 40;
    d.dim.dmslnt = c.slant;
    d.dim.dmtxtwt = c.weight;
    d.dim.txtclr = 5;
    d.dim.dmtad = 1;
    StrFromView(d.dim.dmfont, 8, "iso");
    IdentTakeDimSettings(d, false);
    EXPECT_FLOAT_EQ(DwgGetF32(128), 350);
    EXPECT_FLOAT_EQ(DwgGetF32(10), 40);
    EXPECT_EQ(DwgGetI16(980), 5);
    EXPECT_EQ(Dwg()->settings[6], 1);
    EXPECT_EQ(StrStd(Dwg()->settings + kS1DmFont), "iso");
    TTextSettings st;
    GetTextSettings(1, st);
    EXPECT_EQ(st.settingB, c.italic) << c.slant;
    EXPECT_EQ(st.settingA, c.bold) << c.weight;
  }
  // Other kinds change nothing.
  TEntRec line = Line(0, 0, 10, 0);
  IdentTakeDimSettings(line, true);
  EXPECT_FLOAT_EQ(DwgGetF32(128), 350);
}

TEST_F(IdentifyTest, AWallDimensionsSettingsGoIntoTheBlocksOnlyWhenTheyWereRead) {
  TEntRec d;
  EntInit(d, VXEntWallDim);
  TEntWallDimPart& w = d.wdim;
  w.Size = 2;
  w.ExtDist = 10, w.ExtExtend = 3, w.Overshut = 4, w.TextOffset = 5;
  w.DelimSize = 40, w.DelimType = 6, w.TextSize = 250, w.TextWeight = 2.6f, w.TextSlant = 0;
  w.HeightColor = 5, w.DelimColor = 6, w.ExtType = 6, w.ExtDIN = 2, w.PartsType = 0, w.OuterType = 1,
  w.InnerType = 3, w.Typ = 2;
  StrFromView(w.Font, 8, "iso");
  StrFromView(w.VertRecStr, 7, "SVISLE");
  StrFromView(w.FlorRecStr, 11, "PODLAHA");
  // Without stored blocks only the drawing settings and the style change.
  IdentTakeWallDimSettings(d, false);
  EXPECT_EQ(Utf8(ScriptedSession::Msg(6272)), "Převzato nastavení kótování stěn");
  TWallDimBlock1 b1{};
  TWallDimBlock2 b2{};
  TWallDimBlock3 b3{};
  EXPECT_FALSE(GetIdBlocks1to3(&b1, &b2, &b3));
  const struct {
    int offset;
    float value;
  } reals[] = {{22, 20}, {30, 6}, {104, 8}, {754, 10}, {10, 40}, {128, 250}};
  for (const auto& r : reals) EXPECT_FLOAT_EQ(DwgGetF32(r.offset), r.value) << r.offset;
  EXPECT_EQ(DwgGetI16(54), 2);
  EXPECT_EQ(DwgGetI16(758), 3);
  EXPECT_EQ(StrStd(Dwg()->settings + kS1DmFont), "iso");
  TTextSettings st;
  GetTextSettings(3, st);
  EXPECT_EQ(st.settingA, 1);  // weight 3
  EXPECT_EQ(st.settingB, 0);
  // With stored blocks they take the rest.
  ASSERT_TRUE(PutIdBlocks1to3(&b1, &b2, &b3));
  IdentTakeWallDimSettings(d, true);
  ASSERT_TRUE(GetIdBlocks1to3(&b1, &b2, &b3));
  EXPECT_EQ(int(b1.markVariant), 4);
  EXPECT_EQ(int(b1.extKind), 2);
  EXPECT_EQ(int(b1.extSwitch), 255);
  EXPECT_EQ(int(b1.unitSwitch), 4);
  EXPECT_EQ(int(b1.byHand), 0);  // the outer type 1 is the chosen one
  EXPECT_EQ(StrStd(b2.names[0]), "SVISLE");
  EXPECT_EQ(StrStd(b2.lastName), "PODLAHA");
  EXPECT_EQ(int(b3.row[0]), 0);
  EXPECT_EQ(int(b3.row[1]), 255);
  EXPECT_EQ(int(b3.row[2]), 255);
  EXPECT_EQ(int(b3.secondForm), 255);
}

TEST_F(IdentifyTest, ALinkOfTheEntityBecomesTheDrawingsDefaultLink) {
  TEntRec line = Line(0, 0, 1000, 0);
  ASSERT_TRUE(EntSetDbLink(line, Str255("OKNA"), Str255("DBF"), 1, Str255("Okno 1"), Str255("OKNO")));
  line = Reread(line);
  ScriptedSession s;
  Pick(s, 500, 0);
  EXPECT_EQ(Utf8(s.KeyLabel(11)), "DB vazby");
  EXPECT_EQ(s.KeyLabel(12), "") << "a plain link opens nothing";
  s.Key(kS1).Run();
  s.Key(kF1).Run();
  Str255 table, ext, text;
  int16_t rec = 0;
  ASSERT_TRUE(DbLinkDefGet(Str255("OKNO"), table, ext, rec, text));
  EXPECT_EQ(table.str(), "OKNA");
  EXPECT_EQ(ext.str(), "DBF");
  EXPECT_EQ(text.str(), "Okno 1");
  EXPECT_NE(s.Info().find("OKNA.DBF"), std::string::npos) << s.Info();
  s.Key(kExit).Run();  // back in the line's menu
  EXPECT_EQ(s.KeyLabel(1), Kind(VXEntLin));
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, AllLinksOfAnElementBecomeDefaultLinksAtOnce) {
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 2000, 0, 240, 0, 3000);
  // The link's text holds 16 characters on file.
  const std::string czech = plat::Utf8ToOem("žluťoučký kůň");
  ASSERT_TRUE(EntSetDbLink(wall, Str255("STENY"), Str255("DBF"), 3, Str255(czech), Str255("STENA")));
  wall = Reread(wall);
  ASSERT_TRUE(EntSetDbLink(wall, Str255("OKNA"), Str255("DBF"), 1, Str255("Okno 1"), Str255("OKNO")));
  ScriptedSession s;
  Pick(s, 1000, 120);
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWall));
  s.Key(kS1).Run();
  EXPECT_EQ(Utf8(s.KeyLabel(18)), "Vše");
  s.Key(kS8).Run();
  EXPECT_EQ(Utf8(s.Info()), "Převzata databázová propojení prvku stěna:");
  const struct {
    const char *link, *table;
    std::string text;
  } cases[] = {{"STENA", "STENY", czech}, {"OKNO", "OKNA", "Okno 1"}};
  for (const auto& c : cases) {
    Str255 table, ext, text;
    int16_t rec = 0;
    ASSERT_TRUE(DbLinkDefGet(Str255(c.link), table, ext, rec, text)) << c.link;
    EXPECT_EQ(table.str(), c.table);
    EXPECT_EQ(text.str(), c.text);
  }
  s.Key(kExit).Run();
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, TheIdentifyColourAndLineTypeAreChosenOnThePicksKeys) {
  ScriptedSession s;
  s.Start(1119);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.KeyLabel(18)), "Barva");
  EXPECT_EQ(Utf8(s.KeyLabel(19)), "Typ čáry");
  s.Key(kS9).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(224));
  s.Key(kF3).Run();  // the third line type
  EXPECT_EQ(IdentLineType(), 3);
  EXPECT_EQ(Utf8(s.KeyLabel(18)), "Barva") << "back in the pick's menu";
  EXPECT_EQ(Utf8(s.Info()).rfind("Typ čáry ", 0), 0u) << Utf8(s.Info());
  s.Key(kS8).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Zvolte barvy:");
  s.Key(kF2).Run();
  EXPECT_EQ(IdentColour(), 2);
  EXPECT_FALSE(s.Key(kExit).Run());
}

// A closed square polyline's vertices.
void SquareVertices(TLglAddr& first, TLglAddr& last, float x, float y, float side) {
  const TVec3 p[4] = {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
  for (const TVec3& q : p) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = q;
    ASSERT_TRUE(PolyvertAdd(v, first, last));
  }
}

// A room: a closed polyline of kind 1, a square of side 16 at the origin.
TEntRec RoomSquare() {
  TEntRec room;
  EntInit(room, VXEntPln);
  room.pln.Typ = 1;
  room.pln.pclos = 1;
  SetNil(room.pln.firstHole), SetNil(room.pln.lastHole);
  SquareVertices(room.pln.firstVert, room.pln.lastVert, 0, 0, 16);
  EXPECT_TRUE(EntAdd(room, Dwg()->pen, DwgCurLayer()));
  return room;
}

TEST_F(IdentifyTest, ARoomsInnerPolylineIsIdentifiedOnlyNearerItsOwnOutline) {
  TEntRec room = RoomSquare();
  TEntRec inner{};
  ASSERT_TRUE(PlineAddTo(room, inner));
  SquareVertices(inner.pln.firstVert, inner.pln.lastVert, 6, 6, 4);
  ASSERT_TRUE(PlinePut(inner));
  struct Case {
    float x, y;
    bool inner;
  } cases[] = {{8, 6.2f, true}, {8, 0.5f, false}};  // both within the pick aperture
  for (const Case& c : cases) {
    ScriptedSession s;
    Pick(s, c.x, c.y);
    // The room goes to the element identify, its void (no element) to the
    // entity identify, which has no element data keys.
    ASSERT_EQ(s.KeyLabel(1), Kind(VXEntPln)) << c.x << "," << c.y;
    EXPECT_EQ(Utf8(s.KeyLabel(15)), c.inner ? "" : "Změnit") << c.x << "," << c.y;
    s.Key(kExit).Run();
  }
}

// The dialog's record with the entries the user gave.
TElemDefRec DataWith(std::initializer_list<std::pair<int, const char*>> entries) {
  TElemDefRec d{};
  for (const auto& [n, text] : entries) {
    d.Fields[n - 1].Text = text;
    d.Fields[n - 1].Changed = 1;
  }
  return d;
}

TElemDefRec g_data{};

TEST_F(IdentifyTest, TheElementDataDialogsWidthMovesTheWallAndItsOpenings) {
  // Lengths typed in the dialog are millimetres.
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 3000, 0, MmUnits(240), 0, MmUnits(2800));
  w.wall.ExCenter = MmUnits(120);
  ASSERT_TRUE(EntUpdate(w));
  TEntRec o = Reread(AddOpening(w, 3, 1000, 1900, 900, 2100, MmUnits(240)));
  (void)o;
  w = Reread(w);
  const TVec3 before = AxisEnd(w, -1);
  // S5 opens the dialog; its OK hands the record to the element data command.
  g_data = DataWith({{26, "300"}, {10, "100"}});
  DialogHooks().elemDataAction = [](int16_t set, int16_t action) { return set == 12 && action == 1; };
  DialogHooks().elemDataRecord = [](int16_t action) { return action == 1 ? &g_data : nullptr; };
  ScriptedSession s;
  Pick(s, 500, MmUnits(120));
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWall));
  s.Key(kS5).Run();
  DialogHooks().elemDataAction = nullptr;
  DialogHooks().elemDataRecord = nullptr;
  w = Reread(w);
  EXPECT_NEAR(w.wall.Bound.Width, MmUnits(300), 1e-2);
  EXPECT_NEAR(w.wall.ExCenter, MmUnits(150), 1e-2);
  EXPECT_NEAR(w.wall.Bound.Base, MmUnits(100), 1e-2);
  EXPECT_NEAR(w.wall.Bound.Hite, MmUnits(2900), 1e-2) << "the height is kept";
  const TVec3 after = AxisEnd(w, -1);
  EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), MmUnits(30), 1e-2)
      << "moved sideways by half the change";
  const auto ops = Openings(w);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_NEAR(ops[0].wopen.Bound.Width, MmUnits(300), 1e-2);
  EXPECT_LE(ops[0].wopen.Depth, MmUnits(300) + 1e-2);
  EXPECT_EQ(s.KeyLabel(1), Kind(VXEntWall)) << "back in the wall's menu";
  s.Key(kExit).Run();
}

int16_t g_asked = 0;

// The data dialog's two modes by their keys and by the dialog's Backspace and
// Tab (characters 8 and 9), whether the point input passes other keys on to
// the global keys (as the program starts it) or not; a key the menu does
// not know goes through the global keys and comes back to the menu.
TEST_F(IdentifyTest, TheDataDialogsKeysOpenItsModesWhereverThePointInputPassesKeys) {
  AddWall(Dwg()->pen, 0, 0, 3000, 0, MmUnits(240), 0, MmUnits(2800));
  DialogHooks().elemDataAction = [](int16_t set, int16_t action) {
    if (set == 12 && action != 0) g_asked = action;
    return false;
  };
  struct Case {
    int16_t key;
    uint8_t passKeys;
    int16_t mode;
  } const cases[] = {{kS5, 1, 1}, {8, 1, 1}, {kS6, 1, 2}, {9, 1, 2}, {8, 0, 1}, {9, 0, 2}, {'q', 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " passing keys " << int(c.passKeys));
    ScriptedSession s;
    s.Start(1119);
    ASSERT_TRUE(s.Run());
    KernelGlobals->PointInputDefault = c.passKeys;
    s.Click(500, MmUnits(120)).Run();
    ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWall));
    const std::string menu = s.Prompt();
    g_asked = 0;
    s.Key(c.key).Run();
    EXPECT_EQ(g_asked, c.mode);
    EXPECT_EQ(s.Prompt(), menu) << "back in the wall's menu";
    EXPECT_EQ(s.KeyLabel(1), Kind(VXEntWall));
    s.Key(kExit).Run();
  }
  DialogHooks().elemDataAction = nullptr;
}

TEST_F(IdentifyTest, ElementDataGiveAnOpeningsSillByItsKindAndKeepItsHeight) {
  struct Case {
    int16_t kind;
    int sillEntry;
  } cases[] = {{1, 10}, {3, 14}};
  for (const Case& c : cases) {
    TEntRec w = AddWall(Dwg()->pen, 0, 0, 3000, 0, 300, 100, 3000);
    TEntRec o = Reread(AddOpening(w, c.kind, 1000, 1900, 1000, 2000, 300));
    const TElemDefRec d = DataWith({{c.sillEntry, "0"}, {16, "10"}});
    ASSERT_TRUE(ElemDataUpdateOpening(o, d));
    o = Reread(o);
    EXPECT_NEAR(o.wopen.Bound.Base, 100, 1e-3) << "the sill on the wall's base, kind " << c.kind;
    EXPECT_NEAR(o.wopen.Bound.Hite, 1100, 1e-3) << "the height kept, kind " << c.kind;
    EXPECT_NEAR(o.wopen.FloorOffset, MmUnits(10), 1e-3);
  }
}

// A new opening width keeps the side the point is on: at or beyond the
// front end the front, at or before the back end the back, else the middle.
TEST_F(IdentifyTest, ANewOpeningWidthKeepsTheSideOfThePoint) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 3000, 0, 300, 0, 3000);
  struct Case {
    float x, back, front;
  } cases[] = {{2500, 700, 1900}, {1900, 700, 1900}, {1000, 1000, 2200}, {200, 1000, 2200}, {1450, 850, 2050}};
  for (const Case& c : cases) {
    TWaCo b = w.wall.Bound;
    b.Back = 1000, b.Front = 1900;
    ElemDataOpeningSpanAt(b, 1200, TVec3{c.x, 0, 0});
    EXPECT_NEAR(b.Back, c.back, 1e-2) << c.x;
    EXPECT_NEAR(b.Front, c.front, 1e-2) << c.x;
  }
}

// Through the identify menu: the dialog's new width makes the command ask
// for the side that stays; a point there applies it, Shift+F10 leaves the
// opening as it was.
TEST_F(IdentifyTest, AWindowWithANewWidthAsksForTheSideThatStays) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, MmUnits(3000), 0, MmUnits(300), 0, MmUnits(2800));
  const TEntRec o = Reread(AddOpening(w, 3, MmUnits(1000), MmUnits(1900), MmUnits(900), MmUnits(2100), MmUnits(300)));
  g_data = DataWith({{18, "1200"}});
  DialogHooks().elemDataAction = [](int16_t set, int16_t action) { return set == 12 && action == 1; };
  DialogHooks().elemDataRecord = [](int16_t action) { return action == 1 ? &g_data : nullptr; };
  ScriptedSession s;
  Pick(s, MmUnits(1450), MmUnits(150));
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWallOpen));
  const std::string menu = s.Prompt();
  s.Key(kS5).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Ukažte stranu otvoru, která zůstane na místě:");
  EXPECT_EQ(Utf8(s.KeyLabel(20)), "Dále");
  s.Key(kExit).Run();  // skipped
  TEntRec now = Reread(o);
  EXPECT_NEAR(now.wopen.Bound.Back, MmUnits(1000), 1e-2);
  EXPECT_NEAR(now.wopen.Bound.Front, MmUnits(1900), 1e-2);
  EXPECT_EQ(s.Prompt(), menu);
  s.Key(kS5).Run();
  s.Click(MmUnits(2500), MmUnits(150)).Run();  // beyond the front end: the front stays
  now = Reread(o);
  EXPECT_NEAR(now.wopen.Bound.Front, MmUnits(1900), 1e-2);
  EXPECT_NEAR(now.wopen.Bound.Back, MmUnits(700), 1e-2);
  EXPECT_EQ(s.Prompt(), menu);
  DialogHooks().elemDataAction = nullptr;
  DialogHooks().elemDataRecord = nullptr;
  s.Key(kExit).Run();
}

// A room with all four label lines switched on in the room settings.
TEntRec RoomWithLabelLinesOn() {
  TRoomSettings r;
  RoomSettingsGet(r);
  r.b9[1] = r.b9[2] = r.b9[3] = 1;
  r.b18[70] = 1;
  EXPECT_TRUE(RoomSettingsPut(r));
  return RoomSquare();
}

float SpacingValue() {
  TRoomSettings r;
  RoomSettingsGet(r);
  float v = 0;
  std::memcpy(&v, r.b11 + 4, 4);
  return v;
}

// The texts a room's labels take from the data, in the dialog's code page
// as they stand: the entry's own, a table link's record text, none for an
// entry not given or one the dialog marked cancelled.
TEST_F(IdentifyTest, ElementDataGiveARoomsLabelTexts) {
  const TEntRec room = RoomWithLabelLinesOn();
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  // The area label is filled with the room's own area.
  float area = 0;
  ASSERT_TRUE(PlineArea(room, area, true));
  ASSERT_GT(std::fabs(area), 0.0f);
  // The label's area as its tag gives it (square metres on this station).
  const Str255 areaText(TagAreaText(std::fabs(area)));
  struct Case {
    const char* name;
    int entry;
    std::string text;
    int16_t source;
    int label;
    std::string expect;
  } cases[] = {
      {"own text", 2, czech, 0, 1, czech},
      {"record text", 32, "X", 1, 4, "K7"},
      {"cancelled", 2, plat::Utf8ToOem("<zrušeno> P01"), 0, 1, ""},
      {"area label", 12, czech + " {area:PLOCHA|}", 0, 2, czech + " {area:PLOCHA|" + areaText.str() + "}"},
  };
  for (const Case& c : cases) {
    TElemDefRec d = DataWith({{c.entry, c.text.c_str()}});
    d.Links[c.entry == 2 ? 0 : 2].SourceKind = c.source;
    d.Links[c.entry == 2 ? 0 : 2].Key = "K7";
    std::string texts[4];
    EXPECT_EQ(ElemDataRoomLabelTexts(room, d, texts), !c.expect.empty()) << c.name;
    EXPECT_EQ(texts[c.label - 1], c.expect) << c.name;
  }
  std::string texts[4];
  EXPECT_FALSE(ElemDataRoomLabelTexts(room, TElemDefRec{}, texts)) << "nothing given";
}

// Through the identify menu: a room showing no labels asks where they go
// (F8 widens the label spacing, a point places them); a
// room showing them takes new texts where they stand, without asking.
TEST_F(IdentifyTest, ElementDataLabelARoomAtAPointThenRenameItInPlace) {
  TEntRec room = RoomWithLabelLinesOn();
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  g_data = DataWith({{2, czech.c_str()}, {32, "P01"}});
  DialogHooks().elemDataAction = [](int16_t set, int16_t action) { return set == 12 && action == 1; };
  DialogHooks().elemDataRecord = [](int16_t action) { return action == 1 ? &g_data : nullptr; };
  ScriptedSession s;
  Pick(s, 8, 0.2f);
  ASSERT_EQ(s.KeyLabel(1), Kind(VXEntPln));
  const std::string menu = s.Prompt();
  s.Key(kS5).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Zadejte počáteční bod textu");
  EXPECT_EQ(Utf8(s.KeyLabel(8)), "Větší");
  const float before = SpacingValue();
  TRoomSettings r;
  RoomSettingsGet(r);
  float step = 0;
  std::memcpy(&step, r.b11, 4);
  s.Key(kF8).Run();
  EXPECT_NEAR(SpacingValue(), before + step, 1e-4);
  s.Click(4, 5).Run();
  EXPECT_EQ(s.Prompt(), menu);
  room = Reread(room);
  Str255 text;
  AtrNumberedText(room, 1, text, 255);
  EXPECT_EQ(Utf8(StrStd(text)), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  AtrNumberedText(room, 4, text, 255);
  EXPECT_EQ(StrStd(text), "P01");
  RoomSettingsGet(r);
  TVec3 at[4];
  RoomLabelPositions(r, 0, TVec3{4, 5, 0}, at);
  TAtrRec l1{}, l4{};
  ASSERT_TRUE(AtrFindNumbered(room, 1, l1));
  ASSERT_TRUE(AtrFindNumbered(room, 4, l4));
  EXPECT_NEAR(+l1.positn.x, at[0].x, 1e-3);
  EXPECT_NEAR(+l1.positn.y, at[0].y, 1e-3);
  EXPECT_GT(+l4.positn.y, +l1.positn.y) << "label 4 stands above label 1";
  EXPECT_FALSE(AtrFindNumbered(room, 2, l1)) << "no area text given";

  const std::string kitchen = plat::Utf8ToOem("Kuchyň");
  g_data = DataWith({{2, kitchen.c_str()}});
  s.Key(kS5).Run();
  EXPECT_EQ(s.Prompt(), menu) << "labels already shown: no question";
  room = Reread(room);
  AtrNumberedText(room, 1, text, 255);
  EXPECT_EQ(Utf8(StrStd(text)), "Kuchyň");
  TAtrRec now{};
  ASSERT_TRUE(AtrFindNumbered(room, 1, now));
  EXPECT_NEAR(now.positn.x, at[0].x, 1e-3) << "the label stays where it stood";
  EXPECT_NEAR(now.positn.y, at[0].y, 1e-3);
  DialogHooks().elemDataAction = nullptr;
  DialogHooks().elemDataRecord = nullptr;
  s.Key(kExit).Run();
}

TEST_F(IdentifyTest, ElementDataSetACeilingsAndItsVoidsHeights) {
  TEntRec c;
  EntInit(c, VXEntPln);
  c.pln.Typ = 2;
  c.pln.pclos = 1;
  c.pln.base = 2800;
  c.pln.hite = 3000;
  ASSERT_TRUE(EntAdd(c, Dwg()->pen, DwgCurLayer()));
  const TElemDefRec d = DataWith({{10, "2700"}, {12, "250"}});
  ASSERT_TRUE(ElemDataUpdatePolyline(c, d));
  c = Reread(c);
  EXPECT_NEAR(c.pln.base, MmUnits(2700), 1e-2);
  EXPECT_NEAR(c.pln.hite, MmUnits(2950), 1e-2);
  // Walls and lines are not polylines of an element.
  TEntRec line = Line(0, 0, 10, 0);
  EXPECT_FALSE(ElemDataUpdatePolyline(line, d));
}

// The element's links from the data: from a table, as a plain key from the
// entry's text (Czech kept, as far as the stored key reaches), removed, or
// left alone when the entry was not given.
TEST_F(IdentifyTest, ElementDataWriteAndRemoveTheElementsLinks) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký");  // the 16 characters a key keeps
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 3000, 0, 300, 0, 3000);
  const auto key = [&](const char* name) {
    TAtrRec a;
    const TEntRec r = Reread(w);
    if (!EntGetDbLink(r, ShortStr<8>(name), a)) return std::string("-");
    return std::string(reinterpret_cast<const char*>(a.db.artName + 1), a.db.artName[0]) + "@" +
           std::string(reinterpret_cast<const char*>(a.db.dbName + 1), a.db.dbName[0]);
  };
  struct Case {
    int link, entry;
    const char *name, *table;
    int16_t source;
    bool given, removed, written;
    std::string expect;
  } cases[] = {
      {1, 2, "STENY", "KATALOG", 1, true, false, true, "K1@KATALOG"},
      {3, 32, "POPIS", "", 0, true, false, true, czech + "@"},
      {1, 2, "JINE", "KATALOG", 1, false, false, false, "-"},  // entry not given
      {1, 2, "STENY", "", 1, false, true, true, "-"},          // removed
  };
  for (const Case& c : cases) {
    TElemDefRec d{};
    d.Fields[c.entry - 1].Text = ShortStr<80>(czech);
    d.Fields[c.entry - 1].Changed = c.given ? 1 : 0;
    TElemLinkRec& l = d.Links[c.link - 1];
    l.LinkName = ShortStr<8>(c.name);
    l.TableName = ShortStr<8>(c.table);
    l.SourceKind = c.source;
    l.Key = ShortStr<80>("K1");
    l.Removed = c.removed ? 1 : 0;
    w = Reread(w);
    EXPECT_EQ(ElemDataSetLink(w, d, c.link), c.written) << c.name;
    EXPECT_EQ(key(c.name), c.expect) << c.name;
  }
}

}  // namespace

namespace {

// In the editor the identify takes the properties over at once: layer and
// pen, then the hatch; for the host's hatch and hatch-add the hatch alone.
// The host hears of each take-over.
int g_taken = 0;
int16_t g_hostCommand = 0;

TEST_F(IdentifyTest, TheEditorsIdentifyTakesThePropertiesOverWithoutItsMenu) {
  static THostCommandHooks hooks;
  hooks.command = [] { return g_hostCommand; };
  hooks.propertiesTaken = [] { ++g_taken; };
  struct Case {
    int16_t hostCommand;
    bool layerAndPen;
    int taken;
  } const cases[] = {{0, true, 2}, {10, false, 1}, {13, false, 1}};
  TLyrRec other;
  LineOnSecondLayer(other);
  if (HasFatalFailure()) return;
  const TLglAddr first = DwgCurLayer();
  HostCommandHooksSet(&hooks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostCommand);
    ASSERT_TRUE(LyrSetCurrent(first, false));
    Dwg()->pen.color = 1;
    Dwg()->pen.linetype = 1;
    g_taken = 0;
    g_hostCommand = c.hostCommand;
    ScriptedSession s;
    Pick(s, 500, 500);
    EXPECT_EQ(g_taken, c.taken);
    EXPECT_EQ(LglAddrEqual(DwgCurLayer(), other.own), c.layerAndPen);
    EXPECT_EQ(Dwg()->pen.color, c.layerAndPen ? 4 : 1);
    EXPECT_EQ(Dwg()->pen.linetype, c.layerAndPen ? 3 : 1);
    s.Key(kExit).Key(kExit).Run();
  }
  HostCommandHooksSet(nullptr);
}

// ---- Elements chosen by search data --------------------------------------------------

// A search record: the fields as typed (operator fields and values).
TElemDefRec Search(std::initializer_list<std::pair<int, const char*>> fields) {
  TElemDefRec d{};
  for (const auto& [n, text] : fields) d.Fields[n - 1].Text = text;
  return d;
}

TEST(ElemCriteria, AnOperatorMakesACriterionEvenWithAnEmptyValue) {
  struct Case {
    const char* op;
    const char* value;
    TElemCompare want;
  } cases[] = {
      {"=", "2800", TElemCompare::Equal},  {" >= ", "2800", TElemCompare::GreaterEqual},
      {"<>", "x", TElemCompare::NotEqual}, {"<", "1", TElemCompare::Less},
      {">", "1", TElemCompare::Greater},   {"<=", "1", TElemCompare::LessEqual},
      {"", "2800", TElemCompare::None},    {"=", "  ", TElemCompare::Equal},
      {"=>", "2800", TElemCompare::None},  {"==", "2800", TElemCompare::None},
  };
  for (const Case& c : cases) {
    // Field 11 compares field 12 (the fifth criterion); the others stay off.
    TElemCriteria got{};
    SelCriteria(Search({{11, c.op}, {12, c.value}}), got);
    EXPECT_EQ(got[4], c.want) << '"' << c.op << "\" \"" << c.value << '"';
    for (int i = 0; i < kElemCriteria; ++i) {
      if (i != 4) {
        EXPECT_EQ(got[size_t(i)], TElemCompare::None) << i;
      }
    }
  }
  // Every operator field compares the field after it.
  TElemDefRec all{};
  for (int f : kElemCriteriaFields) {
    all.Fields[f - 1].Text = "=";
    all.Fields[f].Text = "1";
  }
  TElemCriteria got{};
  SelCriteria(all, got);
  for (TElemCompare c : got) EXPECT_EQ(c, TElemCompare::Equal);
}

TElemDefRec g_search{};

// The identify pick at a point, then Shift+F6 with the search data given:
// the cadids of the elements chosen into set 12, in order.
std::vector<int32_t> ChosenLike(ScriptedSession& s, float x, float y, const TElemDefRec& search) {
  g_search = search;
  DialogHooks().elemDataAction = [](int16_t set, int16_t action) { return set == 12 && action == 2; };
  DialogHooks().elemDataRecord = [](int16_t action) { return action == 2 ? &g_search : nullptr; };
  s.Start(1119);
  s.Run();
  s.Click(x, y).Run();
  s.Key(kS6).Run();
  DialogHooks().elemDataAction = nullptr;
  DialogHooks().elemDataRecord = nullptr;
  // The set, as the element's menu now works on it (leaving empties it).
  std::vector<int32_t> out;
  TSelSetIter it;
  TEntRec e;
  for (TLglAddr a = SelSetFirst(12, it); !IsNil(a); a = SelSetNext(it))
    if (EntGet(e, a)) out.push_back(e.index);
  std::sort(out.begin(), out.end());
  s.Key(kExit).Run();
  return out;
}

TEST_F(IdentifyTest, WallsAreChosenByTheirHeightsAndWidths) {
  // Three walls 2500, 2800 and 3000 high; the last one 300 wide.
  const int32_t low = AddWall(Dwg()->pen, 0, 0, 3000, 0, MmUnits(240), 0, MmUnits(2500)).index;
  const int32_t mid = AddWall(Dwg()->pen, 0, 2000, 3000, 2000, MmUnits(240), 0, MmUnits(2800)).index;
  const int32_t high = AddWall(Dwg()->pen, 0, 4000, 3000, 4000, MmUnits(300), 0, MmUnits(3000)).index;
  struct Case {
    std::initializer_list<std::pair<int, const char*>> search;
    std::vector<int32_t> want;
  } cases[] = {
      {{{11, "="}, {12, "2800"}}, {mid}},
      {{{11, ">"}, {12, "2500"}}, {mid, high}},
      {{{11, ">="}, {12, "2800"}}, {mid, high}},
      {{{11, "<"}, {12, "2800"}}, {low}},
      {{{11, "<="}, {12, "2800"}}, {low, mid}},
      {{{11, "<>"}, {12, "2800"}}, {low, high}},
      {{{11, "<"}, {12, "2500"}}, {}},
      // Both comparisons must hold.
      {{{11, ">"}, {12, "2500"}, {25, "="}, {26, "240"}}, {mid}},
      // A value without its operator asks nothing: every wall is like it.
      {{{12, "2800"}}, {low, mid, high}},
  };
  for (const Case& c : cases) {
    ScriptedSession s;
    EXPECT_EQ(ChosenLike(s, 1500, 150, Search(c.search)), c.want)
        << c.search.begin()->first << " " << c.search.begin()->second << " " << (c.search.begin() + 1)->second;
  }
}

TEST_F(IdentifyTest, RoomsAreChosenByTheirCzechAreaLabel) {
  // A room's area label text stands in field 12, as stored (the labels are
  // given in the program's code page and kept in the drawing's).
  const std::string sentence = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const std::string czech = plat::Utf8ToOem(sentence);
  std::vector<int32_t> rooms;
  for (int i = 0; i < 3; ++i) {
    TEntRec r;
    EntInit(r, VXEntPln);
    r.pln.Typ = 1;
    r.pln.pclos = 1;
    SetNil(r.pln.firstHole), SetNil(r.pln.lastHole);
    SquareVertices(r.pln.firstVert, r.pln.lastVert, float(i) * 40, 0, 16);
    ASSERT_TRUE(EntAdd(r, Dwg()->pen, DwgCurLayer()));
    ASSERT_TRUE(EntAssignCadid(r));
    LabelReplace(r.own, 2, ShortStr<80>(plat::Utf8ToAnsi(i == 1 ? sentence : "Kuchyň")), 0, TVec3{float(i) * 40 + 8, 8, 0},
                 ShortStr<8>(""), 0, 1, 0, 2);
    rooms.push_back(r.index);
  }
  // A wall beside them is no room: it is never chosen.
  AddWall(Dwg()->pen, 0, 30, 120, 30, 2);
  ScriptedSession s;
  EXPECT_EQ(ChosenLike(s, 0, 8, Search({{11, "="}, {12, czech.c_str()}})), std::vector<int32_t>{rooms[1]});
  ScriptedSession t;
  EXPECT_EQ(ChosenLike(t, 0, 8, Search({{11, "<>"}, {12, czech.c_str()}})),
            (std::vector<int32_t>{rooms[0], rooms[2]}));
  // Texts match without regard to case, Czech letters included; ordered
  // operators select no text.
  const std::string upper = plat::OemUpper(czech);
  ScriptedSession u;
  EXPECT_EQ(ChosenLike(u, 0, 8, Search({{11, "="}, {12, upper.c_str()}})), std::vector<int32_t>{rooms[1]});
  ScriptedSession v;
  EXPECT_EQ(ChosenLike(v, 0, 8, Search({{11, ">"}, {12, "A"}})), std::vector<int32_t>{});
  // "=" with nothing after it: the rooms whose label is empty.
  TEntRec bare;
  EntInit(bare, VXEntPln);
  bare.pln.Typ = 1;
  bare.pln.pclos = 1;
  SetNil(bare.pln.firstHole), SetNil(bare.pln.lastHole);
  SquareVertices(bare.pln.firstVert, bare.pln.lastVert, 160, 0, 16);
  ASSERT_TRUE(EntAdd(bare, Dwg()->pen, DwgCurLayer()));
  ASSERT_TRUE(EntAssignCadid(bare));
  ScriptedSession w;
  EXPECT_EQ(ChosenLike(w, 0, 8, Search({{11, "="}, {12, ""}})), std::vector<int32_t>{bare.index});
}

}  // namespace
