// The roof record's tables: growth in blocks, messages, emptying, freeing,
// neighbours on the working contour and faces as polygon lists.
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "gtest/gtest.h"
#include "roof_fixture.h"

namespace {

// Runs the same growth and index tests over five record tables, each described by a Tabelle with
// its accessor, counters and entry size. An accessor accepts an index up to and including the
// count and allocates a block when needed, but the caller raises the count itself. The remaining
// tests cover emptying and freeing the roof's data, neighbours on the contour and the conversion
// of faces to polygon lists. Memory handed to a roof comes from heap_calloc, and pointers in its
// records must be valid or null by the time it is destroyed.
struct Tabelle {
  // Must be the accessor's exact name: it is part of the expected index messages, names the test
  // instance and selects the tables that need special handling.
  const char* name;
  // Entry i through the table's accessor.
  std::function<void*(int32_t, DACH_Struktur*, int32_t*)> zeiger;
  // Returns a reference, so that a test can raise the count as a caller of the accessor would.
  std::function<int32_t&(DACH_Struktur*)> anzahl;
  std::function<int32_t&(DACH_Struktur*)> bloecke;
  size_t groesse;
  const char* keinSpeicher;
};

// Texts are compared byte for byte, with characters beyond ASCII written as hex escapes. Such an
// escape runs on over every following hex digit, so a letter from a to f directly after it would
// be swallowed.
const Tabelle kTabellen[] = {
    {"pDachkonturenZeiger",
     [](int32_t i, DACH_Struktur* d, int32_t* e) -> void* { return pDachkonturenZeiger(i, d, e); },
     [](DACH_Struktur* d) -> int32_t& { return d->AnzahlHilfskontur; },
     [](DACH_Struktur* d) -> int32_t& { return d->BloeckeHilfskontur; }, sizeof(Konturseite),
     "Nedostatek pam\xECti! (pDachkonturenZeiger)"},
    {"pDachFlaechenZeiger",
     [](int32_t i, DACH_Struktur* d, int32_t* e) -> void* { return pDachFlaechenZeiger(i, d, e); },
     [](DACH_Struktur* d) -> int32_t& { return d->Eindeckung->AnzahlFlaechen; },
     [](DACH_Struktur* d) -> int32_t& { return d->Eindeckung->BloeckeFlaechen; },
     sizeof(Dachflaeche), "Nedostatek pam\xECti! (pDachFlaechenZeiger)"},
    {"pDachKantenZeiger",
     [](int32_t i, DACH_Struktur* d, int32_t* e) -> void* { return pDachKantenZeiger(i, d, e); },
     [](DACH_Struktur* d) -> int32_t& { return d->Eindeckung->AnzahlKanten; },
     [](DACH_Struktur* d) -> int32_t& { return d->Eindeckung->BloeckeKanten; },
     sizeof(Dachkante), "Nedostatek pam\xECti! (pDachKantenZeiger)"},
    {"pDachPunktZeiger",
     [](int32_t i, DACH_Struktur* d, int32_t* e) -> void* { return pDachPunktZeiger(i, d, e); },
     [](DACH_Struktur* d) -> int32_t& { return d->Eindeckung->AnzahlPunkte; },
     [](DACH_Struktur* d) -> int32_t& { return d->Eindeckung->BloeckePunkte; },
     sizeof(Dachpunkt), "Nedostatek pam\xECti! (pDachPunktZeiger)"},
    {"pDachBalkenZeiger",
     [](int32_t i, DACH_Struktur* d, int32_t* e) -> void* { return pDachBalkenZeiger(i, d, e); },
     [](DACH_Struktur* d) -> int32_t& { return d->AnzahlBalken; },
     [](DACH_Struktur* d) -> int32_t& { return d->BloeckeBalken; }, sizeof(Dachbalken),
     "Nedostatek pam\xECti!"},
};

// GoogleTest finds this by argument lookup and prints the table's name for a parameter instead of
// its raw bytes.
void PrintTo(const Tabelle& t, std::ostream* os) { *os << t.name; }

class TabellenTest : public ::testing::TestWithParam<Tabelle> {};

TEST_P(TabellenTest, EmptyTableGivesAZeroedFirstBlock) {
  const Tabelle& t = GetParam();
  Dach d;
  // Neither 0 nor 1, so the check below shows that success writes err.
  int32_t err = 7;
  auto* p = static_cast<unsigned char*>(t.zeiger(0, d.d, &err));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(t.bloecke(d.d), 1);
  EXPECT_EQ(t.anzahl(d.d), 0) << "the accessor never changes the count";
  // A new contour entry is marked; every other byte of the block is zero.
  if (std::string(t.name) == "pDachkonturenZeiger") {
    auto* s = reinterpret_cast<Konturseite*>(p);
    EXPECT_EQ(s->Index, -1);
    // Clears the mark once it is checked, so that the loop below can demand zero for the whole
    // block. Only the requested entry carries the mark; the others in the block are still zero.
    s->Index = 0;
  }
  for (size_t k = 0; k < t.groesse * DACH_BLOCK; ++k) ASSERT_EQ(p[k], 0) << k;
}

TEST_P(TabellenTest, GrowsByBlocksAndKeepsEntries) {
  const Tabelle& t = GetParam();
  Dach d;
  int32_t err = 1;
  for (int32_t i = 0; i < DACH_BLOCK; ++i) {
    auto* p = static_cast<unsigned char*>(t.zeiger(i, d.d, &err));
    ASSERT_EQ(err, 0);
    // Each entry gets its own byte pattern, entry 0 all ones, entry 1 all twos. The comparison
    // below holds only while DACH_BLOCK is at most 255, since memset stores single bytes.
    std::memset(p, i + 1, t.groesse);
    // Freeing the roof releases face data, so the fill pattern must not remain in this pointer.
    if (std::string(t.name) == "pDachFlaechenZeiger")
      reinterpret_cast<Dachflaeche*>(p)->Daten = nullptr;
    ++t.anzahl(d.d);
  }
  EXPECT_EQ(t.bloecke(d.d), 1);
  // The index equals the count and lies just past the first block, which makes the table grow to a
  // second one.
  ASSERT_NE(t.zeiger(DACH_BLOCK, d.d, &err), nullptr);
  EXPECT_EQ(t.bloecke(d.d), 2);
  // Growing may move the table, so the entries are fetched again. The first two bytes and the last
  // one stand for the whole entry.
  for (int32_t i = 0; i < DACH_BLOCK; ++i) {
    auto* p = static_cast<unsigned char*>(t.zeiger(i, d.d, &err));
    ASSERT_EQ(p[0], i + 1);
    ASSERT_EQ(p[1], i + 1);
    ASSERT_EQ(p[t.groesse - 1], i + 1);
  }
  // The filled Knicke pointers point nowhere and must be null before the roof is destroyed at the
  // end of the test.
  if (std::string(t.name) == "pDachkonturenZeiger")
    for (int32_t i = 0; i < t.anzahl(d.d); ++i) d->Hilfskontur[i].Knicke = nullptr;
}

TEST_P(TabellenTest, BadIndicesFailWithTheAccessorsMessage) {
  const Tabelle& t = GetParam();
  Dach d;
  int32_t err = 0;
  // With a count of 0 only index 0 is allowed, as the next entry to append; 1 is already too
  // large.
  EXPECT_EQ(t.zeiger(1, d.d, &err), nullptr);
  EXPECT_EQ(err, 1);
  err = 0;
  EXPECT_EQ(t.zeiger(-1, d.d, &err), nullptr);
  EXPECT_EQ(err, 1);
  const auto m = Meldungen();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], std::string("Chyba indexu v ") + t.name + " (index pole je p\xF8\xEDli\x9A velk\xFD)");
  EXPECT_EQ(m[1], std::string("Chyba indexu v ") + t.name + " (index pole je p\xF8\xEDli\x9A mal\xFD)");
  EXPECT_EQ(t.bloecke(d.d), 0) << "nothing allocated";
}

