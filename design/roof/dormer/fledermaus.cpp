// Bat-wing dormer: a flat middle roof between two wings that sweep down
// sideways into the main roof. Seen from the front, each wing's eaves is a
// reverse curve of two circular arcs of equal radius from the dormer's eaves
// down to the main roof; bands of the covering's thickness follow the
// curves, and the hole, the opening and the front wall follow them too.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace {

// Builds the face records of the bat-wing dormer from its measurements. The roof faces come first
// and fix the edge directions eL and eR; from these come the wing curves, and from curves and
// directions together the bands, the hole and the front wall. The steps share the planes,
// directions and curves held in the work object, so their order matters. A step that reports an
// error ends the run, while a dormer that merely doesn't fit its parent face keeps bFlaechenOk at
// 0 and raises no error.
constexpr const char* kQuelle = "GaubFMaus";

// Fixed slots in the face table of a full run. An outline run has four slots, and there the hole
// takes slot 3, which is F_BAND_L here.
enum {
  F_MITTE = 0, F_FLUEGEL_L, F_FLUEGEL_R, F_BAND_L, F_BAND_R, F_UNTEN_M, F_UNTEN_L, F_UNTEN_R,
  F_LOCH, F_OEFFNUNG, F_UMGEKEHRT, F_WANGE_L, F_WANGE_R, F_HAUT, F_KOERPER, F_FENSTER
};

// Carries the state from step to step: vorbereiten sets n and the wing planes, dachflaechen sets
// eL and eR, and kurvenRechnen fills the curves. A method called before its source works on zeros.
struct Fledermaus : Bau {
  using Bau::Bau;
  double n = 0;
  // Unit directions of the middle roof's left and right edges, from the eaves back to the main
  // roof. They mirror each other in x and share y and z, which is why vorschub can use eL for both
  // sides.
  V eL{}, eR{};
  // The wing curves: 2N + 2 points (x, z) each, one edge of the band up the
  // reverse curve and its other edge back down.
  FledermausKurven kurven{};

  // Sets only the x of the planes' points and the whole normals. The left plane falls towards
  // negative x: at 45 degrees its normal is (-0.707, 0, 0.707).
  void vorbereiten() {
    n = g->dNeigung;
    links.p[0] = 0;
    rechts.p[0] = g->dBreite;
    const double nl = rad(g->dNeigungLinks), nr = rad(g->dNeigungRechts);
    links.n = {-std::sin(nl), 0, std::cos(nl)};
    rechts.n = {std::sin(nr), 0, std::cos(nr)};
    ebenenZurueck();
  }
  void ebenenZurueck() {
    for (int k = 0; k < 3; ++k) {
      w->Links.p[k] = links.p[k];
      w->Links.n[k] = links.n[k];
      w->Rechts.p[k] = rechts.p[k];
      w->Rechts.n[k] = rechts.n[k];
    }
  }
  // Later steps divide by cos(n) and take tan(n), so a nearly vertical dormer roof must stop here
  // with error 2.
  bool cosOk() {
    if (std::fabs(std::cos(rad(n))) < 1e-5) {
      *err = 2;
      return false;
    }
    return true;
  }
  // A wing needs a real slope: a level one would not run down to the main roof, and a vertical one
  // would make the division by its cosine blow up.
  bool fluegelOk() {
    const double nl = g->dNeigungLinks, nr = g->dNeigungRechts;
    if (nr > 89.999 || nr < 0.001 || nl > 89.999 || nl < 0.001) {
      *err = 7;
      return false;
    }
    return true;
  }
  // Unit vector down the left wing across the front, with y = 0: at 30 degrees (-0.866, 0, -0.5).
  // abR is its counterpart for the right wing.
  V abL() const { return {-std::cos(rad(g->dNeigungLinks)), 0, -std::sin(rad(g->dNeigungLinks))}; }
  V abR() const { return {std::cos(rad(g->dNeigungRechts)), 0, -std::sin(rad(g->dNeigungRechts))}; }
  // 1 / eL.y: the eaves move forward along the edges by this per overhang.
  double vorschub() const { return std::fabs(eL[1]) > 1e-6 ? 1 / eL[1] : 1; }
  static bool leer(const tGaubenFlaeche& f) { return f.lAnzahlPunkte < 1; }
  tGaubenFlaeche& F(int32_t i) { return w->pFlaechen[i]; }
  // An empty face counts as inside.
  bool drin(int32_t i) { return leer(F(i)) || bGaubenFlaecheInVaterflaeche(g, dach, i, w) == 1; }
  // Moves b0 along the line from a0, and b1 along the line from a1, onto plane e; the a points
  // stay. If the second cut fails, b0 has already moved, so callers check ok() before relying on
  // the face.
  static void neuSchneiden(double (*s)[3], int32_t a0, int32_t b0, int32_t a1, int32_t b1, const Ebene& e,
                           Bau& bau) {
    V q;
    if (!bau.schneiden(lesen(s, a0), lesen(s, b0), e, q, 2)) return;
    setzen(s, b0, q);
    if (!bau.schneiden(lesen(s, a1), lesen(s, b1), e, q, 2)) return;
    setzen(s, b1, q);
  }

