// Member solids: each member becomes prism elements in the base library's
// element pools. Rafters and hips are built from their side profiles with
// the cuts of both ends; the other kinds are boxes with inclined ends.
#include <array>
#include <cmath>
#include <optional>

#include "holz.h"
#ifdef ROOFGEN_OLDER
#include "pfettenkopf.h"
#endif
#include "libs/designcore/include/designcore.h"

namespace {

using holz::rad;
using P2 = std::array<double, 2>;

double eps() { return dGeoEpsilon(); }

// The length hardly matters for the cuts: intersections reach beyond the ends, as when a plumb
// line starting at height 0 is cut with an underside below it.
tPolarStrecke linie(P2 a, double winkel, double laenge = 100) {
  return tPolarStrecke{a[0], a[1], laenge, winkel, 0, 0};
}
tPolarStrecke lot(double u) { return linie({u, 0}, 90); }

// An empty result means the lines have no common point. Callers either put a substitute corner in
// its place or give up the profile.
std::optional<P2> schnitt(const tPolarStrecke& a, const tPolarStrecke& b) {
  double x[2];
  if (!bPolarGeradenSchnittpunkt(&a, &b, x)) return std::nullopt;
  return P2{x[0], x[1]};
}

// Half the end offset of a plan cut over the width (w / 2 for a cut along
// the axis).
double versatz(double winkel, double w) {
  // The tangent grows without bound near 90 degrees, hence the fixed value there. Otherwise the
  // sign follows the angle: on an 8 cm wide member 45 degrees gives 4 and -45 gives -4.
  return std::fabs(std::cos(rad(winkel))) <= eps() ? w / 2 : std::tan(rad(winkel)) * w / 2;
}

using Profil = std::array<P2, 5>;

// One side profile of a rafter with the plan shears sh0 and sh1. kurz: the
// top end comes before the taper meets the underside (set when found, or
// forced by the caller so that both side profiles take the same shape).
std::optional<Profil> sparrenProfil(const DACH_Balken& b, double sh0, double sh1, bool& kurz) {
  // The profile lies in a vertical plane, x in plan from the member's start and y upwards, with
  // the upper edge through the origin. Corners run from foot top (0) over head top (1) and head
  // bottom (2) to the point where the taper leaves the underside (3) and foot bottom (4).
  // profilElement joins corners of equal index, so this order must hold in both profiles.
  const double s = b.fNeigung(), L = b.fLaenge(), h = b.fHoehe();
  const double c = std::cos(rad(s)), t = std::tan(rad(s));
  const double fw = b.fFussWinkel(), ft = b.fFussTiefe(), fn = b.fFussNeigung();
  const tPolarStrecke oben = linie({0, 0}, s, L), unten = linie({0, -h / c}, s, L);
  const P2 F{-std::cos(rad(fw)) * ft, -std::sin(rad(fw)) * ft};
  tPolarStrecke traufschnitt = linie(F, fw, ft), verjuengung = linie(F, fn);
  // A foot cut that reaches past the member's plan length leaves no profile.
  if (F[0] > std::fabs(c) * L) return std::nullopt;
  const double A = b.fTraufAbstand();
  const auto X = schnitt(unten, verjuengung);
  bool verjuengungIstUnterseite = false;
  // With an eaves distance larger than the shear, the foot is cut plumb at sh0 instead of by the
  // foot angle. If the distance reaches the point where taper and underside meet, the taper
  // vanishes and the underside runs through to the foot.
  if (A - std::fabs(sh0) > 0.001 && X) {
    if (A >= (*X)[0] - eps()) {
      traufschnitt = lot(sh0);
      verjuengung = unten;
      verjuengungIstUnterseite = true;
    } else if (A > F[0] + eps()) {
      traufschnitt = lot(sh0);
      // The taper's start slides down the slope by the eaves distance: at 45 degrees and A = 10 it
      // moves 10 back and 10 down, so the taper keeps its position relative to the eaves.
      const P2 start{-A - std::cos(rad(fw)) * ft, -t * A - std::sin(rad(fw)) * ft};
      verjuengung = linie(start, fn);
      if (!schnitt(verjuengung, traufschnitt)) verjuengung = linie(*X, fn);
    }
  }
  Profil p;
  p[0] = A - std::fabs(sh0) > eps() ? P2{sh0, t * sh0} : P2{0, 0};
  tPolarStrecke kopf = lot(c * L + sh1);
  if (const auto p1 = schnitt(oben, kopf)) {
    p[1] = *p1;
    // The plumb line only locates the top corner; from there the head cut follows its own angle
    // down to the underside.
    kopf = linie(p[1], b.fKopfWinkel());
  } else {
    p[1] = {c * L + sh1, 0};
  }
  if (p[1][0] < p[0][0] - eps()) return std::nullopt;
  const auto p2 = schnitt(unten, kopf);
  p[2] = p2 ? *p2 : P2{sh0 + c * L, -h / c};
  const auto p4 = schnitt(verjuengung, traufschnitt);
  if (!p4) return std::nullopt;
  p[4] = *p4;
  const auto p3 = schnitt(unten, verjuengung);
  // When the taper line is the underside itself, the two meet all along it:
  // P3 is taken on it, halfway between the foot and the top end, which keeps
  // the underside one plane.
  if (verjuengungIstUnterseite)
    p[3] = {(p[4][0] + p[2][0]) / 2, (p[4][1] + p[2][1]) / 2};
  else
    p[3] = p3 ? *p3 : P2{p[2][0] - c, p[2][1] - (std::sin(rad(s)) + 0.5)};
  // Here the head comes before the taper reaches the underside, so the head cut ends on the taper.
  // Corner 3 then has no place of its own and goes halfway, which keeps five corners: (0, -10) and
  // (80, 40) give (40, 15).
  if (kurz || (p[1][0] <= p[3][0] + eps() && p[2][0] <= p[3][0] + eps())) {
    kurz = true;
    const auto q = schnitt(verjuengung, kopf);
    p[2] = q ? *q : p[3];
    // On the taper line, so that the underside faces of the two side
    // profiles stay planar.
    p[3] = {(p[4][0] + p[2][0]) / 2, (p[4][1] + p[2][1]) / 2};
  }
  return p;
}

// One side profile of half a hip-type member: side k, pass sign g.
std::optional<Profil> gratProfil(const DACH_Balken& b, int k, bool mitte, double g) {
  // With mitte set this is the profile in the member's centre plane, without shear or drop.
  // Otherwise it is the outer side: b0 and b1 shift foot and head in plan, and q lowers the upper
  // edge. For an angle f(19 + k) of 45, a slope of 45 and a width of 16, q is 8.
  const double s = b.fNeigung(), L = b.fLaenge(), w = b.fBreite(), h = b.fHoehe();
  const double c = std::cos(rad(s)), t = std::tan(rad(s));
  double b0 = 0, b1 = 0, q = 0;
  if (!mitte) {
    b0 = versatz(b.f(15 + k), w);
    b1 = versatz(b.f(17 + k), w);
    q = std::tan(rad(90 - b.f(19 + k))) * std::sin(rad(s)) * (w / 2) / c;
  }
  const double sh0 = -g * b0, sh1 = -g * b1;
  const double A = b.fGratFuss(0), tiefe = b.fGratFuss(1), schnittW = b.fGratFuss(2),
               neig = b.fGratFuss(3);
  const tPolarStrecke oben = linie({0, -q}, s, L), unten = linie({0, -h / c}, s, L);
  const tPolarStrecke lotUnten = lot(sh0), lotOben = lot(c * L + sh1);
  tPolarStrecke traufschnitt = linie({sh0, q}, schnittW, tiefe);
  P2 F{-std::cos(rad(schnittW)) * tiefe, -std::sin(rad(schnittW)) * tiefe};
  // A foot cut deeper than the member would start the taper below the underside. With h / c = 20,
  // q = 0 and F at height -25 the start is replaced by (1, -19).
  if (F[1] < -h / c + q + eps()) F = {1.0, -h / c + q + 1.0};
  const tPolarStrecke verjuengung = linie(F, neig);
  if (std::fabs(c) * L < sh0) return std::nullopt;
  Profil p;
  if (A - std::fabs(sh0) > -eps()) {
    p[0] = {sh0, t * sh0};
  } else {
    const auto p0 = schnitt(oben, lotUnten);
    p[0] = p0 ? *p0 : P2{0, 0};
    // The foot cut has to pass through the corner just found, or foot top and foot bottom would
    // not lie on one cut.
    traufschnitt = linie(p[0], schnittW, tiefe);
  }
  const auto p1 = schnitt(oben, lotOben);
  p[1] = p1 ? *p1 : P2{c * L + sh1, 0};
  if (p[1][0] < p[0][0] - eps()) return std::nullopt;
  const auto p2 = schnitt(unten, lotOben);
  p[2] = p2 ? *p2 : P2{c * L + sh1, -h / c};
  const auto p3 = schnitt(unten, verjuengung);
  p[3] = p3 ? *p3 : P2{p[2][0] - c, p[2][1] - (std::sin(rad(s)) + 0.5)};
  const auto p4 = schnitt(verjuengung, traufschnitt);
  if (!p4) return std::nullopt;
  p[4] = *p4;
  // As in the rafter profile, a head that comes before the end of the taper cuts the taper itself.
  // The middle corner is set 0.5 lower here: (0, -10) and (80, 40) give (40, 14.5).
  if (c * L + sh1 <= p[3][0] + eps()) {
    const auto r = schnitt(verjuengung, lotOben);
    p[2] = r ? *r : p[3];
    p[3] = {(p[4][0] + p[2][0]) / 2, (p[4][1] + p[2][1]) / 2 - 0.5};
  }
  return p;
}

// The element of two profiles: near side at z2, far side at z1, each corner
// turned by minus the slope; then placed along the member.
void profilElement(const DACH_Balken& b, const Profil& nah, double z2, const Profil& fern,
                   double z1, const char* quelle, int32_t* nk, tPolyKoor** k, int32_t* ne,
                   tPolyElement** e, int32_t* err) {
  const double s = b.fNeigung(), c = std::cos(rad(s)), sn = std::sin(rad(s));
  const int32_t erster = *nk;
  for (int i = 0; i < 5; ++i) {
    // The pointer is fetched anew for each corner, since a request may grow the pool and move it.
    tPolyKoor* p = pPolyKoorZeiger(erster + i, k);
    if (!p) {
      kq_message("Chyba!", 0, 0, quelle, __LINE__);
      *err = 1;
      return;
    }
    // Turning by minus the slope lays the member along its own x axis. koerperLaenge reads the
    // length for the timber list straight from these x values, so the slope belongs in the
    // element's transformation and not in the points.
    auto drehen = [&](const P2& q, double* out, double z) {
      out[0] = q[0] * c + q[1] * sn;
      out[1] = -q[0] * sn + q[1] * c;
      out[2] = z;
    };
    drehen(nah[size_t(i)], p->tPunkt2, z2);
    drehen(fern[size_t(i)], p->tPunkt1, z1);
    p->lMerkmal1 = p->lMerkmal2 = 1;
  }
  tPolyElement* el = pPolyElementZeiger(*ne, e);
  if (!el) {
    kq_message("Chyba!", 0, 0, quelle, __LINE__);
    *err = 1;
    return;
  }
  el->lTyp = BALKEN_SPARREN;
  el->lForm = 3;
  el->lErsterPunkt = erster;
  el->lAnzahlPunkte = 5;
  el->lVerweis = -1;
  GeoMatEinheit(&el->tTrans);
  *nk += 5;
  // Both counts rise only once the points and the element exist; after a failure the caller's
  // counts are unchanged.
  ++*ne;
  double a[3];
  b.anfang(a);
  // Puts back the slope taken out of the corners and turns the member into its plan direction. The
  // shift must come last, or the rotation would swing the start point around the origin.
  TransformationDrehen(90, -s, b.fRichtung(), el);
  TransformationVerschieben(a[0], a[1], a[2], el);
}

// Builds the half between the centre plane and one outer side: k = 0 spans -w/2 to 0, k = 1 spans
// 0 to w/2. The centre profile is the second one for k = 0 and the first for k = 1, so z2 is below
// z1 in both halves.
void GratsparrenHaelfte(const DACH_Balken& b, int k, int32_t* nk, tPolyKoor** kp, int32_t* ne,
                        tPolyElement** e, int32_t* err) {
  const double c = std::cos(rad(b.fNeigung()));
  // An angle of 0 would make the drop of the upper edge unbounded. Such a half is left out without
  // setting *err, and the other half is still built.
  if (std::fabs(c) < eps() || std::fabs(b.f(19 + k)) < 1e-6) return;
  const auto erste = gratProfil(b, k, k == 1, +1);
  const auto zweite = gratProfil(b, k, k == 0, -1);
  if (!erste || !zweite) return;
  const double w2 = b.fBreite() / 2;
  if (k == 0)
    profilElement(b, *erste, -w2, *zweite, 0, "HlzGKSpa", nk, kp, ne, e, err);
  else
    profilElement(b, *erste, 0, *zweite, w2, "HlzGKSpa", nk, kp, ne, e, err);
}

// Rotation first, then the shift to the start point a; dz is added to the height after turning, so
// it acts plumb and not square to the member.
void platzieren(tPolyElement* el, double ax, double ay, double az, const double* a, double dz) {
  TransformationDrehen(ax, ay, az, el);
  TransformationVerschieben(a[0], a[1], a[2] + dz, el);
}

}  // namespace

