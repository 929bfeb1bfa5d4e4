// The walking-line curve, its profile line and the step bodies.
#include "kurve.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <numbers>
#include <utility>

#include "libs/designcore/include/designcore.h"

namespace fitout {
namespace {

// One tolerance serves lengths, stations and angles in radians alike.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;
constexpr double kGrad = kPi / 180.0;

// The values of a tread record.
enum { kHoehe = 0, kStation = 1, kGang = 2 };

double Abstand(const double* p, const double* q) { return std::hypot(q[0] - p[0], q[1] - p[1]); }

// Allocates without throwing, so null means out of memory. The kind stored here is what Kopie and
// the casts to KurvenBogen later rely on to know the real type.
KurvenSegment* Neu(int32_t kind) {
  KurvenSegment* s = kind == 1 ? static_cast<KurvenSegment*>(new (std::nothrow) KurvenBogen)
                               : new (std::nothrow) KurvenGerade;
  if (s) s->kind = kind;
  return s;
}

// Picks the copy constructor by kind, so kind has to match the real type of the object. The caller
// owns the result, which is null when memory runs out.
KurvenSegment* Kopie(const KurvenSegment& o) {
  if (o.kind == 1) {
    auto* b = new (std::nothrow) KurvenBogen(static_cast<const KurvenBogen&>(o));
    return b;
  }
  return new (std::nothrow) KurvenGerade(static_cast<const KurvenGerade&>(o));
}

// The tangent length of a corner of the given angle rounded with radius r.
double Tangente(double r, double angle) {
  // Both branches halve the deviation from straight on, so a corner and its mirror image give the
  // same length. For r = 10, angles of 90 and 270 degrees both give h = 45 degrees and a tangent
  // length of 10.
  const double h = angle <= kPi ? (kPi - angle) / 2 : (kPi - (2 * kPi - angle)) / 2;
  return std::fabs(r) * std::tan(h);
}

// The limit 499 keeps out the 500 that dKnickwinkel returns for a segment without direction. An
// angle of pi means straight on, where there is no corner to cut. A segment already marked invalid
// is not cut again.
bool KuerzenMoeglich(double r, double angle, const Strecke2D& s) {
  return std::fabs(r) >= kEps && angle <= 499 && std::fabs(angle - kPi) >= kEps && s.valid &&
         s.Laenge() >= kEps;
}

// A plane segment from p in the direction (radians) of the given length.
Strecke2D Von(const double* p, double direction, double len) {
  return Strecke2D(p[0], p[1], p[0] + len * std::cos(direction),
                   p[1] + len * std::sin(direction));
}

double Richtung(const Strecke2D& s) {
  return std::atan2(s.end[1] - s.start[1], s.end[0] - s.start[0]);
}

// The crossing of the lines through two plane segments.
bool Kreuzung(const Strecke2D& a, const Strecke2D& b, double* x, double* y) {
  return bGeradenSchnittpunkt2D(a.start[0], a.start[1], a.end[0], a.end[1], b.start[0],
                                b.start[1], b.end[0], b.end[1], x, y, kEps) != 0;
}

}  // namespace

// ---- Curve --------------------------------------------------------------------------

TreppenKurve::~TreppenKurve() {
  SegmenteFreigeben();
  delete[] stufen;
  delete[] profil;
}

// Deletes the segments and then the pointer array; empty slots are null and do no harm. length is
// left as it was, so a caller that refills the curve has to reset it, as SegmenteAnlegen does.
void TreppenKurve::SegmenteFreigeben() {
  for (int32_t i = 0; i < segmentCount; ++i) delete segments[i];
  delete[] segments;
  segments = nullptr;
  segmentCount = 0;
}

// Deep copy, returning 1 on success. The self check has to come first, because the next lines free
// the data that would be copied. On 0 the curve is only partly filled, but its counts still fit
// its arrays, so it can be destroyed or copied into again.
int TreppenKurve::Kopieren(const TreppenKurve& o) {
  if (&o == this) return 1;
  SegmenteFreigeben();
  delete[] stufen;
  delete[] profil;
  stufen = nullptr;
  profil = nullptr;
  stufenCount = profilCount = 0;
  length = o.length;
  cursor = o.cursor;
  eckradius = o.eckradius;
  versatz = o.versatz;
  winkelschritt = o.winkelschritt;
  if (o.segmentCount > 0) {
    // The trailing () sets the slots to null. If Kopie fails halfway, SegmenteFreigeben then meets
    // null in the remaining slots instead of stray pointers.
    segments = new (std::nothrow) KurvenSegment*[o.segmentCount]();
    if (!segments) return 0;
    segmentCount = o.segmentCount;
    for (int32_t i = 0; i < segmentCount; ++i) {
      if (!o.segments[i]) continue;
      segments[i] = Kopie(*o.segments[i]);
      if (!segments[i]) return 0;
    }
  }
  return StufenUndProfilKopieren(o);
}

// Replaces treads and profile and leaves the segments alone. The tread array holds stufenCount + 1
// records, so both the allocation and the loop include the closing one.
int TreppenKurve::StufenUndProfilKopieren(const TreppenKurve& o) {
  if (&o == this) return 1;
  delete[] stufen;
  delete[] profil;
  stufen = nullptr;
  profil = nullptr;
  stufenCount = profilCount = 0;
  if (o.stufen) {
    stufen = new (std::nothrow) KurvenStufe[o.stufenCount + 1];
    if (!stufen) return 0;
    stufenCount = o.stufenCount;
    for (int32_t i = 0; i <= stufenCount; ++i) stufen[i] = o.stufen[i];
  }
  if (o.profil && o.profilCount > 0) {
    profil = new (std::nothrow) double[2 * o.profilCount];
    if (!profil) return 0;
    profilCount = o.profilCount;
    for (int32_t i = 0; i < 2 * profilCount; ++i) profil[i] = o.profil[i];
  }
  return 1;
}

// Starts a fresh curve of n empty slots. It also drops the existing treads and resets length to 0,
// so StufenAnlegen belongs after this call and the segment setters follow from slot 0 upwards.
// With n below 1 nothing is changed.
int TreppenKurve::SegmenteAnlegen(int n) {
  if (n < 1) return 0;
  SegmenteFreigeben();
  segments = new (std::nothrow) KurvenSegment*[n]();
  if (!segments) return 0;
  delete[] stufen;
  stufen = new (std::nothrow) KurvenStufe[n];
  stufenCount = 0;
  segmentCount = n;
  length = 0;
  return 1;
}

// Reserves one record more than there are treads: index n is the closing record behind the last
// tread, which pStufe also hands out.
int TreppenKurve::StufenAnlegen(int n) {
  if (n < 1) return 0;
  delete[] stufen;
  stufen = new (std::nothrow) KurvenStufe[n + 1];
  stufenCount = stufen ? n : 0;
  return stufen ? 1 : 0;
}

// Fills evenly spaced treads. With 3 treads, going 28 and rise 17 the stations are 0, 28, 56, 84
// and the heights 17, 34, 51, 68. The closing record at 84 gets going 0 and flag 1.
int TreppenKurve::StufenGleichmaessig(double going, double rise) {
  if (!stufen) return 0;
  for (int32_t i = 0; i <= stufenCount; ++i) {
    KurvenStufe& s = stufen[i];
    const bool letzte = i == stufenCount;
    s.index = i;
    s.werte[kStation] = i * going;
    s.werte[kGang] = letzte ? 0 : going;
    s.werte[kHoehe] = (i + 1) * rise;
    s.flag = letzte ? 1 : 0;
  }
  return 1;
}

// Returns the object in slot i, making it on first use. An object of the right kind is reused with
// its old values, one of the other kind is deleted and replaced. Null means a bad index or no
// memory.
KurvenSegment* TreppenKurve::Slot(int i, int32_t kind) {
  if (i < 0 || i >= segmentCount) return nullptr;
  if (segments[i] && segments[i]->kind != kind) {
    delete segments[i];
    segments[i] = nullptr;
  }
  if (!segments[i]) segments[i] = Neu(kind);
  return segments[i];
}

// The segment's start station is the curve length so far, and its own length is added afterwards.
// Slots therefore have to be set in order and once each after SegmenteAnlegen, or stations and
// total length no longer agree.
int TreppenKurve::GeradeSetzen(int i, const Strecke2D& s) {
  if (!s.valid) return 0;
  KurvenSegment* g = Slot(i, 0);
  if (!g) return 0;
  if (!g->bAusPunktenSetzen(s.start, s.end)) return 0;
  g->StationSetzen(length);
  length += g->dLaenge();
  return 1;
}

// Only the start and direction of s matter here; its length does not enter the arc. As in
// GeradeSetzen, the start station is taken before the arc's own length is added to the total.
int TreppenKurve::BogenSetzenAus(int i, const Strecke2D& s, double r, double a) {
  KurvenSegment* b = Slot(i, 1);
  if (!b) return 0;
  // The arc turns the direction of its two points round: handing it the
  // segment's start and a point behind it starts it in the segment's way.
  double dx = 0, dy = 0;
  s.Richtung(&dx, &dy);
  const double back[2] = {s.start[0] - dx, s.start[1] - dy};
  if (!b->bAusPunktenSetzen(s.start, back)) return 0;
  b->BogenSetzen(r, a);
  b->StationSetzen(length);
  length += b->dLaenge();
  return 1;
}

// Puts the second half of arc c into slot 0: it starts at the middle of c and has half its length
// and sweep. w only has to be non-zero; its value is not used otherwise.
int TreppenKurve::BogenAnfangSetzen(double w, const KurvenBogen& c) {
  if (std::fabs(w) < kEps || std::fabs(c.radius) < kEps) return 0;
  auto* b = static_cast<KurvenBogen*>(Slot(0, 1));
  if (!b) return 0;
  *b = c;
  double mx = 0, my = 0;
  // The middle is looked up with the stations of c, which are those of the curve c came from. The
  // new station is assigned further down.
  c.bPunktBeiStation(c.startStation + c.length / 2, &mx, &my);
  // The travel direction is the centre-to-point angle turned a quarter: minus 90 degrees for a
  // positive radius, plus 90 otherwise. With the middle straight to the right of the centre (0
  // degrees) and a positive radius this gives -90, which the loop below lifts to 270.
  double d = std::atan2(my - c.centre[1], mx - c.centre[0]) +
             (c.radius <= kEps ? kPi / 2 : -kPi / 2);
  while (d < 0) d += 2 * kPi;
  while (d > 2 * kPi) d -= 2 * kPi;
  if (std::fabs(d) < kEps) d = 0;
  b->x = mx;
  b->y = my;
  b->direction = d;
  b->length = c.length / 2;
  b->sweep = c.sweep / 2;
  b->StationSetzen(length);
  length += b->length;
  return 1;
}

// Counterpart of BogenAnfangSetzen for slot i: it takes the first half of c. Start point and
// direction stay as copied, so only length, sweep and station change.
int TreppenKurve::BogenIndexSetzen(int i, double w, const KurvenBogen& c) {
  if (std::fabs(w) < kEps || i < 0 || i >= segmentCount || std::fabs(c.radius) < kEps) return 0;
  auto* b = static_cast<KurvenBogen*>(Slot(i, 1));
  if (!b) return 0;
  *b = c;
  b->length = c.length / 2;
  b->sweep = c.sweep / 2;
  b->StationSetzen(length);
  length += b->length;
  return 1;
}

// Moves the curve's end along its last straight, and a negative d shortens it. Segment length and
// total length have to change together. If the last segment is missing or an arc, nothing happens.
void TreppenKurve::LetzteGeradeVerlaengern(double d) {
  if (segmentCount < 1 || !segments[segmentCount - 1] || segments[segmentCount - 1]->kind != 0)
    return;
  static_cast<KurvenGerade*>(segments[segmentCount - 1])->length += d;
  length += d;
}

// Returns the first segment claiming the station, so at a joint claimed by two the lower index
// wins. An empty slot met on the way ends the search with -1.
int TreppenKurve::lSegmentBeiStation(double s) const {
  for (int32_t i = 0; i < segmentCount; ++i) {
    if (!segments[i]) return -1;
    if (segments[i]->bEnthaeltStation(s)) return i;
  }
  // The end of the curve is credited to the last segment within the tolerance, even if rounding in
  // the summed lengths leaves the station just outside it.
  if (segmentCount > 0 && std::fabs(s - length) < kEps && segments[segmentCount - 1])
    return segmentCount - 1;
  return -1;
}

// Returns a segment index, not a yes or no: 0 is a hit on the first segment and -1 the failure.
// lRichtungBeiStation follows the same rule.
int TreppenKurve::lPunktBeiStation(double s, double* x, double* y) const {
  const int i = lSegmentBeiStation(s);
  if (i < 0 || !segments[i]->bPunktBeiStation(s, x, y)) return -1;
  return i;
}

int TreppenKurve::lRichtungBeiStation(double s, double* direction) const {
  const int i = lSegmentBeiStation(s);
  if (i < 0 || !segments[i]->bRichtungBeiStation(s, direction)) return -1;
  return i;
}

double TreppenKurve::dSegmentMitte(int i) const {
  const KurvenSegment* s = pSegment(i);
  return s ? s->dMittelStation() : 0.0;
}
double TreppenKurve::dSegmentLaenge(int i) const {
  const KurvenSegment* s = pSegment(i);
  return s ? s->dLaenge() : 0.0;
}
int TreppenKurve::bIstBogen(int i) const {
  const KurvenSegment* s = pSegment(i);
  return s && s->kind == 1 ? 1 : 0;
}
int TreppenKurve::bIstGerade(int i) const {
  const KurvenSegment* s = pSegment(i);
  return s && s->kind == 0 ? 1 : 0;
}
int TreppenKurve::bSegmentAnfang(int i, double* station) const {
  const KurvenSegment* s = pSegment(i);
  if (!s) return 0;
  *station = s->startStation;
  return 1;
}

// Gives 1 for two arcs whose signed radii cancel, such as 30 and -30, and 0 for 30 and 30 or for
// 30 and -20. It also gives 1 as soon as either segment is not an arc.
int TreppenKurve::bGegenbogen(int i, int j) const {
  if (!bIstBogen(i) || !bIstBogen(j)) return 1;
  return std::fabs(segments[i]->dRadius() + segments[j]->dRadius()) < 1e-6 ? 1 : 0;
}

// Finds a point beside the curve. base receives the curve point and index its segment, which is -1
// if the station is off the curve.
int TreppenKurve::lPunktSeitlich(double s, double angleDegrees, double distance, double* base,
                                 double* out, int* index) const {
  const int i = lPunktBeiStation(s, &base[0], &base[1]);
  *index = i;
  if (i < 0) return -1;
  double d = 0;
  if (!segments[i]->bRichtungBeiStation(s, &d)) return -1;
  // An angle of 0 means square to the walking direction: left of it for a positive radius, right
  // of it otherwise. Walking along +x with a positive radius, distance 2 puts the point at base
  // plus (0, 2).
  d += angleDegrees * kGrad + (segments[i]->dRadius() > 0 ? kPi / 2 : -kPi / 2);
  out[0] = base[0] + distance * std::cos(d);
  out[1] = base[1] + distance * std::sin(d);
  return i;
}

// Tests the segments one by one against the line through a and b and keeps the hit closest to a.
// On equal distance the earlier segment stays, as at a joint hit by both. Without a hit the result
// is -1 and station and out are left untouched.
int TreppenKurve::lNaechsterSchnitt(const double* a, const double* b, double* station,
                                    double* out, double tolerance) const {
  int best = -1;
  double nearest = 1e30;
  for (int32_t i = 0; i < segmentCount; ++i) {
    if (!segments[i]) continue;
    double s = 0, p[2] = {0, 0};
    if (!segments[i]->bSchnittMitGerade(a, b, &s, p, tolerance)) continue;
    const double d = Abstand(a, p);
    if (d < nearest) {
      nearest = d;
      best = i;
      *station = s;
      out[0] = p[0];
      out[1] = p[1];
    }
  }
  return best;
}

int TreppenKurve::lStationVonPunkt(double x, double y, double* station) const {
  for (int32_t i = 0; i < segmentCount; ++i) {
    if (!segments[i]) continue;
    double s = 0;
    if (!segments[i]->bStationVonPunkt(x, y, &s)) continue;
    // An arc counts its stations from its own start.
    *station = segments[i]->kind == 1 ? s + segments[i]->startStation : s;
    return i;
  }
  return -1;
}

// Index stufenCount is allowed on purpose, as it is the closing record.
KurvenStufe* TreppenKurve::pStufe(int i) const {
  return stufen && i >= 0 && i <= stufenCount ? &stufen[i] : nullptr;
}
double TreppenKurve::dStufenHoehe(int i) const {
  const KurvenStufe* s = pStufe(i);
  return s ? s->werte[kHoehe] : 0.0;
}
double TreppenKurve::dStufenGang(int i) const {
  const KurvenStufe* s = pStufe(i);
  return s ? s->werte[kGang] : 0.0;
}
// Both ends of a tread count as inside, so a station on a shared edge belongs to the lower tread:
// with going 28, station 28 gives tread 0. The closing record is not searched.
int TreppenKurve::lStufeBeiStation(double s) const {
  if (!stufen) return -1;
  for (int32_t i = 0; i < stufenCount; ++i) {
    const double a = stufen[i].werte[kStation], g = stufen[i].werte[kGang];
    if (a - kEps < s && s <= a + g + kEps) return i;
  }
  return -1;
}

// Walks the whole curve one grid point per call and keeps its place in cursor. The end point
// arrives together with the return value 0, so a caller needs that last point too. On one segment
// of length 10 with step 4 the stations are 0, 4, 8 with 1, then 10 with 0. The cursor is shared
// with bPunktImAbschnitt, so the two walks must not be interleaved.
int TreppenKurve::bNaechsterRasterpunkt(double* x, double* y) {
  if (cursor > length + kEps) {
    lPunktBeiStation(length, x, y);
    cursor = 0;
    return 0;
  }
  const int i = lPunktBeiStation(cursor, x, y);
  if (i < 0) {
    cursor = 0;
    return 0;
  }
  cursor += segments[i]->dSchrittweite(winkelschritt);
  return 1;
}

// Walks from s0 to s1, one point per call. The caller starts with *k at 0 and raises it after each
// point, as UmrissErzeugen does. A walk has to be run until it returns 0, because that last call
// puts the cursor back.
int TreppenKurve::bPunktImAbschnitt(int* k, double s0, double s1, double* out) {
  if (s0 > length + kEps || s1 > length + kEps || cursor > length + kEps) {
    *k = 0;
    cursor = 0;
    return 0;
  }
  if (*k == 0) {
    const int i = lPunktBeiStation(s0, &out[0], &out[1]);
    if (i < 0) return 0;
    const KurvenSegment* seg = segments[i];
    const double step = seg->dSchrittweite(winkelschritt);
    if (!(step > kEps)) return 0;
    // Finds the next grid station behind s0, counted from the segment's start. With start 0, step
    // 5, s0 = 12 and s1 = 20 the walk gives 12, 15, 20. The added kEps makes s0 = 10 go on to 15
    // instead of giving 10 twice.
    const double m = std::ceil((s0 + kEps - seg->startStation) / step);
    cursor = seg->startStation + std::fmax(m, 1.0) * step;
    return 1;
  }
  if (cursor >= s1 - kEps) {
    if (lPunktBeiStation(s1, &out[0], &out[1]) < 0) return 0;
    // Puts the cursor far beyond the end as a mark that s1 has been delivered. The next call sees
    // it in the first check, resets and returns 0.
    cursor = length + 9999999;
    return 1;
  }
  const int i = lPunktBeiStation(cursor, &out[0], &out[1]);
  if (i < 0) return 0;
  const double step = segments[i]->dSchrittweite(winkelschritt);
  // A segment without a usable step would hold the cursor still; jumping straight to s1 keeps the
  // loop finite.
  cursor += step > kEps ? step : s1 - cursor;
  return 1;
}

// ---- Building from plan segments -----------------------------------------------------

double TreppenKurve::dKnickwinkel(const Strecke2D& a, const Strecke2D& b) {
  // The angle at the corner from the direction of a round to the reverse of b, counterclockwise.
  // Going along +x, straight on gives 180 degrees, a turn to -y gives 90 and a turn to +y gives
  // 270. Doubling back gives 360 rather than 0. The value 500 marks a segment without direction.
  double ax = 0, ay = 0, bx = 0, by = 0;
  a.Richtung(&ax, &ay);
  b.Richtung(&bx, &by);
  if ((std::fabs(ax) < kEps && std::fabs(ay) < kEps) ||
      (std::fabs(bx) < kEps && std::fabs(by) < kEps))
    return 500;
  double w = std::atan2(-by, -bx) - std::atan2(ay, ax);
  if (w >= 2 * kPi) w -= 2 * kPi;
  if (w < kEps) w += 2 * kPi;
  return w;
}

double TreppenKurve::dEckradius(double angle) const {
  if (std::fabs(angle - kPi) < kEps || angle > 499) return 0;
  // The radius depends on the turn and on the sign of versatz. With eckradius 10 and versatz 100,
  // an angle of 90 degrees gives 10 and 270 gives 90. With versatz -100 the same angles give 90
  // and -10, so callers have to expect a negative result.
  const double r = angle >= kPi ? versatz - eckradius : eckradius;
  return versatz < -kEps ? std::fabs(versatz) - std::fabs(r) : r;
}

double TreppenKurve::dEckradiusFest(double r, double angle) {
  if (std::fabs(angle - kPi) < kEps || angle > 499) return 0;
  return r;
}

// Moves the start forward by the tangent length, so that the segment begins where the rounding
// ends. A result of 1 does not mean the segment is still usable; valid tells that.
int TreppenKurve::bAnfangKuerzen(double r, double angle, Strecke2D* s) {
  if (!KuerzenMoeglich(r, angle, *s)) return 0;
  const double t = Tangente(r, angle), L = s->Laenge();
  double dx = 0, dy = 0;
  s->Richtung(&dx, &dy);
  dx /= L;
  dy /= L;
  // When the tangent is longer than the segment, the end moves along as well. That keeps length
  // and direction, where moving the start alone would turn the segment round. With length 3 and
  // tangent 5 a segment from 0 to 3 becomes 5 to 8 with valid 0, and GeradeSetzen then refuses it.
  if (L < t - kEps) {
    s->valid = 0;
    s->end[0] += t * dx;
    s->end[1] += t * dy;
  }
  s->start[0] += t * dx;
  s->start[1] += t * dy;
  return 1;
}

// Mirror of bAnfangKuerzen for the far end; if the segment is too short, the start moves back with
// the end.
int TreppenKurve::bEndeKuerzen(double r, double angle, Strecke2D* s) {
  if (!KuerzenMoeglich(r, angle, *s)) return 0;
  const double t = Tangente(r, angle), L = s->Laenge();
  double dx = 0, dy = 0;
  s->Richtung(&dx, &dy);
  dx /= L;
  dy /= L;
  if (L < t - kEps) {
    s->valid = 0;
    s->start[0] -= t * dx;
    s->start[1] -= t * dy;
  }
  s->end[0] -= t * dx;
  s->end[1] -= t * dy;
  return 1;
}

// Shortens a and lays the rounding arc at its new end. b is only read for the angle, so its start
// still has to be cut separately.
int TreppenKurve::bEckBogen(Strecke2D* a, Strecke2D* b, KurvenBogen* out) const {
  const double angle = dKnickwinkel(*a, *b), r = dEckradius(angle);
  if (!bEndeKuerzen(r, angle, a)) return 0;
  const Strecke2D start = Von(a->end, Richtung(*a), 1.0);
  // The point one unit behind the start makes the arc begin in the direction of a, for the reason
  // given in BogenSetzenAus.
  const double back[2] = {2 * start.start[0] - start.end[0], 2 * start.start[1] - start.end[1]};
  out->bAusPunktenSetzen(start.start, back);
  out->BogenSetzen(r, angle);
  return 1;
}

// Rounds the end of a towards an imagined following segment, given only by its turn in degrees,
// counterclockwise positive. That segment has the length of versatz, so with versatz 0 there is no
// direction and the result is 0.
int TreppenKurve::Eckbogen(double turnDegrees, Strecke2D* a, KurvenBogen* out) const {
  if (a->Laenge() < kEps) return 0;
  const double dirA = Richtung(*a);
  Strecke2D b = Von(a->end, dirA + turnDegrees * kGrad, std::fabs(versatz));
  double angle = dKnickwinkel(*a, b), r = dEckradius(angle);
  // Without a usable radius, for instance when the turn is 0, it falls back to a quarter turn to
  // the left with the size of versatz as radius. The angle has to be computed again, since b has
  // changed.
  if (std::fabs(r) < kEps) {
    r = std::fabs(versatz);
    b = Von(a->end, dirA + kPi / 2, std::fabs(versatz));
    angle = dKnickwinkel(*a, b);
  }
  if (!bEndeKuerzen(r, angle, a)) return 0;
  const double back[2] = {a->end[0] - std::cos(dirA), a->end[1] - std::sin(dirA)};
  out->bAusPunktenSetzen(a->end, back);
  out->BogenSetzen(r, angle);
  return 1;
}

// For 45 this passes a turn of -90 degrees, while bEckBogenRechts passes +90.
int TreppenKurve::bEckBogenLinks(double aDegrees, Strecke2D* a, KurvenBogen* out) const {
  return Eckbogen(2 * aDegrees - 180, a, out);
}
int TreppenKurve::bEckBogenRechts(double aDegrees, Strecke2D* a, KurvenBogen* out) const {
  return Eckbogen(2 * aDegrees, a, out);
}

// Expects a already shortened, as bEckVerbinden leaves it, because the arc begins at a.end. A zero
// or negative radius is refused and the slot stays as it was.
int TreppenKurve::bEckBogenSetzen(int i, const Strecke2D& a, const Strecke2D& b) {
  const double angle = dKnickwinkel(a, b), r = dEckradius(angle);
  if (!(r > 0)) return 0;
  // The rounding arc starts where the first segment ends, in its way.
  return BogenSetzenAus(i, Von(a.end, Richtung(a), 1.0), r, angle) ? 1 : 0;
}

// Uses the radius as given, without the versatz rules of dEckradius. It belongs with
// bEckVerbindenFest, which has to have cut the corner with the same radius.
int TreppenKurve::bEckBogenSetzenFest(int i, double r, const Strecke2D& a, const Strecke2D& b) {
  if (r < 1e-6) return 0;
  return BogenSetzenAus(i, Von(a.end, Richtung(a), 1.0), r, dKnickwinkel(a, b)) ? 1 : 0;
}

namespace {

// Extends both segments to their crossing and cuts the tangent length of
// the radius off the corner; a radius of 0 leaves the sharp corner.
int Verbinden(double r, double angle, Strecke2D* a, Strecke2D* b) {
  // A radius of 0 also comes from dEckradius for a straight run, so it counts as success with
  // nothing to cut.
  if (std::fabs(r) < kEps) return 1;
  return TreppenKurve::bEndeKuerzen(r, angle, a) && TreppenKurve::bAnfangKuerzen(r, angle, b);
}

// Brings both ends to one common point and marks both segments valid again. If there is no
// crossing or a segment has no length, both are left untouched.
bool Kreuzen(Strecke2D* a, Strecke2D* b) {
  if (a->Laenge() < kEps || b->Laenge() < kEps) return false;
  double x = 0, y = 0;
  if (!Kreuzung(*a, *b, &x, &y)) return false;
  a->end[0] = b->start[0] = x;
  a->end[1] = b->start[1] = y;
  a->valid = b->valid = 1;
  return true;
}

}  // namespace

int TreppenKurve::bEckVerbinden(Strecke2D* a, Strecke2D* b) const {
  if (!Kreuzen(a, b)) return 0;
  // The angle is taken only after the ends have moved, because a crossing behind a segment's start
  // turns that segment's direction round.
  const double angle = dKnickwinkel(*a, *b);
  return Verbinden(dEckradius(angle), angle, a, b);
}

int TreppenKurve::bEckVerbindenFest(double r, Strecke2D* a, Strecke2D* b) {
  if (!Kreuzen(a, b)) return 0;
  const double angle = dKnickwinkel(*a, *b);
  return Verbinden(dEckradiusFest(r, angle), angle, a, b);
}

// Returns 1 for a faulty set, 0 for a good one. Lengths are checked first, then each pair once,
// neighbours included.
int TreppenKurve::bStreckenFehlerhaft(int n, const Strecke2D* s) {
  for (int i = 0; i < n; ++i)
    if (s[i].Laenge() < kEps) return 1;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (StreckenKreuzen(s[i], s[j])) return 1;
  return 0;
}

// At a right-angled corner the tangent length equals the radius. Holding it to 0.49 of the shorter
// segment leaves room for a rounding at both ends: with r = 30 and lengths 100 and 40 the result
// is 19.6.
double TreppenKurve::dEckradiusBegrenzt(double r, const Strecke2D& a, const Strecke2D& b) {
  return std::fmin(r, std::fmin(0.49 * a.Laenge(), 0.49 * b.Laenge()));
}

// Returns the distance from the crossing to a.end and b.start if both are equal, otherwise 0. At a
// right-angled corner that distance is the radius of the rounding.
double TreppenKurve::dTangentenRadius(const Strecke2D& a, const Strecke2D& b) {
  if (a.Laenge() < kEps || b.Laenge() < kEps) return 0;
  double x[2] = {0, 0};
  if (!Kreuzung(a, b, &x[0], &x[1])) return 0;
  const double d1 = Abstand(x, a.end), d2 = Abstand(x, b.start);
  return std::fabs(d1 - d2) < kEps ? d1 : 0;
}

// Finds a straight line touching both arcs. The normal n at the touch points has the cosine c to
// the line between the centres. An inner tangent has opposite normals and c = (r1 + r2) / D, an
// outer one equal normals and c = (r1 - r2) / D. With radii 3 and 2 and D = 10 that is 0.5 and
// 0.1.
int TreppenKurve::bBogenTangente(const KurvenBogen& a, const KurvenBogen& b, Strecke2D* out) {
  const double* c1 = a.centre;
  const double* c2 = b.centre;
  const double D = Abstand(c1, c2);
  if (D < kEps) return 0;
  const double r1 = std::fabs(a.radius), r2 = std::fabs(b.radius);
  const double u[2] = {(c2[0] - c1[0]) / D, (c2[1] - c1[1]) / D}, v[2] = {-u[1], u[0]};
  auto Versuch = [&](double c, double sign2) {
    // The root gives the two mirrored normals. fmax keeps rounding from putting a negative number
    // under it.
    const double s = std::sqrt(std::fmax(0.0, 1 - c * c));
    for (double sv : {s, -s}) {
      const double n[2] = {c * u[0] + sv * v[0], c * u[1] + sv * v[1]};
      const double p[2] = {c1[0] + r1 * n[0], c1[1] + r1 * n[1]};
      const double q[2] = {c2[0] + sign2 * r2 * n[0], c2[1] + sign2 * r2 * n[1]};
      double st = 0;
      // A touch point of the full circles counts only if it lies on both arcs. The station itself
      // is not needed.
      if (a.bStationVonPunkt(p[0], p[1], &st) && b.bStationVonPunkt(q[0], q[1], &st)) {
        *out = Strecke2D(p[0], p[1], q[0], q[1]);
        return true;
      }
    }
    return false;
  };
  // Inner tangents exist only when the circles lie apart, outer ones when neither encloses the
  // other. The inner one is preferred if both would fit.
  if (r1 + r2 < D - kEps && Versuch((r1 + r2) / D, -1)) return 1;
  if (std::fabs(r1 - r2) + kEps < D && Versuch((r1 - r2) / D, 1)) return 1;
  return 0;
}

// ---- Profile line ---------------------------------------------------------------------

int TreppenKurve::ProfilAnlegen(int n) {
  delete[] profil;
  profil = nullptr;
  profilCount = 0;
  if (n < 1) return 0;
  profil = new (std::nothrow) double[2 * n];
  if (!profil) return 0;
  // 1e30 marks a point as not set; dProfilHoeheBeiStation skips points above 1e29.
  for (int i = 0; i < 2 * n; ++i) profil[i] = 1e30;
  profilCount = n;
  return 1;
}

void TreppenKurve::ProfilPunktSetzen(int k, double s, double h) {
  if (k < 0 || k >= profilCount) return;
  profil[2 * k] = s;
  profil[2 * k + 1] = h;
}

// Builds one sloping line per tread, shifts the lines by d and joins them to a polyline of station
// and height. Treads have to be filled first. The old profile is dropped even if the build fails
// later.
int TreppenKurve::bProfilErzeugen(double d, double e) {
  if (segmentCount < 1 || !stufen) return 0;
  if (!ProfilAnlegen(stufenCount + 2)) return 0;
  const double h0 = dStufenHoehe(0);
  Strecke2D* kanten = new (std::nothrow) Strecke2D[stufenCount > 0 ? stufenCount : 1];
  if (!kanten) return 0;
  int m = 0;
  for (int32_t i = 0; i < stufenCount; ++i) {
    const double a = stufen[i].werte[kStation], g = stufen[i].werte[kGang];
    // Treads with a going of 1 or less get no line. The height comes from the tread index times
    // the first height: with h0 = 17, tread 2 from station 56 with going 28 runs from (56, 34) to
    // (84, 51).
    if (g > 1.0) kanten[m++] = Strecke2D(a, i * h0, a + g, (i + 1) * h0);
  }
  auto fehler = [&](int line) {
    kq_message("Chyba!", 0, 0, "TreppenKurve", line);
    delete[] kanten;
    return 0;
  };
  if (m == 0) {
    delete[] kanten;
    return 0;
  }
  // Where a nosing does not reach the next one's start (a landing between),
  // both meet halfway above the next start.
  for (int k = 0; k + 1 < m; ++k) {
    const double x = kanten[k + 1].start[0];
    const Strecke2D senkrecht(x, 0, x, 100);
    double cx = 0, cy = 0;
    if (!Kreuzung(kanten[k], senkrecht, &cx, &cy)) continue;
    // Where the lines already meet, the mean is that same point and nothing changes. If the
    // extended line arrives at 68 and the next one starts at 34, both move to 51.
    const double y = (cy + kanten[k + 1].start[1]) / 2;
    kanten[k].end[0] = kanten[k + 1].start[0] = x;
    kanten[k].end[1] = kanten[k + 1].start[1] = y;
  }
  Strecke2D* versetzt = new (std::nothrow) Strecke2D[m];
  if (!versetzt) return fehler(__LINE__);
  for (int k = 0; k < m; ++k) {
    Strecke2D& v = versetzt[k];
    v = kanten[k];
    bStreckeParallelVersetzen2D(kanten[k].start[0], kanten[k].start[1], kanten[k].end[0],
                                kanten[k].end[1], d, kEps, &v.start[0], &v.start[1], &v.end[0],
                                &v.end[1]);
  }
  int n = 0;
  {
    // The shift is square to the slope and so moves the start sideways as well. Cutting with the
    // vertical through the old start brings the first point back to its station.
    const Strecke2D senkrecht(kanten[0].start[0], kanten[0].start[1], kanten[0].start[0],
                              kanten[0].start[1] + 100);
    double cx = 0, cy = 0;
    if (!Kreuzung(versetzt[0], senkrecht, &cx, &cy)) {
      delete[] versetzt;
      return fehler(__LINE__);
    }
    ProfilPunktSetzen(n++, cx, cy);
  }
  for (int k = 1; k < m; ++k) {
    const Strecke2D& p = versetzt[k - 1];
    const Strecke2D& q = versetzt[k];
    // Lines that already touch or run on in one direction are handled before the crossing, since
    // collinear lines have no single crossing point.
    const bool weiter =
        Abstand(q.start, p.end) < kEps ||
        std::fabs(dPunktGeradeAbstand2D(p.start[0], p.start[1], p.end[0], p.end[1], q.start[0],
                                        q.start[1])) < 0.0001;
    if (weiter) {
      ProfilPunktSetzen(n++, q.start[0], q.start[1]);
      continue;
    }
    double cx = 0, cy = 0;
    if (!Kreuzung(p, q, &cx, &cy)) {
      delete[] versetzt;
      return fehler(__LINE__);
    }
    ProfilPunktSetzen(n++, cx, cy);
  }
  // The end is not brought back over its old station as the start was. A positive e lengthens the
  // last line by e along its slope.
  const Strecke2D& last = versetzt[m - 1];
  double ex = last.end[0], ey = last.end[1];
  if (e > kEps) {
    const double L = last.Laenge();
    if (L > kEps) {
      ex += e * (last.end[0] - last.start[0]) / L;
      ey += e * (last.end[1] - last.start[1]) / L;
    }
  }
  ProfilPunktSetzen(n++, ex, ey);
  // Cut down from the reserved size to the points really set. This has to come last, because
  // ProfilPunktSetzen checks against profilCount.
  profilCount = n;
  delete[] versetzt;
  delete[] kanten;
  return 1;
}

// Interpolates on the first profile piece that covers s. Between (28, 20) and (56, 37), station 42
// gives 28.5. Outside the profile the result is 0.0, which cannot be told from a real height of 0.
double TreppenKurve::dProfilHoeheBeiStation(double s) const {
  for (int32_t k = 0; k + 1 < profilCount; ++k) {
    const double* p = profil + 2 * k;
    const double* q = p + 2;
    if (p[0] > 1e29 || p[1] > 1e29 || q[0] > 1e29 || q[1] > 1e29) continue;
    const double lo = std::fmin(p[0], q[0]), hi = std::fmax(p[0], q[0]);
    if (s < lo - 0.01 || s > hi + 0.01) continue;
    if (hi - lo < 1e-9) return p[1];
    // The range test above lets s lie 0.01 outside the piece; the clamp then gives the end height
    // instead of extrapolating.
    const double t = std::fmin(1.0, std::fmax(0.0, (s - p[0]) / (q[0] - p[0])));
    return p[1] + t * (q[1] - p[1]);
  }
  return 0.0;
}

// Curve a has precedence where the point lies on both curves. A point on neither gives 0.0.
double dProfilHoeheBeiPunkt(double x, double y, const TreppenKurve& a, const TreppenKurve& b) {
  double s = 0;
  if (a.lStationVonPunkt(x, y, &s) >= 0) return a.dProfilHoeheBeiStation(s);
  if (b.lStationVonPunkt(x, y, &s) >= 0) return b.dProfilHoeheBeiStation(s);
  return 0.0;
}

// ---- Step bodies -----------------------------------------------------------------------

StufenKontur::~StufenKontur() {
  delete[] unten;
  delete[] oben;
  delete[] marks;
}

// count is set only once the three arrays exist, so after a failure it is 0 and the accessors hand
// out no corner. Arrays obtained until then are freed by the next call or the destructor.
int StufenKontur::EckenAnlegen(int n) {
  delete[] unten;
  delete[] oben;
  delete[] marks;
  unten = oben = nullptr;
  marks = nullptr;
  count = 0;
  if (n < 1) return 0;
  unten = new (std::nothrow) double[3 * n]();
  oben = new (std::nothrow) double[3 * n]();
  marks = new (std::nothrow) int32_t[n]();
  if (!unten || !oben || !marks) return 0;
  count = n;
  return 1;
}

Stufenkoerper::~Stufenkoerper() {
  UmrissFreigeben();
  delete[] konturen;
}

// The base makes no body and reports 0; PlattenStufe supplies the real work.
int Stufenkoerper::StufeErzeugen(int, TreppenKurve&, TreppenKurve&) { return 0; }

void Stufenkoerper::UmrissFreigeben() {
  delete[] umrissX;
  delete[] umrissY;
  umrissX = umrissY = nullptr;
  umrissCount = 0;
}

// Builds the plan outline of step i as a ring: along e1 from front to back, then along e2 from
// back to front. Points 0 and n - 1 are thus the two front corners. The curves are not const
// because walking them moves their cursors.
int Stufenkoerper::UmrissErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2) {
  const KurvenStufe* t1 = e1.pStufe(i);
  const KurvenStufe* t2 = e2.pStufe(i);
  if (!t1 || !t2) return 0;
  double a0 = t1->werte[kStation], a1 = a0 + t1->werte[kGang];
  double b0 = t2->werte[kStation], b1 = b0 + t2->werte[kGang];
  // A negative going would put the end before the start, but the walk needs rising stations.
  if (a1 < a0) std::swap(a0, a1);
  if (b1 < b0) std::swap(b0, b1);
  double o = 0;
  if (std::fabs(vorderkante) > 1e-6) {
    double p1[2], p2[2];
    const int k1 = e1.lPunktBeiStation(a0, &p1[0], &p1[1]);
    const int k2 = e2.lPunktBeiStation(b0, &p2[0], &p2[1]);
    if (k1 >= 0 && k2 >= 0 && Abstand(p1, p2) >= 1e-6) {
      double q1[2], q2[2];
      bool gleitet = false;
      if (bStreckeParallelVersetzen2D(p1[0], p1[1], p2[0], p2[1], vorderkante, 1e-6, &q1[0],
                                      &q1[1], &q2[0], &q2[1])) {
        double s1 = 0, s2 = 0, x1[2], x2[2];
        const int j1 = e1.lNaechsterSchnitt(q1, q2, &s1, x1, 1e-6);
        const int j2 = e2.lNaechsterSchnitt(q1, q2, &s2, x2, 1e-6);
        // The shifted front edge may slide along the curves only if it meets them in the same
        // segments as the old corners. Otherwise, and for step 0, the stations stay and the two
        // front corners are shifted at the end.
        if (i > 0 && j1 == k1 && j2 == k2) {
          a0 = s1;
          b0 = s2;
          gleitet = true;
        }
      }
      if (!gleitet) o = vorderkante;
    }
  }
  // Count the points of both edges first.
  double pt[2];
  int p = 0, q = 0, k = 0;
  while (e1.bPunktImAbschnitt(&k, a0, a1, pt)) ++k, ++p;
  // A walk that stops early does not reset k, so it is cleared by hand before the next one.
  k = 0;
  while (e2.bPunktImAbschnitt(&k, b0, b1, pt)) ++k, ++q;
  const int n = p + q;
  if (n < 3) return 0;
  UmrissFreigeben();
  umrissX = new (std::nothrow) double[n];
  umrissY = new (std::nothrow) double[n];
  if (!umrissX || !umrissY) {
    UmrissFreigeben();
    return 0;
  }
  int j = 0;
  k = 0;
  // Testing j first stops as soon as the counted points are stored, with the walk not yet
  // finished. The loop after this one makes the closing call that resets the cursor; otherwise the
  // next walk on e1 would end at once.
  while (j < p && e1.bPunktImAbschnitt(&k, a0, a1, pt)) {
    ++k;
    umrissX[j] = pt[0];
    umrissY[j++] = pt[1];
  }
  while (e1.bPunktImAbschnitt(&k, a0, a1, pt)) ++k;  // runs the walk to its end
  j = n - 1;
  k = 0;
  // Filled from the back, so the points of e2 appear in reverse and close the ring without
  // crossing it.
  while (j >= p && e2.bPunktImAbschnitt(&k, b0, b1, pt)) {
    ++k;
    umrissX[j] = pt[0];
    umrissY[j--] = pt[1];
  }
  while (e2.bPunktImAbschnitt(&k, b0, b1, pt)) ++k;
  if (std::fabs(o) > 1e-6) {
    double q1[2], q2[2];
    // Moves only the front edge between the last and first point; the side points keep their
    // places on the curves.
    if (bStreckeParallelVersetzen2D(umrissX[0], umrissY[0], umrissX[n - 1], umrissY[n - 1], o,
                                    1e-6, &q1[0], &q1[1], &q2[0], &q2[1])) {
      umrissX[0] = q1[0];
      umrissY[0] = q1[1];
      umrissX[n - 1] = q2[0];
      umrissY[n - 1] = q2[1];
    }
  }
  umrissCount = n;
  return 1;
}

