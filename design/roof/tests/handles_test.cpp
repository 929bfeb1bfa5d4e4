// Roof handles, the roof's stored form and the general settings' stored form.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// Checks how roofs are created, stored, loaded, copied, moved, mirrored and freed, and how the
// general settings are written and read back. Handle owns one roof pointer and releases it at the
// end of its scope; freeing a null pointer just returns 0, so a refused load needs no special
// care. rechteck fills a Handle with a rectangle, and the tests then compare the struct's fields
// or its stored bytes. The general settings belong to no handle and outlive a test, so tests that
// replace them reset them with Dach32InvalidiereGenerelles before they end.
struct Handle {
  DACH_Struktur* d = nullptr;
  ~Handle() { Dach32FreeHandle(&d); }
};

// A 10 x 6 m rectangle.
void rechteck(Handle& h) {
  const float xy[] = {0, 0, 10, 0, 10, 6, 0, 6};
  // ASSERT_EQ needs a function returning void, so the roof is handed out through the parameter.
  ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
}

TEST(DachHandle, CreateTakesSettingsAndContourInCentimetres) {
  // The expected slope 38 and overhang 50 are defaults, so settings left by an earlier test must
  // go first.
  Dach32InvalidiereGenerelles();
  Handle h;
  rechteck(h);
  EXPECT_EQ(h.d->Dachform, 8);
  EXPECT_EQ(h.d->NeuBerechnen, 0);
  EXPECT_EQ(h.d->Generelles.Neigung, 38);
  ASSERT_EQ(h.d->AnzahlKonturseiten, 4);
  // Side 2 starts at the third corner: 10 m and 6 m become 1000 and 600.
  EXPECT_EQ(h.d->Konturseiten[2].X, 1000);
  EXPECT_EQ(h.d->Konturseiten[2].Y, 600);
  EXPECT_EQ(h.d->Konturseiten[1].Ueberstand, 50);
  // A non-null start value shows that a refused create writes null to the pointer.
  DACH_Struktur* keins = reinterpret_cast<DACH_Struktur*>(1);
  EXPECT_EQ(Dach32CreateHandle(0, nullptr, &keins), 0);
  EXPECT_EQ(keins, nullptr);
  EXPECT_EQ(Dach32FreeHandle(&keins), 0);
  // An address that is no live roof is refused by every entry.
  std::vector<uint8_t> fremd(sizeof(DACH_Struktur), 0);
  auto* f = reinterpret_cast<DACH_Struktur*>(fremd.data());
  uint32_t n = 0;
  EXPECT_EQ(Dach32FromHandle(f, nullptr, &n), 0);
  EXPECT_EQ(Dach32MoveHandle(f, 1, 1), 0);
  EXPECT_EQ(Dach32TransformHandle(f, 0, nullptr, 1, 0, 0, 1, 0, 0), 0);
  // This entry reports refusal by a null pointer instead of 0; on success it returns the roof
  // itself.
  EXPECT_EQ(Dach32SetBaseHight(1, f), nullptr);
  EXPECT_EQ(Dach32HeapFreeAll(f), 0);
  DACH_Struktur* kopie = nullptr;
  EXPECT_EQ(Dach32CopyHandle(f, &kopie), 0);
  EXPECT_EQ(Dach32FreeHandle(&f), 0);
  // A refused free leaves the caller's pointer alone, while a successful one sets it to null.
  EXPECT_NE(f, nullptr);
}

TEST(DachHandle, StoredFormRoundTripsByteForByte) {
  Handle h;
  rechteck(h);
  h.d->Konturseiten[1].Ueberstand = 75;
  const auto a = gespeichert(h.d);
  // 1228 fixed bytes plus 208 for each side with one section: 1228 + 4 * 208 = 2060.
  ASSERT_EQ(a.size(), 2060u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data())), "Dach-V04.00");
  Handle r;
  ASSERT_EQ(Dach32MakeHandle(&r.d, a.data(), uint32_t(a.size())), 1);
  EXPECT_EQ(r.d->NeuBerechnen, 1);
  EXPECT_EQ(r.d->Konturseiten[1].Ueberstand, 75);
  EXPECT_EQ(std::memcmp(&r.d->Generelles, &h.d->Generelles, sizeof(DachGenerelles)), 0);
  // Loading raised this flag, which was 0 in the roof stored first; it is put back so that the two
  // images can be compared byte for byte.
  r.d->NeuBerechnen = 0;
  const auto b = gespeichert(r.d);
  ASSERT_EQ(b.size(), a.size());
  for (size_t k = 0; k < a.size(); ++k) ASSERT_EQ(b[k], a[k]) << "byte " << k;
  // Wrong sizes, versions and counts are refused.
  Handle f;
  EXPECT_EQ(Dach32MakeHandle(&f.d, a.data(), uint32_t(a.size() - 1)), 0);
  auto laenger = a;
  laenger.push_back(0);
  EXPECT_EQ(Dach32MakeHandle(&f.d, laenger.data(), uint32_t(laenger.size())), 0);
  EXPECT_EQ(f.d, nullptr);
}

