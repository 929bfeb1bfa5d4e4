// The straight stair: a timber flight (treads housed between two stringers,
// posts, handrail and balusters) or a concrete flight (a stepped body, its
// tread coverings and railings) as polygon elements. The flight rises in +x,
// its width lies along +y, its first riser at x = 0.
#include <cmath>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {

// Rotates an element so that its own x axis points along ax and its y axis along ay; the third row
// is their cross product. The two vectors must be perpendicular and of unit length, or the element
// is distorted. The rotation is multiplied into the element's transform, so the helpers below call
// this before they shift the element into place.
void ElementAchsenSetzen(tPolyElement* e, const double* ax, const double* ay) {
  tGeoTrans m;
  GeoMatEinheit(&m);
  for (int k = 0; k < 3; ++k) {
    m.dR[k] = ax[k];
    m.dR[3 + k] = ay[k];
  }
  m.dR[6] = ax[1] * ay[2] - ax[2] * ay[1];
  m.dR[7] = ax[2] * ay[0] - ax[0] * ay[2];
  m.dR[8] = ax[0] * ay[1] - ax[1] * ay[0];
  GeoMatMultiplizieren(&m, &e->tTrans, &e->tTrans);
}

namespace {

constexpr double kEps = 1e-6;

// The slots of a straight stair as plain values. Lesen leaves r, z1 and alpha at zero; Vorbereiten
// works them out afterwards, so the builders go through Vorbereiten.
struct Werte {
  double H, L, d, b, t, c, W, n, g, o, r, s, e, band1, band2, band3, unten, oben, x;
  double z1, alpha;
};

Werte Lesen(const TREPPE* tr) {
  auto S = [tr](int32_t off) { return TreppeSlot(tr, off); };
  Werte v{};
  v.H = S(192);
  v.L = S(200);
  v.d = S(208);
  v.b = S(216);
  v.t = S(224);
  v.c = S(232);
  v.W = S(240);
  // The count is cut to a whole number here and in GeradeSteigung, so that both use the same
  // number of risers.
  v.n = std::trunc(S(248));
  v.g = S(256);
  v.o = S(264);
  v.s = S(280);
  v.e = S(288);
  v.band1 = S(296);
  v.band2 = S(304);
  v.band3 = S(312);
  v.unten = S(320);
  v.oben = S(328);
  v.x = S(336);
  return v;
}

// The common preparation: false when nothing can be built (error flag set).
bool Vorbereiten(TREPPE* tr, Werte* v, int32_t* error) {
  *error = 1;
  *v = Lesen(tr);
  // Both rejections leave the error at 1. It is also still 1 when the function returns true, so
  // each builder has to clear it once its work is done.
  if (v->g < kEps) return false;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  if (v->n < 1) return false;
  // The rise is derived again from height and count and written back, so the model ends at the
  // right level even if the stored rise was out of date.
  v->r = GeradeSteigung(tr);
  TreppeSlotSetzen(tr, 272, v->r);
  // The walking surface of the first tread. Tread i lies i rises above it.
  v->z1 = v->b + v->r;
  v->alpha = std::atan2(v->r, v->g);
  return true;
}

// Bundles the caller's element and point lists with the error flag. It owns none of them. Each
// helper notes the element count, appends one element, checks it, turns it and moves it, and
// returns false on failure, so a builder can stop at once.
struct Bau {
  int32_t* elemCount;
  tPolyElement** elems;
  int32_t* koorCount;
  tPolyKoor** koor;
  int32_t* error;

