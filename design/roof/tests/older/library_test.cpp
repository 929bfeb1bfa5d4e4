// Both roof libraries loaded by name, as the program and the dialog library
// load them: the older one has its own entries and takes the stored
// defaults; everything else agrees.
#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dach_modell.h"
#include "gaube_schnittstelle.h"
#include "host_fake.h"
#include "ini_fixture.h"
#include "libs/designcore/include/designlibs.h"
#include "libs/designvis/include/designvis.h"
#include "roofgen.h"
#include "platform/text/numtext.h"

namespace {

// Loads the two roof libraries side by side and calls them through entries looked up by name, so
// that one probe can run on either and its answers be compared as text. The helpers take the
// library's handle, build a roof or dormer with it, read the result and free it through the same
// library. The large table test removes the ini file and drops a library's cached settings before
// it runs a probe. The other tests check which entries exist, when stored defaults are read again,
// and the ready-made roofs.
class RoofLibrariesTest : public OlderIniTest {
 protected:
  void SetUp() override {
    OlderIniTest::SetUp();
    // RTLD_LOCAL keeps the equally named entries of the two libraries out of the global scope, and
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call.
    older_ = dlopen(ROOFGEN_SO, RTLD_NOW | RTLD_LOCAL);
    newer_ = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(older_, nullptr) << dlerror();
    ASSERT_NE(newer_, nullptr) << dlerror();
  }
  void TearDown() override {
    for (void* lib : {older_, newer_}) {
      // TearDown also runs after a failed ASSERT in SetUp, so a handle can still be null here.
      if (!lib) continue;
      // dlclose only drops a reference and need not unload the library, so the cached settings are
      // emptied first and cannot reach the next test.
      if (auto f = reinterpret_cast<int32_t (*)()>(dlsym(lib, "Dach32InvalidiereGenerelles"))) f();
      dlclose(lib);
    }
    OlderIniTest::TearDown();
  }
  template <class F>
  static F Entry(void* lib, const char* name) {
    // A missing entry gives null, which the caller has to check before the call unless the entry
    // is known to exist. F must match the entry's real signature, as the cast checks nothing.
    return reinterpret_cast<F>(dlsym(lib, name));
  }
  // The slope of side 0 of a new 10 x 8 m roof made by the library.
  static double NewRoofSlope(void* lib) {
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    DACH_Struktur* roof = nullptr;
    auto create = Entry<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle");
    auto release = Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle");
    // The failure values cannot be taken for a slope: -1 when an entry is missing or no roof was
    // made, -2 when the roof has no sides.
    if (!create || !release || create(4, xy, &roof) != 1 || !roof) return -1;
    // The slope is copied out before the release, because the sides belong to the roof.
    const double slope = roof->Konturseiten ? double(roof->Konturseiten[0].Knicke[0].Neigung) : -2;
    release(&roof);
    return slope;
  }

 public:
  // The probes of the table below write the ini file and read the messages.
  using OlderIniTest::Double;
  using OlderIniTest::messages_;
  using OlderIniTest::String;

