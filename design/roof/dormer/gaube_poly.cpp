// A dormer's faces as polygon elements of the element pools, and the
// dormer's 3D object: the elements become slabs that designvis builds into
// one object. For the dormer alone (preview) a sample roof shows it with the
// layers of its parent face.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "dach_modell.h"
#include "gaube.h"
#include "gaube_bau.h"
#include "gaube_poly.h"
#include "gaube_schnittstelle.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "roof_geo.h"
#include "roofgenx.h"
#include "slaps.h"

namespace {

// Turns the faces of a constructed dormer into polygon elements and hands these on as slabs of one
// 3D object. GaubenErzeugen drives it: it owns two empty pools, lets GaubenPolygoneErzeugen (built
// into the roof) or GaubePolyBerechnen (preview) fill them, passes them to GaubeSlapsErzeugen and
// frees them. The builders share one Pools record and append at its current counts, so an
// element's points must directly follow its creation. A face's points are paired on two sides,
// pAussen and pInnen, and a layer is cut out between them by interpolation. Points are stored in
// the element's own frame, and tTrans carries them to the plan.
constexpr const char* kQuelle = "GaubPoly";

// One run of the element builders: the caller's pools and the builders'
// error flag.
struct Pools {
  // The counts and arrays are reached through pointers into the caller's variables, so what a
  // builder appends shows up there at once and several entry functions can fill the same pools in
  // turn.
  int32_t* koorAnzahl;
  tPolyKoor** koor;
  int32_t* elemAnzahl;
  tPolyElement** elemente;
  // Set to 1 for a failure that must stop the run. A face that is merely unsuitable gives -1 with
  // the flag still 0, so callers have to test the flag and not just the index.
  int32_t fehler = 0;
};

// The element frame of a face: its first three points span the local x-y
// plane. False when they are too close or in one line.
bool flaechenRahmen(const tGaubenFlaeche& f, tGeoTrans& m) {
  const double* p0 = f.pAussen[0];
  double ex[3], ez[3], ey[3], v[3];
  for (int k = 0; k < 3; ++k) ex[k] = f.pAussen[1][k] - p0[k];
  if (!bVektorNormieren(ex)) return false;
  bool gefunden = false;
  // The second point fixes x; the normal comes from the first later point that is off that line.
  // With points at x = 0, 100, 200 in one line and a fourth beside it, the third is passed over
  // and the fourth decides.
  for (int32_t j = 2; j < f.lAnzahlPunkte && !gefunden; ++j) {
    for (int k = 0; k < 3; ++k) v[k] = f.pAussen[j][k] - p0[k];
    VektorKreuzprodukt(ex, v, ez);
    gefunden = bVektorNormieren(ez) != 0;
  }
  if (!gefunden) return false;
  VektorKreuzprodukt(ez, ex, ey);
  for (int k = 0; k < 3; ++k) {
    m.dR[k] = ex[k];
    m.dR[3 + k] = ey[k];
    m.dR[6 + k] = ez[k];
    m.dT[k] = p0[k];
  }
  return true;
}

// A new element at the pool's count placed by element -> dormer frame m,
// then the dormer frame -> plan.
tPolyElement* neuesElement(Pools& p, int32_t typ, const tGeoTrans& m, const tGaubenFlaechen* w, int32_t n,
                           int32_t& index) {
  index = *p.elemAnzahl;
  tPolyElement* e = pPolyElementAnlegen(typ, nullptr, 1, 1, 1, p.elemAnzahl, p.elemente);
  if (!e) return nullptr;
  GeoMatMultiplizieren(&m, &w->tDormerZuWelt, &e->tTrans);
  e->lAnzahlPunkte = n;
  e->lErsterPunkt = *p.koorAnzahl;
  e->lVerweis = -1;
  return e;
}

// Linear interpolation without clamping: t = 0 gives a, t = 1 gives b, and values outside this
// range continue the line beyond the two points.
void zwischen(const double* a, const double* b, double t, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
}

}  // namespace

