// Geometry of the standard window (kind 3): a rectangle with an optional
// circular arch on top and at the bottom; the opening outlines at both wall
// faces, the frame outline, the sash of element 0, reference point and sills.
#include <cmath>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace fitout {
namespace {

// Degrees per radian: multiplying gives degrees, dividing gives radians. The arch angles in Umriss
// are kept in degrees.
constexpr double kGrad = 180 / std::numbers::pi;
const char* const kQuelle = "fensStan";

// Rebate widths for the left, right, top and bottom edges of an outline. All are zero for a wall
// face without rebate.
struct Ext {
  double eL, eR, eO, eU;
};

bool Umriss(FENSTER_KONSTRUKTION* r, double d, const Ext& e, FENSTER_PUNKTLISTE* target) {
  // A mitre widens the outline with the depth d: at 45 degrees and d = 24 each side gains 24, so a
  // width of 101 becomes 149.
  const double tL = r->FK_lMitGehrungLinks == 1 ? std::tan(r->FK_dGWinkelLinks) * d : 0;
  const double tR = r->FK_lMitGehrungRechts == 1 ? std::tan(r->FK_dGWinkelRechts) * d : 0;
  // Decided anew on each call: a window without a lower arch gets the sill flag, one with such an
  // arch loses it. StandardGeometrie reads the result after its calls.
  r->FK_lMitFensterbank = 0;
  const double W = r->FV_ST_dBreite + tL + tR;
  // A rise of half the width is a semicircle, the most this arch can be. The limit is written back
  // to the record.
  if (r->FV_ST_dStichOben > W / 2) r->FV_ST_dStichOben = W / 2;
  if (r->FV_ST_dStichUnten > W / 2) r->FV_ST_dStichUnten = W / 2;
  const int32_t nO = r->FV_ST_dStichOben > kEps ? Anzahl(r->FV_ST_dAnzahlSegmente) : 0;
  const int32_t nU = r->FV_ST_dStichUnten > kEps ? Anzahl(r->FV_ST_dAnzahlSegmente) : 0;
  if (r->FV_ST_dStichUnten <= kEps || nU == 0) r->FK_lMitFensterbank = 1;
  const double so = r->FV_ST_dStichOben, su = r->FV_ST_dStichUnten;
  if (((so < 0.01 && su >= 0.01) || (so > 0.01 && su < 0.01)) && nO >= 1) {
    // With a top arch only, the straight height is raised in the record when it leaves too little
    // room for frame, sash and sill.
    const double A = 4 * std::atan(2 * so / W) * kGrad;
    const double sash = r->FK_lAnzahlElemente > 0 && r->FK_pElemente
                            ? r->FK_pElemente[0].FluegelProfil.dBreite
                            : 0;
    const double w = r->FK_dRahmenBreite - r->FK_dFluegelUeberdeckung + sash;
    double b = w - e.eO;
    if (r->FK_lMitFensterbank == 1) b += r->FK_FBI_dDicke;
    const double hmin = pround(std::tan(A * (nO + 1) / (4.0 * nO) / kGrad) * w, 0) + b + 1;
    if (r->FV_ST_dHoehe < hmin - kEps) r->FV_ST_dHoehe = hmin;
  }
  const double H = r->FV_ST_dHoehe;
  // Four corners and at most nO - 1 and nU - 1 arch points, so this always suffices.
  const int32_t cap = (nO > 0 ? nO : 0) + (nU > 0 ? nU : 0) + 4;
  auto* p = static_cast<RohPunkt*>(heap_calloc(static_cast<size_t>(cap), sizeof(RohPunkt)));
  if (!p) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return false;
  }
  int32_t n = 0;
  p[n++] = {tL, 0, 0, e.eO};
  if (H <= kEps) {
    if (nO > 3) p[0].flag = 1;
  } else {
    // The extension belongs to the edge that starts at the point: left side here, then top, right
    // side and bottom.
    p[0].ext = e.eL;
    p[n++] = {tL, H, 0, e.eO};
  }
  if (nO >= 1) {
    // The arch runs from x = tL over the top to x = tL - W.
    const double th = 2 * std::atan(2 * so / W) * kGrad;
    // Circle through both corners: width 100 and rise 50 give th = 90 and R = 50, with the centre
    // level with the corners.
    const double R = W / (2 * std::sin(th / kGrad));
    const double cx = tL - W / 2, cy = p[n - 1].y + so - R;
    // Starts at 1 and stops before nO because the end points are already there as corners.
    for (int32_t k = 1; k < nO; ++k) {
      const double a = (90 - th + k * 2 * th / nO) / kGrad;
      p[n++] = {cx + R * std::cos(a), cy + R * std::sin(a), nO > 3 ? 1 : 0, e.eO};
    }
  }
  if (H > kEps) p[n++] = {tL - W, H, 0, e.eR};
  p[n++] = {tL - W, 0, (nU >= 4 && H > kEps) ? 1 : 0, e.eU};
  if (nU >= 1) {
    const double tu = 2 * std::atan(2 * su / W) * kGrad;
    const double Ru = W / (2 * std::sin(tu / kGrad));
    const double cx = tL - W / 2, cy = Ru - su;
    for (int32_t k = 1; k < nU; ++k) {
      const double a = (270 - tu + k * 2 * tu / nU) / kGrad;
      p[n++] = {cx + Ru * std::cos(a), cy + Ru * std::sin(a), nU > 3 ? 1 : 0, e.eU};
    }
  }
  // Lifts everything by the lower rise, so that the lowest point of the outline lies at y = 0.
  for (int32_t i = 0; i < n; ++i) p[i].y += su;
  const bool ok = RohUmrissSetzen(p, n, target, kQuelle, __LINE__);
  heap_free(p);
  return ok;
}

}  // namespace

