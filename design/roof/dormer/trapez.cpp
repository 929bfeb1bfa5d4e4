// Trapezoid dormer: a middle roof face like the shed dormer's, narrower at
// the top by dBreiteOben, and two triangular wings from its slanted edges
// down to the main roof, set on the covering or cut into it.
#include <cmath>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace {

// Computes a dormer whose middle roof face tapers upwards, with a triangular wing on either side,
// and writes the faces into the table w. The roof step comes first: it finds the slanted edge
// directions and the wings' base points, keeps them in the object and stores them in w.
// Undersides, walls and front then follow those edges. Hole and opening read corners back from
// fixed table entries, 0 to 2 for the roof and 3 to 5 for the undersides, so both the order of
// calls and these indices matter. bFluegelAufgesetzt selects another way of making undersides and
// opening.
constexpr const char* kQuelle = "GaubTrapez";

struct Trapez : Bau {
  using Bau::Bau;
  double n = 0, nl = 0, nr = 0;
  // eL and eR run up the left and right slanted edges. They come from w at first and are replaced
  // by unit vectors in dachflaechen().
  V dirN{}, eL{}, eR{};
  Ebene schnittUnten{};

  void vorbereiten() {
    n = g->dNeigung;
    nl = g->dNeigungLinks;
    nr = g->dNeigungRechts;
    dirN = {0, 100 * std::cos(rad(n)), 100 * std::sin(rad(n))};
    const double cn = std::cos(rad(n));
    schnittUnten = hoeher(schnitt, std::fabs(cn) > 1e-9 ? -g->dKonstruktionsdicke / cn : 0);
    for (int k = 0; k < 3; ++k) {
      eL[k] = w->dRichtungLinks[k];
      eR[k] = w->dRichtungRechts[k];
    }
  }
  bool cosOk() {
    if (std::fabs(std::cos(rad(n))) < 1e-5) {
      *err = 2;
      return false;
    }
    return true;
  }
  // A level wing would have no fall towards the main roof, and for an upright one the division by
  // cosine in fluegelUnten() would run away. Both wings must pass.
  bool fluegelOk() {
    if (nr > 89.999 || nr < 0.001 || nl > 89.999 || nl < 0.001) {
      *err = 7;
      return false;
    }
    return true;
  }
  // Unit steps down the left and right wing, square to the front in plan: no y part, so a wing's
  // foot lies at the same y as the corner it starts from.
  V dL() const { return {-std::cos(rad(nl)), 0, -std::sin(rad(nl))}; }
  V dR() const { return {std::cos(rad(nr)), 0, -std::sin(rad(nr))}; }
  Ebene fluegelUnten(const Ebene& e, double neigung) const {
    const double c = std::cos(rad(neigung));
    return hoeher(e, std::fabs(c) > 1e-9 ? -g->dKonstruktionsdicke / c : 0);
  }
  // Points b0 and b1 of a side re-cut on lines a0 -> b0 and a1 -> b1.
  static void neuSchneiden(double (*s)[3], int32_t a0, int32_t b0, int32_t a1, int32_t b1, const Ebene& e) {
    V q;
    if (bGeradeEbeneSchnittpunkt(s[a0], s[b0], e.p.data(), e.n.data(), q.data())) setzen(s, b0, q);
    if (bGeradeEbeneSchnittpunkt(s[a1], s[b1], e.p.data(), e.n.data(), q.data())) setzen(s, b1, q);
  }
  // Height of the middle face's underside at the front wall's inner side. Overhang 40, wall 24, 30
  // degrees, eaves 220 and thickness 18 give about 36.9 + 220 - 20.8 = 236.2.
  double zc() const {
    return (g->dUeberstand + g->dWanddicke) * std::tan(rad(n)) + g->dTraufhoehe -
           g->dKonstruktionsdicke / std::cos(rad(n));
  }
  // Width of the side wall along x. The wall follows the slanted edge, so a cut across it is wider
  // than the wall: 10 at 30 degrees in plan gives about 11.5. The taper is symmetrical, so the
  // left edge serves both sides.
  double wandX() const {
    const double th = std::atan2(eL[0], eL[1]);
    return g->dSeitenwanddicke / std::cos(th);
  }

