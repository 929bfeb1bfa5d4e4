// Purlins: ridge purlins under the ridges, wall plates along the ground plan
// under the eaves, middle purlins along the faces at given heights with
// their corners joined, and the purlin ends fitted into the ground plan.
// All purlins are horizontal; their stored z is their underside.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

// Works out where horizontal beams lie under the roof faces and appends them to the beam table of
// the roof structure. A laying routine derives the underside height from the roof plane, gets a
// plan line from a ridge, a contour side or a face cut at a given height, and hands it to
// pfetteAnhaengen. Later steps read that table back: a middle purlin gives way to a wall plate
// already recorded for its face, corner joining collects the middle purlins of one height, and end
// fitting treats the beams present when it runs. So wall plates must come before middle purlins,
// and end fitting last. Failures travel through *err, which stops the loops.
constexpr const char* kQuelle = "HlzPfett";
using holz::kGrad;
using holz::rad;

// A straight piece in plan: start point, length and direction in degrees. It carries no height,
// because the pieces cut from one line share the z that the caller computes.
struct Stueck {
  double x, y, laenge, richtung;
};

void pfetteAnhaengen(DACH_Struktur* d, int32_t art, int32_t flaeche, double x, double y, double z,
                     double laenge, double richtung, double breite, double hoehe, int32_t* err) {
  // Starts as failed, so a call that leaves it untouched counts as an error.
  int32_t fehler = 1;
  // The count doubles as the index of the next free slot. It is raised only after the fields are
  // set, so a failed request leaves the table's count as it was.
  Dachbalken* roh = pDachBalkenZeiger(d->AnzahlBalken, d, &fehler);
  if (!roh || fehler) {
    *err = 1;
    return;
  }
  DACH_Balken b(roh);
  b.endenLeeren();
  b.lArt(art);
  b.lFlaeche(flaeche);
  const double a[3] = {x, y, z};
  // Both ends share z, so the plan length is also the true length. From (100, 50) with length 400
  // and direction 90 the end is (100, 450).
  const double e[3] = {x + laenge * std::cos(rad(richtung)), y + laenge * std::sin(rad(richtung)), z};
  b.setzeAnfang(a);
  b.setzeEnde(e);
  b.fLaenge(laenge);
  b.fRichtung(richtung);
  b.fNeigung(0);
  b.fDrehung(0);
  b.fBreite(breite);
  b.fHoehe(hoehe);
  ++d->AnzahlBalken;
}

// The outlines of face f's partial faces as further lists.
void VerfallungsflaechenAlsLoecher(int32_t f, DACH_Struktur* d, std::vector<holz::Liste>& listen,
                                   int32_t* err) {
  for (int32_t i = 0; i < holz::anzahlFlaechen(d); ++i) {
    const Dachflaeche& t = d->Eindeckung->Flaechen[i];
    if (i == f || t.Typ != OEFFNUNG_KONSTRUKTION || !t.Gueltig || t.Vater != f) continue;
    holz::Liste l;
    // At least one point is requested even for a face without edges; the point count set below is
    // then 0.
    if (!l.anlegen(std::max(t.AnzahlKanten, 1))) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return;
    }
    l.l.lAnzahl = t.AnzahlKanten;
    for (int32_t k = 0; k < t.AnzahlKanten; ++k) {
      Dachkante* e = holz::kante(t.ErsteKante + k, d, err);
      double p[3];
      // Leaving here drops the outline being built, while those finished earlier stay in the list;
      // the caller has to look at *err.
      if (!e || !holz::punkt(e->Anfang, d, p, err)) return;
      l.l.pPunkte[k].dX = p[0];
      l.l.pPunkte[k].dY = p[1];
    }
    listen.push_back(std::move(l));
  }
}

// Tells whether two parallel stretches overlap along their direction; the sideways distance is not
// looked at. Both directions have to be tried: with p-q from 0 to 10 and a-e from 2 to 8, the feet
// of p and q fall outside a-e, and only a and e land inside p-q.
int32_t bStreckenUeberdecken(const double* p, const double* q, const double* a, const double* e,
                             double t) {
  auto fuss = [&](const double* x, const double* s1, const double* s2) {
    double fx, fy, dist;
    int innen = 0;
    LotAufStrecke2D(&x[0], &x[1], &s1[0], &s1[1], &s2[0], &s2[1], &t, &fx, &fy, &dist, &innen);
    return innen != 0;
  };
  return fuss(p, a, e) || fuss(q, a, e) || fuss(a, p, q) || fuss(e, p, q);
}

