// The roof's interior lining faces (the newer library; the older one builds
// its own from the sides' offset profiles).
#include "lining.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "edges.h"
#include "eaves_repair.h"
#include "faces.h"
#include "libs/designcore/include/designcore.h"
#include "roof_dormers.h"
#include "roofgenx.h"

namespace {
constexpr double kGrad = std::numbers::pi / 180.0;
bool schraeg(double neigung) { return std::fabs(std::cos(neigung * kGrad)) > 1e-6; }
}  // namespace

extern "C" DACH_Struktur* UnterbauArbeitsdachAnlegen(DACH_Struktur* d) {
  DACH_Struktur* tmp = DachstrukturNeu();
  if (!tmp) return nullptr;
  DachTabellenLeeren(tmp);
  const DachGenerelles& g = d->Generelles;
  tmp->Generelles = g;
  tmp->InnenausbauBisTraufe = d->InnenausbauBisTraufe;
  if (g.DachHorizontalBegrenzen != 0) {
    // The cut lowered by the thickness across the sides' mean eaves slope.
    double summe = 0;
    int32_t m = 0;
    for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
      if (d->Konturseiten[i].AnzahlKnicke > 0 && schraeg(d->Konturseiten[i].Knicke[0].Neigung)) {
        summe += d->Konturseiten[i].Knicke[0].Neigung;
        ++m;
      }
    if (m > 0) tmp->Generelles.SchnittHoehe -= g.DickeKonstruktion / std::cos(summe / m * kGrad);
  }
  return tmp;
}

#ifndef ROOFGEN_OLDER

namespace {

constexpr const char* kQuelle = "dunterba";
constexpr const char* kNichtErzeugt = "St\xF8" "e\x9An\xED plochy pro vnit\xF8n\xED obklad nelze vytvo\xF8it!";

// Lowers copies of the sides in place: kink 0 by the overhang taken off and
// the thickness, every further kink by the thickness, both across the slope;
// the lowest new eaves height of the sloped sides is kept in *tiefste.
void seitenAbsenken(Konturseite* seiten, int32_t n, const Konturseite* alt, bool bisTraufe, double t,
                    double* tiefste) {
  for (int32_t i = 0; i < n; ++i) {
    Konturseite& c = seiten[i];
    c.Ueberstand = bisTraufe ? alt[i].Ueberstand : 0;
    if (c.AnzahlKnicke < 1 || !c.Knicke || !schraeg(c.Knicke[0].Neigung)) continue;
    const double s = c.Knicke[0].Neigung * kGrad;
    c.Knicke[0].Hoehe += (alt[i].Ueberstand - c.Ueberstand) * std::tan(s) - t / std::cos(s);
    for (int32_t k = 1; k < c.AnzahlKnicke; ++k) c.Knicke[k].Hoehe -= t / std::cos(s);
    *tiefste = std::min(*tiefste, c.Knicke[0].Hoehe);
  }
}

// Upright (gable) sides take the lowest eaves height of the sloped ones.
void giebelSetzen(Konturseite* seiten, int32_t n, double tiefste) {
  for (int32_t i = 0; i < n; ++i)
    if (seiten[i].AnzahlKnicke > 0 && seiten[i].Knicke && !schraeg(seiten[i].Knicke[0].Neigung))
      seiten[i].Knicke[0].Hoehe = tiefste;
}

// Deep copy of sides and their kinks (count + 1 entries each, zeroed).
Konturseite* seitenKopieren(const Konturseite* alt, int32_t n) {
  auto* neu = static_cast<Konturseite*>(heap_calloc(size_t(n) + 1, sizeof(Konturseite)));
  if (!neu) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    neu[i] = alt[i];
    neu[i].Knicke = nullptr;
    neu[i].AnzahlKnicke = 0;
    const int32_t m = alt[i].Knicke ? alt[i].AnzahlKnicke : 0;
    neu[i].Knicke = static_cast<Knick*>(heap_calloc(size_t(m > 0 ? m : 0) + 1, sizeof(Knick)));
    if (!neu[i].Knicke) {
      for (int32_t k = 0; k < i; ++k) heap_free(neu[k].Knicke);
      heap_free(neu);
      return nullptr;
    }
    if (m > 0) std::memcpy(neu[i].Knicke, alt[i].Knicke, size_t(m) * sizeof(Knick));
    neu[i].AnzahlKnicke = m;
  }
  return neu;
}

template <typename T>
T* feld(int32_t bloecke) {
  return static_cast<T*>(heap_calloc(size_t(bloecke > 0 ? bloecke : 1) * DACH_BLOCK, sizeof(T)));
}

