// Element pools, prism builders, texture coordinates, box and dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"
#include "heap_faults.h"
#include "testing/tempdir.h"

namespace {

// Checks the element and corner pools through their accessors, the builders that fill them, and
// the calls that read them back as factors, texture coordinates, a bounding box or a dump file.
// Each test starts from empty pools held in the fixture, which frees them afterwards. Messages
// from the library arrive through a sink and collect in this list. The checks read its last entry,
// so each one has to follow the call that is expected to report.
std::vector<std::string> gTexte;
// The text is copied into a std::string, so the caller's buffer need not outlive the call.
int32_t sink(int32_t, const char* text, int32_t, int32_t, const char*, int32_t) {
  gTexte.push_back(text);
  return 1;
}

struct Pools : ::testing::Test {
  int32_t nk = 0, ne = 0;
  tPolyKoor* koor = nullptr;
  tPolyElement* elems = nullptr;
  void SetUp() override {
    BtlibZuruecksetzen();
    TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
    gTexte.clear();
    kq_set_sink(sink);
  }
  void TearDown() override {
    // The release call takes the corners before the elements, while the builders take the elements
    // first.
    PolyElementeFreigeben(&nk, &koor, &ne, &elems);
    kq_set_sink(nullptr);
    // The environment belongs to the whole process: a folder left set here would make later tests
    // dump.
    unsetenv("ROOFLIB_DUMP_DIR");
  }
};

TEST_F(Pools, AccessorGrowsInBlocksAndChecksIndices) {
  long vorher = heapZaehler();
  for (int32_t i = 0; i < 200; ++i) ASSERT_NE(pPolyElementZeiger(i, &elems), nullptr);
  // Indices 0 to 199 fit in one allocation; index 200 brings the second.
  EXPECT_EQ(heapZaehler() - vorher, 1);
  ASSERT_NE(pPolyElementZeiger(200, &elems), nullptr);
  EXPECT_EQ(heapZaehler() - vorher, 2);
  // 205 skips 201 to 204 and is refused with a message.
  EXPECT_EQ(pPolyElementZeiger(205, &elems), nullptr);
  EXPECT_EQ(gTexte.back(), "Chyba indexu v pPolyElementZeiger (index pole je p\xF8\xEDli\x9A velk\xFD)");
  EXPECT_EQ(pPolyKoorZeiger(-1, &koor), nullptr);
  EXPECT_EQ(gTexte.back(), "Chyba indexu v pPolyKoorZeiger (index pole je p\xF8\xEDli\x9A mal\xFD)");
  tPolyElement* e = pPolyElementZeiger(3, &elems);
  EXPECT_EQ(e->lTyp, 92);
  EXPECT_EQ(e->lForm, 3);
  EXPECT_EQ(e->lTexturLage, 6);
  EXPECT_EQ(e->lMerkmal2, 1);
  EXPECT_EQ(e->lVerweis, -1);
  EXPECT_EQ(e->fFaktor3, 1.0f);
  EXPECT_EQ(e->cName, nullptr);
  EXPECT_EQ(e->tTrans.dR[0], 1);
  // The accessor is not given the count, so the test sets it by hand to cover indices 0 to 200
  // before the teardown releases them.
  ne = 201;
  // The next allocation fails; -1 switches the failures off again.
  heapFehlerBei(1);
  EXPECT_EQ(pPolyKoorZeiger(0, &koor), nullptr);
  heapFehlerBei(-1);
  EXPECT_EQ(gTexte.back(),
            "Nedostatek pam\xECti, prvek 0! (pPolyKoorZeiger)");
}

TEST_F(Pools, QuaderAndNamesAndFactors) {
  tPolyElement* e = pPolyElementQuader(7, 2, 1, 3, 0, 0, 0, 0, &ne, &elems, &nk, &koor);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(nk, 4);
  // Width 2 and height 1 are centred on the axis, giving y of ±1 and z of ±0.5; tPunkt2 is the end
  // at x = 0, tPunkt1 the one at x = 3.
  double soll[4][3] = {{0, -1, -0.5}, {0, 1, -0.5}, {0, 1, 0.5}, {0, -1, 0.5}};
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a) {
      EXPECT_DOUBLE_EQ(koor[k].tPunkt2[a], soll[k][a]);
      EXPECT_DOUBLE_EQ(koor[k].tPunkt1[a], a == 0 ? 3 : soll[k][a]);
    }
  EXPECT_EQ(elems[0].lForm, 4);
  double f1, f2, f3;
  // The result is 0 while the factors are untouched and 1 once one differs.
  EXPECT_EQ(bPolyElementFaktorenHolen(&elems[0], &f1, &f2, &f3), 0);
  PolyElementNameSetzen("Krokev \xe8\xe1st", &elems[0]);  // CP1250 kept
  // An empty name leaves the earlier one in place, as the read below shows.
  PolyElementNameSetzen("", &elems[0]);
  char buf[5];
  EXPECT_EQ(bPolyElementNameHolen(buf, 5, &elems[0]), 1);
  // All five bytes hold text with no terminator, so the length is passed explicitly.
  EXPECT_EQ(std::string(buf, 5), "Kroke");
  elems[0].fFaktor2 = 0.0005f;
  ASSERT_EQ(bPolyElementFaktorenHolen(&elems[0], &f1, &f2, &f3), 1);
  EXPECT_EQ(f1, 1);
  // 0.0005 is read back as exactly 0.
  EXPECT_EQ(f2, 0);
  // 90 degrees counts as 0; an all-in-line section is refused.
  ASSERT_NE(pPolyElementQuader(7, 2, 1, 3, 90, 0, 0, 0, &ne, &elems, &nk, &koor), nullptr);
  EXPECT_DOUBLE_EQ(koor[4].tPunkt2[0], 0);
  double x[3] = {0, 1, 2}, y[3] = {0, 1, 2};
  EXPECT_EQ(pPolyElementPrisma(7, 3, x, y, 5, 0, 0, 0, 0, &ne, &elems, &nk, &koor), nullptr);
  // The refused section leaves both counts as they were: two boxes with four corners each.
  EXPECT_EQ(ne, 2);
  EXPECT_EQ(nk, 8);
  ASSERT_NE(pPolyElementZylinder(8, 2, 10, 0, 0, 0, 0, 12, &ne, &elems, &nk, &koor), nullptr);
  // Twelve sides add twelve corners to the eight.
  EXPECT_EQ(nk, 20);
}