  void dachflaechen(int32_t mitte, int32_t li, int32_t re) {
    if (!fluegelOk() || !cosOk()) return;
    const double b = g->dBreite, bo = g->dBreiteOben, ue = g->dUeberstand;
    // The face is first laid out from y = 0, where the roof has already risen over the front
    // overhang. The overhang is added further down, once the edge directions are known.
    const double zF = std::tan(rad(n)) * ue + g->dTraufhoehe;
    V P0{-g->dUeberstandLinks, 0, zF}, P1{b + g->dUeberstandRechts, 0, zF}, P3;
    if (!schneiden(P0, P0 + dirN, haupt, P3, 2)) return;
    if (g->dOeffnungshoehe > g->dHoehe + 20) {
      *err = 3;
      return;
    }
    V P2 = P3 + (P1 - P0);
    if (std::fabs(b - bo) > 0.01) {
      // Half of the taper goes to either side: 200 below and 120 above moves both top corners in
      // by 40. Side overhangs stay in the top width too.
      P2[0] -= (b - bo) / 2;
      P3[0] += (b - bo) / 2;
    }
    eR = P2 - P1;
    eL = P3 - P0;
    bVektorNormieren(eR.data());
    bVektorNormieren(eL.data());
    for (int k = 0; k < 3; ++k) {
      w->dRichtungLinks[k] = eL[k];
      w->dRichtungRechts[k] = eR[k];
    }
    // Stretches a unit edge so that its y part becomes 1: with eL[1] = 0.8 and overhang 40, 40 *
    // 1.25 * 0.8 = 40. The front corners thus move along the slant, not straight forward. eR has
    // the same y part, so one factor does for both.
    const double k = std::fabs(eL[1]) > 1e-6 ? 1 / eL[1] : std::fabs(eL[1]);
    for (int j = 0; j < 3; ++j) {
      P0[j] -= ue * k * eL[j];
      P1[j] -= ue * k * eR[j];
    }
    // With 500 in bNurUmriss the roof faces get no thickness and the re-cut of the second side is
    // skipped.
    const bool zweite = g->bNurUmriss != 500;
    tGaubenFlaeche* f = flaeche(mitte, GF_DECKUNG, 4, n);
    if (!f) return;
    const V m[4] = {P0, P1, P2, P3};
    seitenSetzen(f, m, 4, zweite ? g->dEindeckungsdicke : 0);
    if (zweite && g->lVaterFlaeche >= 0) {
      if (!vaterLesen()) return;
      if (std::fabs(std::cos(rad(a))) > 0.001) neuSchneiden(f->pInnen, 0, 3, 1, 2, haupt);
    }
    V Q, Q2;
    if (!schneiden(P0, P0 + dL(), haupt, Q, 7)) return;
    // The left wing's plane now passes through its foot on the main roof. unterseiten() lowers
    // this plane, so it needs the roof step before it.
    links.p = Q;
    f = flaeche(li, GF_DECKUNG, 3, nl);
    if (!f) return;
    f->lMarke = 0;
    const V l[3] = {P0, P3, Q};
    seitenSetzen(f, l, 3, zweite ? g->dEindeckungsdicke : 0);
    if (!schneiden(P1, P1 + dR(), haupt, Q2, 7)) return;
    rechts.p = Q2;
    f = flaeche(re, GF_DECKUNG, 3, nr);
    if (!f) return;
    f->lMarke = 0;
    // The right wing runs foot, top, front, the left one front, top, foot. dachloch() and
    // oeffnung() fetch the feet by these places, 0 on the right and 2 on the left.
    const V r[3] = {Q2, P2, P1};
    seitenSetzen(f, r, 3, zweite ? g->dEindeckungsdicke : 0);
    for (int j = 0; j < 3; ++j) {
      w->Links.p[j] = links.p[j];
      w->Rechts.p[j] = rechts.p[j];
    }
  }

