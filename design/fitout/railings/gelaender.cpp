// The railing base class: the railing block's values, the railing path, and
// the bands, posts, balusters and arc pieces the railing kinds are made of.
#include "gelaender.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "design/fitout/stairs/stairs_intern.h"

namespace fitout {
namespace {

// Builds railing parts along a path and appends them to the polygon pool the caller passes in. The
// constructor unpacks the railing block into members, TreppenPfadSetzen takes the stair path, and
// Pfad derives the railing path from it on demand. HandlaufAbschnitte turns a path into straight
// pieces, from which the band and post builders work. Bands built with a keep list leave their
// pieces behind in model heights, and ErzeugeKnickpfosten reads those from unten_ and oben_, so
// the bands have to come first. Parts are made at the origin along their local x and then placed
// by Legen or Aufstellen.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

// Reads a value at a byte offset from the start of the block. The copy through memcpy works at any
// alignment, but T has to match the stored field in size and kind, since nothing checks it: a
// float field read as double would take in four bytes of its neighbour.
template <typename T>
T Wert(const TREPPE_GELAENDER& g, int32_t off) {
  T v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&g) + off, sizeof v);
  return v;
}

// Pitch and direction of a piece from its end points: the pitch counts
// downward (a rising piece has a negative pitch), as the 3D direction of
// the geometry library gives it.
bool Ausrichten(GelaenderStueck* s) {
  double l = 0, elev = 0, az = 0;
  // The piece is written only after the library call succeeds, so a failed call leaves its old
  // length, pitch and direction in place. The section height hoehe is not touched here.
  if (!bStreckeRichtung3D(s->a, s->b, &l, &elev, &az)) return false;
  s->laenge = l;
  s->neigung = elev;
  s->richtung = az;
  return true;
}

}  // namespace

void GelaenderBase::Meldung(const char* text, const char* source, int32_t line) {
  kq_message(text, 0, 0, source, line);
}

// Turns the element's local x onto the direction (degrees in plan) rising at
// the angle q (degrees), its y to the left and its z up across the piece,
// then moves it to p.
void GelaenderBase::Legen(tPolyElement* e, double richtung, double q, const double* p) {
  const double d = richtung * kGrad, a = q * kGrad;
  // ax is the unit vector along the rising piece, and ay stays level and square to it, so the
  // section does not roll sideways. Direction 0 and q = 30 give ax = (0.866, 0, 0.5) and ay = (0,
  // 1, 0), which leaves (-0.5, 0, 0.866) for the local z. The turn comes before the shift, so p is
  // where the element's own origin ends up.
  const double ax[3] = {std::cos(a) * std::cos(d), std::cos(a) * std::sin(d), std::sin(a)};
  const double ay[3] = {-std::sin(d), std::cos(d), 0};
  ElementAchsenSetzen(e, ax, ay);
  TransformationVerschieben(p[0], p[1], p[2], e);
}

// Stands a post built along its local x upright, facing the direction.
void GelaenderBase::Aufstellen(tPolyElement* e, double richtung, const double* foot) {
  const double d = richtung * kGrad;
  // The length axis x becomes the vertical and y points to the left of the direction, so by the
  // right-hand rule the local z points backwards along the path. For direction 0 that is y = (0,
  // 1, 0) and z = (-1, 0, 0). The element has to be built with its foot at the origin.
  const double ax[3] = {0, 0, 1}, ay[3] = {-std::sin(d), std::cos(d), 0};
  ElementAchsenSetzen(e, ax, ay);
  TransformationVerschieben(foot[0], foot[1], foot[2], e);
}

// Steps along the direction in plan only and copies the height unchanged, so on a pitched piece
// the caller has to set out[2] itself. A negative distance steps back, which the last post of a
// row uses.
void GelaenderBase::Punkt(const double* p, double richtung, double distance, double* out) {
  out[0] = p[0] + distance * std::cos(richtung * kGrad);
  out[1] = p[1] + distance * std::sin(richtung * kGrad);
  out[2] = p[2];
}

// ---- Construction -------------------------------------------------------------------