  tPolyElement* Letztes() const {
    return *elemCount > 0 ? pSlapPolyElementZeiger(*elemCount - 1, elems) : nullptr;
  }
  // Fails with the message when the builder reported an error or appended
  // nothing it should have.
  tPolyElement* Pruefen(int32_t before, int32_t line) const {
    // The count is compared as well as the flag, because without a new element Letztes would
    // return the previous one and the helper would move a part that is already in place.
    if (*error || *elemCount <= before) {
      kq_message("Chyba!", 0, 0, "tg_g", line);
      *error = 1;
      return nullptr;
    }
    return Letztes();
  }
  // A box along the flight: x from 0 to depth, y from 0 to length, z from
  // -thickness to 0, moved to (x, y, z).
  bool Brett(double depth, double length, double thickness, int32_t code, double x, double y,
             double z) const {
    const int32_t before = *elemCount;
    *error = 0;
    SlapQuaderAnlegen(0, -thickness, length, depth, code, elemCount, elems, koorCount, koor,
                      error);
    tPolyElement* e = Pruefen(before, __LINE__);
    if (!e) return false;
    // The box's length is turned to +y and its depth to -x. It therefore reaches backwards from
    // its origin, which is why the shift adds the depth to x.
    const double ax[3] = {0, 1, 0}, ay[3] = {-1, 0, 0};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(x + depth, y, z, e);
    return true;
  }
  // An upright bar of section depth (along x) by width (along y), from zFoot
  // to zFoot + length, its top cut by the pitch when cut is set.
  bool Pfosten(double depth, double width, double length, double cut, int32_t code, double x,
               double y, double zFoot) const {
    const int32_t before = *elemCount;
    *error = 0;
    SlapBalkenAnlegen(length, depth, width, 0, cut, code, elemCount, elems, koorCount, koor,
                      error);
    tPolyElement* e = Pruefen(before, __LINE__);
    if (!e) return false;
    // The bar's length points upwards and its first section dimension along the flight, so x and y
    // give the position in plan and zFoot the lower end.
    const double ax[3] = {0, 0, 1}, ay[3] = {1, 0, 0};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(x, y, zFoot, e);
    return true;
  }
  // A rail of section height by width rising at alpha from (x, y, z), its
  // ends plumb (cut) or square.
  bool Handlauf(double length, double height, double width, double alpha, bool plumb,
                int32_t code, double x, double y, double z) const {
    const int32_t before = *elemCount;
    *error = 0;
    // Cutting both ends by the pitch angle makes them vertical on the sloping rail, so they meet
    // the faces of upright posts.
    const double cut = plumb ? alpha : 0;
    SlapBalkenAnlegen(length, height, width, cut, cut, code, elemCount, elems, koorCount, koor,
                      error);
    tPolyElement* e = Pruefen(before, __LINE__);
    if (!e) return false;
    const double ax[3] = {std::cos(alpha), 0, std::sin(alpha)},
                 ay[3] = {-std::sin(alpha), 0, std::cos(alpha)};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(x, y, z, e);
    return true;
  }
  // A baluster following the pitch, its foot at (x, y, z).
  bool Stab(int32_t shape, double length, double width, double depth, double alpha, double x,
            double y, double z) const {
    const int32_t before = *elemCount;
    *error = 0;
    // The angle is passed in degrees here, whereas the bar helpers above pass it in radians.
    tPolyElement* e = StabParallelAnlegen(shape, length, depth, width, alpha / kGrad, elemCount,
                                          elems, koorCount, koor, error);
    if (!e || *elemCount <= before) {
      *error = 1;
      return false;
    }
    const double ax[3] = {0, 0, 1}, ay[3] = {1, 0, 0};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(x, y, z, e);
    return true;
  }
  // A concrete prism over the strip from y0 to y1 along the flight, W wide,
  // its top at top, its bottom front at zFront rising at slope; at station x.
  bool Block(double y0, double y1, double W, double top, double zFront, double slope,
             int32_t code, double station) const {
    const int32_t before = *elemCount;
    *error = 0;
    // The outline runs from 0 to -W because the local x axis is turned to -y below. After the turn
    // the prism covers y from 0 to W, and its local y runs along the flight.
    const double px[4] = {0, -W, -W, 0}, py[4] = {y0, y0, y1, y1};
    SlapPolygonPrismaAnlegen(zFront, top, slope, 4, px, py, code, elemCount, elems, koorCount,
                             koor, error);
    tPolyElement* e = Pruefen(before, __LINE__);
    if (!e) return false;
    const double ax[3] = {0, -1, 0}, ay[3] = {1, 0, 0};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(station, 0, 0, e);
    return true;
  }
};

// Moves the elements from index from up to the end of the list sideways. Elements that were in the
// list before stay where they are.
void Verschieben(int32_t from, int32_t* elemCount, tPolyElement** elems, double dy,
                 int32_t* error) {
  for (int32_t i = from; i < *elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, elems);
    if (!e) {
      *error = 1;
      return;
    }
    e->tTrans.dT[1] += dy;
  }
}

}  // namespace

