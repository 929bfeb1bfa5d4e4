// The roof editors' rules on roofs made and computed by the roof library.
#include <gtest/gtest.h>

#include <cmath>

#include "design/dialogs/roof/kneewall.h"
#include "design/dialogs/roof/roofrules.h"
#include "design/dialogs/roof/roofside.h"
#include "design/dialogs/tests/roof_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

using namespace roofdlg;

namespace {

void SetSide(TestRoof& r, int i, double slope, double height = -1) {
  r.side(i).Knicke[0].Neigung = slope;
  if (height >= 0) r.side(i).Knicke[0].Hoehe = height;
  r.d->NeuBerechnen = 1;
}

TEST(RoofFormulas, KneeWallAndEavesHeightAreInverse) {
  const Buildup b{20, 5, 25};
  for (double slope : {0.0, 12.5, 30.0, 45.0, 60.0, 85.0}) {
    const double e = EavesForKneeWall(250, slope, 50, b);
    EXPECT_NEAR(KneeWallForBase(e - b.c, slope, 50, b), 250, 1e-9) << slope;
  }
  // A vertical side has no eaves height, and reads back 0.
  EXPECT_EQ(EavesForKneeWall(250, 90, 50, b), 0);
  EXPECT_EQ(KneeWallForBase(300, 90, 50, b), 0);
  // Without build-up: eaves = knee wall less the rise over the overhang.
  EXPECT_NEAR(EavesForKneeWall(310, 45, 50, Buildup{}), 260, 1e-9);
}

TEST(RoofFormulas, SecondHeightReadsBackWhatWasWritten) {
  const Buildup b{18, 4, 0};
  struct Case { double h1, h2, n1, n2; } cases[] = {{300, 400, 60, 30}, {250, 305, 70, 20}, {280, 600, 45, 90}};
  for (const Case& c : cases) {
    Knick k[2] = {};
    Konturseite s{};
    s.AnzahlKnicke = 2;
    s.Knicke = k;
    k[0] = {};
    k[0].Neigung = c.n1;
    k[0].Hoehe = EavesForKneeWall(c.h1, c.n1, 0, b) - b.c;
    k[1].Neigung = c.n2;
    k[1].Hoehe = BreakHeight(c.h1, c.h2, c.n1, c.n2, 0, b) - b.c;
    EXPECT_GT(k[1].Hoehe, k[0].Hoehe) << c.h2;
    EXPECT_NEAR(ReadSecondHeight(s, b), c.h2, 1e-6) << c.h1 << " " << c.h2;
  }
  Konturseite one{};
  EXPECT_EQ(ReadSecondHeight(one, b), 0);
}

TEST(RoofFormulas, EqualHeightsSnapToTheFirstSide) {
  TestRoof r;
  ASSERT_TRUE(r.d);
  r.side(1).Knicke[0].Hoehe = 250.0;
  r.side(2).Knicke[0].Hoehe = 250.004;
  struct Case { int k; double v, want; } cases[] = {
      {0, 250.004, 250.0},           // the first side within 0.006 wins
      {0, 250.0059, 250.0},          //
      {0, 250.0121, 250.0121},       // beyond 0.006 of both
      {1, 250.0, 250.0},             // no side has a second section
      {2, 250.001, 250.001},         // only sections 0 and 1 snap
  };
  for (int i : {0, 3}) r.side(i).Knicke[0].Hoehe = 100;
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SnapHeight(r.d, c.k, c.v), c.want) << c.k << " " << c.v;
}

TEST(RoofSideTypes, DetectedFromTheSidesData) {
  struct Case {
    const char* what;
    double slopes[4];
    int secondSlope;  // on side 0, 0 for none
    int want, segments;
  } cases[] = {
      {"sloped", {45, 45, 45, 45}, 0, kSimple, 1},
      {"vertical", {90, 45, 45, 45}, 0, kGable, 1},
      {"all others vertical", {45, 90, 90, 90}, 0, kShed, 1},
      {"mansard", {60, 45, 45, 45}, 30, kMansard, 2},
      {"flat second section", {60, 45, 45, 45}, -1, kSimple, 1},
  };
  for (const Case& c : cases) {
    TestRoof r;
    for (int i = 0; i < 4; ++i) SetSide(r, i, c.slopes[i]);
    if (c.secondSlope) {
      Konturseite& s = r.side(0);
      auto* k = static_cast<Knick*>(heap_calloc(3, sizeof(Knick)));
      k[0] = s.Knicke[0];
      k[1].Neigung = c.secondSlope > 0 ? c.secondSlope : 0.5;
      k[1].Hoehe = k[0].Hoehe + 150;
      heap_free(s.Knicke);
      s.Knicke = k;
      s.AnzahlKnicke = 2;
    }
    Dach32AusmittlungMansarddachVieleck(1, r.d);
    r.d->AktiveKonturseite = 0;
    int segments = 0;
    EXPECT_EQ(DetectSideType(r.d, &segments), c.want) << c.what;
    EXPECT_EQ(segments, c.segments) << c.what;
  }
}

