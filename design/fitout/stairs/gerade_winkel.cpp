// The plan of a straight flight with angled ends: the walking line and both
// edges as straight plan curves, and the treads distributed on them so that
// the goings on the walking line stay equal while the treads near an angled
// end fan out as winders.
#include <cmath>
#include <initializer_list>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;

void Meldung(const char* text, int32_t line) { kq_message(text, 0, 0, "Tg_gvz", line); }

// The station on edge A of the perpendicular to the walking line at s.
bool LotAufKante(double s, const RANDKURVE& walk, const RANDKURVE& edge, double* station) {
  double p[2] = {0, 0}, q[2] = {0, 0};
  int32_t e = -1;
  KurvenLot(s, 0, 5.0, walk, p, q, &e);
  if (e < 0) return false;
  int32_t hit = -1;
  double x = 0, y = 0;
  KurveGeradeSchneiden(edge, p, q, &hit, station, &x, &y);
  return hit >= 0;
}

// The sum 1 + 2 + ... + k, so 6 for k = 3. It is used as a divisor, so k must be at least 1.
double Dreieck(int32_t k) { return k * (k + 1) / 2.0; }

}  // namespace

// q runs across the width, with W / 2 as the pivot of both angled ends. With W = 100, L = 300, a1
// = 45 and a2 = 0, q = 0 starts at -50 and is 350 long, q = W starts at 50 and is 250 long; both
// end at 300.
void GeradeKanteAnlegen(double W, double q, double L, double a1, double a2, RANDKURVE* k) {
  const double t1 = std::tan(a1 * kGrad), t2 = std::tan(a2 * kGrad);
  *k = RANDKURVE{};
  k->lAnzahl = 1;
  KURVENELEMENT& e = k->e[0];
  e.lArt = KURVE_GERADE;
  e.dX = q - W;
  e.dY = t1 * (q - W / 2);
  e.dRichtung = 90;
  e.dStation = 0;
  e.dLaenge = L + (t2 - t1) * (q - W / 2);
  k->dLaenge = e.dLaenge;
}

void GeradeWendelVerteilen(int32_t m, const RANDKURVE& walk, const RANDKURVE& a,
                           const RANDKURVE& b, AUFTRITT* sW, AUFTRITT* sA, AUFTRITT* sB,
                           int32_t k, int32_t* error) {
  const double d = walk.dLaenge / m, gA = a.dLaenge / m;
  for (int32_t i = 0; i < m; ++i) {
    sW[i] = AUFTRITT{};
    sW[i].lIndex = i;
    sW[i].dStation = i * d;
    sW[i].dAuftritt = d;
    sA[i] = AUFTRITT{};
    sA[i].lIndex = i;
    sA[i].dStation = i * gA;
    sA[i].dAuftritt = gA;
  }
  // Caps each fan at half the treads, rounded up. With m = 7 and k = 5, k becomes 4: both fans
  // then cover tread 3, and the end fan, written last, decides it.
  if (2 * k >= m) k = (m + 1) / 2;
  double t0 = 0, tk = 0, tmk = 0;
  // An angled start makes one edge begin beyond the walking line's start, so the perpendicular
  // there can miss it; a hit on either edge is enough.
  if (!LotAufKante(0, walk, a, &t0) && !LotAufKante(0, walk, b, &t0)) {
    Meldung("Chyba", __LINE__);
    *error = 1;
    return;
  }
  if (!LotAufKante(k * d, walk, a, &tk) || !LotAufKante((m - k) * d, walk, a, &tmk)) {
    Meldung("Chyba", __LINE__);
    *error = 1;
    return;
  }
  // The difference between k full goings and the length available on edge A is shared out in
  // weights of k down to 1. With d = 30, k = 3 and tk = 102, D is -2 and the treads get 36, 34 and
  // 32, which add up to 102.
  const double D = (k * d - tk) / Dreieck(k);
  double s = 0;
  for (int32_t i = 0; i < k; ++i) {
    sA[i].dStation = s;
    sA[i].dAuftritt = d - (k - i) * D;
    sA[i].lFest = 1;
    s += sA[i].dAuftritt;
  }
  for (int32_t i = k; i < m - k; ++i) {
    sA[i].dStation = tk + (i - k) * d;
    sA[i].dAuftritt = d;
  }
  // The same sharing in reverse, strongest at the last tread: 78 left on edge A for three goings
  // of 30 gives 28, 26 and 24.
  const double D2 = ((walk.dLaenge - (m - k) * d) - (a.dLaenge - tmk)) / Dreieck(k);
  s = tmk;
  for (int32_t j = 0; j < k; ++j) {
    AUFTRITT& t = sA[m - k + j];
    t.dStation = s;
    t.dAuftritt = d - (j + 1) * D2;
    t.lFest = 1;
    s += t.dAuftritt;
  }
  // Each front edge runs from the walking line through edge A on to edge B.
  for (int32_t i = 0; i < m; ++i) {
    double p[2], q[2];
    if (!bKurvenPunkt(walk, sW[i].dStation, &p[0], &p[1]) ||
        !bKurvenPunkt(a, sA[i].dStation, &q[0], &q[1])) {
      Meldung("Chyba", __LINE__);
      *error = 1;
      return;
    }
    int32_t hit = -1;
    double x = 0, y = 0;
    sB[i] = AUFTRITT{};
    sB[i].lIndex = i;
    KurveGeradeSchneiden(b, p, q, &hit, &sB[i].dStation, &x, &y);
    if (hit < 0) {
      Meldung("Chyba", __LINE__);
      *error = 1;
      return;
    }
  }
  // Each going needs the next station on edge B, hence a loop of its own; the last tread runs to
  // the end of the edge.
  for (int32_t i = 0; i < m; ++i)
    sB[i].dAuftritt = (i + 1 < m ? sB[i + 1].dStation : b.dLaenge) - sB[i].dStation;
}