  void dachflaechen() {
    if (!fluegelOk() || !cosOk()) return;
    const double b = g->dBreite, bo = g->dBreiteOben, ue = g->dUeberstand;
    // dTraufhoehe belongs to the overhanging edge at y = -ue, so the height at y = 0 is higher by
    // the rise over the overhang: 200 with ue = 50 at 30 degrees gives 228.9. Moving Q0 and Q1
    // forward below brings them back to 200.
    const double z0 = std::tan(rad(n)) * ue + g->dTraufhoehe;
    V Q0{-g->dUeberstandLinks, 0, z0}, Q1{b + g->dUeberstandRechts, 0, z0}, Q3;
    const V D{0, 100 * std::cos(rad(n)), 100 * std::sin(rad(n))};
    if (!schneiden(Q0, Q0 + D, haupt, Q3, 2)) return;
    if (g->dHoehe + 20 < g->dOeffnungshoehe) {
      *err = 3;
      return;
    }
    V Q2 = Q3 + (Q1 - Q0);
    // A different width at the back shifts both rear corners by half the difference: 300 in front
    // and 200 behind moves each inwards by 50. A wider back gives a negative shift and spreads
    // them.
    if (std::fabs(b - bo) > 0.01) {
      Q2[0] -= (b - bo) / 2;
      Q3[0] += (b - bo) / 2;
    }
    eR = Q2 - Q1;
    eL = Q3 - Q0;
    bVektorNormieren(eR.data());
    bVektorNormieren(eL.data());
    for (int k = 0; k < 3; ++k) {
      w->dRichtungLinks[k] = eL[k];
      w->dRichtungRechts[k] = eR[k];
    }
    // The directions have length 1 along the slope, not in y. Scaling by 1 / eL.y makes the move
    // exactly ue in y, and it has to follow the normalising above.
    const double k = vorschub();
    for (int j = 0; j < 3; ++j) {
      Q0[j] -= ue * k * eL[j];
      Q1[j] -= ue * k * eR[j];
    }
    tGaubenFlaeche* f = flaeche(F_MITTE, GF_DECKUNG, 4, n);
    if (!f) return;
    const V m[4] = {Q0, Q1, Q2, Q3};
    seitenSetzen(f, m, 4, g->dEindeckungsdicke);
    if (g->lVaterFlaeche >= 0) {
      if (!vaterLesen()) return;
      // The second side is set off by the covering's thickness, so its rear corners have to be put
      // back onto the main roof along their own edges. For a nearly vertical parent this is left
      // out.
      if (std::fabs(std::cos(rad(a))) > 0.001) neuSchneiden(f->pInnen, 0, 3, 1, 2, haupt, *this);
      if (!ok()) return;
    }
    V T, T2;
    if (!schneiden(Q0, Q0 + abL(), haupt, T, 7)) return;
    // The wing plane now passes through the wing's real foot, which takes in both side and front
    // overhang. unterseiten lowers this plane, and ebenenZurueck at the end hands the new points
    // to the work record.
    links.p = T;
    f = flaeche(F_FLUEGEL_L, GF_FLUEGEL, 3, g->dNeigungLinks);
    if (!f) return;
    const V l[3] = {Q0, Q3, T};
    seitenSetzen(f, l, 3, dachEindeckung());
    if (!schneiden(Q1, Q1 + abR(), haupt, T2, 7)) return;
    rechts.p = T2;
    f = flaeche(F_FLUEGEL_R, GF_FLUEGEL, 3, g->dNeigungRechts);
    if (!f) return;
    // Mirrored corners in reverse order, so both wings run round the same way. The foot is
    // therefore corner 2 on the left and corner 0 on the right, as oeffnung reads them.
    const V r[3] = {T2, Q2, Q1};
    seitenSetzen(f, r, 3, dachEindeckung());
    ebenenZurueck();
  }

  // Needs eL from dachflaechen. The computed wing slope replaces both slopes in the dormer record,
  // so the wing faces already built used the values passed in, while later steps read the curve's
  // slope.
  void kurvenRechnen() {
    if (!vaterLesen()) return;
    const double ue = g->dUeberstand, E = g->dEindeckungsdicke, f = g->dFluegelbreite, b = g->dBreite;
    // Sideways run of the edge over the overhang. The curve tops start at -sx and b + sx in the
    // plane y = -ue, so that along eL and eR they reach x = 0 and x = b at y = 0.
    const double sx = eL[0] * ue * vorschub();
    const double t = std::tan(rad(a)) * ue - 3.0;
    if (!FledermausKurvenRechnen(b, f, E, g->dTraufhoehe, g->dOeffnungshoehe, t, sx, FLEDERMAUS_SEGMENTE, &kurven,
                                 err))
      return;
    g->dNeigungLinks = g->dNeigungRechts = kurven.dFluegelneigung;
  }

