// Rafter trimming at roof openings: every opening becomes a box in its
// face's frame; the rafters through it are cut, trimmers are laid below and
// above it between the neighbouring rafters (or hips and valleys) and
// fillers along its sides.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "HlzAusw";
using holz::kGrad;
using holz::rad;
using V3 = std::array<double, 3>;

// The frame of a face: x along the eaves, y up the face, z across it.
struct Rahmen {
  // The three axes are unit vectors at right angles to one another, so plain dot products turn
  // world points into frame points and the weighted sum of the axes turns them back. The origin
  // stays the world origin, so the points of one face all share the same z.
  V3 ex{}, ey{}, ez{};
  bool gut = false;
  Rahmen() = default;
  // Both angles are in degrees. Direction 0 and slope 30 give ex = (1, 0, 0), ey = (0, 0.866, 0.5)
  // and ez = (0, -0.5, 0.866), the upward normal of the face.
  Rahmen(double d, double s) {
    const double cd = std::cos(rad(d)), sd = std::sin(rad(d));
    const double cs = std::cos(rad(s)), ss = std::sin(rad(s));
    ex = {cd, sd, 0};
    ey = {-sd * cs, cd * cs, ss};
    ez = {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]};
    gut = std::isfinite(d) && std::isfinite(s);
  }
  V3 lokal(const double* p) const {
    auto dot = [&](const V3& a) { return a[0] * p[0] + a[1] * p[1] + a[2] * p[2]; };
    return {dot(ex), dot(ey), dot(ez)};
  }
  // Inverse of lokal: since the axes are orthonormal, no matrix has to be inverted.
  V3 welt(const V3& q) const {
    V3 r;
    for (int k = 0; k < 3; ++k) r[size_t(k)] = q[0] * ex[size_t(k)] + q[1] * ey[size_t(k)] + q[2] * ez[size_t(k)];
    return r;
  }
};

// A box in the frame of flaeche; its min and max mean nothing in another face's frame. weg marks a
// box that another one has absorbed.
struct Kiste {
  V3 min, max;
  int32_t flaeche;
  bool weg = false;
};

// Returns false without necessarily setting *err, so callers pass a local error variable and just
// skip the face or opening. A direction or slope above 499 is rejected, as are non-finite angles.
bool rahmenVon(int32_t f, DACH_Struktur* d, Rahmen* r, double* neigung, int32_t* err) {
  Dachflaeche* fl = holz::flaeche(f, d, err);
  if (!fl) return false;
  double richtung;
  DachFlaecheRichtung(f, d, &richtung, err);
  if (*err || richtung > 499 || fl->Neigung > 499) return false;
  *r = Rahmen(richtung, fl->Neigung);
  *neigung = fl->Neigung;
  return r->gut;
}

// Asks only whether a corner of B lies in A, enlarged by rand on each side, so the answer depends
// on the order: a small B inside a large A gives 1, the reverse gives 0. The caller therefore asks
// both ways. z is ignored.
int32_t bRechteckeBeruehren(const V3& minA, const V3& maxA, const V3& minB, const V3& maxB,
                            double rand) {
  for (double x : {minB[0], maxB[0]})
    for (double y : {minB[1], maxB[1]})
      if (x >= minA[0] - rand && x <= maxA[0] + rand && y >= minA[1] - rand && y <= maxA[1] + rand)
        return 1;
  return 0;
}