void GeradeWendelPlanen(TREPPE* t, RANDKURVE* walk, RANDKURVE* a, RANDKURVE* b, RANDKURVE* a2,
                        RANDKURVE* b2, AUFTRITT* sW, AUFTRITT* sA, AUFTRITT* sB,
                        int32_t* error) {
  *error = 0;
  TreppenBreitenAbgleichen(t);
  LauflaengeAusMittellinie(t);
  const double n = std::trunc(TreppeSlot(t, 248)), L = TreppeSlot(t, 200);
  const double going = n > 1 ? L / (n - 1) : 0;
  const double rise = n >= 1 ? GeradeSteigung(t) : 0;
  if (going < kEps) {
    Meldung("Chyba: hloubka n\xE1\x9Alapu = 0", __LINE__);
    *error = 1;
    return;
  }
  if (rise < kEps) {
    Meldung("Chyba: v\xFD\x9Aka stupn\xEC = 0", __LINE__);
    *error = 1;
    return;
  }
  const int32_t m = static_cast<int32_t>(n) - 1;
  if (m < 2) {
    Meldung("P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9!", __LINE__);
    *error = 1;
    return;
  }
  const double W = t->dGesamtbreite, a1 = TreppeSlot(t, 352), a2w = TreppeSlot(t, 360);
  TreppeSlotSetzen(t, 272, rise);
  GeradeKanteAnlegen(W, W / 2, L, a1, a2w, walk);
  walk->dSteigung = rise;
  walk->dAuftritt = walk->dLaenge / m;
  TreppeSlotSetzen(t, 256, walk->dAuftritt);
  GeradeKanteAnlegen(W, 0, L, a1, a2w, a);
  GeradeKanteAnlegen(W, W, L, a1, a2w, b);
  for (RANDKURVE* k : {a, b}) {
    k->dSteigung = rise;
    k->dAuftritt = walk->dAuftritt;
  }
  if (a2) *a2 = *a;
  if (b2) *b2 = *b;
  double score = -1000;
  for (int32_t j = 0; j <= 6; ++j) {
    // Tries fans of 3 to 9 treads for an even m and 2 to 8 for an odd one, before the cap; the
    // first whose narrowest tread reaches 10 on both edges wins.
    const int32_t k = 3 - (m % 2) + j;
    int32_t fehler = 0;
    GeradeWendelVerteilen(m, *walk, *a, *b, sW, sA, sB, k, &fehler);
    if (fehler) {
      score = -1000;
      continue;
    }
    score = 1e30;
    for (int32_t i = 0; i < m; ++i)
      score = std::fmin(score, std::fmin(sA[i].dAuftritt, sB[i].dAuftritt));
    if (score > 10 - kEps) return;
  }
  // Here score belongs to the last try. From 2 up to 10 its treads are kept; below 2, or after a
  // failure, the even distribution replaces them and *error stays 0.
  if (score < 2.0) StufenGleichmaessigVerteilen(m, walk, a, b, sW, sA, sB);
}

}  // namespace fitout