GelaenderBase::GelaenderBase(const TREPPE_GELAENDER& g, int32_t code) : block_(g) {
  // The copy keeps the block's contents except for lArt, which takes the code argument. Klasse()
  // therefore reports the code given by the constructor call, not the value stored in the block.
  block_.lArt = code;
  handlaufForm_ = Wert<int32_t>(g, 4);
  hoehe_ = Wert<double>(g, 8);
  handlaufHoehe_ = Wert<double>(g, 16);
  breite_ = Wert<double>(g, 24);
  unterHoehe_ = Wert<double>(g, 40);
  // Widening a float to double exposes its rounding error, so the value is rounded to six
  // decimals: a stored 4.2 arrives as 4.1999998 and becomes 4.2 again.
  handlaufDurchmesser_ = std::round(static_cast<double>(Wert<float>(g, 48)) * 1e6) / 1e6;
  stil_ = Wert<int32_t>(g, 52);
  stabForm_ = Wert<int32_t>(g, 56);
  stabTiefe_ = Wert<double>(g, 64);
  stabBreite_ = Wert<double>(g, 72);
  stabAbstand_ = Wert<double>(g, 104);
  stabDurchmesser_ = Wert<double>(g, 112);
  pfostenArt_ = Wert<int32_t>(g, 208);
  pfostenTiefe_ = Wert<double>(g, 216);
  pfostenBreite_ = Wert<double>(g, 224);
  pfostenHoehe_ = Wert<double>(g, 232);
  pfostenDurchmesser_ = Wert<float>(g, 264);
  // The post name of a stored block need not end in its 12 bytes.
  char name[sizeof g.cPfostenName + 1] = {};
  // The buffer is one byte longer than the field and starts zeroed, so the copied name ends in a
  // zero even when it fills the whole field.
  std::memcpy(name, g.cPfostenName, sizeof g.cPfostenName);
  if (name[0]) {
    // Without a path for the name, pfostenPfad_ stays empty. ErzeugePfosten then returns null for
    // post kind 5, and ErzeugePfostenReihe takes that as a post left out, not as an error.
    const char* p = TreppenPfostenObjektPfad(name);
    if (p) str_ncpy(pfostenPfad_, p, sizeof pfostenPfad_ - 1);
  }
}

GelaenderBase::~GelaenderBase() = default;

// The base kind builds nothing and reports success, so a block with an unlisted style does not
// stop the stair.
int GelaenderBase::ErzeugeGelaender(int, double, double, double, const GelaenderPool&) {
  return 1;
}
int GelaenderBase::ErzeugeWange(int, double, double, double, double, double, int,
                                const GelaenderPool&) {
  return 1;
}

int GelaenderBase::TreppenPfadSetzen(const TreppenKurve& path) {
  // A new stair path makes the derived railing path stale, so that is dropped and the attempt flag
  // cleared. The old stair path is freed before the copy is made, so the argument must not be this
  // object's own path.
  treppenPfad_.reset(new (std::nothrow) TreppenKurve);
  pfad_.reset();
  pfadVersucht_ = false;
  return treppenPfad_ && treppenPfad_->Kopieren(path) ? 1 : 0;
}

int GelaenderBase::PfadBauen(const TreppenKurve& stairPath, TreppenKurve* railPath) const {
  return railPath->Kopieren(stairPath);
}

const TreppenKurve* GelaenderBase::Pfad() {
  // The path is built at most once per attempt flag: after a failure the method keeps returning
  // null until TreppenPfadSetzen or a kind clears the flag. The flag stays clear while there is no
  // stair path, so an early call does no harm. The result belongs to this object and is valid
  // until the path is reset.
  if (!pfadVersucht_ && treppenPfad_) {
    pfadVersucht_ = true;
    pfad_.reset(new (std::nothrow) TreppenKurve);
    if (pfad_ && !PfadBauen(*treppenPfad_, pfad_.get())) pfad_.reset();
  }
  return pfad_.get();
}

// ---- Building blocks -----------------------------------------------------------------

