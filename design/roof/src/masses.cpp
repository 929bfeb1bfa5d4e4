// Quantities of computed roofs: covering area, edge lengths by kind, net face
// areas, for the main roof faces and the dormer faces and their sums.
#include <cmath>
#include <vector>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "roofgenx.h"
#include "tessel.h"

namespace {

// Field of a group: eaves, verge, ridge, mono-pitch ridge, hip, valley, net area.
enum { M_TRAUFE, M_ORTGANG, M_FIRST, M_PULTFIRST, M_GRAT, M_KEHLE, M_NETTO };

// Gives the offset within a group of seven values, or -1 for an edge kind that isn't measured.
// Kinds that share an offset are summed together, as GRAT and VERFALLGRAT are.
int32_t feldDerKante(int32_t typ) {
  switch (typ) {
    case TRAUFE: return M_TRAUFE;
    case ORTGANG: return M_ORTGANG;
    case FIRST: return M_FIRST;
    case PULTDACHFIRST: return M_PULTFIRST;
    case GRAT:
    case VERFALLGRAT: return M_GRAT;
    case KEHLE:
    case KEHLBOHLE: return M_KEHLE;
    default: return -1;
  }
}

// First index of the group of a face kind; -1 for faces that don't count.
int32_t gruppe(int32_t typ) { return typ == EINDECKUNG ? 1 : typ == GAUBE_FLAECHE ? 8 : -1; }

// Shoelace sum, with 0.01 turning cm into m. The modulo closes the ring from the last point to the
// first, and fabs makes the result independent of the winding. A rectangle of 400 by 300 sums to
// 24 and gives 12.
double trapezFlaeche(const tPolyListe& l) {
  double s = 0;
  for (int32_t k = 0; k < l.lAnzahl; ++k) {
    const tPolyPunkt& a = l.pPunkte[k];
    const tPolyPunkt& b = l.pPunkte[(k + 1) % l.lAnzahl];
    s += (a.dY * 0.01 + b.dY * 0.01) * (a.dX * 0.01 - b.dX * 0.01);
  }
  return std::fabs(s) / 2;
}

}  // namespace

extern "C" {

// Returns 0 when the polygon can't be built, so callers can't tell a failure from a face without
// area.
double DachFlaecheBruttoFlaeche(int32_t flaeche, DACH_Struktur* dach) {
  tPolyListe l{};
  int32_t err = 1;
  DachFlaecheAlsEbenePolyListe(flaeche, dach, &l, &err);
  if (err) return 0;
  const double a = trapezFlaeche(l);
  PolyListeFreigeben(&l);
  return a;
}

double DachFlaecheNettoFlaeche(int32_t flaeche, DACH_Struktur* dach) {
  const int32_t gauben = dach->Gauben ? dach->Gauben->Anzahl : 0;
  if (gauben <= 0) return DachFlaecheBruttoFlaeche(flaeche, dach);
  std::vector<tPolyListe> oeffnungen;
  const DachGeometrie* g = dach->Eindeckung;
  // Openings are found by their Vater index; the search stops at one more than the number of
  // dormers.
  for (int32_t i = 0; i < g->AnzahlFlaechen && int32_t(oeffnungen.size()) < gauben + 1; ++i) {
    const Dachflaeche& f = g->Flaechen[i];
    if (i == flaeche || f.Typ != OEFFNUNG_EINDECKUNG || f.Vater != flaeche) continue;
    tPolyListe l{};
    int32_t err = 1;
    DachFlaecheAlsEbenePolyListe(i, dach, &l, &err);
    // A shallow copy: the point list now belongs to the vector's entry and is released in the loop
    // at the end.
    if (!err) oeffnungen.push_back(l);
  }
  if (oeffnungen.empty()) return DachFlaecheBruttoFlaeche(flaeche, dach);
  // Openings in the plane of the face they lie in.
  tPolyListe aussen{};
  int32_t err = 1;
  DachFlaecheAlsEbenePolyListe(flaeche, dach, &aussen, &err);
  double a = 0;
  if (!err) {
    std::vector<tPolyListe*> z;
    for (auto& l : oeffnungen) z.push_back(&l);
    a = std::fabs(dPolygonMitLoechernFlaeche(&aussen, int32_t(z.size()), z.data()));
    PolyListeFreigeben(&aussen);
  }
  for (auto& l : oeffnungen) PolyListeFreigeben(&l);
  return a;
}

int32_t DachMassenInit(DachMassenSatz* m) {
  if (!m) return 0;
  for (double& w : m->Wert) w = 0;
  return 1;
}

// Adds to what the record already holds, so DachMassenInit must run before the first roof. After a
// return of 0 the record may hold part of this roof's quantities.
int32_t DachMassenBerechnen(DACH_Struktur* dach, DachMassenSatz* m) try {
  if (!dach || !m || !dach->Eindeckung) return 0;
  double* w = m->Wert;
  const DachGeometrie* g = dach->Eindeckung;
  for (int32_t i = 0; i < g->AnzahlFlaechen; ++i)
    if (g->Flaechen[i].Typ == EINDECKUNG) w[0] += g->Flaechen[i].Flaeche;
  for (int32_t k = 0; k < g->AnzahlKanten; ++k) {
    const Dachkante& e = g->Kanten[k];
    if (e.Flaeche < 0) continue;
    if (e.Flaeche >= g->AnzahlFlaechen) return 0;
    // The target is group start plus offset: an eaves edge of 250 cm on a dormer face adds 2.5 to
    // w[8 + 0].
    const int32_t gr = gruppe(g->Flaechen[e.Flaeche].Typ);
    const int32_t feld = feldDerKante(e.Typ);
    if (gr < 0 || feld < 0) continue;
    int32_t err = 0;
    const double l = dKantenLaenge(k, dach, &err);
    if (err) return 0;
    // Valleys of dormer faces count with the dormers.
    w[gr + feld] += l * 0.01;
  }
  for (int32_t i = 0; i < g->AnzahlFlaechen; ++i) {
    const int32_t gr = gruppe(g->Flaechen[i].Typ);
    // Passes over faces with no area, including those whose polygon failed, before the net area is
    // computed.
    if (gr < 0 || std::fabs(DachFlaecheBruttoFlaeche(i, dach)) <= 1e-6) continue;
    w[gr + M_NETTO] += DachFlaecheNettoFlaeche(i, dach);
  }
  // Assigned, not added: both groups already run on over several roofs, so adding here would count
  // earlier roofs again. w[21], for example, is the net area w[7] + w[14].
  for (int k = 0; k < 7; ++k) w[15 + k] = w[1 + k] + w[8 + k];
  return 1;
} catch (...) {
  return 0;
}

// Null entries are skipped, while the first roof that fails ends the whole run with 0.
int32_t DachMassenFuerNDaecher(int32_t n, DACH_Struktur** roofs, DachMassenSatz* m) {
  if (n < 1 || !roofs || !m) return 0;
  DachMassenInit(m);
  for (int32_t i = 0; i < n; ++i)
    if (roofs[i] && !DachMassenBerechnen(roofs[i], m)) return 0;
  return 1;
}

}  // extern "C"