extern "C" {

void WechselKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                    int32_t* err) {
  tPolyElement* el = pPolyElementQuaderUnten(35, b.fBreite(), b.fHoehe(), b.fLaenge(), b.f(17),
                                             b.f(15), b.f(18), b.f(16), ne, e, nk, k);
  if (!el) {
    *err = 1;
    return;
  }
  double a[3];
  b.anfang(a);
  platzieren(el, b.fDrehung(), -b.fNeigung(), b.fRichtung(), a, 0);
}

void GratsparrenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                        int32_t* err) {
  GratsparrenHaelfte(b, 0, nk, k, ne, e, err);
  // The second half is a separate element that meets the first in the centre plane; it is skipped
  // once the first has failed.
  if (!*err) GratsparrenHaelfte(b, 1, nk, k, ne, e, err);
}

void KehlbohleKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                      int32_t* err) {
  const double f = b.f(15), w = b.fBreite(), h = b.fHoehe();
  // The cross-section is moved sideways by f: with f = 2 and a width of 20 it reaches from 2 to
  // 22. Only four corners are passed on.
  double x[5] = {f, f + w, f + w, f}, y[5] = {0, 0, h, h};
  tPolyElement* el = pPolyElementPrisma(41, 4, x, y, b.fLaenge(), 0, b.f(16), 0, b.f(17), ne, e,
                                        nk, k);
  if (!el) {
    *err = 1;
    return;
  }
  double a[3];
  b.anfang(a);
  platzieren(el, b.fDrehung(), -b.fNeigung(), b.fRichtung(), a, h / 2);
}

void KehlbalkenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                       int32_t* err) {
  tPolyElement* el = pPolyElementQuader(39, b.fBreite(), b.fHoehe(), b.fLaenge(), b.f(15), 0,
                                        b.f(16), 0, ne, e, nk, k);
  if (!el) {
    *err = 1;
    return;
  }
  double a[3];
  b.anfang(a);
  // No lift, unlike the purlin: the laying code has already put the start half a beam height below
  // the laying height.
  platzieren(el, 0, 0, b.fRichtung(), a, 0);
}

void SparrenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                    int32_t* err) {
  const double s = b.fNeigung(), L = b.fLaenge(), w = b.fBreite();
  const double c = std::cos(rad(s));
  if (std::fabs(c) < eps()) return;
  const double a0 = versatz(b.fSchnittAnfang(), w), a1 = versatz(b.fSchnittEnde(), w);
  // Too short for its own cuts, the rafter gets no element and no error. At 60 degrees with square
  // ends and a foot cut 5 deep in plan, the limit is 5 / 0.5 + 0.1 = 10.1. The timber list then
  // finds no extent and passes over the member.
  if (L < (std::fabs(a0) + std::fabs(a1) +
           std::fabs(std::cos(rad(b.fFussWinkel())) * b.fFussTiefe())) /
                  std::fabs(c) +
              0.1)
    return;
  bool kurzMinus = false, kurzPlus = false;
  auto minus = sparrenProfil(b, -a0, -a1, kurzMinus);
  auto plus = sparrenProfil(b, a0, a1, kurzPlus);
  // If only one side came out short, corners 2 and 3 would mean different things on the two sides
  // and the faces between them would twist. Both are rebuilt in the short shape.
  if (kurzMinus != kurzPlus) {
    kurzMinus = kurzPlus = true;
    minus = sparrenProfil(b, -a0, -a1, kurzMinus);
    plus = sparrenProfil(b, a0, a1, kurzPlus);
  }
  if (!minus || !plus) return;
  profilElement(b, *minus, -w / 2, *plus, w / 2, "HlzKoSpa", nk, k, ne, e, err);
}

void PfettenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                    int32_t* err) {
  tPolyElement* el =
      pPolyElementQuader(35, b.fBreite(), b.fHoehe(), b.fLaenge(), 0, 0, 0, 0, ne, e, nk, k);
  if (!el) {
    *err = 1;
    return;
  }
  double a[3];
  b.anfang(a);
  // Raised by half its height, so the stored start lies at the underside of the purlin and not on
  // its axis.
  platzieren(el, 0, -b.fNeigung(), b.fRichtung(), a, b.fHoehe() / 2);
}

// The return value only tells whether the kind is known. It is 1 even when a builder made no
// element or failed, so callers have to look at *err and the element count.
int32_t BalkenKoerperErzeugen(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne,
                              tPolyElement** e, int32_t* err) {
  switch (b.lArt()) {
#ifdef ROOFGEN_OLDER
    // Trimmers and fillers are built as rafters, purlins with their heads.
    case BALKEN_WECHSEL:
    case BALKEN_FUELLHOLZ: SparrenKoerper(b, nk, k, ne, e, err); return 1;
    case BALKEN_FIRSTPFETTE:
    case BALKEN_FUSSPFETTE:
    case BALKEN_MITTELPFETTE: PfettenKoerperErzeugen(b, nk, k, ne, e, err); return 1;
#else
    case BALKEN_WECHSEL:
    case BALKEN_FUELLHOLZ: WechselKoerper(b, nk, k, ne, e, err); return 1;
    case BALKEN_FIRSTPFETTE:
    case BALKEN_FUSSPFETTE:
    case BALKEN_MITTELPFETTE: PfettenKoerper(b, nk, k, ne, e, err); return 1;
#endif
    case BALKEN_GRATSPARREN:
    case BALKEN_KEHLSPARREN:
    case BALKEN_VERFALLGRAT: GratsparrenKoerper(b, nk, k, ne, e, err); return 1;
    case BALKEN_KEHLBOHLE: KehlbohleKoerper(b, nk, k, ne, e, err); return 1;
    case BALKEN_KEHLBALKEN: KehlbalkenKoerper(b, nk, k, ne, e, err); return 1;
    case BALKEN_SPARREN: SparrenKoerper(b, nk, k, ne, e, err); return 1;
    default: return 0;
  }
}

// Gives the 1-based place in the table, or 0 for a kind the timber list leaves out. The order must
// match the name table of the list: 36 is the eighth entry and so takes the eighth name.
int32_t lHolzlistenArt(int32_t art) {
  static const int32_t kArten[] = {31, 42, 43, 29, 40, 30, 41, 36, 37, 35, 39};
  for (int32_t i = 0; i < 11; ++i)
    if (kArten[i] == art) return i + 1;
  return 0;
}

}  // extern "C"