int GelaenderBase::ErzeugeStab(double length, const GelaenderPool& pool) const {
  // Form 2 gives a cylinder, any other form a box. The length runs along the local x, so the
  // caller still has to stand the new element upright; it finds it as the last one in the pool.
  tPolyElement* e =
      stabForm_ == 2
          ? pPolyElementZylinder(10, stabDurchmesser_, length, 0, 0, 0, 0, 8, pool.elemCount,
                                 pool.elems, pool.koorCount, pool.koor)
          : pPolyElementQuader(6, stabBreite_, stabTiefe_, length, 0, 0, 0, 0, pool.elemCount,
                               pool.elems, pool.koorCount, pool.koor);
  return e ? 1 : 0;
}

// Only the far end of the second piece is measured, because its start is taken to be the end of
// the first. Heights play no part: a flight running on into a landing in the same direction counts
// as joined although its pitch changes.
int GelaenderBase::bGeradeFortgesetzt(const GelaenderStueck& v, const GelaenderStueck& s) {
  // In plan: the piece's end on the line through the piece before.
  return std::fabs(dPunktGeradeAbstand2D(v.a[0], v.a[1], v.b[0], v.b[1], s.b[0], s.b[1])) <
                 0.0001
             ? 1
             : 0;
}

int GelaenderBase::HandlaufAbschnitte(int mitre, const TreppenKurve& path, double t,
                                      GelaenderStuecke* out) {
  out->Freigeben();
  // Pieces are collected under their own count, as missing segments, pieces shorter than 1e-6 and
  // nearly vertical ones are skipped. A piece's index can therefore be lower than that of its
  // segment. An arc is reduced to the straight line between its end points.
  const int32_t n = path.SegmentAnzahl();
  if (n < 1) return 0;
  out->p = new (std::nothrow) GelaenderStueck[n + 1];
  if (!out->p) return 0;
  for (int32_t i = 0; i < n; ++i) {
    const KurvenSegment* seg = path.pSegment(i);
    if (!seg) continue;
    GelaenderStueck s;
    const double s0 = seg->startStation, s1 = s0 + seg->dLaenge();
    seg->bPunktBeiStation(s0, &s.a[0], &s.a[1]);
    seg->bPunktBeiStation(s1, &s.b[0], &s.b[1]);
    s.a[2] = path.dProfilHoeheBeiStation(s0);
    s.b[2] = path.dProfilHoeheBeiStation(s1);
    if (!Ausrichten(&s) || s.laenge < 1e-6) continue;
    const double c = std::cos(s.neigung * kGrad);
    if (std::fabs(c) <= 1e-6) continue;
    // t is measured square to the band, so its vertical height is t / cos(pitch): t = 10 at 30
    // degrees gives 11.55. The piece then drops by half of that, 5.77, which puts the band's top
    // on the path and makes a and b points of its axis.
    s.hoehe = t / c;
    s.a[2] -= s.hoehe / 2;
    s.b[2] -= s.hoehe / 2;
    out->p[out->n++] = s;
  }
  for (int32_t k = 1; k < out->n; ++k) {
    GelaenderStueck& v = out->p[k - 1];
    GelaenderStueck& s = out->p[k];
    if (!bGeradeFortgesetzt(v, s)) continue;
    v.mitNaechstem = 1;
    s.mitVorigem = 1;
    if (!mitre) continue;
    // The pitch counts downward, so w is the mean rising angle of the two pieces. A piece rising
    // 30 degrees (pitch -30) before a level one gives (120 + 90) / 2 - 90 = 15, and with t = 10 a
    // shift of tan(15) * 5 = 1.34 along the first piece. A rise followed by an equal fall gives no
    // shift.
    const double w = ((90 - v.neigung) + (90 - s.neigung)) / 2 - 90;
    const double shift = std::tan(w * kGrad) * t / 2;
    double ux = v.b[0] - v.a[0], uy = v.b[1] - v.a[1], uz = v.b[2] - v.a[2];
    const double L = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (L < kEps) continue;
    ux /= L;
    uy /= L;
    uz /= L;
    v.b[0] += shift * ux;
    v.b[1] += shift * uy;
    v.b[2] += shift * uz;
    // The second piece starts exactly where the first now ends, so the band has no gap at the
    // joint. Both are then measured again, and the next pass reads the second piece's new pitch
    // when it becomes the first of its pair.
    std::memcpy(s.a, v.b, sizeof s.a);
    const double hv = v.hoehe, hs = s.hoehe;
    Ausrichten(&v);
    Ausrichten(&s);
    v.hoehe = hv;
    s.hoehe = hs;
  }
  return out->n > 0 ? 1 : 0;
}

