// Inner rings (courtyards): kept clockwise with their own sides, carried by
// copy, move and mirror, stored as "Dach-V04.01" with a ring table, and edited
// through the context beside the contour.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

struct Handle {
  DACH_Struktur* d = nullptr;
  ~Handle() { Dach32FreeHandle(&d); }
};

// A 20 x 16 m contour with a counter-clockwise 6 x 4 m courtyard.
void hofDach(Handle& h) {
  const float xy[] = {0, 0, 20, 0, 20, 16, 0, 16};
  ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
  const float hof[] = {7, 6, 13, 6, 13, 10, 7, 10};
  ASSERT_EQ(Dach32SetzeInnenring(h.d, 4, hof), 1);
}

bool imUhrzeigersinn(const DachInnenring& r) {
  double s = 0;
  for (int32_t i = 0; i < r.AnzahlSeiten; ++i) {
    const Konturseite& a = r.Seiten[i];
    const Konturseite& b = r.Seiten[(i + 1) % r.AnzahlSeiten];
    s += a.X * b.Y - b.X * a.Y;
  }
  return s < 0;
}

TEST(DachInnenhof, RingsAreClockwiseAndTravelWithTheRoof) {
  Handle h;
  hofDach(h);
  ASSERT_EQ(h.d->AnzahlInnenringe, 1);
  const DachInnenring& r = h.d->Innenringe[0];
  ASSERT_EQ(r.AnzahlSeiten, 4);
  EXPECT_TRUE(imUhrzeigersinn(r));
  EXPECT_EQ(r.Seiten[0].Knicke[0].Hoehe, h.d->Konturseiten[0].Knicke[0].Hoehe);
  EXPECT_EQ(r.Seiten[0].Ueberstand, h.d->Generelles.Ueberstand);
  const float zwei[] = {1, 1, 2, 2};
  EXPECT_EQ(Dach32SetzeInnenring(h.d, 2, zwei), 0);
  // A copy owns its own rings.
  Handle k;
  ASSERT_EQ(Dach32CopyHandle(h.d, &k.d), 1);
  ASSERT_EQ(k.d->AnzahlInnenringe, 1);
  EXPECT_NE(k.d->Innenringe, h.d->Innenringe);
  EXPECT_NE(k.d->Innenringe[0].Seiten[0].Knicke, r.Seiten[0].Knicke);
  // Moved with the roof; a mirror keeps it clockwise with each side's data.
  k.d->Innenringe[0].Seiten[1].Ueberstand = 77;  // the side (7,10)-(13,10) once clockwise
  const double x1 = k.d->Innenringe[0].Seiten[1].X, y1 = k.d->Innenringe[0].Seiten[1].Y;
  const double x2 = k.d->Innenringe[0].Seiten[2].X, y2 = k.d->Innenringe[0].Seiten[2].Y;
  ASSERT_EQ(Dach32MoveHandle(k.d, 1, 0), 1);
  EXPECT_DOUBLE_EQ(k.d->Innenringe[0].Seiten[1].X, x1 + 100);
  ASSERT_EQ(Dach32TransformHandle(k.d, 0, nullptr, -1, 0, 0, 1, 0, 0), 1);
  const DachInnenring& m = k.d->Innenringe[0];
  EXPECT_TRUE(imUhrzeigersinn(m));
  int gefunden = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const Konturseite& a = m.Seiten[i];
    const Konturseite& b = m.Seiten[(i + 1) % 4];
    // The mirrored side runs from the image of corner 2 to that of corner 1.
    if (a.X == -(x2 + 100) && a.Y == y2 && b.X == -(x1 + 100) && b.Y == y1) {
      ++gefunden;
      EXPECT_EQ(a.Ueberstand, 77);
    }
  }
  EXPECT_EQ(gefunden, 1);
  EXPECT_EQ(Dach32LoescheInnenringe(k.d), 1);
  EXPECT_EQ(k.d->AnzahlInnenringe, 0);
}