TEST(RoofSideTypes, AHalfHipSideStandsMoreThan80AboveBothNeighbours) {
  for (double rise : {80.0, 81.0}) {
    TestRoof r;
    const double base = r.side(0).Knicke[0].Hoehe;
    r.side(1).Knicke[0].Hoehe = base + rise;
    ASSERT_TRUE(Dach32AusmittlungMansarddachVieleck(1, r.d));
    r.d->AktiveKonturseite = 1;
    int segments = 0;
    EXPECT_EQ(DetectSideType(r.d, &segments), rise > 80 ? kHalfHip : kSimple) << rise;
    EXPECT_EQ(r.d->AktiveKonturseite, 1);
  }
}

TEST(RoofSideTypes, GableOnlyWhileAnotherSideIsSloped) {
  TestRoof r;
  EXPECT_TRUE(HasOtherSlopedSide(r.d));
  for (int i : {1, 2, 3}) SetSide(r, i, 90);
  EXPECT_FALSE(HasOtherSlopedSide(r.d));  // side 0 is the last sloped one
}

struct Editor {
  TestRoof r;
  RecordingUi ui;
  RoofSideEditor e{r.d, 1, 1, -2, ui};
  Editor() { e.TransferSide(0, 0); }
};

TEST(RoofSideTransfer, TwoSectionInputIsCorrected) {
  struct Case { double n1, n2, h1, h2, wantN2, wantH2; } cases[] = {
      {45, 45.05, 300, 400, 35, 400},  // slopes less than 0.1 apart
      {25, 25, 300, 400, 35, 400},     // at most 30: ten more
      {60, 30, 300, 302, 30, 305},     // height 2 at least 5 above height 1
  };
  for (const Case& c : cases) {
    Editor t;
    t.e.segments = 2;
    t.e.side.n1 = c.n1;
    t.e.side.n2 = c.n2;
    t.e.side.h1 = c.h1;
    t.e.side.h2 = c.h2;
    t.e.TransferSide(0, 1);
    EXPECT_TRUE(t.e.valuesAdjusted) << c.n1;
    EXPECT_DOUBLE_EQ(t.e.side.n2, c.wantN2) << c.n1;
    EXPECT_DOUBLE_EQ(t.e.side.h2, c.wantH2) << c.n1;
    EXPECT_EQ(t.e.roof()->Konturseiten[0].AnzahlKnicke, 2);
    EXPECT_DOUBLE_EQ(t.e.roof()->Konturseiten[0].Knicke[1].Neigung, c.wantN2);
  }
}

TEST(RoofSideTransfer, WrittenSideReadsBack) {
  Editor t;
  t.e.side.n1 = 38;
  t.e.side.h1 = 120;
  t.e.side.ue = 60;
  t.e.TransferSide(0, 1);
  EXPECT_FALSE(t.e.valuesAdjusted);
  t.e.side = {};
  t.e.TransferSide(0, 0);
  EXPECT_DOUBLE_EQ(t.e.side.n1, 38);
  EXPECT_NEAR(t.e.side.h1, 120, 0.006);
  EXPECT_DOUBLE_EQ(t.e.side.ue, 60);
  // A vertical side has eaves height 0 and reads h1 = 0.
  t.e.side.n1 = 90;
  t.e.TransferSide(0, 1);
  t.e.TransferSide(0, 0);
  EXPECT_EQ(t.e.side.h1, 0);
  EXPECT_EQ(t.e.selectedType, kGable);
}

TEST(RoofSideTransfer, ASideBesideAnEqualOneIsStoredEqual) {
  Editor t;
  const double stored0 = t.e.roof()->Konturseiten[0].Knicke[0].Hoehe;
  t.e.roof()->AktiveKonturseite = 1;
  t.e.TransferSide(1, 0);
  t.e.side.h1 += 0.004;  // a base height 0.004 above side 0's
  t.e.TransferSide(1, 1);
  EXPECT_EQ(t.e.roof()->Konturseiten[1].Knicke[0].Hoehe, stored0);
}

