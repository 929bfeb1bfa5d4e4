// Polygon cut and fill of POF pictures: a rectangle and a triangle cut out
// of palette and packed pictures, a fill into a copy, a cut onto its own
// source, a target that cannot be written and a break leaving every file
// whole; the picked slot; command 3005 in a scripted session.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/layers.h"
#include "macro/select/fileselect.h"
#include "pictures/tests/file_answers.h"
#include "kernel/database/save.h"
#include "pictures/cutfill.h"
#include "pictures/picdisplay.h"
#include "pictures/pixmenu.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

namespace {

// A 10 x 8 picture over the drawing rectangle (0,0)-(100,80): ten drawing
// units a pixel. Pixel (c, r) from 1, rows from the top, holds 10 r + c in
// palette form, or bit (c + r) & 1 packed.
class CutFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slot_.used = true;
    slot_.lowerLeft = TVec3{0, 0, 0};
    slot_.upperRight = TVec3{100, 80, 0};
  }
  std::string Write(const std::string& utf8Leaf, bool packed) {
    image::TRaster r;
    image::Allocate(r, 10, 8, 8);
    for (int row = 1; row <= 8; ++row)
      for (int c = 1; c <= 10; ++c)
        r.pixels[size_t((row - 1) * r.width + c - 1)] = uint8_t(packed ? (c + row) & 1 : 10 * row + c);
    r.monochrome = packed;
    if (!packed)
      for (int i = 0; i < 256; ++i) r.palette[size_t(3 * i)] = uint8_t(i);
    std::vector<uint8_t> v;
    EXPECT_EQ(pof::PofWrite(r, v), image::kOk);
    const auto p = Root() / std::filesystem::u8path(utf8Leaf);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    return plat::Utf8ToAnsi(p.string());
  }
  static std::vector<uint8_t> Bytes(const std::string& ansi) {
    std::vector<uint8_t> v;
    image::ReadWholeFile(plat::AnsiToUtf8(ansi), v);
    return v;
  }
  // Pixel (c, r) of a POF's bytes.
  static int Pixel(const std::vector<uint8_t>& v, int c, int r) {
    pof::TPofInfo info;
    if (pof::PofCheck(v.data(), int64_t(v.size()), info) != image::kOk) return -1;
    const int64_t at = info.dataOffset + int64_t(r - 1) * info.RowBytes() + (info.packed ? (c - 1) / 8 : c - 1);
    return info.packed ? v[size_t(at)] >> (7 - (c - 1) % 8) & 1 : v[size_t(at)];
  }
  static int Width(const std::vector<uint8_t>& v) { return v.size() >= 2 ? v[0] | v[1] << 8 : 0; }
  static int Height(const std::vector<uint8_t>& v) { return v.size() >= 4 ? v[2] | v[3] << 8 : 0; }
  bool NoTempFiles() const {
    for (auto& e : std::filesystem::directory_iterator(Root()))
      if (e.path().filename().string().find("tmp") != std::string::npos) return false;
    return true;
  }

  std::filesystem::path Root() const { return std::filesystem::path(tmp_.path()); }
  TestTempDir tmp_;
  PictureSlot slot_;
};

// Pixels 3..6 of rows 2..4: x 20..60, y from the top 1..4, so 40..70 up.
const TVec3 kRect[4] = {{20, 40, 0}, {60, 40, 0}, {60, 70, 0}, {20, 70, 0}};

TEST_F(CutFillTest, RectangleCutKeepsItsPixelsAndPalette) {
  const std::string src = Write("zdroj ďábelský.pof", false), dst = Write("výřez.pof", false);
  ASSERT_EQ(PofPolygonCutFill(src, slot_, dst, true, 0, 4, kRect), kCutFillOk);
  const auto out = Bytes(dst), in = Bytes(src);
  ASSERT_EQ(Width(out), 4);
  ASSERT_EQ(Height(out), 3);
  ASSERT_EQ(out.size(), 4u * 3u + 772u);
  EXPECT_TRUE(std::equal(in.begin() + 4, in.begin() + 772, out.begin() + 4));  // the palette
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(Pixel(out, c, r), 10 * (r + 1) + c + 2) << c << "," << r;
  EXPECT_TRUE(NoTempFiles());
}