extern "C" {

// Each point pair is brought into the element frame and the layer's two sides are interpolated
// between them. With T = 8, t1 = 2, t2 = 6, tPunkt2 lies at 2/8 = 0.25 of the way from pAussen to
// pInnen and tPunkt1 at 8/8 = 1. The parameter pools must point to a Pools record; it is untyped
// because that type is local to this unit.
int32_t GaubenFlaecheElement(void* pools, int32_t typ, int32_t i, double T, double t1, double t2,
                             const tGaubenFlaechen* w) {
  Pools& p = *static_cast<Pools*>(pools);
  p.fehler = 0;
  // T is the divisor of the depths below, so a vanishing thickness is turned away here together
  // with a bad index and faces of fewer than three points. None of these sets the error flag.
  if (T < 1e-6 || i < 0 || i >= w->lAnzahl || w->pFlaechen[i].lAnzahlPunkte <= 2) return -1;
  const tGaubenFlaeche& f = w->pFlaechen[i];
  tGeoTrans m, inv;
  if (!flaechenRahmen(f, m)) return -1;
  if (!bGeoMatInvertieren(&m, &inv)) {
    p.fehler = 1;
    return -1;
  }
  int32_t index;
  if (!neuesElement(p, typ, m, w, f.lAnzahlPunkte, index)) return -1;
  const int32_t erster = *p.koorAnzahl;
  for (int32_t k = 0; k < f.lAnzahlPunkte; ++k) {
    tPolyKoor* c = pPolyKoorZeiger(erster + k, p.koor);
    if (!c) {
      p.fehler = 1;
      return -1;
    }
    double a[3], b[3], q[3];
    GeoPunktTransformieren(f.pAussen[k], &inv, a);
    GeoPunktTransformieren(f.pInnen[k], &inv, b);
    zwischen(a, b, t1 / T, q);
    std::memcpy(c->tPunkt2, q, sizeof q);
    zwischen(a, b, (t1 + t2) / T, q);
    std::memcpy(c->tPunkt1, q, sizeof q);
    c->lMerkmal1 = c->lMerkmal2 = 1;
    // The count goes up only once the point is written, so after a failed request it still tells
    // how many points are complete.
    ++*p.koorAnzahl;
  }
  return index;
}

// Unlike a flat face, the band gets its frame from the angle dWinkel and not from its points. Both
// outlines are transformed as a whole first, because their direction may have to be turned before
// they are stored. Here tPunkt1 takes the pAussen side and tPunkt2 the pInnen side.
int32_t GaubenBandElement(void* pools, int32_t typ, int32_t i, const tGaubenFlaechen* w) {
  Pools& p = *static_cast<Pools*>(pools);
  p.fehler = 0;
  if (i < 0 || i >= w->lAnzahl || w->pFlaechen[i].lAnzahlPunkte <= 2) return -1;
  const tGaubenFlaeche& f = w->pFlaechen[i];
  const int32_t n = f.lAnzahlPunkte;
  // The band's front plane (x-z) becomes the element's x-y plane.
  const double wi = (90.0 - f.dWinkel) * std::numbers::pi / 180;
  tGeoTrans m{};
  const double r[9] = {1, 0, 0, 0, std::cos(wi), std::sin(wi), 0, -std::sin(wi), std::cos(wi)};
  for (int k = 0; k < 9; ++k) m.dR[k] = r[k];
  for (int k = 0; k < 3; ++k) m.dT[k] = f.pAussen[0][k];
  tGeoTrans inv;
  if (!bGeoMatInvertieren(&m, &inv)) {
    p.fehler = 1;
    return -1;
  }
  std::vector<double> x[2], y[2], z[2];
  for (int s = 0; s < 2; ++s)
    for (int32_t k = 0; k < n; ++k) {
      double q[3];
      GeoPunktTransformieren(s == 0 ? f.pAussen[k] : f.pInnen[k], &inv, q);
      x[s].push_back(q[0]);
      y[s].push_back(q[1]);
      z[s].push_back(q[2]);
    }
  // The direction is judged on the pAussen outline alone, but both outlines are reversed together.
  // Reversing just one would break the pairing of point k on one side with point k on the other.
  if (bPolygonImUhrzeigersinn(x[0].data(), y[0].data(), n))
    for (int s = 0; s < 2; ++s) bPolygonUmkehren3D(x[s].data(), y[s].data(), z[s].data(), n);
  int32_t index;
  tPolyElement* e = neuesElement(p, typ, m, w, n, index);
  if (!e) return -1;
  e->lTexturLage = 6;
  e->lForm = f.lArt == GF_BAND_FLUEGEL ? 5 : 3;
  const int32_t erster = *p.koorAnzahl;
  for (int32_t k = 0; k < n; ++k) {
    tPolyKoor* c = pPolyKoorZeiger(erster + k, p.koor);
    if (!c) {
      p.fehler = 1;
      return -1;
    }
    c->tPunkt1[0] = x[0][size_t(k)], c->tPunkt1[1] = y[0][size_t(k)], c->tPunkt1[2] = z[0][size_t(k)];
    c->tPunkt2[0] = x[1][size_t(k)], c->tPunkt2[1] = y[1][size_t(k)], c->tPunkt2[2] = z[1][size_t(k)];
    // Only the first point and the last point of the outline's first half are marked on side 1:
    // with n = 20 these are k = 0 and k = 9. The positions count in the order after a possible
    // reversal.
    c->lMerkmal1 = k == 0 || k == n / 2 - 1 ? 1 : 0;
    c->lMerkmal2 = 1;
    ++*p.koorAnzahl;
  }
  return index;
}

// Finds the faces of kind art, brings their points into the element's frame and appends them to
// the coordinate pool as hole outlines. It does not clear the error flag, unlike the face
// builders, so an earlier failure survives the call. An element index of -1, as a skipped face
// returns it, is quietly ignored.
void GaubenElementLoecherSetzen(void* pools, int32_t art, int32_t element, double T, double t1, double t2,
                                const tGaubenFlaechen* w) {
  Pools& p = *static_cast<Pools*>(pools);
  if (element < 0 || T < 1e-6) return;
  int32_t anzahl = 0;
  for (int32_t i = 0; i < w->lAnzahl; ++i)
    if (w->pFlaechen[i].lArt == art && w->pFlaechen[i].lAnzahlPunkte >= 3) ++anzahl;
  if (anzahl == 0) return;
  tPolyElement* e = pPolyElementZeiger(element, p.elemente);
  if (!e || element >= *p.elemAnzahl) {
    p.fehler = 1;
    return;
  }
  // An element that already has holes keeps them; a second call adds nothing.
  if (e->lAnzahlZusatz > 0) return;
  tGeoTrans zuDormer, inv;
  // tTrans leads from the element to the plan, so going on with tWeltZuDormer gives element to
  // dormer. Its inverse is what takes the dormer's face points into the element.
  GeoMatMultiplizieren(&e->tTrans, &w->tWeltZuDormer, &zuDormer);
  if (!bGeoMatInvertieren(&zuDormer, &inv)) {
    p.fehler = 1;
    return;
  }
  auto* loecher = static_cast<tGaubenLoch*>(heap_calloc(size_t(anzahl), sizeof(tGaubenLoch)));
  if (!loecher) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    p.fehler = 1;
    return;
  }
  // The array is attached to the element before it is filled, so the early return on a failed
  // point leaves it reachable through the element.
  e->lAnzahlZusatz = anzahl;
  e->pZusatz = loecher;
  int32_t h = 0;
  for (int32_t i = 0; i < w->lAnzahl; ++i) {
    const tGaubenFlaeche& f = w->pFlaechen[i];
    if (f.lArt != art || f.lAnzahlPunkte < 3) continue;
    // The hole records where its outline starts in the pool. This has to be read before its first
    // point is appended, since the count moves on with each point.
    loecher[h] = tGaubenLoch{*p.koorAnzahl, f.lAnzahlPunkte};
    ++h;
    for (int32_t k = 0; k < f.lAnzahlPunkte; ++k) {
      tPolyKoor* c = pPolyKoorZeiger(*p.koorAnzahl, p.koor);
      if (!c) {
        p.fehler = 1;
        return;
      }
      double a[3], b[3];
      GeoPunktTransformieren(f.pAussen[k], &inv, a);
      GeoPunktTransformieren(f.pInnen[k], &inv, b);
      // Same depth rule as for a face, but t2 may be negative. With t1 = t and t2 = -t for T = t,
      // tPunkt2 falls on the pInnen side (t/t = 1) and tPunkt1 on the pAussen side (0).
      zwischen(a, b, t1 / T, c->tPunkt2);
      zwischen(a, b, (t1 + t2) / T, c->tPunkt1);
      c->lMerkmal1 = c->lMerkmal2 = 1;
      ++*p.koorAnzahl;
    }
  }
}

