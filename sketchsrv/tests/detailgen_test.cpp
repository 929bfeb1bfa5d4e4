// The detail preview in a running editor: the sample wall with its opening
// from small catalogue tables, its wall lines on the zone's output layers
// with only the zone shown, and the layers and files as before after the
// restore.
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/paths.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "sketchsrv/detailgen.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/tests/dbftable.h"
#include "sketchsrv/tests/editorhost.h"

namespace {

using namespace edit2d;

using editortest::WriteTable;

constexpr float kUnitsPerMetre = 1000.0f / 0.79375f;

struct TLayerState {
  std::string name;
  bool on;
  int entities;
};

std::vector<TLayerState> Layers() {
  std::vector<TLayerState> out;
  TLyrRec l;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) {
    ShortStr<8> n;
    LyrName(l, n);
    TEntScan scan{};
    ScanInit(scan);
    ScanSetLayer(scan, at);
    int count = 0;
    TEntRec e;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a) && EntGet(e, a); a = ScanNext(e, scan)) ++count;
    out.push_back({n.str(), LyrIsOn(at), count});
  }
  return out;
}

const TLayerState* Find(const std::vector<TLayerState>& all, const std::string& name) {
  for (const auto& l : all)
    if (l.name == name) return &l;
  return nullptr;
}

// The walls of a layer with their openings.
std::vector<std::pair<TEntRec, int>> Walls(const std::string& layer) {
  std::vector<std::pair<TEntRec, int>> out;
  TLglAddr at;
  if (!LyrFind(ShortStr<8>(layer), at)) return out;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, at);
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && EntGet(e, a); a = ScanNext(e, scan)) {
    if (e.kind != VXEntWall) continue;
    int openings = 0;
    TEntRec p;
    for (TLglAddr c = e.wall.firstChild; !IsNil(c) && EntGetAt(p, c, e.file); c = p.next)
      if (p.kind == VXEntWallOpen) ++openings;
    out.push_back({e, openings});
  }
  return out;
}

// The host with small catalogue tables in the database folder.
class DetailPreview : public editortest::EditorHost {
 protected:
  void SetUp() override {
    EditorHost::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(dir_ / "dbf");
    WriteTable(dir_ / "dbf" / "Z_WAND.DBF", {{"ID", 8}, {"NAZEV", 40}, {"TLOUSTKA", 10}},
               {{"WA", "Příliš žluťoučký kůň úpěl ďábelské ódy", "0.25"}, {"WB", "Jiná", "0.40"}});
    WriteTable(dir_ / "dbf" / "DETAILY.DBF",
               {{"ID", 8}, {"JMENO3", 8}, {"KONCE", 1}, {"SRAFY", 1}, {"MERSRAF", 6}, {"SRAFSMER", 1}, {"VRSTVY", 8}},
               {{"D1", "ZED", "0", "0", "2", "0", ""}});
  }
  // The editor runs the steps after the database folder is set, then closes.
  void RunEditor(std::vector<std::function<void()>> steps) {
    ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
    steps.insert(steps.begin(), [this] { SetConfigPath(kPathDbTables, (dir_ / "dbf").string() + "/"); });
    steps.push_back([this] { main_->e2D_Close(0); });
    Run(std::move(steps));
    main_->e2D_Deinit();
  }
  std::string Sample() const { return (dir_ / "BST_MRI").string(); }
};

TEST_F(DetailPreview, TheSampleWallTakesItsWidthFromTheWallTableAndGetsOneOpening) {
  int16_t first = 1, second = 1;
  std::vector<std::pair<TEntRec, int>> walls;
  RunEditor({[&] {
    first = zz_->bt2D_InitZakUtl(Sample().c_str());
    walls = Walls("MRICON");
    // The zone layer is there now: a second set-up builds nothing.
    second = zz_->bt2D_InitZakUtl(Sample().c_str());
  }});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, -1);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_NEAR(walls[0].first.wall.Bound.Width, 0.25f * kUnitsPerMetre, 0.5f);
  EXPECT_EQ(walls[0].second, 1);
  // No symbol layer: the default axis, 6400 units long.
  TVec3 a, b;
  WaCoGetLine(walls[0].first.wall.Bound, a, b);
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 6400, 1);
}