// Resets the whole record first, so lArt and the other fields not set here lose their previous
// values. Whoever wants a railing has to choose its type after this call.
void GeradeGelaenderVorgaben(TREPPE_GELAENDER* g, bool beton) {
  *g = TREPPE_GELAENDER{};
  g->dHoehe = 90;
  g->dHandlaufHoehe = beton ? 1 : 7;
  g->dSeitenmass1 = 6;
  g->fHandlaufDurchmesser = 4.0f;
  g->lStil = 8;
  g->lStabForm = beton ? 2 : 1;
  g->dStabTiefe = beton ? 2 : 3;
  g->dStabBreite = beton ? 2 : 4;
  g->dStabAbstand = 15;
  g->dStabDurchmesser = 3;
  g->dSeitenmass2 = beton ? 3 : 6;
  g->dPfostenTiefe = beton ? 3 : 16;
  g->dEndpfostenBreite = beton ? 3 : 6;
  g->dEndpfostenTiefe = beton ? 3 : 12;
  g->dPfostenZusatz = 0;
  g->dEndpfostenZusatz = beton ? 0 : 5;
  g->dWert160 = 90;
  g->dPfostenHoehe = 90;
  g->fPfostenDurchmesser = 8.0f;
}

// Height less the lower and plus the upper level correction, divided by the whole riser count: 280
// with no corrections and 16 risers gives 17.5. A count below 1 gives 0 instead of a division by
// zero.
double GeradeSteigung(const TREPPE* tr) {
  const double n = std::trunc(TreppeSlot(tr, 248));
  return n >= 1 ? (TreppeSlot(tr, 192) - TreppeSlot(tr, 216) + TreppeSlot(tr, 224)) / n : 0;
}

// Variant 0 sets the timber defaults and 1 the concrete ones; other values return 0 and change
// nothing. Count and going are set to 0, so TreppeBerechnen has to fill them before building.
// Height, run and width are not touched.
int32_t GeradeTreppeVorgaben(TREPPE* tr, int32_t variant) {
  if (variant != 0 && variant != 1) return 0;
  const bool beton = variant == 1;
  const struct {
    int32_t off;
    double holz, beton;
  } kWerte[] = {{208, 4, 4},  {264, 4, 4},   {216, 0, 0},   {224, 0, 0}, {248, 0, 0},
                {256, 0, 0},  {280, 5, 12},  {288, 2, 0.5}, {296, 4, 10}, {304, 4, 0},
                {312, 4, 0},  {320, -4, 0},  {328, 4, 0},   {336, 4, 0}};
  for (const auto& w : kWerte) TreppeSlotSetzen(tr, w.off, beton ? w.beton : w.holz);
  GeradeGelaenderVorgaben(&tr->GelaenderLinks, beton);
  GeradeGelaenderVorgaben(&tr->GelaenderRechts, beton);
  return 1;
}

