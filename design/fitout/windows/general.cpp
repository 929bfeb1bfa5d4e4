// Geometry of the general window (kind 5): side heights of their own (a
// sloping top), an optional arch over the top chord, mullions and transoms.
#include <cmath>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace fitout {
namespace {

// Turns a window record with separate left and right side heights into three outlines (outer face,
// inner face, frame) and then into mullion and transom bars. AllgemeinGeometrie drives the work:
// it runs Umriss once per outline, and each run writes the corrected rise and heights back into
// the record, so the next run starts from them. The frame outline is then offset inwards for the
// first sash and for the two edges that Leisten works with. The error flag starts at 1 and drops
// to 0 as the last step.
constexpr double kGrad = 180 / std::numbers::pi;
const char* const kQuelle = "fensAllg";

struct Ext {
  double eL, eR, eO, eU;
};

// Lists the corners from (tL, 0) up the left side, along the top and down to (tL - W, 0), so x
// falls from left to right: a width of 100 without mitres runs from 0 to -100. d is the depth in
// the wall; a mitred side shifts outwards by tan(angle) * d, with the angle in radians.
bool Umriss(FENSTER_KONSTRUKTION* r, double d, const Ext& e, FENSTER_PUNKTLISTE* target) {
  if (r->FV_AL_dStichOben > r->FV_AL_dBreite / 2) r->FV_AL_dStichOben = r->FV_AL_dBreite / 2;
  const double s = r->FV_AL_dStichOben;
  const int32_t n = s > kEps ? Anzahl(r->FV_AL_dAnzahlSegmente) : 0;
  const double tL = r->FK_lMitGehrungLinks == 1 ? std::tan(r->FK_dGWinkelLinks) * d : 0;
  const double tR = r->FK_lMitGehrungRechts == 1 ? std::tan(r->FK_dGWinkelRechts) * d : 0;
  const double W = r->FV_AL_dBreite + tL + tR;
  double hL = r->FV_AL_dHoeheLinks, hR = r->FV_AL_dHoeheRechts;
  double b = r->FK_dRahmenBreite - e.eO;
  if (r->FK_lMitFensterbank == 1) b += r->FK_FBI_dDicke;
  const double rb = r->FK_dRahmenBreite;
  double phi = 0, A = 0, R = 0, gamma = 0, L = 0;
  if (n < 1) {
    phi = std::atan(std::fabs(hR - hL) / W) * kGrad;
    // Least side height: the frame's mitre at the corner, plus b for the bottom member and sill,
    // plus 1. For a level top phi is 0 and tan 45° is 1, so the first term comes from rb itself.
    const double hmin = pround(std::tan((90 - phi) / 2 / kGrad) * rb, 0) + b + 1;
    if (hL < hmin) hL = hmin;
    if (hR < hmin) hR = hmin;
  } else {
    const double dh = hR - hL;
    L = std::sqrt(W * W + dh * dh);
    phi = std::atan2(dh, W) * kGrad;
    // A is the arc's central angle in degrees and R its radius. A rise of half the chord gives
    // atan(1) = 45°, so A = 180 and R = L / 2, a half circle.
    A = 4 * std::atan(2 * s / L) * kGrad;
    R = L / (2 * std::sin(A / 2 / kGrad));
    // Angle at which the arc's centre sees the left chord end; the arc runs from gamma to gamma +
    // A.
    gamma = 90 - A / 2 - phi;
    const double delta = A / (2 * n);
    const double mL = pround(std::tan((gamma + delta) / 2 / kGrad) * rb, 0) + b + 1;
    const double mR = pround(std::tan((180 - gamma - A + delta) / 2 / kGrad) * rb, 0) + b + 1;
    if (hL < mL - kEps) hL = mL;
    if (hR < mR - kEps) hR = mR;
    if (std::fabs(hL - hR) <= 1.0) hL = hR = std::fmin(hL, hR);
  }
  r->FV_AL_dHoeheLinks = hL;
  r->FV_AL_dHoeheRechts = hR;
  auto* p = static_cast<RohPunkt*>(heap_calloc(static_cast<size_t>(n + 5), sizeof(RohPunkt)));
  if (!p) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return false;
  }
  int32_t k = 0;
  p[k++] = {tL, 0, 0, e.eO};
  if (hL <= kEps) {
    if (n > 3) p[0].flag = 1;
  } else {
    // ext belongs to the edge that starts at its point. With a left side, that edge is the side
    // and takes eL; without one it is the top edge and keeps eO.
    p[0].ext = e.eL;
    p[k++] = {tL, hL, 0, e.eO};
  }
  if (n >= 1) {
    // The arch of rise s over the chord from (tL, hL) to (tL - W, hR); the
    // chord runs towards negative x, its slope measured as in the heights.
    const double ph = phi / kGrad;
    const double cx = tL - (L / 2) * std::cos(ph) + (s - R) * std::sin(ph);
    const double cy = hL + (L / 2) * std::sin(ph) + (s - R) * std::cos(ph);
    for (int32_t i = 1; i < n; ++i) {
      const double a = (gamma + i * A / n) / kGrad;
      p[k++] = {cx + R * std::cos(a), cy + R * std::sin(a), n > 3 ? 1 : 0, e.eO};
    }
  }
  if (hR > kEps) p[k++] = {tL - W, hR, 0, e.eR};
  p[k++] = {tL - W, 0, hR > kEps ? 1 : 0, e.eU};
  const bool ok = k >= 3 && RohUmrissSetzen(p, k, target, kQuelle, __LINE__);
  heap_free(p);
  return ok;
}