TEST(DachInnenhof, StoredAsVersion401WithARingTable) {
  Handle h;
  hofDach(h);
  h.d->Innenringe[0].Seiten[2].Ueberstand = 35;
  const std::vector<uint8_t> bild = gespeichert(h.d);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bild.data())), "Dach-V04.01");
  // A 4-side contour and a 4-side ring, one section each, plus the table.
  EXPECT_EQ(bild.size(), 1228u + 4 * 208u + 4 + 4 + 4 * 208u);
  Handle w;
  ASSERT_EQ(Dach32MakeHandle(&w.d, bild.data(), uint32_t(bild.size())), 1);
  ASSERT_EQ(w.d->AnzahlInnenringe, 1);
  EXPECT_EQ(w.d->Innenringe[0].Seiten[2].Ueberstand, 35);
  EXPECT_EQ(gespeichert(w.d), bild) << "byte for byte";
  // The image is the fixture of this version (a fuzz seed: selector byte 0).
  const std::string saat = std::string(AD_SOURCE_DIR) + "/fuzz/roofgenx/seeds/roof_04_01.bin";
  if (std::getenv("AD_SAAT_SCHREIBEN")) {
    std::ofstream f(saat, std::ios::binary);
    f.put(0);
    f.write(reinterpret_cast<const char*>(bild.data()), std::streamsize(bild.size()));
  }
  std::ifstream f(saat, std::ios::binary);
  std::vector<uint8_t> s((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(s.size(), bild.size() + 1);
  EXPECT_TRUE(std::equal(bild.begin(), bild.end(), s.begin() + 1));
  // Without rings the roof stays "Dach-V04.00".
  ASSERT_EQ(Dach32LoescheInnenringe(w.d), 1);
  const std::vector<uint8_t> ohne = gespeichert(w.d);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ohne.data())), "Dach-V04.00");
  EXPECT_EQ(ohne.size(), 1228u + 4 * 208u);
}

TEST(DachInnenhof, DamagedRingTablesAreRefused) {
  Handle h;
  hofDach(h);
  const std::vector<uint8_t> bild = gespeichert(h.d);
  const size_t tabelle = 1228 + 4 * 208;
  struct Schaden {
    const char* was;
    size_t offset;
    int32_t wert;
    size_t groesse;
  };
  const Schaden faelle[] = {
      {"no rings", tabelle, 0, bild.size()},
      {"negative ring count", tabelle, -1, bild.size()},
      {"more rings than bytes", tabelle, 1 << 28, bild.size()},
      {"a ring of two sides", tabelle + 4, 2, bild.size()},
      {"ring sides past the end", tabelle + 4, 5, bild.size()},
      {"cut short", 0, 0, bild.size() - 1},
      {"table missing", 0, 0, tabelle},
      {"one byte more", 0, 0, bild.size() + 1},
  };
  for (const Schaden& s : faelle) {
    std::vector<uint8_t> x = bild;
    x.resize(s.groesse);
    if (s.offset) std::memcpy(x.data() + s.offset, &s.wert, 4);
    DACH_Struktur* d = nullptr;
    EXPECT_EQ(Dach32MakeHandle(&d, x.data(), uint32_t(x.size())), 0) << s.was;
    EXPECT_EQ(d, nullptr);
  }
  // Every shorter image is refused.
  for (size_t n = 0; n < bild.size(); ++n) {
    DACH_Struktur* d = nullptr;
    ASSERT_EQ(Dach32MakeHandle(&d, bild.data(), uint32_t(n)), 0) << n;
  }
}

std::string fehler(DachOcxKontext* k) {
  char text[256];
  DachOcxError(k, text, sizeof text);
  return text;
}

