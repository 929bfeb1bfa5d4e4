// The stair maker's catalogue stair: its file paths and defaults, reading
// the fixture models and settings, damaged model files, the cached load,
// and the stair built from each fixture model.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "design/fitout/include/treppeninfo.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "stairmaker/kg_modell.h"
#include "stair_test_util.h"
#include "stairs_intern.h"
#include "symbol_drawing.h"
#include "testing/imagecompare.h"

namespace {

using namespace fitout;
namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> g_warnungen;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(AD_TEST_DATA_DIR) + "/stairmaker/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The object files a build may place, below a root folder (defined below).
void ObjekteAnlegen(const std::string& root);

class StairMakerTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
    KgCacheLeeren();
    g_warnungen.clear();
    Treppen32SetWarnungsSenke([](const char* c, const char* t, int32_t) -> int32_t {
      g_warnungen.emplace_back(c, t);
      return 1;
    });
    katalog_ = dir_ / "Standard/kenngott";
    fs::create_directories(katalog_);
    for (const char* f : {"G16-90.ini", "W13-90.ini", "S13-180.ini", "kg_standard.ini"})
      fs::copy_file(std::string(AD_TEST_DATA_DIR) + "/stairmaker/" + f, katalog_ + "/" + f);
  }
  void TearDown() override {
    TreppenZustandZuruecksetzen();
    KgCacheLeeren();
    KgDasModell().Freigeben();
    FitoutTest::TearDown();
  }
  // A new catalogue stair of a model code.
  TREPPE* Neu(const char* code, int32_t typ = 16) {
    TREPPE* t = nullptr;
    EXPECT_EQ(Treppen32CreateHandle(typ, &t, 0, 0, 0), 1);
    if (!t) return nullptr;
    char* f = reinterpret_cast<char*>(t) + kg::kModell;
    std::memset(f, 0, 16);
    std::strncpy(f, code, 15);
    return t;
  }
  // Loads a model file text written beside the fixtures; the catalogue error.
  int32_t Lesen(const std::string& text, int32_t richtung = 0) {
    std::ofstream(katalog_ + "/probe.ini", std::ios::binary) << text;
    TREPPE* t = Neu("probe");
    TreppeSlotIntSetzen(t, kg::kLaufrichtung, richtung);
    int32_t code = 0;
    try {
      KgModellLaden(t, false);
    } catch (const KgFehler& f) {
      code = f.code;
    }
    Treppen32FreeHandle(t);
    return code;
  }
  // The catalogue's object files, where the host looks for objects.
  void ObjekteBereitstellen() {
    const std::string objekte = dir_ / "objekte";
    ObjekteAnlegen(objekte);
    Treppen32SetSearchPaths("", objekte.c_str());
  }
  std::string katalog_;
};

TEST_F(StairMakerTest, FilePathsLieBelowTheIniFolder) {
  char p[300];
  ASSERT_EQ(KgDateiPfad("z2v251r6", p, sizeof p), 1);
  EXPECT_EQ(std::string(p), dir_.path() + "/Standard/kenngott/z2v251r6.ini");
  KgEinstellungsDateiPfad(1, p, sizeof p);
  EXPECT_EQ(std::string(p), dir_.path() + "/Standard/kenngott/kg_exclusiv.ini");
  KgEinstellungsDateiPfad(0, p, sizeof p);
  EXPECT_EQ(std::string(p), dir_.path() + "/Standard/kenngott/kg_standard.ini");
  // A path of 256 characters or more is no path.
  char q[256];
  ASSERT_EQ(Treppen32GetKenngottModellDateiPath("z2v251r6", q), 1);
  EXPECT_EQ(std::string(q), dir_.path() + "/Standard/kenngott/z2v251r6.ini");
  const std::string lang(256, 'x');
  EXPECT_EQ(KgDateiPfad(lang.c_str(), p, sizeof p), 0);
  EXPECT_STREQ(p, "");
  // No name is no file (never "…/kenngott/.ini").
  EXPECT_EQ(KgDateiPfad("", p, sizeof p), 0);
  EXPECT_STREQ(p, "");
  // An ini path written with "\\" (as a setting gives it) still makes one
  // path of "/": the model is found.
  std::string backslashed = dir_.path() + "/Parvo.ini";
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  dc_set_startup(0, backslashed.c_str(), nullptr);
  ASSERT_EQ(KgDateiPfad("G16-90", p, sizeof p), 1);
  EXPECT_EQ(std::string(p).find('\\'), std::string::npos) << p;
  EXPECT_EQ(fio_exist(nullptr, p), 1) << p;
}

// The shipped station's stair-maker files, as the program copies them into
// the user's station: the default model loads and the settings files are
// found beside it.
TEST_F(StairMakerTest, TheShippedModelIsFoundAndLoads) {
  const std::string station = dir_.path() + "/station";
  fs::create_directories(station + "/Standard/kenngott");
  for (const char* f : {"z2v251r6.ini", "kg_standard.ini", "kg_exclusiv.ini"})
    fs::copy_file(std::string(AD_SOURCE_DIR) + "/data/designdlg/Standard/kenngott/" + f,
                  station + "/Standard/kenngott/" + f);
  dc_set_startup(0, (station + "/Parvo.ini").c_str(), nullptr);
  char p[300];
  for (int exclusive : {0, 1}) {
    ASSERT_EQ(KgEinstellungsDateiPfad(exclusive, p, sizeof p), 1);
    EXPECT_EQ(fio_exist(nullptr, p), 1) << p;
  }
  TREPPE* t = Neu("z2v251r6");
  KgModell* m = KenngottModellAktuell(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->pfad, station + "/Standard/kenngott/z2v251r6.ini");
  EXPECT_TRUE(g_warnungen.empty());
  Treppen32FreeHandle(t);
}

