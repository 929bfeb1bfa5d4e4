// The room command through the input gate on a zone "EG" whose
// construction layer holds a room of four lines and a room of four joined
// walls: rooms made around a picked point by both boundary methods, their
// labels with the area and perimeter, the label deleted with the room when
// its placement is left, relabelling, renewal after the outline changed,
// holes, the volume flat and under a roof face, the settings blocks written
// on exit, undo; Czech link texts kept in the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/draw2d/input/contourinput.h"
#include "commands/edit2d/poly/polyedit.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/expr.h"
#include "kernel/base/measures.h"
#include "kernel/base/strings.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/waco.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF1 = 315, kF6 = 320, kF7 = 321, kF10 = 324, kSF1 = 340, kSF2 = 341, kSF5 = 344, kSF10 = 349;
constexpr float kM = 1259.8425f;  // one metre in drawing units
const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class RoomTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    if (!ExprValues) {
      ASSERT_TRUE(ExprValuesInit());
    }
    KernelGlobals->UnitFormat = 3;  // metres
    RegisterContourInput();
    TEditSettings es;
    EditSettingsDefaults(es);
    es.selMode = 1;
    ASSERT_TRUE(EditSettingsPut(es));
    TLyrRec con, rom;
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("CON"), true, con));
    ASSERT_TRUE(LyrSetWorkspace(con, 0, 2.5f * kM));
    ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("ROM"), true, rom));
    ASSERT_TRUE(LyrSetCurrent(con.own, false));
    con_ = con.own;
    rom_ = rom.own;
    // A room of lines, 4 m by 3 m, and a room of walls (axes 4 m by 3 m,
    // walls 100 wide) to the right of it.
    LineRoom(0, 0, 4 * kM, 3 * kM);
    WallRoom(6 * kM, 0, 10 * kM, 3 * kM);
  }
  void LineRoom(float x0, float y0, float x1, float y1) {
    Line(x0, y0, x1, y0, con_);
    Line(x1, y0, x1, y1, con_);
    Line(x1, y1, x0, y1, con_);
    Line(x0, y1, x0, y0, con_);
  }
  void WallRoom(float x0, float y0, float x1, float y1) {
    TEntRec w[4] = {AddWall(Dwg()->pen, x0, y0, x1, y0), AddWall(Dwg()->pen, x1, y0, x1, y1),
                    AddWall(Dwg()->pen, x1, y1, x0, y1), AddWall(Dwg()->pen, x0, y1, x0, y0)};
    const TVec3 at[4] = {{x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) {
      TEntRec& a = w[i];
      TEntRec& b = w[(i + 1) % 4];
      a = Reread(a);
      b = Reread(b);
      ASSERT_TRUE(WallJoinCorner(a, b, at[i], false));
      ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
    }
  }
  // A closed polyline on a layer (the current layer stays).
  TEntRec AddPolyline(const std::vector<TVec3>& pts, bool, const TLglAddr& layer) {
    const TLglAddr cur = DwgCurLayer();
    LyrSetCurrent(layer, false);
    TEntRec e = AddClosedPline(pts);
    LyrSetCurrent(cur, false);
    return e;
  }
  // The session's view: 10 drawing units a pixel from (-1 m, -1 m).
  static ScriptedSession* NewSession() { return new ScriptedSession(-kM, -kM, 20); }
  std::vector<TEntRec> Rooms() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Entities(rom_))
      if (e.kind == VXEntPln && e.pln.Typ == 1) out.push_back(e);
    return out;
  }
  static std::string Label(const TEntRec& room, int16_t n) {
    Str255 t;
    AtrNumberedText(room, n, t);
    return plat::OemToUtf8(StrStd(t));
  }
  static std::string AreaText(float area) {
    Str255 t;
    AreaToStr(t, area);
    return plat::OemToUtf8(StrStd(t));
  }
  TLglAddr con_, rom_;
};

TEST_F(RoomTest, ARoomOfLinesIsTracedAroundThePointAndLabelledWithItsArea) {
  const int steps = UndoStepCount();
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  ASSERT_TRUE(s->Run());
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(2781));
  s->Key(kF7).Run();  // from drawn lines
  const auto& log = s->InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), ScriptedSession::Msg(5948)), log.end());
  s->Click(2 * kM, 1.5f * kM).Key(13).Run();  // the name offered taken
  ASSERT_EQ(Rooms().size(), 1u);
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(368));  // the label is placed next
  s->Click(1.5f * kM, 1 * kM).Run();
  const TEntRec room = Rooms()[0];
  EXPECT_TRUE(LglAddrEqual(room.layer, rom_));
  float area = 0;
  ASSERT_TRUE(PlineArea(room, area, true));
  EXPECT_NEAR(std::fabs(area), 12 * kM * kM, 12 * kM * kM * 1e-4f);
  // Line 2 is the area template filled in with the area in square metres.
  const std::string line2 = Label(room, 2);
  EXPECT_NE(line2.find(" m2"), std::string::npos) << line2;  // square metres in a metric drawing
  EXPECT_NE(line2.find("Plocha"), std::string::npos) << line2;
  // Two decimals on every metric station (the label's own area format).
  EXPECT_NE(line2.find("12.00 m2"), std::string::npos) << line2;
  EXPECT_NE(line2.find("12"), std::string::npos) << line2;
  EXPECT_NE(Label(room, 3).find("14"), std::string::npos) << Label(room, 3);  // the perimeter, 14 m
  // The labels stand where they were placed: line 3 at the point, line 2 above.
  TAtrRec a3{}, a2{};
  ASSERT_TRUE(AtrFindNumbered(room, 3, a3));
  ASSERT_TRUE(AtrFindNumbered(room, 2, a2));
  // The records are packed: their fields are read into values first.
  const float x3 = a3.positn.x, y3 = a3.positn.y, y2 = a2.positn.y;
  EXPECT_NEAR(x3, 1.5f * kM, 20);  // one pixel of the session's view
  EXPECT_NEAR(y3, 1 * kM, 20);
  EXPECT_GT(y2, y3);
  s->Key(kSF10);
  EXPECT_FALSE(s->Run());
  // The settings blocks are in the drawing now, with method 2.
  TRoomSettings r;
  RoomSettingsGet(r);
  int16_t method = 0;
  std::memcpy(&method, r.b9 + 74, 2);
  EXPECT_EQ(method, 2);
  // Undo takes the label and the room away again.
  while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Rooms().empty());
}

