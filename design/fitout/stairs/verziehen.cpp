// The winder distribution round one turn: the walking line keeps equal
// goings while the front edges turn so that along the inner edge the treads
// narrow steadily towards the middle of the turn and widen behind it.
#include <algorithm>
#include <cmath>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"
#include "verzele.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;

void Fehler(const char* text, const char* source, int32_t line, int32_t* error) {
  kq_message(text, 0, 0, source, line);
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


// The distribution round one turn, on the tread records and curves of
// either form (the form gives the going d, the fraction of the centre tread
// before the middle of the turn, the inner records and the normal crossings).
template <class Form>
void Verteilen(Form& F, int32_t n, int32_t k, int32_t c, int32_t lo, int32_t hi, double wmin,
               int32_t* error) {
  *error = 0;
  if (n < 1 || c < 0 || c >= n || lo < 0 || lo >= n || hi < 0 || hi >= n || lo > c || c > hi)
    return F.Fehler("Chyba", __LINE__, error);
  const double d = F.d;
  const bool mitW = wmin >= 1e-6;
  double w = wmin;
  // How much of the centre tread lies before the middle of the turn.
  double f = 0;
  if (d < kEps || !F.Anteil(c, lo, hi, &f)) return F.Fehler("Chyba", __LINE__, error);
  const double g = 1 - f;
  int32_t first = c - k;
  if (g < 0.075) ++first;
  if (first < lo) first = lo;
  for (int32_t i = 1; i <= first; ++i)
    if (!F.Fe(i)) F.St(i) = F.St(i - 1) + F.Ga(i - 1);
  for (int32_t i = 0; i < first; ++i) F.Fe(i) = 1;
  bool frei = false;
  for (int32_t i = 0; i < n; ++i) frei |= F.Fe(i) == 0;
  if (!frei) return F.Fehler("Vyrovn\xE1n\xED stup\xF2\xF9 nen\xED mo\x9En\xE9", __LINE__, error);
  const double sMid = (c + f) * d;
  double tMid = 0;
  if (c > first) {
    const int32_t nw = c - first;
    const double sFirst = first * d;
    double tFirst = 0;
    if (!F.Normale(sFirst, &tFirst) || !F.Normale(sMid, &tMid))
      return F.Fehler("Chyba", __LINE__, error);
    const double ds = sMid - sFirst, dt = tMid - tFirst;
    if (F.objekt && mitW && ds - dt < -1e-6) w = 2 * d - wmin;
    const double D = !mitW     ? (ds - dt) / (nw * f + 1 + T(nw))
                     : g < 0.075 ? (ds - d - (dt - w)) / T(nw)
                                 : (ds - f * d - (dt - f * w)) / T(nw);
    double R = F.objekt ? tFirst : F.St(first), G = F.objekt ? d : F.Ga(first);
    for (int32_t i = first; i < c; ++i) {
      if (!F.Fe(i)) {
        G -= D;
        F.St(i) = R;
        F.Ga(i) = G;
        R += G;
        F.Fe(i) = 1;
      } else {
        F.Ga(i) = G - D;
        R = F.St(i) + F.Ga(i);
      }
    }
    F.St(c) = R;
    F.Ga(c) = g < 0.075 ? tMid - R : G - D;
    F.Fe(c) = 1;
  }
  const int32_t last = std::min(c + k, hi);
  if (c + 1 <= last) {
    const int32_t nw2 = last - c;
    const double sAfter = (last + 1) * d;
    double tAfter = 0;
    if (!F.Normale(sMid, &tMid) || !F.Normale(sAfter, &tAfter))
      return F.Fehler("Chyba", __LINE__, error);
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
      F.Ga(i) = G;
      F.St(i) = R - G;
      R = F.St(i);
      F.Fe(i) = 1;
    }
    if (g < 0.075) {
      F.St(c + 1) = tMid;
      // The tread after it is placed by this run only when it lies before
      // the end of the turn.
      F.Ga(c + 1) = (c + 2 <= last ? F.St(c + 2) : tAfter) - tMid;
    } else {
      F.Ga(c) = F.St(c + 1) - F.St(c);
    }
  }
  double S = F.St(last) + F.Ga(last);
  for (int32_t i = last + 1; i < n; ++i) {
    F.St(i) = S;
    S += d;
  }
  for (int32_t i = 0; i <= last; ++i) F.Fe(i) = 1;
  F.Nummer(first, last);
}