// Every plan shape the shipped settings list has its model, which loads
// with its treads, bolts, balusters and walking line, mirrored too.
TEST_F(StairMakerTest, EveryShippedPlanShapeHasAModelThatLoads) {
  const std::string shipped = std::string(AD_SOURCE_DIR) + "/data/designdlg/Standard/kenngott/";
  const std::string station = dir_.path() + "/station";
  fs::create_directories(station + "/Standard/kenngott");
  for (const auto& f : fs::directory_iterator(shipped))
    fs::copy_file(f.path(), station + "/Standard/kenngott/" + f.path().filename().string());
  dc_set_startup(0, (station + "/Parvo.ini").c_str(), nullptr);
  for (const char* settings : {"kg_standard.ini", "kg_exclusiv.ini"}) {
    plat::IniFile ini(shipped + settings, false);
    std::vector<std::string> names;
    for (int k = 1;; ++k) {
      const std::string line = ini.ReadString("Grundrissformen", std::to_string(k), "");
      if (line.empty()) break;
      names.push_back(line.substr(0, line.find(',')));
    }
    EXPECT_GE(names.size(), 5u) << settings;
    for (const std::string& name : names)
      for (int32_t mirrored : {0, 1}) {
        TREPPE* t = Neu(name.c_str());
        TreppeSlotIntSetzen(t, kg::kLaufrichtung, mirrored);
        KgModell* m = KenngottModellAktuell(t);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->pfad, station + "/Standard/kenngott/" + name + ".ini");
        EXPECT_GE(m->K, 13) << name;
        EXPECT_EQ(int32_t(m->stufen.size()), m->K) << name;
        EXPECT_FALSE(m->bolzen.empty()) << name;
        EXPECT_FALSE(m->staebe.empty()) << name;
        EXPECT_GE(m->lauflinie.size(), 3u) << name;
        EXPECT_EQ(m->spiral, 0) << name;
        EXPECT_TRUE(g_warnungen.empty()) << name;
        // The outline of the plan for the chooser ships beside the program.
        EXPECT_TRUE(fs::exists(std::string(AD_SOURCE_DIR) + "/data/Standard/kenngott/Dxf/" + name + ".dxf")) << name;
        Treppen32FreeHandle(t);
        KgCacheLeeren();
      }
  }
}

TEST_F(StairMakerTest, NewStairTakesDefaultsThenTheIniSection) {
  TREPPE* t = Neu("z2v251r6", 17);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->lTreppenart, 10);
  EXPECT_EQ(TreppeSlotInt(t, kg::kAusgabe), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(t) + kg::kBolzen, "tra_m5");
  EXPECT_STREQ(reinterpret_cast<char*>(t) + kg::kStab, "sta_m18-ku");
  EXPECT_STREQ(reinterpret_cast<char*>(t) + kg::kPfosten, "pfo_9");
  EXPECT_FLOAT_EQ(TreppeSlotFloat(t, kg::kHoehe), 280.0f);
  EXPECT_FLOAT_EQ(TreppeSlotFloat(t, kg::kStartBy), 1.0f);
  EXPECT_EQ(TreppeSlotInt(t, kg::kBezugsEnde), 1);
  EXPECT_EQ(TreppeSlotInt(t, kg::kHandlauf), 4);
  Treppen32FreeHandle(t);
  // The section's codes are cut to 15 bytes and a zero, whatever their length.
  WriteIni("[" + Text(62087) + "]\n" + Text(62078) + "=" + kCzech + "\n" + Text(62107) +
           "=1\n" + Text(62089) + "=6\n" + Text(62092) + "=TRA_M13\n");
  t = nullptr;
  ASSERT_EQ(Treppen32CreateHandle(16, &t, 0, 0, 0), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t) + kg::kModell), std::string(kCzech, 15));
  EXPECT_EQ(TreppeSlotInt(t, kg::kLaufrichtung), 1);
  EXPECT_EQ(TreppeSlotInt(t, kg::kHandlauf), 6);
  EXPECT_STREQ(reinterpret_cast<char*>(t) + kg::kBolzen, "TRA_M13");
  EXPECT_EQ(TreppeSlotInt(t, kg::kAusgabe), 0);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, FixtureModelsAreReadInOrder) {
  struct Fall {
    const char* code;
    int32_t spiral, N, K, Q, P, R, S, C;
    double auftritt;
  } faelle[] = {{"G16-90", 0, 16, 15, 28, 15, 2, 4, 3, 25},
                {"W13-90", 0, 13, 12, 6, 7, 3, 0, 4, 25},
                {"S13-180", 1, 13, 12, 22, 12, 2, 12, 2, 20}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.code);
    TREPPE* t = Neu(f.code);
    KgModell* m = KenngottModellAktuell(t);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->spiral, f.spiral);
    EXPECT_EQ(m->N, f.N);
    EXPECT_DOUBLE_EQ(m->steigung, 280.0 / f.N);
    EXPECT_DOUBLE_EQ(m->auftritt, f.auftritt);
    EXPECT_DOUBLE_EQ(m->handlaufHoehe, 90);
    EXPECT_DOUBLE_EQ(m->kordelHoehe, 20);
    EXPECT_EQ(m->K, f.K);
    EXPECT_DOUBLE_EQ(m->T, 4);
    EXPECT_EQ(static_cast<int32_t>(m->bolzen.size()), f.Q);
    EXPECT_EQ(static_cast<int32_t>(m->staebe.size()), f.P);
    EXPECT_EQ(static_cast<int32_t>(m->handlauf.size()), f.R);
    EXPECT_EQ(static_cast<int32_t>(m->oeffnung.size()), f.S);
    EXPECT_EQ(static_cast<int32_t>(m->lauflinie.size()), f.C);
    ASSERT_NE(m->lauflinienKurve, nullptr);
    EXPECT_EQ(m->lauflinienKurve->SegmentAnzahl(), f.C - 1);
    // The first tread's outline comes back in model coordinates.
    const KgPunkt p = m->StufenPunkt(0, 1);
    EXPECT_NEAR(p.z, m->steigung, 1e-9);
    KgPunkt a, b;
    ASSERT_EQ(m->StufenVorderkante(0, &a, &b), 1);
    EXPECT_NEAR(a.x, f.spiral ? 10 : 0, 1e-9);
    EXPECT_NEAR(a.y, 0, 1e-9);
    EXPECT_NEAR(b.x, 90, 1e-9);
    // The winder's walking line turns on a quarter circle of radius 30
    // between its two straight legs.
    if (std::string(f.code) == "W13-90") {
      EXPECT_EQ(m->lauflinienKurve->bIstBogen(1), 1);
      EXPECT_NEAR(m->lauflinienKurve->length, 140 + 15 * M_PI + 120, 1e-6);
    }
    // A spiral model is class 6 with the steel cord.
    EXPECT_EQ(TreppeSlotInt(t, kg::kModellKlasse), f.spiral ? 6 : 0);
    EXPECT_FALSE(m->kanten.empty());
    Treppen32FreeHandle(t);
  }
}

