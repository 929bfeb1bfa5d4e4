// The spiral stair: fan-shaped tread plates with their coverings round a
// central spindle, a collar on the spindle between every two treads, and
// the railing along the outer circle.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Builds the spiral stair about the origin as upright prisms and then turns and moves it into
// place. SpindelTreppeVorgaben fills a new record, and SpindelTreppeVorbereiten derives the
// walking line, going and rise. SpindelTreppe3D runs the build under a memory guard:
// SpindelKurvenAnlegen lays out curves and tread stations, then spindle, collars, treads and
// railing follow. The steps pass their values on through the record's numbered slots, so the
// preparation has to come before the curves, which read slots 232 and 288.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }
void W(TREPPE* t, int32_t off, double v) { TreppeSlotSetzen(t, off, v); }
// Only reports and raises the flag; the calling function has to return by itself, hence the
// "return Fehler(...)" form.
void Fehler(const char* text, int32_t line, int32_t* error) {
  kq_message(text, 0, 0, "Tg_spindel", line);
  *error = 1;
}

// An upright prism over a plan outline from z0 to z1.
bool Platte(int32_t code, const std::vector<std::array<double, 2>>& umriss, double z0, double z1,
            const Pool4& p, int32_t* error) {
  // Flat lists of x, y, z triples, read below as arrays of three: a holds the upper ends of the
  // side edges, b the lower ones, in the same order.
  std::vector<double> a, b;
  for (const auto& q : umriss) {
    a.insert(a.end(), {q[0], q[1], z1});
    b.insert(b.end(), {q[0], q[1], z0});
  }
  int32_t fehler = 0;
  tPolyElement* e = SlapKantenPrismaAnlegen(
      code, static_cast<int32_t>(umriss.size()), reinterpret_cast<const double(*)[3]>(a.data()),
      reinterpret_cast<const double(*)[3]>(b.data()), p.elemCount, p.elems, p.koorCount, p.koor,
      &fehler);
  // A missing element counts as a failure even when the builder's flag is clear.
  if (fehler || !e) {
    *error = 1;
    return false;
  }
  return true;
}

// A 12-sided upright cylinder about the spindle axis.
bool Zylinder(double d, double z0, double length, const Pool4& p, int32_t* error) {
  // Corners stand every 30 degrees at the radius d / 2. A failure shows only in *error, so callers
  // that go on building have to check it.
  std::vector<std::array<double, 2>> u;
  for (int k = 0; k < 12; ++k)
    u.push_back({d / 2 * std::cos(k * kPi / 6), d / 2 * std::sin(k * kPi / 6)});
  return Platte(121, u, z0, z0 + length, p, error);
}

}  // namespace

// One arc about the origin from (q, 0), setting out in +y, with the sweep of slot 208. Its length
// is radius times angle in radians: q = 100 and 300 degrees give about 523.6.
void SpindelBogenAnlegen(const TREPPE* t, double q, RANDKURVE* k) {
  *k = RANDKURVE{};
  k->lAnzahl = 1;
  KURVENELEMENT& e = k->e[0];
  e.lArt = KURVE_BOGEN;
  e.dX = q;
  e.dY = 0;
  e.dRichtung = 90;
  e.dRadius = q;
  e.dWinkel = S(t, 208);
  e.dLaenge = q * e.dWinkel * kPi / 180;
  e.lMarke = 3;
  k->dLaenge = e.dLaenge;
}

void SpindelTreppeVorbereiten(TREPPE* t, int32_t* error) {
  *error = 0;
  if (t->lTreppenart != 6) return Fehler("Chyba: nezn\xE1m\xFD typ schodi\x9At\xEC", __LINE__, error);
  // Keeps the sweep just short of a full turn.
  if (S(t, 208) >= 360) W(t, 208, 359.9998);
  TreppenBreitenAbgleichen(t);
  const double Wd = S(t, 392);
  double rw = S(t, 376) - Wd / 2;
  if (rw < S(t, 272) / 2 + kEps) {
    W(t, 376, Wd);
    rw = Wd / 2;
  }
  W(t, 232, rw);
  // Arc length of the walking line: a radius of 250 and a sweep of 300 degrees give about 1309.
  W(t, 192, rw * S(t, 208) * kPi / 180);
  const double n = S(t, 280);
  // n risers have n - 1 treads between them, so the going divides by n - 1 and the rise by n. With
  // fewer than two risers both slots keep their values, which also avoids dividing by zero.
  if (n > 1.999) {
    W(t, 288, S(t, 192) / (n - 1));
    W(t, 304, S(t, 200) / n);
  }
}