TEST(RoofSideTransfer, GrowingToTwoSectionsKeepsTheFirstOnesFields) {
  Editor t;
  Knick& k0 = t.e.roof()->Konturseiten[0].Knicke[0];
  k0.Wanddicke = 36.5;
  k0.Art = 5;
  t.e.segments = 2;
  t.e.side.n2 = 20;
  t.e.side.h2 = t.e.side.h1 + 100;
  t.e.TransferSide(0, 1);
  const Konturseite& s = t.e.roof()->Konturseiten[0];
  ASSERT_EQ(s.AnzahlKnicke, 2);
  EXPECT_EQ(s.Knicke[0].Wanddicke, 36.5);
  EXPECT_EQ(s.Knicke[0].Art, 5);
}

TEST(RoofSideTransfer, ASideBeyondTheCountIsRefused) {
  Editor t;
  EXPECT_THROW(t.e.TransferSide(4, 1), std::out_of_range);
  EXPECT_THROW(t.e.TransferSide(-1, 0), std::out_of_range);
}

TEST(RoofSideTransfer, WithoutDormersNothingIsCheckedOrRefused) {
  Editor t;
  t.e.side.n1 = 120;  // no roof can be built from it, but nothing checks
  t.e.TransferSide(0, 1);
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_DOUBLE_EQ(t.e.roof()->Konturseiten[0].Knicke[0].Neigung, 120);
}

TEST(RoofCheck, ARefusedChangeRestoresTheRoofWithItsMessage) {
  struct Case {
    const char* what;
    double slope;
    int message;
  } cases[] = {
      {"cannot be computed", 120, 61941},
      {"dormer outside every face", 90, 61940},
  };
  for (const Case& c : cases) {
    Editor t;
    ASSERT_TRUE(t.r.AddDormer()) << c.what;
    // The editor's copy has no dormer yet: start it on the roof with one.
    RoofSideEditor e(t.r.d, 1, 1, -2, t.ui);
    e.TransferSide(0, 0);
    const double before = e.side.n1;
    e.roof()->AlleDetails = 1;
    e.side.n1 = c.slope;
    e.TransferSide(0, 1);
    ASSERT_EQ(t.ui.messages.size(), 1u) << c.what;
    EXPECT_EQ(t.ui.messages[0], c.message) << c.what;
    EXPECT_TRUE(e.valuesAdjusted) << c.what;
    EXPECT_DOUBLE_EQ(e.side.n1, before) << c.what;  // the dialog shows the restored side
    EXPECT_DOUBLE_EQ(e.roof()->Konturseiten[0].Knicke[0].Neigung, before) << c.what;
    EXPECT_EQ(e.roof()->AlleDetails, 1) << c.what;
    EXPECT_EQ(e.roof()->Neuaufbau, 1) << c.what;
    t.ui.messages.clear();
  }
}

TEST(RoofCheck, AChangeThatStandsKeepsTheDormer) {
  TestRoof r;
  ASSERT_TRUE(r.AddDormer());
  RecordingUi ui;
  RoofSideEditor e(r.d, 1, 1, -2, ui);
  e.TransferSide(0, 0);
  e.side.n1 = 40;
  e.TransferSide(0, 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(e.valuesAdjusted);
  EXPECT_EQ(e.roof()->Gauben->Anzahl, 1);
}

TEST(RoofHistory, FiftyStepsBackAndTheRedoDroppedByANewStep) {
  TestRoof r;
  RoofHistory h;
  DACH_Struktur* roof = CopyRoof(r.d);
  for (int i = 0; i < 51; ++i) {
    roof->Konturseiten[0].Ueberstand = i;
    ASSERT_TRUE(h.Push(roof));
  }
  EXPECT_EQ(h.UndoCount(), 50);
  roof->Konturseiten[0].Ueberstand = 99;
  roof->AktiveKonturseite = 2;
  ASSERT_TRUE(h.Undo(&roof));
  EXPECT_EQ(roof->Konturseiten[0].Ueberstand, 50);
  EXPECT_EQ(roof->AktiveKonturseite, 2);  // the side stays
  EXPECT_EQ(h.RedoCount(), 1);
  ASSERT_TRUE(h.Redo(&roof));
  EXPECT_EQ(roof->Konturseiten[0].Ueberstand, 99);
  EXPECT_EQ(h.UndoCount(), 50);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(h.Undo(&roof));
  EXPECT_EQ(roof->Konturseiten[0].Ueberstand, 1);  // the first step was dropped
  EXPECT_FALSE(h.Undo(&roof));                      // nothing left
  EXPECT_EQ(h.RedoCount(), 50);
  ASSERT_TRUE(h.Push(roof));
  EXPECT_EQ(h.RedoCount(), 0);
  h.closing = true;
  EXPECT_FALSE(h.Push(roof));
  EXPECT_EQ(h.UndoCount(), 1);
  FreeRoof(roof);
}

TEST(RoofHeights, RaiseMovesEverySectionAndTheDefaults) {
  Editor t;
  t.e.MakeDefaults();
  std::vector<double> before;
  for (int i = 0; i < 4; ++i) before.push_back(t.e.roof()->Konturseiten[i].Knicke[0].Hoehe);
  const double d1 = t.e.defaults[0].h1, d2 = t.e.defaults[SideTypeIndex(kMansard)].h2;
  ASSERT_TRUE(t.e.Raise(50));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.e.roof()->Konturseiten[i].Knicke[0].Hoehe, before[size_t(i)] + 50, 1e-9);
  EXPECT_EQ(t.e.defaults[0].h1, d1 + 50);
  EXPECT_EQ(t.e.defaults[SideTypeIndex(kMansard)].h2, d2 + 50);
  EXPECT_EQ(t.e.page.raise, 0);
  EXPECT_EQ(t.e.history.UndoCount(), 1);
}