// The room's name is asked before its label (the last name given offered
// for the next room), and the label gives the name, the area in square
// metres with two decimals on a metric station whatever its length unit,
// with the station's decimal separator, and the perimeter in the length
// unit. The line room is 4 m by 3 m: 12 m², 14 m round.
TEST_F(RoomTest, TheRoomIsNamedAndItsLabelGivesSquareMetres) {
  const struct {
    const char* station;
    int16_t unit;
    char separator;
    const char* typed;  // typed over the name offered (nullptr: the offer taken)
    const char *name, *area, *perimeter;
  } cases[] = {
      {"metres", 3, '.', "Kuchyň", "Kuchyň", "Plocha: 12.00 m2", "Obvod: 14.00 m"},
      {"millimetres, decimal comma", 7, ',', "Obývací pokoj", "Obývací pokoj", "Plocha: 12,00 m2", "Obvod: 14000 mm"},
      {"the last name offered", 7, ',', nullptr, "Obývací pokoj", "Plocha: 12,00 m2", "Obvod: 14000 mm"},
      // No name: line 1 is the room's link text (here none), as before
      // names were asked, and the next room is offered none.
      {"no name", 3, '.', "", "", "Plocha: 12.00 m2", "Obvod: 14.00 m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    KernelGlobals->UnitFormat = c.unit;
    SetLocaleDecimalSeparator(c.separator);
    std::unique_ptr<ScriptedSession> s(NewSession());
    s->Start(1109);
    ASSERT_TRUE(s->Run());
    s->Key(kF7).Run();  // from drawn lines
    s->Click(2 * kM, 1.5f * kM).Run();
    EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(9743));  // the name is asked
    if (c.typed) {
      for (int i = 0; i < 40; ++i) s->Key(8);
      if (*c.typed) s->Text(plat::Utf8ToAnsi(c.typed));
    }
    s->Key(13).Run();
    EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(368));  // then the label is placed
    s->Click(1.5f * kM, 1 * kM).Run();
    const std::vector<TEntRec> rooms = Rooms();
    ASSERT_FALSE(rooms.empty());
    const TEntRec room = rooms.back();
    EXPECT_EQ(Label(room, 1), c.name);
    EXPECT_EQ(Label(room, 2), c.area);
    EXPECT_EQ(Label(room, 3), c.perimeter);
    EXPECT_EQ(Label(room, 3).find("mm2"), std::string::npos) << Label(room, 3);
    s->Key(kSF10);
    EXPECT_FALSE(s->Run());
  }
  SetLocaleDecimalSeparator('.');
}

// A room named "Obývací pokoj", then one where Ctrl+A is typed on the name
// offered: the key ends the name step, the room stays unnamed and its label
// is placed next; nothing typed before it changes the offered name, so the
// next room is offered "Obývací pokoj" whole. Ctrl+A typed in the middle of
// a name ends it the same way.
TEST_F(RoomTest, CtrlAEndsTheRoomsNameStepAndLeavesTheRoomUnnamed) {
  KernelGlobals->UnitFormat = 3;
  const std::string living = plat::Utf8ToOem("Obývací pokoj");
  // A room up to its name (the offer checked unless `offered` is null), the
  // offer cleared and `typed` typed when `clear`, then Ctrl+A and Enter as
  // asked, and the label placed; the room's name.
  auto room = [&](const std::string* offered, bool clear, const std::string& typed, bool ctrlA, bool enter) {
    std::unique_ptr<ScriptedSession> s(NewSession());
    s->Start(1109);
    EXPECT_TRUE(s->Run());
    s->Key(kF7).Run();  // from drawn lines
    s->Click(2 * kM, 1.5f * kM).Run();
    EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(9743));
    if (offered) EXPECT_EQ(s->EditText(), *offered);
    if (clear) {
      for (int i = 0; i < 40; ++i) s->Key(8);
      s->Text(typed);
    }
    if (ctrlA) s->Key(1);
    if (enter) s->Key(13);
    s->Run();
    EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(368));  // the label is placed next
    s->Click(1.5f * kM, 1 * kM).Run();
    const std::vector<TEntRec> rooms = Rooms();
    EXPECT_FALSE(rooms.empty());
    const std::string name = rooms.empty() ? "?" : Label(rooms.back(), 1);
    s->Key(kSF10);
    EXPECT_FALSE(s->Run());
    return name;
  };
  // The first room is named so that the name is offered after it.
  EXPECT_EQ(room(nullptr, true, plat::Utf8ToAnsi("Obývací pokoj"), false, true), "Obývací pokoj");
  EXPECT_EQ(room(&living, false, "", true, false), "") << "Ctrl+A on the offered name";
  EXPECT_EQ(room(&living, true, plat::Utf8ToAnsi("Kuch"), true, false), "") << "Ctrl+A in the middle of a name";
  EXPECT_EQ(room(&living, false, "", false, true), "Obývací pokoj") << "the offer kept";
  // The next tests are offered no name, as after a room named with none.
  EXPECT_EQ(room(&living, true, "", false, true), "");
}

