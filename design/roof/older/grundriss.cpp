// Roof face look-ups in the plan, and the ground-plan body below the roof
// with the marker of the current side and the x-y axis symbol.
#include "grundriss.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"

namespace {

// Radians to degrees, the reverse of the constant of this name in form_setup.cpp;
// TransformationDrehen is given degrees.
constexpr double kGrad = 180.0 / std::numbers::pi;


tPolyElement* Prisma(int32_t typ, std::vector<double> x, std::vector<double> y, double laenge,
                     int32_t* en, tPolyElement** e, int32_t* kn, tPolyKoor** k) {
  return pPolyElementPrisma(typ, int32_t(x.size()), x.data(), y.data(), laenge, 0, 0, 0, 0, en, e, kn, k);
}

}  // namespace

extern "C" {

int32_t bPunktAufDachflaecheSenkrecht(const double* p, int32_t flaeche, DACH_Struktur* d, double* aus) {
  int32_t err = 1;
  const Dachflaeche* f = bDachGueltig(d) ? pDachFlaechenZeiger(flaeche, d, &err) : nullptr;
  if (err || !f || f->AnzahlKanten < 1) return 0;
  const Dachkante* k = pDachKantenZeiger(f->ErsteKante, d, &err);
  if (err || !k) return 0;
  const Dachpunkt* o = pDachPunktZeiger(k->Anfang, d, &err);
  if (err || !o) return 0;
  // A vertical line through p; its two heights only give the direction. Any point of the face
  // fixes the plane together with the normal, so the start of the first edge will do. Whether p
  // lies within the face's outline is not tested here.
  const double a[3] = {p[0], p[1], 0}, b[3] = {p[0], p[1], 100}, q[3] = {o->X, o->Y, o->Z};
  return bGeradeEbeneSchnittpunkt(a, b, q, f->Normale, aus) ? 1 : 0;
}

int32_t lDachflaecheZuPunkt(double x, double y, DACH_Struktur* d) {
  if (!bDachGueltig(d) || !d->Eindeckung) return -1;
  const double p[2] = {x, y};
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i) {
    tPolyListe l{};
    int32_t err = 0;
    DachFlaecheAlsPolyListe(i, d, &l, &err);
    // Kept in a variable so that the list is released before either way on. On an edge shared by
    // two faces the lower number wins.
    const bool drin = bPunktInOderAufPoly(p, &l, 1e-6) == 1;
    PolyListeFreigeben(&l);
    if (drin) return i;
  }
  return -1;
}

tPolyElement* pPfeilElement(int32_t typ, double a, double w, double t, double h, double b, int32_t* en,
                            tPolyElement** e, int32_t* kn, tPolyKoor** k) {
  // The outline runs up one side of the shaft, round the head and down the other. With a 140, w
  // 20, h 60 and b 60 the shaft ends at 140 and the tip is at 200.
  tPolyElement* p = Prisma(typ, {-w / 2, -w / 2, -b / 2, 0, b / 2, w / 2, w / 2}, {0, a, a, a + h, a, a, 0}, t,
                           en, e, kn, k);
  if (p) TransformationDrehen(0, 90, 0, p);
  return p;
}

tPolyElement* pBuchstabenElement(int32_t typ, char buchstabe, double W, double H, double t, double S,
                                 int32_t* en, tPolyElement** e, int32_t* kn, tPolyKoor** k) {
  // The corners are laid out round the origin. W = H = 60 and S = 15 give p = 30 and q = -30, so
  // the X starts (30, -30), (15, -30), (0, -7.5); S is the stroke's width along x. The Y keeps the
  // whole diagonal from (30, -30) to (-30, 30) and adds one arm to (30, 30).
  const double p = W / 2, q = -H / 2;
  tPolyElement* el =
      buchstabe == 'X' || buchstabe == 'x'
          ? Prisma(typ, {p, p - S, 0, S - p, -p, -S / 2, -p, S - p, 0, p - S, p, S / 2},
                   {q, q, -S / 2, q, q, 0, -q, -q, S / 2, -q, -q, 0}, t, en, e, kn, k)
          : Prisma(typ, {p, p - S, -p, S - p, 0, p - S, p, S / 2}, {q, q, -q, -q, S / 2, -q, -q, 0}, t, en, e,
                   kn, k);
  if (el) TransformationDrehen(0, 90, 90, el);
  return el;
}