// Joins boxes of one face that touch or lie up to 1.0 apart. With equal y ranges, x 0..100 and
// 100.5..200 become 0..200. Boxes on faces that are not of type EINDECKUNG are dropped here,
// because only survivors of the faces visited reach the new list.
void AussparungenZusammenfassen(DACH_Struktur* d, std::vector<Kiste>& kisten) {
  std::vector<Kiste> neu;
  for (int32_t f = 0; f < holz::anzahlFlaechen(d); ++f) {
    if (d->Eindeckung->Flaechen[f].Typ != EINDECKUNG) continue;
    // These pointers lead into kisten, so the vector must not be changed until every face is done.
    std::vector<Kiste*> eigene;
    for (Kiste& k : kisten)
      if (k.flaeche == f) eigene.push_back(&k);
    for (Kiste* a : eigene)
      for (Kiste* b : eigene) {
        if (a == b || a->weg) continue;
        if (!bRechteckeBeruehren(a->min, a->max, b->min, b->max, 1.0) &&
            !bRechteckeBeruehren(b->min, b->max, a->min, a->max, 1.0))
          continue;
        // Only x and y grow. The surviving box keeps its own z range, and its min z later sets the
        // depth at which fillers and trimmers are laid.
        for (int k = 0; k < 2; ++k) {
          a->min[size_t(k)] = std::min(a->min[size_t(k)], b->min[size_t(k)]);
          a->max[size_t(k)] = std::max(a->max[size_t(k)], b->max[size_t(k)]);
        }
        b->weg = true;
      }
    for (Kiste* k : eigene)
      if (!k->weg) neu.push_back(*k);
  }
  kisten = neu;
}

// A snapshot of one face: sparren holds indices into d->Balken as they were when the list was
// built, so it has to be rebuilt after rafters are split.
struct Flaeche {
  int32_t f;
  Rahmen r;
  double neigung;
  std::vector<int32_t> sparren;
};

// One trimmer end in the frame. On entry to the search x is the place to start from, afterwards
// the place found; kante is the outline edge it landed on, or -1 if it meets a rafter or nothing
// was found.
struct Ende {
  double x, y;
  int32_t kante = -1;
};

// The face outline in the frame, hips and valleys moved inward by half
// their width, corners lifted onto the face plane.
bool bFlaechenumrissImRahmen(const Flaeche& F, DACH_Struktur* d, std::vector<std::array<double, 2>>& ecken,
                             std::vector<int32_t>& kanten, int32_t* err) {
  Dachflaeche* fl = holz::flaeche(F.f, d, err);
  if (!fl) return false;
  const int32_t n = fl->AnzahlKanten;
  holz::Liste roh, neu;
  if (!roh.anlegen(n) || !neu.anlegen(n)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return false;
  }
  roh.l.lAnzahl = n;
  std::vector<double> versatz(size_t(n), 0);
  kanten.clear();
  for (int32_t k = 0; k < n; ++k) {
    Dachkante* e = holz::kante(fl->ErsteKante + k, d, err);
    double p[3];
    if (!e || !holz::punkt(e->Anfang, d, p, err)) return false;
    roh.l.pPunkte[k].dX = p[0];
    roh.l.pPunkte[k].dY = p[1];
    // The sign of Typ plays no part here; edges other than hips and valleys keep an offset of 0.
    const int32_t t = std::abs(e->Typ);
    if (t == GRAT || t == KEHLE) versatz[size_t(k)] = -HolzEinstellungen(d).dGratsparrenBreite() / 2;
    kanten.push_back(fl->ErsteKante + k);
  }
  int32_t status = 1;
  PolyListeVersetzen(&roh.l, versatz.data(), &neu.l, &status);
  // The shifted outline is taken only if the offset succeeded and kept the number of corners.
  // Otherwise corners and edge indices would no longer match, so the unshifted outline is used.
  const tPolyListe& l = status == 0 && neu.l.lAnzahl == n ? neu.l : roh.l;
  ecken.clear();
  for (int32_t k = 0; k < n; ++k) {
    double p[3] = {l.pPunkte[k].dX, l.pPunkte[k].dY, 0};
    // The offset works in plan only, so the height is fetched again for the moved corner; without
    // it the frame's y would be wrong on a sloping face.
    if (!holz::ebenenHoehe(F.f, d, p[0], p[1], &p[2])) return false;
    const V3 q = F.r.lokal(p);
    ecken.push_back({q[0], q[1]});
  }
  return true;
}

