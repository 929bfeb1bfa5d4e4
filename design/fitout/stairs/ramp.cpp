// The ramp: a sloped body plate with its covering and optional side walls in
// place of railings, rising in +x, its ends skewed by an angle.
#include <algorithm>
#include <cmath>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Fills a record with the ramp's defaults and builds the ramp from it as up to four prisms: body
// plate, covering, right wall and left wall. Measures are read from the record by byte offset.
// Each part is first built in a simple position of its own, then turned and shifted into place, so
// the builders and the transformations in Rampe3D have to agree on axes and angles. The first part
// that fails ends the build with an error.
double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }

void Fehler(int32_t* error, int32_t line) {
  kq_message("Chyba!", 0, 0, "Tg_rampe", line);
  *error = 1;
}

}  // namespace

int32_t RampeVorgaben(TREPPE* t) {
  const struct {
    int32_t off;
    double v;
  } kWerte[] = {{192, 0},   {208, 12},  {216, 4},  {224, 500}, {232, 300},
                {248, 24},  {256, 320}, {264, 10}, {280, 24},  {288, 320},
                {296, 10},  {304, 260}, {312, 0},  {320, 0}};
  // Clearing comes before the slots are written, so that no value of an earlier kind remains in
  // bArt.
  std::fill(t->bArt, t->bArt + sizeof t->bArt, uint8_t{0});
  for (const auto& w : kWerte) TreppeSlotSetzen(t, w.off, w.v);
  t->dLaufbreite = 300;
  return 1;
}

tPolyElement* RampenPlatteAnlegen(int32_t code, double L, double w, double t, double slope,
                                  double skew, int32_t* elemCount, tPolyElement** elems,
                                  int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  // The far long side is shifted in x to skew both ends alike: 45 degrees at w = 300 shifts it by
  // -300. Skews up to 0.0001 degrees count as none.
  const double o = std::fabs(skew) > 0.0001 ? -std::tan(skew * kGrad) * w : 0;
  const double e = std::tan(slope * kGrad) * L;
  double oben[4][3] = {{0, 0, 0}, {L, 0, e}, {L + o, w, e}, {o, w, 0}}, unten[4][3];
  // Laid flat: the builder tilts the plate back onto the slope.
  tGeoTrans m;
  GeoMatDrehungY(std::cos(-slope * kGrad), std::sin(-slope * kGrad), &m);
  for (int i = 0; i < 4; ++i) {
    // The lower corner is copied before the next lines turn the upper one in place. The thickness
    // t is taken plumb here, before the turn, which is why Rampe3D passes it divided by the cosine
    // of the slope.
    unten[i][0] = oben[i][0];
    unten[i][1] = oben[i][1];
    unten[i][2] = oben[i][2] - t;
    GeoPunktTransformieren(oben[i], &m, oben[i]);
    GeoPunktTransformieren(unten[i], &m, unten[i]);
  }
  tPolyElement* el =
      SlapKantenPrismaAnlegen(code, 4, oben, unten, elemCount, elems, koorCount, koor, error);
  if (el) el->lVerweis = -1;
  return el;
}

tPolyElement* RampenWandAnlegen(int32_t code, int32_t shape, double L, double H, double h,
                                double T, double skew, int32_t* elemCount, tPolyElement** elems,
                                int32_t* koorCount, tPolyKoor** koor, int32_t* error) {
  const double s = std::fabs(skew) > 0.0001 ? -std::tan(skew * kGrad) * T / 2 : 0;
  // For shape 0 the top is level. If it is no higher than the rise, it meets the slope at X = L *
  // h / H and the wall is a triangle: L = 500, H = 260, h = 130 gives X = 250. Testing H first
  // also keeps the division from meeting zero.
  const bool dreieck = shape == 0 && std::fabs(H) >= 0.001 && h <= H + 0.01;
  const double X = dreieck ? L * h / H : L;
  // The wall is drawn upright in x and y with its thickness in z. Shapes other than 0 have a top
  // parallel to the slope. A triangle uses the first three points only.
  double u[4][2] = {{0, 0}, {0, h}, {X, shape == 0 ? h : h + H}, {X, H}};
  const int32_t n = dreieck ? 3 : 4;
  double a[4][3], b[4][3];
  for (int32_t i = 0; i < n; ++i) {
    a[i][0] = u[i][0] - s;
    a[i][1] = u[i][1];
    a[i][2] = T / 2;
    b[i][0] = u[i][0] + s;
    b[i][1] = u[i][1];
    b[i][2] = -T / 2;
  }
  tPolyElement* el =
      SlapKantenPrismaAnlegen(code, n, a, b, elemCount, elems, koorCount, koor, error);
  if (el) el->lVerweis = -1;
  return el;
}