// The lining as the roof keeps it, made from the working roof's covering;
// false when memory runs out (nothing made).
bool liningKopieren(const DachGeometrie& von, DachGeometrie* nach) {
  DachGeometrie n{};
  n.BloeckeFlaechen = von.BloeckeFlaechen > 0 ? von.BloeckeFlaechen : 1;
  n.BloeckeKanten = von.BloeckeKanten > 0 ? von.BloeckeKanten : 1;
  n.BloeckePunkte = von.BloeckePunkte > 0 ? von.BloeckePunkte : 1;
  n.Flaechen = feld<Dachflaeche>(n.BloeckeFlaechen);
  n.Kanten = feld<Dachkante>(n.BloeckeKanten);
  n.Punkte = feld<Dachpunkt>(n.BloeckePunkte);
  bool ok = n.Flaechen && n.Kanten && n.Punkte;
  for (int32_t i = 0; ok && i < von.AnzahlFlaechen; ++i) {
    const Dachflaeche& a = von.Flaechen[i];
    Dachflaeche& b = n.Flaechen[i];
    b.Typ = a.Typ == EINDECKUNG ? INNENAUSBAU : a.Typ;
    b.ErsteKante = a.ErsteKante;
    b.AnzahlKanten = a.AnzahlKanten;
    b.Vater = a.Vater;
    b.Gaube = a.Gaube;
    b.Gueltig = a.Gueltig;
    b.Neigung = a.Neigung;
    std::memcpy(b.Normale, a.Normale, sizeof b.Normale);
    b.KnickNummer = b.Seite = -1;
    if (a.Daten && a.AnzahlKanten > 0) {
      const size_t groesse = size_t(a.AnzahlKanten) * 3 * sizeof(double);
      b.Daten = heap_malloc(groesse);
      ok = b.Daten != nullptr;
      if (ok) std::memcpy(b.Daten, a.Daten, groesse);
      else kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    }
  }
  if (!ok) {
    for (int32_t i = 0; n.Flaechen && i < von.AnzahlFlaechen; ++i) heap_free(n.Flaechen[i].Daten);
    heap_free(n.Flaechen);
    heap_free(n.Kanten);
    heap_free(n.Punkte);
    return false;
  }
  for (int32_t k = 0; k < von.AnzahlKanten; ++k) {
    const Dachkante& a = von.Kanten[k];
    // The lining's edges have no neighbour faces or partners.
    n.Kanten[k] = Dachkante{a.Typ, a.Anfang, a.Ende, a.Flaeche, -1, -1, -1};
  }
  std::memcpy(n.Punkte, von.Punkte, size_t(von.AnzahlPunkte) * sizeof(Dachpunkt));
  n.AnzahlFlaechen = von.AnzahlFlaechen;
  n.AnzahlKanten = von.AnzahlKanten;
  n.AnzahlPunkte = von.AnzahlPunkte;
  *nach = n;
  return true;
}

void liningLeeren(DachGeometrie* g) {
  DachFlaechenTabelleFreigeben(g);
  heap_free(g->Kanten);
  heap_free(g->Punkte);
  *g = DachGeometrie{};
}

// The working roof: its own tables, the settings, and lowered copies of the
// sides and courtyards. Null when memory runs out.
DACH_Struktur* arbeitsdach(DACH_Struktur* d) {
  DACH_Struktur* tmp = UnterbauArbeitsdachAnlegen(d);
  if (!tmp) return nullptr;
  const double t = d->Generelles.DickeKonstruktion;
  tmp->OhneGaubenOeffnungen = d->OhneGaubenOeffnungen;
  tmp->MitKonstruktion = d->MitKonstruktion;
  const int32_t n = d->AnzahlKonturseiten;
  tmp->Konturseiten = seitenKopieren(d->Konturseiten, n);
  if (!tmp->Konturseiten || !InnenringeKopieren(d, tmp)) {
    Dach32FreeHandle(&tmp);
    return nullptr;
  }
  tmp->AnzahlKonturseiten = n;
  const bool bisTraufe = d->InnenausbauBisTraufe == 1;
  double tiefste = 1e30;
  seitenAbsenken(tmp->Konturseiten, n, d->Konturseiten, bisTraufe, t, &tiefste);
  for (int32_t r = 0; r < tmp->AnzahlInnenringe; ++r)
    seitenAbsenken(tmp->Innenringe[r].Seiten, tmp->Innenringe[r].AnzahlSeiten, d->Innenringe[r].Seiten, bisTraufe,
                   t, &tiefste);
  if (tiefste < 1e29) {
    giebelSetzen(tmp->Konturseiten, n, tiefste);
    for (int32_t r = 0; r < tmp->AnzahlInnenringe; ++r)
      giebelSetzen(tmp->Innenringe[r].Seiten, tmp->Innenringe[r].AnzahlSeiten, tiefste);
  }
  return tmp;
}

}  // namespace

extern "C" void DachUnterbauBerechnen(DACH_Struktur* d, int32_t* err) {
  *err = 0;
  const DachGenerelles& g = d->Generelles;
  if (g.DickeKonstruktion < 0.001 || g.EindeckungTransparent == 1 ||
      (d->MitKonstruktion == 0 && d->OhneGaubenOeffnungen == 1))
    return;
  // A failed lining leaves none rather than a stale one.
  auto gescheitert = [&](const char* text, int32_t zeile) {
    kq_message(text, 0, 0, kQuelle, zeile);
    liningLeeren(d->Innenausbau);
    *err = 1;
  };
  if (!d->Konturseiten || d->AnzahlKonturseiten < 3) return gescheitert("Chyba", __LINE__);
  DACH_Struktur* tmp = arbeitsdach(d);
  if (!tmp) return gescheitert("Chyba", __LINE__);
  int32_t e = 1;
  DachflaechenBerechnen(tmp, &e);
  if (!e && d->Gauben && d->Gauben->Anzahl > 0) {
    GaubenAufDachUebertragen(tmp, d, &e);
    if (e) {
      Dach32FreeHandle(&tmp);
      return gescheitert("Chyba!", __LINE__);
    }
  }
  if (!e) DachKantenAnalyse(tmp, &e);
  if (!e && d->InnenausbauBisTraufe == 1) DachTraufenSanieren(tmp, &e);
  if (e) {
    Dach32FreeHandle(&tmp);
    return gescheitert(kNichtErzeugt, __LINE__);
  }
  DachGeometrie neu{};
  const bool ok = liningKopieren(*tmp->Eindeckung, &neu);
  Dach32FreeHandle(&tmp);
  if (!ok) return gescheitert("Chyba!", __LINE__);
  liningLeeren(d->Innenausbau);
  *d->Innenausbau = neu;
}

#endif  // ROOFGEN_OLDER