// The edge strips of a terrace's edge band. Inside its parent face: one
// small element per edge of the band. Where the band runs along the parent
// face's outline: strips on the parent's edges that it covers, outside the
// holes of the other dormers on that face.
void GaubenKantenStreifen(void* pools, int32_t typ, int32_t i, DACH_Struktur* dach, GAUBE* g,
                          const tGaubenFlaechen* w) {
  Pools& p = *static_cast<Pools*>(pools);
  p.fehler = 0;
  if (i < 0 || i >= w->lAnzahl || w->pFlaechen[i].lAnzahlPunkte < 3) return;
  const tGaubenFlaeche& f = w->pFlaechen[i];
  const int32_t n = f.lAnzahlPunkte;
  // Joins each edge of the pAussen outline with the same edge of the pInnen outline into a quad.
  // The modulo closes the outline from the last point to the first, and the corners go to plan
  // coordinates because the quad builder expects them there.
  auto kantenElemente = [&]() {
    for (int32_t k = 0; k < n && !p.fehler; ++k) {
      double q[4][3];
      const double* ecken[4] = {f.pAussen[k], f.pAussen[(k + 1) % n], f.pInnen[(k + 1) % n], f.pInnen[k]};
      for (int j = 0; j < 4; ++j) GeoPunktTransformieren(ecken[j], &w->tDormerZuWelt, q[j]);
      if (!bGaubenViereckElement(pools, typ, q)) p.fehler = 1;
    }
  };
  // Without a roof there is no parent outline to follow, so the band's own edges are used just as
  // for a band lying inside the parent face.
  if (!dach || bGaubenFlaecheInVaterflaeche(g, dach, i, const_cast<tGaubenFlaechen*>(w)) == 1) {
    kantenElemente();
    return;
  }
  const int32_t anzahlGauben = dach->Gauben ? dach->Gauben->Anzahl : 0;
  // One place per dormer of the roof and at least one. Entries that are not filled stay
  // value-initialised and go through the same release at the end.
  std::vector<tPolyListe> loecher(size_t(anzahlGauben > 0 ? anzahlGauben : 1));
  int32_t nl = 0;
  GaubenNachbarLoecherHolen(g, dach, &nl, loecher.data(), int32_t(loecher.size()));
  const double tol = 0.005, ed = dach->Generelles.DickeEindeckung;
  int32_t streifen = 0, fehler = 0;
  const Dachflaeche* vater = g->lVaterFlaeche >= 0 && dach->Eindeckung &&
                                     g->lVaterFlaeche < dach->Eindeckung->AnzahlFlaechen
                                 ? pDachFlaechenZeiger(g->lVaterFlaeche, dach, &fehler)
                                 : nullptr;
  for (int32_t k = 0; vater && !fehler && k < n && !p.fehler; ++k) {
    double a[3], b[3];
    GeoPunktTransformieren(f.pAussen[k], &w->tDormerZuWelt, a);
    GeoPunktTransformieren(f.pAussen[(k + 1) % n], &w->tDormerZuWelt, b);
    const double l = dGeoPunktAbstand3D(a, b);
    // Edges under 0.5 are skipped, which leaves at least 0.3 after both ends are drawn in by 0.1
    // below. The drawing in keeps a band edge that merely touches a parent edge at a corner from
    // counting as overlapping: an edge of 320 is tested with 319.8.
    if (l < 0.5) continue;
    for (int j = 0; j < 3; ++j) {
      const double d = (b[j] - a[j]) / l * 0.1;
      a[j] += d;
      b[j] -= d;
    }
    for (int32_t e = 0; e < vater->AnzahlKanten && !p.fehler; ++e) {
      const Dachkante* kante = pDachKantenZeiger(vater->ErsteKante + e, dach, &fehler);
      const Dachpunkt* s0 = fehler ? nullptr : pDachPunktZeiger(kante->Anfang, dach, &fehler);
      const Dachpunkt* s1 = fehler ? nullptr : pDachPunktZeiger(kante->Ende, dach, &fehler);
      if (!s0 || !s1 || fehler) break;
      const double r0[3] = {s0->X, s0->Y, s0->Z}, r1[3] = {s1->X, s1->Y, s1->Z};
      if (!bStreckenUeberlappen3D(a, b, r0, r1, &tol) || !bKanteAusserhalbLoecher(r0, r1, nl, loecher.data(), tol))
        continue;
      // The strip runs along the whole parent edge, not just the overlapped part, and rises from
      // it by the covering thickness ed in Z.
      const double q[4][3] = {{r0[0], r0[1], r0[2]}, {r1[0], r1[1], r1[2]}, {r1[0], r1[1], r1[2] + ed},
                              {r0[0], r0[1], r0[2] + ed}};
      if (!bGaubenViereckElement(pools, typ, q)) p.fehler = 1;
      ++streifen;
    }
  }
  for (tPolyListe& l : loecher) PolyListeFreigeben(&l);
  // When no parent edge was covered, also because the parent face could not be fetched, the band
  // falls back to its own edges so that it does not stay without elements.
  if (streifen == 0 && !p.fehler) kantenElemente();
}