// The wall symbol's outline gives the axis: a vertical outline makes the
// wall too short for the opening, and the failed sample leaves nothing.
TEST_F(DetailPreview, ASampleWhoseOpeningFailsIsRemoved) {
  int16_t count = 0, lineType = 0, colour = 0, clockwise = 0;
  double factor = 0;
  int16_t first = 0, second = 0;
  std::vector<TLayerState> after;
  RunEditor({
      [&] {
        main_->e2D_createLyr("lyr_w0", 0, 0);
        main_->e2D_switchLyr("lyr_w0", 0, 0);
        zz_->bt2D_StartElement(3, &count, &lineType, &colour, &clockwise, &factor);
      },
      [&] { editortest::Click(main_, 100, 500); },
      [&] { editortest::Click(main_, 100, 300); },
      [&] { main_->e2D_MouseDown(2, 100, 300), main_->e2D_MouseUp(2, 100, 300); },
      [&] {
        first = zz_->bt2D_InitZakUtl(Sample().c_str());
        after = Layers();
        second = zz_->bt2D_InitZakUtl(Sample().c_str());
      },
  });
  const TLayerState* w0 = Find(after, "lyr_w0");
  ASSERT_NE(w0, nullptr);
  ASSERT_EQ(w0->entities, 1);
  EXPECT_EQ(first, -3);
  EXPECT_EQ(Find(after, "MRICON"), nullptr);
  EXPECT_EQ(second, -3);  // not -1: no zone layer was left behind
}

TEST_F(DetailPreview, AnUnknownWallArticleGivesThirtyCentimetres) {
  std::ofstream(dir_ / "ZiZode.cfg") << "[E2DGEN]\r\nWallArticle=XX\r\nOpeningtype=1\r\n";
  std::vector<std::pair<TEntRec, int>> walls;
  int16_t r = 1;
  RunEditor({[&] {
    r = zz_->bt2D_InitZakUtl(Sample().c_str());
    walls = Walls("MRICON");
  }});
  EXPECT_EQ(r, 0);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_NEAR(walls[0].first.wall.Bound.Width, 0.30f * kUnitsPerMetre, 0.5f);
  EXPECT_EQ(walls[0].second, 1);  // a door
}

TEST_F(DetailPreview, GenerationShowsTheZoneAndTheRestoreBringsTheLayersBack) {
  int16_t noFile = 0, noDetail = 0, done = 1;
  std::vector<TLayerState> before, shown, after;
  RunEditor({[&] {
    EXPECT_EQ(zz_->bt2D_ZakUtlGen2D("D1", 0), -5);  // before any set-up
    ASSERT_EQ(zz_->bt2D_InitZakUtl(Sample().c_str()), 0);
    before = Layers();
    noFile = zz_->bt2D_ZakUtlGen2D("D1", 0);
    std::ofstream(Sample() + ".SM6") << "x";
    noDetail = zz_->bt2D_ZakUtlGen2D("", 0);
    done = zz_->bt2D_ZakUtlGen2D("D1", 0);
    shown = Layers();
    zz_->bt2D_ZakUtlRestoreLyrs(0);
    after = Layers();
  }});
  EXPECT_EQ(noFile, -5);
  EXPECT_EQ(noDetail, -7);
  EXPECT_EQ(done, 0);
  // The wall lines of the cut on the first output layer, the others made.
  const TLayerState* flo = Find(shown, "MRIFLO");
  ASSERT_NE(flo, nullptr);
  EXPECT_GE(flo->entities, 4);
  for (const char* n : {"MRIVOL", "MRI12M", "MRIROF"}) EXPECT_NE(Find(shown, n), nullptr) << n;
  // Only the zone's layers are on.
  for (const auto& l : shown) EXPECT_EQ(l.on, l.name.find("MRI") != std::string::npos) << l.name;
  // Afterwards every layer that was on is on again and the zone is off.
  for (const auto& l : before) {
    const TLayerState* a = Find(after, l.name);
    ASSERT_NE(a, nullptr) << l.name;
    if (l.name.find("MRI") == std::string::npos) EXPECT_EQ(a->on, l.on) << l.name;
    else EXPECT_FALSE(a->on) << l.name;
  }
  EXPECT_FALSE(std::filesystem::exists(Sample() + ".SM6"));
}