TEST(DachHandle, DamagedStoredFormsAreRefused) {
  Handle h;
  rechteck(h);
  const auto a = gespeichert(h.d);
  // One damage: four bytes of wert written over a good image at offset.
  struct Schaden {
    const char* was;
    size_t offset;
    int32_t wert;
  };
  // The side count sits at 12 + 1128, behind the 12-byte version text. The sides start at 12 +
  // 1216, and the first one holds its section count 16 bytes in. The image has room for four sides
  // of one section, so 5 sides or 2 sections no longer fit its size. The huge counts times the
  // size of an entry exceed 32 bits, which a size check must survive. The version case turns the
  // text into "Dach-9".
  const Schaden faelle[] = {
      {"version", 5, 0x39},
      {"no sides", 12 + 1128, 0},
      {"negative sides", 12 + 1128, -1},
      {"too many sides", 12 + 1128, 5},
      {"huge side count", 12 + 1128, 0x7fffffff},
      {"no sections", 12 + 1216 + 16, 0},
      {"too many sections", 12 + 1216 + 16, 2},
      {"huge section count", 12 + 1216 + 16, 0x7fffffff},
  };
  for (const Schaden& s : faelle) {
    // A fresh copy for each case, so that one damage is tested at a time.
    auto b = a;
    std::memcpy(b.data() + s.offset, &s.wert, 4);
    Handle r;
    EXPECT_EQ(Dach32MakeHandle(&r.d, b.data(), uint32_t(b.size())), 0) << s.was;
    EXPECT_EQ(r.d, nullptr);
  }
  Handle r;
  EXPECT_EQ(Dach32MakeHandle(&r.d, nullptr, 100), 0);
  // 11 bytes cannot even hold the version text, which takes 12 with its terminator.
  EXPECT_EQ(Dach32MakeHandle(&r.d, a.data(), 11), 0);
  // A buffer smaller than the stored form is left alone.
  std::vector<uint8_t> klein(100, 0xAB);
  // Goes in as the buffer's capacity and comes back as the size needed, even when the call
  // refuses.
  uint32_t n = 100;
  EXPECT_EQ(Dach32FromHandle(h.d, klein.data(), &n), 0);
  EXPECT_EQ(n, 2060u);
  EXPECT_EQ(klein, std::vector<uint8_t>(100, 0xAB));
}

TEST(DachHandle, OldVersionsAreConverted) {
  Handle h;
  rechteck(h);
  // These three values differ from what the conversion puts in, so the loaded roof shows whether a
  // field was kept or replaced. Version 2.00 is expected to give HoeheOKKehlbalken the 240 set
  // here for HoeheUKMittelpfetten.
  h.d->Generelles.HoeheOKKehlbalken = 300;
  h.d->Generelles.HoeheUKMittelpfetten = 240;
  h.d->Generelles.SparrenBreite = 11;
  auto a = gespeichert(h.d);
  struct Fall {
    const char* version;
    int32_t schalter;
    double sparren, okKehlbalken;
  };
  const Fall faelle[] = {
      {"Dach-V04.00", 1, 11, 300},
      {"Dach-V02.00", 1, 11, 240},
      {"Dach-V01.00", 0, 8, 255},
      {"Dach-V00.99", 0, 8, 255},
  };
  for (const Fall& f : faelle) {
    // The versions share one image length, so exchanging the text is enough. Clearing 12 bytes
    // first leaves the terminator behind the 11 characters.
    std::memset(a.data(), 0, 12);
    std::memcpy(a.data(), f.version, std::strlen(f.version));
    Handle r;
    ASSERT_EQ(Dach32MakeHandle(&r.d, a.data(), uint32_t(a.size())), 1) << f.version;
    const DachGenerelles& g = r.d->Generelles;
    EXPECT_EQ(g.MitSparren, f.schalter) << f.version;
    EXPECT_EQ(g.MitKehlbalken, f.schalter) << f.version;
    EXPECT_EQ(g.SparrenBreite, f.sparren) << f.version;
    EXPECT_EQ(g.HoeheOKKehlbalken, f.okKehlbalken) << f.version;
  }
}