// Moves a trimmer end onto the nearest outline edge its line crosses.
int32_t lWechselAnGratKehle(int seite, const Flaeche& F, double y, Ende& links, Ende& rechts,
                            DACH_Struktur* d, int32_t* err) {
  std::vector<std::array<double, 2>> ecken;
  std::vector<int32_t> kanten;
  if (!bFlaechenumrissImRahmen(F, d, ecken, kanten, err)) return -1;
  const double gb = HolzEinstellungen(d).dGratsparrenBreite();
  Ende& ende = seite == 1 ? links : rechts;
  const int32_t n = int32_t(ecken.size());
  int32_t beste = -1;
  double bestX = 0, bestY = 0, bestAbstand = 1e300;
  for (int32_t k = n - 1; k >= 0; --k) {
    const auto &a = ecken[size_t(k)], &b = ecken[size_t((k + 1) % n)];
    double x, yy;
    if (!bGeradenSchnittpunkt2D(links.x, y, rechts.x, y, a[0], a[1], b[0], b[1], &x, &yy, 0.001) ||
        !bPunktAufStrecke2D(x, yy, a[0], a[1], b[0], b[1], 0.001))
      continue;
    // A crossing counts if it lies between the two ends or outward of the end being moved, with gb
    // as tolerance towards the inside. Crossings beyond the opposite end are thus left out.
    const bool aufWechsel = x >= links.x - 0.001 && x <= rechts.x + 0.001;
    const bool zaehlt = aufWechsel || (seite == 1 ? x < links.x + gb : x > rechts.x - gb);
    if (!zaehlt) continue;
    const double abstand = std::fabs(x - ende.x);
    // With the left end at 100 and crossings at 60 and 20, the distances are 40 and 80, so the end
    // moves to 60.
    if (abstand < bestAbstand) {
      bestAbstand = abstand;
      beste = kanten[size_t(k)];
      bestX = x;
      bestY = yy;
    }
  }
  if (beste < 0) return -1;
  ende.x = bestX;
  ende.y = bestY;
  return beste;
}

// Looks on each side for the rafter whose foot is nearest in x. If it passes the height y, the
// trimmer stops at its near side; if it starts above or ends below y, the outline is used instead.
// With no rafter on a side, that end stays where it was.
void bWechselEndenSuchen(const Flaeche& F, double y, Ende& links, Ende& rechts, DACH_Struktur* d,
                         int32_t* err) {
  const double w = HolzEinstellungen(d).dSparrenBreite();
  links.kante = rechts.kante = -1;
  const DACH_Balken *l = nullptr, *r = nullptr;
  V3 ls{}, le{}, rs{}, re{};
  std::vector<DACH_Balken> sp;
  // All wrappers are built before the search, because l and r point into this vector and another
  // insertion could move its elements.
  for (int32_t i : F.sparren) sp.emplace_back(&d->Balken[i]);
  for (const DACH_Balken& b : sp) {
    double a[3], e[3];
    b.anfang(a);
    b.ende(e);
    const V3 S = F.r.lokal(a), E = F.r.lokal(e);
    if (S[0] < links.x && (!l || S[0] > ls[0])) l = &b, ls = S, le = E;
    if (S[0] > rechts.x && (!r || S[0] < rs[0])) r = &b, rs = S, re = E;
  }
  if (l) {
    // With w = 8 and a left rafter axis at 80, the end lands at 84, the face turned towards the
    // opening.
    if (ls[1] < y && le[1] > y)
      links.x = ls[0] + w / 2;
    else
      links.kante = lWechselAnGratKehle(1, F, y, links, rechts, d, err);
  }
  // The right side runs second and sees the left end already moved, as the outline search uses
  // both.
  if (r && !*err) {
    if (rs[1] < y && re[1] > y)
      rechts.x = rs[0] - w / 2;
    else
      rechts.kante = lWechselAnGratKehle(2, F, y, links, rechts, d, err);
  }
}