TEST_F(RoomTest, ARoomOfWallsFollowsTheWallSides) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF6).Run();  // from the wall sides
  s->Click(8 * kM, 120).Key(13).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  float area = 0;
  PlineArea(Rooms()[0], area, true);
  const float inner = (4 * kM - 100) * (3 * kM - 100);
  EXPECT_NEAR(std::fabs(area), inner, inner * 1e-3f);
  // Shift+F10 at the label placement deletes the new room again.
  s->Key(kSF10).Run();
  EXPECT_TRUE(Rooms().empty());
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(2781));
}

// A house of two rooms: walls round 12 m..20 m by 0..3 m and an inner wall
// at 16 m joined to the outer walls on both ends. A click on either side of
// the inner wall finds the room on that side; a click where no walls close a
// room says so.
TEST_F(RoomTest, BothRoomsBesideAnInnerWallAreFoundAndAnOpenOneIsNamed) {
  WallRoom(12 * kM, 0, 20 * kM, 3 * kM);
  TEntRec inner = AddWall(Dwg()->pen, 16 * kM, 0, 16 * kM, 3 * kM);
  for (float y : {0.0f, 3 * kM}) {
    TEntRec side;
    for (const TEntRec& e : Entities(con_))
      if (e.kind == VXEntWall && !LglAddrEqual(e.own, inner.own)) {
        TVec3 a, b;
        WaCoGetLine(e.wall.Bound, a, b);
        if (std::fabs(a.y - y) < 1 && std::fabs(b.y - y) < 1 && std::min(a.x, b.x) > 11 * kM) side = e;
      }
    ASSERT_EQ(side.kind, VXEntWall);
    inner = Reread(inner);
    ASSERT_TRUE(WallJoinTee(inner, side, TVec3{16 * kM, y, 0}, false, true));
    ASSERT_TRUE(EntUpdate(inner) && EntUpdate(side));
  }
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF6).Run();  // from the wall sides
  const float inside = (4 * kM - 100) * (3 * kM - 100);
  // Clicked beside the inner wall, within the wall pick's reach of it.
  for (float x : {16 * kM - 150, 16 * kM + 150}) {
    SCOPED_TRACE(x);
    const size_t before = Rooms().size();
    s->Click(x, 1.5f * kM).Key(13).Run();
    ASSERT_EQ(Rooms().size(), before + 1) << plat::OemToUtf8(s->Info());
    float area = 0;
    PlineArea(Rooms().back(), area, true);
    EXPECT_NEAR(std::fabs(area), inside, inside * 1e-3f);
    // Its four inner corners and nothing on the far side of the inner wall.
    const TEntRec room = Rooms().back();
    TPolyvertRec v;
    int corners = 0;
    for (TLglAddr a = room.pln.firstVert; !IsNil(a) && corners < 40 && PolyvertGet(v, a, room.pln.firstVert);
         a = v.next, ++corners)
      EXPECT_EQ(v.point.x < 16 * kM, x < 16 * kM) << v.point.x;
    EXPECT_EQ(corners, 4);
    s->Click(x < 16 * kM ? 14 * kM : 18 * kM, 0.5f * kM).Run();  // the label placed
  }
  // Far from every wall: no room, and the reason is given.
  const size_t before = Rooms().size();
  s->Click(30 * kM, 30 * kM).Run();
  EXPECT_EQ(Rooms().size(), before);
  EXPECT_EQ(plat::OemToUtf8(s->Info()).rfind("Místnost nenalezena", 0), 0u) << plat::OemToUtf8(s->Info());
  // The inner wall's junctions no longer name their partners: the walk
  // finds no way on, and the user reads that the room is not closed.
  inner = Reread(inner);
  TEntRec j;
  int guard = 0;
  for (TLglAddr a = inner.wall.firstChild; !IsNil(a) && guard < 10 && EntGet(j, a); a = j.next, ++guard)
    if (j.kind == VXEntWallJunc) {
      j.junc.Index = 99999;
      ASSERT_TRUE(EntRewrite(j));
    }
  s->Click(16 * kM + 150, 1.5f * kM).Run();
  EXPECT_EQ(Rooms().size(), before);
  EXPECT_EQ(plat::OemToUtf8(s->Info()).rfind("Místnost není uzavřena", 0), 0u) << plat::OemToUtf8(s->Info());
}

