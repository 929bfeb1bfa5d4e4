// The winder distribution round one turn: the walking line keeps equal
// goings while the front edges turn so that along the inner edge the treads
// narrow steadily towards the middle of the turn and widen behind it.
#include <algorithm>
#include <cmath>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;

void Fehler(const char* text, int32_t line, int32_t* error) {
  kq_message(text, 0, 0, "Tg_wen", line);
  *error = 1;
}

double T(int32_t m) { return m > 0 ? m * (m + 1) / 2.0 : 0.0; }

// The station on the inner curve of the walking line's normal at s.
bool Normale(double s, const RANDKURVE& walk, const RANDKURVE& inner, double* t) {
  double p[2] = {0, 0}, q[2] = {0, 0};
  int32_t e = -1;
  KurvenLot(s, 0, 5.0, walk, p, q, &e);
  if (e < 0) return false;
  int32_t hit = -1;
  double x = 0, y = 0;
  KurveGeradeSchneiden(inner, p, q, &hit, t, &x, &y);
  return hit >= 0;
}

}  // namespace

void StufenVerziehen(int32_t n, int32_t k, int32_t c, int32_t lo, int32_t hi, double wmin,
                     const RANDKURVE& walk, const RANDKURVE& inner, AUFTRITT* sW, AUFTRITT* sI,
                     int32_t* error) {
  *error = 0;
  if (n < 1 || c < 0 || c >= n || lo < 0 || lo >= n || hi < 0 || hi >= n || lo > c || c > hi)
    return Fehler("fehler", __LINE__, error);
  const double d = walk.dAuftritt;
  const bool mitW = wmin >= 1e-6;
  const double w = wmin;
  // How much of the centre tread lies before the middle of the turn.
  const double m = sW[c].dStation + sW[c].dAuftritt / 2;
  double best = 1e30, mitte = 0;
  bool gefunden = false;
  for (int32_t i = 0; i < walk.lAnzahl && i < kRandkurveElemente; ++i) {
    const double mi = dElementMitte(i, walk);
    if (mi < 0) continue;
    if (std::fabs(mi - m) < best + 1e-6) {
      best = std::fabs(mi - m);
      mitte = mi;
      gefunden = true;
    }
  }
  if (!gefunden || d < kEps) return Fehler("fehler", __LINE__, error);
  const double f = (d / 2 + (mitte - m)) / d, g = 1 - f;
  int32_t first = c - k;
  if (g < 0.075) ++first;
  if (first < lo) first = lo;
  for (int32_t i = 1; i <= first; ++i)
    if (!sI[i].lFest) sI[i].dStation = sI[i - 1].dStation + sI[i - 1].dAuftritt;
  for (int32_t i = 0; i < first; ++i) sI[i].lFest = 1;
  bool frei = false;
  for (int32_t i = 0; i < n; ++i) frei |= sI[i].lFest == 0;
  if (!frei) return Fehler("Keine Verziehung moeglich", __LINE__, error);
  const double sMid = (c + f) * d;
  double tMid = 0;
  if (c > first) {
    const int32_t nw = c - first;
    const double sFirst = first * d;
    double tFirst = 0;
    if (!Normale(sFirst, walk, inner, &tFirst) || !Normale(sMid, walk, inner, &tMid))
      return Fehler("Fehler", __LINE__, error);
    const double ds = sMid - sFirst, dt = tMid - tFirst;
    const double D = !mitW     ? (ds - dt) / (nw * f + 1 + T(nw))
                     : g < 0.075 ? (ds - d - (dt - w)) / T(nw)
                                 : (ds - f * d - (dt - f * w)) / T(nw);
    double R = sI[first].dStation, G = sI[first].dAuftritt;
    for (int32_t i = first; i < c; ++i) {
      if (!sI[i].lFest) {
        G -= D;
        sI[i].dStation = R;
        sI[i].dAuftritt = G;
        R += G;
        sI[i].lFest = 1;
      } else {
        sI[i].dAuftritt = G - D;
        R = sI[i].dStation + sI[i].dAuftritt;
      }
    }
    sI[c].dStation = R;
    sI[c].dAuftritt = g < 0.075 ? tMid - R : G - D;
    sI[c].lFest = 1;
  }
  const int32_t last = std::min(c + k, hi);
  if (c + 1 <= last) {
    const int32_t nw2 = last - c;
    const double sAfter = (last + 1) * d;
    double tAfter = 0;
    if (!Normale(sMid, walk, inner, &tMid) || !Normale(sAfter, walk, inner, &tAfter))
      return Fehler("Fehler", __LINE__, error);
    const double ds = sAfter - sMid, dt = tAfter - tMid;
    double D2 = 0;
    if (!mitW) {
      D2 = (ds - dt) / (nw2 * g + (g >= 0.075 ? 1 : 0) + T(nw2));
    } else if (g < 0.075) {
      // With one tread behind the centre there is no triangle to share
      // over: the remainder of the inner run divides instead.
      const double teiler = nw2 == 1 ? tAfter - tMid : T(nw2 - 1);
      D2 = std::fabs(teiler) > kEps ? (ds - d - (dt - w)) / teiler : 0;
    } else {
      D2 = (ds - g * d - (dt - g * w)) / T(nw2);
    }
    double R = tAfter, G = d;
    for (int32_t i = last; i >= c + 1; --i) {
      G -= D2;
      sI[i].dAuftritt = G;
      sI[i].dStation = R - G;
      R = sI[i].dStation;
      sI[i].lFest = 1;
    }
    if (g < 0.075) {
      sI[c + 1].dStation = tMid;
      // The tread after it is placed by this run only when it lies before
      // the end of the turn.
      sI[c + 1].dAuftritt = (c + 2 <= last ? sI[c + 2].dStation : tAfter) - tMid;
    } else {
      sI[c].dAuftritt = sI[c + 1].dStation - sI[c].dStation;
    }
  }
  double S = sI[last].dStation + sI[last].dAuftritt;
  for (int32_t i = last + 1; i < n; ++i) {
    sI[i].dStation = S;
    S += d;
  }
  for (int32_t i = 0; i <= last; ++i) sI[i].lFest = 1;
}

}  // namespace fitout