// The name generator's result becomes part of the test name, so table names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AlleTabellen, TabellenTest, ::testing::ValuesIn(kTabellen),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DachTabellen, EmptyingKeepsSettingsAndMarksForRecomputation) {
  Dach d;
  d->Generelles.Neigung = 38;
  d->Dachform = 8;
  HilfskonturAnhaengen(d.d, 0, 0, 0, 0);
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}});
  d->AnzahlBalken = 3;
  d->MitKonstruktion = 1;
  // Set to 0 so that the 1 expected below can only come from the emptying.
  d->NeuBerechnen = 0;
  // Emptying drops the counts without freeing: free the data first.
  DachTabellenDatenFreigeben(d.d);
  EXPECT_EQ(d->Dachform, 0);
  EXPECT_EQ(d->AnzahlHilfskontur, 0);
  EXPECT_EQ(d->AnzahlKonturseiten, 0);
  EXPECT_EQ(d->Eindeckung->AnzahlFlaechen, 0);
  EXPECT_EQ(d->Eindeckung->AnzahlKanten, 0);
  EXPECT_EQ(d->Eindeckung->AnzahlPunkte, 0);
  EXPECT_EQ(d->Eindeckung->BloeckeFlaechen, 0);
  EXPECT_EQ(d->AnzahlBalken, 0);
  EXPECT_EQ(d->MitKonstruktion, 0);
  EXPECT_EQ(d->NeuBerechnen, 1);
  EXPECT_EQ(d->Generelles.Neigung, 38);
  // The tables grow again from nothing.
  int32_t err = 1;
  // Index 0 works again because count and block number both went back to 0; a stale block number
  // would suggest memory that is gone.
  EXPECT_NE(pDachFlaechenZeiger(0, d.d, &err), nullptr);
  EXPECT_EQ(d->Eindeckung->BloeckeFlaechen, 1);
}

