// Geometric operations on faces, edges and the working contour.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "contour.h"
#include "roof_geo.h"

namespace {

constexpr double kGrad = 180.0 / std::numbers::pi;
constexpr double kUeberlappToleranz = 0.1;

double laenge(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Scales v to length 1; false when shorter than eps (v unchanged).
bool normieren(double* v) { return bVektorNormieren(v) != 0; }

double richtungImBereich(double w) {
  const double eps = dGeoEpsilon();
  if (w < -eps) w += 360.0;
  if (w > 360.0 + eps) w -= 360.0;
  return w;
}

double neigungAusNormale(const double* n) {
  return std::atan2(std::hypot(n[0], n[1]), n[2]) * kGrad;
}

// Face i with index check against the count (the accessor also allows count).
Dachflaeche* flaecheLesen(int32_t i, DACH_Struktur* dach, int32_t* err) {
  Dachflaeche* f = pDachFlaechenZeiger(i, dach, err);
  if (*err) return nullptr;
  if (i >= dach->Eindeckung->AnzahlFlaechen) {
    *err = 1;
    return nullptr;
  }
  return f;
}

bool punktLesen(int32_t i, DACH_Struktur* dach, double* out) {
  int32_t err = 1;
  Dachpunkt* p = pDachPunktZeiger(i, dach, &err);
  if (err || i >= dach->Eindeckung->AnzahlPunkte) return false;
  out[0] = p->X;
  out[1] = p->Y;
  out[2] = p->Z;
  return true;
}

bool kanteLesen(int32_t i, DACH_Struktur* dach, Dachkante* out) {
  int32_t err = 1;
  Dachkante* k = pDachKantenZeiger(i, dach, &err);
  if (err || i >= dach->Eindeckung->AnzahlKanten) return false;
  *out = *k;
  return true;
}

// The eaves corners of courtyard `hof` when the roof leaves it open; false
// for a courtyard the roof covers (it has no eaves).
bool hofTraufecken(const DACH_Struktur* dach, int32_t hof, std::vector<double>* x, std::vector<double>* y) {
  if (!dach->Innenringe || hof < 0 || hof >= dach->AnzahlInnenringe) return false;
  const DachInnenring& ring = dach->Innenringe[hof];
  if (ring.AnzahlSeiten < 3 || !ring.Seiten) return false;
  x->assign(size_t(ring.AnzahlSeiten), 0);
  y->assign(size_t(ring.AnzahlSeiten), 0);
  return bInnenringOffen(&ring, x->data(), y->data()) != 0;
}

bool ueberlappen(const double* a, const double* b, const double* c, const double* d,
                 double t) {
  return bStreckenUeberlappen3D(a, b, c, d, &t) != 0;
}

// Where the faces joined corners closer than kVereint, an eaves edge may run
// from one side's eaves corner to the next but one's, turned off the lines
// of both by up to that distance: a level edge that meets no eaves within
// the look-up's tolerance lies over the side whose eaves run its way, within
// kVereint of both its ends, along the longest stretch.
constexpr double kVereint = 1.0;

// How far the level edge a-b runs along the eaves segment c-d when it lies
// within kVereint of that segment's line, the same way; -1 when it does not.
double vereintUeber(const double* a, const double* b, const double* c, const double* d) {
  const double ux = b[0] - a[0], uy = b[1] - a[1], l = std::hypot(ux, uy);
  const double vx = d[0] - c[0], vy = d[1] - c[1], m = std::hypot(vx, vy);
  if (std::fabs(b[2] - a[2]) > kVereint || l < kVereint || m < dGeoEpsilon() ||
      (ux * vx + uy * vy) / (l * m) < 0.99)
    return -1;
  auto abstand = [&](const double* p) { return std::fabs((p[0] - c[0]) * vy - (p[1] - c[1]) * vx) / m; };
  if (abstand(a) > kVereint || abstand(b) > kVereint) return -1;
  const double t0 = ((c[0] - a[0]) * ux + (c[1] - a[1]) * uy) / l, t1 = ((d[0] - a[0]) * ux + (d[1] - a[1]) * uy) / l;
  const double ueber = std::min(l, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1));
  return ueber > dGeoEpsilon() ? ueber : -1;
}

// Whether the plan bounds of a-b and c-d lie farther apart than t: then the
// two neither overlap within the look-up's tolerance nor run along each
// other within kVereint (both ask for a point of one within that of the
// other).
bool planWeitAuseinander(const double* a, const double* b, const double* c, const double* d, double t) {
  return std::min(a[0], b[0]) > std::max(c[0], d[0]) + t || std::min(c[0], d[0]) > std::max(a[0], b[0]) + t ||
         std::min(a[1], b[1]) > std::max(c[1], d[1]) + t || std::min(c[1], d[1]) > std::max(a[1], b[1]) + t;
}
constexpr double kReichweite = kVereint > kUeberlappToleranz ? kVereint : kUeberlappToleranz;

// The candidate with the longest stretch so far.
struct Naechste {
  int32_t nummer = -1, kante = -1;
  double laenge = 0;
  void pruefen(double ueber, int32_t n, int32_t k = -1) {
    if (ueber > laenge) nummer = n, kante = k, laenge = ueber;
  }
};

// The first side (working contour first, then the courtyards' open rings)
// whose eaves segment at height z overlaps the edge a-b; -1 when none or on
// a failed access.
int32_t ersteSeiteUnter(const double* a, const double* b, double z, DACH_Struktur* dach,
                        int32_t* err) {
  Naechste naechste;
  for (int32_t s = 0; s < dach->AnzahlHilfskontur; ++s) {
    double c[3], d[3];
    *err = 0;
    if (!traufSegment(s, dach, z, c, d, err)) {
      if (*err) return -1;
      continue;
    }
    if (planWeitAuseinander(a, b, c, d, kReichweite)) continue;
    if (ueberlappen(a, b, c, d, kUeberlappToleranz)) return s;
    naechste.pruefen(vereintUeber(a, b, c, d), s);
  }
  int32_t erste = dach->AnzahlHilfskontur > 0 ? dach->AnzahlHilfskontur : 0;
  std::vector<double> x, y;
  for (int32_t r = 0; dach->Innenringe && r < dach->AnzahlInnenringe; ++r) {
    const DachInnenring& ring = dach->Innenringe[r];
    const int32_t m = ring.Seiten && ring.AnzahlSeiten > 0 ? ring.AnzahlSeiten : 0;
    if (hofTraufecken(dach, r, &x, &y))
      for (int32_t i = 0; i < m; ++i) {
        const size_t j = size_t(i + 1 == m ? 0 : i + 1);
        const double c[3] = {x[size_t(i)], y[size_t(i)], z}, d[3] = {x[j], y[j], z};
        if (planWeitAuseinander(a, b, c, d, kReichweite)) continue;
        if (ueberlappen(a, b, c, d, kUeberlappToleranz)) return erste + i;
        naechste.pruefen(vereintUeber(a, b, c, d), erste + i);
      }
    erste += m;
  }
  return naechste.nummer;
}

}  // namespace

