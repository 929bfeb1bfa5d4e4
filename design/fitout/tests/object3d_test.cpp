// Builds of construction windows: result records, renderer objects through
// designvis (read back through its recording), polygon elements, material
// lists, openings, reference points and projections of three windows.
#include <QImage>

#include <cmath>
#include <cstring>
#include <string>

#include "fitout_fixture.h"
#include "testing/imagecompare.h"
#include "window_intern.h"

using namespace fitout;

namespace {

// Owns one polygon element record and frees it when the scope ends, so a test that leaves early
// through an ASSERT still releases the arrays. The braces zero the record, which makes the
// destructor run on an empty record if the fill never happened.
struct Pe {
  FENSTER_POLYELEMENTE p{};
  ~Pe() { FreePolyElemente(&p); }
  // The record carries its elements as an untyped pointer, so the cast happens here. The index is
  // not checked and has to lie below lAnzahlElemente.
  const tPolyElement& E(int32_t i) const { return static_cast<const tPolyElement*>(p.pElemente)[i]; }
  // The comparison adds 0 or 1 per element. On an empty record the loop does not run and the count
  // is 0.
  int32_t Count(int32_t code) const {
    int32_t n = 0;
    for (int32_t i = 0; i < p.lAnzahlElemente; ++i) n += E(i).lTyp == code;
    return n;
  }
};

}  // namespace

// Calls take the wall thickness in metres, the construction keeps centimetres, and the result
// record is in metres again. That is why 0.32f turns up as 32 and comes back multiplied by 0.01.
TEST_F(FitoutTest, BuildFillsTheResultRecord) {
  Window s;
  ASSERT_EQ(FensterErzeuge(0, &s.w, 0.32f, 2.5f, &s.result), 1);
  ASSERT_TRUE(s.w);
  EXPECT_EQ(s.w->F_pErgebnis, &s.result);
  EXPECT_NE(s.w->F_pObjekt, nullptr);
  // 45 degrees in radians.
  EXPECT_FLOAT_EQ(s.w->F_fGWinkelLinks, 0.7853982f);
  const FENSTER_ERGEBNIS& r = s.result;
  ASSERT_EQ(r.lAnzahlUmrisse, 1u);
  ASSERT_EQ(r.lAnzahlInstanzen, 1u);
  EXPECT_NE(r.pInstanzen[0], nullptr);
  // Only elements 0, 5 and 10 are 1. Element 15 is expected to be 0, so a full 4x4 identity would
  // fail here.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(r.pMatrizen[0][i], (i == 0 || i == 5 || i == 10) ? 1.0f : 0.0f) << i;
  // Inner face first, outer second, metres.
  EXPECT_NEAR(r.pUmrisse1[0].fTiefe, (32 - 11.5) * 0.01, 1e-6);
  // The two depths share out the wall: 11.5 of the 32 lie outside, which gives 0.115, and the
  // other 20.5 inside, which gives 0.205.
  EXPECT_NEAR(r.pUmrisse2[0].fTiefe, 0.115, 1e-6);
  // A plain rectangle would get by with four corners; this window's outline needs more.
  ASSERT_GT(r.pUmrisse2[0].lAnzahl, 4u);
  // The limits start far outside the window, so the first point replaces all three of them.
  float lo = 1e9f, hi = -1e9f, top = -1e9f;
  for (uint32_t i = 0; i < r.pUmrisse2[0].lAnzahl; ++i) {
    lo = std::fmin(lo, r.pUmrisse2[0].pPunkte[i].x);
    hi = std::fmax(hi, r.pUmrisse2[0].pPunkte[i].x);
    top = std::fmax(top, r.pUmrisse2[0].pPunkte[i].y);
  }
  EXPECT_NEAR(lo, 0.0, 1e-5);
  EXPECT_NEAR(hi, 1.01, 1e-5);
  EXPECT_NEAR(top, 0.9 + 1.56, 1e-5);
  // Rebuilding with a new wall thickness keeps the handle.
  ASSERT_EQ(FensterNeueWandDicke(s.w, 0.4f, &s.result), 1);
  // The comparison is exact, so the expected value repeats the float to double step: 0.4f * 100.0
  // is slightly more than 40, and a literal 40.0 would fail.
  EXPECT_EQ(s.w->F_pKonstruktion->FK_dWandDicke, 0.4f * 100.0);
  EXPECT_NEAR(s.result.pUmrisse1[0].fTiefe, (40 - 11.5) * 0.01, 1e-5);
  EXPECT_EQ(FensterNeueWandDicke(nullptr, 0.4f, &s.result), 0);
  FENSTER_ERGEBNIS empty{};
  FensterLoescheFensterErgebnis(&s.result);
  // Comparing the bytes covers counts and pointers together; a single pointer left behind after
  // the release would show up.
  EXPECT_EQ(std::memcmp(&empty, &s.result, sizeof empty), 0);
  EXPECT_EQ(FensterLoescheFensterErgebnis(nullptr), 1);
}

