// Triangular dormer: two roof planes start at the front feet on the main
// roof and meet in a horizontal ridge that runs back into the main roof; a
// pentagonal front wall without side walls and one triangular window whose
// top follows the roof slope.
#include <cmath>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace {

constexpr const char* kQuelle = "GaubDreieck";

// Faces of the work record.
enum { F_DACH_L = 0, F_DACH_R, F_UNTEN_L, F_UNTEN_R, F_LOCH, F_OEFFNUNG, F_UMGEKEHRT, F_HAUT, F_KOERPER, F_FENSTER };

struct Dreieck : Bau {
  using Bau::Bau;
  double nl = 0, nr = 0;
  // The underside planes of the two roof planes and the gap between the two
  // sides of the underside faces.
  Ebene linksUnten{}, rechtsUnten{};
  double spalt = 2.0;

  // The feet of the front triangle: both front-view plane points dropped
  // onto the main roof at the front line.
  bool fuesse() {
    nl = g->dNeigungLinks;
    nr = g->dNeigungRechts;
    if (!fallen(links.p, haupt, links.p, 2)) return false;
    rechts.p[1] = links.p[1];
    if (!fallen(rechts.p, haupt, rechts.p, 2)) return false;
    for (int k = 0; k < 3; ++k) {
      w->Links.p[k] = links.p[k];
      w->Rechts.p[k] = rechts.p[k];
    }
    return true;
  }

  void unterebenen() {
    spalt = dachKonstruktion() < 2.0 ? 0.01 : 2.0;
    const double kd = g->dKonstruktionsdicke;
    linksUnten = hoeher(links, -kd / std::cos(rad(nl)));
    rechtsUnten = hoeher(rechts, -kd / std::cos(rad(nr)));
  }

  // The apex over the front line, the ridge's end in the main roof and the
  // left eaves corner.
  bool firstpunkte(V& A, V& B) {
    if (!schneiden(links.p, links.p + steigung(links), rechts, A, 2)) return false;
    return schieben(A, haupt, B, 2);
  }

  // The second side's points a and b re-cut on the lines from point o.
  void neuSchneiden(tGaubenFlaeche* f, int32_t o, int32_t a1, int32_t b1, const Ebene& e) {
    V q;
    if (!schneiden(lesen(f->pInnen, o), lesen(f->pInnen, a1), e, q, 2)) return;
    setzen(f->pInnen, a1, q);
    if (!schneiden(lesen(f->pInnen, o), lesen(f->pInnen, b1), e, q, 2)) return;
    setzen(f->pInnen, b1, q);
  }

  bool hauptSchraeg() { return g->lVaterFlaeche >= 0 && vaterLesen() && std::fabs(std::cos(rad(a))) > 0.001; }

  void dachflaechen() {
    const double ue = g->dUeberstand;
    V A, B, C;
    if (!firstpunkte(A, B)) return;
    if (!schneiden(B, links.p, Ebene{{0, -ue, 0}, {0, -1, 0}}, C, 2)) return;
    const double v = A[1] - ue;
    if (std::fabs(v - B[1]) < 0.001 || B[1] < v) {
      *err = 13;
      return;
    }
    const V A2{A[0], v - (A[2] - C[2]) * std::cos(rad(g->dNeigung)), A[2]};
    const V C2{2 * A[0] - C[0], C[1], C[2]};
    tGaubenFlaeche* f = flaeche(F_DACH_L, GF_DECKUNG, 3, nl);
    if (!f) return;
    const V l[3] = {A2, B, C};
    seitenSetzen(f, l, 3, g->dEindeckungsdicke);
    const bool schraeg = g->lVaterFlaeche >= 0;
    if (schraeg && !vaterLesen()) return;
    const bool neu = schraeg && std::fabs(std::cos(rad(a))) > 0.001;
    if (neu) neuSchneiden(f, 0, 1, 2, haupt);
    if (!ok()) return;
    f = flaeche(F_DACH_R, GF_DECKUNG, 3, nr);
    if (!f) return;
    const V r[3] = {B, A2, C2};
    seitenSetzen(f, r, 3, g->dEindeckungsdicke);
    if (neu) neuSchneiden(f, 1, 0, 2, haupt);
  }

