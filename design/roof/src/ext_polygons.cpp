// The external polygon queries: a computed roof's covering, lining and
// opening faces as plain arrays for the host's own 3D model, cached in the
// roof until its next recomputation, move or release.
#include <cmath>
#include <numbers>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"
#ifdef ROOFGEN_OLDER
#include "unterbau.h"
#else
#include "lining.h"
#endif

namespace {

constexpr const char* kQuelle = "dachlmp";

// Cache entries.
enum { kDeckung = 0, kFutterKontur = 1, kFutterTraufe = 2, kDeckOeffnungen = 3, kFutterOeffnungen = 4 };

// True when the roof has a lining of its own. Where it is false, the lining queries in abfragen
// are answered from the covering geometry instead.
bool futterEigen(const DACH_Struktur* d) {
  return d->Generelles.DickeKonstruktion > 0.001 && d->Generelles.EindeckungTransparent != 1;
}

// The terrace test has to come first: an opening that belongs to a terrace dormer would otherwise
// fall into the switch and get 2. The dormer index is checked against both ends of the list, so an
// opening without a dormer (-1) keeps the plain code.
int32_t ausgabeArt(const DACH_Struktur* d, const Dachflaeche& f) {
  if ((f.Typ == OEFFNUNG_EINDECKUNG || f.Typ == OEFFNUNG_INNENAUSBAU) && d->Gauben && f.Gaube >= 0 &&
      f.Gaube < d->Gauben->Anzahl && d->Gauben->Gauben && d->Gauben->Gauben[f.Gaube]->lTyp == GAUBE_TERRASSE)
    return 3;
  switch (f.Typ) {
    case GAUBE_FLAECHE:
    case GAUBEN_INNENAUSBAU:
      return 1;
    case OEFFNUNG_EINDECKUNG:
    case OEFFNUNG_INNENAUSBAU:
      return 2;
    default:
      return 0;
  }
}

// The faces of the given kinds as records; false after "Fehler!" (nothing
// kept).
bool polygoneBauen(const DACH_Struktur* d, const DachGeometrie& g, const int32_t* arten, int32_t nArten,
                   ExtDachPolygon** feld, int32_t* anzahl) {
  *feld = nullptr;
  *anzahl = 0;
  auto gewollt = [&](int32_t typ) {
    for (int32_t k = 0; k < nArten; ++k)
      if (arten[k] == typ) return true;
    return false;
  };
  // An upper bound: invalid and degenerate faces are counted here but skipped below, so the array
  // can be longer than the number of records filled.
  int32_t n = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) n += gewollt(g.Flaechen[i].Typ);
  // No matching face is a success with a null array, not an error.
  if (n == 0) return true;
  auto* aus = static_cast<ExtDachPolygon*>(heap_calloc(size_t(n), sizeof(ExtDachPolygon)));
  if (!aus) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return false;
  }
  constexpr double eps = 1e-6;
  int32_t m = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    if (f.AnzahlKanten < 1 || f.Gueltig == 0 || !gewollt(f.Typ)) continue;
    const bool oeffnung = f.Typ == OEFFNUNG_EINDECKUNG || f.Typ == OEFFNUNG_INNENAUSBAU;
    // An opening takes its plane from the face it is cut into, so its normal, directions and plane
    // value match that face exactly. Without a usable parent index it falls back to its own.
    const Dachflaeche& ebene = oeffnung && f.Vater >= 0 && f.Vater < g.AnzahlFlaechen ? g.Flaechen[f.Vater] : f;
    const double* nv = ebene.Normale;
    double winkel = 0;
    if (std::hypot(nv[0], nv[1]) > eps) {
      // The normal's plan direction turned by +90 degrees runs level along the face. For a normal
      // of (0, -0.7, 0.7) atan2 gives -90 degrees, so the angle is 0 and the eaves direction (1,
      // 0).
      winkel = std::atan2(nv[1], nv[0]) + std::numbers::pi / 2;
    } else {
      // A level face: the direction of its first edge, end to start.
      const Dachkante& e = g.Kanten[f.ErsteKante];
      const Dachpunkt &a = g.Punkte[e.Anfang], &b = g.Punkte[e.Ende];
      // A level face whose first edge has no length in plan offers no direction and gets no
      // record. The check stands before the allocation, so nothing has to be released.
      if (std::hypot(a.X - b.X, a.Y - b.Y) < eps) continue;
      winkel = std::atan2(a.Y - b.Y, a.X - b.X);
    }
    ExtDachPolygon& r = aus[m];
    r.Punkte = static_cast<float*>(heap_calloc(size_t(f.AnzahlKanten) * 3, sizeof(float)));
    if (!r.Punkte) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      // Here m counts the finished records only; the current one has no points yet.
      ExtPolygoneFreigeben(&aus, m);
      return false;
    }
    r.Anzahl = f.AnzahlKanten;
    // The corners are the start points of the face's consecutive edges, scaled by 0.01: a
    // coordinate of 250 goes out as 2.5.
    for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
      const Dachpunkt& p = g.Punkte[g.Kanten[f.ErsteKante + k].Anfang];
      r.Punkte[3 * k] = float(p.X * 0.01);
      r.Punkte[3 * k + 1] = float(p.Y * 0.01);
      r.Punkte[3 * k + 2] = float(p.Z * 0.01);
    }
    r.DickeEindeckung = float(d->Generelles.DickeEindeckung);
    r.Abstand = 0.002f;
    r.DickeKonstruktion = float(d->Generelles.DickeKonstruktion);
    const double c = std::cos(winkel), s = std::sin(winkel);
    r.Traufrichtung[0] = float(c);
    r.Traufrichtung[1] = float(s);
    // normal x (c, s, 0)
    r.Neigungsrichtung[0] = float(-nv[2] * s);
    // With the normal (0, -0.7, 0.7) and the angle 0 this yields (0, 0.7, 0.7), which points up
    // the slope.
    r.Neigungsrichtung[1] = float(nv[2] * c);
    r.Neigungsrichtung[2] = float(nv[0] * s - nv[1] * c);
    for (int k = 0; k < 3; ++k) r.Normale[k] = float(nv[k]);
    // Any point of the plane gives the same product with the normal; the first corner of the
    // reference face is used.
    const Dachpunkt& p0 = g.Punkte[g.Kanten[ebene.ErsteKante].Anfang];
    r.Ebene = float((nv[0] * p0.X + nv[1] * p0.Y + nv[2] * p0.Z) * 0.01);
    // Dormer faces carry the fixed mark -2. Other faces pass on their stored parent, which counts
    // faces of the geometry, not records of this array; skipped faces make the two numberings
    // differ.
    r.Vater = f.Typ == GAUBE_FLAECHE || f.Typ == GAUBEN_INNENAUSBAU ? -2 : f.Vater;
    r.Art = ausgabeArt(d, f);
    ++m;
  }
  *feld = aus;
  *anzahl = m;
  // All candidates were skipped: the array goes back, with count 0 because no record owns points.
  if (m == 0) ExtPolygoneFreigeben(feld, 0);
  return true;
}