// End cuts of a trimmer end at a hip or valley edge.
void WechselSchnitteBerechnen(DACH_Balken& b, const Flaeche& F, int32_t kanteL, int32_t kanteR,
                              DACH_Struktur* d, int32_t* err) {
  const double w = b.fBreite(), h = b.fHoehe(), s = F.neigung;
  double a[3], e[3];
  b.anfang(a);
  b.ende(e);
  const double L = std::hypot(e[0] - a[0], e[1] - a[1]);
  // Without a horizontal length there is no direction to divide out.
  if (L < 1e-9) return;
  const V3 ax{(e[0] - a[0]) / L, (e[1] - a[1]) / L, 0};
  const V3 yh{-ax[1], ax[0], 0};
  // y2 points up the face and z2 across it, built from the trimmer's own course and the slope.
  const V3 y2{std::cos(rad(s)) * yh[0], std::cos(rad(s)) * yh[1], std::sin(rad(s))};
  const V3 z2{-std::sin(rad(s)) * yh[0], -std::sin(rad(s)) * yh[1], std::cos(rad(s))};
  for (int seite = 0; seite < 2; ++seite) {
    const int32_t ki = seite == 0 ? kanteL : kanteR;
    if (ki < 0) continue;
    Dachkante* k = holz::kante(ki, d, err);
    double p[3], q[3];
    if (!k || !holz::punkt(k->Anfang, d, p, err) || !holz::punkt(k->Ende, d, q, err)) return;
    const int32_t t = std::abs(k->Typ);
    // The end may have landed on an eaves or other edge; it then keeps the cuts it has.
    if (t != GRAT && t != KEHLE) continue;
    // The vertical plane through the edge.
    const double n[3] = {q[1] - p[1], -(q[0] - p[0]), 0};
    const double* P = seite == 0 ? a : e;
    V3 punkte[3];
    const V3 versatz[3] = {{0, 0, 0}, {w * y2[0], w * y2[1], w * y2[2]}, {-h * z2[0], -h * z2[1], -h * z2[2]}};
    bool ok = true;
    for (int j = 0; j < 3 && ok; ++j) {
      const double A[3] = {P[0] + versatz[j][0], P[1] + versatz[j][1], P[2] + versatz[j][2]};
      const double B[3] = {A[0] + ax[0] * 100, A[1] + ax[1] * 100, A[2]};
      double X[3];
      ok = bGeradeEbeneSchnittpunkt(A, B, p, n, X) != 0;
      if (ok) punkte[j] = F.r.lokal(X);
    }
    if (!ok) continue;
    const V3 &A = punkte[0], &B = punkte[1], &C = punkte[2];
    // Zero for a square end. If the hit w further up lies 8 along x and 8 along y from the first,
    // the plan angle is -45 degrees.
    const double plan = -std::atan2(B[0] - A[0], B[1] - A[1]) * kGrad;
    const double vertikal = std::atan2(A[0] - C[0], A[2] - C[2]) * kGrad;
    // Slots 15 and 16 take the plan angle of the start and the end, 17 and 18 the vertical angle.
    b.f(15 + seite, plan);
    b.f(17 + seite, vertikal);
  }
}

// Returns 1 only if the given side has some rafter or filler but none that passes the height of Q
// within 2.5 w. With w = 8 the limit is 20: a beam 15 away makes the filler needless, one 30 away
// does not. A side without beams gives 0.
int32_t bFuellholzNoetig(int seite, const Flaeche& F, const V3& Q, DACH_Struktur* d) {
  const double w = HolzEinstellungen(d).dSparrenBreite(), grenze = 2.5 * w, eps = dGeoEpsilon();
  bool gezaehlt = false;
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b(&d->Balken[i]);
    // Fillers count too, and the beams are read live, so a filler just laid for one box can spare
    // the next box its own.
    if ((b.lArt() != BALKEN_SPARREN && b.lArt() != BALKEN_FUELLHOLZ) || b.lFlaeche() != F.f) continue;
    double a[3], e[3];
    b.anfang(a);
    b.ende(e);
    const V3 S = F.r.lokal(a), E = F.r.lokal(e);
    const bool zaehlt = seite == 1 ? S[0] - w / 2 < Q[0] : Q[0] < S[0] + w / 2;
    if (!zaehlt) continue;
    gezaehlt = true;
    if (S[1] - eps < Q[1] && Q[1] < E[1] + eps && std::fabs(S[0] - Q[0]) < grenze) return 0;
  }
  return gezaehlt ? 1 : 0;
}