  void unterseiten(int32_t mitte, int32_t li, int32_t re) {
    if (g->bFluegelAufgesetzt == 1) {
      unterseiteAufgesetzt(mitte);
      return;
    }
    if (!fluegelOk() || !cosOk() || !vaterLesen()) return;
    const double d = g->dWanddicke, z = zc();
    const Ebene PLu = fluegelUnten(links, nl), PRu = fluegelUnten(rechts, nr);
    V U0, U1, U2, U3, Vl, Vr;
    // The level line at height z along the wall's inner side is cut by both wing undersides; the
    // stretch between them is the middle face's front edge.
    if (!schneiden({0, d, z}, {100, d, z}, PLu, U0, 2) || !schneiden(U0, U0 + V{100, 0, 0}, PRu, U1, 2)) return;
    // If the wing undersides meet before the middle, no front edge is left.
    if (U0[0] + 0.001 > U1[0]) {
      *err = 7;
      return;
    }
    if (!schneiden(U0, U0 + eL, hauptUnten, U3, 2) || !schneiden(U1, U1 + eR, hauptUnten, U2, 2)) return;
    tGaubenFlaeche* f = flaeche(mitte, GF_UNTERSEITE, 4, n);
    if (!f) return;
    const V m[4] = {U0, U1, U2, U3};
    seitenSetzen(f, m, 4, 2.0);
    if (!schneiden(U0, U0 + dL(), hauptUnten, Vl, 7)) return;
    f = flaeche(li, GF_UNTERSEITE, 3, nl);
    if (!f) return;
    const V l[3] = {U0, U3, Vl};
    seitenSetzen(f, l, 3, 2.0);
    if (!schneiden(U1, U1 + dR(), hauptUnten, Vr, 7)) return;
    f = flaeche(re, GF_UNTERSEITE, 3, nr);
    if (!f) return;
    const V r[3] = {Vr, U2, U1};
    seitenSetzen(f, r, 3, 2.0);
  }

  void unterseiteAufgesetzt(int32_t mitte) {
    if (!cosOk() || !vaterLesen()) return;
    const double d = g->dWanddicke, b = g->dBreite, z = zc(), wx = wandX();
    // There are no wing undersides here, so the front edge is bounded by the side walls, at wx
    // from either end.
    const V U0{wx, d, z}, U1{b - wx, d, z};
    V U2, U3;
    if (!schneiden(U0, U0 + eL, hauptUnten, U3, 2) || !schneiden(U1, U1 + eR, hauptUnten, U2, 2)) return;
    tGaubenFlaeche* f = flaeche(mitte, GF_UNTERSEITE, 4, n);
    if (!f) return;
    const V m[4] = {U0, U1, U2, U3};
    seitenSetzen(f, m, 4, 2.0);
  }

  void dachloch(int32_t i) {
    if (!cosOk() || !vaterLesen()) return;
    const tGaubenFlaeche &m = w->pFlaechen[0], &l = w->pFlaechen[1], &r = w->pFlaechen[2];
    if (m.lAnzahlPunkte < 4 || l.lAnzahlPunkte < 3 || r.lAnzahlPunkte < 3) return;
    V p[4] = {lesen(l.pAussen, 2), lesen(r.pAussen, 0), lesen(m.pAussen, 2), lesen(m.pAussen, 3)};
    const Ebene front{{0, 0, 0}, {0, 1, 0}};
    V q;
    // The wing feet lie out under the front overhang. Sliding both along the hole's side lines
    // brings the front edge back to y = 0.
    if (bGeradeEbeneSchnittpunkt(p[0].data(), p[3].data(), front.p.data(), front.n.data(), q.data())) p[0] = q;
    if (bGeradeEbeneSchnittpunkt(p[1].data(), p[2].data(), front.p.data(), front.n.data(), q.data())) p[1] = q;
    tGaubenFlaeche* f = flaeche(i, GF_LOCH, 4, a);
    if (!f) return;
    seitenSetzen(f, p, 4, dachEindeckung());
    if (g->lVaterFlaeche >= 0) neuSchneiden(f->pInnen, 0, 3, 1, 2, hoeher(schnitt, g->dEindeckungsdicke));
  }