 protected:
  static std::string Fmt(double v) {
    return plat::NumGeneral(v);  // the older library's answers' point, whatever the locale
  }
  template <class F>
  static F Must(void* lib, const char* name) {
    F f = Entry<F>(lib, name);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The null
    // still goes back to the caller, so probes for entries that one library lacks use Entry
    // instead.
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  static void Release(void* lib, DACH_Struktur** roof) {
    if (*roof) Must<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle")(roof);
  }
  // A 14 x 10 m roof of the library, computed.
  static DACH_Struktur* NewRoof(void* lib, float w = 14, float d = 10) {
    const float xy[8] = {0, 0, w, 0, w, d, 0, d};
    DACH_Struktur* roof = nullptr;
    Must<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle")(4, xy, &roof);
    if (roof) {
      // A failed computation is only recorded; the roof is still returned, and the caller has to
      // free it.
      EXPECT_EQ(Must<int32_t (*)(DACH_Struktur*, int32_t)>(lib, "BerechneDasDachNeu")(roof, 0), 1);
    }
    return roof;
  }
  // A dormer of kind index typ, 3.2 m wide, on face 0 of a new roof; f
  // answers the text and whether it freed the dormer itself.
  template <class F>
  static std::string OnDormer(void* lib, int32_t typ, F f) {
    DACH_Struktur* roof = NewRoof(lib);
    if (!roof) return "no roof";
    tGaubenSetup s{};
    s.lTyp = typ;
    s.lFlaeche = 0;
    // Kind index 7, the roof terrace, is picked with three points and the others with two. All six
    // floats are copied either way; only the count tells them apart.
    s.lAnzahlPunkte = typ == 7 ? 3 : 2;
    const float p[6] = {5.0f, 0.5f, 8.2f, 0.5f, 5.0f, 2.5f};
    std::memcpy(s.fPunkte, p, sizeof p);
    s.pDach = roof;
    GAUBE* g = nullptr;
    std::string answer = "no dormer";
    if (Must<int32_t (*)(const tGaubenSetup*, GAUBE**)>(lib, "GaubenCreateHandle")(&s, &g) == 1 && g) {
      // f returns its text and a flag. With the flag true the dormer is already gone, and freeing
      // it below would free it twice.
      auto [text, freed] = f(g, lib);
      answer = text;
      // The dormer goes before its roof, since its pDach still points there.
      if (!freed) Must<int32_t (*)(GAUBE*)>(lib, "GaubenFreeHandle")(g);
    }
    Release(lib, &roof);
    return answer;
  }
  // A block of the roof object of a roof with a purlin head type, a fascia
  // slope of 45 degrees and the purlin and collar beam heights set.
  template <class T>
  static T OcxBlock(void* lib, const char* entry) {
    // The block starts zeroed, so a roof or context that could not be made yields zeros and not
    // stray memory.
    T block{};
    DACH_Struktur* roof = NewRoof(lib);
    if (!roof) return block;
    roof->Generelles.Pfettenkopftyp = 2;
    roof->Generelles.GesimsNeigungStirn = 45;
    roof->Generelles.HoeheOKKehlbalken = 250;
    roof->Generelles.HoeheUKMittelpfetten = 180;
    auto* k = Must<DachOcxKontext* (*)(DACH_Struktur*)>(lib, "DachOcxOeffnen")(roof);
    if (k) Must<int32_t (*)(DachOcxKontext*, T*)>(lib, entry)(k, &block);
    // Closing gets a copy of the handle, because it takes the address and may change what is
    // there; roof keeps its value for the release below.
    DACH_Struktur* h = roof;
    if (k) Must<int32_t (*)(DachOcxKontext**, DACH_Struktur**)>(lib, "DachOcxSchliessen")(&k, &h);
    Release(lib, &roof);
    return block;
  }
  // A 10 x 8 m roof with rafters and hips, its sides of the given slopes
  // and overhang, computed with its timber; f reads it, still open.
  template <class F>
  static std::string WithTimber(void* lib, double giebel, double ueberstand, F f) {
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    DACH_Struktur* roof = nullptr;
    Must<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle")(4, xy, &roof);
    if (!roof) return "no roof";
    for (int32_t i = 0; i < 4; ++i) {
      // Sides 1 and 3 take the given slope, sides 0 and 2 stay at 45. So 90 gives a gable roof
      // with two upright ends, and 45 a hip roof with four equal slopes.
      roof->Konturseiten[i].Knicke[0].Neigung = i % 2 ? giebel : 45;
      roof->Konturseiten[i].Ueberstand = ueberstand;
    }
    roof->Generelles.MitSparren = roof->Generelles.MitGratsparren = 1;
    // The sides were changed after the roof was created, so it is marked for recomputation before
    // the call below.
    roof->NeuBerechnen = 1;
    std::string answer = "no timber";
    if (Must<int32_t (*)(DACH_Struktur*, int32_t)>(lib, "BerechneDasDachNeu")(roof, 0) == 1) {
      auto* k = Must<DachOcxKontext* (*)(DACH_Struktur*)>(lib, "DachOcxOeffnen")(roof);
      // f runs only once the timber is computed, and before the context is closed. Otherwise the
      // answer stays "no timber", which matches no expected text in the table.
      if (k && Must<int32_t (*)(DachOcxKontext*)>(lib, "DachOcxBerechneHolzkonstruktion")(k) == 1) answer = f(roof);
      DACH_Struktur* h = roof;
      if (k) Must<int32_t (*)(DachOcxKontext**, DACH_Struktur**)>(lib, "DachOcxSchliessen")(&k, &h);
    }
    Release(lib, &roof);
    return answer;
  }
  // The rafters' name in the timber list of a gable roof without
  // overhangs, or the list's pieces of the hip roof over the same plan.
  static std::string TimberList(void* lib, bool name) {
    // The slope follows the question: 90 for the rafters' name on a gable roof, 45 for the pieces
    // of a hip roof.
    return WithTimber(lib, name ? 90 : 45, 0, [lib, name](DACH_Struktur* roof) {
      Holzliste l{1, 0.05f, 0, nullptr, nullptr};
      std::string answer = "no list";
      if (Must<int32_t (*)(DACH_Struktur*, Holzliste*)>(lib, "DachOcxErzeugeHolzliste")(roof, &l) == 1) {
        answer = name ? Must<const char* (*)(int32_t)>(lib, "cDachOcxGetBalkenBezeichnung")(0) : "";
        // With name set the loop does not run at all. Otherwise a piece adds kind, count and
        // sizes: kind 1, four pieces, 0.1 by 0.2 by 5.5 reads " 1:4x0.1/0.2/5.5".
        for (int32_t i = 0; !name && i < l.Anzahl; ++i) {
          const HolzlistenEintrag& e = l.Eintraege[i];
          answer += " " + std::to_string(e.Art) + ":" + std::to_string(e.Anzahl) + "x" + Fmt(e.Breite) + "/" +
                    Fmt(e.Dicke) + "/" + Fmt(e.Laenge);
        }
      }
      // The list is released by the library that filled it, after its values were copied into the
      // answer.
      Must<void (*)(Holzliste*)>(lib, "DachOcxLoescheHolzliste")(&l);
      return answer;
    });
  }
  // A standing dormer's 3D output while the host has a list of 7 materials
  // registered, each marked used by an earlier build: the older library
  // clears the marks, marks the covering it uses and ends the registration.
  static std::string HostMaterials(void* lib, RoofLibrariesTest&) {
    using Host = HostMaterialFake;
    // The host's two functions are replaced by the fake before the dormer is built, so the library
    // under test finds the list when it asks for materials.
    dc_bind_override(dclib::kFitout, "Slap32MatGetGaubenListPtr", reinterpret_cast<void*>(&Host::Holen));
    dc_bind_override(dclib::kFitout, "Slap32MatGaubenSetMaterials", reinterpret_cast<void*>(&Host::Setzen));
    std::vector<LmMaterial> m(7);
    // All marks start at 1 so that clearing shows. The older library leaves 1000000, cleared and
    // then the first one marked; the newer one leaves 1111111, untouched.
    std::vector<int32_t> marken(7, 1);
    SlapMaterialListe liste{7, m.data(), marken.data()};
    Host::liste = &liste;
    Host::gesetzt.clear();
    const std::string r = OnDormer(lib, 1, [](GAUBE* g, void* l) {
      lmobjtyp* o = nullptr;
      const int32_t ok = Must<int32_t (*)(GAUBE*, DACH_Struktur*, void*, void*, int32_t)>(l, "GaubenErzeugen")(
          g, g->pDach, &o, nullptr, 0);
      // The output object is handed to the test, which deletes it before the dormer is freed.
      if (o) lmDelObj(&o);
      return std::make_pair(std::string(ok == 1 ? "" : "failed "), false);
    });
    std::string answer = r + "marks ";
    for (int32_t v : marken) answer += std::to_string(v);
    answer += ", registrations " + std::to_string(Host::gesetzt.size());
    // The overrides are taken back before returning, or the other library's run and later tests
    // would still reach the fake.
    dc_bind_override(dclib::kFitout, "Slap32MatGetGaubenListPtr", nullptr);
    dc_bind_override(dclib::kFitout, "Slap32MatGaubenSetMaterials", nullptr);
    // The fake's pointer refers to a local list, so it must not outlive this function.
    Host::liste = nullptr;
    Host::gesetzt.clear();
    return answer;
  }
  // Where a gable roof's rafters end when its verges stand 40 cm past the
  // gable walls.
  static std::string VergeRafters(void* lib) {
    return WithTimber(lib, 90, 40, [](DACH_Struktur* roof) {
      std::vector<double> x;
      for (int32_t i = 0; i < roof->AnzahlBalken; ++i)
        if (roof->Balken[i].Wort[0] == 31) x.push_back(double(std::bit_cast<float>(roof->Balken[i].Wort[3])));
      if (x.empty()) return std::string("no rafters");
      std::sort(x.begin(), x.end());
      // The plan is 10 m wide and the timber's x is in centimetres, so the walls lie at 0 and
      // 1000. Ends of 5 and 995 are within the plan, -40 and 1040 reach the verges, and -40 with
      // 995 is reported as other, with its numbers.
      if (x.front() > 0 && x.back() < 1000) return std::string("within the plan");
      if (x.front() < 0 && x.back() > 1000) return std::string("up to the verges");
      return "other: " + Fmt(x.front()) + " .. " + Fmt(x.back());
    });
  }
  // Null until SetUp has loaded the library. A test that closes a handle itself must store a new
  // one or null here, since TearDown closes whatever it finds.
  void* older_ = nullptr;
  void* newer_ = nullptr;
};

TEST_F(RoofLibrariesTest, OnlyTheOlderLibraryHasTheDefaultsEntries) {
  for (const char* name : {"Dach32HoleTypenInfo"}) {
    EXPECT_NE(dlsym(older_, name), nullptr) << name;
    EXPECT_EQ(dlsym(newer_, name), nullptr) << name;
  }
  // The test roofs are the newer library's only.
  for (const char* name : {"DachOcxTestKrueppelwalmdachMitEulenloch", "DachOcxTestIEZ"}) {
    EXPECT_EQ(dlsym(older_, name), nullptr) << name;
    EXPECT_NE(dlsym(newer_, name), nullptr) << name;
  }
  // The newer library keeps the dormer defaults' entries for its callers:
  // they do nothing there and return 1.
  using Infos = int32_t (*)(int32_t*, char***);
  auto infos = reinterpret_cast<Infos>(dlsym(newer_, "GaubenHoleInfos"));
  ASSERT_NE(infos, nullptr);
  // The odd start value shows that the entry left the count alone; a 0 could also have been
  // written by it.
  int32_t n = -7;
  char** tabelle = nullptr;
  EXPECT_EQ(infos(&n, &tabelle), 1);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(tabelle, nullptr);
  EXPECT_NE(dlsym(newer_, "GaubenSchreibeStandard"), nullptr);
  // These entries are looked up but not called, so only their presence in both libraries is
  // checked.
  for (const char* name : {"Dach32CreateHandle", "Dach32GetTexture", "GaubenGetTexture",
                           "GaubenCreateHandle", "GaubenFreeAll", "Dach32InvalidiereGenerelles",
                           "DachErsatz2D_Erzeugen", "GaubeErsatz2D_Erzeugen", "DachErsatz2D_HeapFree",
                           "Dach32KonturpunktVerschieben", "Dach32lSucheFlaecheZurKonturseite",
                           "Dach32TraufenGleicherHoeheVerschieben", "bDach32TestNurDieseTraufe",
                           "Dach32ErzeugePultDach"}) {
    EXPECT_NE(dlsym(older_, name), nullptr) << name;
    EXPECT_NE(dlsym(newer_, name), nullptr) << name;
  }
}

TEST_F(RoofLibrariesTest, StoredDefaultsReachANewRoofOfTheOlderLibraryOnly) {
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 38);
  EXPECT_DOUBLE_EQ(NewRoofSlope(newer_), 38);
  // Stored after both libraries have made a roof, so the next check can tell a cached slope from
  // one read again.
  Double(T(61723), T(61724), 30);
  // Cached until invalidated, as the dialog library does after a store.
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 38);
  Entry<int32_t (*)()>(older_, "Dach32InvalidiereGenerelles")();
  // The newer library is invalidated too, so its 38 below shows that it does not take the stored
  // 30, and not merely that it still holds an earlier value.
  Entry<int32_t (*)()>(newer_, "Dach32InvalidiereGenerelles")();
  EXPECT_DOUBLE_EQ(NewRoofSlope(older_), 30);
  EXPECT_DOUBLE_EQ(NewRoofSlope(newer_), 38);
}

