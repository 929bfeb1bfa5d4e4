// A host's view: the library loads by name with every symbol resolved and
// its entries bind by name; internals stay hidden.
#include <dlfcn.h>

#include "gtest/gtest.h"

namespace {

// Loads the roof library at run time and reaches it through dlsym alone, so the function types
// written here must match the library's entries. The first test looks up the handle, settings and
// quantity entries, then creates, measures and frees a roof through them. The second does the same
// for the context entries: a context is opened together with a roof, receives faces and points,
// and is closed, after which the roof is deleted separately. Both unload the library last, because
// the bound pointers are dead after that.
TEST(RoofLoader, BindsTheEntriesByName) {
  void* so = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(so, nullptr) << dlerror();
  for (const char* name :
       {"Dach32CreateHandle", "Dach32FreeHandle", "Dach32CopyHandle", "Dach32FromHandle",
        "Dach32MakeHandle", "Dach32MoveHandle", "Dach32TransformHandle", "Dach32SetBaseHight",
        "Dach32HeapFreeAll", "Dach32HoleGenerelles", "Dach32SetzeGenerelles",
        "Dach32InvalidiereGenerelles", "Dach32GroesseGenerelles", "Dach32SchreibeGenerelles",
        "Dach32LiesGenerelles", "Dach32SetTexture", "Dach32GetTexture", "GaubenGetTexture",
        "DachMassenInit", "DachMassenBerechnen", "DachMassenFuerNDaecher",
        "DachFlaecheBruttoFlaeche", "DachFlaecheNettoFlaeche", "Dach32SetzeInnenring",
        "Dach32LoescheInnenringe", "Dach32SetzeDienste", "DachOcxSetzeAnzahlInnenhoefe",
        "DachOcxSetzeHofPunkt", "DachOcxGetDachkantenPunktEnde", "Dach32KonturpunktVerschieben",
        "Dach32HoleGrundrisskantenWinkel", "Dach32lSucheFlaecheZurKonturseite",
        "Dach32TraufenGleicherHoeheVerschieben", "bDach32VerschiebeTraufenDieserFlaeche",
        "bDach32TestTraufenGleicherHoehe", "bDach32TestNurDieseTraufe", "bDach32TestTraufenDieserFlaeche",
        "bDach32TraufeUeberGrundrissSeite"})
    EXPECT_NE(dlsym(so, name), nullptr) << name;
  // Lookup must fail here: the name is not exported.
  EXPECT_EQ(dlsym(so, "pDachFlaechenZeiger"), nullptr) << "an internal table accessor";
  // A roof made and stored through the loaded entries.
  using Create = int32_t (*)(int32_t, const float*, void**);
  using From = int32_t (*)(void*, void*, uint32_t*);
  using Free = int32_t (*)(void**);
  auto create = reinterpret_cast<Create>(dlsym(so, "Dach32CreateHandle"));
  auto from = reinterpret_cast<From>(dlsym(so, "Dach32FromHandle"));
  auto frei = reinterpret_cast<Free>(dlsym(so, "Dach32FreeHandle"));
  // An L-shaped contour of six corners in metres, as x, y pairs.
  const float xy[] = {0, 0, 8, 0, 8, 5, 4, 5, 4, 9, 0, 9};
  void* roof = nullptr;
  ASSERT_EQ(create(6, xy, &roof), 1);
  uint32_t n = 0;
  // Without a buffer the call succeeds and just reports the size: 1228 + 6 * 208 = 2476 bytes.
  EXPECT_EQ(from(roof, nullptr, &n), 1);
  EXPECT_EQ(n, 1228u + 6u * 208u);
  EXPECT_EQ(frei(&roof), 1);
  EXPECT_EQ(roof, nullptr);
  dlclose(so);
}

// The drawing program binds these 24 by name, all of them required.
TEST(RoofLoader, BindsTheContextEntriesOfTheDrawingProgram) {
  // RTLD_NOW resolves the library's symbols at once, so a missing one fails here and not at a
  // later call.
  void* so = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(so, nullptr) << dlerror();
  const char* const gebunden[] = {
      "DachOcxError",           "DachOcxOeffnen",          "DachOcxSchliessen",
      "DachOcxHoleDatenAllg",   "DachOcxSetzeDatenAllg",   "DachOcxHoleDatenDetails",
      "DachOcxSetzeDatenDetails", "DachOcxHoleDatenHlzKonst", "DachOcxSetzeDatenHlzKonst",
      "DachOcxHoleDatenHlzAbmes", "DachOcxSetzeDatenHlzAbmes", "DachOcxNeu",
      "DachOcxNeueFlaeche",     "DachOcxSetzePunkt",       "DachOcxBerechneHolzkonstruktion",
      "DachOcxSetFussPfette",   "DachOcxGetAnzahlBalken",  "DachOcxGetBalken",
      "DachOcxFreeSlaps",       "DachOcxDeleteHandle",     "DachOcxErzeugeHolzliste",
      "DachOcxLoescheHolzliste", "DachOcxHolzlisteInDatei", "DachOcxSortiereHolzliste"};
  // Stops the build when a name is added or lost without the count being adapted.
  static_assert(sizeof gebunden / sizeof gebunden[0] == 24);
  for (const char* name : gebunden) EXPECT_NE(dlsym(so, name), nullptr) << name;
  // A face roof through the bound entries, the error text with capacity 255.
  using Neu = void* (*)(void**);
  using Flaeche = int32_t (*)(void*, int32_t);
  using Punkt = int32_t (*)(void*, double, double, double);
  using Fehler = int32_t (*)(void*, char*, int32_t);
  using Schliessen = int32_t (*)(void**, void**);
  using Loeschen = int32_t (*)(void**);
  auto neu = reinterpret_cast<Neu>(dlsym(so, "DachOcxNeu"));
  auto flaeche = reinterpret_cast<Flaeche>(dlsym(so, "DachOcxNeueFlaeche"));
  auto punkt = reinterpret_cast<Punkt>(dlsym(so, "DachOcxSetzePunkt"));
  auto fehler = reinterpret_cast<Fehler>(dlsym(so, "DachOcxError"));
  auto schliessen = reinterpret_cast<Schliessen>(dlsym(so, "DachOcxSchliessen"));
  auto loeschen = reinterpret_cast<Loeschen>(dlsym(so, "DachOcxDeleteHandle"));
  void* dach = nullptr;
  // Gives back two things: the context as result and the roof through the pointer.
  void* k = neu(&dach);
  ASSERT_NE(k, nullptr);
  ASSERT_NE(dach, nullptr);
  char text[256];
  // No face has been started, so the point is refused and the error entry has a text to deliver.
  EXPECT_EQ(punkt(k, 1, 2, 3), 0);
  EXPECT_EQ(fehler(k, text, 255), 1);
  // The text is in single-byte characters. The literal is split after \xF8 and the second \xE1
  // because the following e and d are hex digits and would be read as part of the escape.
  EXPECT_STREQ(text, "Zat\xEDm nebyla vytvo\xF8" "ena \x9E\xE1" "dn\xE1 plocha!");
  // Closing a context without a face reports 0, yet the roof still has to be deleted.
  EXPECT_EQ(schliessen(&k, &dach), 0);
  EXPECT_EQ(loeschen(&dach), 1);
  k = neu(&dach);
  EXPECT_EQ(flaeche(k, 1), 1);
  // The points (0,0), (1,1) and (2,4) do not lie on one line, so they span a real face.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(punkt(k, i, i * i, 1), 1);
  EXPECT_EQ(fehler(k, text, 255), 0);
  void* handle = nullptr;
  EXPECT_EQ(schliessen(&k, &handle), 1);
  // Closing hands out the same roof that was given at the start, not a second one, so it is
  // deleted once.
  EXPECT_EQ(handle, dach);
  EXPECT_EQ(loeschen(&dach), 1);
  EXPECT_EQ(dach, nullptr);
  dlclose(so);
}

}  // namespace