// Moves the upper end E to an outline edge above, shortening the filler if it already crosses the
// edge and lengthening it if not. E changes during the loop, so later edges are tested against the
// moved end.
void FuellholzBisKanteVerlaengern(const std::vector<std::array<double, 2>>& ecken, V3& S, V3& E,
                                  double* schnitt) {
  const double eps = dGeoEpsilon();
  const int32_t n = int32_t(ecken.size());
  for (int32_t k = n - 1; k >= 0; --k) {
    const auto &a = ecken[size_t(k)], &b = ecken[size_t((k + 1) % n)];
    double x, y;
    if (!bGeradenSchnittpunkt2D(S[0], S[1], E[0], E[1], a[0], a[1], b[0], b[1], &x, &y, eps)) continue;
    if (!bPunktAufStrecke2D(x, y, a[0], a[1], b[0], b[1], eps)) continue;
    const bool aufFuellholz = bPunktAufStrecke2D(x, y, S[0], S[1], E[0], E[1], eps) != 0;
    if (!((aufFuellholz && y > S[1]) || (!aufFuellholz && y > E[1]))) continue;
    // Edges running straight up the face are parallel to the filler and cannot end it.
    if (std::fabs(b[0] - a[0]) <= eps) continue;
    E[0] = x;
    E[1] = y;
    *schnitt = std::atan2(b[1] - a[1], b[0] - a[0]) * kGrad;
  }
}

// Closes the gaps between fillers and trimmers, so the face's trimmers must all be in place first.
// New ends are gathered in st, in the order of fuell, and written back only at the end.
void FuellhoelzerAnpassen(const Flaeche& F, DACH_Struktur* d, int32_t* err) {
  const double w = HolzEinstellungen(d).dSparrenBreite();
  std::vector<int32_t> wechsel, fuell;
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b(&d->Balken[i]);
    if (b.lFlaeche() != F.f) continue;
    if (b.lArt() == BALKEN_WECHSEL) wechsel.push_back(i);
    if (b.lArt() == BALKEN_FUELLHOLZ) fuell.push_back(i);
  }
  struct Stand {
    V3 S, E;
    bool oben = false;
    double schnitt = 0;
  };
  std::vector<Stand> st;
  bool ohneOben = false;
  for (int32_t i : fuell) {
    DACH_Balken b(&d->Balken[i]);
    double a[3], e[3];
    b.anfang(a);
    b.ende(e);
    Stand s{F.r.lokal(a), F.r.lokal(e)};
    double obY = 1e300, unY = -1e300;
    bool unten = false;
    for (int32_t j : wechsel) {
      DACH_Balken t(&d->Balken[j]);
      double ta[3], te[3];
      t.anfang(ta);
      t.ende(te);
      const V3 TA = F.r.lokal(ta), TE = F.r.lokal(te);
      const double lo = std::min(TA[0], TE[0]), hi = std::max(TA[0], TE[0]);
      // Keeps the lowest trimmer above the head whose x range strictly contains the filler; the
      // next test keeps the highest one below the foot in the same way.
      if (TA[1] > s.E[1] && s.E[0] > lo && s.E[0] < hi && TA[1] < obY) obY = TA[1];
      if (TA[1] < s.S[1] && s.S[0] > lo && s.S[0] < hi && TA[1] > unY) {
        unY = TA[1];
        unten = true;
      }
    }
    if (obY < 1e299) {
      s.oben = true;
      // The filler stops at the trimmer's side, not its axis. With w = 8, a head at 492 and a
      // trimmer axis at 540, the head moves to 536; with the axis at 496 the gap is just w / 2 and
      // nothing moves.
      if (obY - s.E[1] > w / 2) s.E[1] = obY - w / 2;
    } else {
      ohneOben = true;
    }
    if (unten && s.S[1] - unY > w / 2) s.S[1] = unY + w / 2;
    st.push_back(s);
  }
  // The outline is worked out once, and only if some filler has no trimmer above it.
  if (ohneOben) {
    std::vector<std::array<double, 2>> ecken;
    std::vector<int32_t> kanten;
    if (bFlaechenumrissImRahmen(F, d, ecken, kanten, err))
      for (Stand& s : st)
        if (!s.oben) FuellholzBisKanteVerlaengern(ecken, s.S, s.E, &s.schnitt);
    if (*err) return;
  }
  for (size_t k = 0; k < fuell.size(); ++k) {
    DACH_Balken b(&d->Balken[fuell[k]]);
    const V3 A = F.r.welt(st[k].S), E = F.r.welt(st[k].E);
    b.setzeAnfang(A.data());
    b.setzeEnde(E.data());
    b.fLaenge(dPunktAbstand3D(A.data(), E.data()));
    if (std::fabs(st[k].schnitt) > 0.001) {
      b.fSchnittEnde(st[k].schnitt);
      b.f(18, b.fNeigung());
    }
  }
}

}  // namespace