// The plan-curve form on element curves and station arrays.
struct PlanForm {
  const RANDKURVE& walk;
  const RANDKURVE& inner;
  AUFTRITT* sW;
  AUFTRITT* sI;
  double d;
  static constexpr bool objekt = false;
  void Fehler(const char* text, int32_t line, int32_t* error) const {
    fitout::Fehler(text, "Tg_wen", line, error);
  }
  bool Anteil(int32_t c, int32_t, int32_t, double* f) const {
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
    *f = (d / 2 + (mitte - m)) / d;
    return gefunden;
  }
  double& St(int32_t i) { return sI[i].dStation; }
  double& Ga(int32_t i) { return sI[i].dAuftritt; }
  int32_t& Fe(int32_t i) { return sI[i].lFest; }
  bool Normale(double s, double* t) const { return fitout::Normale(s, walk, inner, t); }
  void Nummer(int32_t, int32_t) {}
};


// The object form on curve objects: the tread records keep station (value
// 1), going (value 2), the fixed flag and, as second index, the number of
// the element that turned the tread.
struct ObjektForm {
  TreppenKurve& walk;
  TreppenKurve& inner;
  int32_t nummer;
  double d;
  static constexpr bool objekt = true;
  void Fehler(const char* text, int32_t line, int32_t* error) const {
    fitout::Fehler(text, "VerzEle", line, error);
  }
  bool Anteil(int32_t c, int32_t lo, int32_t hi, double* f) const {
    // At the ends of the movable range the turn starts or ends with the tread.
    if (c == lo) {
      *f = 0;
      return true;
    }
    if (c == hi) {
      *f = 1;
      return true;
    }
    const double m = walk.pStufe(c)->werte[1] + walk.pStufe(c)->werte[2] / 2;
    double best = 1e30, mitte = 0;
    bool gefunden = false;
    for (int32_t i = 0; i < walk.SegmentAnzahl(); ++i) {
      const KurvenSegment* seg = walk.pSegment(i);
      if (!seg) continue;
      const double mi = seg->dMittelStation();
      if (std::fabs(mi - m) < best + 1e-6) {
        best = std::fabs(mi - m);
        mitte = mi;
        gefunden = true;
      }
    }
    *f = (d / 2 + (mitte - m)) / d;
    return gefunden;
  }
  double& St(int32_t i) { return inner.pStufe(i)->werte[1]; }
  double& Ga(int32_t i) { return inner.pStufe(i)->werte[2]; }
  int32_t& Fe(int32_t i) { return inner.pStufe(i)->flag; }
  bool Normale(double s, double* t) const {
    double p[2], q[2], x[2];
    int idx = -1;
    if (walk.lPunktSeitlich(s, 0, 5.0, p, q, &idx) < 0) return false;
    return inner.lNaechsterSchnitt(p, q, t, x, 1e-6) >= 0;
  }
  void Nummer(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) inner.pStufe(i)->index2 = nummer;
  }
};

}  // namespace

void StufenVerziehen(int32_t n, int32_t k, int32_t c, int32_t lo, int32_t hi, double wmin,
                     const RANDKURVE& walk, const RANDKURVE& inner, AUFTRITT* sW, AUFTRITT* sI,
                     int32_t* error) {
  PlanForm form{walk, inner, sW, sI, walk.dAuftritt};
  Verteilen(form, n, k, c, lo, hi, wmin, error);
}

void VerziehungBerechnen(int32_t number, int32_t k, int32_t c, int32_t lo, int32_t hi,
                         double wmin, TreppenKurve* walk, TreppenKurve* inner, TreppenKurve* third,
                         int32_t* error) {
  *error = 0;
  const int32_t n = walk ? walk->lStufenAnzahl() : 0;
  // The inner curve needs a record for every tread of the walking line.
  if (!walk || !inner || !third || !walk->pStufe(0) || !third->pStufe(0) ||
      !inner->pStufe(n > 0 ? n - 1 : 0))
    return Fehler("Chyba", "VerzEle", __LINE__, error);
  ObjektForm form{*walk, *inner, number, walk->dStufenGang(0)};
  Verteilen(form, n, k, c, lo, hi, wmin, error);
}

}  // namespace fitout