// Finds the contour sides met by the endless line through S and E: j1 with its crossing X1 nearest
// to S, and j2 with X2 nearest to E. It returns 0 if either is missing, and X2 is then unset.
int32_t bKonturSeitenSchnitt(const double* S, const double* E, const tPolyListe* k,
                             int32_t* j1, int32_t* j2, double* X1, double* X2) {
  const double eps = dGeoEpsilon();
  const int32_t n = k->lAnzahl;
  auto kreuzung = [&](int32_t j, double* x) {
    const tPolyPunkt &a = k->pPunkte[j], &b = k->pPunkte[(j + 1) % n];
    // The second test limits the crossing to the contour side but not to S-E, so crossings beyond
    // the ends of the piece count as well.
    return bGeradenSchnittpunkt2D(S[0], S[1], E[0], E[1], a.dX, a.dY, b.dX, b.dY, &x[0], &x[1], eps) &&
           bPunktAufStrecke2D(x[0], x[1], a.dX, a.dY, b.dX, b.dY, eps);
  };
  *j1 = *j2 = -1;
  double best = 1e300;
  for (int32_t j = n - 1; j >= 0; --j) {
    double x[2];
    if (!kreuzung(j, x)) continue;
    const double dd = dPunktAbstand2D(x, S);
    // A new side must be closer by more than eps, and the loop runs downwards, so at a shared
    // corner the higher index wins: if sides 2 and 3 meet on the line, j1 becomes 3.
    if (dd < best - eps) {
      best = dd;
      *j1 = j;
      X1[0] = x[0], X1[1] = x[1];
    }
  }
  if (*j1 < 0) return 0;
  best = 1e300;
  for (int32_t j = n - 1; j >= 0; --j) {
    double x[2];
    // The 0.1 distance keeps the second side of the corner at X1 from being taken as the far
    // crossing.
    if (j == *j1 || !kreuzung(j, x) || dPunktAbstand2D(x, X1) <= 0.1) continue;
    const double dd = dPunktAbstand2D(x, E);
    if (dd < best - eps) {
      best = dd;
      *j2 = j;
      X2[0] = x[0], X2[1] = x[1];
    }
  }
  return *j2 >= 0;
}

// Corrects the ends of a wall plate piece laid along contour side i. Normally its line leaves the
// contour through the two neighbouring sides. Where another side is met first, the end is moved to
// the foot of the side's own corner on the line, provided that corner lies in the face outline and
// the end does not sit on the rim of a hole.
void bFusspfettenEndenAnpassen(int32_t i, const std::vector<tPolyListe*>& listen,
                               const tPolyListe* kontur, Stueck& s, double t) {
  const int32_t n = kontur->lAnzahl;
  const int32_t next = (i + 1) % n, prev = (i + n - 1) % n;
  const double c = std::cos(rad(s.richtung)), sn = std::sin(rad(s.richtung));
  double S[2] = {s.x, s.y}, E[2] = {s.x + s.laenge * c, s.y + s.laenge * sn};
  int32_t j1, j2;
  double X1[2], X2[2];
  if (!bKonturSeitenSchnitt(S, E, kontur, &j1, &j2, X1, X2)) return;
  auto aufLochrand = [&](const double* p) {
    // Entry 0 is the face outline itself, so the holes begin at 1.
    for (size_t k = 1; k < listen.size(); ++k)
      if (bPunktAufPolyRand(p, listen[k], t)) return true;
    return false;
  };
  auto fuss = [&](const tPolyPunkt& p, double* f) {
    // Projects the corner onto the piece's line. With direction 0 and S = (10, 5), the corner (30,
    // 9) gives u = 20 and the foot (30, 5). S is captured by reference, but moving it along the
    // line does not change the foot.
    const double u = (p.dX - S[0]) * c + (p.dY - S[1]) * sn;
    f[0] = S[0] + u * c;
    f[1] = S[1] + u * sn;
  };
  bool endeAnpassen = true;
  const tPolyPunkt &Ci = kontur->pPunkte[i], &Cn = kontur->pPunkte[next];
  const double ci[2] = {Ci.dX, Ci.dY}, cn[2] = {Cn.dX, Cn.dY};
  if (j1 != prev && !aufLochrand(S) && bPunktInPolyListe(ci, listen[0], t)) {
    double f[2];
    fuss(Ci, f);
    S[0] = f[0], S[1] = f[1];
    s.x = S[0];
    s.y = S[1];
    s.laenge = dPunktAbstand2D(S, E);
    // A remainder shorter than 1.0 keeps its end as it is.
    if (s.laenge < 1.0) endeAnpassen = false;
  }
  if (endeAnpassen && j2 != next && !aufLochrand(E) && bPunktInPolyListe(cn, listen[0], t)) {
    double f[2];
    fuss(Cn, f);
    // S may already be the moved start, so the start has to be settled before this length is
    // taken.
    s.laenge = dPunktAbstand2D(S, f);
  }
}

