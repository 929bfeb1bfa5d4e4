// The photo commands in scripted sessions: the point tables (items typed,
// paged, deleted, saved and read back, picked), the photo frame making the
// marker layer, standpoints and control points clicked into pictures with
// their markers, each road to the photo solver ending in its message with
// the menu still running, measuring in two pictures, the plane's point list
// full at 36, and the photo settings.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/layers.h"
#include "macro/select/fileselect.h"
#include "pictures/tests/file_answers.h"
#include "commands/database/dbcmds.h"
#include "commands/database/symcmds.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/matrix.h"
#include "pictures/cutfill.h"
#include "pictures/devicecmds.h"
#include "pictures/photo.h"
#include "pictures/photo/photocommon.h"
#include "pictures/photo/photomenu.h"
#include "pictures/picdisplay.h"
#include "pictures/picsets.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF1 = kKeyF1, kSF1 = kKeyShiftF1, kExit = 349;
const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";


class PhotoCmdTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterFileSelectCommands();
    DialogHooks().runFileDialog = &FileDialog;
    g_answers.clear();
    PictureState() = TPictureState{};
    PicturesInstall();
    PhotoTablesAlloc();
    PhotoOptions() = TPhotoOptions{};
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;  // points exactly where clicked
    ASSERT_TRUE(PutLyr(l));
  }
  void TearDown() override {
    PicturesRemove();
    DialogHooks().runFileDialog = nullptr;
    SessionFixture::TearDown();
  }
  // Two pictures side by side: slot 1 over (0,0)-(1000,800), slot 2 over
  // (2000,0)-(3000,800), both shown.
  void TwoPictures() {
    PictureSlots& t = *PictureTable();
    for (int n = 1; n <= 2; ++n) {
      SetPictureSlot(t, n, Str255("p.pof"), false, false, false, 100, 80);
      t.At(n)->used = true;
      MoveDrawingPicture(t, n, TVec3{float(2000 * (n - 1)), 0, 0}, TVec3{float(2000 * (n - 1) + 1000), 800, 0});
      PictureState().shownMask |= uint16_t(1u << n);
    }
  }
  // An item typed into the open table: Shift+F5, name, text, x, y, z.
  static void AddItem(ScriptedSession& s, const std::string& name, const std::string& text, int x, int y, int z) {
    s.Key(kSF1 + 4).Line(name).Line(text).Line(std::to_string(x)).Line(std::to_string(y)).Line(std::to_string(z));
  }
  // The entities of a kind on the marker layer; -1 without the layer.
  static int OnMarkerLayer(int16_t kind) {
    TLglAddr at;
    if (!LyrFind(Str255(ScriptedSession::Msg(kMsgMarkerLayer)), at)) return -1;
    int n = 0;
    TEntScan scan{};
    ScanInit(scan);
    scan.kind = kScanLayer;
    scan.layer = at;
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan))
      if (EntGet(e, a) && e.kind == kind) ++n;
    return n;
  }
  static int MarkerCount() { return OnMarkerLayer(VXEntMrk); }
  static int MarkerLines() { return OnMarkerLayer(VXEntLn3); }
  std::string Ansi(const std::string& utf8Leaf) { return plat::Utf8ToAnsi(dir_.string() + "/" + utf8Leaf); }
};