namespace {

void Holz3D(TREPPE* tr, const Bau& bau) {
  Werte v;
  if (!Vorbereiten(tr, &v, bau.error)) return;
  const double g = v.g, r = v.r, z1 = v.z1, a = v.alpha, ca = std::cos(a), ta = std::tan(a);
  const int32_t n = static_cast<int32_t>(v.n);
  // A flight of n risers has n - 1 treads, since the last riser leads onto the upper floor: 16
  // risers give 15 treads. Each is longer than the clear width by e on both sides, the part housed
  // in the stringers, and o deeper than the going so that it overlaps the next one.
  for (int32_t i = 0; i <= n - 2; ++i)
    if (!bau.Brett(g + v.o, v.W + 2 * v.e, v.d, 1, i * g, -v.e, z1 + i * r)) return;
  // An extra board at the level of the upper floor, built when slot 336 gives it a depth.
  if (v.x > 1e-6 &&
      !bau.Brett(v.x + v.o, v.W + 2 * v.e, v.d, 1, (n - 1) * g, -v.e, z1 + (n - 1) * r))
    return;
  // The right side lies at y = 0 and the left side at y = W; the factor i in the positions below
  // switches between them.
  for (int32_t i = 0; i < 2; ++i) {
    const TREPPE_GELAENDER& gl = i == 0 ? tr->GelaenderRechts : tr->GelaenderLinks;
    const bool gelaender = gl.lArt == 2;
    double unten = v.unten, oben = v.oben;
    if (gelaender) {
      // The posts stand at the ends of the stringer, so their depths are taken off its overhangs.
      // Without this, stringer and posts would overlap.
      unten -= gl.dPfostenTiefe;
      oben -= gl.dEndpfostenTiefe;
    }
    const int32_t before = *bau.elemCount;
    *bau.error = 0;
    SlapWangeAnlegen(n - 1, g, v.o, r, z1, v.s, v.band1, v.band2, unten, oben, bau.elemCount,
                     bau.elems, bau.koorCount, bau.koor, bau.error);
    tPolyElement* w = bau.Pruefen(before, __LINE__);
    if (!w) return;
    // The stringer is created for the right side. The left one is moved by the clear width plus
    // one stringer thickness, which puts it beyond the other edge of the treads.
    if (i == 1) TransformationVerschieben(0, v.s + v.W, 0, w);
    if (!gelaender) continue;
    const double Sw = gl.dSeitenmass2, Sd = gl.dPfostenTiefe;
    const double Hr = gl.dHoehe, tr16 = gl.dHandlaufHoehe;
    // Centres the posts just outside the clear width: with W = 100 and a post width of 6 the right
    // one sits at -3 and the left one at 103.
    const double yPfosten = i * (v.W + Sw) - Sw / 2;
    if (Sd > 1e-6 && gl.lPfostenArt != 4) {
      const double x = Sd / 2 - v.unten;
      // The post stands on z = 0 and ends beneath the handrail: the pitch line at its centre plus
      // the railing height, less the rail's thickness measured vertically, plus the chosen
      // addition.
      const double top = x * ta + z1 + Hr - tr16 / ca + gl.dPfostenZusatz;
      if (!bau.Pfosten(Sd, Sw, top, a, 4, x, yPfosten, 0)) return;
    }
    const double Ed = gl.dEndpfostenTiefe, Ew = gl.dEndpfostenBreite;
    if (Ed > 1e-6 && gl.lEndpfostenArt != 4) {
      // How far the end post reaches below the top level zn. The foot is lowered by V and the
      // length increased by the same V, so the top stays at railing height however deep the post
      // goes.
      const double V = ((v.d / ta + v.o + g) * std::sin(a) + v.band3) / ca +
                       (Ed - v.oben) * ta + v.band2;
      const double zn = z1 + (n - 1) * r;
      if (!bau.Pfosten(Ed, Ew, V + Hr + gl.dEndpfostenZusatz, 0, 4,
                       (n - 1) * g - Ed / 2 + v.oben, yPfosten, zn - V))
        return;
    }
    // The horizontal distance from -v.unten to the front face of the end post, divided by the
    // cosine to give the length along the slope.
    const double laenge = (v.oben - Ed + (n - 1) * g + v.unten) / ca;
    if (!bau.Handlauf(laenge, tr16, gl.dSeitenmass1, a, true, 5, -v.unten, yPfosten,
                      z1 - v.unten * ta + Hr - tr16 / (2 * ca)))
      return;
    if (gl.dStabAbstand > 1e-6) {
      // The number of divisions comes from the rail's sloping length, while the balusters are
      // spread over the horizontal space X between the posts. The loop needs m to be at least 3,
      // so the divisions by m are not reached with zero.
      const double m = std::trunc(laenge / gl.dStabAbstand);
      const double x0 = Sd - v.unten, X = (n - 1) * g - (v.oben - Ed) - x0;
      const double lang = 2 * v.e + Hr - (v.band1 + tr16) / ca;
      for (int32_t k = 1; k <= static_cast<int32_t>(m) - 2 && k < 10000; ++k) {
        // Equal horizontal steps of X / m, with the foot rising by the same step times the
        // tangent, keep the balusters parallel to the stringer.
        const double x = x0 + k * X / m;
        const double z = z1 + v.band1 / ca + x0 * ta - v.e + k * (X / m) * ta;
        if (!bau.Stab(gl.lStabForm, lang, gl.dStabBreite, gl.dStabTiefe, a, x,
                      i * (v.W + v.s) - v.s / 2, z))
          return;
      }
    }
  }
  *bau.error = 0;
}

void BetonKoerper3D(TREPPE* tr, const Bau& bau) {
  Werte v;
  if (!Vorbereiten(tr, &v, bau.error)) return;
  const double g = v.g, r = v.r, a = v.alpha, ca = std::cos(a), ta = std::tan(a);
  const int32_t n = static_cast<int32_t>(v.n);
  // The tops lie lower by the covering thickness d, so that the finished treads reach the same
  // heights as in BetonBelag3D. The depth tief is measured vertically, hence the slab thickness
  // divided by the cosine.
  const double z1 = r + v.b - v.d, tief = r + v.s / ca;
  // The underside: s below the inner corners, z(x) = z1 - tief + x tan a.
  if (n < 2) {
    // A single riser has no flight; only the exit edge below.
    *bau.error = 0;
  }
  const double pz = z1 - tief;
  // If the underside would start below the floor, it is cut off at z = 0 up to the point p where
  // it comes out. With pz = -19 and a tangent of 0.75, p is about 25.3.
  const bool boden = pz < -kEps;
  const double p = boden ? -pz / ta : 0;
  for (int32_t i = 0; i <= n - 2; ++i) {
    const double vorn = i * g, hinten = (i + 1) * g, top = z1 + i * r;
    if (boden && vorn < p - kEps) {
      // A step containing p is built from two blocks, one with a flat bottom up to p and one whose
      // bottom rises from 0 behind it. Steps wholly in front of p need just the flat one.
      const double bis = std::fmin(p, hinten);
      if (!bau.Block(0, bis - vorn, v.W, top, 0, 0, 7, vorn)) return;
      if (p < hinten - kEps && !bau.Block(p - vorn, g, v.W, top, 0, a, 7, vorn)) return;
      continue;
    }
    // The bottom front edge rises by one rise per step while the slope continues inside the block,
    // so the undersides of neighbouring blocks meet in one plane.
    if (!bau.Block(0, g, v.W, top, top - tief, a, 7, vorn)) return;
  }
  if (v.x > 1e-6) {
    const double top = z1 + (n - 1) * r;
    if (!bau.Block(0, v.x, v.W, top, top - tief, a, 1, (n - 1) * g)) return;
  }
  *bau.error = 0;
}

void BetonBelag3D(TREPPE* tr, const Bau& bau) {
  Werte v;
  if (!Vorbereiten(tr, &v, bau.error)) return;
  *bau.error = 0;
  // No covering thickness means there is nothing to lay, which counts as success.
  if (v.d < 1e-6) return;
  const int32_t n = static_cast<int32_t>(v.n);
  for (int32_t i = 0; i <= n - 2; ++i)
    if (!bau.Brett(v.g + v.o, v.W + 2 * v.c, v.d, 9, i * v.g, -v.c, v.b + v.r + i * v.r)) return;
  // The result need not be tested here: the helper leaves the error flag at 0 or 1, and the caller
  // reads that.
  if (v.x > 1e-6)
    bau.Brett(v.x + v.o, v.W + 2 * v.c, v.d, 9, (n - 1) * v.g, -v.c, v.b + v.r + (n - 1) * v.r);
}

void BetonGelaender3D(TREPPE* tr, const Bau& bau) {
  *bau.error = 1;
  if (TreppeSlot(tr, 256) < 1e-6) return;
  // No railing on either side is a success, not an error. The test comes first so that nothing
  // else is prepared.
  if (tr->GelaenderLinks.lArt != 2 && tr->GelaenderRechts.lArt != 2) {
    *bau.error = 0;
    return;
  }
  Werte v;
  if (!Vorbereiten(tr, &v, bau.error)) return;
  const double a = v.alpha, ca = std::cos(a), ta = std::tan(a);
  const int32_t n = static_cast<int32_t>(v.n);
  // Position and level of the last riser, where the sloping rail ends and the end post stands.
  const double Xn = (n - 1) * v.g, Zn = v.z1 + (n - 1) * v.r;
  for (int32_t i = 0; i < 2; ++i) {
    const TREPPE_GELAENDER& gl = i == 0 ? tr->GelaenderRechts : tr->GelaenderLinks;
    if (gl.lArt != 2) continue;
    const double Sw = gl.dSeitenmass2, Sd = gl.dPfostenTiefe, Ew = gl.dEndpfostenBreite,
                 Ed = gl.dEndpfostenTiefe, Hr = gl.dHoehe, tr16 = gl.dHandlaufHoehe,
                 wr = gl.dSeitenmass1;
    // Unlike the timber posts, these stand on the first tread and inside the flight's width. The
    // right post's centre is half its width from y = 0, the left one's the same distance from y =
    // W.
    if (Sd > 1e-6 && Sw > 1e-6 &&
        !bau.Pfosten(Sd, Sw, Hr - tr16 / ca + (Sd / 2) * ta, a, 4, Sd / 2 - v.unten,
                     Sw / 2 + i * (v.W - Sw), v.z1))
      return;
    const double yE = Ew / 2 + i * (v.W - Ew);
    const bool ende = Ed > 1e-6 && Ew > 1e-6;
    // The end post is cut square, so a short level rail piece is placed on top of it below to
    // continue the sloping handrail.
    if (ende && !bau.Pfosten(Ed, Ew, Hr - tr16 / ca + (Ed / 2) * ta, 0, 4, Xn + Ed / 2, yE, Zn))
      return;
    if (!bau.Handlauf(Xn / ca, tr16, wr, a, true, 5, 0, yE, v.z1 + Hr - tr16 / (2 * ca))) return;
    if (ende && !bau.Handlauf(wr, tr16, wr, 0, false, 5, Xn - Ed / 2, yE, Zn + Hr - tr16 / 2))
      return;
    // The lower rail starts behind the start post. Its height is shifted by Sd * ta to stay on the
    // pitch line.
    if (Sw > 1e-6 &&
        !bau.Handlauf((Xn - Sd) / ca, tr16, Sw, a, true, 5, Sd, yE,
                      v.z1 - tr16 / (2 * ca) + v.band1 / ca + Sd * ta))
      return;
    if (gl.dStabAbstand > 1e-6) {
      const double X = Xn - (v.oben - Ed) - (Sd - v.unten);
      // Adding 0.51 rounds to the nearest whole number of gaps: a space of 390 at a spacing of 15
      // gives 26 gaps and 25 balusters. Fewer than two gaps give no balusters, and the test on m
      // also prevents a division by zero.
      const double m = std::trunc(X / gl.dStabAbstand + 0.51);
      const double lang = 2 * v.e + Hr - (v.band1 + tr16) / ca;
      for (int32_t k = 1; m >= 2 && k <= static_cast<int32_t>(m) - 1 && k < 10000; ++k) {
        const double x = Sd - v.unten + k * X / m;
        const double z = v.z1 + v.band1 / ca + (Sd - v.unten) * ta - v.e + k * (X / m) * ta;
        if (!bau.Stab(gl.lStabForm, lang, gl.dStabBreite, gl.dStabTiefe, a, x, yE, z)) return;
      }
    }
  }
  *bau.error = 0;
}

}  // namespace