TEST(RoofHeights, AssistantShiftsBelowAHundredthDoNothing) {
  for (int mode : {1, 2, 4, 3}) {
    Editor t;
    const double h = t.e.roof()->Konturseiten[0].Knicke[0].Hoehe;
    const bool changed = t.e.ApplyAssistant(0, mode, 0.005);
    EXPECT_EQ(changed, mode == 3) << mode;
    EXPECT_NEAR(t.e.roof()->Konturseiten[0].Knicke[0].Hoehe, h + (mode == 3 ? 0.005 : 0), 1e-9) << mode;
  }
  Editor t;
  const double h = t.e.roof()->Konturseiten[0].Knicke[0].Hoehe, h1 = t.e.roof()->Konturseiten[1].Knicke[0].Hoehe;
  ASSERT_TRUE(t.e.ApplyAssistant(25, 1, 12));
  EXPECT_NEAR(t.e.roof()->Konturseiten[0].Knicke[0].Hoehe, h + 12, 1e-9);
  EXPECT_EQ(t.e.roof()->Konturseiten[1].Knicke[0].Hoehe, h1);
  EXPECT_EQ(t.e.roof()->Generelles.Kniestockmass, 25);
}

TEST(RoofPages, DetailPairsBothWays) {
  for (int v : {-1, 0, 1, 2, 3}) {
    int32_t a = 0, b = 0;
    DetailPair(v, &a, &b);
    EXPECT_EQ(DetailVariant(a, b), v == -1 ? 1 : v) << v;  // none is stored as variant 1
  }
  EXPECT_EQ(DetailVariant(201, 201), -1);
  EXPECT_EQ(DetailVariant(0, 204), -1);
}

// The assistant's example: slope 45, eaves base 300, overhang 50, a 25,
// construction 20, covering 8, rafter 16.
struct Assistant {
  TestRoof r;
  KneeWallAssistant k;
  explicit Assistant(float fromCm = 1) {
    DachGenerelles& g = r.d->Generelles;
    g.DickeKonstruktion = 20;
    g.DickeEindeckung = 8;
    g.SparrenDicke = 16;
    g.Kniestockmass = 25;
    for (int i = 0; i < 4; ++i) {
      r.side(i).Knicke[0].Neigung = 45;
      r.side(i).Knicke[0].Hoehe = 300;
      r.side(i).Ueberstand = 50;
    }
    r.d->NeuBerechnen = 1;
    Dach32AusmittlungMansarddachVieleck(1, r.d);
    r.d->AktiveKonturseite = 0;
    k.Start(r.d, fromCm);
  }
};