// Bars of one direction across the inner frame edge Q, clipped to Q'.
bool Leisten(FENSTER_KONSTRUKTION* r, double anzahl, double breite, double* abstand1,
             double* abstand2, bool vertikal, const FENSTER_PUNKTLISTE& q,
             const FENSTER_PUNKTLISTE& q2, int32_t* count, FENSTER_LEISTE** bars,
             FENSTER_PROFIL* profil) {
  const int32_t n = Anzahl(std::fabs(anzahl));
  *count = n;
  double lo = 1e30, hi = -1e30;
  for (int32_t i = 0; i < q.lAnzahl; ++i) {
    const double v = vertikal ? q.pPunkte[i].x : q.pPunkte[i].y;
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  // A count below 0.99 asks for even spacing, and the gaps found are written back to the record; a
  // positive count keeps the stored gaps. For -2 and bars 8 wide across 100, each gap is (100 -
  // 16) / 3 = 28.
  if (anzahl < 0.99) {
    const double a = ((hi - lo) - n * breite) / (n + 1);
    *abstand1 = *abstand2 = a >= kEps ? a : 0;
  }
  if (n <= 0) {
    *count = 0;
    return true;
  }
  *bars = static_cast<FENSTER_LEISTE*>(heap_calloc(static_cast<size_t>(n), sizeof(FENSTER_LEISTE)));
  if (!*bars) {
    *count = 0;
    kq_message("Nedostatek pam\xECti", 0, 0, kQuelle, __LINE__);
    return false;
  }
  profil->lArt = 2;
  profil->dDicke = r->FK_dRahmenDicke;
  profil->dBreite = breite;
  for (int32_t i = 0; i < n; ++i) {
    double start[2];
    if (vertikal) {
      // Mullions are counted from the left side, which has the greatest x, while transoms are
      // counted upwards from the lowest y. start is the bar's centre line, hence breite / 2.
      start[0] = hi - *abstand1 - breite / 2 - i * (*abstand2 + breite);
      start[1] = 0;
    } else {
      start[0] = 0;
      start[1] = lo + *abstand1 + breite / 2 + i * (*abstand2 + breite);
    }
    // The gaps were measured on q, but the bar is fitted to q2, just 2 inside the frame outline,
    // so with a wider frame its ends run on into the frame.
    LeisteInUmrissLegen(0, start, vertikal ? 90 : 0, &q2, profil, &(*bars)[i]);
  }
  return true;
}

}  // namespace