// Works in a fixed order: boxes, fillers and widening, cutting the rafters, then trimmers. *err is
// tested but never cleared here, so it must be 0 on entry. Openings with unusable outlines are
// skipped without an error.
extern "C" void SparrenAuswechslungen(int32_t anzahl, const DACH_Oeffnung* oeffnungen,
                                      DACH_Struktur* d, int32_t* err) {
  if (holz::anzahlFlaechen(d) < 1 || d->AnzahlBalken < 1 || !oeffnungen) return;
  const HolzEinstellungen e(d);
  const double w = e.dSparrenBreite(), h = e.dSparrenDicke(), p = w / 2 + 1.0;
  std::vector<Kiste> kisten;
  for (int32_t i = 0; i < anzahl; ++i) {
    const DACH_Oeffnung& o = oeffnungen[i];
    const DachOeffnungsUmriss* u1 = o.pUmriss1;
    const DachOeffnungsUmriss* u2 = o.lSeite < 0 ? o.pUmrissNegativ : o.pUmriss2;
    if (o.lFlaeche < 0 || o.lFlaeche >= holz::anzahlFlaechen(d) || !u1 || u1->lAnzahl < 3 ||
        !u1->pPunkte || !u2 || !u2->pPunkte || u2->lAnzahl != u1->lAnzahl)
      continue;
    Rahmen r;
    double s;
    int32_t fehler = 0;
    if (!rahmenVon(o.lFlaeche, d, &r, &s, &fehler)) continue;
    Kiste k{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}, o.lFlaeche};
    for (const DachOeffnungsUmriss* u : {u1, u2})
      for (int32_t j = 0; j < u->lAnzahl; ++j) {
        // Each point takes four values, of which the first three are used, scaled by 100 to the
        // units of the beams.
        const double q[3] = {u->pPunkte[4 * j] * 100.0, u->pPunkte[4 * j + 1] * 100.0,
                             u->pPunkte[4 * j + 2] * 100.0};
        const V3 l = r.lokal(q);
        for (int a = 0; a < 3; ++a) {
          k.min[size_t(a)] = std::min(k.min[size_t(a)], l[size_t(a)]);
          k.max[size_t(a)] = std::max(k.max[size_t(a)], l[size_t(a)]);
        }
      }
    // The margins hold the new timbers. With w = 8, a filler axis on the box side is 5 from the
    // opening, so its face leaves 1 free. Below an opening that starts at y = 200 the box starts
    // at 187, the trimmer fills 187 to 195, and 5 stays free.
    k.min[0] -= p;
    k.max[0] += p;
    k.min[1] -= w + 5.0;
    k.max[1] += w + 5.0;
    kisten.push_back(k);
  }
  if (kisten.empty()) return;
  AussparungenZusammenfassen(d, kisten);

  // Builds the list from the current boxes and beams. Each stage calls it again, so the rafters
  // split by the stage before are included.
  auto flaechen = [&]() {
    std::vector<Flaeche> r;
    for (int32_t f = 0; f < holz::anzahlFlaechen(d); ++f) {
      if (d->Eindeckung->Flaechen[f].Typ != EINDECKUNG) continue;
      if (std::none_of(kisten.begin(), kisten.end(), [&](const Kiste& k) { return k.flaeche == f; }))
        continue;
      Flaeche F{f, {}, 0, {}};
      int32_t fehler = 0;
      if (!rahmenVon(f, d, &F.r, &F.neigung, &fehler)) continue;
      for (int32_t i = 0; i < d->AnzahlBalken; ++i)
        if (d->Balken[i].Wort[0] == BALKEN_SPARREN && d->Balken[i].Wort[2] == f) F.sparren.push_back(i);
      r.push_back(F);
    }
    return r;
  };

  // Fillers along the sides, then the boxes widened to the rafters beside them.
  bool verbreitert = false;
  for (const Flaeche& F : flaechen())
    for (Kiste& k : kisten) {
      if (k.flaeche != F.f) continue;
      const double z = k.min[2] + e.dKonstruktionsdicke();
      for (int seite = 1; seite <= 2; ++seite) {
        const double x = seite == 1 ? k.min[0] : k.max[0];
        // The filler leaves w free at both ends, the room the two trimmers take up.
        const V3 A{x, k.min[1] + w, z}, E{x, k.max[1] - w, z};
        if (!bFuellholzNoetig(seite, F, A, d)) continue;
        const V3 a = F.r.welt(A), b = F.r.welt(E);
        int32_t index;
        lBalkenAnhaengen(a.data(), b.data(), BALKEN_FUELLHOLZ, F.f, 0, w, h, d, &index, err);
        if (*err) {
          kq_message("Chyba", 0, 0, kQuelle, __LINE__);
          return;
        }
      }
      double lo = 1e300, hi = -1e300;
      // The neighbours are looked up at the height of both trimmers, and the box takes the wider
      // result on each side.
      for (double y : {k.max[1] - w / 2, k.min[1] + w / 2}) {
        // Adding p undoes the margin, so the search starts at the edge of the opening. In the last
        // stage the box begins at the rafter's face, and the same shift places the start past its
        // axis, so that rafter is found again.
        Ende l{k.min[0] + p, y}, r{k.max[0] - p, y};
        bWechselEndenSuchen(F, y, l, r, d, err);
        if (*err) {
          kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
          return;
        }
        lo = std::min(lo, l.x);
        hi = std::max(hi, r.x);
      }
      k.min[0] = lo;
      k.max[0] = hi;
      verbreitert = true;
    }
  // Boxes that now reach the same rafters may touch, and would otherwise get trimmers of their own
  // side by side.
  if (verbreitert) AussparungenZusammenfassen(d, kisten);

  // The rafters through a box: the piece above it split off, the piece below
  // it ending at the box.
  for (const Flaeche& F : flaechen())
    for (const Kiste& k : kisten) {
      if (k.flaeche != F.f) continue;
      // The pieces split off at an earlier box take part as well.
      const int32_t anzahlVorher = d->AnzahlBalken;
      // The count is fixed beforehand, so pieces appended for this box are not run through it
      // again.
      for (int32_t i = 0; i < anzahlVorher; ++i) {
        DACH_Balken b(&d->Balken[i]);
        if (b.lArt() != BALKEN_SPARREN || b.lFlaeche() != F.f || b.fLaenge() < 0.001) continue;
        double a[3], z[3];
        b.anfang(a);
        b.ende(z);
        const V3 S = F.r.lokal(a), E = F.r.lokal(z);
        // A and B begin as the rafter's own foot and head and are replaced only where it crosses
        // the lower or upper side of the box.
        V3 A{a[0], a[1], a[2]}, B{z[0], z[1], z[2]};
        bool gefunden = false;
        for (int kante = 0; kante < 2; ++kante) {
          const double y = kante == 0 ? k.min[1] : k.max[1];
          if (std::fabs(E[1] - S[1]) < 1e-12) continue;
          // For a rafter from y = 0 to 500 and a box from 200 to 300, t is 0.4 and 0.6: the lower
          // piece keeps 0..200, the upper one gets 300..500.
          const double t = (y - S[1]) / (E[1] - S[1]);
          const double eps = dGeoEpsilon();
          const V3 X{S[0] + t * (E[0] - S[0]), y, S[2] + t * (E[2] - S[2])};
          if (t < -eps || t > 1 + eps || X[0] < k.min[0] - eps || X[0] > k.max[0] + eps) continue;
          (kante == 0 ? A : B) = F.r.welt(X);
          gefunden = true;
        }
        if (!gefunden) continue;
        const double abA = dPunktAbstand3D(A.data(), a);
        // A second beam is needed only if the rafter sticks out both below and above the box. If
        // its head lies inside, B is still the head and shortening is enough.
        if (abA > 0.001 && dPunktAbstand3D(B.data(), z) >= 0.001) {
          int32_t fehler = 1;
          // The slot just past the last beam; the count goes up only when the record is filled.
          Dachbalken* roh = pDachBalkenZeiger(d->AnzahlBalken, d, &fehler);
          if (!roh || fehler) {
            kq_message("Chyba", 0, 0, kQuelle, __LINE__);
            *err = 1;
            return;
          }
          *roh = d->Balken[i];
          DACH_Balken c(roh);
          c.setzeAnfang(B.data());
          c.fLaenge(dPunktAbstand3D(z, B.data()));
          // The copy brought along the foot data of the whole rafter, which do not fit an end that
          // now rests above the opening.
          c.fFussTiefe(h - 0.1);
          c.fTraufAbstand(0);
          c.fFussWinkel(c.fNeigung() + 90);
          ++d->AnzahlBalken;
        }
        // The original is shortened only after the copy, which needs the old head and its end cut.
        DACH_Balken u(&d->Balken[i]);
        if (abA > 0.001 && A[2] > a[2] + 0.001) {
          u.setzeEnde(A.data());
          u.fLaenge(abA);
          u.fSchnittEnde(0);
          u.fKopfWinkel(u.fNeigung() + 90);
        }
      }
    }

  // Trimmers below and above every box, then the fillers fitted to them.
  for (Flaeche& F : flaechen()) {
    for (const Kiste& k : kisten) {
      if (k.flaeche != F.f) continue;
      const double z = k.min[2] + e.dKonstruktionsdicke();
      // The ends are searched anew, since this pass also needs the edge indices for the cuts.
      for (double y : {k.max[1] - w / 2, k.min[1] + w / 2}) {
        Ende l{k.min[0] + p, y}, r{k.max[0] - p, y};
        bWechselEndenSuchen(F, y, l, r, d, err);
        if (*err) {
          kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
          return;
        }
        const V3 a = F.r.welt({l.x, l.y, z}), b = F.r.welt({r.x, r.y, z});
        int32_t index = -1;
        // A refusal without an error just leaves out this trimmer; index is then not used.
        if (!lBalkenAnhaengen(a.data(), b.data(), BALKEN_WECHSEL, F.f, F.neigung, w, h, d, &index, err)) {
          if (*err) return;
          continue;
        }
        DACH_Balken t(&d->Balken[index]);
        WechselSchnitteBerechnen(t, F, l.kante, r.kante, d, err);
        if (*err) return;
      }
    }
    // Runs once per face, after the trimmers of all its boxes, because any of them can bound a
    // filler.
    FuellhoelzerAnpassen(F, d, err);
    if (*err) return;
  }
}