bool traufSegment(int32_t s, DACH_Struktur* dach, double z, double* a, double* b,
                  int32_t* err) {
  if (s >= dach->AnzahlHilfskontur) {
    int32_t pos = 0, m = 0, hof = -1;
    std::vector<double> x, y;
    if (!pSeitenFeld(dach, s, &pos, &m, &hof) || !hofTraufecken(dach, hof, &x, &y)) return false;
    const size_t i = size_t(pos), j = size_t(pos + 1 == m ? 0 : pos + 1);
    a[0] = x[i], a[1] = y[i], a[2] = z;
    b[0] = x[j], b[1] = y[j], b[2] = z;
    return true;
  }
  const int32_t seiten = dach->AnzahlHilfskontur;
  if (s >= 0 && dach->Hilfskontur && seiten <= dach->BloeckeHilfskontur * DACH_BLOCK) {
    // A side of the working contour read in its table (the look-ups ask
    // this of every side for every edge, and the checked accessors below
    // took more time than the tests): what KonturNachbarn and
    // pDachkonturenZeiger give for a side the table holds.
    const Konturseite& k = dach->Hilfskontur[s];
    *err = 0;
    if (k.Index < 0) return false;
    const Konturseite& weiter = dach->Hilfskontur[s >= seiten - 1 ? 0 : s + 1];
    a[0] = k.X2, a[1] = k.Y2, a[2] = z;
    b[0] = weiter.X2, b[1] = weiter.Y2, b[2] = z;
    return true;
  }
  int32_t i = s, vor = 0, nach = 0;
  if (!KonturNachbarn(&i, &vor, &nach, dach, err) || *err) return false;
  Konturseite* k = pDachkonturenZeiger(s, dach, err);
  if (*err) return false;
  a[0] = k->X2;
  a[1] = k->Y2;
  a[2] = z;
  Konturseite* n = pDachkonturenZeiger(nach, dach, err);
  if (*err) return false;
  b[0] = n->X2;
  b[1] = n->Y2;
  b[2] = z;
  return true;
}