int GelaenderBase::ErzeugeHandlauf(const TreppenKurve& path, int side, int32_t code,
                                   int32_t shape, double w, double t, double z, int endCuts,
                                   GelaenderStuecke* keep, const GelaenderPool& pool) const {
  (void)side;
  GelaenderStuecke teile;
  if (!HandlaufAbschnitte(1, path, t, &teile)) return 0;
  // The end allowance keeps the band clear of the end posts: half the diameter for a round post,
  // the width for the others, and half of that again for a round band.
  double p = pfostenArt_ == 2 ? pfostenDurchmesser_ / 2 : pfostenBreite_;
  if (shape == 2) p /= 2;
  for (int32_t k = 0; k < teile.n; ++k) {
    const GelaenderStueck& s = teile.p[k];
    const double q = -s.neigung;  // rising angle
    const double c = std::cos(s.neigung * kGrad);
    double vorn = 0, hinten = 0;
    // The allowance is a plan length, so dividing by the cosine gives the length along the slope:
    // 9 at 30 degrees becomes 10.39. Only the first and the last piece are shortened; a single
    // piece loses both ends.
    if (endCuts && k == 0) vorn = p / c;
    if (endCuts && k == teile.n - 1) hinten = p / c;
    const double len = s.laenge - vorn - hinten;
    // End cuts bisect the pitch change to a joined neighbour.
    const double a1 = s.mitVorigem && k > 0 ? (q + teile.p[k - 1].neigung) / 2 : 0;
    // q counts upward and the neighbour's pitch downward, so their sum is the difference of the
    // two rising angles. A piece rising 30 degrees before a level one gets a cut of 15, and equal
    // pitches give a square end.
    const double a3 = s.mitNaechstem && k + 1 < teile.n ? (q + teile.p[k + 1].neigung) / 2 : 0;
    tPolyElement* e = nullptr;
    if (shape == 2) {
      e = pPolyElementZylinder(code, t, len, a1, 0, a3, 0, 12, pool.elemCount, pool.elems,
                               pool.koorCount, pool.koor);
    } else {
      // A box that the end allowances leave shorter than 0.1 is not built, yet its piece still
      // goes to the keep list, so later height profiles have no hole there.
      if (len < 0.1) continue;
      e = pPolyElementQuader(code, w, t, len, a1, 0, a3, 0, pool.elemCount, pool.elems,
                             pool.koorCount, pool.koor);
    }
    if (!e) {
      Meldung("Chyba", "GelaenderBase", __LINE__);
      return 0;
    }
    // The start allowance moves the part along its own piece.
    const double qa = q * kGrad, d = s.richtung * kGrad;
    const double at[3] = {s.a[0] + vorn * std::cos(qa) * std::cos(d),
                          s.a[1] + vorn * std::cos(qa) * std::sin(d),
                          z + s.a[2] + vorn * std::sin(qa)};
    Legen(e, s.richtung, q, at);
  }
  if (keep) {
    // Kept with their heights in the model, for the posts between bands.
    for (int32_t k = 0; k < teile.n; ++k) {
      teile.p[k].a[2] += z;
      teile.p[k].b[2] += z;
    }
    // Ownership moves to keep, whose old pieces are freed, and the local list is left empty for
    // its destructor. A failed part returns before this point and leaves keep as it was.
    keep->Uebernehmen(&teile);
  }
  return 1;
}