TEST(DachHandle, CopyIsDeepAndMoveShiftsEverything) {
  Handle h;
  rechteck(h);
  Handle c;
  ASSERT_EQ(Dach32CopyHandle(h.d, &c.d), 1);
  // Sides and sections must be separate arrays, or freeing both roofs would release the same
  // memory twice.
  EXPECT_NE(c.d->Konturseiten, h.d->Konturseiten);
  EXPECT_NE(c.d->Konturseiten[0].Knicke, h.d->Konturseiten[0].Knicke);
  EXPECT_EQ(c.d->NeuBerechnen, 1);
  EXPECT_EQ(gespeichert(c.d).size(), gespeichert(h.d).size());
  // Cleared so that the check after the move proves that moving raises it again.
  c.d->NeuBerechnen = 0;
  ASSERT_EQ(Dach32MoveHandle(c.d, 1.5f, -2.0f), 1);
  // The shift is given in metres: 1000 + 150 = 1150, and the end point's y is 600 - 200 = 400.
  EXPECT_EQ(c.d->Konturseiten[2].X, 1150);
  EXPECT_EQ(c.d->Konturseiten[2].Y2, 400);
  EXPECT_EQ(c.d->NeuBerechnen, 1);
  EXPECT_EQ(h.d->Konturseiten[2].X, 1000) << "the original stays";
  EXPECT_EQ(Dach32SetBaseHight(2.5f, c.d), c.d);
  EXPECT_EQ(c.d->Generelles.Basishoehe, 250);
}

TEST(DachHandle, MirrorKeepsSectionsOnTheirCorners) {
  Handle h;
  rechteck(h);
  // Side 1 (x = 1000) gets its own overhang and two sections.
  Konturseite& s1 = h.d->Konturseiten[1];
  s1.Ueberstand = 30;
  // The roof owns this array, so the old one is released and its successor comes from the matching
  // allocator. AnzahlKnicke has to follow the new length.
  heap_free(s1.Knicke);
  s1.Knicke = static_cast<Knick*>(heap_calloc(2, sizeof(Knick)));
  s1.AnzahlKnicke = 2;
  s1.Knicke[1].Neigung = 60;
  // The factors -1, 0, 0, 1 negate x and keep y. That alone would turn the contour clockwise, so
  // the order of the corners is reversed, with corner 0 staying first.
  ASSERT_EQ(Dach32TransformHandle(h.d, 0, nullptr, -1, 0, 0, 1, 0, 0), 1);
  EXPECT_EQ(h.d->NeuBerechnen, 1);
  // Corners now (0,0), (0,6), (-10,6), (-10,0): still counter-clockwise, and
  // the mirrored side 1 runs from (-10, 6) to (-10, 0).
  const double ex[4] = {0, 0, -1000, -1000}, ey[4] = {0, 600, 600, 0};
  for (int i = 0; i < 4; ++i) {
    // A negated zero still compares equal to 0 here.
    EXPECT_EQ(h.d->Konturseiten[i].X, ex[i]) << i;
    EXPECT_EQ(h.d->Konturseiten[i].Y, ey[i]) << i;
  }
  // Reversal takes side i to index 3 - i, so side 1 is now side 2 and must have brought its
  // overhang and sections along.
  const Konturseite& m = h.d->Konturseiten[2];
  EXPECT_EQ(m.Ueberstand, 30);
  ASSERT_EQ(m.AnzahlKnicke, 2);
  EXPECT_EQ(m.Knicke[1].Neigung, 60);
  EXPECT_EQ(h.d->Konturseiten[0].Ueberstand, 50);
  // Given dormers move with the roof by the library's dormer unit; an empty
  // entry of the list is passed over.
  GAUBE* g = nullptr;
  EXPECT_EQ(Dach32TransformHandle(h.d, 1, &g, 1, 0, 0, 1, 0, 0), 1);
}