TEST_F(CutFillTest, TriangleCutFillsOutsideAndFillPaintsInsideOfACopy) {
  // A right triangle over columns 1..8 and rows 1..8: its lower-left half
  // (pixel centres with c - 0.5 < r - 0.5... below the diagonal).
  const TVec3 tri[3] = {{0, 80, 0}, {0, 0, 0}, {80, 0, 0}};
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "palette");
    const std::string src = Write("a.pof", packed), dst = Write("b.pof", packed);
    ASSERT_EQ(PofPolygonCutFill(src, slot_, dst, true, 1, 3, tri), kCutFillOk);
    const auto cut = Bytes(dst);
    ASSERT_EQ(Width(cut), 8);
    ASSERT_EQ(Height(cut), 8);
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 8; ++c) {
        const bool inside = c < r;  // the centre (c - 0.5, r - 0.5) lies below the diagonal
        const int kept = packed ? (c + r) & 1 : 10 * r + c;
        EXPECT_EQ(Pixel(cut, c, r), inside ? kept : 1) << c << "," << r;
      }
    const std::string filled = Write("c.pof", packed);
    ASSERT_EQ(PofPolygonCutFill(src, slot_, filled, false, 0, 3, tri), kCutFillOk);
    const auto f = Bytes(filled);
    ASSERT_EQ(f.size(), Bytes(src).size());
    for (int r = 1; r <= 8; ++r)
      for (int c = 1; c <= 10; ++c) {
        const int kept = packed ? (c + r) & 1 : 10 * r + c;
        EXPECT_EQ(Pixel(f, c, r), c < r ? 0 : kept) << c << "," << r;
      }
    EXPECT_EQ(Bytes(src), Bytes(Write("d.pof", packed)));  // the source untouched
  }
}

TEST_F(CutFillTest, CutOntoItsOwnSourceReplacesItThroughAFileBesideIt) {
  const std::string src = Write("sám.pof", false);
  ASSERT_EQ(PofPolygonCutFill(src, slot_, src, true, 0, 4, kRect), kCutFillOk);
  const auto out = Bytes(src);
  EXPECT_EQ(Width(out), 4);
  EXPECT_EQ(Pixel(out, 1, 1), 23);
  EXPECT_TRUE(NoTempFiles());
}

TEST_F(CutFillTest, FailedWriteOrBreakLeavesEveryFileWhole) {
  const std::string src = Write("src.pof", false);
  const auto before = Bytes(src);
  // The target's name is taken by a folder: the rename over it fails.
  const auto folder = Root() / "cíl.pof";
  std::filesystem::create_directory(folder);
  std::ofstream(folder / "inside") << "x";
  EXPECT_EQ(PofPolygonCutFill(src, slot_, plat::Utf8ToAnsi(folder.string()), true, 0, 4, kRect),
            kCutFillFileError);
  EXPECT_EQ(Bytes(src), before);
  EXPECT_TRUE(NoTempFiles());
  // A break during the rows: nothing written, the source whole even when it is the target.
  static int polls;
  polls = 0;
  auto breakSecond = []() -> int16_t { return int16_t(++polls >= 2 ? 1 : 0); };
  EXPECT_EQ(PofPolygonCutFill(src, slot_, src, false, 0, 4, kRect, breakSecond), kCutFillBreak);
  EXPECT_EQ(Bytes(src), before);
  const std::string fresh = plat::Utf8ToAnsi((Root() / "nový.pof").string());
  polls = 0;
  EXPECT_EQ(PofPolygonCutFill(src, slot_, fresh, true, 0, 4, kRect, breakSecond), kCutFillBreak);
  EXPECT_FALSE(std::filesystem::exists(Root() / std::filesystem::u8path("nový.pof")));
  // Not a POF, and a polygon beside the picture.
  EXPECT_NE(PofPolygonCutFill(plat::Utf8ToAnsi((Root() / "inside").string()), slot_, fresh, true, 0, 4, kRect),
            kCutFillOk);
  const TVec3 away[3] = {{200, 200, 0}, {300, 200, 0}, {300, 300, 0}};
  EXPECT_EQ(PofPolygonCutFill(src, slot_, fresh, true, 0, 3, away), kCutFillFileError);
  EXPECT_TRUE(NoTempFiles());
}