tPolyElement* GelaenderBase::ErzeugePfosten(double bottom, double extra, double width,
                                            double depth, double diameter,
                                            const GelaenderPool& pool) const {
  // bottom is the part of the post below its reference height and extra the part above the nominal
  // height. The base height is taken off again, so a caller that passes sockel_ as bottom gets
  // just pfostenHoehe_ + extra.
  const double h = bottom + pfostenHoehe_ + extra - sockel_;
  if (pfostenArt_ == 2)
    return pPolyElementZylinder(144, diameter, h, 0, 0, 0, 0, 16, pool.elemCount, pool.elems,
                                pool.koorCount, pool.koor);
  if (pfostenArt_ == 5) {
    // The newel-post object stands on its own axes: only its height is set.
    if (!pfostenPfad_[0]) return nullptr;
    return pPolyElementAnlegen(145, pfostenPfad_, 0, 0, h, pool.elemCount, pool.elems);
  }
  return pPolyElementQuader(4, width, depth, h, 0, 0, 0, 0, pool.elemCount, pool.elems,
                            pool.koorCount, pool.koor);
}

int GelaenderBase::ErzeugePfostenReihe(const TreppenKurve& path, int side, double t, double z,
                                       const GelaenderPool& pool) const {
  (void)side;
  const double S = pfostenArt_ == 2 ? pfostenDurchmesser_ : pfostenBreite_;
  // Post kind 6 and posts thinner than 0.1 mean a railing without posts, which is a success.
  if (pfostenArt_ == 6 || S < 0.1) return 1;
  GelaenderStuecke teile;
  // The pieces are taken without mitring, so the posts stand at the path's own points and not at
  // the shifted band joints. Their heights are still those of the band's axis, half a section
  // below the path.
  if (!HandlaufAbschnitte(0, path, t, &teile)) return 1;
  const bool rund = pfostenArt_ == 2;
  // Places a post made by ErzeugePfosten; the object kind keeps its own
  // section and is only turned and moved.
  auto setzen = [&](tPolyElement* e, double richtung, const double* foot, int32_t line) {
    if (!e) {
      if (pfostenArt_ == 5 && !pfostenPfad_[0]) return true;
      Meldung("Chyba!", "GelaenderBase", line);
      return false;
    }
    // An element without points of its own is an inserted object. It already stands upright, so
    // Aufstellen would lay it over; only its transformation is turned about the vertical and then
    // moved.
    if (e->lAnzahlPunkte < 1) {
      const double d = richtung * kGrad;
      tGeoTrans m;
      GeoMatDrehungZ(std::cos(d), -std::sin(d), &m);  // its x onto the direction
      GeoMatMultiplizieren(&m, &e->tTrans, &e->tTrans);
      TransformationVerschieben(foot[0], foot[1], foot[2], e);
      return true;
    }
    Aufstellen(e, richtung, foot);
    return true;
  };
  const GelaenderStueck& erstes = teile.p[0];
  {
    const double p = std::fabs(std::tan(erstes.neigung * kGrad));
    double E = erstes.hoehe / 2;
    // Half the section height lifts the reference from the band's axis to its top. If the
    // handrail, raised by the slope across the post, would pass the post's top, the post grows by
    // that rise: with hoehe_ = 90, S = 10 and a slope of 0.577, 95.77 exceeds a post height of 95
    // and 5.77 is added.
    if (hoehe_ + p * S + 1e-6 > pfostenHoehe_) E += p * S;
    double foot[3];
    Punkt(erstes.a, erstes.richtung, S / 2, foot);
    foot[2] = erstes.a[2] + z - sockel_;
    tPolyElement* e = ErzeugePfosten(sockel_, E, rund ? S : pfostenBreite_,
                                     rund ? S : pfostenTiefe_, pfostenDurchmesser_, pool);
    if (!setzen(e, erstes.richtung, foot, 500)) return 0;
  }
  for (int32_t k = 1; k < teile.n; ++k) {
    const GelaenderStueck& s = teile.p[k];
    // A piece joined straight to the one before gets no post here; ErzeugeKnickpfosten deals with
    // those joints. This loop serves the corners in plan.
    if (s.mitVorigem) continue;
    const double p = std::fabs(std::tan(s.neigung * kGrad));
    const double C = rund ? pfostenDurchmesser_ : std::fmax(pfostenTiefe_, pfostenBreite_);
    // The foot reaches 2.0 below the band's lowest point across the post. With a section height of
    // 12, a slope of 0.5 and C = 10, D is 6 + 2.5 + 2 = 10.5 and the extra above is 6 - 2.5 = 3.5.
    // The slope terms cancel in the sum, so the post's length does not depend on the pitch, only
    // its position does.
    const double D = s.hoehe / 2 + p * C / 2 + 2.0;
    const double foot[3] = {s.a[0], s.a[1], s.a[2] + z - D};
    tPolyElement* e = ErzeugePfosten(D, s.hoehe / 2 - p * C / 2, C, C, pfostenDurchmesser_, pool);
    if (!setzen(e, s.richtung, foot, 519)) return 0;
  }
  {
    const GelaenderStueck& s = teile.p[teile.n - 1];
    const double p = std::fabs(std::tan(s.neigung * kGrad));
    const double D = s.hoehe / 2 + p * pfostenBreite_ / 2 + 2.0;
    double foot[3];
    // The last post stands half its size before the path's end, as the first stands half its size
    // after the start, so both lie within the path.
    Punkt(s.b, s.richtung, -S / 2, foot);
    foot[2] = s.b[2] + z - D - p * S / 2;
    tPolyElement* e = ErzeugePfosten(D, s.hoehe / 2 - p * pfostenBreite_ / 2,
                                     rund ? S : pfostenBreite_, rund ? S : pfostenTiefe_,
                                     pfostenDurchmesser_, pool);
    if (!setzen(e, s.richtung, foot, 540)) return 0;
  }
  return 1;
}