TEST_F(StairMakerTest, ValueLinesAndItems) {
  // Title, rises 16.9, a comment with a number, a number and a word.
  const std::string kopf =
      "Ohne Buchstaben\n16.9\n# 99\n\n  25 cm  \n0\n0\n90\n20\n0\n1\n4\n"
      "1\n3\n0\n0\n1\n90\n0\n1\n90\n30\n2\n";
  const std::string rest = "0\n0\n0\n0\n3\n2\n10\n0\n0\n5\n0\n";
  ASSERT_EQ(Lesen(kopf + rest), 0);
  KgModell& m = KgDasModell();
  EXPECT_EQ(m.spiral, 0);
  EXPECT_EQ(m.N, 16);
  EXPECT_DOUBLE_EQ(m.auftritt, 25);
  // An opening count of 3 reads no points: the next line is the walking line.
  EXPECT_TRUE(m.oeffnung.empty());
  EXPECT_EQ(m.lauflinie.size(), 2u);
  // Mirrored: every x changes its sign.
  ASSERT_EQ(Lesen(kopf + rest, 1), 0);
  EXPECT_DOUBLE_EQ(m.lauflinie[0].x, -10);
  EXPECT_DOUBLE_EQ(m.StufenPunkt(0, 0).x, 0);
  EXPECT_NEAR(m.StufenPunkt(0, 2).x, -90, 1e-9);
  // The spiral test wants every letter of the word, case and all.
  for (const auto& [title, spiral] : std::map<std::string, int32_t>{
           {"Spindel", 1}, {"Sp ind el", 1}, {"lednipS", 1}, {"Spindl", 0}, {"spindel", 0}}) {
    ASSERT_EQ(Lesen(title + kopf.substr(kopf.find('\n')) + rest), 0);
    EXPECT_EQ(m.spiral, spiral) << title;
  }
}

