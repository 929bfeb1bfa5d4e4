// Shed dormer: one roof face rising from the front eaves at the dormer slope
// into the main roof, a rectangular front wall, two triangular side walls
// and the windows in the front.
#include <cmath>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace {

// Computes a dormer with one sloping roof and writes its faces into numbered entries of the table
// w. Points use x across the front, y into the main roof and z upwards. The entry function
// prepares directions and the lowered cutting plane, then runs the face steps in order, asking
// k.ok() between them. Steps share the planes of Bau and hand results on through the table, so the
// opening must exist before it is turned over. Some steps give up quietly, leaving *err untouched.
constexpr const char* kQuelle = "GaubSchlepp";

struct Schlepp : Bau {
  using Bau::Bau;
  double n = 0;          // dormer slope
  // Steps of length 100 in the y-z plane, at the angle a and at the dormer slope. Added to a point
  // they give the second point of a line, so it is their direction that counts.
  V D{}, dirN{};
  Ebene schnittUnten{};

  void vorbereiten() {
    n = g->dNeigung;
    D = {0, 100 * std::cos(rad(a)), 100 * std::sin(rad(a))};
    dirN = {0, 100 * std::cos(rad(n)), 100 * std::sin(rad(n))};
    const double cn = std::cos(rad(n));
    // The thickness is square to the slope, so the vertical drop is thickness over cosine: 20 at
    // 60 degrees gives 40. The fallback 0 avoids a division by zero and reaches no face, because
    // oeffnung(), which uses this plane, asks cosOk() first.
    schnittUnten = hoeher(schnitt, std::fabs(cn) > 1e-9 ? -g->dKonstruktionsdicke / cn : 0);
  }
  // Near 90 degrees the tangent and the division by cosine grow without bound. The full run
  // already refuses slopes above 89.001, so this test matters mainly for the outline run, which
  // skips that limit.
  bool cosOk() {
    if (std::fabs(std::cos(rad(n))) < 1e-5) {
      *err = 2;
      return false;
    }
    return true;
  }

  // Face 0: the dormer roof.
  void dachflaeche(int32_t i) {
    if (!cosOk()) return;
    const double b = g->dBreite, ue = g->dUeberstand, hT = g->dTraufhoehe;
    const V P0{-g->dUeberstandLinks, -ue, hT}, P1{b + g->dUeberstandRechts, -ue, hT};
    V P3;
    if (!schneiden(P0, P0 + dirN, haupt, P3, 2)) return;
    if (g->dOeffnungshoehe > g->dHoehe + 20) {
      *err = 3;
      return;
    }
    // Shifting by the eaves vector keeps the top edge level and as long as the eaves: width 200
    // with side overhangs 10 and 15 gives 225 for both.
    const V P2 = P3 + (P1 - P0);
    tGaubenFlaeche* f = flaeche(i, GF_DECKUNG, 4, n);
    if (!f) return;
    const V p[4] = {P0, P1, P2, P3};
    seitenSetzen(f, p, 4, g->dEindeckungsdicke);
    if (g->lVaterFlaeche >= 0) {
      if (!vaterLesen()) return;
      if (std::fabs(std::cos(rad(a))) > 0.001) obereNeu(f, hauptOben);
    }
  }

  // The second side's upper points 3 and 2 re-cut on a plane (lines 0 -> 3, 1 -> 2).
  void obereNeu(tGaubenFlaeche* f, const Ebene& e) {
    V q;
    // A cut that fails leaves the old point in place and reports no error. A new point stays on
    // the line of its edge, so the edge keeps its direction.
    if (bGeradeEbeneSchnittpunkt(f->pInnen[0], f->pInnen[3], e.p.data(), e.n.data(), q.data()))
      setzen(f->pInnen, 3, q);
    if (bGeradeEbeneSchnittpunkt(f->pInnen[1], f->pInnen[2], e.p.data(), e.n.data(), q.data()))
      setzen(f->pInnen, 2, q);
  }