  void deckeSchneiden(tGaubenFlaeche* f) {
    const double hc = dGaubeDeckenhoehe(dach, g);
    // The height test looks at the top of the lower side, but the cut is made on both sides, so
    // they end at the same ceiling. If the ceiling is not clearly below that top, the sloping end
    // stays.
    if (g->bOeffnungBisDecke == 1 && g->dOeffnungshoehe + 1 < hc && hc < f->pInnen[2][2] - 1) {
      const Ebene decke{{0, 0, hc}, {0, 0, 1}};
      neuSchneiden(f->pAussen, 0, 3, 1, 2, decke);
      neuSchneiden(f->pInnen, 0, 3, 1, 2, decke);
    }
  }

  void oeffnung(int32_t i) {
    if (w->pFlaechen[1].lAnzahlPunkte < 1) return;
    if (g->bFluegelAufgesetzt == 1) {
      oeffnungAufgesetzt(i);
      return;
    }
    if (!vaterLesen()) return;
    const tGaubenFlaeche &m = w->pFlaechen[0], &l = w->pFlaechen[1], &r = w->pFlaechen[2];
    const V oben[4] = {lesen(l.pAussen, 2), lesen(r.pAussen, 0), lesen(m.pAussen, 2), lesen(m.pAussen, 3)};
    V unten[4];
    const tGaubenFlaeche &mu = w->pFlaechen[3], &lu = w->pFlaechen[4], &ru = w->pFlaechen[5];
    // If an underside is absent, the lower outline is the upper one set 1.0 down, so the opening
    // still has depth.
    if (lu.lAnzahlPunkte < 1 || ru.lAnzahlPunkte < 1 || mu.lAnzahlPunkte < 4) {
      for (int k = 0; k < 4; ++k) unten[k] = oben[k] - V{0, 0, 1.0};
    } else {
      unten[0] = lesen(lu.pAussen, 2);
      unten[1] = lesen(ru.pAussen, 0);
      unten[2] = lesen(mu.pAussen, 2);
      unten[3] = lesen(mu.pAussen, 3);
    }
    tGaubenFlaeche* f = flaeche(i, GF_OEFFNUNG, 4, a);
    if (!f) return;
    for (int k = 0; k < 4; ++k) {
      setzen(f->pAussen, k, oben[k]);
      setzen(f->pInnen, k, unten[k]);
    }
    deckeSchneiden(f);
  }

  void oeffnungAufgesetzt(int32_t i) {
    if (!vaterLesen()) return;
    const double ca = std::cos(rad(a));
    const double v = std::fabs(ca) > 1e-9 ? dachKonstruktion() / ca : 0;
    // The middle underside is preferred, the middle roof face is the substitute. With neither, the
    // entry is released and no error is set.
    const tGaubenFlaeche* q = w->pFlaechen[3].lAnzahlPunkte >= 4 ? &w->pFlaechen[3]
                              : w->pFlaechen[0].lAnzahlPunkte >= 4 ? &w->pFlaechen[0]
                                                                  : nullptr;
    if (!q) {
      GaubenFlaecheFreigeben(&w->pFlaechen[i]);
      return;
    }
    V unten[4];
    for (int k = 0; k < 4; ++k) unten[k] = lesen(q->pAussen, k);
    // The front two corners hang at dormer roof height and are brought down to the main roof's
    // underside; the rear two keep their place.
    if (!fallen(unten[0], hauptUnten, unten[0], 2) || !fallen(unten[1], hauptUnten, unten[1], 2)) return;
    tGaubenFlaeche* f = flaeche(i, GF_OEFFNUNG, 4, a);
    if (!f) return;
    for (int k = 0; k < 4; ++k) {
      setzen(f->pInnen, k, unten[k]);
      // The upper side lies higher by the vertical roof thickness: a construction of 20 at 60
      // degrees gives 40.
      setzen(f->pAussen, k, unten[k] + V{0, 0, v});
    }
    const double hc = dGaubeDeckenhoehe(dach, g);
    if (g->bOeffnungBisDecke == 1 && g->dOeffnungshoehe + 1 < hc && hc < f->pInnen[2][2] - 1)
      deckeSchneiden(f);
    else
      neuSchneiden(f->pAussen, 0, 3, 1, 2, schnitt);
    if (g->bAufgesetzt == 1) {
      // The index pairs are turned round against the calls above: the rear points stay and the
      // front ones move, to y = 0 outside and to the wall's inner face inside.
      neuSchneiden(f->pAussen, 3, 0, 2, 1, Ebene{{0, 0, 0}, {0, 1, 0}});
      neuSchneiden(f->pInnen, 3, 0, 2, 1, Ebene{{0, g->dWanddicke, 0}, {0, 1, 0}});
    }
  }