TEST_F(StairMakerTest, DamagedModelFilesFailCleanly) {
  const std::string gut = Fixture("G16-90.ini");
  struct Fall {
    const char* name;
    std::string text;
    int32_t code;
  } faelle[] = {
      {"no rises", "T\n0\n", 3},
      {"no treads", "T\n5\n25\n0\n0\n90\n20\n0\n0\n4\n", 5},
      {"tread of two points", "T\n5\n25\n0\n0\n90\n20\n0\n1\n4\n1\n2\n", 4},
      {"ends inside a tread", "T\n5\n25\n0\n0\n90\n20\n0\n1\n4\n1\n3\n0\n0\n", 7},
      {"cut short", gut.substr(0, gut.size() / 2), 7},
      {"empty", "", 7},
      {"huge tread count", "T\n5\n25\n0\n0\n90\n20\n0\n999999999\n4\n", 7},
      {"huge bolt count", "T\n5\n25\n0\n0\n90\n20\n0\n1\n4\n1\n3\n0\n0\n1\n9\n0\n1\n9\n9\n1\n"
                          "99999999\n", 7},
  };
  for (const Fall& f : faelle) {
    messages_.clear();
    EXPECT_EQ(Lesen(f.text), f.code) << f.name;
  }
  // The short tread names the file and the line it was found in.
  messages_.clear();
  EXPECT_EQ(Lesen(faelle[2].text), 4);
  EXPECT_TRUE(Shown("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu, chyba p\xF8i \xE8ten\xED (" + dir_.path() +
                    "/Standard/kenngott/probe.ini) na \xF8\xE1" "dku: 12"));
  // A missing model file is a warning to the host's sink, never a box.
  TREPPE* t = Neu("fehlt");
  EXPECT_EQ(KenngottModellAktuell(t), nullptr);
  ASSERT_EQ(g_warnungen.size(), 1u);
  EXPECT_EQ(g_warnungen[0].first, Text(62104));
  EXPECT_EQ(g_warnungen[0].second, dir_.path() + "/Standard/kenngott/fehlt.ini");
  int32_t elemCount = 0, koorCount = 0, status = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  KenngottTreppe3D(t, &elemCount, &elems, &koorCount, &koor, &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(Treppen32Erzeugen(t, nullptr, nullptr), 0);
  TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, NamesAreFoundWhateverTheirCase) {
  fs::rename(dir_ / "Standard", dir_ / "STANDARD");
  fs::rename(dir_ / "STANDARD/kenngott/G16-90.ini", dir_ / "STANDARD/kenngott/g16-90.INI");
  TREPPE* t = Neu("G16-90");
  ASSERT_NE(KenngottModellAktuell(t), nullptr);
  EXPECT_EQ(KgDasModell().K, 15);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, CzechFolderAndModelName) {
  // The ini folder and the model code are platform texts (CP1250); on disk
  // they are UTF-8 names.
  const std::string ordner = dir_.path() + "/" + plat::SingleByteToUtf8(1250, kCzech);
  fs::create_directories(ordner + "/Standard/kenngott");
  fs::copy_file(katalog_ + "/W13-90.ini",
                ordner + "/Standard/kenngott/" + plat::SingleByteToUtf8(1250, "\xe8\x9e-kolo") +
                    ".ini");
  const std::string ini = dir_.path() + "/" + kCzech + "/Parvo.ini";
  dc_set_startup(0, ini.c_str(), nullptr);
  TREPPE* t = Neu("\xe8\x9e-kolo");
  KgModell* m = KenngottModellAktuell(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->K, 12);
  EXPECT_EQ(m->pfad, dir_.path() + "/" + kCzech + "/Standard/kenngott/\xe8\x9e-kolo.ini");
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, StairLineAndHandrailHeights) {
  // Steel cord: the baluster points become the handrail points, their
  // heights on the nosing profile (rise per going) plus handrail height and
  // one rise.
  TREPPE* t = Neu("G16-90");
  KgModell* m = KenngottModellAktuell(t);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->TreppenlinieBilden());
  EXPECT_EQ(m->handlauf.size(), m->staebe.size());
  const double r = 17.5;
  for (size_t i = 1; i + 1 < m->handlauf.size(); ++i) {
    const KgPunkt& h = m->handlauf[i];
    EXPECT_DOUBLE_EQ(h.x, m->staebe[i].x);
    EXPECT_NEAR(h.z, r + (h.y / 25) * r + 90 + r, 1e-9) << i;
  }
  double hoehe = 0, richtung = 0;
  ASSERT_TRUE(m->HoeheUndRichtung(85, 100, &hoehe, &richtung));
  EXPECT_NEAR(hoehe, r + 4 * r + 90 + r, 1e-9);
  EXPECT_NEAR(m->RichtungsWinkel(85, 100), 90, 1e-9);
  EXPECT_THROW(m->HoeheUndRichtung(0, 100, &hoehe, &richtung), KgFehler);
  // Mozart without kink points: a straight rise of (height - rise) over the
  // line's length from the first point's height.
  TreppeSlotIntSetzen(t, kg::kHandlauf, 6);
  m = KenngottModellAktuell(t);
  ASSERT_NE(m, nullptr);
  m->handlaufMarken.assign(m->handlaufMarken.size(), 0);
  ASSERT_TRUE(m->TreppenlinieBilden());
  const double z0 = r + 5 * r / 25 + 90 + r, steil = (280 - r) / 380;
  EXPECT_NEAR(m->handlauf[0].z, z0 + 5 * steil, 1e-9);
  EXPECT_NEAR(m->handlauf[1].z, z0 + 375 * steil, 1e-9);
  Treppen32FreeHandle(t);
  // A spiral model: one station fewer than treads, the steel cord, a box
  // from (0, 0).
  t = Neu("S13-180");
  TreppeSlotIntSetzen(t, kg::kHandlauf, 6);
  m = KenngottModellAktuell(t);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->TreppenlinieBilden());
  EXPECT_EQ(m->handlaufArt, 0);
  EXPECT_EQ(m->bezug[0][0], 0);
  EXPECT_EQ(m->bezug[0][1], 0);
  EXPECT_GT(m->bezug[1][1], 180);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, StairLineFailures) {
  // One tread of four points at y 0 to 30, two balusters and two handrail
  // points (x, y each), then the edges' marks as given.
  auto modell = [](const std::string& treads, int32_t K, const std::string& handlauf) {
    return "T\n10\n25\n0\n0\n90\n20\n0\n" + std::to_string(K) + "\n4\n" + treads +
           "0\n2\n1\n85\n5\n0\n2\n85\n40\n0\n0\n" + handlauf + "0\n0\n";
  };
  auto stufe = [](int32_t k, int32_t y, const char* marks) {
    std::string s = std::to_string(k) + "\n4\n";
    const int32_t p[4][2] = {{0, y}, {90, y}, {90, y + 30}, {0, y + 30}};
    for (int32_t i = 0; i < 4; ++i)
      s += std::to_string(p[i][0]) + "\n" + std::to_string(p[i][1]) + "\n" + marks[i] + "\n";
    return s;
  };
  const std::string zwei = stufe(1, 0, "1020") + stufe(2, 25, "1121");
  struct Fall {
    const char* name;
    std::string text;
    int32_t code;
    bool gebaut;
  } faelle[] = {
      {"two treads", modell(zwei, 2, "2\n85\n5\n1\n85\n55\n1\n"), 0, true},
      {"no handrail points", modell(zwei, 2, "0\n"), 0, false},
      {"one tread", modell(stufe(1, 0, "1121"), 1, "2\n85\n5\n1\n85\n55\n1\n"), 5, false},
      {"parallel first segment", modell(zwei, 2, "2\n0\n5\n1\n90\n5\n1\n"), 6, false},
      {"no end edge", modell(stufe(1, 0, "1020") + stufe(2, 25, "1111"), 2,
                             "2\n85\n5\n1\n85\n55\n1\n"), 8, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(Lesen(f.text), 0);
    KgModell& m = KgDasModell();
    m.handlaufArt = 1;
    int32_t code = 0;
    bool gebaut = false;
    try {
      gebaut = m.TreppenlinieBilden();
    } catch (const KgFehler& e) {
      code = e.code;
    }
    EXPECT_EQ(code, f.code);
    EXPECT_EQ(gebaut, f.gebaut);
  }
  // Plan edges: a tread without an edge marked 2 adds none of its own; the
  // last tread's edges all appear, also one marked 3.
  ASSERT_EQ(Lesen(modell(stufe(1, 0, "1011") + stufe(2, 25, "1020") + stufe(3, 50, "1312"), 3,
                         "0\n")),
            0);
  EXPECT_EQ(KgDasModell().kanten.size(), 3u + 4u);
}

TEST_F(StairMakerTest, SettingsFileKeysAndDefaults) {
  KgModell m;
  m.EinstellungenLesen(dir_.path() + "/Standard/kenngott/kg_standard.ini");
  EXPECT_DOUBLE_EQ(m.kordelDurchmesser, 4);
  EXPECT_DOUBLE_EQ(m.handlaufDurchmesser, 4.2);
  EXPECT_DOUBLE_EQ(m.stufenScaleU, 0.5);
  EXPECT_DOUBLE_EQ(m.stufenScaleV, 1.0);
  EXPECT_DOUBLE_EQ(m.kugelDurchmesser, 6.0);
  EXPECT_EQ(m.kugelCode, "kug_60");
  EXPECT_EQ(m.austrittCodes[0], "pfo_aus");
  EXPECT_EQ(m.austrittCodes[2], "");
  EXPECT_DOUBLE_EQ(m.pfostenDicke, 10);
  EXPECT_DOUBLE_EQ(m.pfostenBreite, 6);
  KgModell leer;
  leer.EinstellungenLesen(dir_.path() + "\\fehlt.ini");
  EXPECT_DOUBLE_EQ(leer.kordelDurchmesser, 3.5);
}

TEST_F(StairMakerTest, CachedLoadReadsOnlyForAChangedRecord) {
  TREPPE* t = Neu("S13-180");
  TreppeSlotIntSetzen(t, kg::kHandlauf, 6);
  const int32_t vorher = KgModellLesungen();
  ASSERT_NE(KenngottModellAktuell(t), nullptr);
  // The load rewrote the record's model class and handrail type.
  EXPECT_EQ(TreppeSlotInt(t, kg::kModellKlasse), 6);
  EXPECT_EQ(TreppeSlotInt(t, kg::kHandlauf), 4);
  ASSERT_NE(KenngottModellAktuell(t), nullptr);
  EXPECT_EQ(KgModellLesungen(), vorher + 1);
  reinterpret_cast<uint8_t*>(t)[kg::kHoehe] ^= 1;
  EXPECT_EQ(Treppen32KenngottInvalidiere(t), 1);
  EXPECT_EQ(KgModellLesungen(), vorher + 2);
  EXPECT_EQ(Treppen32KenngottInvalidiere(t), 1);
  EXPECT_EQ(KgModellLesungen(), vorher + 2);
  Treppen32FreeHandle(t);
}

// The object files a build may place: one of every part in the catalogue
// object folder.
void ObjekteAnlegen(const std::string& root) {
  const std::map<std::string, std::vector<std::string>> dateien = {
      {"Bolzen", {"tra_m5_1", "tra_m5_2", "tra_m5_3", "TRA_SP140_1", "TRA_SP140_2",
                  "TRA_SP140_3"}},
      {"Staebe", {"sta_m18-ku_1", "sta_m18-ku_2", "sta_m18-ku_3"}},
      {"Pfosten", {"pfo_9_1", "pfo_9_2", "pfo_9_3"}},
      {"Handlauf", {"kug_60"}}};
  for (const auto& [ordner, namen] : dateien) {
    fs::create_directories(root + "/kenngott/" + ordner);
    for (const std::string& n : namen) std::ofstream(root + "/kenngott/" + ordner + "/" + n + ".ovo");
  }
}

std::map<int32_t, int32_t> Codes(int32_t n, tPolyElement** elems) {
  std::map<int32_t, int32_t> c;
  for (int32_t i = 0; i < n; ++i) ++c[(*elems)[i].lTyp];
  return c;
}

TEST_F(StairMakerTest, StairsBuiltFromEachModel) {
  ObjekteBereitstellen();
  struct Fall {
    const char* code;
    int32_t handlauf;
    std::map<int32_t, int32_t> codes;
    const char* bolzen = nullptr;
    float hoehe = 0;
    int32_t austritt = 0;
  } faelle[] = {
      // 15 treads and the seven material cubes; 28 bolts of three parts,
      // upside-down bolts at the 26 points from the third on (13 marked 0,
      // 13 marked 1); 13 inner balusters of three parts; the start post of
      // three parts; the steel cord with a sleeve at each inner baluster.
      {"G16-90", 4,
       {{132, 16}, {133, 1}, {134, 1}, {135, 1}, {136, 1}, {137, 1}, {142, 1},
        {127, 28 * 3 + 13}, {141, 13}, {128, 26}, {129, 14}, {130, 1}, {139, 1}, {140, 13}}},
      // Chopin: 6 bolts, upside-down ones at one point marked 0 and three
      // marked 1; 5 inner balusters; the start post's three parts with its
      // top part; a bar and two sleeves per handrail segment, a ball per point.
      {"W13-90", 5,
       {{132, 13}, {133, 1}, {134, 1}, {135, 1}, {136, 1}, {137, 1}, {142, 1},
        {127, 6 * 3 + 1}, {141, 3}, {128, 10}, {129, 6}, {130, 2}, {131, 3}, {138, 2},
        {140, 4}}},
      // Spiral: ordinary bolts at the 11 outer points and upside-down ones at
      // the 10 of them from the third point on, all of code 127; the spindle
      // brackets at the 11 spindle points (part 1 twice and once more at the
      // top, parts 2 and 3); the steel cord whatever the record says.
      {"S13-180", 7,
       {{132, 13}, {133, 1}, {134, 1}, {135, 1}, {136, 1}, {137, 1}, {142, 1},
        {127, 11 * 3 + 10 + 11 * 4 + 1}, {128, 20}, {129, 11}, {130, 1}, {139, 1}, {140, 10}}},
      // Stuttgart: timber posts (136) instead of post objects, the start and
      // the exit post; one rail box per handrail segment. TRA_M13 bolts get
      // no upside-down bolts, and bolt files of another code are missing.
      {"G16-90", 7,
       {{132, 16}, {133, 2}, {134, 1}, {135, 1}, {136, 3}, {137, 1}, {142, 1},
        {128, 26}, {129, 13}},
       "TRA_M13", 0, 1},
      // Mozart: one bar per handrail segment, the first from the first
      // baluster; a rise no higher than the tread thickness leaves out every
      // bolt; the exit post takes the settings' exit code, whose files are
      // missing here.
      {"W13-90", 6,
       {{132, 13}, {133, 3}, {134, 1}, {135, 1}, {136, 1}, {137, 1}, {142, 1},
        {128, 10}, {129, 6}, {130, 2}},
       nullptr, 13 * 4, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.code);
    TREPPE* t = Neu(f.code);
    TreppeSlotIntSetzen(t, kg::kHandlauf, f.handlauf);
    if (f.bolzen) std::strcpy(reinterpret_cast<char*>(t) + kg::kBolzen, f.bolzen);
    if (f.hoehe > 0) TreppeSlotFloatSetzen(t, kg::kHoehe, f.hoehe);
    TreppeSlotIntSetzen(t, kg::kAustrittPfosten, f.austritt);
    int32_t elemCount = 0, koorCount = 0, status = 0;
    tPolyElement* elems = nullptr;
    tPolyKoor* koor = nullptr;
    KenngottTreppe3D(t, &elemCount, &elems, &koorCount, &koor, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Codes(elemCount, &elems), f.codes);
    const KgModell& m = KgDasModell();
    EXPECT_EQ(TreppeSlotInt(t, kg::kStufen), m.N);
    EXPECT_FLOAT_EQ(TreppeSlotFloat(t, kg::kLauflaenge), 400.0f);
    EXPECT_FLOAT_EQ(TreppeSlotFloat(t, kg::kSteigung),
                    static_cast<float>(TreppeSlotFloat(t, kg::kHoehe) / m.N));
    TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor);
    Treppen32FreeHandle(t);
  }
}