TEST_F(RoomTest, CzechLinkTextsStayInTheLabelsWhenTheRoomIsRenewed) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Click(1.5f * kM, 1 * kM).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  TEntRec room = Rooms()[0];
  // Line 1 holds the room's name (stored in the drawing's code page).
  RoomLabelPut(room.own, 1, plat::Utf8ToOem(kCzech), 0, {0, 2 * kM, 0}, "roman", 0, 1, 0, 100);
  EXPECT_EQ(Label(Get(room), 1), kCzech);
  // The outline grows by a metre: the lines of the room are drawn 5 m wide.
  for (TEntRec& e : Entities(con_))
    if (e.kind == VXEntLin) EntDelete(e);
  LineRoom(0, 0, 5 * kM, 3 * kM);
  s->Key(kSF2).Run();
  EXPECT_NE(s->Prompt().find(ScriptedSession::Msg(5918)), std::string::npos);
  ScanSetLayerSearch(false);  // the pick takes the room, not the line under it
  s->Click(0, 1.5f * kM).Run();
  room = Get(room);
  EXPECT_EQ(Label(room, 1), kCzech);
  EXPECT_NE(Label(room, 2).find("15"), std::string::npos) << Label(room, 2);
  float area = 0;
  PlineArea(room, area, true);
  EXPECT_NEAR(std::fabs(area), 15 * kM * kM, 15 * kM * kM * 1e-4f);
  EXPECT_EQ(Rooms().size(), 1u);
  s->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

TEST_F(RoomTest, APolylineInsideTheRoomBecomesAHoleAndTheAreaLabelFollows) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Click(1.5f * kM, 1 * kM).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  TEntRec room = Rooms()[0];
  // A 1 m square inside, drawn on the room layer as an ordinary polyline.
  TEntRec sq = AddPolyline({{1 * kM, 1 * kM, 0}, {2 * kM, 1 * kM, 0}, {2 * kM, 2 * kM, 0}, {1 * kM, 2 * kM, 0}},
                           true, rom_);
  s->Key(kF10).Run();
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(5889));
  s->Click(0, 1.5f * kM).Run();  // the room, on its edge
  s->Click(1 * kM, 1.5f * kM).Run();  // the square
  room = Get(room);
  float area = 0;
  PlineArea(room, area, true);
  EXPECT_NEAR(std::fabs(area), 11 * kM * kM, 11 * kM * kM * 1e-4f);
  EXPECT_EQ(s->Info(), ScriptedSession::Msg(6526));
  EXPECT_NE(Label(room, 2).find("11"), std::string::npos) << Label(room, 2);
  EXPECT_EQ(Get(sq).kind, VXEntPln);  // the ordinary polyline stays
  s->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

TEST_F(RoomTest, TheFlatVolumeIsAreaTimesHeightAndTheBodyGoesToTheVolumeLayer) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Click(1.5f * kM, 1 * kM).Run();
  s->Key(kSF5).Run();
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(5992));
  s->Key(kF1).Run();  // roof off
  EXPECT_EQ(s->Info(), ScriptedSession::Msg(5985));
  s->Click(0, 1.5f * kM).Run();
  const std::string info = s->Info();
  EXPECT_EQ(info.rfind(ScriptedSession::Msg(6028), 0), 0u) << info;
  TLyrRec vol;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("VOL"), false, vol));
  const std::vector<TEntRec> bodies = Entities(vol.own);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(bodies[0].pln.hite - bodies[0].pln.base, 2.5f * kM, 1);
  // Again with the clear switch on: still one body.
  s->Click(0, 1.5f * kM).Run();
  EXPECT_EQ(Entities(vol.own).size(), 1u);
  s->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