// Builds the railings alone. The sideways shift by slot 232 that GeradeTreppe3D applies afterwards
// is not done here, so a caller combining both must allow for it.
void GeradeTreppeBetonGelaender3D(TREPPE* tr, int32_t* elemCount, tPolyElement** elems,
                                  int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  const Bau bau{elemCount, elems, koorCount, koor, error};
  BetonGelaender3D(tr, bau);
}

void GeradeTreppe3D(TREPPE* tr, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                    tPolyKoor** koor, int32_t* error) {
  *error = 0;
  // Steps are not computed here. A record without going or rise is refused, so TreppeBerechnen has
  // to come first.
  if (TreppeAuftritt(tr) < kEps || TreppeSteigung(tr) < kEps) {
    *error = 1;
    return;
  }
  if (std::fabs(TreppeSlot(tr, 352)) > 0.0001 || std::fabs(TreppeSlot(tr, 360)) > 0.0001) {
    // Flights with angled ends are built by the straight stair with winders.
    GeradeWendelTreppe3D(tr, elemCount, elems, koorCount, koor, error);
    return;
  }
  const Bau bau{elemCount, elems, koorCount, koor, error};
  // Remembers where this stair's elements begin, since the caller's list may already contain
  // others that must not be shifted.
  const int32_t from = *elemCount;
  switch (tr->lBauart) {
    case 1:
    case 2:
      Holz3D(tr, bau);
      // The right stringer and its handrail extend to negative y. The stair is moved by the wider
      // of slot 280 and the left dSeitenmass1 to bring it back beside the origin.
      if (!*error)
        Verschieben(from, elemCount, elems,
                    std::fmax(TreppeSlot(tr, 280), tr->GelaenderLinks.dSeitenmass1), error);
      return;
    case 3:
    case 4:
      BetonKoerper3D(tr, bau);
      // Body, coverings and railings are built in turn, each if the one before succeeded. After a
      // failure the elements already added remain in the list, unshifted, so the caller must check
      // the error.
      if (!*error) BetonBelag3D(tr, bau);
      if (!*error) BetonGelaender3D(tr, bau);
      // The coverings overhang the body by slot 232 and start at negative y; the shift puts their
      // edge at y = 0.
      if (!*error) Verschieben(from, elemCount, elems, TreppeSlot(tr, 232), error);
      return;
    default:
      kq_message("Nezn\xE1m\xFD typ schodi\x9At\xEC v programu ** treppe_gerade_3d **", 0, 0, "tg_g",
                 __LINE__);
      *error = 1;
      return;
  }
}

}  // namespace fitout
