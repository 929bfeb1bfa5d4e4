// The curved stair: one flight along a circular arc. Walking line, inner and
// outer edge and the two railing lines are arcs about one centre; the
// treads are spread evenly on the walking line and the inner edge, and the
// stringers are curved boards swept along the edges.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Plans a curved flight as concentric arcs and turns the plan into 3D elements in the caller's
// pool. BogenTreppeVorbereiten has to run first: it brings the record's slots into agreement and
// stores the walking line radius that BogenKurvenAnlegen reads when it lays out the edges and
// spreads the treads. BogenTreppe3D runs that layout, adds treads, stringers and railings, and
// moves the new elements into place. The stair record is the shared state, and failure travels
// through the error flag, which ends the 3D build. BogenTreppeVorgaben fills a record with
// starting values.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

// Slots used below: 280 outer radius, 248 width, 400 and 192 radius and length of the walking
// line, 288 sweep in degrees, 256 number of rises, 200 total height, 264 going, 312 rise.
double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }
void W(TREPPE* t, int32_t off, double v) { TreppeSlotSetzen(t, off, v); }
void Meldung(const char* text, int32_t line) { kq_message(text, 0, 0, "Tg_bog", line); }
void Fehler(const char* text, int32_t line, int32_t* error) {
  Meldung(text, line);
  *error = 1;
}

double Seite(const TREPPE_GELAENDER& g) { return g.lArt == 2 ? g.dSeitenmass1 : 0; }
double SeiteMax(const TREPPE_GELAENDER& g) {
  return g.lArt == 2 ? std::max(g.dSeitenmass1, g.dSeitenmass2) : 0;
}

}  // namespace

void BogenStufenVerteilen(int32_t m, RANDKURVE* walk, RANDKURVE* inner, AUFTRITT* sW,
                          AUFTRITT* sI, int32_t* error) {
  if (m < 1) {
    *error = 1;
    return;
  }
  StufenGleichmaessigVerteilen(m, walk, inner, nullptr, sW, sI, nullptr);
  for (int32_t i = 0; i < m; ++i) sW[i].lIndex = sI[i].lIndex = i;
}

void BogenTreppeVorbereiten(TREPPE* t, int32_t* error) {
  *error = 0;
  if (t->lTreppenart != 7) return Fehler("Chyba: nezn\xE1m\xFD typ schodi\x9At\xEC", __LINE__, error);
  // At a full circle the end would fall on the start, so 360 and more become 359.9998.
  if (S(t, 288) >= 360) W(t, 288, 359.9998);
  TreppenBreitenAbgleichen(t);
  const double Wd = S(t, 248);
  double rw = S(t, 280) - Wd / 2;
  if (rw < S(t, 240) / 2 + kEps) {
    W(t, 280, Wd + 10);
    rw = Wd / 2 + 10;
  }
  W(t, 400, rw);
  W(t, 192, rw * S(t, 288) * kPi / 180);
  const double n = S(t, 256);
  // With one rise n - 1 is zero, so below two rises going and rise keep their old values. Radius
  // 300, width 100 and 90 degrees give a walking line of 392.7; 15 rises then give a going of
  // 392.7 / 14 = 28.05.
  if (n > 1.999) {
    W(t, 264, S(t, 192) / (n - 1));
    W(t, 312, S(t, 200) / n);
  }
}

// Lays the arc of radius q about the origin. Without slanted ends it starts at (q, 0), heads 90
// degrees and sweeps slot 288. Slots 376 and 384 slant the start and end lines about the outer
// edge, where D is 0 and the slant has no effect.
void BogenKurveAnlegen(const TREPPE* t, double q, RANDKURVE* k) {
  *k = RANDKURVE{};
  const double R = S(t, 280), D = R - q, a0 = S(t, 376) * kGrad, a1 = S(t, 384) * kGrad;
  KURVENELEMENT& e = k->e[0];
  k->lAnzahl = 1;
  e.lArt = KURVE_BOGEN;
  e.lMarke = 3;
  e.dX = R - D * std::cos(a0);
  e.dY = D * std::sin(a0);
  e.dRichtung = 90 - std::atan2(e.dY, e.dX) / kGrad;
  // A positive end slant shortens the inner arcs: R = 300, q = 200, slant 30 and sweep 90 give
  // atan2(-50, 213.4) = -13.2 and so 76.8 degrees.
  e.dWinkel = std::atan2(-D * std::sin(a1), R - D * std::cos(a1)) / kGrad + S(t, 288);
  e.dRadius = q;
  e.dLaenge = e.dWinkel * q * kPi / 180;
  k->dLaenge = e.dLaenge;
}