  // Face 1: the underside of the dormer roof between the walls.
  void unterseite(int32_t i) {
    if (!cosOk() || !vaterLesen()) return;
    const double spalt = dachKonstruktion() < 2.0 ? 0.01 : 2.0;
    const double b = g->dBreite, d = g->dWanddicke, s = g->dSeitenwanddicke;
    // Height of the roof's underside at the wall's inner face, y = dWanddicke. With overhang 30,
    // wall 20, 45 degrees, eaves 200 and thickness 20 it is 50 + 200 - 28.3 = 221.7.
    const double zc = (g->dUeberstand + d) * std::tan(rad(n)) + g->dTraufhoehe -
                      g->dKonstruktionsdicke / std::cos(rad(n));
    const V P0{s, d, zc}, P1{b - s, d, zc};
    V P3;
    if (!schneiden(P0, P0 + dirN, hauptUnten, P3, 2)) return;
    // Too short an underside is left out without an error, so the steps after it still run.
    if (P3[1] < 1.0) return;
    const V P2 = P3 + (P1 - P0);
    tGaubenFlaeche* f = flaeche(i, GF_UNTERSEITE, 4, n);
    if (!f) return;
    const V p[4] = {P0, P1, P2, P3};
    seitenSetzen(f, p, 4, spalt);
    if (g->lVaterFlaeche >= 0 && std::fabs(std::cos(rad(a))) > 0.001)
      obereNeu(f, hoeher(hauptUnten, spalt));
  }

  // The part of the main roof the dormer covers (face 2; 1 in the outline test).
  void dachloch(int32_t i) {
    if (!cosOk()) return;
    V P0;
    if (!bGeradeEbeneSchnittpunkt(V{0, 0, 0}.data(), V{0, 0, 100}.data(), haupt.p.data(),
                                  haupt.n.data(), P0.data()))
      return;
    const V P1{g->dBreite, 0, P0[2]};
    if (!vaterLesen()) return;
    V P2, P3;
    if (!schneiden(P0, P0 + D, schnitt, P3, 2) || !schneiden(P1, P1 + D, schnitt, P2, 2)) return;
    tGaubenFlaeche* f = flaeche(i, GF_LOCH, 4, a);
    if (!f) return;
    const V p[4] = {P0, P1, P2, P3};
    seitenSetzen(f, p, 4, dachEindeckung());
    if (g->lVaterFlaeche >= 0) obereNeu(f, schnitt);
  }

  // The upper and lower outline of the opening between the side walls.
  bool oeffnungsseite(double y0, const Ebene& dach, const Ebene& abschluss, V (&p)[4]) {
    const double s = g->dSeitenwanddicke, b = g->dBreite;
    V P0;
    if (!bGeradeEbeneSchnittpunkt(V{s, y0, 0}.data(), V{s, y0, 100}.data(), dach.p.data(),
                                  dach.n.data(), P0.data()))
      return false;
    const V P1{b - s, y0, P0[2]};
    V X;
    if (!schneiden(P0, P0 + D, abschluss, X, 2)) return false;
    Ebene T = abschluss;
    // The parameter dach is a plane and hides the member of the same name, hence this->.
    const double hc = dGaubeDeckenhoehe(this->dach, g);
    // X shows where the opening would end on the slope. The level ceiling replaces that end if it
    // lies more than 1 above dOeffnungshoehe and more than 1 below X: for 100 and X at 260, a
    // ceiling at 240 cuts, one at 259.5 does not.
    if (g->bOeffnungBisDecke == 1 && g->dOeffnungshoehe + 1 < hc && hc < X[2] - 1)
      T = {{0, 0, hc}, {0, 0, 1}};
    V P2, P3;
    if (!schneiden(P0, P0 + D, T, P3, 2) || !schneiden(P1, P1 + D, T, P2, 2)) return false;
    p[0] = P0;
    p[1] = P1;
    p[2] = P2;
    p[3] = P3;
    return true;
  }