int GelaenderBase::HoehenProfil(const GelaenderStueck* pieces, int32_t n, double offsetZ,
                                TreppenKurve* path) {
  std::vector<double> punkte;
  double station = 0, letzteHoehe = 0;
  bool eins = false;
  for (int32_t k = 0; k < n; ++k) {
    const GelaenderStueck& s = pieces[k];
    const double plan = std::hypot(s.b[0] - s.a[0], s.b[1] - s.a[1]);
    // Pieces without length in plan would put two profile points on one station, so they are left
    // out.
    if (plan < 0.001) continue;
    punkte.push_back(station);
    punkte.push_back(s.a[2] + offsetZ);
    station += plan;
    letzteHoehe = s.b[2] + offsetZ;
    eins = true;
  }
  if (eins) {
    punkte.push_back(station);
    punkte.push_back(letzteHoehe);
    // A level run of 20.0 after the last piece keeps heights defined for stations slightly past
    // the end. Pieces of plan length 100 and 50, rising from 0 to 60 and then level, give the
    // points (0, 0), (100, 60), (150, 60) and (170, 60).
    punkte.push_back(station + 20.0);
    punkte.push_back(letzteHoehe);
  }
  const int m = static_cast<int>(punkte.size() / 2);
  if (m < 2) return 0;
  if (!path->ProfilAnlegen(m)) return 0;
  for (int k = 0; k < m; ++k) path->ProfilPunktSetzen(k, punkte[2 * k], punkte[2 * k + 1]);
  return 1;
}