TEST_F(PhotoCmdTest, StandpointTableTakesItemsKeepsCzechTextThroughItsFileAndPages) {
  const std::string file = Ansi("stanoviska ďábelská.sta");
  g_answers = {file, file};
  ScriptedSession s;
  s.Start(kCmdStandpointTable);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4101, 8));
  AddItem(s, "DLOUHEJMENO", plat::Utf8ToAnsi(kCzech), 100, -200, 300);
  ASSERT_TRUE(s.Run());
  ASSERT_EQ(PhotoTables().standpointCount, 1);
  const PointTableItem& it = PhotoTables().standpoints[0];
  EXPECT_EQ(it.name.str(), "DLOUHEJM");  // the editor stops at 8 characters
  // Typed text is held in the kernel's code page.
  EXPECT_EQ(it.text.str(), plat::Utf8ToOem(kCzech));
  const float x = it.x, y = it.y, z = it.z;  // typed in the drawing's length unit
  EXPECT_FLOAT_EQ(y, -2 * x);
  EXPECT_FLOAT_EQ(z, 3 * x);
  EXPECT_EQ(s.KeyLabel(1), "DLOUHEJM");

  // Saved, emptied, read back.
  ASSERT_TRUE(s.Key(kSF1 + 8).Run());
  ASSERT_TRUE(std::filesystem::exists(dir_ / std::filesystem::u8path("stanoviska ďábelská.sta")));
  ASSERT_TRUE(s.Key(kSF1 + 5).Key(kF1).Key(kExit).Run());
  EXPECT_EQ(PhotoTables().standpointCount, 0);
  ASSERT_TRUE(s.Key(kSF1 + 7).Run());
  ASSERT_EQ(PhotoTables().standpointCount, 1);
  EXPECT_EQ(PhotoTables().standpoints[0].text.str(), plat::Utf8ToOem(kCzech));
  const float z2 = PhotoTables().standpoints[0].z;
  EXPECT_FLOAT_EQ(z2, z);

  // Ten items: no next page; eleven: the second page holds item 11 alone.
  for (int i = 2; i <= 10; ++i) AddItem(s, "S" + std::to_string(i), "t", i, 0, 0);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(13), "");
  AddItem(s, "S11", "t", 11, 0, 0);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.KeyLabel(13), "");
  EXPECT_EQ(s.KeyLabel(12), "");  // no previous page on the first
  ASSERT_TRUE(s.Key(kSF1 + 2).Run());
  EXPECT_EQ(s.KeyLabel(1), "S11");
  EXPECT_EQ(s.KeyLabel(2), "");
  // Deleting the page's last item leaves the page in place, empty.
  ASSERT_TRUE(s.Key(kSF1 + 5).Key(kF1).Run());
  EXPECT_EQ(PhotoTables().standpointCount, 10);
  EXPECT_EQ(s.KeyLabel(1), "");
  EXPECT_FALSE(s.Key(kExit).Key(kExit).Run());
}

TEST_F(PhotoCmdTest, TableInPickModeHandsTheItemBack) {
  PhotoTables().controlCount = 1;
  PhotoTables().controls[0].name = ShortStr<8>("V1");
  PhotoTables().controls[0].x = 5, PhotoTables().controls[0].y = 6, PhotoTables().controls[0].z = 7;
  TPointTableArgRec rec{1, 0, 0, 0, 9};
  ScriptedSession s;
  s.Start(kCmdControlPointTable, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2005));
  EXPECT_FALSE(s.Key(kF1 + 1).Key(kF1).Run());  // F2 has no item
  const float x = rec.x, z = rec.z;
  EXPECT_EQ(rec.answer, 0);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(z, 7);
}