TEST_F(StairMakerTest, ObjectsReachTheHostsObjectFunctions) {
  ObjekteBereitstellen();
  static std::map<std::string, int32_t> geladen;
  geladen.clear();
  TREPPE_OBJEKTFUNKTIONEN host{};
  host.Laden = [](int32_t, int32_t, const char* name, void**, void*, int32_t*, int32_t*,
                  int32_t*, int32_t*) -> int32_t {
    ++geladen[name];
    return 0;
  };
  TREPPE* t = Neu("G16-90");
  lmobjtyp* object = nullptr;
  ASSERT_EQ(TreppenErzeugenMitPObjs(t, 7, &host, &object, nullptr), 1);
  // Each object file is asked for by its catalogue name.
  EXPECT_GT(geladen[">kenngott\\Bolzen\\tra_m5_1.ovo"], 0);
  EXPECT_GT(geladen[">kenngott\\Staebe\\sta_m18-ku_2.ovo"], 0);
  EXPECT_GT(geladen[">kenngott\\Pfosten\\pfo_9_1.ovo"], 0);
  lmDelObj(&object);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, PlacementOpeningAndCursorOutline) {
  TREPPE* t = Neu("G16-90");
  // Start line A (0, 0), B (0, 100), reference end B: the box's point 2 lies
  // on (0, 100), unturned.
  TreppeSlotFloatSetzen(t, kg::kStartBy, 100.0f);
  float xy[60];
  ASSERT_EQ(KgOeffnung(t, xy, 30), 4);
  // The box runs from (-5, 0) to (95, 385); point 2 is (-5, 385).
  EXPECT_NEAR(xy[0], 0, 1e-4);
  EXPECT_NEAR(xy[1], 100 - 235, 1e-4);
  EXPECT_NEAR(xy[4], 100, 1e-4);
  EXPECT_NEAR(xy[5], 100, 1e-4);
  int32_t punkte = 0, linien = 0;
  float* p = nullptr;
  int32_t* jeLinie = nullptr;
  ASSERT_EQ(KgCursorPolygon(t, &punkte, &linien, &jeLinie, &p), 1);
  // 14 treads of front and two cut sides, the last tread's four edges; the
  // walking line, its foot circle and arrowhead.
  const int32_t kanten = 14 * 3 + 4;
  EXPECT_GT(linien, kanten + 16 + 3);
  EXPECT_EQ(punkte, 2 * linien);
  std::vector<float> feld(2 * punkte);
  std::vector<int32_t> je(linien);
  p = feld.data();
  jeLinie = je.data();
  ASSERT_EQ(KgCursorPolygon(t, &punkte, &linien, &jeLinie, &p), 1);
  EXPECT_EQ(je[0], 2);
  // The first front edge runs from (0, 0) to (90, 0) in the model; the
  // symbol is in metres.
  EXPECT_NEAR(feld[0], 0.05, 1e-6);
  EXPECT_NEAR(feld[1], 1.00 - 3.85, 1e-6);
  TREPPE_ERSATZ2D symbol{};
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &symbol), 1);
  EXPECT_EQ(symbol.lLinien, linien);
  TreppeErsatz2D_HeapFree(&symbol);
  --punkte;
  messages_.clear();
  EXPECT_EQ(KgCursorPolygon(t, &punkte, &linien, &jeLinie, &p), 0);
  EXPECT_TRUE(Shown("Konflikt pam\xECti!"));
  // The host's cursor entry and the slab opening give the same placement.
  int32_t n = 0, polylinien = 0;
  ASSERT_EQ(Treppen32FuelleCursorPoly(t, &n, &polylinien, nullptr, nullptr, 0), 1);
  EXPECT_EQ(n, 2 * kanten);
  std::vector<float> skizze(2 * n);
  std::vector<int32_t> groessen(polylinien + 1, -1);
  ASSERT_EQ(Treppen32FuelleCursorPoly(t, &n, &polylinien, groessen.data(), skizze.data(), 0), 1);
  EXPECT_NEAR(skizze[0], 5, 1e-4);
  EXPECT_NEAR(skizze[1], 100 - 385, 1e-4);
  EXPECT_EQ(groessen.back(), 0);
  OEFFNUNG o{};
  ASSERT_EQ(HoleTreppenOeffnung(t, &o), 1);
  ASSERT_EQ(o.lAnzahl, 4);
  EXPECT_NEAR(o.pPunkte[2].x, 100, 1e-4);
  EXPECT_NEAR(o.pPunkte[2].y, 100, 1e-4);
  EndeOeffnung(&o);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, GeneratedStairsMatchReviewedPictures) {
  const struct {
    const char* name;
    const char* code;
    int32_t handlauf, view;
  } faelle[] = {{"stairmaker_winder_plan", "W13-90", 5, DV_VIEW_PLAN},
                {"stairmaker_mozart_side", "G16-90", 6, DV_VIEW_ELEVATION},
                {"stairmaker_stuttgart_side", "W13-90", 7, DV_VIEW_ELEVATION}};
  for (const auto& f : faelle) {
    TREPPE* t = Neu(f.code);
    TreppeSlotIntSetzen(t, kg::kHandlauf, f.handlauf);
    // A start line along x turns the flight across the side view.
    if (f.view == DV_VIEW_ELEVATION) {
      TreppeSlotFloatSetzen(t, kg::kStartBx, 100.0f);
      TreppeSlotFloatSetzen(t, kg::kStartBy, 0.0f);
    }
    lmobjtyp* object = nullptr;
    ASSERT_EQ(Treppen32Erzeugen(t, &object, nullptr), 1);
    EXPECT_TRUE(ProjectionMatches(&object, f.name, f.view));
    Treppen32FreeHandle(t);
  }
}

