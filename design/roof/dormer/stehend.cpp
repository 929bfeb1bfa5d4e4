// Gabled dormer: a saddle roof whose ridge runs from the front gable into
// the main roof, a five-cornered gable wall, two side walls and the windows.
// Its hole, opening and turned-over opening serve the hipped dormer too.
#include <cmath>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "gaube_stehend.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace gaube {

// Computes a dormer with two roof slopes meeting in a ridge and writes its faces into the table w.
// The left and right roof planes, and copies lowered by the construction thickness, are cut with
// the main roof's upper and lower planes to get every outline. Hole and opening share one
// five-point routine, and the side walls accept an optional extra plane that caps their height.
// The lowered planes must be prepared before undersides, opening or walls are built. The entry
// function stops adding faces once k.ok() fails, but entries already written stay.
void Stehend::vorbereiten() {
  nl = g->dNeigungLinks;
  nr = g->dNeigungRechts;
  const double cl = std::cos(rad(nl)), cr = std::cos(rad(nr));
  linksUnten = hoeher(links, std::fabs(cl) > 1e-9 ? -g->dKonstruktionsdicke / cl : 0);
  rechtsUnten = hoeher(rechts, std::fabs(cr) > 1e-9 ? -g->dKonstruktionsdicke / cr : 0);
}

// Moves the second-side points a1 and b1 along the lines from a0 and b0 onto plane e. The points
// a0 and b0 stay put, so the front of a face is unaffected; a failed cut leaves its point
// unchanged.
void Stehend::zweiteNeu(tGaubenFlaeche* f, int32_t a0, int32_t a1, int32_t b0, int32_t b1, const Ebene& e) {
  V q;
  if (bGeradeEbeneSchnittpunkt(f->pInnen[a0], f->pInnen[a1], e.p.data(), e.n.data(), q.data()))
    setzen(f->pInnen, a1, q);
  if (bGeradeEbeneSchnittpunkt(f->pInnen[b0], f->pInnen[b1], e.p.data(), e.n.data(), q.data()))
    setzen(f->pInnen, b1, q);
}

void Stehend::dachflaechen(int32_t li, int32_t re) {
  const double ue = g->dUeberstand, b = g->dBreite;
  const double hL = g->dTraufhoeheLinks, hR = g->dTraufhoeheRechts;
  const V P1{-g->dUeberstandLinks, -ue, hL};
  // Just a second point on the eaves line, 100 behind P1, until the cut with the main roof below
  // replaces it.
  V P0{-g->dUeberstandLinks, 100 - ue, hL};
  V A, R;
  // From the left eaves up the slope to the right roof plane: this is the ridge's front end. Both
  // roof faces use A and R, so they meet without a gap.
  if (!schneiden(P1, P1 + V{std::cos(rad(nl)), 0, std::sin(rad(nl))}, rechts, A, 2)) return;
  if (!schieben(A, haupt, R, 2)) return;
  if (!schneiden(P0, P1, haupt, P0, 2)) return;
  // The eaves must run at least 0.001 backwards from the front corner. A main roof reached at or
  // before that corner would give an empty or inverted face.
  if (std::fabs(P0[1] - P1[1]) < 0.001 || P0[1] < P1[1]) {
    *err = 13;
    return;
  }
  tGaubenFlaeche* f = flaeche(li, GF_DECKUNG, 4, nl);
  if (!f) return;
  const V l[4] = {P0, P1, A, R};
  seitenSetzen(f, l, 4, g->dEindeckungsdicke);
  const bool neu = g->lVaterFlaeche >= 0;
  if (neu && !vaterLesen()) return;
  // Here points 1 and 2 are the front ones, on the right face 0 and 3, since its corners run the
  // other way round. That is why the index pairs differ between the two calls.
  if (neu && std::fabs(std::cos(rad(a))) > 0.001) zweiteNeu(f, 1, 0, 2, 3, haupt);
  const V R0{b + g->dUeberstandRechts, -ue, hR};
  V R1;
  if (!schneiden(R0, {b + g->dUeberstandRechts, 100 - ue, hR}, haupt, R1, 2)) return;
  if (std::fabs(R0[1] - R1[1]) < 0.001 || R1[1] < R0[1]) {
    *err = 13;
    return;
  }
  f = flaeche(re, GF_DECKUNG, 4, nr);
  if (!f) return;
  const V r[4] = {R0, R1, R, A};
  seitenSetzen(f, r, 4, g->dEindeckungsdicke);
  if (neu && std::fabs(std::cos(rad(a))) > 0.001) zweiteNeu(f, 0, 1, 3, 2, haupt);
}

