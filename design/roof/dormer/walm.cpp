// Hipped dormer: the gabled dormer with its gable replaced by a hip face
// over the front that meets the two side faces along hip lines; its hole,
// opening, turned-over opening and windows are the gabled dormer's.
#include <cmath>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "gaube_stehend.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

using namespace gaube;

namespace {

// Builds a dormer whose front is a sloping hip and writes its faces into numbered slots of the
// face table. WalmgaubeBerechnen prepares the planes, sizes the table and runs the steps in order,
// asking ok() between them so that an error stops the rest. dachflaechen has to come before the
// walls: it finds the ridge ends and rejects impossible shapes, and the front wall later reads the
// front ridge end. Covering and underside share bauen, run once per set of planes.
constexpr const char* kQuelle = "GaubWalm";

struct Walm : Stehend {
  using Stehend::Stehend;
  double n = 0, hT = 0;
  Ebene walmUnten{};
  V RF{}, RP{};  // ridge front end on the hip plane, ridge end on the main plane

  void vorbereitenWalm() {
    vorbereiten();
    n = g->dNeigung;
    hT = g->dTraufhoehe;
    // The thickness is measured square to the slope, so the vertical offset is thickness / cos: 20
    // at 60 degrees gives 40. Near 90 degrees that quotient blows up, hence the fixed plane
    // instead.
    const double cn = std::cos(rad(n));
    walmUnten = std::fabs(cn) > 0.001 ? hoeher(schnitt, -g->dKonstruktionsdicke / cn)
                                      : Ebene{{0, 0, 0}, {0, -1, 0}};
  }
  // True when the hip's eaves height differs from the left eaves: each side face then gets a fifth
  // corner, where its front edge meets the hip's eaves line.
  bool fuenf() const {
    return std::fabs(std::cos(rad(n))) >= 0.001 && std::fabs(g->dTraufhoeheLinks - hT) >= 1e-6;
  }
  V links1() const { return {std::cos(rad(nl)), 0, std::sin(rad(nl))}; }

  // The hip runs into the main roof below the ridge's front end.
  bool walmTrifftDach(const V& start, const Ebene& dachEbene, const V& rf) {
    const double cn = std::cos(rad(n));
    // A hip steeper than this limit is not tested further; the cosine falls as the angle grows, so
    // the comparison runs the other way round.
    if (!(std::cos(rad(a)) <= cn)) return false;
    V hp;
    const V q = start + V{0, std::cos(rad(n)), std::sin(rad(n))};
    if (!bGeradeEbeneSchnittpunkt(start.data(), q.data(), dachEbene.p.data(), dachEbene.n.data(), hp.data()))
      return false;
    return hp[2] < rf[2] + 1e-6 && cn > 0.001;
  }

  void dachflaechen(int32_t li, int32_t re, int32_t walm) {
    const double ue = g->dUeberstand;
    const V EL{-g->dUeberstandLinks, -ue, g->dTraufhoeheLinks};
    V A;
    // Follows the left slope to the right plane for one point of the ridge, then slides that point
    // to the hip plane and to the main roof for the two ends.
    if (!schneiden(EL, EL + links1(), rechts, A, 2) || !schieben(A, schnitt, RF, 2) || !schieben(A, haupt, RP, 2))
      return;
    const bool trifft = walmTrifftDach({-g->dUeberstandLinks, -ue, hT}, haupt, RF);
    // The ridge must rise at least 2 above the hip's eaves: with hT 250, a front end at 251 fails
    // and 252 passes. Hips leaning clearly forward are exempt.
    if (RF[2] - 2.0 < hT && std::cos(rad(n)) > -0.0001) {
      *err = 13;
      return;
    }
    if (trifft) {
      *err = 12;
      return;
    }
    bauen(li, re, walm, false);
  }

