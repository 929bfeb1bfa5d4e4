// Hip and valley rafters: one member along every hip, hip over a break of
// eaves heights and valley, with its side cuts against both faces and, at
// an eaves corner, the eaves detail of the common rafters.
#include <algorithm>
#include <cmath>
#include <vector>

#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "HlzGKSpa";
using holz::kGrad;
using holz::rad;

// Point (x, y) in a frame moved to o and turned by -richtung.
void inRahmen(const double* p, const double* o, double richtung, double* out) {
  // The direction becomes the positive x axis and its left side positive y. With richtung 90 and o
  // at the origin, (0, 5) becomes (5, 0).
  const double c = std::cos(rad(richtung)), s = std::sin(rad(richtung));
  const double x = p[0] - o[0], y = p[1] - o[1];
  out[0] = c * x + s * y;
  out[1] = -s * x + c * y;
}

// 1 when q (in the member frame at o turned by richtung) lies in face F's
// outline and in none of its dormer cut-outs.
int32_t bPunktAufFlaeche(const double* q, int32_t F, DACH_Struktur* d, const double* o,
                         double richtung, double toleranz, int32_t* err) {
  // Tests q against the outline built from the start points of the face's consecutive edges. A
  // read or allocation failure gives -1 and leaves *err to the caller.
  auto innen = [&](int32_t fi) -> int {
    Dachflaeche* f = holz::flaeche(fi, d, err);
    if (!f) return -1;
    holz::Liste l;
    if (!l.anlegen(f->AnzahlKanten)) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return -1;
    }
    l.l.lAnzahl = f->AnzahlKanten;
    for (int32_t k = 0; k < f->AnzahlKanten; ++k) {
      Dachkante* e = holz::kante(f->ErsteKante + k, d, err);
      double p[3], r[2];
      if (!e || !holz::punkt(e->Anfang, d, p, err)) return -1;
      inRahmen(p, o, richtung, r);
      l.l.pPunkte[k].dX = r[0];
      l.l.pPunkte[k].dY = r[1];
    }
    return bPunktInPolyListe(q, &l.l, toleranz);
  };
  if (innen(F) != 1) return 0;
  // Without dormers there can be no cut-out to look for, so the outline test alone decides.
  if (!d->Gauben || d->Gauben->Anzahl < 1) return 1;
  for (int32_t i = 0; i < holz::anzahlFlaechen(d); ++i) {
    const Dachflaeche& f = d->Eindeckung->Flaechen[i];
    if (f.Typ != OEFFNUNG_EINDECKUNG || f.Vater != F) continue;
    // Anything but a clear 0 rules the point out, a failed read included.
    const int r = innen(i);
    if (r != 0) return 0;
  }
  return 1;
}