  // The apex of the underside, its ridge's end and the left eaves corner.
  bool unterpunkte(V& Au, V& Bu, V& CuL, V& CuR, int32_t code) {
    if (!schneiden(linksUnten.p, linksUnten.p + steigung(links), rechtsUnten, Au, code)) return false;
    Au[1] = 0;
    if (!schneiden(Au, Au + steigung(links), hauptUnten, CuL, code)) return false;
    if (!schneiden(Au, Au + steigung(rechts), hauptUnten, CuR, code)) return false;
    return schieben(Au, hauptUnten, Bu, code);
  }

  void unterseiten() {
    V Au, Bu, Cu, CuR;
    if (!unterpunkte(Au, Bu, Cu, CuR, 2)) return;
    if (std::fabs(Au[1] - Bu[1]) < 0.001 || Bu[1] < Au[1]) {
      *err = 13;
      return;
    }
    const bool neu = hauptSchraeg();
    if (!ok()) return;
    const Ebene e = hoeher(hauptUnten, spalt);
    tGaubenFlaeche* f = flaeche(F_UNTEN_L, GF_UNTERSEITE, 3, nl);
    if (!f) return;
    const V l[3] = {Au, Bu, Cu};
    seitenSetzen(f, l, 3, spalt);
    if (neu) neuSchneiden(f, 0, 1, 2, e);
    if (!ok()) return;
    f = flaeche(F_UNTEN_R, GF_UNTERSEITE, 3, nr);
    if (!f) return;
    const V r[3] = {Bu, Au, {2 * Au[0] - Cu[0], Cu[1], Cu[2]}};
    seitenSetzen(f, r, 3, spalt);
    if (neu) neuSchneiden(f, 1, 0, 2, e);
  }

  // The hole's front corners L and R and the ridge's end B.
  bool lochpunkte(V& L, V& R, V& B) {
    V A;
    if (!firstpunkte(A, B)) return false;
    const Ebene front{{0, 0, 0}, {0, -1, 0}};
    return schneiden(links.p, B, front, L, 2) && schneiden(rechts.p, B, front, R, 2);
  }

  void dachloch() {
    if (!vaterLesen()) return;
    V p[3];
    if (!lochpunkte(p[0], p[1], p[2])) return;
    tGaubenFlaeche* f = flaeche(F_LOCH, GF_LOCH, 3, a);
    if (!f) return;
    seitenSetzen(f, p, 3, dachEindeckung());
  }

  void oeffnung() {
    if (!vaterLesen()) return;
    V oben[3];
    if (!lochpunkte(oben[0], oben[1], oben[2])) return;
    V Au, Bu, CuL, CuR;
    if (!unterpunkte(Au, Bu, CuL, CuR, 12)) return;
    const double y0 = g->bAufgesetzt == 1 ? g->dWanddicke - 0.1 : 0;
    const Ebene front{{0, y0, 0}, {0, 1, 0}};
    if (!schneiden(CuL, Bu, front, CuL, 2) || !schneiden(CuR, Bu, front, CuR, 2)) return;
    tGaubenFlaeche* f = flaeche(F_OEFFNUNG, GF_OEFFNUNG, 3, a);
    if (!f) return;
    const V unten[3] = {CuL, CuR, Bu};
    for (int32_t k = 0; k < 3; ++k) {
      setzen(f->pAussen, k, oben[k]);
      setzen(f->pInnen, k, unten[k]);
    }
  }

  // The front outline between feet a and b on the plane e: feet, the two
  // points of the roof planes above them and the apex.
  bool umriss(V A, V B, const Ebene& e, V (&p)[5]) {
    if (g->bAufgesetzt == 1 && (!fallen(A, e, A, 12) || !fallen(B, e, B, 12))) return false;
    V E, C, X;
    if (!fallen(A, links, E, 12) || !fallen(B, rechts, C, 12)) return false;
    if (E[2] - 1e-6 < A[2]) E[2] = C[2] = A[2] + 0.1;
    if (!schneiden(C, C + steigung(rechts), links, X, 2)) return false;
    p[0] = A, p[1] = B, p[2] = C, p[3] = X, p[4] = E;
    return true;
  }