  // Point k of a curve in the front at y = -ü, taken along e onto a plane.
  bool kurvenpunkt(const double (*c)[2], int32_t k, double dx, const V& e, const Ebene& ebene, V& out,
                   int32_t code) {
    const V p{c[k][0] + dx, -g->dUeberstand, c[k][1]};
    return schneiden(p, p + e, ebene, out, code);
  }

  void fluegelbaender() {
    const int32_t N = FLEDERMAUS_SEGMENTE;
    auto band = [&](int32_t i, const double (*c)[2], const V& e, bool linkerFluegel) {
      tGaubenFlaeche* f = flaeche(i, GF_BAND_FLUEGEL, 2 * N + 2, 0);
      if (!f) return false;
      f->lMarke = 0;
      for (int32_t k = 0; k <= 2 * N + 1; ++k) {
        const V p{c[k][0], -g->dUeberstand, c[k][1]};
        V q;
        // Points 0 to N are the band's lower edge and end on haupt; N + 1 to 2N + 1 are the upper
        // edge and end on hauptOben.
        if (!schneiden(p, p + e, k <= N ? haupt : hauptOben, q, 2)) return false;
        setzen(f->pAussen, k, p);
        setzen(f->pInnen, k, q);
      }
      // The band's ends level with the curve's ends.
      auto waagrecht = [&](int32_t j, int32_t zu) {
        // Slides the rear point along the line to its neighbour until it has the height of the
        // front point with the same index.
        const Ebene h{{0, 0, f->pAussen[j][2]}, {0, 0, 1}};
        V q;
        if (!schneiden(lesen(f->pInnen, j), lesen(f->pInnen, zu), h, q, 2)) return false;
        setzen(f->pInnen, j, q);
        return true;
      };
      // The left curve is stored from top to foot, so its foot is at N and N + 1; the right one
      // starts at the foot, at 0 and 2N + 1.
      if (linkerFluegel) return waagrecht(N, N - 1) && waagrecht(N + 1, N + 2);
      return waagrecht(0, 1) && waagrecht(2 * N + 1, 2 * N);
    };
    // The bands exist as a pair or not at all: if one fails, both are freed.
    if (!band(F_BAND_L, kurven.tLinks, eL, true) || !band(F_BAND_R, kurven.tRechts, eR, false)) {
      GaubenFlaecheFreigeben(&F(F_BAND_L));
      GaubenFlaecheFreigeben(&F(F_BAND_R));
    }
  }

  // Height of the underside at the wall's inner face, y = d: up the slope over overhang and wall,
  // then down by the thickness measured vertically. With eaves 200, overhang 50, wall 30, slope 30
  // degrees and thickness 10: 200 + 46.2 - 11.5 = 234.6.
  double zUnten() const {
    return (g->dUeberstand + g->dWanddicke) * std::tan(rad(n)) + g->dTraufhoehe -
           g->dKonstruktionsdicke / std::cos(rad(n));
  }
  // The side wall follows the edge in plan, so its extent along x grows with the edge's skew: a
  // thickness of 10 at 30 degrees of skew takes 11.5 along x.
  double wangenX() const { return g->dSeitenwanddicke / std::cos(std::atan2(eL[0], eL[1])); }

  void unterseiten() {
    if (g->bFluegelAufgesetzt == 1) {
      unterseiteAufgesetzt();
      return;
    }
    if (!fluegelOk() || !cosOk() || !vaterLesen()) return;
    const double kd = g->dKonstruktionsdicke, d = g->dWanddicke;
    const Ebene lu = hoeher(links, -kd / std::cos(rad(g->dNeigungLinks)));
    const Ebene ru = hoeher(rechts, -kd / std::cos(rad(g->dNeigungRechts)));
    const double z0 = zUnten();
    V P0, P1, P2, P3, T, T2;
    if (!schneiden({0, d, z0}, {100, d, z0}, lu, P0, 2) || !schneiden(P0, P0 + V{100, 0, 0}, ru, P1, 2)) return;
    // The lowered wing planes leave no width for a middle underside at this height, so the wings
    // are refused with error 7.
    if (P0[0] + 0.001 > P1[0]) {
      *err = 7;
      return;
    }
    if (!schneiden(P0, P0 + eL, hauptUnten, P3, 2) || !schneiden(P1, P1 + eR, hauptUnten, P2, 2)) return;
    if (!schneiden(P0, P0 + abL(), hauptUnten, T, 7) || !schneiden(P1, P1 + abR(), hauptUnten, T2, 7)) return;
    const V m[4] = {P0, P1, P2, P3}, l[3] = {P0, P3, T}, r[3] = {T2, P2, P1};
    tGaubenFlaeche* f = flaeche(F_UNTEN_M, GF_UNTERSEITE, 4, n);
    if (!f) return;
    seitenSetzen(f, m, 4, 2.0);
    if (!(f = flaeche(F_UNTEN_L, GF_UNTERSEITE, 3, g->dNeigungLinks))) return;
    seitenSetzen(f, l, 3, 2.0);
    if (!(f = flaeche(F_UNTEN_R, GF_UNTERSEITE, 3, g->dNeigungRechts))) return;
    seitenSetzen(f, r, 3, 2.0);
  }