TEST_F(PhotoCmdTest, PhotoMenuRunsFrameControlPointsAndSolverMessage) {
  TwoPictures();
  PhotoTables().standpointCount = 1;
  PhotoTables().standpoints[0].name = ShortStr<8>("ST");
  PhotoTables().standpoints[0].x = 500, PhotoTables().standpoints[0].y = -3000;
  PhotoTables().controlCount = 4;
  for (int i = 0; i < 4; ++i) {
    PhotoTables().controls[size_t(i)].name = ShortStr<8>("V" + std::to_string(i + 1));
    PhotoTables().controls[size_t(i)].x = float(100 * i), PhotoTables().controls[size_t(i)].z = 50;
  }
  ScriptedSession s;
  s.Start(kCmdPhotoMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3999, 8));
  EXPECT_EQ(s.KeyLabel(5), "");  // no marker layer yet: no control points, measuring, constructions
  EXPECT_EQ(s.KeyLabel(6), "");

  // The frame: 1000 x 800 about the origin; it makes the marker layer.
  ASSERT_TRUE(s.Key(kF1).Key(kF1).Line("0").Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(121));
  ASSERT_TRUE(s.Line("1000").Line("800").Run());
  EXPECT_EQ(MarkerLines(), 4);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3999, 8));
  EXPECT_NE(s.KeyLabel(5), "");
  // Run twice, the frame is replaced.
  ASSERT_TRUE(s.Key(kF1).Key(kF1).Line("500").Line("400").Run());
  EXPECT_EQ(MarkerLines(), 4);

  // F5: the control points. The standpoint of picture 1 from its table.
  ASSERT_TRUE(s.Key(kF1 + 4).Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4103, 8));
  ASSERT_TRUE(s.Key(kF1).Key(kF1).Click(1500, 400).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(kMsgOutsidePictures));
  ASSERT_TRUE(s.Click(500, 400).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2009));
  EXPECT_TRUE(PictureTable()->At(1)->standpointGiven);
  EXPECT_EQ(MarkerCount(), 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1996));  // straight back to the table
  ASSERT_TRUE(s.Key(kExit).Run());

  // Control point V1 clicked in both pictures: one marker.
  ASSERT_TRUE(s.Key(kF1 + 1).Key(kF1).Click(100, 100).Click(2100, 100).Run());
  EXPECT_EQ(PictureTable()->At(1)->controlCount, 1);
  EXPECT_EQ(PictureTable()->At(2)->controlCount, 1);
  EXPECT_EQ(MarkerCount(), 2);
  // F1 removes picture 1's last control point; its marker stays for picture 2.
  ASSERT_TRUE(s.Key(kF1).Click(100, 100).Run());
  EXPECT_EQ(PictureTable()->At(1)->controlCount, 0);
  EXPECT_EQ(MarkerCount(), 2);
  ASSERT_TRUE(s.Key(kExit).Key(kExit).Key(kExit).Run());

  // Solving: picture 1 has too few control points.
  ASSERT_TRUE(s.Key(kF1 + 4).Run());
  EXPECT_EQ(s.Info(), PhotoMsgWith(kMsgTooFewPoints, "1"));
  // Three more points in picture 1: it reaches the solver, which is not there.
  // (A key in the click goes back to the table, Shift+F10 there to the menu.)
  s.Key(kF1 + 1);
  for (int i = 0; i < 4; ++i) s.Key(int16_t(kF1 + i)).Click(float(100 + 100 * i), 200).Key(kExit);
  ASSERT_TRUE(s.Key(kExit).Key(kF1 + 4).Run());
  EXPECT_EQ(PictureTable()->At(1)->controlCount, 4);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(kMsgSolverMissing));
  // The control-point command ended; the photo menu goes on and runs the next command.
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3999, 8));
  EXPECT_TRUE(s.ErrorBoxes().empty());
  ASSERT_TRUE(s.Key(kF1 + 1).Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4101, 8));
  ASSERT_TRUE(s.Key(kExit).Run());
  EXPECT_FALSE(s.Key(kExit).Run());
}

TEST_F(PhotoCmdTest, MeasuringInTwoPicturesReachesTheSolverMessage) {
  TwoPictures();
  TLyrRec l{};
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  std::string name = ScriptedSession::Msg(kMsgMarkerLayer);
  name.resize(8, ' ');
  std::memcpy(l.name, name.data(), 8);
  ASSERT_TRUE(PutLyr(l));
  ScriptedSession s;
  s.Start(kCmdPhotoMenu);
  ASSERT_TRUE(s.Key(kF1 + 5).Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4077, 8));
  // Two pictures shown: several-picture mode; the first prompt of kind 11.
  EXPECT_EQ(s.Prompt(), ScriptedSession::Trim(ScriptedSession::Msg(2421) + ScriptedSession::Msg(2190)));
  ASSERT_TRUE(s.Key(kF1).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2426));  // no point measured yet
  ASSERT_TRUE(s.Click(300, 300).Click(400, 300).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1971));  // picture 1 twice: the first click kept
  ASSERT_TRUE(s.Click(2300, 300).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(kMsgSolverMissing));
  // Measuring goes on; Shift+F5 to one picture, Shift+F6 opens the plane.
  ASSERT_TRUE(s.Key(kSF1 + 4).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2581));
  ASSERT_TRUE(s.Click(300, 300).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2573));  // picture 1 has no plane
  ASSERT_TRUE(s.Key(kSF1 + 5).Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4305, 8));
  ASSERT_TRUE(s.Key(kExit).Key(kExit).Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3999, 8));
  EXPECT_FALSE(s.Key(kExit).Run());
}