  void frontwand() {
    if (!vaterLesen()) return;
    const double b = g->dBreite, s = g->dSeitenwanddicke, d = g->dWanddicke;
    V pa[5], pi[5];
    if (!umriss({0, 0, 0}, {b, 0, 0}, haupt, pa) || !umriss({s, d, 0}, {b - s, d, 0}, hauptUnten, pi)) return;
    tGaubenFlaeche* f = flaeche(F_HAUT, GF_FRONTWAND_AUSSEN, 5, 90);
    if (!f) return;
    const V h[5] = {pa[1], pa[0], pa[4], pa[3], pa[2]};
    for (int32_t k = 0; k < 5; ++k) {
      setzen(f->pAussen, k, h[k]);
      setzen(f->pInnen, k, h[k] + V{0, 1.0, 0});
    }
    f = flaeche(F_KOERPER, GF_FRONTWAND, 5, 90);
    if (!f) return;
    for (int32_t k = 0; k < 5; ++k) {
      setzen(f->pAussen, k, pi[k]);
      setzen(f->pInnen, k, pa[k]);
    }
  }

  // One triangular window: its width checked as for n windows, its height
  // following the roof slope; the record keeps 1 window.
  void fensterDreieck() {
    const int32_t n = fenster();
    const double b = g->dBreite, fb = g->dFensterBreite, s = g->dSeitenwanddicke;
    if (g->lAnzahlFenster > GAUBE_MAX_FENSTER || b + 1e-6 < 2 * s + n * fb + (n + 1) * 6.0) {
      *err = 4;
      return;
    }
    if (g->dBruestungshoehe < g->dOeffnungshoehe - 1e-6) {
      *err = 5;
      return;
    }
    g->lAnzahlFenster = 1;
    g->dFensterAbstand = 0;
    const double r = (b - fb) / 2, h = std::tan(rad(nl)) * fb / 2;
    g->dFensterRand = r;
    g->dFensterHoehe = h;
    const double bh = g->dBruestungshoehe, z = g->dFensterZugabe, d = g->dWanddicke;
    tGaubenFlaeche* f = flaeche(F_FENSTER, GF_FENSTER, 3, 90);
    if (!f) return;
    const V p[3] = {{r + fb / 2, 0, bh + h}, {r + fb, 0, bh - z}, {r, 0, bh - z}};
    for (int32_t k = 0; k < 3; ++k) {
      setzen(f->pAussen, k, p[k]);
      setzen(f->pInnen, k, p[k] + V{0, d, 0});
    }
  }
};

}  // namespace

extern "C" {

void DreieckgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err) {
  g->bFlaechenOk = 0;
  Dreieck k(g, dach, w, err, kQuelle);
  if (!k.fuesse()) return;
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(2)) return;
    k.dachflaechen();
    if (k.ok())
      g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, F_DACH_L, w) == 1 &&
                       bGaubenFlaecheInVaterflaeche(g, dach, F_DACH_R, w) == 1;
    return;
  }
  if (g->dNeigungLinks < 0.999 || g->dNeigungLinks > 89.001) {
    *err = 8;
    return;
  }
  if (!k.tabelle(k.fenster() + 10)) return;
  if (!k.vaterLesen()) return;
  k.unterebenen();
  k.dachflaechen();
  if (k.ok() && k.mitUnterseite()) k.unterseiten();
  if (k.ok()) k.dachloch();
  if (k.ok()) k.oeffnung();
  if (!k.ok()) return;
  if (bGaubenFlaecheInVaterflaeche(g, dach, F_OEFFNUNG, w) == 1) {
    g->bFlaechenOk = 1;
    if (g->dKonstruktionsdicke > 0.0001 && k.mitUmkehrung()) k.umkehren(F_OEFFNUNG, F_UMGEKEHRT, GF_OEFFNUNG_UMGEKEHRT);
  } else {
    GaubenFlaecheFreigeben(&w->pFlaechen[F_OEFFNUNG]);
  }
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand();
  if (k.ok() && g->lAnzahlFenster > 0 && g->bMitFenster == 1) k.fensterDreieck();
}

}  // extern "C"