// A point of the record's model placed in the world as the stair is: less
// the model's origin, turned and moved to the start line.
std::pair<double, double> Platziert(TREPPE* t, double x, double y) {
  double ox = 0, oy = 0, sx = 0, sy = 0, a = 0;
  KgModellUrsprung(t, &ox, &oy);
  KgStartpunktUndWinkel(t, &sx, &sy, &a);
  const double w = (a - 90) * 3.141592653589793 / 180;
  return {std::cos(w) * (x - ox) - std::sin(w) * (y - oy) + sx,
          std::sin(w) * (x - ox) + std::cos(w) * (y - oy) + sy};
}

// The plan symbol of each fixture model: its edges, the walking line with
// foot circle and arrowhead, the model's step values, placed at the start
// line; no symbol type draws a cut line on it.
TEST_F(StairMakerTest, SymbolOfEachModelInEachType) {
  for (const char* code : {"G16-90", "W13-90", "S13-180"}) {
    SCOPED_TRACE(code);
    TREPPE* t = Neu(code);
    TreppeSlotFloatSetzen(t, kg::kStartAx, 200.0f);
    TreppeSlotFloatSetzen(t, kg::kStartBx, 200.0f);
    TreppeSlotFloatSetzen(t, kg::kStartBy, 100.0f);
    std::vector<float> erste;
    for (int32_t typ = 0; typ < 4; ++typ) {
      TreppeErsatz2D_SetTyp(typ, t);
      Symbol s;
      ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &s.r), 1);
      const KgModell* m = KenngottModellAktuell(t);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(s.r.lTyp, typ);
      EXPECT_EQ(s.r.lStufen, m->N);
      EXPECT_FLOAT_EQ(s.r.fSteigung, static_cast<float>(m->steigung * 0.01));
      EXPECT_FLOAT_EQ(s.r.fAuftritt, static_cast<float>(m->auftritt * 0.01));
      EXPECT_GE(s.r.lLinien, static_cast<int32_t>(m->kanten.size()) + 1 + 16 + 3);
      EXPECT_LE(s.r.lLinien, static_cast<int32_t>(m->kanten.size()) + 50);
      EXPECT_EQ(s.Pen(kA), s.r.lLinien);
      // The foot is the walking line's start, placed like the plan edges.
      double fx = 0, fy = 0;
      ASSERT_NE(m->lauflinienKurve, nullptr);
      m->lauflinienKurve->lPunktBeiStation(0, &fx, &fy);
      const auto fuss = Platziert(t, fx, fy);
      EXPECT_NEAR(s.r.fFussX, 0.01 * fuss.first, 1e-5);
      EXPECT_NEAR(s.r.fFussY, 0.01 * fuss.second, 1e-5);
      std::vector<float> alle(s.r.pKoordinaten, s.r.pKoordinaten + 4 * s.r.lLinien);
      if (typ == 0)
        erste = alle;
      else
        EXPECT_EQ(alle, erste);
    }
    Treppen32FreeHandle(t);
  }
  // No model, no symbol and no error.
  TREPPE* t = Neu("fehlt");
  Symbol s;
  EXPECT_EQ(TreppeErsatz2D_Erzeugen(t, &s.r), 0);
  EXPECT_EQ(s.r.lLinien, 0);
  Treppen32FreeHandle(t);
}