  // Here just the middle underside is made, between the two side walls. The wing slots stay empty,
  // and the caller then tests F_UNTEN_M alone.
  void unterseiteAufgesetzt() {
    if (!cosOk() || !vaterLesen()) return;
    const double d = g->dWanddicke, b = g->dBreite, z0 = zUnten(), wx = wangenX();
    const V P0{wx, d, z0}, P1{b - wx, d, z0};
    V P0s, P1s;
    if (!schneiden(P0, P0 + eL, hauptUnten, P0s, 2) || !schneiden(P1, P1 + eR, hauptUnten, P1s, 2)) return;
    tGaubenFlaeche* f = flaeche(F_UNTEN_M, GF_UNTERSEITE, 4, n);
    if (!f) return;
    const V m[4] = {P0, P1, P1s, P0s};
    seitenSetzen(f, m, 4, 2.0);
  }

  // The hole in the main covering along both wing curves, cut back to the
  // front line when the dormer has an overhang.
  void dachloch(int32_t i) {
    if (!cosOk() || !vaterLesen()) return;
    const int32_t N = FLEDERMAUS_SEGMENTE;
    const double b = g->dBreite, f = g->dFluegelbreite, ue = g->dUeberstand;
    std::vector<V> aussen, innen;
    V p;
    // The front feet lie 1 inside the wing ends, at x = 1 - f and b + f - 1. They stand in for the
    // curves' own foot points, so the loops below skip point 0 on the right and point N on the
    // left.
    if (!fallen({1 - f, -ue, 0}, haupt, p, 2)) return;
    aussen.push_back(p);
    innen.push_back(p + V{0, 0, dachEindeckung()});
    if (!fallen({b + f - 1, -ue, 0}, haupt, p, 2)) return;
    aussen.push_back(p);
    innen.push_back(p + V{0, 0, dachEindeckung()});
    for (int32_t k = 1; k <= N; ++k) {
      V q;
      // k and 2N + 1 - k face each other across the band's thickness. The upper outline is moved 1
      // towards the middle on both sides, hence -1.0 here and +1.0 on the left.
      if (!kurvenpunkt(kurven.tRechts, k, 0, eR, haupt, p, 2) ||
          !kurvenpunkt(kurven.tRechts, 2 * N + 1 - k, -1.0, eR, hauptOben, q, 2))
        return;
      aussen.push_back(p);
      innen.push_back(q);
    }
    for (int32_t k = 0; k < N; ++k) {
      V q;
      if (!kurvenpunkt(kurven.tLinks, k, 0, eL, haupt, p, 2) ||
          !kurvenpunkt(kurven.tLinks, 2 * N + 1 - k, 1.0, eL, hauptOben, q, 2))
        return;
      aussen.push_back(p);
      innen.push_back(q);
    }
    if (std::fabs(ue) >= 1e-6 && !vorneAbschneiden(aussen, innen)) return;
    tGaubenFlaeche* fl = flaeche(i, GF_LOCH, int32_t(aussen.size()), a);
    if (!fl) return;
    for (size_t k = 0; k < aussen.size(); ++k) {
      setzen(fl->pAussen, int32_t(k), aussen[k]);
      setzen(fl->pInnen, int32_t(k), innen[k]);
    }
  }

  // The crossing of edge i (to i + 1) with the front line y = 0, in plan.
  static bool frontKreuzung(const std::vector<V>& p, size_t i, double xa, double xb, double& x, double& y) {
    // Edge i of the last point closes back to point 0. The line crossing alone isn't enough; it
    // must also lie on the edge itself within 0.001.
    const V& s = p[i];
    const V& e = p[(i + 1) % p.size()];
    return bGeradenSchnittpunkt2D(s[0], s[1], e[0], e[1], xa, 0, xb, 0, &x, &y, 0.001) &&
           bPunktAufStrecke2D(x, y, s[0], s[1], e[0], e[1], 0.001);
  }