void BogenKurvenAnlegen(TREPPE* t, RANDKURVE* inner, RANDKURVE* outer, RANDKURVE* innerRail,
                        RANDKURVE* outerRail, RANDKURVE* walk, AUFTRITT* sW, AUFTRITT* sI,
                        int32_t* error) {
  *error = 0;
  const int32_t m = static_cast<int32_t>(std::trunc(S(t, 256))) - 1;
  if (TreppeAuftritt(t) < kEps) return Fehler("Chyba: hloubka n\xE1\x9Alapu = 0", __LINE__, error);
  if (TreppeSteigung(t) < kEps) return Fehler("Chyba: v\xFD\x9Aka stupn\xEC = 0", __LINE__, error);
  const double R = S(t, 280), Wd = S(t, 248), s = S(t, 320), r = S(t, 312);
  if (R - Wd < kEps)
    return Fehler("Nep\xF8\xEDpustn\xE1 geometrie: \x9A\xED\xF8ka ramene je p\xF8\xEDli\x9A velk\xE1", __LINE__, error);
  BogenKurveAnlegen(t, S(t, 400), walk);
  walk->dSteigung = r;
  double ri = R - Wd, ro = R, rri = R - Wd, rro = R;
  // With stringers, edges and railing lines move in by half a thickness, or half the railing's
  // side measure if that is larger: R = 300, Wd = 100 and s = 6 give 203 and 297, a left side
  // measure of 8 gives 204.
  if (t->lBauart == 2 || t->lBauart == 1) {
    const double t1 = t->GelaenderLinks.lArt == 2 ? std::max(s, Seite(t->GelaenderLinks)) : s;
    const double t2 = t->GelaenderRechts.lArt == 2 ? std::max(s, Seite(t->GelaenderRechts)) : s;
    ri = rri = R - Wd + t1 / 2;
    ro = rro = R - t2 / 2;
  } else {
    rri = R - Wd + SeiteMax(t->GelaenderLinks) / 2;
    rro = R - SeiteMax(t->GelaenderRechts) / 2;
  }
  BogenKurveAnlegen(t, ri, inner);
  if (inner->e[0].dLaenge < kEps) return Fehler("Vnit\xF8n\xED okraj prot\xEDn\xE1 s\xE1m sebe", __LINE__, error);
  BogenKurveAnlegen(t, rri, innerRail);
  BogenKurveAnlegen(t, ro, outer);
  if (outer->e[0].dLaenge < kEps) return Fehler("Vn\xECj\x9A\xED okraj prot\xEDn\xE1 s\xE1m sebe", __LINE__, error);
  BogenKurveAnlegen(t, rro, outerRail);
  // Set after the curves are laid, because BogenKurveAnlegen clears the whole curve record.
  for (RANDKURVE* k : {inner, outer, innerRail, outerRail}) k->dSteigung = r;
  BogenStufenVerteilen(m, walk, inner, sW, sI, error);
  // These three are not handed to the spreading above, so their going is set here.
  // BogenStufenVerteilen may just have refused m below 1, hence the guard on the division.
  for (RANDKURVE* k : {outer, innerRail, outerRail})
    if (m >= 1) k->dAuftritt = k->dLaenge / m;
}