TEST(DachInnenhof, ContextEditsRingsBesideTheContour) {
  Handle h;
  hofDach(h);
  DachOcxKontext* k = DachOcxOeffnen(h.d);
  int32_t n = 0;
  ASSERT_EQ(DachOcxHoleAnzahlInnenhoefe(k, &n), 1);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(DachOcxHoleAnzahlHofPunkte(k, 1, &n), 1);
  EXPECT_EQ(n, 4);
  // Two courtyards, the second given counter-clockwise with a gable side
  // and two sections on its first side.
  ASSERT_EQ(DachOcxSetzeAnzahlInnenhoefe(k, 2), 1);
  const double hof[2][4][2] = {{{2, 2}, {2, 5}, {5, 5}, {5, 2}},
                               {{12, 8}, {16, 8}, {16, 12}, {12, 12}}};
  for (int32_t r = 1; r <= 2; ++r) {
    ASSERT_EQ(DachOcxSetzeAnzahlHofPunkte(k, r, 4), 1);
    for (int32_t i = 1; i <= 4; ++i) {
      ASSERT_EQ(DachOcxSetzeHofPunkt(k, r, i, hof[r - 1][i - 1][0], hof[r - 1][i - 1][1]), 1);
      ASSERT_EQ(DachOcxSetzeHofUeberstand(k, r, i, 0.1 * i), 1);
      ASSERT_EQ(DachOcxSetzeHofAnzahlKnicke(k, r, i, 1), 1);
      ASSERT_EQ(DachOcxSetzeHofKnickNeigung(k, r, i, 1, i == 3 ? 90 : 35), 1);
      ASSERT_EQ(DachOcxSetzeHofKnickHoehe(k, r, i, 1, 2.5), 1);
    }
  }
  ASSERT_EQ(DachOcxSetzeHofAnzahlKnicke(k, 2, 1, 2), 1);
  ASSERT_EQ(DachOcxSetzeHofKnickNeigung(k, 2, 1, 1, 35), 1);
  ASSERT_EQ(DachOcxSetzeHofKnickHoehe(k, 2, 1, 1, 2.5), 1);
  ASSERT_EQ(DachOcxSetzeHofKnickNeigung(k, 2, 1, 2, 20), 1);
  ASSERT_EQ(DachOcxSetzeHofKnickHoehe(k, 2, 1, 2, 3.5), 1);
  DACH_Struktur* handle = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1) << fehler(nullptr);
  ASSERT_EQ(h.d->AnzahlInnenringe, 2);
  for (int32_t r = 0; r < 2; ++r) EXPECT_TRUE(imUhrzeigersinn(h.d->Innenringe[r]));
  // Each ring side has the data of the context side it lies on.
  const DachInnenring& zwei = h.d->Innenringe[1];
  int gefunden = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const Konturseite& s = zwei.Seiten[i];
    const Konturseite& e = zwei.Seiten[(i + 1) % 4];
    if (s.Y == 800 && e.Y == 800) {  // on context side 1, (12,8)-(16,8)
      ++gefunden;
      EXPECT_DOUBLE_EQ(s.Ueberstand, 10);
      ASSERT_EQ(s.AnzahlKnicke, 2);
      EXPECT_EQ(s.Knicke[1].Neigung, 20);
    }
    if (s.X == 1600 && e.X == 1600) {  // on context side 2
      ++gefunden;
      EXPECT_DOUBLE_EQ(s.Ueberstand, 20);
    }
    if (s.Y == 1200 && e.Y == 1200) {  // on context side 3, the gable
      ++gefunden;
      EXPECT_EQ(s.Knicke[0].Neigung, 90);
    }
  }
  EXPECT_EQ(gefunden, 3);
  // Stored, reloaded and reopened, the rings read back.
  const std::vector<uint8_t> bild = gespeichert(h.d);
  Handle w;
  ASSERT_EQ(Dach32MakeHandle(&w.d, bild.data(), uint32_t(bild.size())), 1);
  k = DachOcxOeffnen(w.d);
  ASSERT_EQ(DachOcxHoleAnzahlInnenhoefe(k, &n), 1);
  EXPECT_EQ(n, 2);
  double u = 0, s = 0;
  ASSERT_EQ(DachOcxHoleHofAnzahlKnicke(k, 2, 1, &n), 1) << fehler(k);
  ASSERT_EQ(DachOcxHoleHofUeberstand(k, 2, 1, &u), 1);
  ASSERT_EQ(DachOcxHoleHofKnickNeigung(k, 2, 1, 1, &s), 1);
  EXPECT_EQ(DachOcxHoleHofKnickNeigung(k, 3, 1, 1, &s), 0);
  EXPECT_EQ(fehler(k), "Nep\xF8\xEDpustn\xFD vnit\xF8n\xED dv\xF9r!");
  EXPECT_EQ(DachOcxSchliessen(&k, &handle), 0);
  // A ring of fewer than three corners is refused at once.
  k = DachOcxOeffnen(w.d);
  ASSERT_EQ(DachOcxSetzeAnzahlInnenhoefe(k, 1), 1);
  EXPECT_EQ(DachOcxSetzeAnzahlHofPunkte(k, 1, 2), 0);
  EXPECT_EQ(fehler(k), "Nep\xF8\xEDpustn\xFD po\xE8" "et bod\xF9 obrysu!");
  EXPECT_EQ(DachOcxSchliessen(&k, &handle), 0);
}

}  // namespace
