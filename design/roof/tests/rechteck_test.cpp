// Rectangle contours, the one-call mono-pitch roof and the built-in test
// roofs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/ui/msgbox.h"
#include "rechteck.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roofgenx.h"
#include "testing/tempdir.h"

namespace {

// A live, empty roof record with the current general settings.
void LeeresDach(DachHandle& h) {
  h.d = DachstrukturNeu();
  ASSERT_NE(h.d, nullptr);
  DachTabellenLeeren(h.d);
  ASSERT_EQ(Dach32HoleGenerelles(&h.d->Generelles), 1);
  h.d->Dachform = 8;
}

// The message boxes shown, as "caption: text".
std::vector<std::string> gBoxen;
int Box(const std::string& text, const std::string& caption, unsigned flags) {
  gBoxen.push_back(caption + ": " + text);
  EXPECT_EQ(flags, unsigned(plat::MB_ICONWARNING));
  return plat::IDOK;
}

// The environment of one test: the user's log folder in a temporary folder,
// the test files' setting as given, message boxes recorded.
class Umgebung {
 public:
  explicit Umgebung(const char* setting) {
    merken("XDG_STATE_HOME", state_);
    merken("ROOFLIB_TEST_FILES", setting_);
    setenv("XDG_STATE_HOME", (dir_ / "zustand").c_str(), 1);
    if (setting)
      setenv("ROOFLIB_TEST_FILES", setting, 1);
    else
      unsetenv("ROOFLIB_TEST_FILES");
    alt_ = plat::SetMessageBoxHandler(&Box);
    gBoxen.clear();
  }
  ~Umgebung() {
    plat::SetMessageBoxHandler(alt_);
    zurueck("XDG_STATE_HOME", state_);
    zurueck("ROOFLIB_TEST_FILES", setting_);
  }
  std::string Log() const { return dir_ / "zustand/archdesk/log/"; }
  const TestTempDir& Dir() const { return dir_; }

 private:
  static void merken(const char* name, std::pair<bool, std::string>& w) {
    const char* v = std::getenv(name);
    w = {v != nullptr, v ? v : ""};
  }
  static void zurueck(const char* name, const std::pair<bool, std::string>& w) {
    if (w.first)
      setenv(name, w.second.c_str(), 1);
    else
      unsetenv(name);
  }
  TestTempDir dir_{"rooftest"};
  std::pair<bool, std::string> state_, setting_;
  plat::MessageBoxHandler alt_ = nullptr;
};

// The corners as given or clockwise: the contour runs counter-clockwise
// from (x0, y0); side 0 carries the slope, the others are gables; the
// overhangs go to sides 0, 3, 2, 1 in the order a, b, c, d; nothing is
// computed.
TEST(DachRechteck, ContourFromTheFirstCornerCounterClockwise) {
  struct Fall {
    double x0, y0, x1, y1;
  };
  for (const Fall& f : {Fall{0, 0, 400, 300}, Fall{400, 300, 0, 0}, Fall{0, 300, 400, 0}, Fall{-50, 20, 30, 700}}) {
    DachHandle h;
    LeeresDach(h);
    int32_t err = 1;
    DachRechteckKonturAnlegen(0, f.x0, f.y0, f.x1, f.y1, 35, 250, 11, 22, 33, 44, h.d, &err);
    ASSERT_EQ(err, 0) << f.x0 << " " << f.y0;
    ASSERT_EQ(h.d->AnzahlKonturseiten, 4);
    const Konturseite* s = h.d->Konturseiten;
    EXPECT_EQ(s[0].X, f.x0);
    EXPECT_EQ(s[0].Y, f.y0);
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
      x[i] = s[i].X;
      y[i] = s[i].Y;
      EXPECT_EQ(s[i].Index, i);
      EXPECT_EQ(s[i].X2, s[i].X);
      EXPECT_EQ(s[i].Y2, s[i].Y);
      ASSERT_EQ(s[i].AnzahlKnicke, 1);
      EXPECT_EQ(s[i].Knicke[0].Index, -1);
      EXPECT_EQ(s[i].Knicke[0].Hoehe, 250);
      EXPECT_EQ(s[i].Knicke[0].Neigung, i == 0 ? 35 : 90);
      // Every corner of the rectangle is there.
      EXPECT_TRUE((x[i] == f.x0 || x[i] == f.x1) && (y[i] == f.y0 || y[i] == f.y1));
    }
    EXPECT_EQ(bPolygonImUhrzeigersinn(x, y, 4), 0);
    const double ueberstand[4] = {11, 44, 33, 22};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i].Ueberstand, ueberstand[i]) << i;
    EXPECT_EQ(h.d->Eindeckung->AnzahlFlaechen, 0);
    EXPECT_EQ(h.d->Eindeckung->AnzahlKanten, 0);
    EXPECT_EQ(h.d->Eindeckung->AnzahlPunkte, 0);
    EXPECT_EQ(h.d->NeuBerechnen, 1);
  }
}

