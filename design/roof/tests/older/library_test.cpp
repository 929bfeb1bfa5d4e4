// Both roof libraries loaded by name, as the program and the dialog library
// load them: the older one has its own entries and takes the stored
// defaults; everything else agrees.
#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "gaube_schnittstelle.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

class RoofLibrariesTest : public OlderIniTest {
 protected:
  void SetUp() override {
    OlderIniTest::SetUp();
    older_ = dlopen(ROOFGEN_SO, RTLD_NOW | RTLD_LOCAL);
    newer_ = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(older_, nullptr) << dlerror();
    ASSERT_NE(newer_, nullptr) << dlerror();
  }
  void TearDown() override {
    for (void* lib : {older_, newer_}) {
      if (!lib) continue;
      if (auto f = reinterpret_cast<int32_t (*)()>(dlsym(lib, "Dach32InvalidiereGenerelles"))) f();
      dlclose(lib);
    }
    OlderIniTest::TearDown();
  }
  template <class F>
  static F Entry(void* lib, const char* name) {
    return reinterpret_cast<F>(dlsym(lib, name));
  }
  // The slope of side 0 of a new 10 x 8 m roof made by the library.
  static double NewRoofSlope(void* lib) {
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    DACH_Struktur* roof = nullptr;
    auto create = Entry<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle");
    auto release = Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle");
    if (!create || !release || create(4, xy, &roof) != 1 || !roof) return -1;
    const double slope = roof->Konturseiten ? double(roof->Konturseiten[0].Knicke[0].Neigung) : -2;
    release(&roof);
    return slope;
  }
  void* older_ = nullptr;
  void* newer_ = nullptr;
};

TEST_F(RoofLibrariesTest, OnlyTheOlderLibraryHasTheDefaultsEntries) {
  for (const char* name : {"Dach32HoleTypenInfo"}) {
    EXPECT_NE(dlsym(older_, name), nullptr) << name;
    EXPECT_EQ(dlsym(newer_, name), nullptr) << name;
  }
  // The newer library keeps the dormer defaults' entries for its callers:
  // they do nothing there and return 1.
  using Infos = int32_t (*)(int32_t*, char***);
  auto infos = reinterpret_cast<Infos>(dlsym(newer_, "GaubenHoleInfos"));
  ASSERT_NE(infos, nullptr);
  int32_t n = -7;
  char** tabelle = nullptr;
  EXPECT_EQ(infos(&n, &tabelle), 1);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(tabelle, nullptr);
  EXPECT_NE(dlsym(newer_, "GaubenSchreibeStandard"), nullptr);
  for (const char* name : {"Dach32CreateHandle", "Dach32GetTexture", "GaubenGetTexture",
                           "GaubenCreateHandle", "GaubenFreeAll", "Dach32InvalidiereGenerelles"}) {
    EXPECT_NE(dlsym(older_, name), nullptr) << name;
    EXPECT_NE(dlsym(newer_, name), nullptr) << name;
  }
}

TEST_F(RoofLibrariesTest, StoredDefaultsReachANewRoofOfTheOlderLibraryOnly) {
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 38);
  EXPECT_DOUBLE_EQ(NewRoofSlope(newer_), 38);
  Double(T(61723), T(61724), 30);
  // Cached until invalidated, as the dialog library does after a store.
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 38);
  Entry<int32_t (*)()>(older_, "Dach32InvalidiereGenerelles")();
  Entry<int32_t (*)()>(newer_, "Dach32InvalidiereGenerelles")();
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 30);
  EXPECT_DOUBLE_EQ(NewRoofSlope(newer_), 38);
}