TEST_F(RoomTest, UnderASlopedRoofTheVolumeIsTheWedgeBelowIt) {
  // The room of lines as a polyline of its own, base 0, top 3 m.
  TEntRec room = AddPolyline({{0, 0, 0}, {4 * kM, 0, 0}, {4 * kM, 3 * kM, 0}, {0, 3 * kM, 0}}, true, rom_);
  room.pln.Typ = 1;
  room.pln.base = 0;
  room.pln.hite = 3 * kM;
  ASSERT_TRUE(EntUpdate(room));
  // A roof face over it, rising from 1 m at y = 0 to 2 m at y = 3 m.
  TLyrRec rof;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("ROF"), true, rof));
  TEntRec face;
  EntInit(face, VXEntPly);
  face.ply.npnts = 4;
  face.ply.poly[0] = {-kM, -kM, 1 * kM - kM / 3};
  face.ply.poly[1] = {5 * kM, -kM, 1 * kM - kM / 3};
  face.ply.poly[2] = {5 * kM, 4 * kM, 2 * kM + kM / 3};
  face.ply.poly[3] = {-kM, 4 * kM, 2 * kM + kM / 3};
  ASSERT_TRUE(EntAdd(face, Dwg()->pen, rof.own));
  ASSERT_TRUE(LyrSetCurrent(rom_, false));
  EXPECT_TRUE(ZoneCheck(Get(room), true, false, 0, 0));
  float volume = 0, area = 0;
  ASSERT_TRUE(ZoneVolumeRoof(true, Get(room), volume, area, 0, 0));
  const float want = 12 * kM * kM * 1.5f * kM;  // mean height 1.5 m
  EXPECT_NEAR(volume, want, want * 1e-3f);
  // The area is that of the roof over the room, sloped 1 in 3.
  const float sloped = 12 * kM * kM * std::sqrt(1 + 1.0f / 9);
  EXPECT_NEAR(area, sloped, sloped * 1e-3f);
  // A top offset of 1.25 m caps the wedge at 1.75 m: the flat prism is lower.
  ASSERT_TRUE(ZoneVolumeFlat(true, Get(room), volume, area, 0, 1.25f * kM));
  EXPECT_NEAR(volume, 12 * kM * kM * 1.75f * kM, 1e-3f * volume);
  // Heights that leave nothing are refused without the roof.
  EXPECT_FALSE(ZoneCheck(Get(room), false, false, -2 * kM, 2 * kM));
  // An empty roof layer: no volume under the roof.
  TEntRec f = Get(face);
  EntDelete(f);
  EXPECT_FALSE(ZoneVolumeRoof(true, Get(room), volume, area, 0, 0));
}

TEST_F(RoomTest, WithoutAZoneTheZoneCommandIsAskedFirst) {
  TLglAddr plain = NewLayer("PLAIN");
  ASSERT_TRUE(LyrSetCurrent(plain, false));
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  EXPECT_TRUE(s->Run());  // the zone choice waits
  EXPECT_NE(s->Prompt(), ScriptedSession::Msg(2781));
  EXPECT_TRUE(Rooms().empty());
}

TEST_F(RoomTest, ARoomEnteredPointByPointIsLabelledAndReturnsToTheInput) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(322).Run();  // F8: point by point
  EXPECT_NE(s->Prompt().find(ScriptedSession::Msg(1577)), std::string::npos) << s->Prompt();
  s->Click(0, 0).Click(2 * kM, 0).Click(2 * kM, 2 * kM).Click(0, 2 * kM).Key(kSF10).Key(13).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  float area = 0;
  PlineArea(Rooms()[0], area, true);
  EXPECT_NEAR(std::fabs(area), 4 * kM * kM, 4 * kM * kM * 1e-3f);
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(368));
  s->Click(0.5f * kM, 0.5f * kM).Run();
  EXPECT_NE(Label(Rooms()[0], 2).find("4"), std::string::npos) << Label(Rooms()[0], 2);
  s->Key(kSF10).Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

TEST_F(RoomTest, EditingMovesARoomWithItsLabelsOrFramesItsName) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Click(1.5f * kM, 1 * kM).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  TEntRec room = Rooms()[0];
  TAtrRec before{};
  ASSERT_TRUE(AtrFindNumbered(room, 2, before));
  ScanSetLayerSearch(false);
  // F9, then move (F2): the room and its labels go by the vector.
  s->Key(323).Key(316).Run();
  EXPECT_EQ(s->Info(), ScriptedSession::Msg(3140));
  s->Click(0, 1.5f * kM).Click(1 * kM, 2.5f * kM).Run();
  room = Get(room);
  TAtrRec after{};
  ASSERT_TRUE(AtrFindNumbered(room, 2, after));
  EXPECT_NEAR(after.positn.x - before.positn.x, 1 * kM, 20);
  EXPECT_NEAR(after.positn.y - before.positn.y, 1 * kM, 20);
  // Frame (F1): a rectangle around line 1 at the point, no other label.
  s->Key(315).Run();
  EXPECT_EQ(s->Info(), ScriptedSession::Msg(3139));
  s->Click(1 * kM, 2.5f * kM).Click(6 * kM, 5 * kM).Run();
  room = Get(room);
  EXPECT_TRUE(IsNil(room.pln.firstHole));
  TAtrRec a{};
  EXPECT_FALSE(AtrFindNumbered(room, 2, a));
  float area = 0;
  PlineArea(room, area, true);
  EXPECT_GT(std::fabs(area), 0);
  EXPECT_LT(std::fabs(area), 4 * kM * kM);
  s->Key(kSF10).Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

TEST_F(RoomTest, ATemplateWithoutATagIsRefused) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kSF1).Key(323).Run();  // label settings, the area template
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(5883));
  // Cleared and typed without a tag: refused, the editor comes again.
  for (int i = 0; i < 40; ++i) s->Key(8);
  s->Line("Plocha").Run();
  EXPECT_EQ(s->Info(), ScriptedSession::Msg(2166));
  s->Key(kSF10).Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
  TRoomSettings r;
  RoomSettingsGet(r);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(r.b10 + 9), r.b10[8]).find("{area:"), std::string::npos);
}