// Pieces of the line through (x, y) in direction r inside an outline.
std::vector<Stueck> PfettenLinienSchnitt(double x, double y, double r, const tPolyListe* u) {
  std::vector<Stueck> stuecke;
  const int32_t n = u->lAnzahl;
  if (n < 3) return stuecke;
  const double eps = dGeoEpsilon();
  const double c = std::cos(rad(r)), s = std::sin(rad(r));
  struct K {
    double x, y, t;
  };
  std::vector<K> k;
  for (int32_t j = n - 1; j >= 0; --j) {
    const tPolyPunkt &a = u->pPunkte[j], &b = u->pPunkte[(j + 1) % n];
    double px, py;
    if (!bGeradenSchnittpunkt2D(x, y, x + 100 * c, y + 100 * s, a.dX, a.dY, b.dX, b.dY, &px, &py,
                                0.001) ||
        !bPunktAufStrecke2D(px, py, a.dX, a.dY, b.dX, b.dY, 0.001))
      continue;
    // t is the position along the direction r. It is not measured from (x, y), so only differences
    // between values mean something.
    k.push_back({px, py, px * c + py * s});
  }
  for (size_t i = 0; i < k.size(); ++i)
    for (size_t j = i + 1; j < k.size(); ++j)
      if (k[j].t + eps < k[i].t) std::swap(k[i], k[j]);
  std::vector<K> m;
  // A line through a corner hits both adjoining sides. Without merging such twins the pairing
  // below would slip: 0, 0, 500 must become 0, 500.
  for (const K& q : k)
    if (m.empty() || std::fabs(q.t - m.back().t) >= 0.001) m.push_back(q);
  // Crossings alternate between entering and leaving, so they are taken in pairs: 0, 200, 300, 500
  // gives the pieces 0-200 and 300-500. An odd last crossing is dropped.
  for (size_t p = 0; p + 1 < m.size(); p += 2) {
    const K &a = m[p], &b = m[p + 1];
    // atan2 yields -180 to 180 while r may run up to 360: for r = 270 this is -90, and the
    // difference of 360 must count as the same direction.
    const double w = std::atan2(b.y - a.y, b.x - a.x) * kGrad;
    Stueck st{a.x, a.y, std::hypot(b.x - a.x, b.y - a.y), w};
    // Along the line: a piece the other way round starts at its far end.
    if (std::fabs(w - r) >= 0.001 && std::fabs(std::fabs(w - r) - 360) >= 0.001) {
      st.x = b.x;
      st.y = b.y;
    }
    st.richtung = r;
    stuecke.push_back(st);
  }
  return stuecke;
}

}  // namespace