TEST_F(PhotoCmdTest, PlaneListRefusesA37thPoint) {
  TwoPictures();
  PhotoTables().controlCount = 1;
  PhotoTables().controls[0].name = ShortStr<8>("V1");
  TPlaneArgRec rec{int16_t(PictureState().shownMask)};
  ScriptedSession s;
  s.Start(kCmdPicturePlane, &rec);
  ASSERT_TRUE(s.Key(kF1).Run());
  for (int i = 0; i < 36; ++i) s.Key(kF1).Click(float(10 + i * 20), 100);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.Info(), ScriptedSession::Msg(8585));
  // A point in the other picture is refused as such.
  ASSERT_TRUE(s.Key(kF1).Click(2100, 100).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2568));
  ASSERT_TRUE(s.Click(500, 500).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8585));
  // Leaving the table with the list full reaches the plane fit's message.
  EXPECT_FALSE(s.Key(kExit).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(kMsgSolverMissing));
}

TEST_F(PhotoCmdTest, SettingsSwitchOptionsAndSaveTheFile) {
  const std::string file = Ansi("barvy.fot");
  g_answers = {file};
  ScriptedSession s;
  s.Start(kCmdPhotoSettings);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Key(kSF1 + 1).Key(kSF1 + 7).Key(kSF1 + 8).Run());
  EXPECT_EQ(PhotoOptions().quickViewMask, 2);
  EXPECT_EQ(PhotoOptions().rounding, 2);
  EXPECT_TRUE(PhotoOptions().unitLine);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2793));
  ASSERT_TRUE(s.Key(kSF1 + 5).Key(kSF1 + 5).Run());
  EXPECT_EQ(PhotoOptions().rounding, 0);  // no toggle back
  PhotoSettings().value[3] = 12;
  ASSERT_TRUE(s.Key(kF1 + 6).Run());
  ASSERT_TRUE(std::filesystem::exists(dir_ / "barvy.fot"));
  EXPECT_EQ(PhotoSettings().name.str(), "barvy");
  TPhotoSettings back;
  ASSERT_TRUE(ReadPhotoSettingsFile(file, back));
  EXPECT_EQ(back.value[3], 12);
  SetPhotoUnitLine(false);
}

// The options go with the drawing: written with its header, read back on
// opening; a damaged block or none gives the defaults, not the options of
// the drawing opened before.
TEST_F(PhotoCmdTest, OptionsAreKeptWithTheDrawing) {
  PhotoOptionsKeep();
  TPhotoOptions& o = PhotoOptions();
  o.quickViewMask = 5, o.rounding = 1, o.polygonMode = 3, o.arcMode = 2, o.surfaceOption = 1, o.heightSwitch = 1;
  o.height = 2750.5f;
  o.placeFlags = kPlaceScaled | kPlaceUpright;
  PictureFillColour() = 1;
  SetPhotoUnitLine(true);
  DwgKeptPut(*Dwg());
  PhotoOptions() = TPhotoOptions{};
  PictureFillColour() = 0;
  SetPhotoUnitLine(false);
  DwgKeptGet(*Dwg());
  EXPECT_EQ(int(PhotoOptions().placeFlags), kPlaceScaled | kPlaceUpright);
  EXPECT_EQ(int(PictureFillColour()), 1);
  EXPECT_EQ(int(PhotoOptions().quickViewMask), 5);
  EXPECT_EQ(PhotoOptions().rounding, 1);
  EXPECT_EQ(PhotoOptions().polygonMode, 3);
  EXPECT_EQ(PhotoOptions().arcMode, 2);
  EXPECT_EQ(int(PhotoOptions().surfaceOption), 1);
  EXPECT_EQ(int(PhotoOptions().heightSwitch), 1);
  EXPECT_FLOAT_EQ(PhotoOptions().height, 2750.5f);
  EXPECT_TRUE(PhotoOptions().unitLine);
  EXPECT_EQ(FileUnitType(), 3);  // metres

  uint8_t raw[16];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kPhotoOptionsBlock, raw, sizeof raw, version));
  const int16_t badRounding = 9, badArc = -1;
  std::memcpy(raw + 1, &badRounding, 2);
  std::memcpy(raw + 6, &badArc, 2);
  ASSERT_TRUE(IdBlockPut(kPhotoOptionsBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(PhotoOptions().rounding, 0);
  EXPECT_EQ(PhotoOptions().arcMode, 0);
  EXPECT_EQ(PhotoOptions().polygonMode, 3);
  ASSERT_TRUE(IdBlockPut(kPhotoOptionsBlock, raw, sizeof raw, 2));  // a version this program does not know
  DwgKeptGet(*Dwg());
  EXPECT_EQ(PhotoOptions().polygonMode, 0);
  EXPECT_EQ(int(PictureFillColour()), 0);
  EXPECT_FALSE(PhotoOptions().unitLine);
  EXPECT_EQ(FileUnitType(), -1);
}

}  // namespace