TEST_F(RoomTest, TheRoofIsCutAtOneAndTwoMetresAboveTheRoomLevel) {
  TLyrRec rof;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("ROF"), true, rof));
  // A face rising from 0 at x = 0 to 3 m at x = 3 m, 2 m deep.
  TEntRec face;
  EntInit(face, VXEntPly);
  face.ply.npnts = 4;
  face.ply.poly[0] = {0, 0, 0};
  face.ply.poly[1] = {3 * kM, 0, 3 * kM};
  face.ply.poly[2] = {3 * kM, 2 * kM, 3 * kM};
  face.ply.poly[3] = {0, 2 * kM, 0};
  ASSERT_TRUE(EntAdd(face, Dwg()->pen, rof.own));
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(343).Run();  // Shift+F4: roof cut lines
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(6037));
  s->Key(317).Run();  // F3: cut
  EXPECT_EQ(s->Info(), "2" + ScriptedSession::Msg(8974)) << s->Info();  // 2 řezné čáry vytvořeny
  TLyrRec cut;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("12M"), false, cut));
  std::vector<TEntRec> lines = Entities(cut.own);
  ASSERT_EQ(lines.size(), 2u);
  for (const TEntRec& l : lines) {
    EXPECT_EQ(l.kind, VXEntLn3);
    const float z = l.lin.pt1.z;
    EXPECT_TRUE(std::fabs(z - kM) < 1 || std::fabs(z - 2 * kM) < 1) << z;
    EXPECT_NEAR(l.lin.pt1.x, z, 1);  // the face's height is its x
    EXPECT_NEAR(std::fabs(l.lin.pt2.y - l.lin.pt1.y), 2 * kM, 1);
  }
  // Again with clearing on: still two lines.
  s->Key(317).Run();
  EXPECT_EQ(Entities(cut.own).size(), 2u);
  s->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

}  // namespace

namespace {

// The room of lines with a 1 m square hole at (1 m, 1 m), made through the
// session; the session waits in the hole step.
class RoomHoleTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    s_.reset(NewSession());
    s_->Start(1109);
    s_->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Click(1.5f * kM, 0.5f * kM).Run();
    ASSERT_EQ(Rooms().size(), 1u);
    room_ = Rooms()[0];
    square_ = AddPolyline(Square(1, 1, 2, 2), true, rom_);
    s_->Key(kF10).Click(0, 0.5f * kM).Click(1 * kM, 1.5f * kM).Run();
    ASSERT_EQ(s_->Info(), ScriptedSession::Msg(6526));
    // The square stays in the drawing; it goes so that picks find the hole alone.
    TEntRec sq = Get(square_);
    ASSERT_TRUE(EntDelete(sq));
  }
  static std::vector<TVec3> Square(float x0, float y0, float x1, float y1) {
    return {{x0 * kM, y0 * kM, 0}, {x1 * kM, y0 * kM, 0}, {x1 * kM, y1 * kM, 0}, {x0 * kM, y1 * kM, 0}};
  }
  float Area() {
    float area = 0;
    PlineArea(Get(room_), area, true);
    return std::fabs(area);
  }
  std::unique_ptr<ScriptedSession> s_;
  TEntRec room_{}, square_{};
};

TEST_F(RoomHoleTest, CandidatesThatDoNotFitAreRefusedAndTheRoomStays) {
  struct Case {
    const char* what;
    std::vector<TVec3> outline;
    TVec3 pick;
    int16_t info;
  };
  const Case cases[] = {
      {"crosses the outline", Square(3.5f, 1, 4.5f, 2), {3.5f * kM, 1.5f * kM, 0}, 6519},
      {"crosses the hole", Square(0.5f, 1.4f, 3.5f, 1.6f), {0.5f * kM, 1.5f * kM, 0}, 6519},
      {"lies in the hole", Square(1.2f, 1.2f, 1.8f, 1.8f), {1.2f * kM, 1.5f * kM, 0}, 6519},
      {"encloses the room", Square(-0.5f, -0.5f, 4.5f, 3.5f), {-0.5f * kM, 1.5f * kM, 0}, 6519},
      {"lies outside", Square(5, 5, 6, 6), {5 * kM, 5.5f * kM, 0}, 6519},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEntRec cand = AddPolyline(c.outline, true, rom_);
    const std::string before = Image();
    const int steps = UndoStepCount();
    s_->Click(c.pick.x, c.pick.y).Run();
    EXPECT_EQ(s_->Info(), ScriptedSession::Msg(c.info));
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(UndoStepCount(), steps);
    EXPECT_NEAR(Area(), 11 * kM * kM, 11 * kM * kM * 1e-4f);
    TEntRec gone = Get(cand);
    ASSERT_TRUE(EntDelete(gone));
  }
  // A copy of the hole repeats it. (A click on it would pick the room's own
  // hole edge, so the routine that refuses it is asked directly.)
  TEntRec copy = AddPolyline(Square(1, 1, 2, 2), true, rom_);
  EXPECT_EQ(PlineSameAsHole(Get(room_), copy), 5);
  TEntRec turned = AddPolyline({{2 * kM, 2 * kM, 0}, {1 * kM, 2 * kM, 0}, {1 * kM, 1 * kM, 0}, {2 * kM, 1 * kM, 0}},
                               true, rom_);
  EXPECT_EQ(PlineSameAsHole(Get(room_), turned), 5);  // from another corner
  TEntRec other = AddPolyline(Square(1, 1, 2, 2.1f), true, rom_);
  EXPECT_EQ(PlineSameAsHole(Get(room_), other), 0);
  for (TEntRec* e : {&copy, &turned, &other}) ASSERT_TRUE(EntDelete(*e));
  // A square beside the hole fits.
  AddPolyline(Square(2.5f, 1, 3, 2), true, rom_);
  s_->Click(2.5f * kM, 1.5f * kM).Run();
  EXPECT_EQ(s_->Info(), ScriptedSession::Msg(6526));
  EXPECT_NEAR(Area(), 10.5f * kM * kM, 11 * kM * kM * 1e-4f);
  s_->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s_->Run());
}