extern "C" {

// Lays one purlin along the full length of each ridge between two sloped faces, reading the
// ridge's end points directly instead of cutting a face.
void FirstpfettenAutomatischVerlegen(DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  if (e.bMitFirstpfetten() != 1) return;
  for (int32_t i = 0; i < holz::anzahlKanten(d); ++i) {
    const Dachkante k = d->Eindeckung->Kanten[i];
    if (k.Typ != FIRST || k.Flaeche < 0) continue;
    Dachflaeche* f1 = holz::flaeche(k.Flaeche, d, err);
    if (!f1) return;
    if (f1->Typ != EINDECKUNG || f1->Modus == 2) continue;
    // An invalid ridge (no second face, no slope, too short) is passed over;
    // the ridges after it still get their purlins.
    if (f1->Neigung > 499 || k.Nachbar < 0) continue;
    Dachflaeche* f2 = holz::flaeche(k.Nachbar, d, err);
    if (!f2) return;
    if (f2->Neigung > 499) continue;
    double a[3], b[3];
    if (!holz::punkt(k.Anfang, d, a, err) || !holz::punkt(k.Ende, d, b, err)) return;
    const double L = dPunktAbstand3D(a, b);
    if (L < 20.0) continue;
    // The steeper slope gives the larger deductions below, so the purlin stays under the rafters
    // of both faces.
    const double s = std::max(f1->Neigung, f2->Neigung);
    // From the ridge height go the rafter thickness less 3, measured vertically, then the purlin's
    // height, then the fall of the slope over half its width. Ridge 500, slope 45, rafter 16,
    // purlin 14 wide and 20 high: 500 - 18.38 - 20 - 7 = 454.62.
    const double z = a[2] - (e.dSparrenDicke() - 3.0) / std::cos(rad(s)) - e.dFirstpfetteDicke() -
                     std::tan(rad(s)) * e.dFirstpfetteBreite() / 2;
    const double r = std::atan2(b[1] - a[1], b[0] - a[0]) * kGrad;
#ifdef ROOFGEN_OLDER
    const int32_t flaeche = k.Flaeche;  // the purlin belongs to the ridge's first face
#else
    // A ridge lies between two faces, so the purlin is tied to neither.
    const int32_t flaeche = -1;
#endif
    pfetteAnhaengen(d, BALKEN_FIRSTPFETTE, flaeche, a[0], a[1], z, L, r, e.dFirstpfetteBreite(),
                    e.dFirstpfetteDicke(), err);
    if (*err) return;
  }
}

// Lays wall plates along one contour side, under the faces that run parallel to it and contain its
// midpoint. The face is cut along the side's line, so a hole can split the plate into several
// pieces.
void FusspfetteAnSeiteVerlegen(int32_t seite, const tPolyListe* kontur, DACH_Struktur* d,
                               int32_t* err) {
  const HolzEinstellungen e(d);
  const double eps = dGeoEpsilon();
  const int32_t n = kontur->lAnzahl;
  if (n < 2 || seite < 0 || seite >= n) return;
  const tPolyPunkt &P = kontur->pPunkte[seite], &Q = kontur->pPunkte[(seite + 1) % n];
  double r = std::atan2(Q.dY - P.dY, Q.dX - P.dX) * kGrad;
  // Brings the angle into the range from 0 to 360, so -90 becomes 270, and values within eps of
  // zero become exactly 0.
  if (r < -eps) r += 360;
  if (std::fabs(r) <= eps) r = 0;
  const double M[2] = {(P.dX + Q.dX) / 2, (P.dY + Q.dY) / 2};
  const double p[2] = {P.dX, P.dY}, q[2] = {Q.dX, Q.dY};
  for (int32_t f = 0; f < holz::anzahlFlaechen(d); ++f) {
    const Dachflaeche fl = d->Eindeckung->Flaechen[f];
    if (fl.Typ != EINDECKUNG || fl.Modus == 2) continue;
    double w;
    DachFlaecheRichtung(f, d, &w, err);
    if (*err) return;
    // Opposite directions count as parallel too: a side at 90 matches faces at 90 and 270.
    if (std::fabs(w - r) > 0.001 && std::fabs(std::fabs(w - r) - 180) > 0.001) continue;
    holz::Liste umriss;
    DachFlaecheAlsPolyListe(f, d, &umriss.l, err);
    if (*err) return;
    if (!bPunktInOderAufPoly(M, &umriss.l, eps)) continue;
    std::vector<holz::Liste> loecher;
    if (d->Gauben && d->Gauben->Anzahl > 0) {
      VerfallungsflaechenAlsLoecher(f, d, loecher, err);
      if (*err) {
        kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
        return;
      }
    }
    // The outline must come first, since bFusspfettenEndenAnpassen takes entry 0 as the face and
    // the rest as holes. The pointers refer into loecher, which must not grow from here on.
    std::vector<tPolyListe*> listen{&umriss.l};
    int32_t ecken = umriss.l.lAnzahl;
    for (holz::Liste& l : loecher) {
      listen.push_back(&l.l);
      ecken += l.l.lAnzahl;
    }
    // A piece needs two crossings, so half the corner count bounds the pieces, with two spare: a
    // four-cornered face with a four-cornered hole gets 6 slots.
    std::vector<tPolarStrecke> roh(size_t(ecken / 2 + 2));
    int32_t anzahl = 0;
    tPolarStrecke* z = roh.data();
    PolyListenLinienSchnitte(M[0], M[1], r, int32_t(listen.size()), listen.data(),
                             e.dSparrenBreite(), &anzahl, &z);
    double hoehe;
    if (!holz::ebenenHoehe(f, d, M[0], M[1], &hoehe)) continue;
    const double s = fl.Neigung;
    // Same deduction as for the ridge purlin, but from the plane's height at the side's midpoint.
    // The line runs parallel to the eaves, so that height holds along its length.
    const double zU = hoehe - (e.dSparrenDicke() - 3.0) / std::cos(rad(s)) - e.dFusspfetteDicke() -
                      e.dFusspfetteBreite() / 2 * std::tan(rad(s));
    for (int32_t i = 0; i < anzahl; ++i) {
      const tPolarStrecke& t = roh[size_t(i)];
      Stueck st{t.dX, t.dY, t.dLaenge, t.dWinkel};
      const double E[2] = {st.x + st.laenge * std::cos(rad(st.richtung)),
                           st.y + st.laenge * std::sin(rad(st.richtung))};
      const double S[2] = {st.x, st.y};
      if (loecher.size() > 0) {
        // A piece whose middle lies in an opening would cross it, so it is left out.
        const double mitte[2] = {(S[0] + E[0]) / 2, (S[1] + E[1]) / 2};
        bool imLoch = false;
        for (holz::Liste& l : loecher) imLoch = imLoch || bPunktInOderAufPoly(mitte, &l.l, eps);
        if (imLoch) continue;
      }
      // If the line cuts the face more than once, pieces beyond this side turn up too; only those
      // overlapping the side are laid. A single piece is taken without this test.
      if (anzahl > 1 && !bStreckenUeberdecken(p, q, S, E, 0.001)) continue;
      bFusspfettenEndenAnpassen(seite, listen, kontur, st, 0.001);
      pfetteAnhaengen(d, BALKEN_FUSSPFETTE, f, st.x, st.y, zU, st.laenge, st.richtung,
                      e.dFusspfetteBreite(), e.dFusspfetteDicke(), err);
      if (*err) return;
    }
  }
}

void FusspfettenEntlangKontur(const tPolyListe* kontur, DACH_Struktur* d, int32_t* err) {
  for (int32_t i = 0; i < kontur->lAnzahl && !*err; ++i) FusspfetteAnSeiteVerlegen(i, kontur, d, err);
}

void FusspfettenAutomatischVerlegen(DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  if (e.bMitFusspfetten() != 1) return;
  holz::Liste kontur, innen;
  if (!holz::konturListe(d, &kontur.l, kQuelle, __LINE__) || !innen.anlegen(kontur.l.lAnzahl)) {
    *err = 1;
    return;
  }
  if (kontur.l.lAnzahl < 3) return;
  int32_t status = 1;
  // The plates are laid along the shifted contour, so the offset places their axes: a width of 14
  // gives -(7 + 5) = -12.
  PolyListeGleichmaessigVersetzen(&kontur.l, &innen.l, -(e.dFusspfetteBreite() / 2 + 5.0), &status);
  if (status != 0) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  FusspfettenEntlangKontur(&innen.l, d, err);
}

// Lays middle purlins with underside H on one face. It finds a point of the face at the matching
// height and cuts the outline along the eaves direction through it; faces that do not reach this
// height are left without an error.
void MittelpfetteAufFlaecheVerlegen(int32_t f, double H, const tPolyListe*, DACH_Struktur* d,
                                    int32_t* err) {
  const HolzEinstellungen e(d);
  const double eps = dGeoEpsilon();
  Dachflaeche* fl = holz::flaeche(f, d, err);
  if (!fl || fl->Typ != EINDECKUNG || fl->Modus == 2 || fl->Neigung > 499) return;
  const double s = fl->Neigung;
  // Turns the wall plate formula round to get the height of the roof plane above the purlin's
  // axis. H 300, slope 45, rafter 16, purlin 14 wide and 20 high: 300 + 20 + 18.38 + 7 = 345.38.
  const double Zt = H + e.dMittelpfetteDicke() + (e.dSparrenDicke() - 3.0) / std::cos(rad(s)) +
                    std::tan(rad(s)) * e.dMittelpfetteBreite() / 2;
  double zmin = 1e300, zmax = -1e300;
  bool bruch = false;
  std::vector<std::array<double, 3>> a, b;
  for (int32_t k = 0; k < fl->AnzahlKanten; ++k) {
    Dachkante* ke = holz::kante(fl->ErsteKante + k, d, err);
    std::array<double, 3> p{}, q{};
    if (!ke || !holz::punkt(ke->Anfang, d, p.data(), err) || !holz::punkt(ke->Ende, d, q.data(), err))
      return;
    if (std::abs(ke->Typ) == DACHBRUCH) bruch = true;
    zmin = std::min(zmin, p[2]);
    zmax = std::max(zmax, p[2]);
    a.push_back(p);
    b.push_back(q);
  }
  if (Zt < zmin - eps) return;
  // The line must stay 30 below the face's top, unless the face has a slope break edge. With Zt =
  // 345.38 and a top at 370 the limit is 340, so nothing is laid without such an edge.
  if (bruch ? Zt > zmax - eps : Zt > zmax - 30 - eps) return;
  const double ebeneP[3] = {0, 0, Zt}, ebeneN[3] = {0, 0, 1};
  double X[3];
  bool gefunden = false;
  // The first edge that passes through the height Zt supplies the point X; one such point is
  // enough, because the direction is known.
  for (size_t k = 0; k < a.size() && !gefunden; ++k) {
    if (!bGeradeEbeneSchnittpunkt(a[k].data(), b[k].data(), ebeneP, ebeneN, X)) continue;
    gefunden = bLotInStrecke3D(X, a[k].data(), b[k].data(), &eps) != 0;
  }
  if (!gefunden) return;
  double richtung;
  DachFlaecheRichtung(f, d, &richtung, err);
  if (*err) return;
  holz::Liste umriss;
  DachFlaecheAlsPolyListe(f, d, &umriss.l, err);
  if (*err) return;
  for (const Stueck& st : PfettenLinienSchnitt(X[0], X[1], richtung, &umriss.l)) {
    if (st.laenge < e.dMinPfettenlaenge() - eps) continue;
    const double S[2] = {st.x, st.y};
    const double E[2] = {st.x + st.laenge * std::cos(rad(st.richtung)),
                         st.y + st.laenge * std::sin(rad(st.richtung))};
    bool auslassen = false;
    // The first wall plate of this face whose middle projects onto the piece decides. If H is less
    // than 20 above its underside the piece is dropped: a plate at 290 rules out H = 300. Plates
    // laid later would go unnoticed.
    for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
      DACH_Balken w(&d->Balken[i]);
      if (w.lArt() != BALKEN_FUSSPFETTE || w.lFlaeche() != f) continue;
      double wa[3], we[3];
      w.anfang(wa);
      w.ende(we);
      const double mx = (wa[0] + we[0]) / 2, my = (wa[1] + we[1]) / 2;
      double fx, fy, dist;
      int innen = 0;
      LotAufStrecke2D(&mx, &my, &S[0], &S[1], &E[0], &E[1], &eps, &fx, &fy, &dist, &innen);
      if (!innen) continue;
      auslassen = H - wa[2] < 20.0;
      break;
    }
    if (auslassen) continue;
    pfetteAnhaengen(d, BALKEN_MITTELPFETTE, f, st.x, st.y, H, st.laenge, st.richtung,
                    e.dMittelpfetteBreite(), e.dMittelpfetteDicke(), err);
    if (*err) return;
  }
}