namespace {

// One picture with a plane: its picture points map straight onto the plane
// z = 40 (identity transform, scale 1).
class PhotoConstructTest : public PhotoCmdTest {
 protected:
  void SetUp() override {
    PhotoCmdTest::SetUp();
    TwoPictures();
    PictureState().shownMask = uint16_t(1u << 1);
    PictureSlot& p = *PictureTable()->At(1);
    p.planeGiven = true;
    p.solveAxis = 3;
    const float plane[4] = {0, 0, 1, 40}, proj[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    std::copy(plane, plane + 4, p.plane);
    std::copy(proj, proj + 8, p.projective);
    PhotoScale() = 1;
  }
  // The entities of a kind on the current layer.
  static std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    TEntScan scan{};
    ScanInit(scan);
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan))
      if (EntGet(e, a) && e.kind == kind) out.push_back(e);
    return out;
  }
};

TEST_F(PhotoConstructTest, LinePolygonAndSurfaceFromMeasuredPoints) {
  uint8_t mask = uint8_t(PictureState().shownMask), single = 0;
  TPhotoConstructArgRec rec{&mask, &single};
  ScriptedSession s;
  s.Start(kCmdPhotoConstruct, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4100, 8));
  // F2 a line: two clicks in the picture give a 3D line on the plane and a
  // line between the clicks in the picture.
  ASSERT_TRUE(s.Key(kF1 + 1).Click(100, 100).Run());
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(2207)), std::string::npos);  // the point's text
  ASSERT_TRUE(s.Click(300, 100).Run());
  auto lines3 = OfKind(VXEntLn3);
  ASSERT_EQ(lines3.size(), 1u);
  const TVec3 a = lines3[0].lin.pt1, b = lines3[0].lin.pt2;
  EXPECT_FLOAT_EQ(a.x, 100);
  EXPECT_FLOAT_EQ(b.x, 300);
  EXPECT_FLOAT_EQ(b.z, 40);
  EXPECT_EQ(OfKind(VXEntLin).size(), 1u);
  // A click outside the pictures is asked again.
  ASSERT_TRUE(s.Click(1500, 100).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(kMsgOutsidePictures));

  // F3 a polygon: with two points the exit key finishes it, which builds
  // nothing and leaves no temporary line.
  ASSERT_TRUE(s.Key(kExit).Key(kF1 + 2).Click(100, 300).Click(300, 300).Key(kExit).Run());
  EXPECT_EQ(OfKind(VXEntLn3).size(), 1u);
  EXPECT_TRUE(OfKind(VXEntPly).empty());
  // Three points and the exit key: a polygon of three points on the plane,
  // and its outline in the picture.
  ASSERT_TRUE(s.Click(100, 300).Click(300, 300).Click(300, 500).Key(kExit).Run());
  auto polys = OfKind(VXEntPly);
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[0].ply.npnts, 3);
  const float z0 = polys[0].ply.poly[0].z, z1 = polys[1].ply.poly[0].z;
  EXPECT_FLOAT_EQ(z0 + z1, 40);
  EXPECT_EQ(OfKind(VXEntLn3).size(), 1u);  // the temporary lines are gone

  // F6 a surface: F3 fixes its height, three points and the exit key make a slab.
  ASSERT_TRUE(s.Key(kExit).Key(kF1 + 5).Key(kF1 + 2).Line("250").Run());
  EXPECT_EQ(PhotoOptions().heightSwitch, 1);
  ASSERT_TRUE(s.Click(100, 300).Click(300, 300).Click(300, 500).Key(kExit).Run());
  EXPECT_EQ(OfKind(VXEntSlb).size(), 1u);
  EXPECT_FALSE(s.Key(kExit).Key(kExit).Run());
  EXPECT_EQ(single, 1);  // one picture shown: single-picture mode, written back
}