// Finds the side of the member on which face F lies and writes that side's three words: 15, 17, 19
// for the left, 16, 18, 20 for the right. B must already hold start, direction, slope, length and
// breadth. A 0 without *err means that no cut can be formed.
int32_t bGratsparrenSeitenschnitt(int32_t kante, int32_t F, DACH_Balken& B, DACH_Struktur* d,
                                  int32_t* err) {
  const double eps = dGeoEpsilon();
  Dachkante* e = holz::kante(kante, d, err);
  if (!e) return 0;
  if (F != e->Flaeche && F != e->Nachbar) {
    kq_message("Chyba indexu!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return 0;
  }
  const int32_t art = e->Typ;
  Dachflaeche* f = holz::flaeche(F, d, err);
  if (!f || f->AnzahlKanten <= 1) return 0;
  double dF;
  DachFlaecheRichtung(F, d, &dF, err);
  if (*err) return 0;
  double o[3];
  B.anfang(o);
  const double r = B.fRichtung();
  // The test point lies at half the plan length, half a breadth to the left. Length 400, slope 60
  // and breadth 10 give (100, 5).
  double q[2] = {std::cos(rad(B.fNeigung())) * B.fLaenge() * 0.5, B.fBreite() * 0.5};
  int k;
  double g;
  if (bPunktAufFlaeche(q, F, d, o, r, 0.001, err)) {
    k = 0;
    g = -1;
  } else {
    // A 0 from the left side can also be a failed read, so the flag is checked before the right
    // side is tried.
    if (*err) return 0;
    q[1] = -B.fBreite() * 0.5;
    if (!bPunktAufFlaeche(q, F, d, o, r, 0.001, err)) return 0;
    k = 1;
    g = 1;
  }
  double a = r;
  if (a < -eps) a += 360;
  a -= dF;
  // The left side measures the angle from the opposite sense. Direction 45 against face direction
  // 0 gives 135 on the left and 45 on the right; the loops then bring it into one turn, with 360
  // becoming 0.
  if (k == 0) a = 180 - a;
  while (a <= -eps) a += 360;
  while (a > 360 - eps) a -= 360;
  // At 90 the side cut would vanish. The 0 makes GratsparrenVerlegen give the member up before it
  // is counted.
  if (std::fabs(rad(90 - a)) < eps) return 0;
  B.f(19 + k, a);
  B.f(15 + k, (90 - a) * g);
  const bool grat = art == GRAT || art == VERFALLGRAT;
  // Hip kinds store the full angle, valleys repeat the side cut. For a left angle of 135, word 15
  // gets 45 and word 17 gets 135 on a hip, 45 on a valley.
  B.f(17 + k, grat ? -a * g : (90 - a) * g);
  return 1;
}

// Fills the four eaves-end words from the eaves settings. It has to run after both side cuts,
// because it reads words 19 and 20. The taper angle t starts at the slope, so the last word is 0
// unless the tapered form changes it.
void GratsparrenFussAusbilden(DACH_Balken& B, const HolzEinstellungen& e) {
  const double eps = dGeoEpsilon(), s = B.fNeigung(), c = std::cos(rad(s));
  const double dicke = e.dSparrenDicke();
  double tiefe, winkel, t = s;
  if (e.lDetailausbildung() != 2) {
    // A plumb cut through the rafter measures thickness over cosine: 20 at slope 60 gives 40, less
    // 0.5.
    tiefe = dicke / c - 0.5;
    winkel = 90;
  } else if (e.lTraufformKopf() == 201) {
    tiefe = dicke - e.dVerjuengungTiefe();
    winkel = s + 90;
    t = e.dVerjuengungLaenge() > eps
            ? std::atan2(e.dVerjuengungTiefe(), e.dVerjuengungLaenge()) * kGrad
            : 0.0;
  } else if (e.lTraufformKasten() != 201) {
    // The front height must stay below the rafter thickness. A height of 20 on a thickness of 16
    // is cut down to 15.5.
    tiefe = dicke - eps >= e.dStirnflaecheHoehe() ? e.dStirnflaecheHoehe() : dicke - 0.5;
    winkel = 180 - e.dStirnflaecheNeigung();
  } else {
    tiefe = dicke - eps >= 9.0 ? 9.0 : dicke - 0.5;
    winkel = 90;
  }
  // For hip-type members words 19 and 20 hold the face angles from bGratsparrenSeitenschnitt; the
  // smaller cosine gives the longer stretch.
  const double m = std::min(std::fabs(std::cos(rad(B.fFussWinkel()))),
                            std::fabs(std::cos(rad(B.fFussNeigung()))));
  // The cut keeps its height, but its run grows by 1 / m along the oblique member: 120 degrees
  // with m = 0.5 becomes about 139.1. A square cut has no run to stretch, and m near 0 would
  // divide by zero.
  if (std::fabs(winkel - 90) > 0.01 && m > eps)
    winkel = std::atan2(std::sin(rad(winkel)) * tiefe, std::cos(rad(winkel)) * tiefe / m) * kGrad;
  B.fGratFuss(0, 0);
  B.fGratFuss(1, tiefe);
  B.fGratFuss(2, winkel);
  B.fGratFuss(3, s - t);
}

}  // namespace