// One query: the roof brought up to date, the cached array or a new one.
int32_t abfragen(DACH_Struktur* d, int32_t wahl, int32_t variante, ExtDachPolygon** feld, int32_t* anzahl) {
  if (!feld || !anzahl) return 0;
  *feld = nullptr;
  *anzahl = 0;
  if (!bDachGueltig(d) || !d->ExtCache) return 0;
  // Runs before the cache is read, since a recomputation invalidates the cached arrays. Any query
  // can therefore end the life of pointers handed out earlier.
  if (!BerechneDasDachNeu(d, 0)) return 0;
  int32_t platz = -1;
  switch (wahl) {
    case 0: platz = kDeckung; break;
    // The two lining variants have separate slots, so alternating between them does not overwrite
    // either answer.
    case 1: platz = variante != 0 ? kFutterTraufe : kFutterKontur; break;
    case 2: platz = kDeckOeffnungen; break;
    case 3: platz = kFutterOeffnungen; break;
    default:
      kq_message("Chybn\xFD typ!", 0, 0, kQuelle, __LINE__);
      return 0;
  }
  ExtPolygonFeld& c = d->ExtCache->Feld[platz];
  if (c.Polygone || c.Anzahl < 0) {
    *feld = c.Polygone;
    *anzahl = c.Anzahl;
    return 1;
  }
  const bool eigen = futterEigen(d);
  // The lining is computed for one variant at a time. With the flag at 0, a request with variante
  // 1 sets it to 1 and recomputes before the faces are read below; with the flag already at 1
  // nothing is redone. The flag keeps its new value after the query.
  if (wahl == 1 && eigen && (variante != 0) != (d->InnenausbauBisTraufe != 0)) {
    d->InnenausbauBisTraufe = variante != 0 ? 1 : 0;
    int32_t err = 0;
    DachUnterbauBerechnen(d, &err);
    if (err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return 0;
    }
  }
  static const int32_t kDeckArten[] = {EINDECKUNG, GAUBE_FLAECHE, 11};
  static const int32_t kFutterArten[] = {INNENAUSBAU, GAUBEN_INNENAUSBAU, 11};
  static const int32_t kDeckOeffnungsArten[] = {OEFFNUNG_EINDECKUNG, OEFFNUNG_INNENAUSBAU};
  static const int32_t kFutterOeffnungsArten[] = {OEFFNUNG_INNENAUSBAU};
  const int32_t* arten = kDeckArten;
  int32_t n = 3;
  const DachGeometrie* g = d->Eindeckung;
  // A lining request without an own lining keeps the defaults set above and returns the covering
  // faces, whatever the variant.
  if (wahl == 1 && eigen) {
    arten = kFutterArten;
    g = d->Innenausbau;
  } else if (wahl == 2 || (wahl == 3 && !eigen)) {
    arten = kDeckOeffnungsArten;
    n = 2;
  } else if (wahl == 3) {
    arten = kFutterOeffnungsArten;
    n = 1;
    g = d->Innenausbau;
  }
  ExtDachPolygon* aus = nullptr;
  int32_t m = 0;
  // On failure the cache slot stays untouched, so the next query builds again.
  if (!polygoneBauen(d, *g, arten, n, &aus, &m)) return 0;
  // An empty answer is cached as well (count -1 marks it).
  c.Polygone = aus;
  c.Anzahl = aus ? m : -1;
  *feld = aus;
  *anzahl = m;
  return 1;
}

}  // namespace