TEST_F(FitoutTest, TypesOutsideTheConstructionsAreRefused) {
  FENSTER* w = nullptr;
  FENSTER_ERGEBNIS r{};
  EXPECT_EQ(FensterErzeuge(-1, &w, 0.3f, 2.5f, &r), 0);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(FensterErzeuge(3, &w, 0.3f, 2.5f, &r), 0);  // catalogue: none yet
  EXPECT_EQ(w, nullptr);
  Window s;
  s.w = Make(0, &s.result);
  // A construction window handed to the roof-window call is refused, and the caller's handle must
  // survive that refusal.
  EXPECT_EQ(DachFensterErzeuge(0, &s.w, 0.3f, 2.5f, &s.result), 0);
  EXPECT_NE(s.w, nullptr);
  // An existing construction window decides its type itself.
  FensterLoescheFensterErgebnis(&s.result);
  // The 5 has no effect because the slot already holds a window. FK_Art has a numbering of its
  // own: type 0 gives 3 here, while type 1 gives 5 in persist_test.cpp.
  EXPECT_EQ(FensterErzeugeV3(5, &s.w, 0.3f, 2.5f, 0, 0, &s.result), 1);
  EXPECT_EQ(s.w->F_pKonstruktion->FK_Art, 3);
}

TEST_F(FitoutTest, RendererGetsOneObjectWithTheWindowMaterials) {
  // Recording has to be on before Make, because the log is searched for the calls this build
  // issues.
  dvis_record(1);
  Window s;
  s.w = Make(0, &s.result);
  ASSERT_TRUE(s.w);
  std::string log = dvis_recorded();
  // The search text starts after the number of groups, so that number may change freely while the
  // 8 materials and the result 1 are fixed.
  EXPECT_NE(log.find(" groups, 8 materials) = 1"), std::string::npos) << log;
  EXPECT_NE(log.find("lmMakeIObj"), std::string::npos) << log;

  // A registered list: used flags for the materials the parts take, then
  // the registration is gone.
  SLAP_MATERIALLISTE list{};
  // Fetched in two steps: the call with 1 reports the count while the list has no arrays yet, and
  // the call with 0 follows once both arrays are attached. The ASSERT in between matters because
  // the arrays have room for exactly 8 entries.
  Slap32MatFensterGetMaterials(1, &list);
  ASSERT_EQ(list.lAnzahl, 8);
  SLAP_MATERIAL mats[8];
  int32_t used[8];
  list.pMaterialien = mats;
  list.pBenutzt = used;
  Slap32MatFensterGetMaterials(0, &list);
  // Must come before the build, which writes its flags through the list into used. That array
  // therefore has to outlive the build.
  ASSERT_EQ(Slap32MatFensterSetMaterials(&list), 1);
  FensterLoescheFensterErgebnis(&s.result);
  ASSERT_EQ(FensterErzeuge(0, &s.w, 0.32f, 2.5f, &s.result), 1);
  const int32_t want[8] = {1, 1, 1, 0, 0, 0, 0, 1};  // frame, sills, glass
  for (int i = 0; i < 8; ++i) EXPECT_EQ(used[i], want[i]) << i;
  EXPECT_EQ(FensterMaterialListe(), nullptr);
  dvis_record(0);
}

TEST_F(FitoutTest, PolygonElementsOfEachKind) {
  struct Case {
    int32_t type;
    // Expected number of elements per part, found by their lTyp code: 70 frame, 71 sash, 74 glass,
    // 76 and 77 handle, 72 and 73 sills, 79 and 80 panel. A frame value of -1 leaves that count
    // unchecked.
    int32_t frame, sash, glass, handle, sills, panel;
  } cases[] = {{0, 15, 15, 1, 0, 2, 0}, {1, 4, 0, 1, 0, 2, 0}, {2, -1, 0, 1, 0, 2, 0}};
  for (const Case& c : cases) {
    Window w;
    w.w = Make(c.type, &w.result);
    ASSERT_TRUE(w.w) << c.type;
    Pe pe;
    ASSERT_EQ(FensterGetPolyElemente(w.w, &pe.p), 1) << c.type;
    if (c.frame >= 0) {
      EXPECT_EQ(pe.Count(70), c.frame) << c.type;
    }
    EXPECT_EQ(pe.Count(71), c.sash) << c.type;
    EXPECT_EQ(pe.Count(74), c.glass) << c.type;
    EXPECT_EQ(pe.Count(76) + pe.Count(77), c.handle) << c.type;
    EXPECT_EQ(pe.Count(72) + pe.Count(73), c.sills) << c.type;
    EXPECT_EQ(pe.Count(79) + pe.Count(80), c.panel) << c.type;
  }
  // Hinged on the right, opening inwards: the handle sits on the left.
  Window s;
  s.w = Make(0, &s.result);
  // Changed directly in the construction with no rebuild afterwards. The elements are derived from
  // these fields on request, so the handle goes from 0 elements in the table above to 2 + 1 = 3.
  s.w->F_pKonstruktion->FK_pElemente[0].lAnschlagSeite = 1;
  {
    Pe h;
    ASSERT_EQ(FensterGetPolyElemente(s.w, &h.p), 1);
    EXPECT_EQ(h.Count(76), 2);
    EXPECT_EQ(h.Count(77), 1);
  }
  Window t;
  t.w = Make(2, &t.result);
  // Without this flag the same window type yields no panel elements, as the last row of the table
  // expects.
  t.w->F_pKonstruktion->FV_TE_lBruestungsElementAusgefuellt = 1;
  Pe pe;
  ASSERT_EQ(FensterGetPolyElemente(t.w, &pe.p), 1);
  EXPECT_EQ(pe.Count(79), 1);
  EXPECT_EQ(pe.Count(80), 1);
  EXPECT_EQ(FensterGetPolyElemente(nullptr, &pe.p), 0);
}