TEST_F(StairMakerTest, SymbolsMatchReviewedPictures) {
  for (const char* code : {"G16-90", "W13-90", "S13-180"}) {
    SCOPED_TRACE(code);
    TREPPE* t = Neu(code);
    const std::string name = std::string("symbol_catalogue_") + code;
    EXPECT_TRUE(testimage::ImageMatchesReference(
        Zeichnen(t), std::string(AD_TEST_DATA_DIR) + "/" + name + ".png"))
        << name;
    Treppen32FreeHandle(t);
  }
}

// The step rule of the catalogue stair over each model and several heights:
// the model's steps share the height, the going is the model's, and the
// rule's verdict agrees with the rise and going the record gives.
TEST_F(StairMakerTest, StepRuleOverModelsAndHeights) {
  ObjekteBereitstellen();
  for (const char* code : {"G16-90", "W13-90", "S13-180"}) {
    for (float h : {0.0f, 240.0f, 275.0f, 310.0f}) {
      SCOPED_TRACE(std::string(code) + " " + std::to_string(h));
      TREPPE* t = Neu(code);
      if (h > 0) TreppeSlotFloatSetzen(t, kg::kHoehe, h);
      const float hoehe = TreppeSlotFloat(t, kg::kHoehe);
      {
        TestPool pool;
        KenngottTreppe3D(t, &pool.elemCount, &pool.elems, &pool.koorCount, &pool.koor,
                         &pool.error);
        ASSERT_EQ(pool.error, 0);
      }
      const KgModell& m = KgDasModell();
      const int32_t n = TreppeSlotInt(t, kg::kStufen);
      ASSERT_EQ(n, m.N);
      ASSERT_GE(n, 1);
      const double r = TreppeSteigung(t), g = TreppeAuftritt(t);
      EXPECT_NEAR(n * r, hoehe, 1e-3);
      EXPECT_NEAR(g, m.auftritt, 1e-4);
      EXPECT_NEAR(TreppeSlotFloat(t, kg::kAuftritt), m.auftritt, 1e-4);
      TREPPE c;
      std::memcpy(&c, t, sizeof c);
      const int32_t urteil = TreppeSchrittmassPruefen(&c);
      const bool gut = r <= dMaxSteigung() && r >= dMinSteigung() && 2 * r + g > 58 &&
                       2 * r + g < 68 && g >= 24 && g <= 34;
      EXPECT_EQ(urteil == 0, gut) << "rise " << r << " going " << g;
      Treppen32FreeHandle(t);
    }
  }
}