int Stufenkoerper::KonturenAnlegen(int n) {
  delete[] konturen;
  konturen = nullptr;
  konturCount = 0;
  if (n < 1) return 0;
  konturen = new (std::nothrow) StufenKontur[n];
  if (!konturen) return 0;
  konturCount = n;
  return 1;
}

int Stufenkoerper::KonturEckenAnlegen(int c, int n) {
  StufenKontur* k = pKontur(c);
  return k ? k->EckenAnlegen(n) : 0;
}

// Writes without a range check: KonturenAnlegen and KonturEckenAnlegen must have succeeded and c
// and k must be within their counts. The same holds for KonturUntenSetzen.
int Stufenkoerper::KonturObenSetzen(int c, int k, double x, double y, double z) {
  double* p = konturen[c].oben + 3 * k;
  p[0] = x;
  p[1] = y;
  p[2] = z;
  return 1;
}
int Stufenkoerper::KonturUntenSetzen(int c, int k, double x, double y, double z) {
  double* p = konturen[c].unten + 3 * k;
  p[0] = x;
  p[1] = y;
  p[2] = z;
  return 1;
}

// Moves contour c into its own system, with the origin at top corner a and height z and turned by
// the direction from a to b. frame keeps the inverse, which leads back to the plan position.
int Stufenkoerper::KonturPlatzieren(int c, int a, int b, double z) {
  StufenKontur* k = pKontur(c);
  if (!k || a < 0 || b < 0 || a >= k->count || b >= k->count) return 0;
  const double* pa = k->oben + 3 * a;
  const double* pb = k->oben + 3 * b;
  const double dx = pb[0] - pa[0], dy = pb[1] - pa[1], L = std::hypot(dx, dy);
  if (L < 1e-6) return 0;
  tGeoTrans t, r, m;
  GeoMatVerschiebung(-pa[0], -pa[1], -z, &t);
  GeoMatDrehungZ(dx / L, dy / L, &r);
  GeoMatMultiplizieren(&t, &r, &m);
  // The inverse is made before any corner is changed, so on failure the contour keeps its plan
  // coordinates.
  if (!bGeoMatInvertieren(&m, &k->frame)) return 0;
  for (int i = 0; i < k->count; ++i) {
    GeoPunktTransformieren(k->oben + 3 * i, &m, k->oben + 3 * i);
    GeoPunktTransformieren(k->unten + 3 * i, &m, k->unten + 3 * i);
  }
  return 1;
}