void GaubenNachbarLoecherHolen(GAUBE* g, DACH_Struktur* dach, int32_t* anzahl, tPolyListe* listen, int32_t platz) {
  *anzahl = 0;
  // The dormer's own hole is recognised by its index. Without a valid one it could not be told
  // from the neighbours' holes, so the result stays empty.
  if (!dach || !dach->Gauben || !dach->Eindeckung || g->lGaubenIndex < 0) return;
  for (int32_t i = 0; i < dach->Eindeckung->AnzahlFlaechen && *anzahl < platz; ++i) {
    const Dachflaeche& f = dach->Eindeckung->Flaechen[i];
    if (f.Typ != OEFFNUNG_EINDECKUNG || f.Vater != g->lVaterFlaeche || f.Gaube == g->lGaubenIndex || f.Gueltig != 1)
      continue;
    tPolyListe& l = listen[*anzahl];
    PolyListeLeeren(&l);
    int32_t fehler = 0;
    DachFlaecheAlsPolyListe(i, dach, &l, &fehler);
    if (fehler) {
      // A list that could not be built is released at once and the count stays, so the next hole
      // uses the same place and the filled lists remain contiguous.
      PolyListeFreigeben(&l);
      continue;
    }
    ++*anzahl;
  }
}

// Both ends must lie in the same list to give 0. A segment whose ends lie in two different holes
// counts as outside, and so does any segment when there are no lists.
int32_t bKanteAusserhalbLoecher(const double* a, const double* b, int32_t anzahl, const tPolyListe* listen,
                                double tol) {
  for (int32_t i = 0; i < anzahl; ++i)
    if (bPunktInOderAufPoly(a, &listen[i], tol) && bPunktInOderAufPoly(b, &listen[i], tol)) return 0;
  return 1;
}