TEST(KneeWallAssistant, StartValuesOfTheExample) {
  Assistant t;
  EXPECT_NEAR(t.k.alpha, 45, 1e-6);
  EXPECT_NEAR(t.k.ht, 308, 1e-9);
  EXPECT_NEAR(t.k.ha, 358, 1e-9);
  EXPECT_NEAR(t.k.T, 36.28, 1e-9);
  EXPECT_NEAR(t.k.hk, 346.72, 1e-9);
  EXPECT_NEAR(t.k.E, 30.627, 0.001);
  EXPECT_NEAR(t.k.hs, 327.37, 0.01);
  EXPECT_EQ(t.k.shift, 0);
  Assistant mm(10);
  EXPECT_NEAR(mm.k.ht, 3080, 1e-6);
}

TEST(KneeWallAssistant, EachFieldsRuleMovesTheOthers) {
  struct Case {
    KneeWallAssistant::Field f;
    double to;
    double ht, hk, ha;
  } cases[] = {
      {KneeWallAssistant::kHa, 368, 318, 356.72, 368},
      {KneeWallAssistant::kHt, 300, 300, 338.72, 350},
      {KneeWallAssistant::kHk, 350, 311.28, 350, 361.28},
      {KneeWallAssistant::kA, 35, 308, 356.72, 358},  // a moves hk only
  };
  for (const Case& c : cases) {
    Assistant t;
    const double old = t.k.OldValue(c.f);
    double* v = c.f == KneeWallAssistant::kHa ? &t.k.ha : c.f == KneeWallAssistant::kHt ? &t.k.ht
                : c.f == KneeWallAssistant::kHk ? &t.k.hk : &t.k.a;
    *v = c.to;
    t.k.Edited(c.f, old);
    EXPECT_NEAR(t.k.ht, c.ht, 1e-6) << c.f;
    EXPECT_NEAR(t.k.hk, c.hk, 1e-6) << c.f;
    EXPECT_NEAR(t.k.ha, c.ha, 1e-6) << c.f;
    EXPECT_NEAR(t.k.shift, c.f == KneeWallAssistant::kA ? 0 : c.ht - 308, 1e-6) << c.f;
  }
}

TEST(KneeWallAssistant, HeightListOncePerKindAndSorted) {
  Assistant t;
  ASSERT_GE(t.k.candidates.size(), 2u);
  EXPECT_EQ(t.k.candidates[0].labelId, 62136);  // the four eaves at 300 give one entry
  EXPECT_NEAR(t.k.candidates[0].height, 300, 1e-6);
  EXPECT_EQ(t.k.candidates.back().labelId, 62138);
  for (size_t i = 1; i < t.k.candidates.size(); ++i)
    EXPECT_LE(t.k.candidates[i - 1].height, t.k.candidates[i].height + 1e-6);
  EXPECT_EQ(t.k.EntryText(0, "Traufe", "cm", 1, -2), "Traufe  308.00 cm");
  EXPECT_EQ(t.k.EntryText(0, "Traufe", "mm", 10, -1), "Traufe  3080.0 mm");
  // A label in the table's code page comes out as it went in.
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  EXPECT_EQ(plat::AnsiToUtf8(t.k.EntryText(0, czech, "cm", 1, -2)),
            "Příliš žluťoučký kůň úpěl ďábelské ódy  308.00 cm");
  // Choosing an entry 10 above the eaves moves ht, ha, hk and hs by 10.
  t.k.candidates[0].height = 310;
  const double hs = t.k.hs;
  t.k.Choose(0);
  EXPECT_NEAR(t.k.ht, 318, 1e-9);
  EXPECT_NEAR(t.k.ha, 368, 1e-9);
  EXPECT_NEAR(t.k.hs, hs + 10, 1e-9);
  EXPECT_NEAR(t.k.shift, 10, 1e-9);
}

TEST(KneeWallAssistant, HowTheOtherEavesFollow) {
  Assistant t;
  static bool seen[4];
  auto chooser = [](const bool e[4]) {
    for (int i = 0; i < 4; ++i) seen[i] = e[i];
    return 2;
  };
  EXPECT_EQ(KneeWallMode(t.r.d, false, false, 10, 308, chooser), 1);  // not applied
  EXPECT_EQ(KneeWallMode(t.r.d, true, true, 10, 308, chooser), 1);    // cancelled
  EXPECT_EQ(KneeWallMode(t.r.d, true, false, 0.0005, 308, chooser), 0);
  EXPECT_EQ(KneeWallMode(t.r.d, true, false, 10, 308, chooser), 2);
  EXPECT_TRUE(seen[0]);   // the front face has its one eaves
  EXPECT_TRUE(seen[2]);   // all four eaves stand at 308
  EXPECT_TRUE(seen[3]);
}

}  // namespace