TEST_F(CutFillTest, FindsThePictureThePolygonTouches) {
  PictureSlots t;
  t.slot[2].used = true;
  t.slot[2].lowerLeft = TVec3{1000, 0, 0};
  t.slot[2].upperRight = TVec3{2000, 1000, 0};
  struct Case {
    const char* what;
    std::vector<TVec3> poly;
    int slot;
  } cases[] = {
      {"a point inside", {{1500, 500, 0}, {3000, 500, 0}, {3000, 900, 0}}, 3},
      {"an edge across", {{500, 500, 0}, {2500, 500, 0}, {2500, 600, 0}, {500, 600, 0}}, 3},
      {"the picture inside", {{0, -100, 0}, {3000, -100, 0}, {3000, 2000, 0}, {0, 2000, 0}}, 3},
      {"beside it", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindPolygonPicture(t, int(c.poly.size()), c.poly.data()), c.slot) << c.what;
}


class CutFillCmdTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterFileSelectCommands();
    DialogHooks().runFileDialog = &FileDialog;
    PictureState() = TPictureState{};
    PicturesInstall();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
  }
  void TearDown() override {
    PicturesRemove();
    DialogHooks().runFileDialog = nullptr;
    SessionFixture::TearDown();
  }
};

TEST_F(CutFillCmdTest, RectangleCutFromThePixelImageMenu) {
  image::TRaster r;
  image::Allocate(r, 10, 8, 8);
  for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = uint8_t(i);
  const auto src = dir_ / std::filesystem::u8path("obraz žluťoučký.pof");
  ASSERT_EQ(pof::PofWriteFile(src.string(), r), image::kOk);
  PictureSlots& t = *PictureTable();
  SetPictureSlot(t, 1, Str255(plat::Utf8ToAnsi(src.string())), false, false, false, 10, 8);
  t.At(1)->used = true;
  MoveDrawingPicture(t, 1, TVec3{0, 0, 0}, TVec3{100, 80, 0});
  const auto dst = dir_ / std::filesystem::u8path("výřez ódy.pof");
  g_answers = {plat::Utf8ToAnsi(dst.string())};
  ScriptedSession s;
  s.Start(kCmdPixelImageMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4195, 8));
  // F1 the cut and fill; F2 switches to cut; F7 a rectangle of two corners.
  ASSERT_TRUE(s.Key(kKeyF1).Key(kKeyF1 + 1).Key(kKeyF1 + 6).Click(20, 40).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2546));
  ASSERT_TRUE(s.Click(60, 70).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2524));  // back in the cut-and-fill menu
  std::vector<uint8_t> out;
  ASSERT_EQ(image::ReadWholeFile(dst.string(), out), image::kOk);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[772], uint8_t(10 * 1 + 2));  // pixel (3, 2) of the source
  EXPECT_TRUE(CurrentLayerLines().empty());  // the temporary lines are gone
  // Shift+F2 of the pixel-image menu: a component of 256 is refused.
  ASSERT_TRUE(s.Key(349).Key(kKeyShiftF1 + 1).Key(kKeyF1).Line("256").Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(3145));
  ASSERT_TRUE(s.Key(13).Line("10").Line("20").Line("30").Key(349).Run());
  EXPECT_EQ(PixelSwitch(4), 1);
  EXPECT_EQ(PixelImageSettings().colour[2], 30);
  // A typed resolution of 300 is the Shift+F5 toggle's; it is the drawing's.
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 3).Key(kKeyShiftF1 + 6).Line("300").Run());
  EXPECT_EQ(PixelResolution(), 300);
  EXPECT_TRUE(FnKeyBar().slot[15].on);
  EXPECT_FALSE(FnKeyBar().slot[17].on);
  EXPECT_FALSE(s.Key(349).Run());
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  ASSERT_EQ(Open("Session"), kDwgOk);
  EXPECT_EQ(PixelResolution(), 300);
  EXPECT_EQ(PixelSwitch(4), 1);
}

}  // namespace