void AllgemeinGeometrie(FENSTER_KONSTRUKTION* r, int32_t* error) {
  *error = 1;
  r->FK_FBI_dUebSeitlich = 0;
  r->FK_FBA_dUebSeitlich = 0;
  auto fehler = [](int32_t line) { kq_message("Chyba", 0, 0, kQuelle, line); };
  if (r->FK_Art != FK_ART_ALLGEMEIN || r->FV_AL_dBreite < kEps) return fehler(__LINE__);
  const double aL = r->FK_lMitGehrungLinks == 1 ? r->FK_dGWinkelLinks : 0;
  const double aR = r->FK_lMitGehrungRechts == 1 ? r->FK_dGWinkelRechts : 0;
  Ext e{0, 0, 0, 0};
  if (r->FK_eWandAnschlag == 1 || r->FK_eWandAnschlag == 2) {
    // The angle itself is tested here, not the mitre flag: a side with an angle set gets no reveal
    // width.
    if (std::fabs(r->FK_dGWinkelLinks) < kEps) e.eL = r->FK_dAnschlagBreiteLinks;
    if (std::fabs(r->FK_dGWinkelRechts) < kEps) e.eR = r->FK_dAnschlagBreiteRechts;
    e.eO = r->FK_dAnschlagBreiteOben;
    if (r->FK_FBI_dDicke > kEps && r->FK_lMitFensterbank == 0) e.eU = r->FK_dAnschlagBreiteUnten;
  }
  const Ext null{0, 0, 0, 0};
  if (!Umriss(r, 0, r->FK_eWandAnschlag == 2 ? e : null, &r->FK_UmrissAussen) ||
      !Umriss(r, r->FK_dWandDicke, r->FK_eWandAnschlag == 1 ? e : null, &r->FK_UmrissInnen) ||
      !Umriss(r, r->FK_dAnschlagTiefe - (r->FK_eWandAnschlag == 2 ? r->FK_dRahmenDicke : 0), e,
              &r->FK_UmrissRahmen)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return fehler(__LINE__);
  }
  FENSTER_PUNKTLISTE& fr = r->FK_UmrissRahmen;
  const bool sills = r->FK_FBI_dDicke > kEps && r->FK_lMitFensterbank == 1;
  if (sills) {
    // Umriss emits the bottom corners as first and last point, so lifting these two sets the frame
    // on the sill. It has to happen before the offsets below are taken from fr.
    fr.pPunkte[0].y += r->FK_FBI_dDicke;
    fr.pPunkte[fr.lAnzahl - 1].y += r->FK_FBI_dDicke;
  }
  r->FK_dRahmenLage = r->FK_dRahmenDicke / 2;
  if (r->FK_lAnzahlElemente > 0 && r->FK_pElemente) {
    int32_t err = 0;
    // A frame 7 wide with an overlap of 1.5 is offset by -5.5, so the sash reaches 1.5 over the
    // inner frame edge.
    PunktlisteVersetzen(&fr, &r->FK_pElemente[0].UmrissInnen,
                        -(r->FK_dRahmenBreite - r->FK_dFluegelUeberdeckung), &err);
    if (err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return fehler(__LINE__);
    }
  }
  FENSTER_PUNKTLISTE q{}, q2{};
  int32_t e1 = 0, e2 = 0;
  PunktlisteVersetzen(&fr, &q, -r->FK_dRahmenBreite, &e1);
  PunktlisteVersetzen(&fr, &q2, -2.0, &e2);
  bool ok = !e1 && !e2;
  // Each step runs only if those before it succeeded, yet q and q2 are released on both outcomes
  // before the error return.
  ok = ok && Leisten(r, r->FV_AL_dAnzahlPfosten, r->FV_AL_dBreitePfosten,
                     &r->FV_AL_dAbstandPfosten1, &r->FV_AL_dAbstandPfosten2, true, q, q2,
                     &r->FK_lAnzahlPfosten, &r->FK_pPfosten, &r->FK_PfostenProfil);
  ok = ok && Leisten(r, r->FV_AL_dAnzahlRiegel, r->FV_AL_dBreiteRiegel, &r->FV_AL_dAbstandRiegel1,
                     &r->FV_AL_dAbstandRiegel2, false, q, q2, &r->FK_lAnzahlRiegel,
                     &r->FK_pRiegel, &r->FK_RiegelProfil);
  PunktlisteFreigeben(&q);
  PunktlisteFreigeben(&q2);
  if (!ok) return fehler(__LINE__);
  BezugUndFensterbaenke(r, r->FV_AL_dBreite, aL, aR, sills);
  *error = 0;
}

}  // namespace fitout