// The rectangle with every side sloped is a hip roof: four faces, each at
// its side's slope, sound.
TEST(DachRechteck, HipRoofFromTheRectangle) {
  struct Fall {
    double neigung[4];
  };
  for (const Fall& f : {Fall{{45, 45, 45, 45}}, Fall{{30, 50, 30, 50}}, Fall{{40, 35, 55, 60}}}) {
    DachHandle h;
    LeeresDach(h);
    int32_t err = 1;
    DachRechteckKonturAnlegen(0, 0, 0, 1200, 800, f.neigung[0], 300, 50, 50, 50, 50, h.d, &err);
    ASSERT_EQ(err, 0);
    for (int i = 1; i < 4; ++i) h.d->Konturseiten[i].Knicke[0].Neigung = f.neigung[i];
    ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
    const DachGeometrie& g = *h.d->Eindeckung;
    ASSERT_EQ(g.AnzahlFlaechen, 4);
    std::vector<double> neigungen;
    for (int32_t i = 0; i < 4; ++i) neigungen.push_back(g.Flaechen[i].Neigung);
    std::sort(neigungen.begin(), neigungen.end());
    std::vector<double> soll(f.neigung, f.neigung + 4);
    std::sort(soll.begin(), soll.end());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(neigungen[size_t(i)], soll[size_t(i)], 1e-6);
    DachPruefenOhneFehler(h.d, f.neigung[0] == f.neigung[1] && f.neigung[1] == f.neigung[2] ? f.neigung[0] : -1,
                          "hip");
  }
}

// With compute the first stages run: faces, edges, lining.
TEST(DachRechteck, ComputedMonoPitch) {
  DachHandle h;
  LeeresDach(h);
  int32_t err = 1;
  DachRechteckKonturAnlegen(1, 0, 0, 600, 400, 25, 280, 40, 0, 0, 0, h.d, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *h.d->Eindeckung;
  int32_t geneigt = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i)
    if (g.Flaechen[i].Neigung < 89.9) {
      ++geneigt;
      EXPECT_NEAR(g.Flaechen[i].Neigung, 25, 1e-6);
    }
  EXPECT_EQ(geneigt, 1);
  EXPECT_GT(h.d->Innenausbau->AnzahlFlaechen, 0);
  EXPECT_EQ(h.d->NeuBerechnen, 1);
}

// Sizes that make no roof are refused with a message; the roof keeps its
// contour.
TEST(DachRechteck, BadSizesRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Fall {
    const char* was;
    double x1, y1, neigung, hoehe, ueberstand;
  };
  const Fall faelle[] = {
      {"no width", 0, 400, 30, 250, 0},        {"no depth", 600, 0.5, 30, 250, 0},
      {"width not a number", nan, 400, 30, 250, 0}, {"infinite depth", 600, inf, 30, 250, 0},
      {"flat", 600, 400, 0, 250, 0},            {"vertical", 600, 400, 90, 250, 0},
      {"negative slope", 600, 400, -5, 250, 0}, {"height not a number", 600, 400, 30, nan, 0},
      {"negative overhang", 600, 400, 30, 250, -1},
  };
  Dach meldungen;  // collects the kernel's messages
  for (const Fall& f : faelle) {
    DachHandle h;
    LeeresDach(h);
    int32_t err = 1;
    DachRechteckKonturAnlegen(0, 0, 0, 300, 200, 30, 250, 0, 0, 0, 0, h.d, &err);
    ASSERT_EQ(err, 0);
    Meldungen();
    DachRechteckKonturAnlegen(1, 0, 0, f.x1, f.y1, f.neigung, f.hoehe, f.ueberstand, 0, 0, 0, h.d, &err);
    EXPECT_EQ(err, 1) << f.was;
    EXPECT_EQ(Meldungen(), std::vector<std::string>{"Nep\xF8\xEDpustn\xE9 rozm\xECry obd\xE9ln\xEDkov\xE9 st\xF8" "echy!"}) << f.was;
    ASSERT_EQ(h.d->AnzahlKonturseiten, 4) << f.was;
    EXPECT_EQ(h.d->Konturseiten[2].X, 300) << f.was;
    EXPECT_EQ(h.d->Eindeckung->AnzahlFlaechen, 0) << f.was;
  }
  std::vector<uint8_t> settings(720);
  ASSERT_EQ(Dach32HoleGenerelles(settings.data()), 1);
  DachHandle h;
  LeeresDach(h);
  EXPECT_EQ(Dach32ErzeugePultDach(0, 250, 50, settings.data(), h.d), 0);
  EXPECT_EQ(Dach32ErzeugePultDach(30, 250, 50, nullptr, h.d), 0);
  DACH_Struktur fremd{};
  EXPECT_EQ(Dach32ErzeugePultDach(30, 250, 50, settings.data(), &fremd), 0);
  EXPECT_EQ(Dach32ErzeugePultDach(30, 250, 50, settings.data(), nullptr), 0);
}