void SpindelKurvenAnlegen(TREPPE* t, RANDKURVE* inner, RANDKURVE* outer, RANDKURVE* outerRail,
                          RANDKURVE* walk, AUFTRITT* sW, AUFTRITT* sI, int32_t* error) {
  *error = 0;
  const double n = std::trunc(S(t, 280));
  const int32_t m = static_cast<int32_t>(n) - 1;
  if (n >= 1) W(t, 304, S(t, 200) / n);
  if (m < 1) return Fehler("Chyba: m\xE9n\xEC ne\x9E jeden stupe\xF2!", __LINE__, error);
  const double g = S(t, 288), r = S(t, 304), R = S(t, 376), Wd = S(t, 392), rw = S(t, 232);
  if (g < kEps) return Fehler("Chyba: hloubka n\xE1\x9Alapu = 0", __LINE__, error);
  if (r < kEps) return Fehler("Chyba: v\xFD\x9Aka stupn\xEC = 0", __LINE__, error);
  if (R - Wd < kEps)
    return Fehler("Nep\xF8\xEDpustn\xE1 geometrie: \x9A\xED\xF8ka ramene je p\xF8\xEDli\x9A velk\xE1", __LINE__, error);
  // With 15 treads of 27 and a stored length of 400, the length becomes 405 and, at a walking
  // radius of 250, the sweep about 92.8 degrees. This has to come before the arcs are laid,
  // because each reads its sweep from slot 208.
  if (std::fabs(m * g - S(t, 192)) > 0.5) {
    // The sweep follows the going.
    W(t, 192, m * g);
    W(t, 208, S(t, 192) * 180 / (rw * kPi));
  }
  SpindelBogenAnlegen(t, rw, walk);
  walk->dSteigung = r;
  SpindelBogenAnlegen(t, S(t, 400) / 2, inner);
  SpindelBogenAnlegen(t, R, outer);
  const TREPPE_GELAENDER& g2 = t->GelaenderRechts;
  // A railing of kind 2 runs inside the tread edge by half its wider side measure: with R = 300
  // and measures 4 and 6 its line lies at 297.
  SpindelBogenAnlegen(
      t, g2.lArt == 2 ? R - std::max(g2.dSeitenmass1, g2.dSeitenmass2) / 2 : R, outerRail);
  for (RANDKURVE* k : {inner, outer, outerRail}) k->dSteigung = r;
  if (inner->dLaenge < kEps) return Fehler("Vnit\xF8n\xED okraj prot\xEDn\xE1 s\xE1m sebe", __LINE__, error);
  if (outer->dLaenge < kEps) return Fehler("Vn\xECj\x9A\xED okraj prot\xEDn\xE1 s\xE1m sebe", __LINE__, error);
  // Spreads the m treads evenly along the walking line and gives the matching stations on the
  // inner curve.
  StufenGleichmaessigVerteilen(m, walk, inner, nullptr, sW, sI, nullptr);
  for (int32_t i = 0; i < m; ++i) sW[i].lIndex = sI[i].lIndex = i;
  // The outer curves are longer than the walking line for the same m treads, so each gets a going
  // of its own.
  for (RANDKURVE* k : {outer, outerRail}) k->dAuftritt = k->dLaenge / m;
}

namespace {

// Tread i (from 0) with its covering and the collar above it.
void SpindelStufe3D(int32_t i, const TREPPE* t, const Pool4& p, int32_t* error) {
  const double g = S(t, 288), rw = S(t, 232), R = S(t, 376), r = S(t, 304);
  const double c = S(t, 240), th = S(t, 312), d = S(t, 400), e = S(t, 408);
  // phi is one tread's angle on the walking line; psi adds the overlap of slot 296, measured along
  // the outer circle. A going of 27 at radius 250 gives about 6.19 degrees, and an overlap of 4 at
  // radius 300 widens it to about 6.95.
  const double phi = g * 180 / (rw * kPi);
  const double psi = (phi * R * kPi / 180 + S(t, 296)) * 180 / (R * kPi);
  // The fan covers the step's angle at its back and reaches forward by the
  // overlap; in plan about the spindle axis.
  const double mitte = ((i + 1) * phi - psi / 2) * kGrad;
  std::vector<std::array<double, 2>> u;
  // Seven points approximate the outer arc, from -psi / 2 at k = 0 through the middle at k = 3 to
  // +psi / 2 at k = 6.
  for (int k = 0; k <= 6; ++k) {
    const double a = (k / 3.0 - 1) * psi / 2 * kGrad + mitte;
    u.push_back({R * std::cos(a), R * std::sin(a)});
  }
  // The narrow end is a line as wide as the spindle, through its axis and square to the tread's
  // middle. The +n corner comes first because the arc ended on that side; swapped, the outline
  // would cross itself.
  const double nx = -std::sin(mitte), ny = std::cos(mitte);
  u.push_back({nx * d / 2, ny * d / 2});
  u.push_back({-nx * d / 2, -ny * d / 2});
  const double top = (i + 1) * r;
  // The covering's upper face is the tread level and the plate lies under it: with r = 17, c = 2
  // and th = 5 the first tread has its plate from 10 to 15 and its covering from 15 to 17.
  if (!Platte(121, u, top - c - th, top - c, p, error)) return;
  if (!Platte(122, u, top - c, top, p, error)) return;
  Zylinder(d + 2 * e, top + 1, r - 1, p, error);
}

}  // namespace