  bool vorneAbschneiden(std::vector<V>& aussen, std::vector<V>& innen) {
    // The line y = 0 is drawn 100 beyond both wing ends so that it spans the whole outline.
    const double f = g->dFluegelbreite, xa = -f - 100, xb = g->dBreite + f + 100;
    const size_t n = aussen.size();
    double x, y;
    size_t i1 = n, i2 = n;
    // The search starts at edge 1 because edge 0 is the front edge between the feet. The first
    // crossing is on the right side, the next on the left; with fewer than two the outline stays
    // as it is.
    for (size_t i = 1; i < n && i1 == n; ++i)
      if (frontKreuzung(aussen, i, xa, xb, x, y)) i1 = i;
    if (i1 == n) return true;
    for (size_t i = i1 + 1; i < n && i2 == n; ++i)
      if (frontKreuzung(aussen, i, xa, xb, x, y)) i2 = i;
    if (i2 == n) return true;
    // Each side's crossings on its own edges, put onto its plane.
    auto kreuzung = [&](const std::vector<V>& p, size_t i, const Ebene& e, V& out) {
      double cx, cy;
      // The upper outline can miss the front line on this edge; the lower outline's crossing then
      // gives x and y, and fallen puts it onto the wanted plane.
      if (!frontKreuzung(p, i, xa, xb, cx, cy) && !frontKreuzung(aussen, i, xa, xb, cx, cy)) return false;
      return fallen({cx, cy, 0}, e, out, 2);
    };
    std::vector<V> na, ni;
    V ka, ki;
    if (!kreuzung(aussen, i1, haupt, ka) || !kreuzung(innen, i1, hauptOben, ki)) return false;
    na.push_back(ka);
    ni.push_back(ki);
    // Keeps the points behind the front line, between the two crossings. With crossings on edges 2
    // and 6, points 3 to 6 remain and the new outline has 6 points. Both outlines take the same
    // indices and so stay paired.
    for (size_t k = i1 + 1; k <= i2; ++k) {
      na.push_back(aussen[k]);
      ni.push_back(innen[k]);
    }
    if (!kreuzung(aussen, i2, haupt, ka) || !kreuzung(innen, i2, hauptOben, ki)) return false;
    na.push_back(ka);
    ni.push_back(ki);
    aussen.swap(na);
    innen.swap(ni);
    return true;
  }

  void deckeSchneiden(tGaubenFlaeche* f, double (*s)[3]) {
    const Ebene decke{{0, 0, dGaubeDeckenhoehe(dach, g)}, {0, 0, 1}};
    neuSchneiden(s, 0, 3, 1, 2, decke, *this);
    (void)f;
  }
  bool deckeImBereich(const tGaubenFlaeche* f) const {
    // The ceiling must leave more than 1 of margin at both ends: with an opening height of 100 and
    // a rear corner at 250 it has to lie between 101 and 249. pInnen must be filled before this is
    // asked.
    const double zc = dGaubeDeckenhoehe(dach, g);
    return g->bOeffnungBisDecke == 1 && g->dOeffnungshoehe + 1.0 < zc && zc < f->pInnen[2][2] - 1.0;
  }

  void oeffnung(int32_t i) {
    if (g->bFluegelAufgesetzt == 1) {
      oeffnungAufgesetzt(i);
      return;
    }
    if (leer(F(F_MITTE)) || leer(F(F_FLUEGEL_L)) || leer(F(F_FLUEGEL_R))) return;
    const V oben[4] = {lesen(F(F_FLUEGEL_L).pAussen, 2), lesen(F(F_FLUEGEL_R).pAussen, 0),
                       lesen(F(F_MITTE).pAussen, 2), lesen(F(F_MITTE).pAussen, 3)};
    V unten[4];
    if (leer(F(F_UNTEN_M)) || leer(F(F_UNTEN_L)) || leer(F(F_UNTEN_R))) {
      // Without a full set of underside faces the lower outline is simply the upper one set down
      // by 1.
      for (int k = 0; k < 4; ++k) unten[k] = oben[k] - V{0, 0, 1.0};
    } else {
      unten[0] = lesen(F(F_UNTEN_L).pAussen, 2);
      unten[1] = lesen(F(F_UNTEN_R).pAussen, 0);
      unten[2] = lesen(F(F_UNTEN_M).pAussen, 2);
      unten[3] = lesen(F(F_UNTEN_M).pAussen, 3);
    }
    tGaubenFlaeche* f = flaeche(i, GF_OEFFNUNG, 4, a);
    if (!f) return;
    for (int k = 0; k < 4; ++k) {
      setzen(f->pAussen, k, oben[k]);
      setzen(f->pInnen, k, unten[k]);
    }
    if (deckeImBereich(f)) {
      deckeSchneiden(f, f->pAussen);
      deckeSchneiden(f, f->pInnen);
    }
    const Ebene vorne{{0, 0, 0}, {0, 1, 0}};
    const Ebene hinten{{0, g->bAufgesetzt == 1 ? g->dWanddicke : 0, 0}, {0, 1, 0}};
    // The corners run left foot, right foot, rear right, rear left. Cutting from the rear corners
    // moves the two feet along the opening's sides to the front plane; the lower outline stops at
    // the wall's inner face when bAufgesetzt is 1.
    neuSchneiden(f->pAussen, 3, 0, 2, 1, vorne, *this);
    neuSchneiden(f->pInnen, 3, 0, 2, 1, hinten, *this);
  }