TEST_F(Pools, SlopedEndsShearAndTexture) {
  // Near plane x = tan(a1)·z: 45 degrees lifts the near end by the height.
  ASSERT_NE(pPolyElementQuader(1, 2, 2, 10, 45, 0, 0, 0, &ne, &elems, &nk, &koor), nullptr);
  EXPECT_NEAR(koor[2].tPunkt2[0], 1, 1e-12);
  EXPECT_NEAR(koor[0].tPunkt2[0], -1, 1e-12);
  double x[4] = {-1, 1, 1, -1}, y[4] = {-1, -1, 1, 1};
  ASSERT_NE(pPolyElementPrismaSchraeg(1, 4, x, y, 10, 45, 0, 0, &ne, &elems, &nk, &koor),
            nullptr);
  // The shear lifts the far end by 10·tan 45° = 10, so the corner at z = -1 ends at 9.
  EXPECT_NEAR(koor[4].tPunkt1[2], -1 + 10, 1e-9);
  tTexturKoord t;
  PolyElementTexturKoordinaten(&elems[0], &koor[0], &koor[1], 1, 1, &t);
  // Edge A runs from x = -1, where the slope moved its near end, to x = 10.
  EXPECT_FLOAT_EQ(t.f[2], 11);  // H: the length along x of edge A
  EXPECT_FLOAT_EQ(t.f[5], 2);   // L: from edge A to edge B in y-z
  elems[0].lTexturLage = 7;
  PolyElementTexturKoordinaten(&elems[0], &koor[0], &koor[1], 1, 1, &t);
  EXPECT_FLOAT_EQ(t.f[3], 2);
}