// Closes the gaps between middle purlins of one height by moving two nearby ends to the point
// where their lines cross. This can lengthen or shorten either purlin.
void MittelpfettenEckenVerbinden(double H, DACH_Struktur* d, int32_t*) {
  // Less than half the minimum length, so both ends of a purlin of at least that length cannot lie
  // within reach of the same point. With a minimum of 100, gaps below 49 are joined.
  const double grenze = 0.49 * HolzEinstellungen(d).dMinPfettenlaenge();
  std::vector<int32_t> pf;
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b(&d->Balken[i]);
    double a[3];
    b.anfang(a);
    if (b.lArt() == BALKEN_MITTELPFETTE && std::fabs(a[2] - H) <= 0.001) pf.push_back(i);
  }
  for (size_t i = 0; i < pf.size(); ++i)
    for (size_t j = i + 1; j < pf.size(); ++j)
      for (int ea = 0; ea < 2; ++ea)
        for (int eb = 0; eb < 2; ++eb) {
          // The ends are read afresh for each combination, as an earlier join may have moved them.
          DACH_Balken a(&d->Balken[pf[i]]), b(&d->Balken[pf[j]]);
          double a0[3], a1[3], b0[3], b1[3];
          a.anfang(a0);
          a.ende(a1);
          b.anfang(b0);
          b.ende(b1);
          double* pa = ea == 0 ? a0 : a1;
          double* pb = eb == 0 ? b0 : b1;
          const double dd = std::hypot(pa[0] - pb[0], pa[1] - pb[1]);
          // Ends within 0.01 of each other already meet and are left alone.
          if (dd >= grenze || dd <= 0.01) continue;
          double x, y;
          if (!bGeradenSchnittpunkt2D(a0[0], a0[1], a1[0], a1[1], b0[0], b0[1], b1[0], b1[1], &x, &y,
                                      dGeoEpsilon()))
            continue;
          // pa and pb point into the arrays read above, so this changes the chosen ends there. z
          // stays, and as the ends move along their own lines the stored direction is not
          // rewritten.
          pa[0] = pb[0] = x;
          pa[1] = pb[1] = y;
          a.setzeAnfang(a0);
          a.setzeEnde(a1);
          b.setzeAnfang(b0);
          b.setzeEnde(b1);
          a.fLaenge(std::hypot(a1[0] - a0[0], a1[1] - a0[1]));
          b.fLaenge(std::hypot(b1[0] - b0[0], b1[1] - b0[1]));
        }
}