// The one-call mono-pitch roof: 200 x 200 cm, side 0 with the overhang and
// the slope, rising from the low side; the other three gables without
// overhang. Its old content goes; the settings given are the roof's.
TEST(DachPultdach, MadeAndComputed) {
  std::vector<uint8_t> block(720);
  ASSERT_EQ(Dach32HoleGenerelles(block.data()), 1);
  DachGenerelles settings;
  std::memcpy(&settings, block.data(), sizeof settings);
  settings.DickeKonstruktion = 17;
  for (double neigung : {20.0, 35.0, 60.0}) {
    DachHandle h;
    const float xy[] = {0, 0, 5, 0, 5, 1, 3, 1, 3, 5, 0, 5};
    ASSERT_EQ(Dach32CreateHandle(6, xy, &h.d), 1);
    ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
    h.d->AktiveKonturseite = 3;
    ASSERT_EQ(Dach32ErzeugePultDach(neigung, 250, 50, &settings, h.d), 1) << neigung;
    EXPECT_EQ(h.d->Generelles.DickeKonstruktion, 17);
    EXPECT_EQ(h.d->AktiveKonturseite, 0);
    ASSERT_EQ(h.d->AnzahlKonturseiten, 4);
    const Konturseite* s = h.d->Konturseiten;
    const double ecken[4][2] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(s[i].X, ecken[i][0], 1e-6);
      EXPECT_NEAR(s[i].Y, ecken[i][1], 1e-6);
      EXPECT_EQ(s[i].Ueberstand, i == 0 ? 50 : 0);
      EXPECT_EQ(s[i].Knicke[0].Neigung, i == 0 ? neigung : 90);
      EXPECT_EQ(s[i].Knicke[0].Hoehe, 250);
    }
    // One covering face at the slope, rising along y from the eaves 50 cm
    // out at the eaves height.
    const DachGeometrie& g = *h.d->Eindeckung;
    ASSERT_EQ(g.AnzahlFlaechen, 1) << neigung;
    const Dachflaeche& f = g.Flaechen[0];
    EXPECT_NEAR(f.Neigung, neigung, 1e-6);
    double ymin = 1e9, ymax = -1e9;
    for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
      const Dachpunkt& p = g.Punkte[g.Kanten[f.ErsteKante + k].Anfang];
      EXPECT_NEAR(p.Z, 250 + (p.Y + 50) * std::tan(neigung * M_PI / 180), 1e-6) << p.X << " " << p.Y;
      ymin = std::fmin(ymin, p.Y);
      ymax = std::fmax(ymax, p.Y);
    }
    EXPECT_NEAR(ymin, -50, 1e-6);
    EXPECT_NEAR(ymax, 200, 1e-6);
    DachPruefenOhneFehler(h.d, neigung, "mono-pitch");
    // The next query computes it in full.
    ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
    DachPruefenOhneFehler(h.d, neigung, "mono-pitch recomputed");
  }
}

// The half-hipped test roof over the bounding rectangle: after its three
// phases the gable ends carry 60 degrees up to the small gables, the long
// sides are kinked, corners 1 and 4 moved, side 3 has more overhang; it
// computes soundly. It writes no file.
TEST(DachTestdaecher, HalfHippedRoof) {
  Umgebung u("1");
  const float xy[] = {0, 0, 10, 0, 10, 8, 0, 8, 4, 3};
  DachHandle h;
  ASSERT_EQ(DachOcxTestKrueppelwalmdachMitEulenloch(5, xy, &h.d), 1);
  EXPECT_TRUE(gBoxen.empty());
  ASSERT_TRUE(bDachGueltig(h.d));
  ASSERT_EQ(h.d->AnzahlKonturseiten, 4);
  const Konturseite* s = h.d->Konturseiten;
  EXPECT_NEAR(s[0].X, -50, 1e-3);
  EXPECT_NEAR(s[3].X, -50, 1e-3);
  EXPECT_NEAR(s[1].X, 1000, 1e-3);
  EXPECT_NEAR(s[2].Y, 800, 1e-3);
  for (int i : {0, 2}) {
    ASSERT_EQ(s[i].AnzahlKnicke, 2) << i;
    EXPECT_NEAR(s[i].Knicke[0].Neigung, 35, 1e-9);
    EXPECT_NEAR(s[i].Knicke[0].Hoehe, 50, 1e-6);
    EXPECT_NEAR(s[i].Knicke[1].Neigung, 45, 1e-9);
    EXPECT_NEAR(s[i].Knicke[1].Hoehe, 150, 1e-6);
  }
  for (int i : {1, 3}) {
    ASSERT_EQ(s[i].AnzahlKnicke, 2) << i;
    EXPECT_NEAR(s[i].Knicke[0].Neigung, 60, 1e-9);
    EXPECT_NEAR(s[i].Knicke[0].Hoehe, 260, 1e-4);
    EXPECT_NEAR(s[i].Knicke[1].Neigung, 90, 1e-9);
    EXPECT_NEAR(s[i].Knicke[1].Hoehe, i == 1 ? 350 : 450, 1e-4);
  }
  const double ueberstand[4] = {50, 50, 100, 50};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i].Ueberstand, ueberstand[i], 1e-6) << i;
  EXPECT_NEAR(h.d->Generelles.DickeKonstruktion, 26, 1e-6);
  EXPECT_NEAR(h.d->Generelles.DickeEindeckung, 10, 1e-6);
  EXPECT_NEAR(h.d->Generelles.SparrenBreite, 10, 1e-6);
  EXPECT_NEAR(h.d->Generelles.SparrenDicke, 20, 1e-6);
  ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  EXPECT_GE(h.d->Eindeckung->AnzahlFlaechen, 4);
  DachPruefenOhneFehler(h.d, -1, "half-hipped test roof");
  EXPECT_FALSE(std::filesystem::exists(u.Log()) && !std::filesystem::is_empty(u.Log()));
}

