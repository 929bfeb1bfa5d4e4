// Drawings as the drawing program saves them, copied by the drawcopy
// program at its default warning level: the copy opens in the program
// whole, with the same layers (names letter for letter, Czech ones too) and
// the same entities, its current layer one of its own, and the run finds
// nothing to mend -- no log, no "Chyby opraveny".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/dwgwalk.h"
#include "kernel/database/layers.h"
#include "kernel/database/storedviews.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/libdb_fixture.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "tools/drawcopy/tests/testsupport.h"

namespace fs = std::filesystem;

namespace {

// A drawing's layers as the drawing-file library reads them: the name (in
// the drawing's code page) and the entity count of each, in chain order;
// and the name of its current layer (its address in the settings).
struct Layers {
  std::vector<std::pair<std::string, int32_t>> layers;
  std::string current;
};
Layers ReadLayers(const std::string& path) {
  Layers out;
  const int32_t f = VXOpenVx3(path.c_str(), 3);
  EXPECT_GE(f, 0) << path;
  if (f < 0) return out;
  VXLyrRec l;
  if (VXLyrFirst(&l, f) && !VXLyrNil(&l)) {
    for (int guard = 0; guard < 1000; ++guard) {
      char name[9] = {0};
      VXGetLyrName(&l, name, sizeof name);
      out.layers.emplace_back(name, l.cnt);
      VXLyrRec next;
      if (VXIsNil(l.next) || !VXLyrNext(&l, &next, f) || VXLyrNil(&next)) break;
      l = next;
    }
  }
  VXCloseVx3(f);
  return out;
}

class ProgramDrawings : public LibDbTest {
 protected:
  // The copy of `source` at the default warning level, from the prototype
  // `proto`; checked whole against the source.
  void CopyAndCompare(const std::string& source, const std::string& proto, const std::string& what) {
    const std::string target = PathOf("kopie.vx6");
    fs::remove(target);
    std::string out;
    const int rc = RunDrawcopy({source, target, "--prototype", proto}, &out);
    ASSERT_EQ(rc, 0) << what << ": " << out;
    EXPECT_EQ(out.find("Chyby opraveny"), std::string::npos) << what << ": " << out;
    EXPECT_EQ(out.find("V cíli chybí"), std::string::npos) << what << ": " << out;
    // No layer name lost a letter on its way (a replaced letter shows as '_').
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Fólie : ", 0) == 0 || line.rfind("Kontroluji indexy", 0) == 0) {
        EXPECT_EQ(line.find('_'), std::string::npos) << what << ": " << line;
      }
    fs::path log = fs::path(source).replace_extension(".err");
    EXPECT_FALSE(fs::exists(log)) << what << ": " << ReadText(log);
    fs::remove(log);

    const TDwgWalk from = DwgWalkFile(source), to = DwgWalkFile(target);
    ASSERT_TRUE(from.Whole()) << what << ": " << plat::AnsiToUtf8(from.Text());
    EXPECT_TRUE(to.Whole()) << what << ": " << plat::AnsiToUtf8(to.Text());
    EXPECT_EQ(to.entitiesWalked, from.entitiesWalked) << what;
    const Layers a = ReadLayers(source), b = ReadLayers(target);
    // The copy holds the source's layers after the prototype's own.
    for (const auto& l : a.layers) {
      bool found = false;
      for (const auto& m : b.layers) found = found || (m.first == l.first && m.second == l.second);
      EXPECT_TRUE(found) << what << ": layer " << plat::OemToUtf8(l.first) << " with " << l.second << " entities";
    }
    figures_.push_back(what + ": " + std::to_string(from.entitiesWalked) + " prvků, " +
                       std::to_string(a.layers.size()) + " hladin -> " + std::to_string(to.entitiesWalked) +
                       " prvků, " + std::to_string(b.layers.size()) + " hladin");