TEST_F(RoomHoleTest, AHoleIsTakenOutAgainOrReleasedWithItsLabelAndUndoGivesItBack) {
  // A labelled room inside becomes a second hole, taken in whole.
  TEntRec inner = AddPolyline(Square(2.5f, 1, 3.5f, 2), true, rom_);
  inner.pln.Typ = 1;
  inner.index = 4711;
  ASSERT_TRUE(EntUpdate(inner));
  RoomLabelPut(inner.own, 1, plat::Utf8ToOem(kCzech), 0, TVec3{2.6f * kM, 1.5f * kM, 0}, "STANDARD", 0, 1, 0, 100);
  s_->Click(2.5f * kM, 1.5f * kM).Run();
  ASSERT_EQ(Rooms().size(), 1u);  // the inner room went into the hole
  EXPECT_NEAR(Area(), 10 * kM * kM, 10 * kM * kM * 1e-4f);
  const std::string twoHoles = Image();
  const int steps = UndoStepCount();
  // F8: take out. A point far from every hole: alert and message.
  s_->Key(322).Run();
  EXPECT_EQ(s_->Prompt(), ScriptedSession::Msg(5893));
  s_->Click(0.5f * kM, 2.5f * kM).Run();
  EXPECT_EQ(s_->Info(), ScriptedSession::Msg(5870));
  EXPECT_EQ(Image(), twoHoles);
  // The plain hole is deleted.
  s_->Click(1 * kM, 1.5f * kM).Run();
  EXPECT_EQ(s_->Info(), ScriptedSession::Msg(5864));
  EXPECT_NEAR(Area(), 11 * kM * kM, 11 * kM * kM * 1e-4f);
  EXPECT_EQ(CountKind(VXEntPln), 1);
  // The labelled one becomes a room of its own again, with its CADID and label.
  s_->Click(3.5f * kM, 1.5f * kM).Run();
  EXPECT_NEAR(Area(), 12 * kM * kM, 12 * kM * kM * 1e-4f);
  const std::vector<TEntRec> rooms = Rooms();
  ASSERT_EQ(rooms.size(), 2u);
  const TEntRec& released = LglAddrEqual(rooms[0].own, room_.own) ? rooms[1] : rooms[0];
  EXPECT_EQ(released.index, 4711);
  EXPECT_EQ(Label(released, 1), kCzech);
  EXPECT_NE(Label(Get(room_), 2).find("12"), std::string::npos) << Label(Get(room_), 2);
  // Each took one undo step; undo gives both holes back exactly.
  EXPECT_EQ(UndoStepCount(), steps + 2);
  UndoBackTo(steps, twoHoles);
  // F7 goes back to adding.
  s_->Key(321).Run();
  EXPECT_NE(s_->Prompt(), ScriptedSession::Msg(5893));
  s_->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s_->Run());
}

// Shift+F10 while the label is placed takes away a room made point by point
// in this run, as one made around a point.
TEST_F(RoomTest, LeavingTheLabelOfARoomMadePointByPointTakesTheRoomAway) {
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(322).Click(0, 0).Click(2 * kM, 0).Click(2 * kM, 2 * kM).Click(0, 2 * kM).Key(kSF10).Key(13).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  ASSERT_EQ(s->Prompt(), ScriptedSession::Msg(368));
  s->Key(kSF10).Run();
  EXPECT_TRUE(Rooms().empty());
  s->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
}

// The label style keys of the label settings menu open the form of their
// kind; a confirmed form's values go into the settings and the next label.
TEST_F(RoomTest, TheLabelStyleKeysOpenTheFormOfTheirLineAndItsValuesAreUsed) {
  static std::vector<int16_t> kinds;
  static bool confirm = false;
  kinds.clear();
  RoomLabelStyleForm() = [](int16_t kind, TRoomSettings& r) {
    kinds.push_back(kind);
    TRoomLine l = RoomLineStored(r, RecordKindToLine(kind));
    l.height = 0.5f * kM;
    l.style = "ROOMLBL";
    RoomLineStore(r, RecordKindToLine(kind), l);
    return confirm;
  };
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Click(1.5f * kM, 1 * kM).Run();
  ASSERT_EQ(Rooms().size(), 1u);
  s->Key(kSF1).Run();
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(2814));
  s->Key(315).Key(317).Run();  // cancelled: nothing taken over
  confirm = true;
  s->Key(316).Run();
  EXPECT_EQ(kinds, (std::vector<int16_t>{1, 3, 2}));
  // Relabel the room: line 1 has the new height and style.
  s->Click(0, 1.5f * kM).Click(1.5f * kM, 1 * kM).Run();
  TAtrRec a1{}, a2{};
  const TEntRec room = Rooms()[0];
  ASSERT_TRUE(AtrFindNumbered(room, 1, a1));
  const float h1 = a1.txtsize;
  EXPECT_NEAR(h1, 0.5f * kM, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a1.s.font + 1), a1.s.font[0]), "ROOMLBL");
  ASSERT_TRUE(AtrFindNumbered(room, 2, a2));
  const float h2 = a2.txtsize;
  EXPECT_NE(h2, h1);  // lines 2 and 3 were cancelled
  s->Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
  // The settings went into the drawing.
  TRoomSettings r;
  RoomSettingsGet(r);
  EXPECT_NEAR(RoomLineStored(r, 1).height, 0.5f * kM, 1);
  EXPECT_NE(RoomLineStored(r, 4).style, "ROOMLBL");
  RoomLabelStyleForm() = nullptr;
}