  // The roof faces (unten: the underside faces on the underside planes).
  void bauen(int32_t li, int32_t re, int32_t walm, bool unten) {
    const double ue = g->dUeberstand, b = g->dBreite, s = g->dSeitenwanddicke, d = g->dWanddicke;
    const double hL = g->dTraufhoeheLinks, hR = g->dTraufhoeheRechts, kd = g->dKonstruktionsdicke;
    const Ebene& H = unten ? hauptUnten : haupt;
    const Ebene& PL = unten ? linksUnten : links;
    const Ebene& PR = unten ? rechtsUnten : rechts;
    const double dz = unten ? (dachKonstruktion() < 2.0 ? 0.01 : 2.0) : g->dEindeckungsdicke;
    V ELf, ELb, ERf, ERb, FL, FR, rf = RF, rp = RP;
    if (!unten) {
      ELf = {-g->dUeberstandLinks, -ue, hL};
      if (!schneiden({-g->dUeberstandLinks, 100 - ue, hL}, ELf, H, ELb, 2)) return;
      if (ELb[1] - ELf[1] < 0.001 || ELb[1] < ELf[1] - 0.001) {
        *err = 3;
        return;
      }
      ERf = {b + g->dUeberstandRechts, -ue, hR};
      if (!schneiden(ERf, {b + g->dUeberstandRechts, 100 - ue, hR}, H, ERb, 2)) return;
      // With left eaves at 200, hT 250 and a 45 degree side, FL lies 50 further in than ELf, at
      // height 250.
      if (fuenf() && (!schneiden({-g->dUeberstandLinks, -ue, hT}, {-g->dUeberstandLinks + 100, -ue, hT}, PL, FL, 2) ||
                      !schneiden({b + g->dUeberstandRechts, -ue, hT}, {b + g->dUeberstandRechts + 100, -ue, hT}, PR, FR, 2)))
        return;
    } else {
      // Height of the side's underside at the wall's inner face: eaves height plus the rise over
      // overhang and wall, less the vertical thickness. Overhang 20, wall 10, eaves 200, thickness
      // 20 at 45 degrees: 30 + 200 - 28.28 = 201.72.
      const double zl = (s + g->dUeberstandLinks) * std::tan(rad(nl)) + hL - kd / std::cos(rad(nl));
      const double zr = (s + g->dUeberstandRechts) * std::tan(rad(nr)) + hR - kd / std::cos(rad(nr));
      // The same sum along the hip. It is used only when fuenf() holds, which excludes a vertical
      // hip and its huge tangent.
      const double zh = (ue + d) * std::tan(rad(n)) + hT - kd / std::cos(rad(n));
      ELf = {s, d, zl};
      V A;
      if (!schneiden({s, d + 100, zl}, ELf, H, ELb, 2) || !schneiden(ELf, ELf + links1(), PR, A, 2) ||
          !schieben(A, walmUnten, rf, 2) || !schieben(A, H, rp, 2))
        return;
      if (fuenf() && (!schneiden({s, d, zh}, {s + 100, d, zh}, PL, FL, 2) ||
                      !schneiden({b - s, d, zh}, {b - s + 100, d, zh}, PR, FR, 2)))
        return;
      ERf = {b - s, d, zr};
      if (!schneiden({b - s, d + 100, zr}, ERf, H, ERb, 2)) return;
      if (walmTrifftDach({-g->dUeberstandLinks, -ue, hT - kd / std::cos(rad(n))}, H, rf)) {
        *err = 8;
        return;
      }
      if (rf[2] - 2.0 < hT || ELb[1] - d < 0.001 || ELb[1] < d - 0.001) {
        *err = 13;
        return;
      }
    }
    // The hip's eaves may lie level with the left eaves or above, not below.
    if (hL > hT + 1e-6) {
      *err = 13;
      return;
    }
    const bool neu = g->lVaterFlaeche >= 0;
    if (neu && !vaterLesen()) return;
    const bool recut = neu && std::fabs(std::cos(rad(a))) > 0.001;
    const int32_t art = unten ? GF_UNTERSEITE : GF_DECKUNG;
    // Left face.
    const int32_t nL = fuenf() ? 5 : 4;
    const V l5[5] = {ELb, ELf, FL, rf, rp}, l4[4] = {ELb, ELf, rf, rp};
    tGaubenFlaeche* f = flaeche(li, art, nL, nl);
    if (!f) return;
    seitenSetzen(f, fuenf() ? l5 : l4, nL, dz);
    // The inner corners at the main roof are cut onto its plane again, along the edges leading to
    // them. On the left these are the first and last corner, so the index depends on nL.
    if (recut) {
      V q;
      if (!schneiden(lesen(f->pInnen, 1), lesen(f->pInnen, 0), H, q, 2)) return;
      setzen(f->pInnen, 0, q);
      if (!schneiden(lesen(f->pInnen, nL - 2), lesen(f->pInnen, nL - 1), H, q, 2)) return;
      setzen(f->pInnen, nL - 1, q);
    }
    // Right face.
    const V r5[5] = {ERf, ERb, rp, rf, FR}, r4[4] = {ERf, ERb, rp, rf};
    f = flaeche(re, art, nL, nr);
    if (!f) return;
    seitenSetzen(f, fuenf() ? r5 : r4, nL, dz);
    // Here FR comes last, so the corners at the main roof stay 1 and 2 with four or five corners.
    if (recut) {
      V q;
      if (!schneiden(lesen(f->pInnen, 0), lesen(f->pInnen, 1), H, q, 2)) return;
      setzen(f->pInnen, 1, q);
      if (!schneiden(lesen(f->pInnen, 3), lesen(f->pInnen, 2), H, q, 2)) return;
      setzen(f->pInnen, 2, q);
    }
    // Hip face.
    if (std::cos(rad(n)) >= 0.001) {
      const V h3[3] = {fuenf() ? FL : ELf, fuenf() ? FR : ERf, rf};
      f = flaeche(walm, art, 3, n);
      if (!f) return;
      seitenSetzen(f, h3, 3, dz);
    }
  }