  void umkehrung(int32_t von, int32_t i) {
    tGaubenFlaeche* f = umkehren(von, i, GF_OEFFNUNG_UMGEKEHRT);
    if (!f || g->bOeffnungBisDecke != 1) return;
    const double hs = dGaubeDeckenhoeheStandard(dach, g);
    // Points are moved just when the ceiling is over 2.5 above the front and also higher than the
    // rear edge, so the opening can grow but not shrink.
    if (hs > f->pAussen[0][2] + 2.5 && hs - f->pAussen[3][2] > 0.01) {
      const Ebene decke{{0, 0, hs}, {0, 0, 1}};
      neuSchneiden(f->pAussen, 0, 3, 1, 2, decke);
      neuSchneiden(f->pInnen, 0, 3, 1, 2, decke);
    }
  }

  void seitenwaende(int32_t li, int32_t re) {
    if (!cosOk() || !vaterLesen()) return;
    const double d = g->dWanddicke, b = g->dBreite, wx = wandX();
    const Ebene U = hoeher(hauptUnten, 0.01);
    auto wand = [&](const V& e, V (&o)[3], V (&in)[3]) {
      V O0, O1, O2, I0, I1, I2;
      // Outer and inner triangle both start at the wall's inner side, y = d, and follow the
      // slanted edge e back to the main roof.
      if (!fallen({0, d, 0}, haupt, O0, 2) || !fallen(O0, schnittUnten, O1, 2) || !schneiden(O1, O1 + e, haupt, O2, 2) ||
          !fallen({wx, d, 0}, U, I0, 2) || !fallen(I0, schnittUnten, I1, 2) || !schneiden(I1, I1 + e, U, I2, 2))
        return false;
      o[0] = O0, o[1] = O2, o[2] = O1;
      in[0] = I0, in[1] = I2, in[2] = I1;
      return true;
    };
    V o[3], in[3];
    if (!wand(eL, o, in)) return;
    tGaubenFlaeche* f = flaeche(li, GF_SEITENWAND, 3, 90);
    if (!f) return;
    for (int k = 0; k < 3; ++k) {
      setzen(f->pAussen, k, o[k]);
      setzen(f->pInnen, k, in[k]);
    }
    if (!wand(eR, o, in)) return;
    f = flaeche(re, GF_SEITENWAND, 3, 90);
    if (!f) return;
    for (int k = 0; k < 3; ++k) {
      // The right wall is worked out at x = 0 with eR and then shifted. The inner shift turns wx
      // into b - wx: for 200 and 12, 12 + 176 = 188.
      setzen(f->pAussen, k, o[2 - k] + V{b, 0, 0});
      setzen(f->pInnen, k, in[2 - k] + V{b - 2 * wx, 0, 0});
    }
  }