int Stufenkoerper::lKonturEckenAnzahl(int c) const {
  const StufenKontur* k = pKontur(c);
  return k ? k->count : 0;
}
const double* Stufenkoerper::pKonturOben(int c, int k) const {
  const StufenKontur* s = pKontur(c);
  return s && k >= 0 && k < s->count ? s->oben + 3 * k : nullptr;
}
const double* Stufenkoerper::pKonturUnten(int c, int k) const {
  const StufenKontur* s = pKontur(c);
  return s && k >= 0 && k < s->count ? s->unten + 3 * k : nullptr;
}

int PlattenStufe::StufeErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2) {
  if (!UmrissErzeugen(i, e1, e2)) {
    UmrissFreigeben();
    return 0;
  }
  const int n = umrissCount;
  const bool umgekehrt = bPolygonUmlaufsinnSetzen(0, umrissX, umrissY, n) != 0;
  // Finds the other end of the front edge. Point 0 is taken to keep its place, so a reversal
  // brings the former last point to index 1.
  const int b = umgekehrt ? 1 : n - 1;
  if (!KonturenAnlegen(1) || !KonturEckenAnlegen(0, n)) {
    UmrissFreigeben();
    return 0;
  }
  // The top height is read from e1 alone and applies to the whole plate; the underside lies dicke
  // below it.
  const double h = e1.dStufenHoehe(i);
  for (int k = 0; k < n; ++k) {
    KonturObenSetzen(0, k, umrissX[k], umrissY[k], h);
    KonturUntenSetzen(0, k, umrissX[k], umrissY[k], h - dicke);
  }
  KonturPlatzieren(0, 0, b, h);
  UmrissFreigeben();
  return 1;
}

}  // namespace fitout