int GelaenderBase::ErzeugeKnickpfosten(const TreppenKurve& path,
                                       const GelaenderPool& pool) const {
  // Works on the pieces the bands left in unten_ and oben_, so both have to be filled before the
  // call. If either is empty, or the band is too narrow, there is nothing to stand between and the
  // call succeeds.
  if (unten_.n < 1 || oben_.n < 1 || breite_ < 0.1) return 1;
  // The two copies exist only to carry other height profiles, one for each band, over the same
  // plan; the railing path keeps its own.
  TreppenKurve a, b;
  if (!a.Kopieren(path) || !b.Kopieren(path)) return 0;
  // The lower band's top and the handrail's underside.
  if (!HoehenProfil(unten_.p, unten_.n, unterHoehe_ / 2, &a) ||
      !HoehenProfil(oben_.p, oben_.n, -handlaufHoehe_ / 2, &b))
    return 1;
  for (int32_t i = 1; i < path.SegmentAnzahl(); ++i) {
    const KurvenSegment* v = path.pSegment(i - 1);
    const KurvenSegment* s = path.pSegment(i);
    if (!v || !s || v->kind != 0 || s->kind != 0) continue;
    // Directions are in radians and compared modulo a full turn, so 3.1416 and -3.1416 count as
    // the same. A real change of direction is a corner, where the post row already sets a post.
    if (std::fabs(std::remainder(v->direction - s->direction, 2 * kPi)) > 1e-6) continue;
    const double st = s->startStation;
    const double zl = a.dProfilHoeheBeiStation(st), zh = b.dProfilHoeheBeiStation(st);
    const double frei = zh - zl;
    if (frei < 0.01) continue;
    // Cut to the bands' pitches after the joint.
    const double qu = i < unten_.n ? -unten_.p[i].neigung : 0;
    const double qo = i < oben_.n ? -oben_.p[i].neigung : 0;
    tPolyElement* e =
        pfostenArt_ == 2
            ? pPolyElementZylinder(144, breite_, frei, 0, 0, 0, 0, 16, pool.elemCount,
                                   pool.elems, pool.koorCount, pool.koor)
            : pPolyElementQuader(4, breite_, breite_, frei, -qu, 0, -qo, 0, pool.elemCount,
                                 pool.elems, pool.koorCount, pool.koor);
    if (!e) {
      Meldung("Chyba", "GelaenderBase", 658);
      return 0;
    }
    double foot[3] = {s->x, s->y, zl};
    Aufstellen(e, s->direction / kGrad, foot);
  }
  return 1;
}

int GelaenderBase::ErzeugeBogenstueck(int side, int32_t code, double w, double t, int segment,
                                      const TreppenKurve& path, double z, double rise,
                                      const GelaenderPool& pool) const {
  (void)side;
  const KurvenSegment* seg = path.pSegment(segment);
  if (!seg || seg->kind != 1) {
    Meldung("Chyba", "GelaenderBase", 749);
    return 2;
  }
  const auto* bogen = static_cast<const KurvenBogen*>(seg);
  const double L = bogen->length, R = bogen->radius;
  // Unlike the other builders this one returns 0 for success, so callers test for a nonzero
  // result. An arc without rise is refused with 2, just like one without length or radius.
  if (L < kEps || std::fabs(rise) < kEps || std::fabs(R) < kEps) {
    Meldung("Chyba", "GelaenderBase", 764);
    return 2;
  }
  // Each part covers at most 3 units of arc. A quarter circle of radius 20 is 31.4 long and gives
  // 11 parts of 8.18 degrees, each with a chord of 2.85.
  const int32_t teile = 1 + static_cast<int32_t>(std::trunc(L / 3));
  const double step = bogen->sweep / teile;
  const double chord = 2 * std::fabs(R * std::sin(step / 2));
  if (chord < 1e-6) return 1;
  const double teilHub = rise / teile;
  // The rise of a part goes into the prism as a shear, so Legen later places it with a rising
  // angle of 0; giving the pitch there too would count it twice.
  const double shear = std::atan(teilHub / chord) / kGrad;
  // The parts' ends are cut radially: the inner side is the shorter.
  const double tilt = (R > 0 ? 1 : -1) * step / 2 / kGrad;
  const double z0 = path.dProfilHoeheBeiStation(bogen->startStation);
  for (int32_t j = 0; j < teile; ++j) {
    double x[4] = {-w / 2, w / 2, w / 2, -w / 2}, y[4] = {-t / 2, -t / 2, t / 2, t / 2};
    tPolyElement* e = pPolyElementPrismaSchraeg(code, 4, x, y, chord, shear, tilt, -tilt,
                                                pool.elemCount, pool.elems, pool.koorCount,
                                                pool.koor);
    if (!e) return 1;
    // Marks the first and the last part of the arc; a single part is both.
    e->lMerkmal2 = j == 0 || j == teile - 1 ? 1 : 0;
    double p0[3], p1[3];
    const double s0 = bogen->startStation + j * L / teile;
    bogen->bPunktBeiStation(s0, &p0[0], &p0[1]);
    bogen->bPunktBeiStation(s0 + L / teile, &p1[0], &p1[1]);
    p0[2] = z + z0 + j * teilHub;
    const double richtung = std::atan2(p1[1] - p0[1], p1[0] - p0[0]) / kGrad;
    Legen(e, richtung, 0, p0);
  }
  return 0;
}