// The stored images of every version (the fuzz seeds, written by a fixture
// writer: a selector byte, then the image) load.
TEST(DachHandle, ImagesOfEveryVersionLoad) {
  const std::string ordner = std::string(AD_SOURCE_DIR) + "/fuzz/roofgenx/seeds/";
  for (const char* name : {"roof_04_00.bin", "roof_02_00.bin", "roof_01_00.bin",
                           "roof_00_99.bin", "roof_mansard.bin"}) {
    std::ifstream f(ordner + name, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    // A missing file reads as an empty vector and is caught here, before the selector byte is
    // skipped.
    ASSERT_GT(b.size(), 1u) << name;
    Handle r;
    ASSERT_EQ(Dach32MakeHandle(&r.d, b.data() + 1, uint32_t(b.size() - 1)), 1) << name;
    EXPECT_EQ(r.d->AnzahlKonturseiten, 4);
    EXPECT_EQ(gespeichert(r.d).size(), b.size() - 1);
  }
  for (const char* name : {"settings_04_00.bin", "settings_02_00.bin", "settings_01_00.bin"}) {
    std::ifstream f(ordner + name, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GT(b.size(), 1u) << name;
    EXPECT_EQ(Dach32LiesGenerelles(b.data() + 1, uint32_t(b.size() - 1)), 1) << name;
  }
  // The last settings image loaded is still the current block; later tests must not see it.
  Dach32InvalidiereGenerelles();
}

TEST(DachGenerellesForm, WriteAndReadBack) {
  Dach32InvalidiereGenerelles();
  uint32_t n = 0;
  Dach32GroesseGenerelles(&n);
  EXPECT_EQ(n, 752u);
  std::vector<uint8_t> b(n);
  EXPECT_EQ(Dach32SchreibeGenerelles(b.data(), n), 1);
  EXPECT_EQ(Dach32SchreibeGenerelles(b.data(), n - 1), 0);
  // Covers multi-byte characters, a short name and a null entry, which is accepted.
  const char* namen[4] = {"Příliš žluťoučký kůň úpěl ďábelské ódy", "b", nullptr, "d"};
  EXPECT_EQ(Dach32SetTexture(namen, 3), 0);
  Dach32GroesseGenerelles(&n);
  EXPECT_EQ(n, 752u) << "three names change nothing";
  EXPECT_EQ(Dach32SetTexture(namen, 4), 1);
  Dach32GroesseGenerelles(&n);
  std::vector<uint8_t> t(n);
  ASSERT_EQ(Dach32SchreibeGenerelles(t.data(), n), 1);
  // Drops the names just set, so that they can come back only from the stored bytes.
  Dach32InvalidiereGenerelles();
  ASSERT_EQ(Dach32LiesGenerelles(t.data(), n), 1);
  std::vector<uint8_t> t2(n);
  ASSERT_EQ(Dach32SchreibeGenerelles(t2.data(), n), 1);
  EXPECT_EQ(t, t2);
  Dach32InvalidiereGenerelles();
}

TEST(DachGenerellesForm, RepairAndDamagedBlocks) {
  Dach32InvalidiereGenerelles();
  std::vector<uint8_t> b(752);
  ASSERT_EQ(Dach32SchreibeGenerelles(b.data(), 752), 1);
  DachGenerelles g;
  std::memcpy(&g, b.data() + 12, sizeof g);
  // A thickness of 0 is to be repaired on loading, while 41 marks that the rest of the block was
  // taken over.
  g.KehlbalkenDicke = 0;
  g.Neigung = 41;
  std::memcpy(b.data() + 12, &g, sizeof g);
  // Version 2 has no names: 732 bytes.
  std::vector<uint8_t> v2(b.begin(), b.begin() + 732);
  // Copies 12 bytes, the terminator included.
  std::memcpy(v2.data(), "Dach-V02.00", 12);
  ASSERT_EQ(Dach32LiesGenerelles(v2.data(), 732), 1);
  DachGenerelles aktuell;
  Dach32HoleGenerelles(&aktuell);
  EXPECT_EQ(aktuell.KehlbalkenDicke, 18);
  EXPECT_EQ(aktuell.Neigung, 41);
  // Damaged blocks leave the current block as it was.
  struct Schaden {
    const char* was;
    size_t groesse;
    size_t offset;
    uint32_t wert;
  };
  // Differs from the 41 now in force, so a damaged block that slipped through would show.
  g.Neigung = 12;
  std::memcpy(b.data() + 12, &g, sizeof g);
  // The first name's length stands at 732, where the version 2 form ends. With 0xfffffff0 there,
  // an end computed in 32 bits would wrap: 736 + 0xfffffff0 gives 720, which looks as if it lay
  // inside the block.
  const Schaden faelle[] = {
      {"cut short", 751, 0, 0},
      {"one byte more", 753, 0, 0},
      {"name length past the end", 752, 732, 0xfffffff0u},
      {"zero name length", 752, 732, 0},
      {"unknown version", 752, 0, 0x41414141u},
  };
  for (const Schaden& s : faelle) {
    std::vector<uint8_t> x = b;
    x.resize(s.groesse);
    // The two size cases have offset and value 0 and must skip this write, or they would spoil the
    // version text instead. The zero name length is still written, since its offset is not 0.
    if (s.wert || s.offset) std::memcpy(x.data() + s.offset, &s.wert, 4);
    EXPECT_EQ(Dach32LiesGenerelles(x.data(), uint32_t(x.size())), 0) << s.was;
    Dach32HoleGenerelles(&aktuell);
    EXPECT_EQ(aktuell.Neigung, 41) << s.was;
  }
  Dach32InvalidiereGenerelles();
}

}  // namespace