  void oeffnungAufgesetzt(int32_t i) {
    if (leer(F(F_UNTEN_M)) && leer(F(F_MITTE))) return;
    if (!vaterLesen()) return;
    // Thickness of the roof structure measured vertically: 20 at 45 degrees gives 28.3.
    const double t = dachKonstruktion() / std::cos(rad(a));
    const tGaubenFlaeche& q = leer(F(F_UNTEN_M)) ? F(F_MITTE) : F(F_UNTEN_M);
    V unten[4];
    for (int k = 0; k < 4; ++k) unten[k] = lesen(q.pAussen, k);
    // The front corners come from the raised roof and are dropped straight down, so the opening
    // starts on the main roof's underside; the rear corners are used as they are.
    if (!fallen(unten[0], hauptUnten, unten[0], 2) || !fallen(unten[1], hauptUnten, unten[1], 2)) return;
    tGaubenFlaeche* f = flaeche(i, GF_OEFFNUNG, 4, a);
    if (!f) return;
    for (int k = 0; k < 4; ++k) {
      setzen(f->pInnen, k, unten[k]);
      setzen(f->pAussen, k, unten[k] + V{0, 0, t});
    }
    if (deckeImBereich(f)) {
      deckeSchneiden(f, f->pAussen);
      deckeSchneiden(f, f->pInnen);
    } else {
      neuSchneiden(f->pAussen, 0, 3, 1, 2, schnitt, *this);
    }
    const Ebene vorne{{0, g->bAufgesetzt == 1 ? g->dWanddicke : 0, 0}, {0, 1, 0}};
    neuSchneiden(f->pAussen, 3, 0, 2, 1, vorne, *this);
  }

  void umkehrung() {
    tGaubenFlaeche* f = umkehren(F_OEFFNUNG, F_UMGEKEHRT, GF_OEFFNUNG_UMGEKEHRT);
    if (!f || g->bOeffnungBisDecke != 1) return;
    const double zc = dGaubeDeckenhoeheStandard(dach, g);
    // The ceiling lies above corner 0 and corner 3 alike, so the cut falls outside the edge
    // between them and lengthens it instead of trimming it.
    if (zc > f->pAussen[0][2] + 2.5 && zc - f->pAussen[3][2] > 0.01) {
      const Ebene decke{{0, 0, zc}, {0, 0, 1}};
      neuSchneiden(f->pAussen, 0, 3, 1, 2, decke, *this);
      neuSchneiden(f->pInnen, 0, 3, 1, 2, decke, *this);
    }
  }

  void seitenwangen() {
    if (!cosOk() || !vaterLesen()) return;
    const double d = g->dWanddicke, b = g->dBreite, wx = wangenX();
    const Ebene S = hoeher(schnitt, -g->dKonstruktionsdicke / std::cos(rad(n)));
    const Ebene U = hoeher(hauptUnten, 0.01);
    auto wange = [&](const V& e, V (&o)[3], V (&in)[3]) {
      V P0, P1, P2, Q0, Q1, Q2;
      // From the foot on the roof vertically to S, then along the edge until the roof is met
      // again. The inner triangle does the same at x = wx, starting 0.01 above the roof's
      // underside.
      if (!fallen({0, d, 0}, haupt, P0, 2) || !fallen(P0, S, P1, 2) || !schneiden(P1, P1 + e, haupt, P2, 2) ||
          !fallen({wx, d, 0}, U, Q0, 2) || !fallen(Q0, S, Q1, 2) || !schneiden(Q1, Q1 + e, U, Q2, 2))
        return false;
      o[0] = P0, o[1] = P2, o[2] = P1;
      in[0] = Q0, in[1] = Q2, in[2] = Q1;
      return true;
    };
    V o[3], in[3];
    if (!wange(eL, o, in)) return;
    tGaubenFlaeche* f = flaeche(F_WANGE_L, GF_SEITENWAND, 3, 90);
    if (!f) return;
    for (int k = 0; k < 3; ++k) {
      setzen(f->pAussen, k, o[k]);
      setzen(f->pInnen, k, in[k]);
    }
    if (!wange(eR, o, in)) return;
    if (!(f = flaeche(F_WANGE_R, GF_SEITENWAND, 3, 90))) return;
    for (int k = 0; k < 3; ++k) {
      // wange works at x = 0, so the right cheek is shifted into place: the outer side by b, the
      // inner from wx to b - wx (10 + 280 = 290 for b = 300). The reversed corners keep the
      // winding after mirroring.
      setzen(f->pAussen, k, o[2 - k] + V{b, 0, 0});
      setzen(f->pInnen, k, in[2 - k] + V{b - 2 * wx, 0, 0});
    }
  }