// While the label is placed the block's outline follows the cursor; while a
// room is moved the room does, in the other edit modes line 1's frame.
TEST_F(RoomTest, TheLabelBlockAndTheEditedRoomAreDraggedWithTheCursor) {
  // Every character as wide as the text is high.
  struct SquareFont : ITextFontPort {
    int16_t FontIndex(PStr) override { return 1; }
    bool FontCharWidths(int16_t, int16_t w[256]) override {
      std::fill(w, w + 256, int16_t(10));
      return true;
    }
    bool FontGetHeights(int16_t, int16_t& h, int16_t& u) override { return h = u = 10, true; }
  } font;
  TextFontSetPort(&font);
  std::unique_ptr<ScriptedSession> s(NewSession());
  s->Start(1109);
  s->Key(kF7).Click(2 * kM, 1.5f * kM).Key(13).Run();
  ASSERT_EQ(s->Prompt(), ScriptedSession::Msg(368));
  TRoomSettings r;
  RoomSettingsGet(r);  // the defaults the command works with
  const TDragPreviewBlock& b = DragPreviewBlock();
  EXPECT_EQ(std::abs(DragState().DragMode), 108);
  ASSERT_EQ(b.count, 4);
  EXPECT_TRUE(b.closed);
  float total = 0;
  for (int n : {4, 1, 2, 3}) {
    const TRoomLine l = RoomLineValues(r, n);
    if (l.on) total += n == 3 ? l.height : l.height * l.spacing;
  }
  const TVec3 p0 = b.pts[0], p1 = b.pts[1], p2 = b.pts[2], p3 = b.pts[3];
  // As wide as the widest line, the area or the perimeter line.
  float area = 0;
  ASSERT_EQ(Rooms().size(), 1u);
  PlineArea(Rooms()[0], area, true);
  const std::string areaLine =
      TagPreviewFill(std::string(reinterpret_cast<const char*>(r.b10 + 9), r.b10[8]), true, std::fabs(area));
  float perimeter = 0;
  PlineLength(Rooms()[0], perimeter, true);
  const std::string perimeterLine =
      TagPreviewFill(std::string(reinterpret_cast<const char*>(r.b11 + 9), r.b11[8]), false, perimeter);
  const size_t widest = std::max(areaLine.size(), perimeterLine.size());
  EXPECT_NEAR(p1.x - p0.x, float(widest) * RoomLineValues(r, 2).height, 1) << areaLine << perimeterLine;
  EXPECT_NEAR(p2.y - p1.y, total, 1);
  EXPECT_NEAR(p3.y - p0.y, total, 1);
  s->Click(1.5f * kM, 1 * kM).Run();
  EXPECT_EQ(DragState().DragMode, 0);  // taken when the point was
  // F9 with move (F2): the room itself is dragged from the picked point.
  ScanSetLayerSearch(false);
  s->Key(323).Key(316).Click(0, 1.5f * kM).Run();
  EXPECT_EQ(s->Prompt(), ScriptedSession::Msg(3142));
  EXPECT_EQ(std::abs(DragState().DragMode), 101);
  const TVec3 base = b.base;
  EXPECT_NEAR(base.x, 0, 20);
  EXPECT_NEAR(base.y, 1.5f * kM, 20);
  TEntScan walk = b.scan;
  TEntRec e{};
  const TLglAddr first = ScanFirst(walk);
  ASSERT_FALSE(IsNil(first));
  EXPECT_TRUE(LglAddrEqual(first, Rooms()[0].own));
  EXPECT_TRUE(IsNil(ScanNext(e, walk)));
  // Frame (F1): line 1's frame.
  s->Key(kSF10).Key(315).Click(0, 1.5f * kM).Run();
  EXPECT_EQ(std::abs(DragState().DragMode), 108);
  TVec3 frame[4];
  RoomLineOneBox(frame, r, "", TVec3{0, 0, 0});
  for (int i = 0; i < 4; ++i) {
    const TVec3 p = b.pts[i];
    EXPECT_NEAR(p.x, frame[i].x, 1e-3) << i;
    EXPECT_NEAR(p.y, frame[i].y, 1e-3) << i;
  }
  s->Key(kSF10).Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s->Run());
  TextFontSetPort(nullptr);
}

}  // namespace
