// The built-in test roofs: two routines that drive the context API the way
// a host does, with fixed values, so that their results are known. The
// older library's context writes every roof from a contour and cannot close
// the point-by-point roof: it has neither.
#ifndef ROOFGEN_OLDER
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "btlib.h"
#include "dach_modell.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/ui/msgbox.h"
#include "roof_dump.h"
#include "roofgenx.h"

namespace {

// A pending error of the context is shown in a message box; the context is
// then released (nothing is written) and false returned.
bool fehlerfrei(DachOcxKontext*& k) {
  char text[512] = {};
  if (!k) {
    plat::MessageBox("Kontext st\xF8" "echy nelze zalo\x9Eit!", "Chyba", plat::MB_ICONWARNING);
    return false;
  }
  if (!DachOcxError(k, text, sizeof text)) return true;
  plat::MessageBox(text, "Chyba", plat::MB_ICONWARNING);
  DachOcxSchliessen(&k, nullptr);
  return false;
}

// The error check, then the close into *roof; a failed close is shown too.
bool schliessen(DachOcxKontext*& k, DACH_Struktur** roof) {
  if (!fehlerfrei(k)) return false;
  if (DachOcxSchliessen(&k, roof)) return true;
  char text[512] = {};
  DachOcxError(nullptr, text, sizeof text);
  plat::MessageBox(text, "Chyba", plat::MB_ICONWARNING);
  return false;
}

// The settings blocks a test sets: each read, changed and set back.
struct Bloecke {
  double dickeKonstruktion, dickeEindeckung;
  int32_t mitKehlbalken;
  double hoeheUKMittelpfetten = -1, hoeheOKKehlbalken = -1;  // < 0: left as read
  double sparrenBreite = -1, sparrenDicke;                     // < 0: left as read
};

void bloeckeSetzen(DachOcxKontext* k, const Bloecke& b) {
  DachDatenAllg allg{};
  DachOcxHoleDatenAllg(k, &allg);
  allg.DickeKonstruktion = b.dickeKonstruktion;
  allg.DickeEindeckung = b.dickeEindeckung;
  DachOcxSetzeDatenAllg(k, &allg);
  DachDatenDetails details{};
  DachOcxHoleDatenDetails(k, &details);
  details.MitTraufDetail = 1;
  details.TraufDetailTyp = 2;
  DachOcxSetzeDatenDetails(k, &details);
  DachDatenHlzKonst konst{};
  DachOcxHoleDatenHlzKonst(k, &konst);
  konst.MitKehlbalken = b.mitKehlbalken;
  if (b.hoeheUKMittelpfetten >= 0) konst.HoeheUKMittelpfetten = b.hoeheUKMittelpfetten;
  if (b.hoeheOKKehlbalken >= 0) konst.HoeheOKKehlbalken = b.hoeheOKKehlbalken;
  konst.MaxSparrenAbstand = 1.0;
  DachOcxSetzeDatenHlzKonst(k, &konst);
  DachDatenHlzAbmes abmes{};
  DachOcxHoleDatenHlzAbmes(k, &abmes);
  if (b.sparrenBreite >= 0) abmes.SparrenBreite = b.sparrenBreite;
  abmes.SparrenDicke = b.sparrenDicke;
  DachOcxSetzeDatenHlzAbmes(k, &abmes);
}

// Sides from 1; sections from 1: (slope, height) pairs.
void abschnitteSetzen(DachOcxKontext* k, int32_t seite, std::initializer_list<std::pair<double, double>> a) {
  DachOcxSetzeAnzahlKnicke(k, seite, int32_t(a.size()));
  int32_t i = 1;
  for (const auto& [neigung, hoehe] : a) {
    DachOcxSetzeKnickNeigung(k, seite, i, neigung);
    DachOcxSetzeKnickHoehe(k, seite, i, hoehe);
    ++i;
  }
}

// The test roof built point by point, with openings, timber and two wall
// plates, into *roof; false after a message.
bool iezBauen(DACH_Struktur** roof) {
  DachOcxKontext* k = DachOcxNeu(roof);
  if (!fehlerfrei(k)) return false;
  struct Flaeche {
    int32_t art;
    std::initializer_list<double> ecken;
  };
  const Flaeche flaechen[] = {
      {1, {0, 0, 0, 10, 0, 0, 10, 4, 4, 0, 4, 4}},
      {10, {3, 1, 1, 6, 1, 1, 4.5, 2.5, 2.5}},
      {1, {10, 8, 0, 0, 8, 0, 0, 4, 4, 10, 4, 4}},
      {12, {7, 7, 1, 6, 7, 1, 6, 5.5, 2.5, 7, 5.5, 2.5}},
      {12, {4, 7, 1, 2, 7, 1, 2, 5.5, 2.5, 4, 5.5, 2.5}},
  };
  for (const Flaeche& f : flaechen) {
    DachOcxNeueFlaeche(k, f.art);
    const double* p = f.ecken.begin();
    for (size_t i = 0; i + 2 < f.ecken.size(); i += 3) DachOcxSetzePunkt(k, p[i], p[i + 1], p[i + 2]);
  }
  bloeckeSetzen(k, Bloecke{0.3, 0.12, 1, 2.78, 2.78, -1, 0.16});
  DachOcxBerechneHolzkonstruktion(k);
  const double sparrenDicke = 0.16;
  const double linien[2][4] = {{0.5, 0.5, 9.5, 0.5}, {0.5, 7.5, 9.5, 7.5}};
  for (const auto& l : linien) DachOcxSetFussPfette(k, l, 0.08, sparrenDicke - 0.03);
  return schliessen(k, roof);
}

// Opens a test file in the dump folder; null when the setting is off.
FILE* testdatei(const char* name, const char* modus, bool* fehlgeschlagen) {
  if (!bDachTestdateienAn()) return nullptr;
  const std::string ordner = DachDumpOrdner();
  FILE* f = ordner.empty() ? nullptr : plat::OpenFileStream(ordner + "/" + name, modus);
  if (!f) *fehlgeschlagen = true;
  return f;
}

// The timber list and the members' heights above their faces; the files
// only with the setting on. False when a file could not be written.
bool iezAusgeben(DACH_Struktur** roof) {
  bool fehlgeschlagen = false;
  Holzliste liste{};
  liste.Runden = 1;
  liste.Rundung = 0.05f;
  if (DachOcxErzeugeHolzliste(*roof, &liste)) {
    DachOcxSortiereHolzliste(2, &liste);
    if (bDachTestdateienAn()) {
      const std::string ordner = DachDumpOrdner();
      // The list writer gives 0 for a file written.
      if (ordner.empty() || DachOcxHolzlisteInDatei(plat::OsPath(ordner + "/Holzliste.txt").c_str(), &liste) != 0)
        fehlgeschlagen = true;
    }
    DachOcxLoescheHolzliste(&liste);
  }
  DachOcxKontext* k = DachOcxOeffnen(*roof);
  if (!fehlerfrei(k)) return false;
  FILE* f = testdatei("DachOcxTestBalkenlage.txt", "w", &fehlgeschlagen);
  const int32_t flaechen = DachOcxGetAnzahlFlaechen(k);
  static const char* const kNamen[] = {"**** Sparren ****", "**** Wechsel ****", "**** Fuellbalken ****"};
  for (int32_t i = 0; f && i < DachOcxGetAnzahlBalken(k); ++i) {
    DachOcxBalken b{};
    if (!DachOcxGetBalken(k, i, &b)) break;
    if (b.Art >= 1 && b.Art <= 3) {
      std::fprintf(f, "%s\n", kNamen[b.Art - 1]);
      float p0[3];
      if (b.FlaechenIndex >= 0 && b.FlaechenIndex < flaechen &&
          DachOcxGetDachkantenPunktAnfang(k, b.FlaechenIndex + 1, 1, p0)) {
        // The face's frame: its first corner at the origin, x along the
        // eaves, z along its normal.
        tGeoTrans t;
        GeoMatVerschiebungDrehung(-p0[0], -p0[1], -p0[2], DachOcxGetFlaechenRichtung(k, b.FlaechenIndex + 1), 0,
                                  DachOcxGetFlaechenNeigung(k, b.FlaechenIndex + 1), &t);
        for (int32_t s = 0; s < b.AnzahlSlaps; ++s) {
          const BalkenSlap& slab = b.Slaps[s];
          tGeoTrans lage;
          for (int a = 0; a < 9; ++a) lage.dR[a] = slab.Lage[a];
          for (int a = 0; a < 3; ++a) lage.dT[a] = slab.Lage[9 + a];
          for (int32_t q = 0; q < slab.AnzahlPunkte; ++q) {
            const double p[3] = {slab.PunkteA[3 * q], slab.PunkteA[3 * q + 1], slab.PunkteA[3 * q + 2]};
            double w[3], e[3];
            GeoPunktTransformieren(p, &lage, w);
            GeoPunktTransformieren(w, &t, e);
            std::fprintf(f, "%7.3f", e[2]);
          }
          std::fputc('\n', f);
        }
      }
    }
    DachOcxFreeSlaps(&b);
  }
  if (f) {
    const bool gut = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !gut) fehlgeschlagen = true;
  }
  if (!schliessen(k, roof)) return false;
  return !fehlgeschlagen;
}

}  // namespace