TEST(DachTabellen, FreeingReleasesFaceDataDormersAndCache) {
  Dach d;
  const int32_t f = FlaecheAnhaengen(d.d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}});
  d->Eindeckung->Flaechen[f].Daten = heap_calloc(4, 8);
  DachGaubenListe* g = d->Gauben;
  // The list record itself outlives the freeing, as does the cache field taken by reference below;
  // both are read again afterwards. Only what they point to is released.
  g->Anzahl = 2;
  g->Gauben = static_cast<GAUBE**>(heap_calloc(2, sizeof(GAUBE*)));
  g->Arbeit = static_cast<tGaubenFlaechen**>(heap_calloc(2, sizeof(tGaubenFlaechen*)));
  for (int i = 0; i < 2; ++i) {
    g->Gauben[i] = static_cast<GAUBE*>(heap_calloc(1, sizeof(GAUBE)));
    g->Arbeit[i] = static_cast<tGaubenFlaechen*>(heap_calloc(1, sizeof(tGaubenFlaechen)));
  }
  // A work record that holds a face: freed with the roof.
  g->Arbeit[1]->pFlaechen = static_cast<tGaubenFlaeche*>(heap_calloc(1, sizeof(tGaubenFlaeche)));
  g->Arbeit[1]->lAnzahl = 1;
  // Work record 1 owns a face with four points while record 0 stays empty, so freeing meets both a
  // nested and a bare record.
  ASSERT_EQ(bGaubenFlaechePunkteAnlegen(4, &g->Arbeit[1]->pFlaechen[0]), 1);
  ExtPolygonFeld& c = d->ExtCache->Feld[3];
  c.Anzahl = 1;
  c.Polygone = static_cast<ExtDachPolygon*>(heap_calloc(1, sizeof(ExtDachPolygon)));
  c.Polygone[0].Punkte = static_cast<float*>(heap_calloc(9, sizeof(float)));
  d->InnenausbauBisTraufe = 1;
  DachTabellenDatenFreigeben(d.d);
  EXPECT_EQ(g->Anzahl, 0);
  EXPECT_EQ(g->Gauben, nullptr);
  EXPECT_EQ(c.Polygone, nullptr);
  EXPECT_EQ(c.Anzahl, 0);
  EXPECT_EQ(d->InnenausbauBisTraufe, 0);
  EXPECT_EQ(d->Eindeckung->Flaechen, nullptr);
  // Leak checks of the sanitizer build cover what was released.
}

