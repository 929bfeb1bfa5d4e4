// The union of plan outlines through Clipper (integer coordinates in steps of
// 0.01 mm), for the outline of a contour joined with further outlines.
#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "tessel.h"

namespace {

constexpr double kSchritt = 1000.0;  // integer steps per cm

// Rounds each coordinate to the nearest step, so 12.3456 cm becomes 12346 and comes back as
// 12.346; corners closer than that can fall together. Heights are not carried along.
ClipperLib::Path pfad(const tPolyListe* l) {
  ClipperLib::Path p;
  for (int32_t i = 0; i < l->lAnzahl; ++i)
    p.emplace_back(ClipperLib::cInt(std::llround(l->pPunkte[i].dX * kSchritt)),
                   ClipperLib::cInt(std::llround(l->pPunkte[i].dY * kSchritt)));
  return p;
}

}  // namespace

// The inputs are copied into Clipper before out is released, so out may be the contour itself.
// Every refusal before that release leaves out as it was.
extern "C" int32_t bPolygoneVereinigen(tPolyListe* kontur, int32_t n, tPolyListe** umrisse,
                                       tPolyListe* out, double toleranz) try {
  if (!kontur || !out || kontur->lAnzahl < 3 || !kontur->pPunkte || n < 0) {
    kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, "DachTessel", __LINE__);
    return 0;
  }
  ClipperLib::Clipper c;
  c.AddPath(pfad(kontur), ClipperLib::ptSubject, true);
  // Null outlines and those with fewer than three corners are passed over, not refused; with n = 0
  // the contour alone is cleaned and returned.
  for (int32_t i = 0; i < n; ++i)
    if (umrisse[i] && umrisse[i]->lAnzahl >= 3 && umrisse[i]->pPunkte)
      c.AddPath(pfad(umrisse[i]), ClipperLib::ptClip, true);
  ClipperLib::Paths ergebnis;
  if (!c.Execute(ClipperLib::ctUnion, ergebnis, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
    return 0;
  // One outline without holes, else no answer.
  if (ergebnis.size() != 1) return 0;
  ClipperLib::Path& p = ergebnis[0];
  // Orientation is true for a counter-clockwise path with y pointing up, so the result runs that
  // way whatever the inputs did.
  if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
  std::vector<double> x, y;
  for (const ClipperLib::IntPoint& q : p) {
    x.push_back(double(q.X) / kSchritt);
    y.push_back(double(q.Y) / kSchritt);
  }
  int32_t m = int32_t(x.size());
  // m goes in as the corner count and may come back smaller, hence the second check for three
  // corners.
  PolygonBereinigen2D(x.data(), y.data(), &m, toleranz > 0 ? toleranz : 1e-6);
  if (m < 3) return 0;
  PolyListeFreigeben(out);
  if (!bPolyListeAnlegen(m, out)) {
    kq_message("Chyba!", 0, 0, "DachTessel", __LINE__);
    return 0;
  }
  for (int32_t i = 0; i < m; ++i) {
    out->pPunkte[i].dX = x[size_t(i)];
    out->pPunkte[i].dY = y[size_t(i)];
  }
  return 1;
} catch (...) {
  return 0;
}