// The mirror step armed for the user's next entity is not taken by what the
// sample and its drawing add: the line drawn after them is the one reported.
TEST_F(DetailPreview, TheSampleLeavesTheArmedMirrorStepToTheUsersLine) {
  int beforeLine = -1;
  RunEditor({
      [&] {
        main_->e2D_SetDoMirr(1), main_->e2D_SetMirrNextStep(1);
        ASSERT_EQ(zz_->bt2D_InitZakUtl(Sample().c_str()), 0);
        std::ofstream(Sample() + ".SM6") << "x";
        ASSERT_EQ(zz_->bt2D_ZakUtlGen2D("D1", 0), 0);
        zz_->bt2D_ZakUtlRestoreLyrs(0);
        beforeLine = sink_.Count(kNotifyNewEntity);
        editortest::Click(main_, 100, 500);
      },
      [&] { editortest::Click(main_, 400, 500); },
      [&] { main_->e2D_KeyPress(27); },
  });
  EXPECT_EQ(beforeLine, 0);
  EXPECT_EQ(sink_.Count(kNotifyNewEntity), 1);
}

TEST_F(DetailPreview, FieldsOfTheDetailTableFillTheWallLineSettings) {
  WriteTable(dir_ / "dbf" / "DETAILY.DBF",
             {{"ID", 8}, {"JMENO3", 8}, {"JMENO4", 8}, {"KONCE", 1}, {"SRAFY", 1}, {"MERSRAF", 6}, {"SRAFSMER", 1},
              {"VRSTVY", 8}},
             {{"D1", "ZED", "OKNO", "1", "1", "2,5", "0", "PLN"}, {"D2", "", "", "0", "", "abc", "1", ""}});
  struct Case {
    const char* detail;
    bool read;
    uint8_t cutEnds, hatch, along;
    float scale;
    const char* name3;
    const char* layers;
  } const cases[] = {
      {"D1", true, 255, 255, 0, 2.5f, "ZED", "PLN"},
      {"D2", true, 0, 0, 255, 1.0f, "", ""},
      {"D9", false, 0, 0, 0, 1.0f, "", ""},
  };
  RunEditor({[&] {
  for (const Case& c : cases) {
    sketch::TWallLineBlock15 b15{};
    sketch::TWallLineBlock16 b16{};
    b15.hatchScale = 1.0f;
    std::string layers;
    EXPECT_EQ(sketch::DetailRecordApply(c.detail, b15, b16, layers), c.read) << c.detail;
    EXPECT_EQ(b15.flags[sketch::kWlCutEnds - 1], c.cutEnds) << c.detail;
    EXPECT_EQ(b15.flags[sketch::kWlHatchWalls - 1], c.hatch) << c.detail;
    EXPECT_EQ(b15.flags[sketch::kWlHatchAlong - 1], c.along) << c.detail;
    const float scale = b15.hatchScale;
    EXPECT_FLOAT_EQ(scale, c.scale) << c.detail;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b15.name3 + 1), b15.name3[0]), c.name3) << c.detail;
    EXPECT_EQ(layers, c.layers) << c.detail;
  }
  }});
}

}  // namespace