void BezugUndFensterbaenke(FENSTER_KONSTRUKTION* r, double breite, double aL, double aR,
                           bool sills) {
  const bool rebate = r->FK_eWandAnschlag == 1 || r->FK_eWandAnschlag == 2;
  r->FK_dBezugX = breite + (rebate ? r->FK_dAnschlagBreiteLinks : 0);
  r->FK_dBezugY = r->FK_dWandDicke / 2;
  r->FK_dBezugZ = 0;
  if (!sills) return;
  const double seiten = std::tan(aR) + std::tan(aL);
  // Rebate widths count only for the given wall face and only on sides without a mitre.
  auto anschlaege = [&](int32_t face) {
    if (r->FK_eWandAnschlag != face) return 0.0;
    double s = 0;
    if (std::fabs(aL) < kEps) s += r->FK_dAnschlagBreiteLinks;
    if (std::fabs(aR) < kEps) s += r->FK_dAnschlagBreiteRechts;
    return s;
  };
  // The mitre term widens the sill by the depth of its centre line. Overhang 5 and rebate depth 10
  // give width 15 and a centre 2.5 inside the face, so two 45 degree mitres add 5.
  r->FK_FBA_dBreite = r->FK_FBA_dUebAussen + r->FK_dAnschlagTiefe;
  r->FK_FBA_dLaenge = 2 * r->FK_FBA_dUebSeitlich + breite + anschlaege(2) +
                      seiten * (r->FK_FBA_dBreite / 2 - r->FK_FBA_dUebAussen);
  r->FK_dBezugX += r->FK_FBA_dUebSeitlich;
  r->FK_FBI_dUebAussen = -r->FK_dAnschlagTiefe;
  r->FK_FBI_dBreite = r->FK_dWandDicke - r->FK_dAnschlagTiefe + r->FK_FBI_dUebInnen;
  r->FK_FBI_dLaenge = 2 * r->FK_FBI_dUebSeitlich + breite + anschlaege(1) +
                      seiten * (r->FK_FBI_dBreite / 2 - r->FK_FBI_dUebAussen);
}

void StandardGeometrie(FENSTER_KONSTRUKTION* r, int32_t* error) {
  *error = 1;
  // The error stays 1 until the last line, so each early return reports failure.
  if (r->FK_Art != FK_ART_STANDARD || r->FV_ST_dBreite < kEps) {
    kq_message("Chyba", 0, 0, kQuelle, __LINE__);
    return;
  }
  const double aL = r->FK_lMitGehrungLinks == 1 ? r->FK_dGWinkelLinks : 0;
  const double aR = r->FK_lMitGehrungRechts == 1 ? r->FK_dGWinkelRechts : 0;
  if (bTestFensterOeffnungZuKlein(r))
    kq_message("Otvor okna je p\xF8\xEDli\x9A mal\xFD!", 0, 0, kQuelle, __LINE__);
  Ext e{0, 0, 0, 0};
  if (r->FK_eWandAnschlag == 1 || r->FK_eWandAnschlag == 2) {
    if (std::fabs(aL) < kEps) e.eL = r->FK_dAnschlagBreiteLinks;
    if (std::fabs(aR) < kEps) e.eR = r->FK_dAnschlagBreiteRechts;
    e.eO = r->FK_dAnschlagBreiteOben;
    if (r->FK_FBI_dDicke > kEps && std::fabs(r->FV_ST_dStichUnten) > kEps &&
        r->FK_lMitFensterbank == 0)
      e.eU = r->FK_dAnschlagBreiteUnten;
  }
  const Ext null{0, 0, 0, 0};
  // Outer face at depth 0, inner face at the wall thickness, each with rebate only if it lies on
  // that side. The frame outline always gets it.
  if (!Umriss(r, 0, r->FK_eWandAnschlag == 2 ? e : null, &r->FK_UmrissAussen) ||
      !Umriss(r, r->FK_dWandDicke, r->FK_eWandAnschlag == 1 ? e : null, &r->FK_UmrissInnen) ||
      !Umriss(r, r->FK_dAnschlagTiefe - (r->FK_eWandAnschlag == 2 ? r->FK_dRahmenDicke : 0), e,
              &r->FK_UmrissRahmen)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  FENSTER_PUNKTLISTE& fr = r->FK_UmrissRahmen;
  // Without a lower arch the first and last points are the bottom corners; raising them makes room
  // for the sill.
  if (r->FK_FBI_dDicke > kEps && std::fabs(r->FV_ST_dStichUnten) < kEps) {
    fr.pPunkte[0].y += r->FK_FBI_dDicke;
    fr.pPunkte[fr.lAnzahl - 1].y += r->FK_FBI_dDicke;
  }
  if (r->FK_lAnzahlElemente > 0 && r->FK_pElemente) {
    FENSTER_ELEMENT& el = r->FK_pElemente[0];
    const double innen = r->FK_dRahmenBreite - r->FK_dFluegelUeberdeckung;
    int32_t err1 = 0, err2 = 0;
    // Both sash outlines are offset from the frame: with frame 7, overlap 1 and profile 6 by -6
    // and -11.
    PunktlisteVersetzen(&fr, &el.UmrissAussen, -innen, &err1);
    PunktlisteVersetzen(&fr, &el.UmrissInnen, -(innen + el.FluegelProfil.dBreite - 1.0), &err2);
    if (err1 || err2) return;
  }
  // Must follow the Umriss calls, which set the sill flag tested here.
  BezugUndFensterbaenke(r, r->FV_ST_dBreite, aL, aR,
                        r->FK_FBI_dDicke > kEps && std::fabs(r->FV_ST_dStichUnten) < kEps &&
                            r->FK_lMitFensterbank == 1);
  *error = 0;
}

}  // namespace fitout