// Expects the corners in plan coordinates, in order around the quad. Returns 0 for a failure only;
// a quad too small or flat to build is left out and gives 1.
int32_t bGaubenViereckElement(void* pools, int32_t typ, const double (*q)[3]) {
  Pools& p = *static_cast<Pools*>(pools);
  // Only the horizontal length of the first edge counts, so a quad that starts with a vertical
  // edge gets no element.
  if (std::hypot(q[1][0] - q[0][0], q[1][1] - q[0][1]) < 1e-6) return 1;
  tGaubenFlaeche f{};
  double a[5][3], b[5][3];
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 3; ++k) a[j][k] = b[j][k] = q[j][k];
  f.lAnzahlPunkte = 4;
  // The face only borrows these local arrays for flaechenRahmen; it must not be handed to
  // GaubenFlaecheFreigeben.
  f.pAussen = a;
  f.pInnen = b;
  tGeoTrans m, inv;
  if (!flaechenRahmen(f, m)) return 1;
  if (!bGeoMatInvertieren(&m, &inv)) return 0;
  const int32_t index = *p.elemAnzahl;
  tPolyElement* e = pPolyElementAnlegen(typ, nullptr, 1, 1, 1, p.elemAnzahl, p.elemente);
  if (!e) return 0;
  (void)index;
  // The frame is used directly, without the dormer's transformation, because the corners are
  // already in the plan.
  e->tTrans = m;
  e->lAnzahlPunkte = 4;
  e->lErsterPunkt = *p.koorAnzahl;
  e->lVerweis = -1;
  static const double versatz[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  // Appends the corners from last to first. The second side lies 2.0 further along element z and
  // is drawn in by 0.1 at each edge of a rectangle: 100 by 8 becomes 99.8 by 7.8. The signs in
  // versatz fit corner 0 at the origin and the first edge along x, as the frame sets them.
  for (int j = 3; j >= 0; --j) {
    tPolyKoor* c = pPolyKoorZeiger(*p.koorAnzahl, p.koor);
    if (!c) return 0;
    GeoPunktTransformieren(q[j], &inv, c->tPunkt1);
    for (int k = 0; k < 2; ++k) c->tPunkt2[k] = c->tPunkt1[k] + 0.1 * versatz[j][k];
    c->tPunkt2[2] = c->tPunkt1[2] + 2.0;
    c->lMerkmal1 = c->lMerkmal2 = 1;
    ++*p.koorAnzahl;
  }
  return 1;
}

// Moves each element in the pool, whoever added it, so the pool should hold nothing that has to
// stay. Changing the translation is enough, because the points are relative to the element.
void GaubenElementeVerschieben(void* pools, double dx, double dy, double dz) {
  Pools& p = *static_cast<Pools*>(pools);
  for (int32_t i = 0; i < *p.elemAnzahl; ++i) {
    tPolyElement& e = (*p.elemente)[i];
    e.tTrans.dT[0] += dx;
    e.tTrans.dT[1] += dy;
    e.tTrans.dT[2] += dz;
  }
}