    // The program opens the copy as a drawing of its own, on the current
    // layer the source was saved on.
    fs::copy_file(target, PathOf("otevrit.vx6"), fs::copy_options::overwrite_existing);
    ASSERT_EQ(Open("otevrit"), kDwgOk) << what;
    TLyrRec cur;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), cur)) << what;
    const std::string curName(cur.name, strnlen(cur.name, sizeof cur.name));
    EXPECT_EQ(plat::TrimTextRight(curName), plat::TrimTextRight(current_)) << what;
    DiscardDrawing();
    fs::remove(PathOf("otevrit.vx6"));
  }
  void TearDown() override {
    for (const std::string& f : figures_) std::printf("%s\n", f.c_str());
    LibDbTest::TearDown();
  }
  std::string current_;
  std::vector<std::string> figures_;
};

}  // namespace

// A plan as the program saves it: layers named with Czech letters (in the
// drawing's code page), lines on them, the stored views at their default
// zoom step, the station's fifteen zoom steps, a Czech layer current.
TEST_F(ProgramDrawings, APlanWithCzechLayersCopiesWhole) {
  NewDrawing("proto");
  ASSERT_EQ(Open("plan"), kDwgOk);
  // The station's scale list of fifteen steps, as the program reads it.
  Dwg()->zoomStepCount = 15;
  for (int16_t n = 1; n <= 18; ++n) SetScaleEntry(n, n <= 15 ? 10.0f * float(n) : 0.0f);
  StoredViewsDefaults(-400.0f, -300.0f);
  const TLglAddr popis = NewLayer(plat::Utf8ToOem("Popis čá").c_str());
  const TLglAddr rez = NewLayer(plat::Utf8ToOem("ŘEZ Ůň").c_str());
  for (int i = 0; i < 7; ++i) AddLine(popis, float(i * 100));
  for (int i = 0; i < 3; ++i) AddLine(rez, float(i * 50));
  AddLine(Dwg()->firstLayer, 5);
  DwgSetCurLayer(popis);
  current_ = plat::Utf8ToOem("Popis čá");
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  CopyAndCompare(PathOf("plan.vx6"), PathOf("proto.vx6"), "plán s českými hladinami");
}

// The station's prototype, the drawing the start assistant's new drawing
// is made from, copied onto itself as the prototype too.
TEST_F(ProgramDrawings, TheShippedPrototypeCopiesWhole) {
  ASSERT_TRUE(fs::exists(AD_SHIPPED_PROTOTYPE)) << AD_SHIPPED_PROTOTYPE;
  fs::copy_file(AD_SHIPPED_PROTOTYPE, PathOf("vykres.vx6"));
  const Layers l = ReadLayers(PathOf("vykres.vx6"));
  ASSERT_FALSE(l.layers.empty());
  const int32_t f = VXOpenVx3(PathOf("vykres.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  VXVx3Info info;
  ASSERT_TRUE(VXGetVx3Info(&info, f));
  VXCloseVx3(f);
  // Its current layer, as the program reads it.
  ASSERT_EQ(Open("vykres"), kDwgOk);
  TLyrRec cur;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), cur));
  current_.assign(cur.name, strnlen(cur.name, sizeof cur.name));
  DiscardDrawing();
  CopyAndCompare(PathOf("vykres.vx6"), PathOf("vykres.vx6"), "prototyp stanice");
}