namespace {

void SpindelTreppe3DBauen(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 0;
  const int32_t n = static_cast<int32_t>(std::trunc(S(t, 280))), m = n - 1;
  // Sized for risers + 2 stations. The lower bound keeps the size valid for a riser count of zero
  // or less, which SpindelKurvenAnlegen rejects only afterwards.
  std::vector<AUFTRITT> sW(static_cast<size_t>(std::max(n, 1) + 2)), sI = sW;
  RANDKURVE inner, outer, outerRail, walk;
  SpindelKurvenAnlegen(t, &inner, &outer, &outerRail, &walk, sW.data(), sI.data(), error);
  if (*error) return Fehler("Chyba!", __LINE__, error);
  const Pool4 pool{elemCount, elems, koorCount, koor};
  // Remembers where this stair begins in the pool, so that the final placement leaves earlier
  // elements alone.
  const int32_t from = *elemCount;
  const double r = S(t, 304), d = S(t, 400), e = S(t, 408);
  if (!Zylinder(d, 0, S(t, 200) - r / 2, pool, error)) return;
  if (!Zylinder(d + 2 * e, m * r + 2, r - 1, pool, error)) return;
  for (int32_t i = 0; i < m && !*error; ++i) SpindelStufe3D(i, t, pool, error);
  if (*error) return;
  // Construction 5 stands for the spiral stair. Any other railing kind gets no railing here.
  if (t->GelaenderRechts.lArt == 2)
    WendelGelaenderErzeugen(2, t->GelaenderRechts, 5, m, outerRail, walk, inner, sW.data(),
                            sI.data(), pool, error);
  if (*error) return;
  const double B = t->dBereich[1];
  // Comes last because all parts are built about the origin; it turns them about the spindle axis
  // first and then moves that axis to (B / 2, B / 2).
  ElementeAbAnlegen(from, S(t, 216) - 180, B / 2, B / 2, 0, pool, error);
}

}  // namespace

void SpindelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 0;
  // The vectors used in the build can run out of memory; the guard turns that into a message and
  // the error flag.
  SpeicherGeschuetzt("Tg_spindel", __LINE__, error,
                     [&] { SpindelTreppe3DBauen(t, elemCount, elems, koorCount, koor, error); });
}

// Any other code returns 0 and leaves the record untouched.
int32_t SpindelTreppeVorgaben(TREPPE* t, int32_t typ) {
  if (typ != 8 && typ != 9 && typ != 12) return 0;
  t->dLaufbreite = 100;
  t->dGesamtbreite = 110;
  const struct {
    int32_t slot;
    double v;
  } werte[] = {{376, 300}, {208, 300}, {216, 30}, {224, 330}, {240, 2},  {384, 10},
               {416, 30},  {400, 8},   {408, 3},  {296, 4},   {312, 5},  {320, 2},
               {328, 4},   {336, 4},   {344, 4},  {352, -4},  {360, 4},  {368, 4}};
  for (const auto& w : werte) W(t, w.slot, w.v);
  for (TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
    // Sets the general railing values first; the lines after it replace those that differ for this
    // stair, so the order matters.
    GeradeGelaenderVorgaben(g, false);
    g->dHoehe = 90;
    g->dSeitenmass1 = 4;
    g->dHandlaufHoehe = 6;
    g->dStabBreite = 3;
    g->dStabTiefe = 4;
    g->dStabAbstand = 15;
    g->dSeitenmass2 = 6;
    g->dPfostenTiefe = 8;
  }
  return 1;
}

}  // namespace fitout