namespace {

void BogenTreppe3DBauen(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                   tPolyKoor** koor, int32_t* error) {
  *error = 0;
  const int32_t n = static_cast<int32_t>(std::trunc(S(t, 256))), m = n - 1;
  // Checked before the vectors are sized: a negative count cast to size_t would ask for a huge
  // array.
  if (m < 1) return Fehler("Chyba: m\xE9n\xEC ne\x9E jeden stupe\xF2!", __LINE__, error);
  std::vector<AUFTRITT> sW(static_cast<size_t>(n + 2)), sI = sW;
  RANDKURVE inner, outer, innerRail, outerRail, walk;
  BogenKurvenAnlegen(t, &inner, &outer, &innerRail, &outerRail, &walk, sW.data(), sI.data(),
                     error);
  if (*error) return Fehler("Chyba!", __LINE__, error);
  const Pool4 pool{elemCount, elems, koorCount, koor};
  const int32_t from = *elemCount;
  const double d = S(t, 208), o = S(t, 272), s = S(t, 320), r = S(t, 312);
  if (t->lBauart == 1 || t->lBauart == 2) {
    for (int32_t i = 0; i < m && !*error; ++i)
      BogenstufeErzeugen(19, i, d, o, walk, inner, inner, outer, sW.data(), sI.data(), pool,
                         error);
    const double pitch = std::atan2(TreppeSteigung(t), TreppeAuftritt(t));
    // Dividing by cos(pitch) turns a measure square to the slope into a vertical one: rise 18,
    // going 28 and o = 4 give (2.16 + 8) / 0.841 = 12.1.
    const double h = (std::sin(pitch) * o + 8) / std::cos(pitch);
    const double segment = std::max(10.0, t->GelaenderLinks.dStabAbstand);
    int32_t side = 1;
    for (const RANDKURVE* k : {&inner, &outer}) {
      if (*error) break;
      // The slope is taken from the stringer's own arc, as the shorter inner one climbs the same
      // height more steeply: 270 over 90 degrees gives 40.3 degrees at radius 203 and 30.1 at 297.
      const double A = dWangenBandHoehe(r, k->dLaenge / m, 4.0, o, d) /
                       std::cos(std::atan2(S(t, 200), k->dLaenge));
      BogenWange3D(side++, A, s, h, m * r, *k, segment, pool, error);
      if (*error) Meldung("Chyba!", __LINE__);
    }
  } else if (t->lBauart == 3 || t->lBauart == 4) {
    for (int32_t i = 0; i < m && !*error; ++i) {
      BogenstufeErzeugen(17, i, s, o, walk, inner, inner, outer, sW.data(), sI.data(), pool,
                         error);
      if (!*error)
        BogenstufeErzeugen(20, i, d, o, walk, inner, inner, outer, sW.data(), sI.data(), pool,
                           error);
    }
  } else {
    Fehler("Nezn\xE1m\xFD typ schodi\x9At\xEC v programu ** treppe_gerade_3d **", __LINE__, error);
  }
  if (*error) return;
  if (t->GelaenderLinks.lArt == 2)
    WendelGelaenderErzeugen(1, t->GelaenderLinks, t->lBauart, m, innerRail, walk, inner,
                            sW.data(), sI.data(), pool, error);
  if (!*error && t->GelaenderRechts.lArt == 2)
    WendelGelaenderErzeugen(2, t->GelaenderRechts, t->lBauart, m, outerRail, walk, inner,
                            sW.data(), sI.data(), pool, error);
  if (*error) return;
  // Moved by (-R, 0, -d), then turned by -90 degrees about the vertical.
  for (int32_t i = from; i < *elemCount; ++i) {
    // The shift brings the outer edge's start corner (R, 0) to the origin, so the turn leaves it
    // there; the other order would carry it away.
    tPolyElement* e = pSlapPolyElementZeiger(i, elems);
    if (!e) {
      *error = 1;
      return;
    }
    TransformationVerschieben(-S(t, 280), 0, -d, e);
    TransformationDrehen(0, 0, -90, e);
  }
}

}  // namespace

void BogenTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                   tPolyKoor** koor, int32_t* error) {
  *error = 0;
  SpeicherGeschuetzt("Tg_bog", __LINE__, error,
                     [&] { BogenTreppe3DBauen(t, elemCount, elems, koorCount, koor, error); });
}

int32_t BogenTreppeVorgaben(TREPPE* t, int32_t typ) {
  if (typ != 8 && typ != 9) return 0;
  const bool holz = typ == 8;
  t->dLaufbreite = 100;
  t->dGesamtbreite = 110;
  t->dNiveauAntritt = 0;
  // The number of rises starts at 0 and must be set before building, since the 3D builder refuses
  // fewer than 2.
  const struct {
    int32_t slot;
    double v;
  } gemein[] = {{192, 0},   {208, 4},  {216, 0},  {224, 0}, {256, 0}, {264, 0}, {280, 300},
                {288, 90},  {296, 6},  {304, 10}, {376, 0}, {384, 0}, {232, 0}, {272, 4}};
  for (const auto& g : gemein) W(t, g.slot, g.v);
  if (holz) {
    const double w[][2] = {{320, 6}, {328, 2},  {336, 4}, {344, 4}, {352, 4},
                           {360, -4}, {368, 4}, {392, 4}};
    for (const auto& x : w) W(t, static_cast<int32_t>(x[0]), x[1]);
  } else {
    W(t, 320, 12);
    W(t, 328, 0.5);
    W(t, 336, 10);
    for (int32_t off = 344; off <= 392; off += 8) W(t, off, 0);
  }
  // The straight stair's railings but for the end posts of the timber one.
  for (TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
    GeradeGelaenderVorgaben(g, !holz);
    g->dUntergurtHoehe = holz ? 0 : 12;
    g->dUntergurtDicke = holz ? 0 : 1;
    if (holz) g->dEndpfostenTiefe = 8;
    g->dPfostenTiefe = holz ? 8 : 3;
  }
  return 1;
}

}  // namespace fitout