void MittelpfettenAutomatischVerlegen(DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  if (e.bMitMittelpfetten() != 1) return;
  holz::Liste kontur;
  if (!holz::konturListe(d, &kontur.l, kQuelle, __LINE__)) {
    *err = 1;
    return;
  }
  // Up to two heights are handled, and one below 0.001 counts as not set. The corners are joined
  // only after the loop over the faces, because the partner purlin may belong to a later face.
  for (double H : {e.dMittelpfetteHoeheUK(), e.dMittelpfetteHoeheUK2()}) {
    if (H < 0.001) continue;
    for (int32_t f = 0; f < holz::anzahlFlaechen(d); ++f) {
      MittelpfetteAufFlaecheVerlegen(f, H, &kontur.l, d, err);
      if (*err) return;
    }
    MittelpfettenEckenVerbinden(H, d, err);
#ifdef ROOFGEN_OLDER
    // A failed corner join ends the middle purlins.
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return;
    }
#endif
  }
}

// Fits the ends of the three purlin kinds into the ground plan and records in bPfettenUeberstand
// whether a purlin reported a nonzero status. That flag is cleared first, so it reflects this run
// alone.
void PfettenkoepfeAnDenGiebeseitenAbschneiden(DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  bPfettenUeberstand(d) = 0;
  holz::Liste kontur;
  if (!holz::konturListe(d, &kontur.l, kQuelle, __LINE__)) {
    *err = 1;
    return;
  }
  const bool sichtbar = e.bPfettenkoepfeSichtbar() == 1;
  // With visible heads the limit follows from the first rafter: distance 10 and width 8 give 10 +
  // 8 + 2 = 20. Otherwise the largest free overhang applies.
  const double D = sichtbar ? e.dAbstandErsterSparren() + e.dSparrenBreite() + 2.0
                            : e.dMaxUeberstandFreitragend();
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b(&d->Balken[i]);
    if (b.lArt() != BALKEN_FIRSTPFETTE && b.lArt() != BALKEN_FUSSPFETTE &&
        b.lArt() != BALKEN_MITTELPFETTE)
      continue;
    double a[3], z[3];
    b.anfang(a);
    b.ende(z);
    // Only plan coordinates go into the fitting, narrowed to float; the heights remain in a[2] and
    // z[2] and are written back unchanged.
    tPfettenEnden p{float(a[0]), float(a[1]), float(z[0]), float(z[1]), b.fLaenge(), b.fRichtung()};
    int32_t status = 0;
    PfetteInKonturEinpassen(D, &kontur.l, &p, &status);
    a[0] = p.fAnfangX, a[1] = p.fAnfangY, z[0] = p.fEndeX, z[1] = p.fEndeY;
    b.setzeAnfang(a);
    b.setzeEnde(z);
    b.fLaenge(p.fLaenge);
    if (!sichtbar && status != 0) bPfettenUeberstand(d) = 1;
  }
}

}  // extern "C"