  // The front outline on the plane y = y0: feet 0 and 1, the right curve up
  // and the left curve down, taken along the edge directions.
  bool frontumriss(double y0, const Ebene& fussEbene, std::vector<V>& p) {
    const int32_t N = FLEDERMAUS_SEGMENTE;
    const Ebene front{{0, y0, 0}, {0, 1, 0}};
    p.assign(size_t(2 * N + 4), V{});
    // Places 2 to N + 2 take the right curve from foot to top, and N + 3 to 2N + 3 the left one
    // from top to foot, so the outline closes without a jump.
    for (int32_t k = 0; k <= N; ++k)
      if (!kurvenpunkt(kurven.tRechts, k, 0, eR, front, p[size_t(2 + k)], 2) ||
          !kurvenpunkt(kurven.tLinks, k, 0, eL, front, p[size_t(N + 3 + k)], 2))
        return false;
    p[0] = {p[size_t(2 * N + 3)][0], p[size_t(2 * N + 3)][1], 0};
    p[1] = {p[2][0], p[2][1], 0};
    if (g->bAufgesetzt == 1 && (!fallen(p[0], fussEbene, p[0], 2) || !fallen(p[1], fussEbene, p[1], 2)))
      return false;
    // Where the curve's foot isn't above the wall's foot, both feet go 1 below it, so the short
    // vertical edges never collapse: a curve foot at 79.5 over a wall foot at 80 gives 78.5.
    if (p[2][2] - 1e-6 < p[1][2]) p[0][2] = p[1][2] = p[2][2] - 1.0;
    return true;
  }

  void frontwand() {
    if (!vaterLesen()) return;
    std::vector<V> aussen, innen;
    const bool gut = frontumriss(0, haupt, aussen) && frontumriss(g->dWanddicke, hauptUnten, innen);
    const int32_t n2 = int32_t(aussen.size());
    tGaubenFlaeche* koerper = gut ? flaeche(F_KOERPER, GF_FRONTWAND, n2, 90) : nullptr;
    tGaubenFlaeche* haut = koerper ? flaeche(F_HAUT, GF_FRONTWAND_AUSSEN, n2, 90) : nullptr;
    // Body and skin belong together: if either can't be made, both are freed, and error 2 is set
    // unless an earlier cause is already recorded.
    if (!haut) {
      GaubenFlaecheFreigeben(&F(F_HAUT));
      GaubenFlaecheFreigeben(&F(F_KOERPER));
      if (ok()) *err = 2;
      return;
    }
    for (int32_t k = 0; k < n2; ++k) {
      setzen(koerper->pAussen, k, innen[size_t(k)]);
      setzen(koerper->pInnen, k, aussen[size_t(k)]);
    }
    // The skin runs the other way round: 1, 0, then the outline backwards.
    for (int32_t k = 0; k < n2; ++k) {
      // With 10 points the order is 1, 0, 9, 8 and so on down to 2.
      const int32_t j = k == 0 ? 1 : k == 1 ? 0 : n2 + 1 - k;
      setzen(haut->pAussen, k, aussen[size_t(j)]);
      setzen(haut->pInnen, k, aussen[size_t(j)] + V{0, 1.0, 0});
    }
  }
};

}  // namespace