TEST_F(PhotoConstructTest, PolygonToThePictureSolverNamesWhatIsMissing) {
  uint8_t mask = uint8_t(PictureState().shownMask), single = 1;
  TPhotoConstructArgRec rec{&mask, &single};
  ScriptedSession s;
  s.Start(kCmdPhotoConstruct, &rec);
  // Polygon mode 1 hands the polygon to the picture solver.
  ASSERT_TRUE(s.Key(kF1 + 2).Key(kF1).Click(100, 300).Click(300, 300).Click(300, 500).Key(kExit).Run());
  EXPECT_EQ(PhotoOptions().polygonMode, 1);
  EXPECT_NE(std::find(s.InfoLog().begin(), s.InfoLog().end(), ScriptedSession::Msg(kMsgSolverMissing)),
            s.InfoLog().end());
  EXPECT_TRUE(s.ErrorBoxes().empty());
  // The command goes on: a line still works.
  ASSERT_TRUE(s.Key(kExit).Key(kF1 + 1).Click(100, 100).Click(300, 100).Run());
  EXPECT_EQ(OfKind(VXEntLn3).size(), 1u);
}

// F7 a symbol by three points: the third click's plane and the scale key
// decide how the picked symbol lies; the placement keys are options kept
// with the drawing, and the exit key in the pick starts the kind again.
TEST_F(PhotoConstructTest, SymbolPlacedByThreeMeasuredPoints) {
  RegisterSymbolCommands();
  TSymRec sym;
  ASSERT_TRUE(SymAppend(ShortStr<63>(Ansi(kCzech).substr(0, 20)), sym));
  TEntRec body;
  EntInit(body, VXEntLin);
  body.lin.pt1 = {0, 0, 0};
  body.lin.pt2 = {50, 0, 0};
  ASSERT_TRUE(SymAddEnt(sym, body, TVec3{0, 0, 0}, TVec3{50, 0, 0}));
  ASSERT_TRUE(SymGet(sym, sym.own));
  TEntRec shown;
  ASSERT_TRUE(SymPlaceInstance(sym, TVec3{1500, 1500, 0}, shown));

  uint8_t mask = uint8_t(PictureState().shownMask), single = 1;
  TPhotoConstructArgRec rec{&mask, &single};
  ScriptedSession s;
  s.Start(kCmdPhotoConstruct, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.KeyLabel(7).find(ScriptedSession::Msg(4160, 8)), std::string::npos);
  // Upright and scaled: the symbol's x axis along the first two points, its
  // z axis towards the third, its 50-unit width stretched to 200.
  ASSERT_TRUE(s.Key(kF1 + 6).Key(kF1 + 4).Key(kF1 + 1).Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4160, 8));
  EXPECT_EQ(int(PhotoOptions().placeFlags), kPlaceUpright | kPlaceScaled);
  ASSERT_TRUE(s.Click(100, 100).Click(300, 100).Click(100, 300).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2384));
  // The exit key instead of a symbol: nothing placed, three points again.
  ASSERT_TRUE(s.Key(kExit).Run());
  EXPECT_EQ(OfKind(VXEntSym).size(), 1u);
  ASSERT_TRUE(s.Click(100, 100).Click(300, 100).Click(100, 300).Click(1500, 1500).Run());
  auto syms = OfKind(VXEntSym);
  ASSERT_EQ(syms.size(), 2u);
  const TEntRec& placed = LglAddrEqual(syms[0].own, shown.own) ? syms[1] : syms[0];
  EXPECT_EQ(StrStd(placed.sym.symname), StrStd(sym.name));
  TVec3 o{0, 0, 0}, x{50, 0, 0}, z{0, 0, 1};
  TVec3 po = o, px = x, pz = z;
  MatrixTransformCopy(po, placed.sym.modmat);
  MatrixTransformCopy(px, placed.sym.modmat);
  MatrixTransformCopy(pz, placed.sym.modmat);
  EXPECT_NEAR(po.x, 100, 1e-3);
  EXPECT_NEAR(po.z, 40, 1e-3);
  EXPECT_NEAR(px.x, 300, 1e-3);  // width 50 spans the 200 between the points
  EXPECT_NEAR(pz.y - po.y, 4, 1e-3);  // upright: z goes towards the third point, scaled by 4
  // Leaving the kind and the menu ends the command.
  EXPECT_FALSE(s.Key(kExit).Key(kExit).Run());
}

}  // namespace