// The elements of every face of a constructed dormer.
static void flaechenElemente(Pools& p, GAUBE* g, DACH_Struktur* dach, const tGaubenFlaechen* w, int32_t* err) {
  const double E = g->dEindeckungsdicke, d = g->dWanddicke;
  const bool vorschau = g->bVorschau == 1;
  // The flag is tested before each face because the builders clear it on entry; a further call
  // after a failure would hide it.
  for (int32_t i = 0; i < w->lAnzahl && !p.fehler; ++i) {
    switch (w->pFlaechen[i].lArt) {
      case GF_DECKUNG:
        if (E <= 2.5)
          GaubenFlaecheElement(&p, 21, i, E, 0.2, E, w);
        else
          GaubenFlaecheElement(&p, 21, i, E, 2.0, E - 2.0, w);
        break;
      case GF_SEITENWAND:
        // With T = t2 = 1 the fractions are 0 and 1, so the element fills the whole space between
        // the two sides whatever the wall's real thickness is.
        if (vorschau) GaubenFlaecheElement(&p, 37, i, 1.0, 0, 1.0, w);
        break;
      case GF_FRONTWAND:
        if (vorschau) {
          // The value cancels out in the fractions. The replacement of 1.0 merely keeps a wall
          // with a thickness near 0 from being rejected as too thin.
          const double t = d < 0.5 ? 1.0 : d;
          const int32_t e = GaubenFlaecheElement(&p, 37, i, t, 0, t, w);
          // The windows as holes: their second side lies on the wall's
          // inner face, their first on its outer face.
          if (!p.fehler) GaubenElementLoecherSetzen(&p, GF_FENSTER, e, t, t, -t, w);
        }
        break;
      case GF_BAND_DECKUNG:
      case GF_BAND_FLUEGEL: GaubenBandElement(&p, 57, i, w); break;
      case GF_RANDBAND:
        if (!vorschau) GaubenKantenStreifen(&p, 21, i, dach, g, w);
        break;
      case GF_TERRASSE_UMGEKEHRT:
        if (vorschau) GaubenFlaecheElement(&p, 78, i, 1.0, 0, 1.0, w);
        break;
      case GF_BLENDE: GaubenBandElement(&p, 61, i, w); break;
      default: break;
    }
  }
  if (p.fehler) *err = 1;
}