TEST(DachTabellen, ContourNeighboursAreCyclic) {
  struct Fall {
    int32_t n, i, vor, nach, ergebnis;
  };
  // Columns are the number of sides, the index, the expected previous and next side, and the
  // result. In a ring of three, side 0 has 2 before it and 1 after it; a single side is its own
  // neighbour. For -1 the outputs keep their preset 9.
  const Fall faelle[] = {
      {1, 0, 0, 0, 1}, {3, 0, 2, 1, 1}, {3, 2, 1, 0, 1}, {3, 1, 0, 2, 1}, {3, -1, 9, 9, 0},
  };
  for (const Fall& f : faelle) {
    Dach d;
    for (int32_t k = 0; k < f.n; ++k) HilfskonturAnhaengen(d.d, k, 0, k, 0);
    int32_t i = f.i, vor = 9, nach = 9, err = 0;
    EXPECT_EQ(KonturNachbarn(&i, &vor, &nach, d.d, &err), f.ergebnis) << f.n << " " << f.i;
    EXPECT_EQ(vor, f.vor) << f.n << " " << f.i;
    EXPECT_EQ(nach, f.nach) << f.n << " " << f.i;
  }
  Dach d;
  HilfskonturAnhaengen(d.d, 0, 0, 0, 0);
  HilfskonturAnhaengen(d.d, 1, 0, 1, 0);
  // Index 1 is within the count, but an entry marked -1 no longer belongs to the contour and is
  // refused.
  d->Hilfskontur[1].Index = -1;
  int32_t i = 1, vor = 9, nach = 9, err = 0;
  EXPECT_EQ(KonturNachbarn(&i, &vor, &nach, d.d, &err), 0) << "a dropped entry";
}

TEST(DachTabellen, FaceAsPolygonListInSpaceAndInItsPlane) {
  Dach d;
  // Rises towards +y at 45 degrees: normal (0, -1, 1) / sqrt 2.
  const int32_t f =
      FlaecheAnhaengen(d.d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, {0, 100, 100}});
  tPolyListe l{};
  int32_t err = 1;
  DachFlaecheAlsPolyListe(f, d.d, &l, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(l.lAnzahl, 4);
  EXPECT_DOUBLE_EQ(l.pPunkte[2].dX, 100);
  // In the spatial list dVersatz carries the height: corner 2 is (100, 100, 100).
  EXPECT_DOUBLE_EQ(l.pPunkte[2].dVersatz, 100);
  PolyListeFreigeben(&l);

  DachFlaecheAlsEbenePolyListe(f, d.d, &l, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(l.lAnzahl, 4);
  // This plane passes through the origin, so the offset from it is 0 and not merely constant.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(l.pPunkte[k].dVersatz, 0, 1e-9) << k;
  // Lengths in the plane are the true lengths.
  const double seite = std::hypot(l.pPunkte[2].dX - l.pPunkte[1].dX,
                                  l.pPunkte[2].dY - l.pPunkte[1].dY);
  // The edge from corner 1 to corner 2 covers 100 in plan and rises 100, so its true length is
  // 141.42, where the plan alone would give 100.
  EXPECT_NEAR(seite, 100 * std::sqrt(2.0), 1e-9);
  PolyListeFreigeben(&l);

  // Other plan directions: 90 (normal (1, 0, 1)) and 180 (normal (0, 1, 1)).
  const std::vector<P3> weitere[] = {
      {{0, 0, 100}, {100, 0, 0}, {100, 100, 0}, {0, 100, 100}},
      {{0, 0, 100}, {100, 0, 100}, {100, 100, 0}, {0, 100, 0}},
  };
  for (const auto& ecken : weitere) {
    const int32_t g = FlaecheAnhaengen(d.d, ecken);
    DachFlaecheAlsEbenePolyListe(g, d.d, &l, &err);
    ASSERT_EQ(err, 0);
    // These planes miss the origin, so the offset need not be 0; it only has to be the same at all
    // corners.
    for (int k = 1; k < 4; ++k)
      EXPECT_NEAR(l.pPunkte[k].dVersatz, l.pPunkte[0].dVersatz, 1e-9) << g << " " << k;
    // Compares each side, the closing one through the modulo, with its length in space. A wrong
    // turn into the plane would distort some of them.
    for (int k = 0; k < 4; ++k) {
      const auto& a = l.pPunkte[k];
      const auto& b = l.pPunkte[(k + 1) % 4];
      const P3& p = ecken[k];
      const P3& q = ecken[(k + 1) % 4];
      EXPECT_NEAR(std::hypot(b.dX - a.dX, b.dY - a.dY),
                  std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) +
                            (q.z - p.z) * (q.z - p.z)),
                  1e-9);
    }
    PolyListeFreigeben(&l);
  }

  // The roof holds faces 0 to 2 by now. A failed conversion leaves no points, so there is nothing
  // to release.
  DachFlaecheAlsPolyListe(5, d.d, &l, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(l.pPunkte, nullptr);
  EXPECT_EQ(Meldungen().back(), "Chyba!");
}

}  // namespace