void Rampe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
             tPolyKoor** koor, int32_t* error) {
  *error = 0;
  if (!t) {
    Fehler(error, __LINE__);
    return;
  }
  const double L = S(t, 224), B = S(t, 232), H = S(t, 304), k = S(t, 192);
  // A ramp without length or width builds nothing and is not an error.
  if (L < 0.01 || B < 0.01) return;
  // Runs before dGesamtbreite is read for the body plate.
  TreppenBreitenAbgleichen(t);
  const double alpha = std::atan2(H, L) / kGrad, ca = std::cos(alpha * kGrad);
  // Slot thicknesses are square to the slope, the builder wants them plumb. With L = 500 and H =
  // 260 the cosine is about 0.887, so 12 becomes about 13.5.
  const double tb = S(t, 208) / ca, tc = S(t, 216) / ca, tk = std::tan(k * kGrad);
  const bool rechts = t->GelaenderRechts.lArt == 2, links = t->GelaenderLinks.lArt == 2;
  if (S(t, 208) > 0.1) {
    tPolyElement* e = RampenPlatteAnlegen(123, L, t->dGesamtbreite, tb, alpha, k, elemCount,
                                          elems, koorCount, koor, error);
    if (!e) return Fehler(error, __LINE__);
    TransformationDrehen(0, -alpha, 0, e);
    // With a right wall the body starts further out in -y, by 34 for the defaults 10 and 24. The x
    // shift of -tk * y0 keeps its skewed end in line with that of the covering.
    const double y0 = rechts ? -(S(t, 296) + S(t, 280)) : 0;
    TransformationVerschieben(-tk * y0, y0, t->dNiveauAntritt - tc, e);
  }
  if (S(t, 216) > 0.1) {
    tPolyElement* e =
        RampenPlatteAnlegen(124, L, B, tc, alpha, k, elemCount, elems, koorCount, koor, error);
    if (!e) return Fehler(error, __LINE__);
    TransformationDrehen(0, -alpha, 0, e);
    TransformationVerschieben(0, 0, t->dNiveauAntritt, e);
  }
  // The right wall lies outside y = 0 and the left one outside y = B; y is the middle of the
  // wall's thickness.
  struct Wand {
    bool da;
    int32_t code, shape;
    double T, h, y;
  } waende[2] = {{rechts, 126, static_cast<int32_t>(S(t, 320)), S(t, 280), S(t, 288),
                  -S(t, 280) / 2},
                 {links, 125, static_cast<int32_t>(S(t, 312)), S(t, 248), S(t, 256),
                  S(t, 248) / 2 + B}};
  for (const Wand& w : waende) {
    if (!w.da || w.T <= 0.01 || w.h <= 0.01) continue;
    // The wall is lowered by tc below, so tc is added to its height to leave the top where h puts
    // it.
    tPolyElement* e = RampenWandAnlegen(w.code, w.shape, L, H, w.h + tc, w.T, k, elemCount,
                                        elems, koorCount, koor, error);
    if (!e) return Fehler(error, __LINE__);
    // Turns the wall from its drawing plane so that its height points up.
    TransformationDrehen(90, 0, 0, e);
    TransformationVerschieben(-tk * w.y, w.y, -tc, e);
  }
}

}  // namespace fitout