extern "C" {

int32_t ExtHoleDachflaechenPolygone(DACH_Struktur* d, ExtDachPolygon** feld, int32_t* anzahl) {
  return abfragen(d, 0, 0, feld, anzahl);
}
int32_t ExtHoleDachUnterbauPolygone(DACH_Struktur* d, int32_t variante, ExtDachPolygon** feld, int32_t* anzahl) {
  return abfragen(d, 1, variante, feld, anzahl);
}
int32_t ExtHoleDachflaechenOeffnungen(DACH_Struktur* d, ExtDachPolygon** feld, int32_t* anzahl) {
  return abfragen(d, 2, 0, feld, anzahl);
}
int32_t ExtHoleDachUnterbauOeffnungen(DACH_Struktur* d, ExtDachPolygon** feld, int32_t* anzahl) {
  return abfragen(d, 3, 0, feld, anzahl);
}

// The arrays handed out are the cached ones, not copies, and stay the roof's property; the release
// calls only report success.
int32_t ExtLoescheDachflaechenPolygone(void*) { return 1; }
int32_t ExtLoescheDachUnterbauPolygone(void*) { return 1; }
int32_t DachOcxTestTonnenDach(void*) { return 1; }

#ifndef ROOFGEN_OLDER
// The older library fills and writes these; here they do nothing.
RG_EXPORT int32_t GaubenHoleInfos(void*, void*) { return 1; }
RG_EXPORT int32_t GaubenSchreibeStandard(void*, void*, int32_t, void*) { return 1; }
#endif

}  // extern "C"
