// Collar beams: horizontal beams at one height between pairs of common
// rafters on the two sides of a ridge; each rafter carries at most one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "HlzKehlba";
using holz::rad;

// One entry per roof face, indexed by the face number. n stays 0 for a face that takes no part,
// and the pairing skips it. n is not lowered when a rafter is used; only the -1 marks show that.
struct FlaechenInfo {
  int32_t n = 0;
  int32_t gegenueber = -1;  // the face across the ridge
  int32_t gemeinsam = -1;   // dormer faces over a kink: the face sharing the ridge
  double neigung = 0, richtung = 0;
  double normale[3] = {0, 0, 1};
  std::vector<int32_t> sparren;  // -1 once used
};

// Compares ridge owners, so a dormer face below a kink stands in for the face that has the ridge.
// If face 4 shares the ridge of face 2 and face 3 lies across it, 4 against 3 tests g(2) == 3 and
// holds, while 4 against 2 is the same side and gives 0.
int32_t bFlaechenGegenueber(int32_t i, int32_t j, const std::vector<FlaechenInfo>& info) {
  if (i == j) return 0;
  auto o = [&](int32_t x) { return info[size_t(x)].gemeinsam; };
  auto g = [&](int32_t x) { return x >= 0 ? info[size_t(x)].gegenueber : -1; };
  if (o(i) >= 0) {
    if (o(j) < 0) return o(i) == j ? 0 : g(o(i)) == j;
    return o(i) == o(j) ? 0 : o(i) == g(o(j));
  }
  if (o(j) < 0) return g(j) == i;
  return o(j) == i ? 0 : i == g(o(j));
}

// Underside plane of a rafter (through its start lowered by d / cos s,
// normal n) cut with the horizontal line through p and q at height z.
bool untersicht(DACH_Balken& r, const double* n, const double* p, const double* q, double z,
                double* out) {
  double a[3];
  r.anfang(a);
  // The member height is measured square to the slope, so the plumb drop is larger: 16 cm at 60
  // degrees lowers the point by 32 cm.
  a[2] -= r.fHoehe() / std::cos(rad(r.fNeigung()));
  const double A[3] = {p[0], p[1], z}, B[3] = {q[0], q[1], z};
  return bGeradeEbeneSchnittpunkt(A, B, a, n, out) != 0;
}

// Returns 1 when both rafters are used up, which includes pairs that get no beam because it would
// be too short or outside the plan. 0 lets the caller try the next rafter.
int32_t bKehlbalkenZwischenSparren(int32_t ia, int32_t ib, double H, const double* Ni,
                                   const double* Nj, const tPolyListe* grundriss,
                                   DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  if (ia == ib) return 0;
  DACH_Balken a = holz::balken(ia, d, err), b = holz::balken(ib, d, err);
  if (!a.roh() || !b.roh() || a.lArt() != BALKEN_SPARREN || b.lArt() != BALKEN_SPARREN) return 0;
  double as[3], ae[3], bs[3], be[3];
  a.anfang(as);
  a.ende(ae);
  b.anfang(bs);
  b.ende(be);
  // The two rafters must lie in one vertical plane: in plan, the start of b may be at most 0.2 off
  // the line of a.
  if (std::fabs(dPunktGeradeAbstand2D(as[0], as[1], ae[0], ae[1], bs[0], bs[1])) > 0.2) return 0;
  for (DACH_Balken* r : {&a, &b}) {
    double p[3], q[3];
    r->anfang(p);
    r->ende(q);
    // H must stay below the underside at the rafter's top end. With the end at 500, a height of 16
    // and a slope of 60 degrees the limit is 500 - 32 - 0.01 = 467.99.
    const double unten = q[2] - r->fHoehe() / std::cos(rad(r->fNeigung())) - 0.01;
    if (!(p[2] + 0.01 <= H && H <= unten)) return 0;
  }
  const double kd = e.dKehlbalkenDicke();
  // The beam's line runs half its height below H: H = 250 with a 16 cm beam gives 242.
  const double Hm = H - kd / 2;
  double PA[3], PB[3];
  if (!untersicht(a, Ni, as, bs, Hm, PA) || !untersicht(b, Nj, as, bs, Hm, PB)) return 1;
  const double sa = a.fNeigung(), sb = b.fNeigung();
  // Shortest beam: two 45 degree rafters and a 16 cm beam need 8 + 8 + 5 = 21 cm between the ends.
  if (dPunktAbstand3D(PA, PB) <
      std::tan(rad(sa)) * kd / 2 + std::tan(rad(sb)) * kd / 2 + 5.0)
    return 1;
#ifdef ROOFGEN_OLDER
  // Without a ground plan no beam end lies inside it: no beam.
  const bool pruefen = true;
#else
  const bool pruefen = grundriss->lAnzahl > 0;
#endif
  // One end inside the ground plan is enough; the pair is dropped only when both ends lie outside.
  if (pruefen && !bPunktInPolyListe(PA, grundriss, dGeoEpsilon()) &&
      !bPunktInPolyListe(PB, grundriss, dGeoEpsilon()))
    return 1;
  // Growing the member table may move it, so nothing of a or b is read after.
  const float richtung = a.fRichtung();
  // Starts as a failure, so the row counts as valid only once the call has cleared it.
  int32_t fehler = 1;
  Dachbalken* roh = pDachBalkenZeiger(d->AnzahlBalken, d, &fehler);
  if (!roh || fehler) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return 1;
  }
  DACH_Balken k(roh);
  k.endenLeeren();
  k.lArt(BALKEN_KEHLBALKEN);
  k.lFlaeche(-1);
  k.setzeAnfang(PA);
  k.setzeEnde(PB);
  k.fLaenge(dPunktAbstand3D(PA, PB));
  k.fRichtung(richtung);
  k.fNeigung(0);
  k.fDrehung(0);
  k.fSchnittAnfang(90 - sa);
  k.fSchnittEnde(-(90 - sb));
  k.fTraufAbstand(0);
  k.fBreite(e.dKehlbalkenBreite());
  k.fHoehe(kd);
  // The count goes up only after the row is filled, so a failed request above leaves the member
  // count as it was.
  ++d->AnzahlBalken;
  return 1;
}

}  // namespace