int GelaenderBase::GelaenderPfadAnlegen(double tolerance, const TreppenKurve& stairPath,
                                        TreppenKurve* railPath) {
  if (stairPath.lStufenAnzahl() < 1 || stairPath.ProfilAnzahl() < 1) return 0;
  std::vector<Strecke2D> stuecke;  // grows with every cut
  for (int32_t i = 0; i < stairPath.SegmentAnzahl(); ++i) {
    const KurvenSegment* seg = stairPath.pSegment(i);
    // Only straight segments can be cut at kinks, so one arc in the stair path makes the whole
    // railing path fail.
    if (!seg || seg->kind != 0) return 0;
    const double s0 = seg->startStation, len = seg->dLaenge(), s1 = s0 + len;
    const int32_t n = 1 + static_cast<int32_t>(std::trunc(len / 10));
    const double h0 = stairPath.dProfilHoeheBeiStation(s0),
                 h1 = stairPath.dProfilHoeheBeiStation(s1);
    double start = s0;
    int vorzeichen = 0;
    for (int32_t j = 1; j < n; ++j) {
      const double s = s0 + j * len / n;
      // Measures how far the profile lies above or below the straight line between the segment's
      // ends. The line stays that of the whole segment, also after a cut.
      const double dev = stairPath.dProfilHoeheBeiStation(s) - (h0 + (h1 - h0) * (s - s0) / len);
      const int v = dev > 0 ? 1 : dev < 0 ? -1 : 0;
      // A cut needs a change of side with a deviation that reaches the tolerance, and it falls on
      // the sample before. With a tolerance of 1 and deviations of 2, 1 and -3 at 10, 20 and 30,
      // the cut lies at 20. The side is remembered even when the change was too small to cut, so a
      // deviation that grows later on that same side does not cut either.
      if (vorzeichen != 0 && v != 0 && v != vorzeichen && std::fabs(dev) > tolerance - 1e-6) {
        const double cut = s0 + (j - 1) * len / n;
        if (cut > start + 1e-6) {
          Strecke2D p;
          seg->bPunktBeiStation(start, &p.start[0], &p.start[1]);
          seg->bPunktBeiStation(cut, &p.end[0], &p.end[1]);
          stuecke.push_back(p);
          start = cut;
        }
      }
      if (v != 0) vorzeichen = v;
    }
    Strecke2D p;
    seg->bPunktBeiStation(start, &p.start[0], &p.start[1]);
    seg->bPunktBeiStation(s1, &p.end[0], &p.end[1]);
    stuecke.push_back(p);
  }
  int32_t n = 0;
  // The segments have to be allocated before they are set, so this count and the loop below must
  // use the same length test.
  for (const Strecke2D& s : stuecke)
    if (s.Laenge() >= 1e-6) ++n;
  if (n < 1 || !railPath->SegmenteAnlegen(n)) return 0;
  int32_t k = 0;
  for (const Strecke2D& s : stuecke)
    if (s.Laenge() >= 1e-6 && !railPath->GeradeSetzen(k++, s)) return 0;
  if (!railPath->StufenUndProfilKopieren(stairPath)) return 0;
  // The copied profile is tied to stations, so it fits only if the new path is as long as the
  // stair path.
  return std::fabs(railPath->length - stairPath.length) < 1e-6 ? 1 : 0;
}

}  // namespace fitout