void Stehend::unterseiten(int32_t li, int32_t re) {
  if (!vaterLesen()) return;
  const double spalt = dachKonstruktion() < 2.0 ? 0.01 : 2.0;
  const double s = g->dSeitenwanddicke, d = g->dWanddicke, b = g->dBreite;
  const double kd = g->dKonstruktionsdicke;
  // Underside height at the inner face of the left wall. Overhang 30, wall 10, 45 degrees, eaves
  // 200 and thickness 20 give 40 + 200 - 28.3 = 211.7.
  const double zl = (g->dUeberstandLinks + s) * std::tan(rad(nl)) + g->dTraufhoeheLinks - kd / std::cos(rad(nl));
  const V Q1{s, d, zl};
  V Q0{s, d + 100, zl}, Au, Ru;
  if (!schneiden(Q1, Q1 + V{std::cos(rad(nl)), 0, std::sin(rad(nl))}, rechtsUnten, Au, 2)) return;
  if (!schieben(Au, hauptUnten, Ru, 2)) return;
  if (!schneiden(Q0, Q1, hauptUnten, Q0, 2)) return;
  if (std::fabs(Q0[1] - Q1[1]) < 0.001 || Q0[1] < Q1[1]) {
    *err = 13;
    return;
  }
  const bool neu = g->lVaterFlaeche >= 0 && std::fabs(std::cos(rad(a))) > 0.001;
  tGaubenFlaeche* f = flaeche(li, GF_UNTERSEITE, 4, nl);
  if (!f) return;
  const V l[4] = {Q0, Q1, Au, Ru};
  seitenSetzen(f, l, 4, spalt);
  if (neu) zweiteNeu(f, 1, 0, 2, 3, hoeher(hauptUnten, spalt));
  const double zr = (g->dUeberstandRechts + s) * std::tan(rad(nr)) + g->dTraufhoeheRechts - kd / std::cos(rad(nr));
  const V V0{b - s, d, zr};
  V V1;
  if (!schneiden(V0, {b - s, d + 100, zr}, hauptUnten, V1, 2)) return;
  if (std::fabs(V0[1] - V1[1]) < 0.001 || V1[1] < V0[1]) {
    *err = 13;
    return;
  }
  f = flaeche(re, GF_UNTERSEITE, 4, nr);
  if (!f) return;
  const V r[4] = {V0, V1, Ru, Au};
  seitenSetzen(f, r, 4, spalt);
  if (neu) zweiteNeu(f, 0, 1, 3, 2, hoeher(hauptUnten, spalt));
}

// Five points of an outline between x0 and x1 at the front y0 on the plane
// e (main or its underside), under the roof planes pl (left) and the right
// eaves height z at x1.
bool Stehend::fuenfeck(double x0, double x1, double y0, double z, const Ebene& e, const Ebene& pl,
                       V (&p)[5], double yMin) {
  V P0;
  if (!fallen({x0, y0, 0}, e, P0, 12)) return false;
  const V P1{x1, y0, P0[2]};
  V QR, QL, A, R;
  if (!schneiden({x1, y0, z}, {x1, y0 + 100, z}, e, QR, 12)) return false;
  // The eaves line has to enter the plane no further forward than yMin; otherwise the outline
  // would fold over its own front edge.
  if (QR[1] < yMin - 0.001) {
    *err = 13;
    return false;
  }
  // The direction points down to the right, yet the cut treats it as an endless line and finds the
  // ridge up on the left.
  if (!schneiden({x1, y0, z}, V{x1, y0, z} + V{std::cos(rad(nr)), 0, -std::sin(rad(nr))}, pl, A, 2))
    return false;
  if (!schieben(A, e, R, 2)) return false;
  if (!schneiden({x0, y0, z}, {x0, y0 + 100, z}, e, QL, 12)) return false;
  if (R[1] < P0[1] - 0.001) {
    *err = 13;
    return false;
  }
  // Order: two front corners, right eaves, ridge, left eaves. Callers rely on 0 and 1 being the
  // front.
  p[0] = P0;
  p[1] = P1;
  p[2] = QR;
  p[3] = R;
  p[4] = QL;
  return true;
}

