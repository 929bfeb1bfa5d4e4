// Rectangle contours and the one-call mono-pitch roof.
#include "rechteck.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "edges.h"
#include "faces.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"
#ifdef ROOFGEN_OLDER
#include "unterbau.h"
#else
#include "lining.h"
#endif

namespace {

// Builds four-sided contours over an axis-parallel rectangle and, on request, computes the roof
// from them. Dach32ErzeugePultDach empties a roof, copies in the settings and calls
// DachRechteckKonturAnlegen, which checks the sizes, builds the new sides apart from the roof and
// swaps them in only when all four are complete. The faces come first, then the edge analysis,
// then the lining, and a failing stage ends the run.
constexpr const char* kQuelle = "d1";
constexpr double kKleinsteSeite = 1.0;  // cm

bool endlich(std::initializer_list<double> werte) {
  for (double v : werte)
    if (!std::isfinite(v)) return false;
  return true;
}

void seitenFreigeben(Konturseite* s, int32_t n) {
  for (int32_t i = 0; s && i < n; ++i) heap_free(s[i].Knicke);
  heap_free(s);
}

}  // namespace

extern "C" {

void DachRechteckKonturAnlegen(int32_t compute, double x0, double y0, double x1, double y1,
                               double slope0, double height, double overhangA, double overhangB,
                               double overhangC, double overhangD, DACH_Struktur* d, int32_t* err) {
  *err = 1;
  if (!d) return;
  // Sides run a, d, c, b, so overhangs 10, 20, 30, 40 for A to D are stored as 10, 40, 30, 20. A
  // reversal of the corners does not reorder them.
  const double ueberstand[4] = {overhangA, overhangD, overhangC, overhangB};
  // Comparisons with NaN are false, so the range tests alone would let it through; endlich catches
  // it. Nothing has been allocated or changed yet, and err is still 1.
  if (!endlich({x0, y0, x1, y1, slope0, height, overhangA, overhangB, overhangC, overhangD}) ||
      std::fabs(x1 - x0) < kKleinsteSeite || std::fabs(y1 - y0) < kKleinsteSeite || slope0 <= 0 ||
      slope0 >= 90 || overhangA < 0 || overhangB < 0 || overhangC < 0 || overhangD < 0) {
    kq_message("Nep\xF8\xEDpustn\xE9 rozm\xECry obd\xE9ln\xEDkov\xE9 st\xF8" "echy!", 0, 0, kQuelle, __LINE__);
    return;
  }
  double x[4] = {x0, x1, x1, x0}, y[4] = {y0, y0, y1, y1};
  // Counter-clockwise; the reversal keeps the first corner first.
  bPolygonUmlaufsinnSetzen(0, x, y, 4);
  auto* seiten = static_cast<Konturseite*>(heap_calloc(4, sizeof(Konturseite)));
  bool ok = seiten != nullptr;
  for (int32_t i = 0; ok && i < 4; ++i) {
    Konturseite& s = seiten[i];
    s.Knicke = static_cast<Knick*>(heap_calloc(1, sizeof(Knick)));
    if (!s.Knicke) {
      ok = false;
      break;
    }
    s.Index = i;
    s.AnzahlKnicke = 1;
    s.Ueberstand = ueberstand[i];
    s.Knicke[0].Art = 0;
    s.Knicke[0].Index = -1;
    s.Knicke[0].Hoehe = height;
    s.Knicke[0].Neigung = i == 0 ? slope0 : 90.0;
    s.X = s.X2 = x[i];
    s.Y = s.Y2 = y[i];
  }
  if (!ok) {
    kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    seitenFreigeben(seiten, 4);
    return;
  }
  // The old sides go once the new ones exist; what was computed from them
  // is out of date.
  seitenFreigeben(d->Konturseiten, d->AnzahlKonturseiten);
  d->Konturseiten = seiten;
  d->AnzahlKonturseiten = 4;
  // BerechneDasDachNeu returns early when the covering has at least three points and NeuBerechnen
  // is 0; the flag and the cleared counts both rule that out.
  d->NeuBerechnen = 1;
  for (DachGeometrie* g : {d->Eindeckung, d->Innenausbau})
    if (g) g->AnzahlFlaechen = g->AnzahlKanten = g->AnzahlPunkte = 0;
  ExtCacheLeeren(d);
  *err = 0;
  if (compute == 0) return;
  DachflaechenBerechnen(d, err);
  if (*err) return;
  DachKantenAnalyse(d, err);
  if (*err) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  DachUnterbauBerechnen(d, err);
  if (*err) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

int32_t Dach32ErzeugePultDach(double slope, double height, double overhang, const void* settings,
                              DACH_Struktur* roof) {
  if (!bDachGueltig(roof) || !settings) return 0;
  // The roof's old content goes; its table headers stay.
  DachTabellenDatenFreigeben(roof);
  InnenringeFreigeben(roof);
  if (!roof->Eindeckung || !roof->Innenausbau || !roof->Gauben || !roof->ExtCache) return 0;
  std::memcpy(&roof->Generelles, settings, sizeof(DachGenerelles));
  roof->Dachform = 8;
  int32_t err = 1;
  // A 200 cm square with its overhang on side 0 alone. A slope such as 95 is refused there with
  // err 1, by which time the old content has already been freed.
  DachRechteckKonturAnlegen(1, 0, 0, 200, 200, slope, height, overhang, 0, 0, 0, roof, &err);
  if (err) return 0;
  roof->AktiveKonturseite = 0;
  return 1;
}

}  // extern "C"
