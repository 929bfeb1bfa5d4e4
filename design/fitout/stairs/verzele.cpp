// Winder elements and their list.
#include "verzele.h"

#include <cmath>
#include <initializer_list>
#include <new>

namespace fitout {
namespace {

// Tread records keep their station as value 1 and their going as value 2.
constexpr int kStation = 1, kGang = 2;

double Abstand(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Each station's going: up to the next station, the last one to the end of
// the curve.
void GaengeNeu(TreppenKurve* k, int32_t n) {
  // Goings are differences of neighbouring stations, so all stations must be final before this
  // runs. With stations 0, 250, 480 and a length of 700 the goings become 250, 230, 220. A missing
  // record ends the loop there.
  for (int32_t i = 0; i < n; ++i) {
    KurvenStufe* s = k->pStufe(i);
    KurvenStufe* t = i + 1 < n ? k->pStufe(i + 1) : nullptr;
    if (!s) return;
    s->werte[kGang] = (t ? t->werte[kStation] : k->length) - s->werte[kStation];
  }
}

}  // namespace

// ---- One winder element ---------------------------------------------------------------

double VerzEle::Gang() const { return walk_ ? walk_->dStufenGang(0) : 0; }

// Must come before SetzeGrenzen, which reads c and may keep the full lo to hi range set here.
// Returns 0 with nothing changed without a walking line or with a going near zero.
int VerzEle::SetzeBereich(double a1, double a2) {
  const double d = Gang();
  if (!walk_ || d < 1e-6) return 0;
  // The small deductions make a midpoint on a tread boundary count to the tread before it: for a
  // going of 250 and a range of 1000 to 1500, 1247.5 / 250 = 4.99 gives c = 4.
  c = static_cast<int32_t>(std::trunc(((a1 + a2) / 2 - 0.01 * d) / d - 1e-6));
  lo = 0;
  hi = walk_->lStufenAnzahl() - 1;
  // Half the range in goings, rounded to the nearest whole: 375 / 250 + 0.51 = 2.01 gives 2.
  k = static_cast<int32_t>(std::trunc(std::fabs(a2 - a1) * 0.5 / d + 0.51));
  s1 = a1;
  s2 = a2;
  return 1;
}

int VerzEle::SetzeGrenzen(double a1, double b1) {
  const double d = Gang();
  if (!walk_ || d < 1e-6) return 0;
  a = a1;
  b = b1;
  // An element centred on the last tread keeps lo, hi and extra as they stand.
  if (c == walk_->lStufenAnzahl() - 1) return 1;
  // The tolerance lifts a bound that rounding left just under a tread boundary: 749.9999 / 250
  // counts as 3, not 2.
  lo = static_cast<int32_t>(std::trunc(a1 / d + 1e-6));
  hi = static_cast<int32_t>(std::trunc(b1 / d + 1e-6));
  extra = 0;
  // Fewer than two treads between c and a limit widen the reach through extra. With lo = 3, c = 4
  // moves to 3 and extra is 1; with hi = 9 and c = 8, extra is 2. The lower limit is tested first
  // and wins when both are near.
  if (c - lo < 2) {
    c = lo;
    extra = 1;
  } else if (hi - c < 2) {
    extra = hi - c + 1;
  }
  return 1;
}

int VerzEle::Verziehen() {
  int32_t error = 0;
  // extra is added only for the call, so k keeps its own value for later increments.
  VerziehungBerechnen(nummer, k + extra, c, lo, hi, wmin, walk_, inner_, third_, &error);
  return error ? 0 : 1;
}

// ---- The list -----------------------------------------------------------------------------

VerzEleListe::~VerzEleListe() { Freigeben(); }

void VerzEleListe::Freigeben() {
  for (int32_t i = 0; i < count_; ++i) delete elements_[i];
  delete[] elements_;
  // Leaves a valid empty list, so a second call does nothing. The curves are not deleted here.
  elements_ = nullptr;
  count_ = 0;
}

int VerzEleListe::ElementeAnlegen(int32_t n) {
  Freigeben();
  if (n < 1) return 0;
  elements_ = new (std::nothrow) VerzEle*[n]();
  if (!elements_) return 0;
  for (int32_t i = 0; i < n; ++i) {
    elements_[i] = new (std::nothrow) VerzEle(walk_, inner_, third_);
    if (!elements_[i]) {
      // Only the first i elements exist, and Freigeben deletes count_ of them.
      count_ = i;
      Freigeben();
      return 0;
    }
  }
  count_ = n;
  return 1;
}

// The array keeps its allocated size; only the tail elements go. An n above count_ changes
// nothing.
void VerzEleListe::ElementeKuerzen(int32_t n) {
  if (n < 0) n = 0;
  for (int32_t i = n; i < count_; ++i) {
    delete elements_[i];
    elements_[i] = nullptr;
  }
  if (n < count_) count_ = n;
}

VerzEle* VerzEleListe::ElementHolen(int32_t i) const {
  return i >= 0 && i < count_ ? elements_[i] : nullptr;
}

int VerzEleListe::BereichSetzen(int32_t i, double s1, double s2) {
  VerzEle* e = ElementHolen(i);
  return e ? e->SetzeBereich(s1, s2) : 0;
}

int VerzEleListe::Vorbereiten(int32_t kmin, double wmin) {
  for (int32_t i = 0; i < count_; ++i) {
    VerzEle* e = elements_[i];
    if (!e) return 0;
    if (e->k < kmin) e->k = kmin;
    e->wmin = wmin;
    // The number equals the list index, the same index AuftrittAktualisieren compares with a
    // tread's index2.
    e->nummer = i;
  }
  return 1;
}

bool VerzEleListe::StationenSetzen() {
  if (count_ < 1) return false;
  bool ok = true;
  // ok stands last in the chain so that a failure on one curve does not skip the others.
  for (TreppenKurve* k : {walk_, inner_, third_})
    ok = k && k->StufenAnlegen(stufenAnzahl) && k->StufenGleichmaessig(auftritt, 0) && ok;
  return ok;
}

int VerzEleListe::ElementVerziehen(int32_t i) {
  VerzEle* e = ElementHolen(i);
  return e ? e->Verziehen() : 0;
}

void VerzEleListe::AlleKErhoehen() {
  for (int32_t i = 0; i < count_; ++i) {
    if (!elements_[i]) return;
    ++elements_[i]->k;
  }
}

void VerzEleListe::KErhoehen(int32_t i) {
  if (VerzEle* e = ElementHolen(i)) ++e->k;
}

int VerzEleListe::WminSetzen(int32_t i, double wmin) {
  VerzEle* e = ElementHolen(i);
  if (!e) return 0;
  e->wmin = wmin;
  return 1;
}

double VerzEleListe::KleinsterAuftritt() const {
  // 1e30 means that no element has a smaller going, as for an empty list.
  double m = 1e30;
  for (int32_t i = 0; i < count_; ++i)
    if (elements_[i] && elements_[i]->kleinsterAuftritt < m) m = elements_[i]->kleinsterAuftritt;
  return m;
}

double VerzEleListe::AuftrittAktualisieren(int32_t e) {
  double m = 1e30;
  const int32_t n = inner_ ? inner_->lStufenAnzahl() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const KurvenStufe* s = inner_->pStufe(i);
    const KurvenStufe* t = third_ ? third_->pStufe(i) : nullptr;
    if (!s || !t) {
      // A missing record voids the whole result, not just this tread, so no partial minimum is
      // returned.
      m = 1e30;
      break;
    }
    if (s->index2 != e) continue;
    m = std::fmin(m, std::fmin(s->werte[kGang], t->werte[kGang]));
  }
  if (VerzEle* el = ElementHolen(e)) {
    // The change needs the old minimum, so it is taken before the overwrite: from 120 to 140 gives
    // 20.
    el->aenderung = m - el->kleinsterAuftritt;
    el->kleinsterAuftritt = m;
  }
  return m;
}

double VerzEleListe::Aenderung(int32_t i) const {
  const VerzEle* e = ElementHolen(i);
  return e ? e->aenderung : 0;
}

bool VerzEleListe::DritteKurveStationen() {
  if (!walk_ || !inner_ || !third_) return false;
  const int32_t n = walk_->lStufenAnzahl();
  for (int32_t i = 0; i < n; ++i) {
    const KurvenStufe* w = walk_->pStufe(i);
    const KurvenStufe* s = inner_->pStufe(i);
    KurvenStufe* t = third_->pStufe(i);
    if (!w || !s || !t) return false;
    double p[2], q[2], x[2], pos = 0;
    if (walk_->lPunktBeiStation(w->werte[kStation], &p[0], &p[1]) < 0 ||
        inner_->lPunktBeiStation(s->werte[kStation], &q[0], &q[1]) < 0)
      return false;
    // Without a cut the tread keeps its previous station and index2.
    if (third_->lNaechsterSchnitt(p, q, &pos, x, 1e-6) < 0) continue;
    t->werte[kStation] = pos;
    t->index2 = s->index2;
  }
  GaengeNeu(third_, n);
  return true;
}

// factor is both the tolerance of the cut search and the snap distance to the segment's ends. For
// a segment from 1200 with length 800, a cut 0.6 before its end and a factor of 1.0 give station
// 2000. The start is tested first.
int VerzEleListe::StationSuchen(const TreppenKurve& curve, const double* p, const double* q,
                                double* position, double* point, double factor) {
  const int idx = curve.lNaechsterSchnitt(p, q, position, point, factor);
  if (idx < 0) return -1;
  const KurvenSegment* seg = curve.pSegment(idx);
  double a[2], b[2];
  const double s0 = seg->startStation, s1 = s0 + seg->dLaenge();
  seg->bPunktBeiStation(s0, &a[0], &a[1]);
  seg->bPunktBeiStation(s1, &b[0], &b[1]);
  if (Abstand(a, point) < factor) {
    *position = s0;
    point[0] = a[0];
    point[1] = a[1];
  } else if (Abstand(b, point) < factor) {
    *position = s1;
    point[0] = b[0];
    point[1] = b[1];
  }
  return idx;
}

bool VerzEleListe::StationenUebertragen(TreppenKurve* a, TreppenKurve* b) {
  if (!walk_ || !inner_ || !a || !b) return false;
  const int32_t n = walk_->lStufenAnzahl();
  for (int32_t i = 0; i < n; ++i) {
    const KurvenStufe* w = walk_->pStufe(i);
    const KurvenStufe* s = inner_->pStufe(i);
    KurvenStufe* sa = a->pStufe(i);
    KurvenStufe* sb = b->pStufe(i);
    if (!w || !s || !sa || !sb) return false;
    double pi[2], pw[2];
    if (inner_->lPunktBeiStation(s->werte[kStation], &pi[0], &pi[1]) < 0 ||
        walk_->lPunktBeiStation(w->werte[kStation], &pw[0], &pw[1]) < 0)
      return false;
    // From the inner point towards the walking line, else the other way
    // round with a wider snap.
    auto suchen = [&](const TreppenKurve& k, double* pos) {
      double x[2];
      return StationSuchen(k, pi, pw, pos, x, 1.0) >= 0 || StationSuchen(k, pw, pi, pos, x, 2.0) >= 0;
    };
    double pa = 0, pb = 0;
    // Both curves must be hit before either station is written, so a tread never moves on one
    // curve alone.
    if (suchen(*a, &pa) && suchen(*b, &pb)) {
      sa->werte[kStation] = pa;
      sb->werte[kStation] = pb;
    }
  }
  // Recomputed for all treads, since one that kept its station may have a neighbour that moved.
  GaengeNeu(a, n);
  GaengeNeu(b, n);
  return true;
}

}  // namespace fitout