namespace {

// A 10 m x 6 m roof with a slot 1 m wide and 3 m deep in its front: the
// slot's overhangs meet, so the working contour keeps 4 of the 8 sides
// (entries 0, 1, 2, 3 from sides 0, 5, 6, 7; the slot's sides and the front
// beyond it are dropped). The kept sides have slopes of their own.
struct SlotRoof {
  DACH_Struktur* d = nullptr;
  static constexpr double kSlope[8] = {40, 45, 45, 45, 40, 35, 50, 55};
  SlotRoof() {
    const float xy[] = {0, 0, 4.5f, 0, 4.5f, 3, 5.5f, 3, 5.5f, 0, 10, 0, 10, 6, 0, 6};
    if (!Dach32CreateHandle(8, xy, &d)) return;
    for (int i = 0; i < 8; ++i) d->Konturseiten[i].Knicke[0].Neigung = kSlope[i];
    d->NeuBerechnen = 1;
    Dach32AusmittlungMansarddachVieleck(1, d);
  }
  ~SlotRoof() {
    if (d) Dach32FreeHandle(&d);
  }
  std::vector<double> heights() const {
    std::vector<double> h;
    for (int i = 0; i < d->AnzahlKonturseiten; ++i) h.push_back(d->Konturseiten[i].Knicke[0].Hoehe);
    return h;
  }
};

// The dialogs select contour sides; the library's eaves entries are given
// the side's working entry: the eaves, the knee-wall assistant's slope and
// whether it can be used, the eaves move of the side's face (also through
// the side editor) and the plan direction are those of the selected side,
// and a dropped side has no eaves and keeps its own direction. The
// selection is left as it was.
TEST(RoofSelectedSide, WorkingEntryOfEachSideOnAnOutlineWithDroppedSides) {
  struct Case {
    int side;
    int entry;         // its working entry, -1 dropped
    double direction;  // degrees
  } cases[] = {
      {0, 0, 0}, {1, -1, 90}, {2, -1, 0}, {3, -1, -90}, {4, -1, 0}, {5, 1, 90}, {6, 2, 180}, {7, 3, -90},
  };
  for (const Case& c : cases) {
    SlotRoof r;
    ASSERT_NE(r.d, nullptr);
    ASSERT_EQ(r.d->AnzahlHilfskontur, 4);
    r.d->AktiveKonturseite = c.side;
    EXPECT_EQ(WorkingEntryOfSide(r.d, c.side), c.entry) << c.side;

    double slope = 0, height = 0;
    EXPECT_EQ(SelectedSideEaves(r.d, &slope, &height), c.entry >= 0) << c.side;
    if (c.entry >= 0) {
      EXPECT_NEAR(slope, SlotRoof::kSlope[c.side], 1e-9) << c.side;
    }
    KneeWallAssistant k;
    k.Start(r.d, 1);
    EXPECT_NEAR(k.alpha, c.entry >= 0 ? SlotRoof::kSlope[c.side] : 0, 1e-9) << c.side;

    double a = 0;
    ASSERT_TRUE(SelectedSideDirection(r.d, &a)) << c.side;
    EXPECT_NEAR(std::cos(a), std::cos(c.direction * M_PI / 180), 1e-6) << c.side;
    EXPECT_NEAR(std::sin(a), std::sin(c.direction * M_PI / 180), 1e-6) << c.side;

    // The side editor's assistant on its copy: usable over eaves only, and
    // moving "the eaves of this face" moves the side's.
    std::vector<double> want = r.heights();
    if (c.entry >= 0) want[size_t(c.side)] += 30;
    {
      RecordingUi ui;
      RoofSideEditor e(r.d, 1, 1, -2, ui);
      e.roof()->AktiveKonturseite = c.side;
      e.roof()->NeuBerechnen = 1;
      e.Settle();
      EXPECT_EQ(e.AssistantUsable(), c.entry >= 0) << c.side;
      e.ApplyAssistant(r.d->Generelles.Kniestockmass, 4, 30);
      std::vector<double> got;
      for (int i = 0; i < e.roof()->AnzahlKonturseiten; ++i) got.push_back(e.roof()->Konturseiten[i].Knicke[0].Hoehe);
      EXPECT_EQ(got, want) << c.side;
      EXPECT_EQ(e.CurrentSide(), c.side);
    }
    MoveEavesOfSelectedFace(r.d, 30);
    EXPECT_EQ(r.heights(), want) << c.side;
    EXPECT_EQ(r.d->AktiveKonturseite, c.side);
  }
}

}  // namespace