TEST_F(RoofLibrariesTest, StoredDefaultsSurviveReloadingTheLibrary) {
  // The slope is stored before this test makes any roof, and the library is then closed and opened
  // again, so the 27.5 has to come from the file.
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
  // The one expected difference is levelled, so the byte comparison below covers the whole rest of
  // the block. A setting that the two libraries fill differently would fail there.
  a.Neigung = b.Neigung;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// The same roofs and dormers through both libraries: each row gives what
// one library answers; the rows the older library answers otherwise are the
// differences it is made for, the others must agree.
TEST_F(RoofLibrariesTest, EachDifferenceOfTheOlderLibraryAndWhatAgrees) {
  using Probe = std::string (*)(void* lib, RoofLibrariesTest& t);
  // An empty newer text asks for equal answers. If older is empty as well, no fixed text is
  // expected, and the answers must only agree and hold more than blanks.
  struct Row {
    const char* what;
    Probe probe;
    std::string older, newer;  // newer empty: both answer `older`
  };
  const std::string czech = CzechCp1250();
  const Row rows[] = {
      {"defaults: a new roof's slope with 30 degrees stored",
       [](void* lib, RoofLibrariesTest& t) {
         // The loop below has just dropped the cached settings, so a value stored before the first
         // roof is the one a library that reads the file will find.
         t.Double(T(61723), T(61724), 30);
         return Fmt(NewRoofSlope(lib));
       },
       "30", "38"},
      {"names: the roof form list",
       [](void* lib, RoofLibrariesTest&) {
         // Entry and not Must: the newer library lacks this entry, and "no entry" is its expected
         // answer.
         auto info = Entry<int32_t (*)(int32_t*, char*, const int32_t**)>(lib, "Dach32HoleTypenInfo");
         if (!info) return std::string("no entry");
         int32_t n = 0;
         char buffer[1024];
         const int32_t* codes = nullptr;
         info(&n, buffer, &codes);
         // The names are separated by bars, so the text up to the first bar is the first roof
         // form.
         return std::to_string(n) + " " + std::string(buffer).substr(0, std::string(buffer).find('|'));
       },
       "8 " + T(62146), "no entry"},
      {"names: the dormer kinds",
       [](void* lib, RoofLibrariesTest&) {
         int32_t n = -7;
         char** tabelle = nullptr;
         const int32_t r = Entry<int32_t (*)(int32_t*, char***)>(lib, "GaubenHoleInfos")(&n, &tabelle);
         // The first name is copied into a string, as the table it comes from is released just
         // below.
         const std::string first = tabelle ? tabelle[0] : "-";
         // The library owns the table until the host releases it.
         if (tabelle) Entry<void (*)()>(lib, "GaubenFreeAll")();
         return std::to_string(r) + " " + std::to_string(n) + " " + first;
       },
       "1 8 " + T(61859), "1 -7 -"},
      {"names: the roof textures in the ini file (Czech)",
       [](void* lib, RoofLibrariesTest& t) {
         t.String(T(61723), T(61733), CzechCp1250());
         // The dashes and the -1 are still there afterwards if the entry writes nothing, which is
         // what the newer library's "-1 -" says.
         const char* names[4] = {"-", "-", "-", "-"};
         int32_t n = -1;
         Entry<void (*)(const char**, int32_t*)>(lib, "Dach32GetTexture")(names, &n);
         return std::to_string(n) + " " + names[0];
       },
       "4 " + czech, "-1 -"},
      {"names: the timber list's rafters",
       [](void* lib, RoofLibrariesTest&) { return TimberList(lib, true); },
       T(62057), "Krokev"},
      {"the timber list's pieces and lengths",
       [](void* lib, RoofLibrariesTest&) { return TimberList(lib, false); },
       "", ""},
      {"head types: the detail block's purlin head type and fascia slope",
       [](void* lib, RoofLibrariesTest&) {
         const auto d = OcxBlock<DachDatenDetails>(lib, "DachOcxHoleDatenDetails");
         // OcxBlock sets head type 2 and a slope of 45 degrees. The older library answers 2 and
         // the slope in radians, 0.785398; the newer one answers 0 and 45 / 100 = 0.45.
         return std::to_string(d.Reserviert) + " " + Fmt(d.GesimsNeigungStirn);
       },
       "2 0.785398", "0 0.45"},
      {"the collar beam height offered to the dialog",
       [](void* lib, RoofLibrariesTest&) {
         const auto h = OcxBlock<DachDatenHlzKonst>(lib, "DachOcxHoleDatenHlzKonst");
         // The heights are set as 250 and 180 and come back divided by 100. The newer library
         // gives 2.5 and 1.8; the older one gives 0 for the collar beam and the same 1.8 for the
         // purlin.
         return Fmt(h.HoeheOKKehlbalken) + " " + Fmt(h.HoeheUKMittelpfetten);
       },
       "0 1.8", "2.5 1.8"},
      {"the general block",
       [](void* lib, RoofLibrariesTest&) {
         const auto a = OcxBlock<DachDatenAllg>(lib, "DachOcxHoleDatenAllg");
         return Fmt(a.DickeKonstruktion) + " " + Fmt(a.DickeEindeckung) + " " + Fmt(a.DachrinnenDurchmesser) +
                " " + std::to_string(a.EindeckungTransparent);
       },
       "", ""},
      {"materials: a dormer's output with the host's list of 7",
       [](void* lib, RoofLibrariesTest& t) { return HostMaterials(lib, t); },
       "marks 1000000, registrations 1", "marks 1111111, registrations 0"},
      {"messages: freeing a record of no dormer kind",
       [](void* lib, RoofLibrariesTest& t) {
         return OnDormer(lib, 0, [&t](GAUBE* g, void* l) {
           // Messages from building the dormer are dropped, so only those of the free call enter
           // the answer.
           t.messages_.clear();
           g->lTyp = 9;
           const int32_t r = Entry<int32_t (*)(GAUBE*)>(l, "GaubenFreeHandle")(g);
           // The older library refuses kind 9 and returns 0, so the record gets a valid kind again
           // and OnDormer can free it. The newer one returns 1, and the flag below then keeps
           // OnDormer from freeing it a second time.
           if (r == 0) g->lTyp = 0;  // kept: the caller frees it as a dormer
           std::string m = std::to_string(r);
           for (const std::string& s : t.messages_) m += " " + s;
           return std::make_pair(m, r == 1);
         });
       },
       "0 Neplatn\xFD identifik\xE1tor vik\xFD\xF8" "e", "1"},
      {"messages: the roof object of a roof without sides",
       [](void* lib, RoofLibrariesTest&) {
         const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
         DACH_Struktur* roof = nullptr;
         Must<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle")(4, xy, &roof);
         if (!roof) return std::string("no roof");
         // The swap takes the sides out of their place without losing the pointer. It is undone
         // before the roof is freed, so the release finds the record as the library made it.
         std::swap(roof->Konturseiten, roof->Hilfskontur);
         auto* k = Entry<DachOcxKontext* (*)(DACH_Struktur*)>(lib, "DachOcxOeffnen")(roof);
         // The buffer starts empty, so a library that reports no error leaves it so and the answer
         // is "none".
         char text[256] = {};
         Entry<int32_t (*)(DachOcxKontext*, char*, int32_t)>(lib, "DachOcxError")(k, text, sizeof text);
         DACH_Struktur* back = nullptr;
         Entry<int32_t (*)(DachOcxKontext**, DACH_Struktur**)>(lib, "DachOcxSchliessen")(&k, &back);
         // Closing may hand the roof back; it is then the one handle to free.
         if (back && back != roof) Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle")(&back);
         std::swap(roof->Konturseiten, roof->Hilfskontur);
         Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle")(&roof);
         return std::string(text[0] ? text : "none");
       },
       "Neplatn\xFD identifik\xE1tor st\xF8" "echy!", "none"},
      {"messages: a dormer whose windows do not fit",
       [](void* lib, RoofLibrariesTest&) {
         return OnDormer(lib, 0, [](GAUBE* g, void* l) {
           g->lAnzahlFenster = 4;
           g->dFensterBreite = 80;
           char titel[512], text[512];
           const int32_t r =
               Entry<int32_t (*)(GAUBE*, int32_t, char*, char*)>(l, "bGaubenFehler")(g, 61723, titel, text);
           // The answer joins the return value, the dormer's error number and the message: for the
           // older library 1, 4 and the string table's text.
           return std::make_pair(std::to_string(r) + " " + std::to_string(g->lFehler) + " " + text, false);
         });
       },
       "1 4 " + T(61865), ""},
      {"a roof terrace without side overhangs",
       [](void* lib, RoofLibrariesTest&) {
         return OnDormer(lib, 7, [](GAUBE* g, void* l) {
           g->dUeberstandLinks = g->dUeberstandRechts = 0;
           char titel[512], text[512];
           // The call is made for what it does to the dormer, not for its result: the older
           // library sets both zero overhangs to 0.05, the newer one leaves them at 0.
           Entry<int32_t (*)(GAUBE*, int32_t, char*, char*)>(l, "bGaubenFehler")(g, 0, titel, text);
           return std::make_pair(Fmt(g->dUeberstandLinks) + " " + Fmt(g->dUeberstandRechts), false);
         });
       },
       "0.05 0.05", "0 0"},
      {"a 14 x 10 m roof's faces and corners",
       [](void* lib, RoofLibrariesTest&) {
         DACH_Struktur* roof = NewRoof(lib);
         std::string s = std::to_string(roof->Eindeckung->AnzahlFlaechen);
         // The corners go into the text in the order the library stores them, so the libraries
         // must agree on the order as well as on the coordinates.
         for (int32_t i = 0; i < roof->Eindeckung->AnzahlPunkte; ++i) {
           const Dachpunkt& p = roof->Eindeckung->Punkte[i];
           s += " " + Fmt(p.X) + "," + Fmt(p.Y) + "," + Fmt(p.Z);
         }
         Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle")(&roof);
         return s;
       },
       "", ""},
      {"a shed dormer's parent face and its cut",
       [](void* lib, RoofLibrariesTest&) {
         return OnDormer(lib, 0, [](GAUBE* g, void* l) {
           DACH_Struktur* roof = g->pDach;
           Must<int32_t (*)(DACH_Struktur*, int32_t, GAUBE* const*)>(l, "Dach32SetzeGauben")(roof, 1, &g);
           // NewRoof has already computed this roof without the dormer, so it is marked again
           // before the parent face and the number of faces are read.
           roof->NeuBerechnen = 1;
           Entry<int32_t (*)(DACH_Struktur*, int32_t)>(l, "BerechneDasDachNeu")(roof, 0);
           return std::make_pair(std::to_string(g->lVaterFlaeche) + " " + std::to_string(g->lFehler) + " " +
                                     std::to_string(roof->Eindeckung->AnzahlFlaechen),
                                 false);
         });
       },
       "", ""},
      {"eaves at the front's height moved 10 up: faces, the sides' moves, marked for recomputation",
       [](void* lib, RoofLibrariesTest&) {
         DACH_Struktur* roof = NewRoof(lib);
         if (!roof) return std::string("no roof");
         roof->AktiveKonturseite = 0;
         double slope = 0, z = 0;
         // This gives the eaves height z at the active side, here side 0. The move below then uses
         // z to pick the eaves of that height.
         Must<int32_t (*)(DACH_Struktur*, double*, double*)>(lib, "bDach32TraufeUeberGrundrissSeite")(roof, &slope, &z);
         // The move changes the sides in place, so their heights are kept first. The answer "4 10
         // 10 10 10 0" is the call's result, the four differences and the recomputation mark.
         std::vector<double> before;
         for (int32_t i = 0; i < roof->AnzahlKonturseiten; ++i) before.push_back(roof->Konturseiten[i].Knicke[0].Hoehe);
         std::string a = Fmt(Must<int32_t (*)(DACH_Struktur*, double, double)>(
             lib, "Dach32TraufenGleicherHoeheVerschieben")(roof, z, 10));
         for (int32_t i = 0; i < roof->AnzahlKonturseiten; ++i)
           a += " " + Fmt(roof->Konturseiten[i].Knicke[0].Hoehe - before[size_t(i)]);
         a += " " + Fmt(roof->NeuBerechnen);
         Release(lib, &roof);
         return a;
       },
       "4 10 10 10 10 0", ""},
      {"rafters at verges 40 cm past the gables",
       [](void* lib, RoofLibrariesTest&) { return VergeRafters(lib); },
       "within the plan", "up to the verges"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string answer[2];
    void* libs[2] = {older_, newer_};
    for (int i = 0; i < 2; ++i) {
      // Each answer from an empty family ini file.
      std::filesystem::remove(ini_);
      Entry<int32_t (*)()>(libs[i], "Dach32InvalidiereGenerelles")();
      answer[i] = row.probe(libs[i], *this);
    }
    if (row.newer.empty()) {
      EXPECT_EQ(answer[0], answer[1]);
      if (!row.older.empty()) {
        EXPECT_EQ(answer[0], row.older);
      }
      // Two blank answers would be equal too, so a probe that got nothing from either library must
      // not pass as agreement.
      EXPECT_NE(answer[0].find_first_not_of(' '), std::string::npos) << "nothing to compare";
    } else {
      EXPECT_EQ(answer[0], row.older);
      EXPECT_EQ(answer[1], row.newer);
    }
  }
}

}  // namespace

namespace {

// Both libraries make the one-call mono-pitch roof; the newer one's test
// roofs run loaded as well.
TEST_F(RoofLibrariesTest, MonoPitchInBothLibrariesTestRoofsInTheNewer) {
  const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
  for (void* lib : {older_, newer_}) {
    DACH_Struktur* roof = nullptr;
    ASSERT_EQ(Entry<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle")(4, xy, &roof), 1);
    // The settings travel as plain bytes from one entry to the other, so the buffer must be large
    // enough for the whole block that the first one writes.
    std::vector<uint8_t> settings(720);
    ASSERT_EQ(Entry<int32_t (*)(void*)>(lib, "Dach32HoleGenerelles")(settings.data()), 1);
    using Pult = int32_t (*)(double, double, double, const void*, DACH_Struktur*);
    // The third number, 50, comes back as the overhang of side 0 below, and side 1 ends up upright
    // at 90 degrees.
    EXPECT_EQ(Entry<Pult>(lib, "Dach32ErzeugePultDach")(30, 250, 50, settings.data(), roof), 1);
    ASSERT_EQ(roof->AnzahlKonturseiten, 4);
    EXPECT_EQ(roof->Konturseiten[0].Ueberstand, 50);
    EXPECT_EQ(roof->Konturseiten[1].Knicke[0].Neigung, 90);
    EXPECT_GE(roof->Eindeckung->AnzahlFlaechen, 1);
    Entry<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle")(&roof);
  }
  DACH_Struktur* roof = nullptr;
  using Walm = int32_t (*)(int32_t, const float*, DACH_Struktur**);
  ASSERT_EQ(Entry<Walm>(newer_, "DachOcxTestKrueppelwalmdachMitEulenloch")(4, xy, &roof), 1);
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(roof->Konturseiten[3].Knicke[1].Hoehe, 450);
  // The test roof comes with its sides set; this checks that the ordinary computation accepts it
  // as well.
  EXPECT_EQ(Entry<int32_t (*)(DACH_Struktur*, int32_t)>(newer_, "BerechneDasDachNeu")(roof, 0), 1);
  Entry<int32_t (*)(DACH_Struktur**)>(newer_, "Dach32FreeHandle")(&roof);
  EXPECT_EQ(Entry<int32_t (*)()>(newer_, "DachOcxTestIEZ")(), 1);
}

}  // namespace