// Each handrail kind on each fixture model: every baluster, post, ball,
// bar, cord and sleeve lies along the model's handrail in plan.
TEST_F(StairMakerTest, RailingsOfEachKindFollowTheFlight) {
  ObjekteBereitstellen();
  for (const char* code : {"G16-90", "W13-90", "S13-180"}) {
    for (int32_t handlauf : {4, 5, 6, 7}) {
      SCOPED_TRACE(std::string(code) + " " + std::to_string(handlauf));
      TREPPE* t = Neu(code);
      TreppeSlotIntSetzen(t, kg::kHandlauf, handlauf);
      TreppeSlotFloatSetzen(t, kg::kStartBx, 100.0f);
      TreppeSlotFloatSetzen(t, kg::kStartBy, 0.0f);
      TestPool pool;
      KenngottTreppe3D(t, &pool.elemCount, &pool.elems, &pool.koorCount, &pool.koor, &pool.error);
      ASSERT_EQ(pool.error, 0);
      const KgModell& m = KgDasModell();
      ASSERT_GE(m.handlauf.size(), 2u);
      // The handrail's points, and the balusters' points from its start to
      // its end (a spiral's handrail of two points bends round the well
      // through them).
      std::vector<std::pair<double, double>> lauf, staebe;
      for (const KgPunkt& q : m.handlauf) lauf.push_back(Platziert(t, q.x, q.y));
      staebe.push_back(lauf.front());
      for (const KgPunkt& q : m.staebe) staebe.push_back(Platziert(t, q.x, q.y));
      staebe.push_back(lauf.back());
      int32_t teile = 0;
      for (int32_t i = 0; i < pool.elemCount; ++i) {
        const tPolyElement& el = pool.E(i);
        const int32_t c = el.lTyp;
        if (!(c >= 128 && c <= 131) && c != 136 && !(c >= 138 && c <= 140)) continue;
        const auto punkte = PlanPoints(pool, el);
        // The unit material cubes share the timber posts' code.
        double spanne = 0;
        for (const auto& q : punkte)
          spanne = std::max(spanne, std::hypot(q.first - punkte[0].first, q.second - punkte[0].second));
        if (c == 136 && spanne < 2) continue;
        double weit = 0;
        for (const auto& q : punkte)
          weit = std::max(weit, std::min(ChainDistance(q.first, q.second, lauf),
                                         ChainDistance(q.first, q.second, staebe)));
        EXPECT_LE(weit, 15.0) << "part " << c << " element " << i;
        ++teile;
      }
      EXPECT_GT(teile, 0);
      Treppen32FreeHandle(t);
    }
  }
}

}  // namespace