extern "C" {

// Builds the member in the slot behind the last counted one and raises the count only at the very
// end. Any earlier return therefore adds no member, with *err set only for a real failure.
void GratsparrenVerlegen(int32_t kante, DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  const double eps = dGeoEpsilon();
  if (e.bMitGratKehlsparren() != 1) return;
  Dachkante* ke = holz::kante(kante, d, err);
  if (!ke) return;
  const Dachkante k = *ke;
  if (k.Flaeche < 0 || k.Nachbar < 0) return;
  Dachflaeche* f1 = holz::flaeche(k.Flaeche, d, err);
  if (!f1) return;
  if ((f1->Typ != EINDECKUNG && f1->Typ != GAUBE_FLAECHE) || f1->Modus == 2) return;
  double a[3], b[3];
  if (!holz::punkt(k.Anfang, d, a, err) || !holz::punkt(k.Ende, d, b, err)) return;
  double L[3], U[3];
  // L is the lower end and U the upper, so the slope isn't negative beyond the tolerance. A level
  // edge keeps its own start as L.
  const bool anfangUnten = a[2] <= b[2] + eps;
  std::copy_n(anfangUnten ? a : b, 3, L);
  std::copy_n(anfangUnten ? b : a, 3, U);
  if (k.Typ == KEHLE && k.Partner >= 0 && k.Partner < holz::anzahlKanten(d)) {
    const Dachkante& p = d->Eindeckung->Kanten[k.Partner];
    int32_t f0 = 0;
    // The partner face is read with a flag of its own, so a face that can't be read leaves the
    // valley at its full length instead of failing the run.
    Dachflaeche* pf = p.Flaeche >= 0 ? holz::flaeche(p.Flaeche, d, &f0) : nullptr;
    double pa[3], pe[3];
    if (pf && pf->Typ == OEFFNUNG_KONSTRUKTION && pf->Gueltig && holz::punkt(p.Anfang, d, pa, err) &&
        holz::punkt(p.Ende, d, pe, err) && dPunktAbstand3D(a, b) > dPunktAbstand3D(pa, pe) + eps) {
      // The lower end comes from the shorter partner edge. If b turns out to lie below pa, the
      // pairing is reversed to pe and a.
      std::copy_n(pa, 3, L);
      std::copy_n(b, 3, U);
      if (U[2] < L[2] - eps) {
        std::copy_n(pe, 3, L);
        std::copy_n(a, 3, U);
      }
    }
    if (*err) return;
  }
  const double plan = std::hypot(U[0] - L[0], U[1] - L[1]);
  if (plan < eps) return;
  const double s = std::atan2(U[2] - L[2], plan) * kGrad;
  const double c = std::cos(rad(s));
  if (std::fabs(c) < eps) return;
  int32_t fehler = 1;
  Dachbalken* roh = pDachBalkenZeiger(d->AnzahlBalken, d, &fehler);
  if (!roh || fehler) {
    *err = 1;
    return;
  }
  DACH_Balken B(roh);
  B.endenLeeren();
  B.lArt(k.Typ == GRAT ? BALKEN_GRATSPARREN : k.Typ == KEHLE ? BALKEN_KEHLSPARREN
                                                                : BALKEN_VERFALLGRAT);
  B.lFlaeche(-1);
  B.fDrehung(0);
  B.fNeigung(s);
  B.fLaenge(dPunktAbstand3D(L, U));
  B.fRichtung(std::atan2(U[1] - L[1], U[0] - L[0]) * kGrad);
  B.setzeAnfang(L);
  B.setzeEnde(U);
  B.fBreite(e.dGratsparrenBreite());
  B.fHoehe(e.dGratsparrenDicke());
  // The side cuts read the geometry back from B, so the fields above must be set first. A member
  // needs a cut on both faces.
  if (!bGratsparrenSeitenschnitt(kante, k.Flaeche, B, d, err) || *err) return;
  if (!bGratsparrenSeitenschnitt(kante, k.Nachbar, B, d, err) || *err) return;
  bool traufEcke = false;
  for (int32_t i = 0; i < holz::anzahlKanten(d) && !traufEcke; ++i) {
    const Dachkante& t = d->Eindeckung->Kanten[i];
    if (i == kante || std::abs(t.Typ) != TRAUFE) continue;
    double p[3], q[3];
    if (!holz::punkt(t.Anfang, d, p, err) || !holz::punkt(t.Ende, d, q, err)) return;
    // An eaves edge touching the lower end within 0.01 at either of its points makes this an eaves
    // corner.
    traufEcke = dPunktAbstand3D(p, L) <= 0.01 || dPunktAbstand3D(q, L) <= 0.01;
  }
  if (traufEcke) {
    GratsparrenFussAusbilden(B, e);
    const double r = rad(B.fRichtung());
    // The start moves 2 cm in plan up the member, and height and length follow. At slope 60 it
    // rises by about 3.46 and the member loses 4.
    L[0] += 2 * std::cos(r);
    L[1] += 2 * std::sin(r);
    L[2] += 2 * std::tan(rad(s));
    B.setzeAnfang(L);
    B.fLaenge(B.fLaenge() - 2 / c);
  } else {
    B.fGratFuss(0, 0);
    // Away from an eaves corner the end is a plumb cut, 1 cm short of the full depth: thickness 20
    // at slope 60 gives 39.
    B.fGratFuss(1, std::fabs(c) <= eps ? e.dGratsparrenDicke() - 1 : e.dGratsparrenDicke() / c - 1);
    B.fGratFuss(2, 90);
    B.fGratFuss(3, 0);
  }
  ++d->AnzahlBalken;
}

void GratsparrenAutomatischVerlegen(DACH_Struktur* d, int32_t* err) {
  if (HolzEinstellungen(d).bMitGratKehlsparren() != 1) return;
  // A roof without a covering has zero edges here, so the edge table isn't touched.
  for (int32_t i = 0; i < holz::anzahlKanten(d); ++i) {
    const int32_t t = d->Eindeckung->Kanten[i].Typ;
    // Valleys of the second form (KEHLBOHLE) take no member.
    if (t == GRAT || t == VERFALLGRAT || t == KEHLE) GratsparrenVerlegen(i, d, err);
    // The first failure ends the run; members already counted stay in the table.
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return;
    }
  }
}

}  // extern "C"