extern "C" {

// Computes the right wing's band in the front view and mirrors it for the left. Returns 1, or 0
// with *err set and the curves untouched. N is the number of segments along one edge and must be
// odd, so that both arcs get the same number of points.
int32_t FledermausKurvenRechnen(double b, double f, double E, double traufhoehe, double oeffnungshoehe,
                                double t, double sx, int32_t N, FledermausKurven* k, int32_t* err) {
  if (N < 3 || N > FLEDERMAUS_SEGMENTE_MAX || N % 2 == 0) {
    *err = 1;
    return 0;
  }
  const double H = 1.9 * E + traufhoehe - oeffnungshoehe + t;
  if (H < 1e-6) {
    *err = 3;
    return 0;
  }
  // H = f already gives arcs of 90 degrees; a steeper curve would fold back under itself.
  if (f < 10.0 || H >= f + 1e-5) {
    *err = 16;
    return 0;
  }
  // Both arcs end level, so the chord rises at half the arc's angle. For f = 100 and H = 50, th is
  // 53.13 degrees and R = 55.9 / (2 * 0.447) = 62.5.
  const double th = 2 * std::atan(H / f);
  const double R = (std::sqrt(f * f + H * H) / 2) / (2 * std::sin(th / 2));
  const double dl = th / N, halb = E / 2;
  k->dRadius = R;
  k->dWinkel = th;
  // Slope of the straight line from one end of the curve to the middle of the other arc: for the
  // numbers above atan(43.4 / 72.0), about 31 degrees.
  k->dFluegelneigung =
      std::atan((H - (R - R * std::cos(th / 2))) / (f - R * std::sin(th / 2))) * 180.0 / std::numbers::pi;
  const double x1 = f + b + sx, zc1 = oeffnungshoehe - t - halb + R + 0.5;
  const double x2 = b + sx, zc2 = traufhoehe - R + halb;
  // The arcs bend opposite ways, so the lower edge has the larger radius on the foot arc and the
  // smaller one on the top arc; the upper edge swaps them. At the top this gives traufhoehe below
  // and traufhoehe + E above.
  const double r1 = R + halb, r2 = R - halb;
  const int32_t M = (N - 1) / 2;
  int32_t i = 0;
  auto punkt = [&](double xc, double zc, double r, double w) {
    k->tRechts[i][0] = xc + r * std::cos(w);
    k->tRechts[i][1] = zc + r * std::sin(w);
    ++i;
  };
  // Steps of 2 * dl stop one dl short of the joint, and the next arc starts one dl past it, so the
  // segment across the joint spans as much as the others. For N = 5 an arc has points at 0, 2/5
  // and 4/5 of th.
  for (int32_t j = 0; j <= M; ++j) punkt(x1, zc1, r1, 1.5 * std::numbers::pi - 2 * j * dl);
  for (int32_t j = 0; j <= M; ++j) punkt(x2, zc2, r2, std::numbers::pi / 2 - th + dl + 2 * j * dl);
  for (int32_t j = 0; j <= M; ++j) punkt(x2, zc2, r1, std::numbers::pi / 2 - 2 * j * dl);
  for (int32_t j = 0; j <= M; ++j) punkt(x1, zc1, r2, 1.5 * std::numbers::pi - th + dl + 2 * j * dl);
  // Mirrored about x = b / 2 and reversed within each edge. Right and then left thus form one run
  // over the dormer, and k still faces 2N + 1 - k.
  for (int32_t j = 0; j <= N; ++j) {
    k->tLinks[j][0] = b - k->tRechts[N - j][0];
    k->tLinks[j][1] = k->tRechts[N - j][1];
    k->tLinks[N + 1 + j][0] = b - k->tRechts[2 * N + 1 - j][0];
    k->tLinks[N + 1 + j][1] = k->tRechts[2 * N + 1 - j][1];
  }
  return 1;
}

void FledermausgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err) {
  g->bFlaechenOk = 0;
  Fledermaus k(g, dach, w, err, kQuelle);
  k.vorbereiten();
  // The outline run makes just the covering and the hole, and whether the hole lies inside the
  // parent decides if the dormer fits.
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(4)) return;
    k.dachflaechen();
    if (k.ok()) k.kurvenRechnen();
    if (k.ok()) k.dachloch(3);
    if (k.ok()) g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 3, w);
    return;
  }
  if (g->dNeigung < 0.999 || g->dNeigung > 89.001) {
    *err = 8;
    return;
  }
  // The 16 fixed slots plus room for the windows, which start at the last fixed slot.
  if (!k.tabelle(k.fenster() + 16)) return;
  k.dachflaechen();
  if (k.ok()) k.kurvenRechnen();
  if (k.ok()) k.fluegelbaender();
  if (k.ok() && k.mitUnterseite()) k.unterseiten();
  if (k.ok()) k.dachloch(F_LOCH);
  if (k.ok()) k.oeffnung(F_OEFFNUNG);
  if (!k.ok()) return;
  const bool drin = g->bFluegelAufgesetzt == 1 ? k.drin(F_UNTEN_M)
                                               : k.drin(F_UNTEN_M) && k.drin(F_UNTEN_L) && k.drin(F_UNTEN_R);
  g->bFlaechenOk = drin ? 1 : 0;
  // Without its opening face a dormer that doesn't fit leaves the parent uncut. Walls and windows
  // are still built after this.
  if (!drin)
    GaubenFlaecheFreigeben(&w->pFlaechen[F_OEFFNUNG]);
  else if (k.mitUmkehrung())
    k.umkehrung();
  if (k.ok() && g->dSeitenwanddicke > 0.5 && g->bFluegelAufgesetzt == 1) k.seitenwangen();
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand();
  if (k.ok()) k.fensterBauen(F_FENSTER, g->dHoehe);
}

}  // extern "C"