TEST_F(Pools, BoxAndFrame) {
  double box[6];
  int32_t err = 0;
  PolyElementeAusdehnung(&ne, &elems, &nk, &koor, box, &err);
  // With no elements the minimum keeps its start value.
  EXPECT_EQ(box[0], 1e30);
  TransformationBezugSetzen(100, 0, 0, 0, 0, 0);
  ASSERT_NE(pPolyElementQuader(1, 2, 4, 10, 0, 0, 0, 0, &ne, &elems, &nk, &koor), nullptr);
  PolyElementeAusdehnung(&ne, &elems, &nk, &koor, box, &err);
  EXPECT_EQ(err, 0);
  // Entries 0 to 2 are the minima and 3 to 5 the maxima, with the frame's shift of 100 included.
  EXPECT_DOUBLE_EQ(box[0], 100);
  EXPECT_DOUBLE_EQ(box[3], 110);
  EXPECT_DOUBLE_EQ(box[4], 1);
  EXPECT_DOUBLE_EQ(box[5], 2);
  TransformationDrehen(0, 0, 90, &elems[0]);
  PolyElementeAusdehnung(&ne, &elems, &nk, &koor, box, &err);
  // The turn maps y of ±1 onto x, so x starts at 100 - 1 = 99.
  EXPECT_NEAR(box[0], 99, 1e-9);  // turned about the frame's origin
  PolyElementeFreigeben(&nk, &koor, &ne, &elems);
  // Releasing the pools also switches the reference frame off.
  EXPECT_EQ(lTransformationBezugAktiv(), 0);
  ASSERT_NE(pPolyElementZeiger(0, &elems), nullptr);  // a fresh first block
  ne = 1;
}

TEST_F(Pools, DumpOnlyIntoTheNamedFolderAndFailureSetsTheFlag) {
  ASSERT_NE(pPolyElementQuader(1, 2, 2, 10, 0, 0, 0, 0, &ne, &elems, &nk, &koor), nullptr);
  int32_t err = 0;
  PolyElementeInDatei(0, 0, &ne, &elems, &nk, &koor, &err);  // no folder: no dump
  EXPECT_EQ(err, 0);
  TestTempDir own("btlib_dump");
  const std::filesystem::path dir = own.path();
  setenv("ROOFLIB_DUMP_DIR", dir.c_str(), 1);
  PolyElementeInDatei(0, 0, &ne, &elems, &nk, &koor, &err);
  EXPECT_EQ(err, 0);
  std::ifstream in(dir / "PolyEle.txt");
  std::string l1, l2, l3;
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, l3);
  EXPECT_EQ(l1, "1");
  EXPECT_EQ(l2, "4");
  EXPECT_EQ(l3, "0.000000;-1.000000;-1.000000");
  // The parent folder does not exist either, so the file cannot be created.
  setenv("ROOFLIB_DUMP_DIR", (dir / "missing" / "deeper").c_str(), 1);
  PolyElementeInDatei(0, 0, &ne, &elems, &nk, &koor, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(gTexte.back(), "Soubor *** PolyEle.Txt *** nelze vytvo\xF8it!");
  std::filesystem::remove_all(dir);
}

TEST_F(Pools, FailingEachAllocationLeaksNothing) {
  for (long f = 1; f < 8; ++f) {
    // Taken anew each round, so that every failure position is measured against its own baseline.
    long offen = heapOffen();
    heapFehlerBei(f);
    // Results are ignored because either builder may fail, depending on f; only the balance after
    // the release counts.
    pPolyElementQuader(1, 2, 2, 10, 0, 0, 0, 0, &ne, &elems, &nk, &koor);
    pPolyElementZylinder(1, 2, 10, 0, 0, 0, 0, 8, &ne, &elems, &nk, &koor);
    heapFehlerBei(-1);
    PolyElementeFreigeben(&nk, &koor, &ne, &elems);
    EXPECT_EQ(heapOffen(), offen) << f;
  }
}

}  // namespace