  void unterseiten(int32_t li, int32_t re, int32_t walm) {
    if (!vaterLesen()) return;
    bauen(li, re, walm, true);
  }

  // The front wall's corners along one line y: feet, eaves corners on the
  // front-view planes and the two top points.
  bool frontEcken(double x0, double x1, double y, double zWalm, const Ebene& fuss, V (&p)[6]) {
    V A{x0, y, 0}, B{x1, y, 0};
    if (g->bAufgesetzt == 1) {
      if (!fallen(A, fuss, A, 12) || !fallen(B, fuss, B, 12)) return false;
      if (A[1] < -1) {
        *err = 13;
        return false;
      }
    }
    V E, C;
    if (!schneiden(A, {A[0], A[1], A[2] + 100}, links, E, 12) || !schneiden(B, {B[0], B[1], A[2] + 100}, rechts, C, 12))
      return false;
    if (A[1] < -1) {
      *err = 13;
      return false;
    }
    V HL, HR;
    // The ridge already reaches past this wall line, or the hip is vertical, so the wall ends in a
    // gable peak. Two points 0.1 apart stand for it, keeping the count at six.
    if (std::fabs(std::cos(rad(n))) < 0.001 || RF[1] < C[1] + 1e-6) {
      V X;
      if (!schneiden(C, C + V{std::cos(rad(nr)), 0, -std::sin(rad(nr))}, links, X, 2)) return false;
      HR = X;
      HL = X + V{0.1, 0, 0};
    } else {
      const V z0{0, y, zWalm}, z1{100, y, zWalm};
      if (!schneiden(z0, z1, rechts, HR, 12) || !schneiden(z0, z1, links, HL, 12)) return false;
      // The hip crosses the wall line below the side's eaves corner. That corner drops onto the
      // hip plane, and the top point is set 0.02 inwards and up so the two don't coincide.
      if (C[0] < HR[0]) {
        if (!schneiden(B, C, schnitt, C, 2)) return false;
        HR = {C[0] - 0.02, HR[1], C[2] + 0.02};
      }
      if (HL[0] < E[0]) {
        if (!schneiden(A, E, schnitt, E, 2)) return false;
        HL = {E[0] + 0.02, HL[1], E[2] + 0.02};
      }
      // Keeps neighbouring corners from falling together, which would leave an edge of almost no
      // length.
      if (dPunktAbstand3D(C.data(), HR.data()) < 0.01) HR = HR + V{-0.01, 0, 0.01};
      if (dPunktAbstand3D(E.data(), HL.data()) < 0.01) HL = HL + V{0.01, 0, 0.01};
    }
    p[0] = A;
    p[1] = B;
    p[2] = C;
    p[3] = HR;
    p[4] = HL;
    p[5] = E;
    return true;
  }