// Without a ground plan enclosing an area: a message box and 0, no roof.
TEST(DachTestdaecher, HalfHippedRoofWithoutGroundPlan) {
  Umgebung u(nullptr);
  const float linie[] = {0, 0, 10, 0};
  struct Fall {
    int32_t n;
    const float* xy;
  };
  for (const Fall& f : {Fall{0, nullptr}, Fall{0, linie}, Fall{2, linie}}) {
    gBoxen.clear();
    DACH_Struktur* d = nullptr;
    EXPECT_EQ(DachOcxTestKrueppelwalmdachMitEulenloch(f.n, f.xy, &d), 0) << f.n;
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(gBoxen, std::vector<std::string>{"Chyba: P\xF9" "dorys neuzav\xEDr\xE1 \x9E\xE1" "dnou plochu!"});
  }
}

// The point-by-point test roof computes its timber; its two files are
// written only with the setting on, into the user's log folder, never into
// the current folder; a file that cannot be written is a failure.
TEST(DachTestdaecher, PointByPointRoofWritesItsFilesOnlyWhenAsked) {
  const auto hier = std::filesystem::current_path();
  for (const char* setting : {static_cast<const char*>(nullptr), "0", ""}) {
    Umgebung u(setting);
    std::filesystem::current_path(u.Dir().path());
    EXPECT_EQ(DachOcxTestIEZ(), 1);
    std::filesystem::current_path(hier);
    EXPECT_TRUE(gBoxen.empty());
    for (const char* name : {"Holzliste.txt", "DachOcxTestBalkenlage.txt"}) {
      EXPECT_FALSE(std::filesystem::exists(u.Log() + name)) << name;
      EXPECT_FALSE(std::filesystem::exists(u.Dir() / name)) << name;
    }
  }
  Umgebung u("1");
  std::filesystem::current_path(u.Dir().path());
  EXPECT_EQ(DachOcxTestIEZ(), 1);
  std::filesystem::current_path(hier);
  EXPECT_TRUE(gBoxen.empty());
  for (const char* name : {"Holzliste.txt", "DachOcxTestBalkenlage.txt"})
    EXPECT_FALSE(std::filesystem::exists(u.Dir() / name)) << name;
  std::ifstream liste(u.Log() + "Holzliste.txt");
  ASSERT_TRUE(liste) << u.Log();
  std::ifstream lage(u.Log() + "DachOcxTestBalkenlage.txt");
  ASSERT_TRUE(lage);
  int32_t sparren = 0, zeilen = 0;
  for (std::string z; std::getline(lage, z);) {
    sparren += z == "**** Sparren ****";
    if (z.rfind("****", 0) == 0) continue;
    ++zeilen;
    // Heights above the face: within the rafter's depth below it.
    for (size_t i = 0; i + 7 <= z.size(); i += 7) {
      const double v = std::stod(z.substr(i, 7));
      EXPECT_GE(v, -0.5) << z;
      EXPECT_LE(v, 0.5) << z;
    }
  }
  EXPECT_GT(sparren, 10);
  EXPECT_GT(zeilen, sparren);

  // The log folder cannot be made: 0.
  std::ofstream(u.Dir() / "datei") << "x";
  setenv("XDG_STATE_HOME", (u.Dir() / "datei").c_str(), 1);
  EXPECT_EQ(DachOcxTestIEZ(), 0);
}

}  // namespace