  // Face 3: the opening through the main roof.
  void oeffnung(int32_t i) {
    if (!cosOk() || !vaterLesen()) return;
    V oben[4], unten[4];
    if (!oeffnungsseite(0, haupt, schnitt, oben)) return;
    const double y0 = g->bAufgesetzt == 1 ? g->dWanddicke : 0;
    if (!oeffnungsseite(y0, hauptUnten, schnittUnten, unten)) return;
    tGaubenFlaeche* f = flaeche(i, GF_OEFFNUNG, 4, a);
    if (!f) return;
    for (int32_t k = 0; k < 4; ++k) {
      setzen(f->pAussen, k, oben[k]);
      setzen(f->pInnen, k, unten[k]);
    }
  }

  // Face 4: the opening turned over, its front on the wall's inner face.
  void umkehrung(int32_t von, int32_t i) {
    tGaubenFlaeche* f = umkehren(von, i, GF_OEFFNUNG_UMGEKEHRT);
    if (!f) return;
    if (g->bAufgesetzt != 1) {
      // With bAufgesetzt == 1 oeffnung() has already started the lower outline at dWanddicke, so
      // the front is moved just in the other case.
      const Ebene innen{{0, g->dWanddicke, 0}, {0, 1, 0}};
      V q;
      if (bGeradeEbeneSchnittpunkt(f->pAussen[0], f->pAussen[3], innen.p.data(), innen.n.data(), q.data()))
        setzen(f->pAussen, 0, q);
      if (bGeradeEbeneSchnittpunkt(f->pAussen[1], f->pAussen[2], innen.p.data(), innen.n.data(), q.data()))
        setzen(f->pAussen, 1, q);
    }
    if (g->bOeffnungBisDecke == 1) {
      const double hs = dGaubeDeckenhoeheStandard(dach, g);
      // The rear edge is only ever raised. With the front at 100 and the rear at 230, a ceiling of
      // 240 stretches both sides up to it; with the rear at 245 nothing changes.
      if (hs > f->pAussen[0][2] + 2.5 && hs - f->pAussen[3][2] > 0.01) {
        const Ebene decke{{0, 0, hs}, {0, 0, 1}};
        for (auto* seite : {f->pAussen, f->pInnen}) {
          V q;
          if (bGeradeEbeneSchnittpunkt(seite[0], seite[3], decke.p.data(), decke.n.data(), q.data()))
            setzen(seite, 3, q);
          if (bGeradeEbeneSchnittpunkt(seite[1], seite[2], decke.p.data(), decke.n.data(), q.data()))
            setzen(seite, 2, q);
        }
      }
    }
  }

  // Faces 7 and 8: the triangular side walls.
  void seitenwaende(int32_t li, int32_t re) {
    if (!cosOk() || !vaterLesen()) return;
    const double s = g->dSeitenwanddicke, d = g->dWanddicke, b = g->dBreite;
    V O0, O1, O2, I0, I1, I2;
    const Ebene U = hoeher(hauptUnten, 0.01);
    // Foot, point above it and rear tip of the left wall. Both triangles are complete before an
    // entry is requested, so a failed cut leaves neither wall half written.
    if (!fallen({0, 0, 0}, haupt, O0, 2) || !schneiden(O0, {0, 0, 100}, schnitt, O1, 2) ||
        !schneiden(O0, O0 + D, schnitt, O2, 2))
      return;
    if (!fallen({s, d, 0}, U, I0, 2) || !schneiden(I0, I0 + V{0, 0, 100}, schnitt, I1, 2) ||
        !schneiden(I0, I0 + D, schnitt, I2, 2))
      return;
    tGaubenFlaeche* f = flaeche(li, GF_SEITENWAND, 3, 90);
    if (!f) return;
    const V aussen[3] = {O0, O2, O1}, innen[3] = {I0, I2, I1};
    for (int32_t k = 0; k < 3; ++k) {
      setzen(f->pAussen, k, aussen[k]);
      setzen(f->pInnen, k, innen[k]);
    }
    f = flaeche(re, GF_SEITENWAND, 3, 90);
    if (!f) return;
    for (int32_t k = 0; k < 3; ++k) {
      // The right wall is the left one shifted, with its corners in reverse order because it faces
      // the other way. The inner shift takes x = s to b - s: for b 200 and s 10, 10 + 180 = 190.
      setzen(f->pAussen, k, aussen[2 - k] + V{b, 0, 0});
      setzen(f->pInnen, k, innen[2 - k] + V{b - 2 * s, 0, 0});
    }
  }