  void frontwand(int32_t haut, int32_t koerper) {
    if (!vaterLesen()) return;
    const double s = g->dSeitenwanddicke, d = g->dWanddicke, b = g->dBreite, ue = g->dUeberstand;
    V p[6], q[6];
    // The height passed is that of the hip above the wall line: overhang 50 at 45 degrees with hT
    // 250 gives 300.
    if (!frontEcken(0, b, 0, std::tan(rad(n)) * ue + hT, haupt, p)) return;
    if (!frontEcken(s, b - s, d, (ue + d) * std::tan(rad(n)) + hT, hauptUnten, q)) return;
    tGaubenFlaeche* f = flaeche(haut, GF_FRONTWAND_AUSSEN, 6, 90);
    if (!f) return;
    // The skin's outer side looks away from the room, while the body's pAussen takes the room-side
    // corners q; the skin therefore runs round the opposite way.
    const V h[6] = {p[1], p[0], p[5], p[4], p[3], p[2]};
    for (int32_t k = 0; k < 6; ++k) {
      setzen(f->pAussen, k, h[k]);
      setzen(f->pInnen, k, h[k] + V{0, 1.0, 0});
    }
    f = flaeche(koerper, GF_FRONTWAND, 6, 90);
    if (!f) return;
    for (int32_t k = 0; k < 6; ++k) {
      setzen(f->pAussen, k, q[k]);
      setzen(f->pInnen, k, p[k]);
    }
  }
};

}  // namespace

extern "C" void WalmgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err) {
  g->dHoehe = g->dTraufhoehe;
  g->bFlaechenOk = 0;
  Walm k(g, dach, w, err, kQuelle);
  k.vorbereitenWalm();
  // Outline only: three roof faces and the hole, without the slope limits checked below. Both side
  // faces must lie in the parent face for bFlaechenOk.
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(4)) return;
    k.dachflaechen(0, 1, 2);
    if (!k.ok()) return;
    g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 0, w) == 1 &&
                     bGaubenFlaecheInVaterflaeche(g, dach, 1, w) == 1;
    k.dachloch(3);
    return;
  }
  if (g->dNeigungLinks < 0.999 || g->dNeigungLinks > 89.001) {
    *err = 8;
    return;
  }
  // Values above 90 are allowed: the hip then leans forward.
  if (g->dNeigung < 0.999 || g->dNeigung > 179.001) {
    *err = 9;
    return;
  }
  // Windows start at slot 14, behind the fixed slots, so the table grows with their number.
  if (!k.tabelle(k.fenster() + 15)) return;
  k.dachflaechen(0, 1, 2);
  if (k.ok() && k.mitUnterseite()) k.unterseiten(3, 4, 5);
  if (k.ok()) k.dachloch(6);
  if (k.ok()) k.oeffnung(7);
  // Tests the opening in slot 7, so it has to follow oeffnung.
  if (k.ok()) g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 7, w) == 1 ? 1 : 0;
  if (k.ok() && k.mitUmkehrung()) k.umkehren(7, 8, GF_OEFFNUNG_UMGEKEHRT);
  // The side walls are given the hip plane only while the hip leans back.
  if (k.ok() && g->dSeitenwanddicke > 0.5) k.seitenwaende(10, 11, std::cos(rad(k.n)) > 0.0001 ? &k.schnitt : nullptr);
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand(12, 13);
  if (k.ok()) k.fensterStehend(14);
}