// Constructs the dormer in a work record of its own, which is released on success and on failure
// alike. The elements stay in the caller's pools.
void GaubenPolygoneErzeugen(GAUBE* g, int32_t, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                            int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  auto* w = static_cast<tGaubenFlaechen*>(heap_calloc(1, sizeof(tGaubenFlaechen)));
  if (!w) {
    kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  *err = 0;
  GaubenFlaechenInit(w);
  GaubeBerechnen(g, w, dach, err);
  if (*err != 1) {
    flaechenElemente(p, g, dach, w, err);
    // In the preview the pool already holds the parent face's layers, which this shift would move
    // too; there the dormer stays at its height.
    if (!*err && g->bVorschau != 1) GaubenElementeVerschieben(&p, 0, 0, -g->dBasishoehe);
  }
  GaubenFlaechenFreigeben(w);
  heap_free(w);
}

// Works on a record that is already constructed: the caller keeps w, and the elements are not
// lowered by dBasishoehe.
void GaubeElementeErzeugen(GAUBE* g, const tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* koorAnzahl,
                           tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  *err = 0;
  flaechenElemente(p, g, dach, w, err);
  if (p.fehler) *err = 1;
}

void GaubenDeckflaechenElemente(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* koorAnzahl,
                                tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  // Returns without touching err, so the caller must have set it beforehand.
  if (!w || !dach) return;
  Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  const double E = g->dEindeckungsdicke;
  const double unten = E <= 2.5 ? 0.2 : 2.0;
  const int32_t vereinfacht = dach->OhneGaubenOeffnungen, holz = dach->MitKonstruktion;
  for (int32_t i = 0; i < w->lAnzahl && !p.fehler; ++i) {
    const int32_t art = w->pFlaechen[i].lArt;
    // Two combinations add something: neither simplification nor construction with an opaque
    // covering gives the kind 34 layer alone, and both together give the two covering layers and
    // the bands. Other settings leave the pools unchanged.
    if (vereinfacht == 0 && holz == 0 && g->bEindeckungTransparent == 0) {
      if (art == GF_DECKUNG) GaubenFlaecheElement(&p, 34, i, E, 0, unten, w);
    } else if (vereinfacht == 1 && holz == 1) {
      if (art == GF_DECKUNG) {
        GaubenFlaecheElement(&p, 21, i, E, unten, E <= 2.5 ? E : E - 2.0, w);
        if (!p.fehler) GaubenFlaecheElement(&p, 34, i, E, 0, unten, w);
      } else if (art == GF_BAND_DECKUNG || art == GF_BAND_FLUEGEL) {
        GaubenBandElement(&p, 57, i, w);
      }
    }
  }
  if (p.fehler) {
    *err = 1;
    // Empties the record but does not free the record itself. A caller may release it again, since
    // it is left with count 0 and null pointers.
    GaubenFlaechenFreigeben(w);
  }
}

void GaubePolyBerechnen(GAUBE* original, DACH_Struktur* dach, int32_t* koorAnzahl, tPolyKoor** koor,
                        int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  *err = 0;
  // The preview works on a copy: the user's record keeps its values.
  GAUBE kopie;
  std::memcpy(&kopie, original, sizeof kopie);
  GAUBE* g = &kopie;
  auto* w = static_cast<tGaubenFlaechen*>(heap_calloc(1, sizeof(tGaubenFlaechen)));
  if (!w) {
    *err = 1;
    return;
  }
  GaubenFlaechenInit(w);
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  DACH_Struktur* probe = nullptr;
  // Runs once; the loop exists so that a break from any step reaches the common release of the
  // work record and the sample roof below.
  do {
    if (!dach) {
      const int32_t t = g->lTyp;
      double sigma = 45;
      if (t == GAUBE_SCHLEPP || t == GAUBE_TRAPEZ || t == GAUBE_FLEDERMAUS) {
        // For these kinds the sample roof is made 20 degrees steeper than the dormer: 25 gives 45.
        // For 70 the sum of 90 exceeds the limit, so the roof gets 80 and the copy's slope becomes
        // 60, which keeps the difference of 20.
        sigma = g->dNeigung + 20;
        if (sigma > 80) {
          g->dNeigung = 60;
          sigma = 80;
        }
      }
      // The roof is 800 wider than the dormer, and dPosX = 400 is half of that. The height
      // argument is chosen so that height + tan(sigma) * 50 is 70 at any slope; at 45 degrees it
      // is 20.
      probe = DachRechteckErzeugen(1, 0, 0, g->dBreite + 800, 800, sigma, 70 - std::tan(sigma * std::numbers::pi / 180) * 50, 50,
                                   0, 0, 0, err);
      if (!probe) {
        kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
        *err = 1;
        break;
      }
      dach = probe;
      g->bMitFenster = 1;
      g->dPosX = 400;
      g->dPosY = 0;
      g->lVaterFlaeche = 0;
      g->dDachRichtung = 500.0;
      g->lGaubenIndex = -1;
    } else {
      dach->NeuBerechnen = 1;
    }
    g->pDach = dach;
    g->bVorschau = 1;
    GaubeBerechnen(g, w, dach, err);
    if (*err == 1) {
      kq_message("Chyba", 0, 0, kQuelle, __LINE__);
      break;
    }
    int32_t fehler = 0;
    const Dachflaeche* vater = pDachFlaechenZeiger(g->lVaterFlaeche, dach, &fehler);
    if (!vater || fehler) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      break;
    }
    const double kd = dach->Generelles.DickeKonstruktion, ed = dach->Generelles.DickeEindeckung;
    const double c = std::cos(g->dDachneigung * std::numbers::pi / 180);
    if (kd > 0.1 && std::fabs(c) > 1e-9) {
      // Dividing by the cosine of the slope turns a thickness square to the roof into a vertical
      // one: 24 at 45 degrees becomes about 33.9. The layer runs downwards from 0, hence the minus
      // sign.
      const double t = kd / c;
      const int32_t e = DachFlaecheSchichtElement(g->lVaterFlaeche, 54, 0, -t, dach, elemAnzahl, elemente,
                                                  koorAnzahl, koor, err);
      if (*err) break;
      GaubenElementLoecherSetzen(&p, GF_OEFFNUNG, e, t, 0, t, w);
    }
    if (!p.fehler && ed > 1e-6) {
      const int32_t e = DachFlaecheSchichtElement(g->lVaterFlaeche, 54, 0, ed, dach, elemAnzahl, elemente,
                                                  koorAnzahl, koor, err);
      if (*err) break;
      GaubenElementLoecherSetzen(&p, GF_LOCH, e, ed, 0, ed, w);
    }
    if (p.fehler) {
      *err = 1;
      break;
    }
    // This constructs the dormer a second time in a record of its own. The record w built above
    // served the holes of the roof layers and is used once more for the covering layers.
    GaubenPolygoneErzeugen(g, 0, dach, koorAnzahl, koor, elemAnzahl, elemente, err);
    if (!*err) GaubenDeckflaechenElemente(g, w, dach, koorAnzahl, koor, elemAnzahl, elemente, err);
  } while (false);
  GaubenFlaechenFreigeben(w);
  heap_free(w);
  // Only the local copy of the dormer points to the sample roof, so freeing it leaves no stale
  // pointer in the caller's record.
  if (probe) Dach32FreeHandle(&probe);
}