extern "C" {

void KehlbalkenlageVerlegen(double H, DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  const double eps = dGeoEpsilon();
  // Nothing to lay is not an error: *err stays untouched.
  if (H < 0.01 || e.bMitKehlbalken() != 1 || e.bMitSparren() != 1 || d->AnzahlBalken < 1) return;
  holz::Liste grundriss;
  if (!holz::konturListe(d, &grundriss.l, kQuelle, __LINE__)) {
    *err = 1;
    return;
  }
  const int32_t nf = holz::anzahlFlaechen(d);
  std::vector<FlaechenInfo> info(size_t(nf) + 1);
  for (int32_t i = 0; i < nf; ++i) {
    const Dachflaeche& f = d->Eindeckung->Flaechen[i];
    if (f.Modus != 0 || (f.Typ != EINDECKUNG && f.Typ != GAUBE_FLAECHE)) continue;
    FlaechenInfo& fi = info[size_t(i)];
    for (int32_t b = 0; b < d->AnzahlBalken; ++b)
      if (d->Balken[b].Wort[0] == BALKEN_SPARREN && d->Balken[b].Wort[2] == i) fi.sparren.push_back(b);
    if (fi.sparren.empty()) continue;
    // The ridge: directly, or over kinks to the faces above, five faces at most.
    int32_t c = i, first = -1;
    bool ueberKnick = false;
    // The limit also ends the walk if kink edges lead back to a face already visited.
    for (int32_t schritt = 0; schritt < 5 && c >= 0 && first < 0; ++schritt) {
      Dachflaeche* fc = holz::flaeche(c, d, err);
      if (!fc) return;
      int32_t weiter = -1;
      for (int32_t k = 0; k < fc->AnzahlKanten; ++k) {
        Dachkante* ke = holz::kante(fc->ErsteKante + k, d, err);
        if (!ke) return;
        if (std::abs(ke->Typ) == FIRST) {
          first = fc->ErsteKante + k;
          break;
        }
        // Only the first kink edge is remembered, and a ridge on the same face wins over it
        // whatever the edge order.
        if (ke->Typ == AUFSCHIEBUNG && weiter < 0) weiter = ke->Nachbar;
      }
      if (first < 0) {
        if (weiter < 0) break;
        c = weiter;
        ueberKnick = true;
      }
    }
    if (first < 0) {
      fi.sparren.clear();
      continue;
    }
    const Dachkante& r = d->Eindeckung->Kanten[first];
    fi.gegenueber = r.Nachbar;
    if (f.Typ == GAUBE_FLAECHE && ueberKnick) fi.gemeinsam = r.Flaeche;
    fi.n = int32_t(fi.sparren.size());
    fi.neigung = f.Neigung;
    double w;
    DachFlaecheRichtung(i, d, &w, err);
    if (*err) return;
    // Turned by 90 degrees and wrapped: 300 becomes 390 and then 30. 270 becomes 360 and stays so,
    // which is still 180 away from an opposite 180.
    w += 90;
    if (w > 360 + eps) w -= 360;
    if (std::fabs(w) <= eps) w = 0;
    fi.richtung = w;
    std::copy_n(f.Normale, 3, fi.normale);
  }
  for (int32_t i = 0; i < nf; ++i) {
    FlaechenInfo& a = info[size_t(i)];
    if (a.n <= 0 || a.gegenueber < 0) continue;
    for (int32_t j = 0; j < nf; ++j) {
      FlaechenInfo& b = info[size_t(j)];
      if (b.n <= 0 || !bFlaechenGegenueber(i, j, info)) continue;
      // Only opposite faces pair: their directions differ by 180 degrees.
      if (std::fabs(std::fabs(a.richtung - b.richtung) - 180) > 0.02) continue;
      // ra is a reference, so the -1 below lands in the face's list. Without it a rafter could get
      // a second beam from another face, or when the same two faces come up in swapped order.
      for (int32_t& ra : a.sparren) {
        if (ra < 0) continue;
        for (auto it = b.sparren.rbegin(); it != b.sparren.rend(); ++it) {
          if (*it < 0) continue;
          const int32_t r = bKehlbalkenZwischenSparren(ra, *it, H, a.normale, b.normale,
                                                       &grundriss.l, d, err);
          if (*err) return;
          if (r == 1) {
            ra = -1;
            *it = -1;
            break;
          }
        }
      }
    }
  }
}

void KehlbalkenAutomatischVerlegen(DACH_Struktur* d, int32_t* err) {
  KehlbalkenlageVerlegen(HolzEinstellungen(d).dKehlbalkenHoeheOK(), d, err);
}

}  // extern "C"