extern "C" {

int32_t DachOcxTestKrueppelwalmdachMitEulenloch(int32_t n, const float* xy, DACH_Struktur** roof) {
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
  for (int32_t i = 0; xy && i < n; ++i) {
    xmin = std::fmin(xmin, double(xy[2 * i]));
    xmax = std::fmax(xmax, double(xy[2 * i]));
    ymin = std::fmin(ymin, double(xy[2 * i + 1]));
    ymax = std::fmax(ymax, double(xy[2 * i + 1]));
  }
  // Without a ground plan that encloses an area there is no roof to build.
  if (!roof || !(xmax - xmin >= 0.01) || !(ymax - ymin >= 0.01) || !std::isfinite(xmax - xmin) ||
      !std::isfinite(ymax - ymin)) {
    plat::MessageBox("P\xF9" "dorys neuzav\xEDr\xE1 \x9E\xE1" "dnou plochu!", "Chyba", plat::MB_ICONWARNING);
    return 0;
  }
  // Phase 1: a new roof over the rectangle, hipped at the ends up to a
  // small gable, the long sides at one slope.
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  if (!fehlerfrei(k)) return 0;
  DachOcxSetzeAnzahlKonturPunkte(k, 4);
  const double ecken[4][2] = {{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
  for (int32_t i = 1; i <= 4; ++i) {
    DachOcxSetzeKonturPunkt(k, i, ecken[i - 1][0], ecken[i - 1][1]);
    DachOcxSetzeUeberstand(k, i, 0.5);
  }
  for (int32_t i : {1, 3}) abschnitteSetzen(k, i, {{45, 0.5}});
  for (int32_t i : {2, 4}) abschnitteSetzen(k, i, {{60, 2.6}, {90, 3.5}});
  bloeckeSetzen(k, Bloecke{0.3, 0.12, 0, -1, -1, -1, 0.1});
  if (!schliessen(k, roof)) return 0;

  // Phase 2: edits on the roof made: a higher gable on side 4, more
  // overhang on side 3, corners 4 and 1 moved, the long sides kinked.
  k = DachOcxOeffnen(*roof);
  if (!fehlerfrei(k)) return 0;
  DachOcxSetzeKnickHoehe(k, 4, 2, 4.5);
  double u = 0;
  DachOcxHoleUeberstand(k, 3, &u);
  DachOcxSetzeUeberstand(k, 3, u + 0.5);
  for (int32_t i : {4, 1}) {
    double x = 0, y = 0;
    DachOcxHoleKonturPunkt(k, i, &x, &y);
    DachOcxSetzeKonturPunkt(k, i, x - 0.5, y);
  }
  for (int32_t i : {1, 3}) {
    int32_t m = 0;
    double neigung = 0, hoehe = 0;
    DachOcxHoleAnzahlKnicke(k, i, &m);
    if (m != 1) continue;
    DachOcxHoleKnickNeigung(k, i, 1, &neigung);
    DachOcxHoleKnickHoehe(k, i, 1, &hoehe);
    abschnitteSetzen(k, i, {{neigung - 10, hoehe}, {neigung, hoehe + 1.0}});
  }
  if (!schliessen(k, roof)) return 0;

  // Phase 3: other thicknesses and rafter sizes.
  k = DachOcxOeffnen(*roof);
  if (!fehlerfrei(k)) return 0;
  bloeckeSetzen(k, Bloecke{0.26, 0.1, 0, -1, -1, 0.1, 0.2});
  return schliessen(k, roof) ? 1 : 0;
}

int32_t DachOcxTestIEZ(void) {
  DACH_Struktur* roof = nullptr;
  const bool gebaut = iezBauen(&roof);
  const int32_t ergebnis = gebaut && iezAusgeben(&roof) ? 1 : 0;
  DachOcxDeleteHandle(&roof);
  return ergebnis;
}

}  // extern "C"
#endif  // ROOFGEN_OLDER