void GrundrissKoerperErzeugen(double D, double z, DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en,
                              tPolyElement** e, int32_t* err) {
  const int32_t n = bDachGueltig(d) && d->Konturseiten ? d->AnzahlKonturseiten : 0;
  if (n < 3) {
    *err = 1;
    return;
  }
  std::vector<double> x(size_t(n) + 1), y(size_t(n) + 1);
  double minX = 1e30, minY = 1e30;
  for (int32_t i = 0; i < n; ++i) {
    x[size_t(i)] = d->Konturseiten[i].X;
    y[size_t(i)] = d->Konturseiten[i].Y;
    minX = std::min(minX, x[size_t(i)]);
    minY = std::min(minY, y[size_t(i)]);
  }
  // The body: the plan extruded downwards by D, its top at z.
  tPolyElement* body = pPolyElementPrisma(51, n, x.data(), y.data(), D, 0, 0, 0, 0, en, e, kn, k);
  if (!body) {
    *err = 1;
    return;
  }
  TransformationDrehen(0, 0, -90, body);
  TransformationDrehen(-90, 0, 0, body);
  TransformationVerschieben(0, 0, z, body);
  // A thin slab on the wall line of the current side.
  const int32_t s = std::clamp(d->AktiveKonturseite, 0, n - 1);
  const Konturseite& P = d->Konturseiten[s];
  const Konturseite& Q = d->Konturseiten[(s + 1) % n];
  const double l = std::hypot(Q.X - P.X, Q.Y - P.Y);
  // A wall without length gives no direction for the slab; the routine ends with the body alone
  // and err untouched.
  if (l < dGeoEpsilon()) return;
  tPolyElement* marke = pPolyElementQuader(52, 2.0, D, l, 0, 0, 0, 0, en, e, kn, k);
  if (!marke) {
    *err = 1;
    return;
  }
  // Half the slab's thickness of 2, shifted while the slab is still unturned, so that the shift
  // ends up across the wall whatever its direction.
  TransformationVerschieben(0, -1, 0, marke);
  TransformationDrehen(0, 0, std::atan2(Q.Y - P.Y, Q.X - P.X) * kGrad, marke);
  TransformationVerschieben(P.X, P.Y, -D / 2, marke);
  // The axis symbol off the plan's lower left corner.
  const double O[3] = {minX - 150, minY - 150, -D};
  tPolyElement* pfeil1 = pPfeilElement(51, 140, 20, 10, 60, 60, en, e, kn, k);
  if (!pfeil1) {
    *err = 1;
    return;
  }
  TransformationVerschieben(O[0], O[1], O[2], pfeil1);
  tPolyElement* pfeil2 = pPfeilElement(51, 140, 20, 10, 60, 60, en, e, kn, k);
  if (!pfeil2) {
    *err = 1;
    return;
  }
  // Turned before it is moved, so that its foot stays on the corner both arrows share.
  TransformationDrehen(0, 0, 90, pfeil2);
  TransformationVerschieben(O[0], O[1], O[2], pfeil2);
  tPolyElement* bx = pBuchstabenElement(51, 'X', 60, 60, 10, 15, en, e, kn, k);
  if (!bx) {
    *err = 1;
    return;
  }
  // An arrow is 140 + 60 = 200 long, so a letter centred at 250 sits 50 beyond that length.
  TransformationVerschieben(O[0] + 250, O[1], O[2], bx);
  tPolyElement* by = pBuchstabenElement(51, 'Y', 60, 60, 10, 15, en, e, kn, k);
  if (!by) {
    *err = 1;
    return;
  }
  TransformationVerschieben(O[0], O[1] + 250, O[2], by);
}

}  // extern "C"