TEST_F(FitoutTest, WallOpeningOnlyAndThePlacement) {
  Window s;
  s.w = Make(0, &s.result);
  FENSTER_KONSTRUKTION* r = s.w->F_pKonstruktion;
  r->FK_lNurWandoeffnung = 1;
  Pe pe;
  ASSERT_EQ(FensterGetPolyElemente(s.w, &pe.p), 1);
  int32_t error = 0;
  // Filled as the lowest x, y, z followed by the highest x, y, z, in centimetres.
  double box[6];
  PolyElementeAusdehnung(&pe.p.lAnzahlElemente, reinterpret_cast<tPolyElement**>(&pe.p.pElemente),
                         &pe.p.lAnzahlKoordinaten, reinterpret_cast<tPolyKoor**>(&pe.p.pKoordinaten),
                         box, &error);
  ASSERT_EQ(error, 0);
  // Along the wall from 0 to the width; across it around the wall centre;
  // upwards from the sill height.
  EXPECT_NEAR(box[0], 0, 0.6);
  EXPECT_NEAR(box[3], 101, 0.6);
  EXPECT_GE(box[2], 90 - 1e-6);
  EXPECT_LE(box[1], box[4]);
  // The sills stand 5 out of both wall faces.
  EXPECT_NEAR(box[1], -16 - 5, 1e-6);
  // Half of the 32 wall plus the 5 that the sill stands out gives 21 on either side of the wall
  // centre.
  EXPECT_NEAR(box[4], 16 + 5, 1e-6);
}

TEST_F(FitoutTest, OpeningsAndReferencePoints) {
  Window s;
  s.w = Make(0, &s.result);
  OEFFNUNG a{}, b{};
  // The first opening is the inner one and the second the outer. Unlike the result record, both
  // are in centimetres.
  ASSERT_EQ(HoleFensterOeffnung(s.w->F_pKonstruktion, &a, &b), 1);
  ASSERT_GT(b.lAnzahl, 0);
  EXPECT_FLOAT_EQ(b.fTiefe, 11.5f);
  EXPECT_FLOAT_EQ(a.fTiefe, 32 - 11.5f);
  // Mirrored in x: the first corner (the window's left side) lies at 0.
  EXPECT_NEAR(b.pPunkte[0].x, 0, 1e-4);
  EXPECT_NEAR(b.pPunkte[b.lAnzahl - 1].x, 101, 1e-4);
  EndeOeffnung(&a);
  EndeOeffnung(&b);
  EndeOeffnung(&b);  // twice is harmless
  float x[4], y[4];
  ASSERT_EQ(HoleFensterBezugspunkte(s.w, x, y), 1);
  EXPECT_NEAR(x[0], 0, 1e-5);
  EXPECT_NEAR(x[1], 1.01, 1e-5);
  // The reference points are in metres, with y measured from the wall centre: half of 0.32 to each
  // side.
  EXPECT_NEAR(y[0], -0.16, 1e-6);
  EXPECT_NEAR(y[2], 0.16, 1e-6);
  Window g;
  g.w = Make(1, &g.result);
  ASSERT_EQ(HoleFensterBezugspunkte(g.w, x, y), 1);
  // Only the distance is checked for this type, which leaves the direction of x open.
  EXPECT_NEAR(std::fabs(x[1] - x[0]), 1.01, 1e-5);
  s.w->F_Typ = 3;
  // The 7 is a marker: a refused call must leave the caller's arrays untouched.
  x[0] = 7;
  EXPECT_EQ(HoleFensterBezugspunkte(s.w, x, y), 0);
  EXPECT_EQ(x[0], 7);
  // Put back before s goes out of scope, so its cleanup meets the type the window was built with.
  s.w->F_Typ = 0;
}