extern "C" {

void VektorAddieren(const double* a, const double* b, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] + b[k];
}

void VektorSubtrahieren(const double* a, const double* b, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

double dPunktAbstand3D(const double* a, const double* b) {
  double d[3];
  VektorSubtrahieren(a, b, d);
  return laenge(d);
}

double dEbenenNeigung3Punkte(const double* p0, const double* p1, const double* p2) {
  double u[3], v[3], n[3];
  VektorSubtrahieren(p1, p0, u);
  VektorSubtrahieren(p2, p1, v);
  normieren(u);
  normieren(v);
  VektorKreuzprodukt(u, v, n);
  if (laenge(n) <= dGeoEpsilon()) return DACH_WINKEL_UNBESTIMMT;
  return neigungAusNormale(n);
}

void NormaleRichtung(const double* n, double* richtung, int32_t* err) {
  *richtung = DACH_WINKEL_UNBESTIMMT;
  if (std::hypot(n[0], n[1]) < dGeoEpsilon()) {
    *err = 1;
    return;
  }
  *richtung = richtungImBereich(std::atan2(n[1], n[0]) * kGrad + 90.0);
}

void DachFlaecheTiefsterPunkt(int32_t flaeche, DACH_Struktur* dach, double* vor,
                              double* tief, double* nach, int32_t* err) {
  Dachflaeche* f = flaecheLesen(flaeche, dach, err);
  if (!f) return;
  *err = 1;
  const int32_t n = f->AnzahlKanten;
  if (n < 1) return;
  int32_t beste = -1;
  double bestesZ = 0;
  for (int32_t k = 0; k < n; ++k) {
    Dachkante e;
    double p[3];
    if (!kanteLesen(f->ErsteKante + k, dach, &e) || !punktLesen(e.Anfang, dach, p)) return;
    if (beste < 0 || p[2] < bestesZ) {
      beste = k;
      bestesZ = p[2];
    }
  }
  Dachkante l, davor;
  if (!kanteLesen(f->ErsteKante + beste, dach, &l) ||
      !kanteLesen(f->ErsteKante + (beste == 0 ? n - 1 : beste - 1), dach, &davor))
    return;
  if (!punktLesen(davor.Anfang, dach, vor) || !punktLesen(davor.Ende, dach, tief) ||
      !punktLesen(l.Ende, dach, nach))
    return;
  *err = 0;
}

int32_t bRingNormale(int32_t n, const double* xyz, double* normale) {
  normale[0] = normale[1] = normale[2] = 0;
  for (int32_t k = 0; k < n; ++k) {
    const double *p = xyz + 3 * k, *q = xyz + 3 * ((k + 1) % n);
    normale[0] += (p[1] - q[1]) * (p[2] + q[2]);
    normale[1] += (p[2] - q[2]) * (p[0] + q[0]);
    normale[2] += (p[0] - q[0]) * (p[1] + q[1]);
  }
  return normieren(normale) ? 1 : 0;
}

// The unit normal of a face's corner ring; false when the ring encloses no
// area.
static bool ringNormale(int32_t flaeche, DACH_Struktur* dach, double* n) {
  int32_t err = 0;
  Dachflaeche* f = flaecheLesen(flaeche, dach, &err);
  if (!f) return false;
  std::vector<double> xyz;
  for (int32_t k = 0; k < f->AnzahlKanten; ++k) {
    Dachkante e;
    double p[3];
    if (!kanteLesen(f->ErsteKante + k, dach, &e) || !punktLesen(e.Anfang, dach, p)) return false;
    xyz.insert(xyz.end(), p, p + 3);
  }
  return bRingNormale(f->AnzahlKanten, xyz.data(), n) != 0;
}

int32_t bDachFlaecheNormaleBerechnen(int32_t flaeche, DACH_Struktur* dach, double* normale,
                                     int32_t* err) {
  double a[3], b[3], c[3];
  DachFlaecheTiefsterPunkt(flaeche, dach, a, b, c, err);
  if (*err) {
    kq_message("Chyba!", 0, 0, "dAnalyse", __LINE__);
    return 0;
  }
  double u[3], v[3], n[3];
  VektorSubtrahieren(b, a, u);
  VektorSubtrahieren(c, b, v);
  if (!normieren(u) || !normieren(v)) return 0;
  VektorKreuzprodukt(u, v, n);
  // At a nearly straight lowest corner the two edges give no sound normal:
  // the whole ring's (Newell's sum) does, in the ring's own sense.
  if (laenge(n) < 0.05 && ringNormale(flaeche, dach, n)) {
    for (int k = 0; k < 3; ++k) normale[k] = n[k];
    return 1;
  }
  if (!normieren(n)) return 0;
  for (int k = 0; k < 3; ++k) normale[k] = n[k];
  return 1;
}

void DachFlaecheNormale(int32_t flaeche, DACH_Struktur* dach, double* out, int32_t* err) {
  Dachflaeche* f = flaecheLesen(flaeche, dach, err);
  if (!f) return;
  for (int k = 0; k < 3; ++k) out[k] = f->Normale[k];
}

double dDachFlaecheNeigung(int32_t flaeche, DACH_Struktur* dach, int32_t* err) {
  Dachflaeche* f = flaecheLesen(flaeche, dach, err);
  if (!f || laenge(f->Normale) <= dGeoEpsilon()) return DACH_WINKEL_UNBESTIMMT;
  return neigungAusNormale(f->Normale);
}

double dDachFlaecheNeigungWert(int32_t flaeche, DACH_Struktur* dach, int32_t* err) {
  Dachflaeche* f = flaecheLesen(flaeche, dach, err);
  return f ? f->Neigung : DACH_WINKEL_UNBESTIMMT;
}

void DachFlaecheRichtung(int32_t flaeche, DACH_Struktur* dach, double* richtung,
                         int32_t* err) {
  *richtung = DACH_WINKEL_UNBESTIMMT;
  Dachflaeche* f = flaecheLesen(flaeche, dach, err);
  if (!f) return;
  const double* n = f->Normale;
  double w = DACH_WINKEL_UNBESTIMMT;
  if (std::hypot(n[0], n[1]) >= dGeoEpsilon()) {
    w = std::atan2(n[1], n[0]) * kGrad + 90.0;
  } else {
    Dachkante e;
    double a[3], b[3];
    if (!kanteLesen(f->ErsteKante, dach, &e) || !punktLesen(e.Anfang, dach, a) ||
        !punktLesen(e.Ende, dach, b)) {
      *err = 1;
      return;
    }
    if (std::hypot(b[0] - a[0], b[1] - a[1]) < dGeoEpsilon()) return;
    w = std::atan2(b[1] - a[1], b[0] - a[0]) * kGrad;
  }
  *richtung = richtungImBereich(w);
}

int32_t bGeradeDachFlaecheSchnitt(const double* p, const double* q, int32_t flaeche,
                                  DACH_Struktur* dach, double* punkt) {
  int32_t err = 1;
  double a[3], b[3], c[3];
  DachFlaecheTiefsterPunkt(flaeche, dach, a, b, c, &err);
  if (err) return 0;
  double u[3], v[3], n[3], d[3], ap[3];
  VektorSubtrahieren(b, a, u);
  VektorSubtrahieren(c, a, v);
  VektorKreuzprodukt(u, v, n);
  VektorSubtrahieren(q, p, d);
  const double nd = dVektorSkalarprodukt(n, d);
  if (std::fabs(nd) <= dGeoEpsilon()) return 0;
  VektorSubtrahieren(a, p, ap);
  const double t = dVektorSkalarprodukt(n, ap) / nd;
  for (int k = 0; k < 3; ++k) punkt[k] = p[k] + t * d[k];
  return 1;
}

double dKantenLaenge(int32_t kante, DACH_Struktur* dach, int32_t* err) {
  Dachkante e;
  double a[3], b[3];
  if (!kanteLesen(kante, dach, &e) || !punktLesen(e.Anfang, dach, a) ||
      !punktLesen(e.Ende, dach, b)) {
    *err = 1;
    return 0.0;
  }
  *err = 0;
  return dPunktAbstand3D(a, b);
}

int32_t bKantenUeberlappen(int32_t e, int32_t f, DACH_Struktur* dach, double toleranz) {
  Dachkante ke, kf;
  double a[3], b[3], c[3], d[3];
  if (!kanteLesen(e, dach, &ke) || !kanteLesen(f, dach, &kf) ||
      !punktLesen(ke.Anfang, dach, a) || !punktLesen(ke.Ende, dach, b) ||
      !punktLesen(kf.Anfang, dach, c) || !punktLesen(kf.Ende, dach, d))
    return 0;
  return ueberlappen(a, b, c, d, toleranz);
}

int32_t bPolygoneSchneiden(const tPolyListe* a, const tPolyListe* b, double toleranz) {
  if (!a || !b || b->lAnzahl < 1 || !b->pPunkte) return 0;
  bool alleInnen = true, einerInnen = false;
  for (int32_t k = 0; k < b->lAnzahl; ++k) {
    const double p[2] = {b->pPunkte[k].dX, b->pPunkte[k].dY};
    if (bPunktImPolyInnern(p, a, toleranz))
      einerInnen = true;
    else
      alleInnen = false;
  }
  if (!alleInnen) return einerInnen ? 1 : 0;
  for (int32_t k = 0; k < a->lAnzahl; ++k) {
    const double p[2] = {a->pPunkte[k].dX, a->pPunkte[k].dY};
    if (bPunktInOderAufPoly(p, b, toleranz)) return 1;
  }
  return 0;
}

int32_t lKonturseiteUnterStrecke(const double* a, const double* b, double z, DACH_Struktur* dach,
                                 int32_t* err) {
  return ersteSeiteUnter(a, b, z, dach, err);
}

int32_t lKonturseiteUnterTraufe(int32_t kante, DACH_Struktur* dach, int32_t* err) {
  Dachkante e;
  double a[3], b[3];
  if (!kanteLesen(kante, dach, &e) || e.Typ != TRAUFE || !punktLesen(e.Anfang, dach, a) ||
      !punktLesen(e.Ende, dach, b))
    return -1;
  return ersteSeiteUnter(a, b, a[2], dach, err);
}

int32_t lKonturseiteUnterOrtgang(int32_t kante, DACH_Struktur* dach, int32_t* err) {
  Dachkante e;
  double a[3], b[3];
  if (!kanteLesen(kante, dach, &e) || e.Typ != ORTGANG || !punktLesen(e.Anfang, dach, a) ||
      !punktLesen(e.Ende, dach, b))
    return -1;
  a[2] = b[2] = 0;
  return ersteSeiteUnter(a, b, 0, dach, err);
}

int32_t lTraufeUeberKonturseite(int32_t modus, int32_t seite, DACH_Struktur* dach,
                                int32_t* kante, int32_t* err) {
  *kante = -1;
  // A courtyard's side is read where it is; the working contour's through
  // its accessor.
  Konturseite* k = seite >= dach->AnzahlHilfskontur ? pSeiteZeiger(seite, dach) : nullptr;
  if (!k) k = pDachkonturenZeiger(seite, dach, err);
  else *err = 0;
  if (*err || seite >= lSeitenAnzahl(dach) || k->AnzahlKnicke < 1 || !k->Knicke) {
    *err = 1;
    return -1;
  }
  const Knick& erster = k->Knicke[0];
  const bool kantenHoehe = modus != 0 && erster.Neigung < 90.0 + dGeoEpsilon();
  double c[3], d[3];
  if (!traufSegment(seite, dach, erster.Hoehe, c, d, err)) return -1;
  DachGeometrie* g = dach->Eindeckung;
  Naechste naechste;
  for (int32_t fi = 0; fi < g->AnzahlFlaechen; ++fi) {
    const Dachflaeche& f = g->Flaechen[fi];
    if (f.Typ != EINDECKUNG) continue;
    for (int32_t j = 0; j < f.AnzahlKanten; ++j) {
      // Only eaves edges are read (a side has one face or a few, and each
      // face one eaves edge), and only those whose plan bounds come within
      // reach of the side's: a search per side over every edge of the roof
      // grew with the square of the sides.
      const int32_t ki = f.ErsteKante + j;
      if (ki < 0 || ki >= g->AnzahlKanten) {
        *err = 1;
        return -1;
      }
      const Dachkante& e = g->Kanten[ki];
      if (e.Typ != TRAUFE) continue;
      if (e.Anfang < 0 || e.Anfang >= g->AnzahlPunkte || e.Ende < 0 || e.Ende >= g->AnzahlPunkte) {
        *err = 1;
        return -1;
      }
      const Dachpunkt &pa = g->Punkte[e.Anfang], &pb = g->Punkte[e.Ende];
      double a[3] = {pa.X, pa.Y, pa.Z}, b[3] = {pb.X, pb.Y, pb.Z};
      if (planWeitAuseinander(a, b, c, d, kReichweite)) continue;
      if (kantenHoehe) c[2] = d[2] = a[2];
      if (ueberlappen(a, b, c, d, kUeberlappToleranz)) {
        *kante = f.ErsteKante + j;
        return fi;
      }
      if (std::fabs(a[2] - c[2]) <= kVereint) naechste.pruefen(vereintUeber(a, b, c, d), fi, f.ErsteKante + j);
    }
  }
  // None within the tolerance: the eaves edge that joined corners turned off
  // the side's line (see above).
  *kante = naechste.kante;
  return naechste.nummer;
}

int32_t bSeitenTraufecke(int32_t seite, DACH_Struktur* dach, double* x, double* y) {
  if (seite < 0) return 0;
  if (seite < dach->AnzahlHilfskontur) {
    if (!dach->Hilfskontur) return 0;
    *x = dach->Hilfskontur[seite].X2;
    *y = dach->Hilfskontur[seite].Y2;
    return 1;
  }
  int32_t pos = 0, m = 0, hof = -1;
  std::vector<double> ex, ey;
  if (!pSeitenFeld(dach, seite, &pos, &m, &hof) || !hofTraufecken(dach, hof, &ex, &ey)) return 0;
  *x = ex[size_t(pos)];
  *y = ey[size_t(pos)];
  return 1;
}

}  // extern "C"