// The view a drawing was saved in comes back when its copy is opened: the
// copy is opened by the program's drawing database and shown at its saved
// view as the window shows an opened drawing, and its view kind, viewing
// transformation, origin and zoom are the source's. Sources made from the
// station's prototype (as the start assistant's new drawing is, its views
// at the prototype's addresses) and new ones; copies made from the station's
// prototype and from a prototype of the program's own; saved in the plan
// and in the parallel view.
TEST_F(ProgramDrawings, TheCopyOpensAtTheViewTheSourceWasSavedIn) {
  ASSERT_TRUE(fs::exists(AD_SHIPPED_PROTOTYPE)) << AD_SHIPPED_PROTOTYPE;
  KernelSettings->ScaleCorrect = 0.4725f;
  struct Case {
    const char* what;
    bool fromStation;   // the source is a copy of the station's prototype
    bool ownPrototype;  // the copy is made from "ctyri", else from the station's prototype
    int16_t kind;
    float x, y, zoom;
    int16_t step;
  };
  const Case cases[] = {
      {"dům z prototypu stanice", true, false, 0, -1234.5f, 678.25f, 0.0225f, 0},
      {"výkres uložený po oddálení", true, false, 0, 40.0f, -75.5f, 0.102f, 7},
      {"rovnoběžný pohled", true, false, 1, 12.0f, -8.0f, 0.05f, 0},
      {"nový výkres", false, false, 0, 310.0f, 20.0f, 0.0475f, 0},
      {"rovnoběžný pohled, vlastní prototyp", true, true, 1, -5.0f, 7.5f, 0.2f, 0},
      {"nový výkres, vlastní prototyp", false, true, 0, 2.0f, 3.0f, 0.5f, 0},
  };
  // The parallel view's transformation: turned about the vertical axis and tilted.
  TMat4 turned{};
  const float m[16] = {0.8f, -0.36f, 0.48f, 0, 0.6f, 0.48f, -0.64f, 0, 0, 0.8f, 0.6f, 0, 0, 0, 0, 1};
  std::memcpy(turned.m, m, sizeof m);
  // A prototype whose four working views the program made.
  ASSERT_EQ(Open("ctyri"), kDwgOk);
  for (int16_t kind = 0; kind <= 3; ++kind) ASSERT_FALSE(VXIsNil(ViewSlotView(kind)));
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  for (const Case& c : cases) {
    const std::string proto = c.ownPrototype ? PathOf("ctyri.vx6") : std::string(AD_SHIPPED_PROTOTYPE);
    fs::remove(PathOf("dum.vx6"));
    if (c.fromStation) fs::copy_file(AD_SHIPPED_PROTOTYPE, PathOf("dum.vx6"));
    ASSERT_EQ(Open("dum"), kDwgOk) << c.what;
    AddLine(Dwg()->firstLayer, 5);
    WorkingViewReset();
    if (c.kind != 0) {
      WorkingView().kind = Dwg()->viewKind = c.kind;
      WorkingView().M1 = WorkingView().active = turned;
    }
    WorkViewSetPanZoom(c.x, c.y, c.zoom, c.step);
    // A zoom step shows at its factor of the drawing's zoom table.
    const float zoom = c.step != 0 ? ZoomFactorOfLevel(c.step) : c.zoom;
    ASSERT_GT(zoom, 0.0f) << c.what;
    // A named view of the seen view, and what saving does before it
    // writes: the view the drawing is seen in goes into the record of its
    // view kind.
    TViewRec named;
    ViewInit(named);
    ViewGetWorking(named);
    StrFromView(named.name, 8, "ULOZENYP");
    ASSERT_TRUE(ViewAdd(named, Dwg()->firstView, Dwg()->lastView)) << c.what;
    ViewSaveWorking();
    ASSERT_EQ(DwgSave(), kDwgOk) << c.what;
    CloseDrawingOnExit();
    WorkingViewReset();
    WorkViewSetPanZoom(0, 0, 1.0f, 0);

    const std::string target = PathOf("kopie.vx6");
    fs::remove(target);
    std::string out;
    ASSERT_EQ(RunDrawcopy({PathOf("dum.vx6"), target, "--prototype", proto}, &out), 0) << c.what << ": " << out;
    EXPECT_EQ(out.find("V cíli chybí"), std::string::npos) << c.what << ": " << out;
    fs::remove(fs::path(PathOf("dum.vx6")).replace_extension(".err"));

    ASSERT_EQ(Open("kopie"), kDwgOk) << c.what;
    ViewShowSaved();
    EXPECT_EQ(CurrentViewKind(), c.kind) << c.what;
    TMat4 want{};
    for (int i = 0; i < 4; ++i) want.m[5 * i] = 1;
    if (c.kind != 0) want = turned;
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(WorkingView().M1.m[i], want.m[i]) << c.what << " " << i;
    EXPECT_FLOAT_EQ(ViewOriginX(), c.x) << c.what;
    EXPECT_FLOAT_EQ(ViewOriginY(), c.y) << c.what;
    EXPECT_FLOAT_EQ(ViewZoom(), zoom) << c.what;
    EXPECT_EQ(ViewZoomStep(), c.step) << c.what;
    // The named view came along.
    TViewRec found;
    ASSERT_TRUE(ViewFindByName(ShortStr<8>("ULOZENYP"), found)) << c.what << ": " << out;
    EXPECT_FLOAT_EQ(found.panX, c.x) << c.what;
    EXPECT_FLOAT_EQ(found.panY, c.y) << c.what;
    // Every working view the copy names is a view record of its own, none
    // of them a stored view.
    for (int16_t kind = 0; kind <= 3; ++kind) {
      const TLglAddr slot = ViewSlotGet(Dwg()->viewSlot, kind);
      TViewRec v;
      if (!IsNil(slot)) EXPECT_TRUE(ViewGet(v, slot)) << c.what << " " << kind;
      for (TLglAddr a = Dwg()->firstView; !IsNil(a) && ViewGet(v, a); a = v.next)
        EXPECT_FALSE(LglAddrEqual(a, slot)) << c.what << " " << kind;
    }
    DiscardDrawing();
    WorkingViewReset();
  }
}