TEST_F(RoofLibrariesTest, StoredDefaultsSurviveReloadingTheLibrary) {
  Double(T(61723), T(61724), 27.5);
  dlclose(older_);
  older_ = dlopen(ROOFGEN_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(older_, nullptr);
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 27.5);
  // The general settings of the two libraries differ only where the file says.
  DachGenerelles a, b;
  ASSERT_EQ(Entry<int32_t (*)(void*)>(older_, "Dach32HoleGenerelles")(&a), 1);
  ASSERT_EQ(Entry<int32_t (*)(void*)>(newer_, "Dach32HoleGenerelles")(&b), 1);
  EXPECT_DOUBLE_EQ(double(a.Neigung), 27.5);
  a.Neigung = b.Neigung;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(RoofLibrariesTest, SameRoofsAndDormersThroughBothLibraries) {
  struct Ergebnis {
    int32_t flaechen = -1, freigegeben = -1, vater = -2;
    std::vector<double> punkte;
  };
  auto lauf = [](void* lib) {
    Ergebnis e;
    auto create = Entry<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle");
    auto release = Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle");
    auto recompute = Entry<int32_t (*)(DACH_Struktur*, int32_t)>(lib, "BerechneDasDachNeu");
    auto dormer = Entry<int32_t (*)(const tGaubenSetup*, GAUBE**)>(lib, "GaubenCreateHandle");
    auto freeDormer = Entry<int32_t (*)(GAUBE*)>(lib, "GaubenFreeHandle");
    if (!create || !release || !recompute || !dormer || !freeDormer) return e;
    const float xy[8] = {0, 0, 14, 0, 14, 10, 0, 10};
    DACH_Struktur* roof = nullptr;
    if (create(4, xy, &roof) != 1 || recompute(roof, 0) != 1) return e;
    e.flaechen = roof->Eindeckung->AnzahlFlaechen;
    for (int32_t i = 0; i < roof->Eindeckung->AnzahlPunkte; ++i) {
      const Dachpunkt& p = roof->Eindeckung->Punkte[i];
      e.punkte.insert(e.punkte.end(), {p.X, p.Y, p.Z});
    }
    tGaubenSetup s = GaubenSetup(0, 0, 5.0f, 8.2f, 0.5f, roof);
    GAUBE* g = nullptr;
    if (dormer(&s, &g) == 1) {
      e.vater = g->lVaterFlaeche;
      g->lTyp = 9;
      e.freigegeben = freeDormer(g);
      if (e.freigegeben == 0) {  // kept: free it as a dormer again
        g->lTyp = 0;
        freeDormer(g);
      }
    }
    release(&roof);
    return e;
  };
  const Ergebnis alt = lauf(older_), neu = lauf(newer_);
  ASSERT_GT(alt.flaechen, 0);
  // The same faces and the same dormer placement.
  EXPECT_EQ(alt.flaechen, neu.flaechen);
  EXPECT_EQ(alt.punkte, neu.punkte);
  EXPECT_GE(alt.vater, 0);
  EXPECT_EQ(alt.vater, neu.vater);
  // The older library keeps a record that names no dormer kind.
  EXPECT_EQ(alt.freigegeben, 0);
  EXPECT_EQ(neu.freigegeben, 1);
  // Forms, the barrel vault and the older heights are the older library's.
  for (const char* name : {"Dach32SetFormTyp", "Dach32ErzeugeTonnendach", "dDach32GetKniestockhoehe",
                           "dDach32GetUnterdachHoeheKnick2"}) {
    EXPECT_NE(dlsym(older_, name), nullptr) << name;
    EXPECT_EQ(dlsym(newer_, name), nullptr) << name;
  }
  for (const char* name : {"BerechneDasDachNeu", "Dach32SetzeAbbruchCallBacks"}) {
    EXPECT_NE(dlsym(older_, name), nullptr) << name;
    EXPECT_NE(dlsym(newer_, name), nullptr) << name;
  }
}

// A gable roof whose verges stand 40 cm past the gable walls: the older
// library keeps its rafters within the ground plan (the verge rule acts on
// plane faces), the newer one lays them up to the verges.
TEST_F(RoofLibrariesTest, RaftersAtTheVergesDiffer) {
  auto lauf = [](void* lib) {
    std::vector<double> x;
    auto create = Entry<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle");
    auto release = Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle");
    auto recompute = Entry<int32_t (*)(DACH_Struktur*, int32_t)>(lib, "BerechneDasDachNeu");
    auto open = Entry<DachOcxKontext* (*)(DACH_Struktur*)>(lib, "DachOcxOeffnen");
    auto timber = Entry<int32_t (*)(DachOcxKontext*)>(lib, "DachOcxBerechneHolzkonstruktion");
    auto close = Entry<int32_t (*)(DachOcxKontext**, DACH_Struktur**)>(lib, "DachOcxSchliessen");
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    DACH_Struktur* roof = nullptr;
    if (!create || !recompute || !open || !timber || !close || create(4, xy, &roof) != 1) return x;
    for (int32_t i = 0; i < 4; ++i) {
      roof->Konturseiten[i].Knicke[0].Neigung = i % 2 ? 90 : 45;
      roof->Konturseiten[i].Ueberstand = 40;
    }
    roof->Generelles.MitSparren = 1;
    roof->NeuBerechnen = 1;
    if (recompute(roof, 0) == 1) {
      DachOcxKontext* k = open(roof);
      if (k && timber(k) == 1)
        for (int32_t i = 0; i < roof->AnzahlBalken; ++i)
          if (roof->Balken[i].Wort[0] == 31) x.push_back(double(std::bit_cast<float>(roof->Balken[i].Wort[3])));
      DACH_Struktur* h = roof;
      close(&k, &h);
    }
    release(&roof);
    std::sort(x.begin(), x.end());
    return x;
  };
  const std::vector<double> alt = lauf(older_), neu = lauf(newer_);
  ASSERT_FALSE(alt.empty());
  ASSERT_FALSE(neu.empty());
  EXPECT_GT(alt.front(), 0);
  EXPECT_LT(alt.back(), 1000);
  EXPECT_LT(neu.front(), 0);
  EXPECT_GT(neu.back(), 1000);
}

}  // namespace