  void frontwand(int32_t i) {
    if (!cosOk() || !vaterLesen()) return;
    const double b = g->dBreite, d = g->dWanddicke;
    const double k = std::fabs(eL[1]) > 1e-6 ? 1 / eL[1] : 0;
    V T0, T1, L0, R0;
    if (!fallen({0, 0, 0}, schnitt, T0, 2) || !fallen({b, 0, 0}, schnitt, T1, 2) ||
        !schneiden(T0, T0 + dL(), haupt, L0, 2) || !schneiden(T1, T1 + dR(), haupt, R0, 2))
      return;
    auto fuss = [&](const V& p, const Ebene& e, V& out) {
      out = {p[0], p[1], 0};
      if (g->bAufgesetzt == 1 && !fallen(out, e, out, 2)) return false;
      return true;
    };
    V LL, RR;
    if (!fuss(L0, haupt, LL) || !fuss(R0, haupt, RR)) return;
    // With bAufgesetzt == 1 the wing foot and the wall foot both lie on the main roof and would
    // coincide. Lifting the upper one, say from 150 to 150.5, keeps an edge between them.
    if (L0[2] - 0.01 < LL[2]) L0[2] += 0.5;
    if (R0[2] - 0.01 < RR[2]) R0[2] += 0.5;
    V TI0 = T0, TI1 = T1, LI, RI;
    for (int j = 0; j < 3; ++j) {
      // Moves along the slanted edge until y has grown by the wall thickness, so the inner top
      // corners stay in line with the roof's edges.
      TI0[j] += k * d * eL[j];
      TI1[j] += k * d * eR[j];
    }
    if (!schneiden(TI0, TI0 + dL(), hauptUnten, LI, 2) || !schneiden(TI1, TI1 + dR(), hauptUnten, RI, 2)) return;
    V LLI, RRI;
    if (!fuss(LI, hauptUnten, LLI) || !fuss(RI, hauptUnten, RRI)) return;
    if (LI[2] - 0.01 < LLI[2]) LI[2] += 0.5;
    if (RI[2] - 0.01 < RRI[2]) RI[2] += 0.5;
    tGaubenFlaeche* f = flaeche(i, GF_FRONTWAND, 6, 90);
    if (!f) return;
    const V innen[6] = {LLI, RRI, RI, TI1, TI0, LI}, aussen[6] = {LL, RR, R0, T1, T0, L0};
    for (int j = 0; j < 6; ++j) {
      setzen(f->pAussen, j, innen[j]);
      setzen(f->pInnen, j, aussen[j]);
    }
  }
};

}  // namespace

extern "C" void TrapezgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err) {
  g->bFlaechenOk = 0;
  Trapez k(g, dach, w, err, kQuelle);
  k.vorbereiten();
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(4)) return;
    k.dachflaechen(0, 1, 2);
    if (!k.ok()) return;
    // The outline run tests the two wings, not the middle face, and makes no hole.
    g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 1, w) == 1 &&
                     bGaubenFlaecheInVaterflaeche(g, dach, 2, w) == 1;
    return;
  }
  if (g->dNeigung < 0.999 || g->dNeigung > 89.001) {
    *err = 8;
    return;
  }
  if (!k.tabelle(k.fenster() + 14)) return;
  k.dachflaechen(0, 1, 2);
  if (k.ok() && k.mitUnterseite()) k.unterseiten(3, 4, 5);
  if (k.ok()) k.dachloch(6);
  if (k.ok()) k.oeffnung(7);
  if (!k.ok()) return;
  // The test uses the undersides, so it has to follow unterseiten(). Set-on wings have just the
  // middle one, at index 3.
  if (g->bFluegelAufgesetzt == 1)
    g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 3, w);
  else
    g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 3, w) == 1 &&
                     bGaubenFlaecheInVaterflaeche(g, dach, 4, w) == 1 &&
                     bGaubenFlaecheInVaterflaeche(g, dach, 5, w) == 1;
  // A dormer that does not fit the main roof loses its opening, and no turned-over copy is made
  // from it; walls, front and windows are still attempted.
  if (g->bFlaechenOk != 1)
    GaubenFlaecheFreigeben(&w->pFlaechen[7]);
  else if (k.mitUmkehrung())
    k.umkehrung(7, 8);
  if (k.ok() && g->dSeitenwanddicke > 0.5 && g->bFluegelAufgesetzt == 1) k.seitenwaende(9, 10);
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand(12);
  if (k.ok()) k.fensterBauen(13, g->dHoehe);
}