namespace {

// The optional devices: each stops at its first device request, naming the
// missing driver; the command loop goes on.
TEST_F(PhotoCmdTest, DeviceCommandsNameTheMissingDriverAndEnd) {
  ScriptedSession s;
  s.Start(kCmdBirdEyeDevice);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8592));
  EXPECT_TRUE(s.ErrorBoxes().empty());

  s.Start(kCmdPhotoDevice);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5827));
  EXPECT_EQ(s.KeyLabel(2), "");  // closed: no close or request keys
  ASSERT_TRUE(s.Key(kSF1 + 4).Run());
  EXPECT_EQ(PhotoDevice()->option, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5773));
  KernelGlobals->PointInputDefault = 1;
  ASSERT_TRUE(s.Key(kF1).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5824));
  KernelGlobals->PointInputDefault = 3;
  EXPECT_FALSE(s.Key(kF1).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8592));
  EXPECT_TRUE(s.ErrorBoxes().empty());
  // Another command runs after it.
  s.Start(kCmdPhotoSettings);
  EXPECT_TRUE(s.Run());
  PhotoDeviceFree();
}

}  // namespace

namespace {

// F9 of the photo menu loads a description file: each picture gets its
// markers, and the report names the first picture that cannot be solved.
TEST_F(PhotoCmdTest, LoadedDescriptionReportsWhatThePicturesLack) {
  image::TRaster r;
  image::Allocate(r, 10, 8, 8);
  const std::string pof = (dir_ / "fotka.pof").string();
  ASSERT_EQ(pof::PofWriteFile(pof, r), image::kOk);
  TwoPictures();
  PictureSlots& t = *PictureTable();
  for (int n = 1; n <= 2; ++n) t.At(n)->fileName = Str255(plat::Utf8ToAnsi(pof));
  SetPhotoStandpoint(t, 1, TVec3{10, 20, 30});
  AddControlPoint(t, 1, 0, 0, TVec3{1, 2, 3}, TVec3{100, 100, 0});
  AddControlPoint(t, 1, 0, 0, TVec3{4, 5, 6}, TVec3{200, 100, 0});
  const std::string set = Ansi("popis ódy.pic");
  ASSERT_TRUE(WritePictureSet(t, set));
  PictureSlotsReset(t);
  TLyrRec l{};
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  std::string name = ScriptedSession::Msg(kMsgMarkerLayer);
  name.resize(8, ' ');
  std::memcpy(l.name, name.data(), 8);
  ASSERT_TRUE(PutLyr(l));
  g_answers = {set};
  const uint16_t before = PictureState().shownMask;
  ScriptedSession s;
  s.Start(kCmdPhotoMenu);
  ASSERT_TRUE(s.Key(kF1 + 8).Run());
  ASSERT_TRUE(t.At(1)->used);
  EXPECT_EQ(t.At(1)->controlCount, 2);
  // Picture 1 has too few control points, picture 2 no standpoint: the
  // report ends with the second, and neither is shown for measuring.
  EXPECT_EQ(s.Info(), PhotoMsgWith(kMsgNoStandpoint, "2"));
  EXPECT_EQ(MarkerCount(), 3);  // the standpoint and the two control points
  EXPECT_EQ(PictureState().shownMask & 6, 0);
  EXPECT_NE(before & 6, 0);
  EXPECT_FALSE(s.Key(kExit).Run());
}

}  // namespace