  // Faces 9 (outer skin) and 10 (body) of the front wall.
  void frontwand(int32_t haut, int32_t koerper) {
    if (!cosOk() || !vaterLesen()) return;
    const double s = g->dSeitenwanddicke, d = g->dWanddicke, b = g->dBreite;
    V pA{0, 0, 0}, pB{b, 0, 0};
    if (g->bAufgesetzt == 1) {
      if (!fallen(pA, haupt, pA, 2) || !fallen(pB, haupt, pB, 2)) return;
      if (pA[1] < -1) {
        *err = 3;
        return;
      }
    }
    V pE, pC;
    if (!schneiden(pA, {0, 0, pA[2] + 100}, schnitt, pE, 2) ||
        !schneiden(pB, {b, 0, pA[2] + 100}, schnitt, pC, 2))
      return;
    if (pA[1] < -1) {
      *err = 3;
      return;
    }
    V qA{s, d, 0}, qB{b - s, d, 0};
    if (g->bAufgesetzt == 1) {
      if (!fallen(qA, hauptUnten, qA, 2) || !fallen(qB, hauptUnten, qB, 2)) return;
      if (qA[1] < -1) {
        *err = 3;
        return;
      }
    }
    V qE, qC;
    if (!schneiden(qA, qA + V{0, 0, 100}, schnitt, qE, 2) ||
        !schneiden(qB, qB + V{0, 0, 100}, schnitt, qC, 2))
      return;
    tGaubenFlaeche* f = flaeche(haut, GF_FRONTWAND_AUSSEN, 4, 90);
    if (!f) return;
    const V h[4] = {pB, pA, pE, pC};
    for (int32_t k = 0; k < 4; ++k) {
      setzen(f->pAussen, k, h[k]);
      setzen(f->pInnen, k, h[k] + V{0, 1.0, 0});
    }
    f = flaeche(koerper, GF_FRONTWAND, 4, 90);
    if (!f) return;
    // The body carries the room side in pAussen and the street side in pInnen, and runs round the
    // opposite way to the skin above.
    const V innen[4] = {qA, qB, qC, qE}, aussen[4] = {pA, pB, pC, pE};
    for (int32_t k = 0; k < 4; ++k) {
      setzen(f->pAussen, k, innen[k]);
      setzen(f->pInnen, k, aussen[k]);
    }
  }
};

}  // namespace

extern "C" void SchleppgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w,
                                      int32_t* err) {
  g->bFlaechenOk = 0;
  Schlepp k(g, dach, w, err, kQuelle);
  k.vorbereiten();
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(2)) return;
    k.dachflaeche(0);
    if (!k.ok()) return;
    g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 0, w);
    k.dachloch(1);
    return;
  }
  if (g->dNeigung < 0.999 || g->dNeigung > 89.001) {
    *err = 8;
    return;
  }
  // Entries 0 to 10 are reserved for the fixed faces, even those skipped below; windows start at
  // 11.
  if (!k.tabelle(k.fenster() + 12)) return;
  k.dachflaeche(0);
  if (k.ok() && k.mitUnterseite()) k.unterseite(1);
  if (k.ok()) k.dachloch(2);
  if (k.ok()) k.oeffnung(3);
  // A failed test is recorded in bFlaechenOk but does not stop the remaining faces.
  if (k.ok()) g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 3, w) == 1 ? 1 : 0;
  if (k.ok() && k.mitUmkehrung()) k.umkehrung(3, 4);
  if (k.ok() && g->dSeitenwanddicke > 0.5) k.seitenwaende(7, 8);
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand(9, 10);
  if (k.ok()) k.fensterBauen(11, g->dHoehe);
}