TEST_F(FitoutTest, ProjectionsOfThreeWindowsMatchReviewedPictures) {
  struct Case {
    const char* name;
    int32_t type;
    void (*edit)(FENSTER_KONSTRUKTION*);
  } cases[] = {
      {"standard_arched_elevation", 0, [](FENSTER_KONSTRUKTION*) {}},
      {"general_sloped_mullions_elevation", 1,
       [](FENSTER_KONSTRUKTION* r) {
         r->FV_AL_dHoeheRechts = 160;
         r->FV_AL_dStichOben = 15;
         r->FV_AL_dAnzahlPfosten = -2;
         r->FV_AL_dAnzahlRiegel = -1;
       }},
      {"terra_top_light_elevation", 2,
       [](FENSTER_KONSTRUKTION* r) {
         r->FV_TE_dHoeheOberlicht = 20;
         r->FV_TE_lOberlichtAnzSprVerti = 3;
         r->FV_TE_lOberlichtAnzSprHori = 1;
       }},
  };
  for (const Case& c : cases) {
    Window w;
    w.w = Make(c.type, &w.result);
    ASSERT_TRUE(w.w) << c.name;
    c.edit(w.w->F_pKonstruktion);
    // The edits reach the picture only through a rebuild. The old result is released first, then
    // the same handle is built again with the changed construction.
    FensterLoescheFensterErgebnis(&w.result);
    ASSERT_EQ(FensterErzeuge(c.type, &w.w, 0.32f, 2.5f, &w.result), 1) << c.name;
    // The projection takes a list that ends with a null pointer.
    lmiobjtyp* list[2] = {w.result.pInstanzen[0], nullptr};
    const std::string out = dir_ / (std::string(c.name) + ".png");
    // Success is 0 here, whereas the window functions answer 1.
    ASSERT_EQ(dvis_project_png(list, DV_VIEW_ELEVATION, DV_DRAW_WIRE, 240, 240, out.c_str()), 0);
    QImage img(QString::fromStdString(out));
    ASSERT_FALSE(img.isNull()) << c.name;
    EXPECT_TRUE(testimage::ImageMatchesReference(
        img, std::string(AD_TEST_DATA_DIR) + "/" + c.name + ".png"))
        << c.name;
  }
}

namespace {
// Kept outside the test because the host table holds plain function pointers, and a lambda that
// captures cannot be converted to one.
int g_made = 0, g_deleted = 0;
}  // namespace

TEST_F(FitoutTest, HostObjectFunctionsTakeTheWorkTheyAnswerFor) {
  FENSTER_OBJEKTFUNKTIONEN host{};
  host.MakeInstances = [](lmobjtyp* obj, LmObjInfo* info, char**, int32_t, lmiobjtyp** inst) -> int32_t {
    ++g_made;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function returning int32_t.
    EXPECT_NE(info->hasGeometry, 0);
    return lmMakeIObj(obj, 0, nullptr, 0, 0, 0, 0, nullptr, inst);
  };
  host.FreeObject = [](lmiobjtyp** slot) -> int32_t { return lmDelIObj(slot, nullptr); };
  host.DeleteObject = [](lmobjtyp** slot) -> int32_t {
    ++g_deleted;
    return lmDelObj(slot);
  };
  int32_t total = 0, types = 0;
  char** names = nullptr;
  ASSERT_EQ(FensterHoleInfos(&host, "", &total, &types, &names), 1);
  // Set back so that a repeated run in the same process counts from 0 again.
  g_made = g_deleted = 0;
  {
    Window s;
    s.w = Make(0, &s.result);
    ASSERT_TRUE(s.w);
    EXPECT_EQ(g_made, 1);
    // A rebuild deletes the object the slot held.
    FensterLoescheFensterErgebnis(&s.result);
    ASSERT_EQ(FensterErzeuge(0, &s.w, 0.32f, 2.5f, &s.result), 1);
    EXPECT_EQ(g_made, 2);
    // Two builds have made two objects, and the rebuild removed the first. The second goes when
    // the scope closes, which brings the deletions to 2 and level with the builds.
    EXPECT_EQ(g_deleted, 1);
  }
  EXPECT_EQ(g_deleted, 2);
  // A null table unregisters through the roof-window list.
  EXPECT_EQ(DachFensterHoleInfos(nullptr, "", &total, &types, &names), 0);
  // The table went in through FensterHoleInfos and is cleared through DachFensterHoleInfos, so
  // both work on the same one. The clearing call answers 0 even though it takes effect.
  EXPECT_EQ(Objektfunktionen(), nullptr);
}