void Stehend::dachloch(int32_t i) {
  if (!vaterLesen()) return;
  const double b = g->dBreite;
  // Roof height above the wall's outer face at x = b: overhang 30 at 45 degrees with eaves at 200
  // gives 230.
  const double zR = std::tan(rad(nr)) * g->dUeberstandRechts + g->dTraufhoeheRechts;
  V p[5];
  V P0;
  if (!fallen({0, 0, 0}, haupt, P0, 12)) return;
  if (!fuenfeck(0, b, 0, zR, haupt, links, p, P0[1])) return;
  tGaubenFlaeche* f = flaeche(i, GF_LOCH, 5, a);
  if (!f) return;
  const double ta = std::tan(rad(a));
  for (int32_t k = 0; k < 5; ++k) {
    setzen(f->pAussen, k, p[k]);
    // The front points go straight up, the others towards the front by thickness over tangent.
    // Under a roof rising at 45 degrees, 5 forward means 5 above it. A level roof has no such
    // shift, so 0 is used.
    const V q = k < 2 ? p[k] + V{0, 0, dachEindeckung()}
                      : p[k] - V{0, std::fabs(ta) > 1e-9 ? g->dEindeckungsdicke / ta : 0, 0};
    setzen(f->pInnen, k, q);
  }
}

void Stehend::oeffnung(int32_t i) {
  if (!vaterLesen()) return;
  const double s = g->dSeitenwanddicke, b = g->dBreite;
  const double z1 = (s + g->dUeberstandRechts) * std::tan(rad(nr)) + g->dTraufhoeheRechts;
  V oben[5], unten[5];
  if (!fuenfeck(s, b - s, 0, z1, haupt, links, oben, 0)) return;
  const double y0 = g->bAufgesetzt == 1 ? g->dWanddicke : 0;
  // The lower outline needs the roof's underside height, hence the vertical share of the
  // construction thickness is taken off.
  const double z2 = z1 - g->dKonstruktionsdicke / std::cos(rad(nr));
  if (!fuenfeck(s, b - s, y0, z2, hauptUnten, linksUnten, unten, y0)) return;
  tGaubenFlaeche* f = flaeche(i, GF_OEFFNUNG, 5, a);
  if (!f) return;
  for (int32_t k = 0; k < 5; ++k) {
    setzen(f->pAussen, k, oben[k]);
    setzen(f->pInnen, k, unten[k]);
  }
}

void Stehend::seitenwaende(int32_t li, int32_t re, const Ebene* walm) {
  if (!vaterLesen()) return;
  const double s = g->dSeitenwanddicke, d = g->dWanddicke, b = g->dBreite;
  const V Y{0, 100, 0};
  auto wand = [&](double xa, double xi, const Ebene& pa, const Ebene& pi, V (&o)[3], V (&in)[3]) {
    V S0, S1, S2, T0, T1, T2;
    // The rear tip lies level behind the wall's top, where the eaves line meets the main roof. It
    // is found before the cap below, so walm lowers the front corner alone.
    if (!fallen({xa, 0, 0}, haupt, S0, 12) || !fallen(S0, pa, S1, 12) || !schneiden(S1 + Y, S1, haupt, S2, 12))
      return false;
    if (walm) {
      V W;
      if (!fallen(S0, *walm, W, 2)) return false;
      // The lower of the two heights wins: a top at 230 under a walm plane at 210 becomes 210,
      // under one at 240 it stays. A null walm skips this.
      if (W[2] < S1[2]) S1 = W;
    }
    const Ebene piHoch = hoeher(pi, 0.1);
    if (!fallen({xi, d, 0}, hauptUnten, T0, 12) || !fallen(T0, piHoch, T1, 12) ||
        !schneiden(T1 + Y, T1, hauptUnten, T2, 12))
      return false;
    if (walm) {
      V W;
      if (!fallen(T0, *walm, W, 2)) return false;
      if (W[2] < T1[2]) T1 = W;
    }
    o[0] = S0;
    o[1] = S2;
    o[2] = S1;
    in[0] = T0;
    in[1] = T2;
    in[2] = T1;
    return true;
  };
  V o[3], in[3];
  if (!wand(0, s, links, linksUnten, o, in)) return;
  tGaubenFlaeche* f = flaeche(li, GF_SEITENWAND, 3, 90);
  if (!f) return;
  for (int32_t k = 0; k < 3; ++k) {
    setzen(f->pAussen, k, o[k]);
    setzen(f->pInnen, k, in[k]);
  }
  // Cut anew instead of mirrored from the left, because the two roof slopes may differ. The left
  // wall is already stored if this fails.
  if (!wand(b, b - s, rechts, rechtsUnten, o, in)) return;
  f = flaeche(re, GF_SEITENWAND, 3, 90);
  if (!f) return;
  for (int32_t k = 0; k < 3; ++k) {
    setzen(f->pAussen, k, o[2 - k]);
    setzen(f->pInnen, k, in[2 - k]);
  }
}