// Without the view copy (-i, or only one layer) the copy keeps the views of
// its prototype: the views the program keeps with the drawing name records
// of the copy, never the source's addresses.
TEST_F(ProgramDrawings, WithoutTheViewCopyTheCopysViewsAreItsOwn) {
  ASSERT_TRUE(fs::exists(AD_SHIPPED_PROTOTYPE)) << AD_SHIPPED_PROTOTYPE;
  KernelSettings->ScaleCorrect = 0.4725f;
  ASSERT_EQ(Open("zdroj"), kDwgOk);
  // Records enough that the source's views lie past the prototype's pages.
  for (int i = 0; i < 400; ++i) AddLine(Dwg()->firstLayer, float(i));
  WorkingViewReset();
  WorkViewSetPanZoom(100.0f, 200.0f, 0.25f, 0);
  for (int16_t kind = 0; kind <= 3; ++kind) ASSERT_FALSE(VXIsNil(ViewSlotView(kind)));
  TViewRec named;
  ViewInit(named);
  ViewGetWorking(named);
  StrFromView(named.name, 8, "ZDROJOVY");
  ASSERT_TRUE(ViewAdd(named, Dwg()->firstView, Dwg()->lastView));
  ViewSaveWorking();
  TLglAddr sourceSlots[4];
  for (int16_t kind = 0; kind <= 3; ++kind) sourceSlots[kind] = ViewSlotGet(Dwg()->viewSlot, kind);
  const TLglAddr sourceFirst = Dwg()->firstView;
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  WorkingViewReset();
  const std::vector<std::vector<std::string>> flags = {{"-i"}, {"-l", "VRSTVA1"}};
  for (const std::vector<std::string>& f : flags) {
    const std::string target = PathOf("kopie.vx6");
    fs::remove(target);
    std::vector<std::string> args = {PathOf("zdroj.vx6"), target, "--prototype", AD_SHIPPED_PROTOTYPE};
    args.insert(args.end(), f.begin(), f.end());
    std::string out;
    ASSERT_EQ(RunDrawcopy(args, &out), 0) << f[0] << ": " << out;
    fs::remove(fs::path(PathOf("zdroj.vx6")).replace_extension(".err"));
    ASSERT_EQ(Open("kopie"), kDwgOk) << f[0];
    for (int16_t kind = 0; kind <= 3; ++kind) {
      const TLglAddr slot = ViewSlotGet(Dwg()->viewSlot, kind);
      EXPECT_TRUE(IsNil(slot) || !LglAddrEqual(slot, sourceSlots[kind])) << f[0] << " " << kind;
      TViewRec v;
      if (!IsNil(slot)) EXPECT_TRUE(ViewGet(v, slot)) << f[0] << " " << kind;
    }
    EXPECT_TRUE(IsNil(Dwg()->firstView) || !LglAddrEqual(Dwg()->firstView, sourceFirst)) << f[0];
    TViewRec found;
    EXPECT_FALSE(ViewFindByName(ShortStr<8>("ZDROJOVY"), found)) << f[0];
    ViewShowSaved();
    DiscardDrawing();
    WorkingViewReset();
  }
}