// Kinds without a row take the default row, and the result is 1 in every case. Of the listed
// kinds, the elements requested in this unit use 21, 34, 37, 54, 57, 61 and 78.
int32_t lGaubenSlapArt(int32_t typ, GaubenSlapWerte* v) {
  struct Zeile {
    int32_t flags, modus, material;
    float su, sv;
    int32_t umgekehrt;
  };
  Zeile z{3, 3, 0, 0.01f, 0.01f, 0};
  switch (typ) {
    case 21: z = {0x11, 3, 0, 0.025f, -0.015f, 0}; break;
    case 22: z = {0x33, 3, 2, 0.01f, 0.01f, 0}; break;
    case 34: z = {0x22, 3, 2, 0.01f, 0.01f, 0}; break;
    case 35:
    case 36:
    case 37:
    case 39: z = {3, 3, 3, 0.01f, 0.01f, 0}; break;
    case 54: z = {0x33, 3, 2, 0.025f, -0.025f, 0}; break;
    case 56: z = {0x33, 3, 0, 0.01f, 0.01f, 0}; break;
    case 57: z = {0x33, 2, 0, 0.025f, -0.015f, 0}; break;
    case 59: z = {0x33, 2, 2, 0.01f, 0.01f, 0}; break;
    case 60:
    case 78: z = {0, 3, 2, 0.01f, 0.01f, 1}; break;
    case 61: z = {0x33, 3, 1, 0.025f, -0.015f, 0}; break;
    default: break;
  }
  v->lFlags = z.flags;
  v->lModus = z.modus;
  v->lMaterial = z.material;
  v->fSu = z.su;
  v->fSv = z.sv;
  v->bUmgekehrt = z.umgekehrt;
  return 1;
}

namespace {
// Adapts the table lookup to the callback form that SlapsAusElementen takes; the values depend on
// the element's kind alone, not on its points.
void gaubenWerte(const tPolyElement* e, const tPolyKoor*, SlapWerte* v) { lGaubenSlapArt(e->lTyp, v); }
}  // namespace

void GaubeSlapsErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                        int32_t anzahlOeffnungen, const SlapOeffnung* oeffnungen, GAUBE* g, void* a, void* b,
                        int32_t* err) {
  SlapsAusElementen(elemAnzahl, elemente, koorAnzahl, koor, anzahlOeffnungen, oeffnungen, true,
                    g->bEindeckungTransparent == 1 && g->bVorschau == 0, gaubenWerte, a, b, err);
}

// Returns 1 only when the slabs were made. An invalid dormer or an unready roof gives 0 before
// anything is changed; after that the dormer's pDach and the roof's NeuBerechnen stay set even on
// failure.
int32_t GaubenErzeugen(GAUBE* g, DACH_Struktur* dach, void* a, void* b, int32_t modus) {
  if (!bGaubenHandleGueltig(g)) return 0;
  if (dach && !bDachBereit(dach)) return 0;
  if (dach) dach->NeuBerechnen = 1;
  g->pDach = dach;
  int32_t koorAnzahl = 0, elemAnzahl = 0, err = 0;
  tPolyKoor* koor = nullptr;
  tPolyElement* elemente = nullptr;
  if (modus == 0) {
    GaubenPolygoneErzeugen(g, 0, dach, &koorAnzahl, &koor, &elemAnzahl, &elemente, &err);
  } else {
    const double zugabe = g->dFensterZugabe;
    // GaubePolyBerechnen copies the record as it finds it, so the window allowance has to be 0
    // before the call. There is no return in between, so the user's value is always put back.
    g->dFensterZugabe = 0;
    GaubePolyBerechnen(g, dach, &koorAnzahl, &koor, &elemAnzahl, &elemente, &err);
    g->dFensterZugabe = zugabe;
  }
  int32_t ergebnis = 0;
  // A dormer that left no element (rejected before its first face) makes
  // no object: that is no success.
  if (!err && elemAnzahl > 0) {
    GaubeSlapsErzeugen(&elemAnzahl, &elemente, &koorAnzahl, &koor, 0, nullptr, g, a, b, &err);
    if (err) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    ergebnis = err ? 0 : 1;
  }
  PolyElementeFreigeben(&koorAnzahl, &koor, &elemAnzahl, &elemente);
  return ergebnis;
}

}  // extern "C"