void Stehend::frontwand(int32_t haut, int32_t koerper) {
  if (!vaterLesen()) return;
  const double s = g->dSeitenwanddicke, d = g->dWanddicke, b = g->dBreite;
  const V ab{std::cos(rad(nr)), 0, -std::sin(rad(nr))};
  // A and B are copies, so the feet can be dropped onto the roof here without touching the
  // caller's points.
  auto ecken = [&](V A, V B, const Ebene& unten, V (&p)[5]) {
    if (g->bAufgesetzt == 1) {
      if (!fallen(A, unten, A, 12) || !fallen(B, unten, B, 12)) return false;
      if (A[1] < -1) {
        *err = 13;
        return false;
      }
    }
    V E, C, X;
    if (!schneiden(A, {A[0], A[1], A[2] + 100}, links, E, 12) ||
        !schneiden(B, {B[0], B[1], A[2] + 100}, rechts, C, 12))
      return false;
    if (A[1] < -1) {
      *err = 13;
      return false;
    }
    if (!schneiden(C, C + ab, links, X, 2)) return false;
    p[0] = A;
    p[1] = B;
    p[2] = C;
    p[3] = X;
    p[4] = E;
    return true;
  };
  V pa[5], qa[5];
  if (!ecken({0, 0, 0}, {b, 0, 0}, haupt, pa)) return;
  if (!ecken({s, d, 0}, {b - s, d, 0}, hauptUnten, qa)) return;
  tGaubenFlaeche* f = flaeche(haut, GF_FRONTWAND_AUSSEN, 5, 90);
  if (!f) return;
  // The skin lists the gable corners in the opposite sense to the body, which takes pa and qa as
  // they come.
  const V h[5] = {pa[1], pa[0], pa[4], pa[3], pa[2]};
  for (int32_t k = 0; k < 5; ++k) {
    setzen(f->pAussen, k, h[k]);
    setzen(f->pInnen, k, h[k] + V{0, 1.0, 0});
  }
  f = flaeche(koerper, GF_FRONTWAND, 5, 90);
  if (!f) return;
  for (int32_t k = 0; k < 5; ++k) {
    setzen(f->pAussen, k, qa[k]);
    setzen(f->pInnen, k, pa[k]);
  }
}

void Stehend::fensterStehend(int32_t erster) {
  // The usable height: the underside 5 cm inside the left side wall.
  if (fenster() > 0 && g->bMitFenster == 1) {
    const double s = g->dSeitenwanddicke, b = g->dBreite, n = fenster();
    // Demands 6.0 beside and between the windows: walls of 10 and two windows of 60 need 20 + 120
    // + 18 = 158.
    if (g->lAnzahlFenster > GAUBE_MAX_FENSTER || b + 1e-6 < 2 * s + n * g->dFensterBreite + (n + 1) * 6.0) {
      *err = 4;
      return;
    }
    if (g->dBruestungshoehe < g->dOeffnungshoehe - 1e-6) {
      *err = 5;
      return;
    }
    // This overwrites dHoehe in the caller's structure; without windows the given value is kept.
    // With the numbers 30, 10 and 45 degrees, eaves 200 and thickness 20: 45 + 200 - 28.3 = 216.7.
    g->dHoehe = (g->dUeberstandLinks + s + 5.0) * std::tan(rad(nl)) + g->dTraufhoeheLinks -
                g->dKonstruktionsdicke / std::cos(rad(nl));
  }
  fensterBauen(erster, g->dHoehe);
}

}  // namespace gaube

extern "C" void StehendgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w,
                                      int32_t* err) {
  g->bFlaechenOk = 0;
  Stehend k(g, dach, w, err, "GaubStehend");
  k.vorbereiten();
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(3)) return;
    k.dachflaechen(0, 1);
    if (!k.ok()) return;
    g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 0, w) == 1 &&
                     bGaubenFlaecheInVaterflaeche(g, dach, 1, w) == 1;
    k.dachloch(2);
    return;
  }
  if (g->dNeigungLinks < 0.999 || g->dNeigungLinks > 89.001) {
    *err = 8;
    return;
  }
  // Fixed faces occupy indices up to 11, so the windows begin at 12.
  if (!k.tabelle(k.fenster() + 13)) return;
  k.dachflaechen(0, 1);
  if (k.ok() && k.mitUnterseite()) k.unterseiten(2, 3);
  if (k.ok()) k.dachloch(4);
  if (k.ok()) k.oeffnung(5);
  if (k.ok()) g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 5, w) == 1 ? 1 : 0;
  if (k.ok() && k.mitUmkehrung()) k.umkehren(5, 6, GF_OEFFNUNG_UMGEKEHRT);
  if (k.ok() && g->dSeitenwanddicke > 0.5) k.seitenwaende(8, 9);
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand(10, 11);
  if (k.ok()) k.fensterStehend(12);
}
