// Openings: the plan outline a stair cuts into the slab above it, the two
// outlines a construction window cuts into the faces of its wall, and the
// window's four plan reference points.
#include <cmath>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "treppe.h"
#include "../stairs/polyspiral.h"
#include "../windows/window_intern.h"
#include "../stairmaker/kg_modell.h"

namespace fitout {
namespace {

// Corner counts read from a record are bounded: a damaged record gives an
// empty outline rather than a huge allocation.
constexpr int32_t kMaxEcken = 4096;

// Clears all three fields before any check, so a false return leaves a valid empty outline. Points
// already held by o are not freed here. One zeroed point more than n is allocated, and lAnzahl is
// set last, once the memory exists.
bool Anlegen(OEFFNUNG* o, int32_t n) {
  o->lAnzahl = 0;
  o->fTiefe = 0;
  o->pPunkte = nullptr;
  if (n <= 0 || n > kMaxEcken) return false;
  o->pPunkte = static_cast<OEFFNUNG_PUNKT*>(
      heap_calloc(static_cast<size_t>(n) + 1, sizeof(OEFFNUNG_PUNKT)));
  if (!o->pPunkte) return false;
  o->lAnzahl = n;
  return true;
}

// Narrows the double results to float and does no range check: i must stay below the count given
// to Anlegen.
void Setze(OEFFNUNG* o, int32_t i, double x, double y, int32_t mark = 0) {
  o->pPunkte[i].x = static_cast<float>(x);
  o->pPunkte[i].y = static_cast<float>(y);
  o->pPunkte[i].lMarke = mark;
}

// The catalogue stair fills its own opening from its model; the polygonal
// stair's comes from its stair object.
void KgOeffnung(const TREPPE* t, OEFFNUNG* o) {
  // The model's load rewrites two bytes of its record: a copy takes them.
  TREPPE copy = *t;
  // Room for 30 x/y pairs. The limit passed below is capped at 30 to match, and Eckenzahl
  // allocates 30 corners for this type.
  float xy[60];
  const int32_t n = ::fitout::KgOeffnung(&copy, xy, o->lAnzahl < 30 ? o->lAnzahl : 30);
  for (int32_t i = 0; i < n; ++i) {
    o->pPunkte[i].lMarke = 0;
    o->pPunkte[i].x = xy[2 * i];
    o->pPunkte[i].y = xy[2 * i + 1];
  }
  // The model reports how many corners it really has, so the count shrinks from the 30 allocated.
  // With none, the points are released and the outline becomes empty.
  if (n > 0)
    o->lAnzahl = n;
  else
    EndeOeffnung(o);
}

// Expects an outline allocated with Eckenzahl(t) corners, since the cases write fixed indices up
// to that count. Dimensions are read from the stair record by byte offset through TreppeSlot.
void TreppeFuellen(const TREPPE* t, OEFFNUNG* o) {
  auto d = [t](int32_t off) { return TreppeSlot(t, off); };
  const double d0 = d(0), d32 = d(32), d40 = d(40), d248 = d(248);
  const double L24 = d(616), R24 = d(896), L216 = d(808), R216 = d(1088);
  const bool linksArt2 = t->GelaenderLinks.lArt == 2, rechtsArt2 = t->GelaenderRechts.lArt == 2;
  switch (t->lTreppenart) {
    case 1:
      Setze(o, 0, 0, 0);
      Setze(o, 1, d(200), 0);
      Setze(o, 2, d(200), d40);
      Setze(o, 3, 0, d40);
      break;
    // An L outline measured back from x = d0: P is its extent along x, Q its extent along y, and
    // corner 4 at (c3, c4) is the inner corner. sL and sR are side allowances whose source depends
    // on lBauart.
    case 2: {
      const double a = d(320) - d(328);
      double sL = 0, sR = 0, P = 0, Q = 0;
      if (t->lBauart == 2) {
        sR = std::fmax(a, R24);
        sL = std::fmax(a, L24);
        P = d(296) + d(200) + sR + d32;
        Q = d(304) + d(208) + sR + d32 - d(360);
      } else if (t->lBauart == 3 || t->lBauart == 4) {
        sL = linksArt2 ? (L24 + L216) / 2 : 0;
        sR = rechtsArt2 ? std::fmax(R24, R216) : 0;
        P = (d(264) - 1) * d(280) + d(296) + d32 + sL + sR;
        Q = d(304) + d248 + d(208) + d40;
      }
      const double c3 = d0 - (d32 + d248 + sL + sR), c4 = 2 * d248 + d40;
      Setze(o, 0, d0 - P, 0);
      Setze(o, 1, d0, 0);
      Setze(o, 2, d0, Q);
      Setze(o, 3, c3, Q);
      Setze(o, 4, c3, c4);
      Setze(o, 5, d0 - P, c4);
      break;
    }
    case 3: {
      const double a = d(336) - d(344);
      double sL = 0, sR = 0, P = 0, Q = 0, F = 0;
      const bool bekannt = t->lBauart == 2 || t->lBauart == 3 || t->lBauart == 4;
      if (t->lBauart == 2) {
        sR = std::fmax(a, R24);
        sL = std::fmax(a, L24);
        P = d(296) + d(200) + d(256) + sR;
        Q = d(304) + d(208) + d(256) + sR;
      } else if (bekannt) {
        // s1 lengthens both P and Q, while sL stays 0, so in this branch c4 below can grow by sR
        // but not by s1.
        const double s1 = linksArt2 ? (L24 + L216) / 2 : 0;
        sR = rechtsArt2 ? (R24 + R216) / 2 : 0;
        P = d(296) + d(200) + s1 + sR + d32;
        Q = d(304) + d(208) + s1 + sR + d32;
        sL = 0;
      }
      if (bekannt) F = d(320);
      double c4 = 2 * d248 + d(312) + d(256);
      // The depth of the far edge depends on which extent is longer: d(312) counts when Q exceeds
      // P, otherwise the side allowances take its place.
      if (Q <= P) c4 = 2 * d248 + d(256) + sL + sR;
      Setze(o, 0, d0 - P, 0);
      Setze(o, 1, d0, 0);
      Setze(o, 2, d0, F);
      Setze(o, 3, d0 - Q, F);
      Setze(o, 4, d0 - Q, c4);
      Setze(o, 5, d0 - P, c4);
      break;
    }
    case 4: {
      // An L inside an A by B box, then shifted so that its right edge lies at x = d0. With A =
      // 300, d40 = 100, d248 = 5 and d0 = 250, x3 is 210 and y4 is 110; the shift of 50 puts the
      // corners at x = -50, 250, 250, 160, 160, -50.
      const double A = d(208), B = d(216), x3 = A - (d40 - 2 * d248), y4 = 2 * d248 + d40;
      const double xs[6] = {0, A, A, x3, x3, 0}, ys[6] = {0, 0, B, B, y4, y4};
      for (int i = 0; i < 6; ++i) Setze(o, i, xs[i] - (A - d0), ys[i]);
      break;
    }
    case 5: {
      const double A = d(208), B = d(216), E = d(224), d328 = d(328);
      double xs[8] = {0, A, A, A - E}, ys[8] = {0, 0, B, B};
      int32_t n = 4;
      // Chooses between a rectangle or L and a U of eight corners. Testing d328 <= 20 first keeps
      // a zero out of the division. With A = 300 and d40 = 100, d328 = 150 gives 1.33 and the U;
      // d328 = 100 gives 2 and the simpler shape.
      if (d328 <= 20 || (A - d40) / d328 > 1.5) {
        // When E equals A, corner 3 already lies at x = 0 and the four corners close a rectangle;
        // two more would coincide with existing ones.
        if (std::fabs(A - E) >= 0.0001) {
          xs[4] = A - E;
          ys[4] = E <= A ? d40 : B - d40;
          xs[5] = 0;
          ys[5] = ys[4];
          n = 6;
        }
      } else {
        const double x[4] = {A - E, A - d40, A - d40, 0}, y[4] = {B - d40, B - d40, d40, d40};
        for (int i = 0; i < 4; ++i) {
          xs[4 + i] = x[i];
          ys[4 + i] = y[i];
        }
        n = 8;
      }
      // Eight corners were allocated; the count drops to those in use before they are written.
      o->lAnzahl = n;
      for (int i = 0; i < n; ++i) Setze(o, i, xs[i] - (A - d0), ys[i]);
      break;
    }
    case 6: {
      // Thirteen arc points and the centre make the 14 corners. d(416) trims the start of the arc
      // but not its end: with d(208) = 270, d(216) = 0 and d(416) = 30 the angle runs from -150 in
      // steps of 20 to 90 degrees.
      const double c = d(24) / 2, r = d(376), s = d(216) + d(416) - 180, st = (d(208) - d(416)) / 12;
      for (int k = 0; k <= 12; ++k) {
        const double w = (s + k * st) * std::numbers::pi / 180;
        Setze(o, k, c + r * std::cos(w), c + r * std::sin(w), 1);
      }
      Setze(o, 13, c, c, 0);
      break;
    }
    case 7: {
      // h is the number of segments per arc: 22 corners give h = 10 and 11 points on each arc.
      // Leaving at h < 1 avoids dividing the sweep by zero.
      const int32_t h = o->lAnzahl / 2 - 1;
      if (h < 1) break;
      const double R = d(280), w = d248, sweep = d(288), step = sweep / h;
      for (int32_t k = 0; k <= h; ++k) {
        const double a = (-90 + k * step) * std::numbers::pi / 180;
        Setze(o, k, R * std::cos(a), R * std::sin(a) + R, k > 0 && k < h);
      }
      // The inner arc runs backwards from the end of the sweep, so the outline goes round the ring
      // without crossing itself. Arc ends are real corners and keep mark 0; points between them
      // get 1.
      for (int32_t k = 0; k <= h; ++k) {
        const double a = (sweep - 90 - k * step) * std::numbers::pi / 180;
        Setze(o, h + 1 + k, (R - w) * std::cos(a), (R - w) * std::sin(a) + R, k > 0 && k < h);
      }
      break;
    }
    case 8: {
      // Sideways shift of the far edge for a skewed flight. With 45 degrees and d32 = 100 it is
      // -100, making a parallelogram; angles near zero count as straight.
      const double t8 = std::fabs(d(192)) > 1e-5 ? -std::tan(d(192) * std::numbers::pi / 180) * d32 : 0;
      Setze(o, 0, 0, 0);
      Setze(o, 1, d(224), 0);
      Setze(o, 2, d(224) + t8, d32);
      Setze(o, 3, t8, d32);
      break;
    }
    case 9: PolygonTreppeOeffnung(t, o); break;
    case 10: KgOeffnung(t, o); break;
  }
}

// Sizes the allocation for TreppeFuellen, so both switches must change together. Type 5 reserves
// its largest shape, and type 10 reaches the default.
int32_t Eckenzahl(const TREPPE* t) {
  switch (t->lTreppenart) {
    case 1:
    case 8: return 4;
    case 2:
    case 3:
    case 4: return 6;
    case 5: return 8;
    case 6: return 14;
    case 7: {
      const double v = 2 * (TreppeSlot(t, 256) - 1);
      // The range is tested before the cast because converting an out-of-range double is
      // undefined; a NaN fails both comparisons and yields 0.
      return v >= 0 && v <= kMaxEcken ? static_cast<int32_t>(v) : 0;
    }
    case 9: {
      // Multiplied in 64 bits, so a damaged count cannot overflow before the bound is checked.
      const int64_t v = 3 * static_cast<int64_t>(TreppeSlotInt(t, 192));
      return v >= 0 && v <= kMaxEcken ? static_cast<int32_t>(v) : 0;
    }
    default: return 30;
  }
}

// One outline of a wall face in wall coordinates; the x range grows.
void Wandumriss(const FENSTER_KONSTRUKTION* r, const FENSTER_PUNKTLISTE& u, float depth,
                OEFFNUNG* o, double* lo, double* hi) {
  if (u.lAnzahl <= 0 || !u.pPunkte || !Anlegen(o, u.lAnzahl)) {
    o->lAnzahl = 0;
    return;
  }
  o->fTiefe = depth;
  for (int32_t i = 0; i < u.lAnzahl; ++i) {
    const double x = u.pPunkte[i].x + r->FK_dBezugX;
    Setze(o, i, x, u.pPunkte[i].y + r->FK_dBruestungsHoehe, u.pPunkte[i].flag);
    *lo = std::fmin(*lo, x);
    *hi = std::fmax(*hi, x);
  }
}

// Reflects about x = m: with m = 150, 100 becomes 200. Point order is kept, so the direction of
// travel reverses.
void Spiegeln(OEFFNUNG* o, double m) {
  for (int32_t i = 0; i < o->lAnzahl; ++i)
    o->pPunkte[i].x = static_cast<float>(2 * m - o->pPunkte[i].x);
}

}  // namespace
}  // namespace fitout

using namespace fitout;

extern "C" {

// An unknown type returns 0 and leaves out untouched, whereas an empty outline still returns 1, so
// callers must look at lAnzahl too.
FO_EXPORT int32_t HoleTreppenOeffnung(const void* stair, OEFFNUNG* out) {
  if (!stair || !out) return 0;
  const auto* t = static_cast<const TREPPE*>(stair);
  if (t->lTreppenart < 1 || t->lTreppenart > 10) {
    kq_message("Nezn\xE1m\xFD typ schodi\x9At\xEC!", 0, 0, "Oefflmp", 94);
    return 0;
  }
  if (!Anlegen(out, Eckenzahl(t))) return 1;  // an empty outline
  TreppeFuellen(t, out);
  return 1;
}

// a receives the inner face and b the outer. Their old points are dropped without being freed, so
// a filled outline must go through EndeOeffnung first.
FO_EXPORT int32_t HoleFensterOeffnung(const FENSTER_KONSTRUKTION* r, OEFFNUNG* a, OEFFNUNG* b) {
  if (!a || !b) return 0;
  a->lAnzahl = b->lAnzahl = 0;
  a->pPunkte = b->pPunkte = nullptr;
  if (!r) return 1;
  double lo = 1e30, hi = -1e30;
  Wandumriss(r, r->FK_UmrissAussen, static_cast<float>(r->FK_dAnschlagDickeGenerell), b, &lo, &hi);
  Spiegeln(b, (lo + hi) / 2);
  // lo and hi still hold the outer range, so the inner outline is mirrored about the middle of
  // both ranges together. An inner outline lying within the outer one therefore shares its axis.
  Wandumriss(r, r->FK_UmrissInnen,
             static_cast<float>(r->FK_dWandDicke - r->FK_dAnschlagDickeGenerell), a, &lo, &hi);
  Spiegeln(a, (lo + hi) / 2);
  return 1;
}

// The points are the library's whenever there are any, also where an
// outline was emptied after they were made.
FO_EXPORT void EndeOeffnung(OEFFNUNG* o) {
  if (!o || !o->pPunkte) return;
  heap_free(o->pPunkte);
  o->pPunkte = nullptr;
  o->lAnzahl = 0;
}

// x and y need room for four floats and stay unwritten when the result is 0. Order is two outer
// points, then two inner ones going back, so the four run round the wall section.
FO_EXPORT int32_t HoleFensterBezugspunkte(const FENSTER* w, float* x, float* y) {
  if (!w || !x || !y || w->F_IstFest != 0 || w->F_Typ > 2 || !w->F_pKonstruktion) return 0;
  const FENSTER_KONSTRUKTION* r = w->F_pKonstruktion;
  OEFFNUNG a{}, b{};
  HoleFensterOeffnung(r, &a, &b);
  const double T = r->FK_dWandDicke;
  int32_t ok = 0;
  if (a.lAnzahl > 0 && b.lAnzahl > 0) {
    if (r->FK_Art == FK_ART_ALLGEMEIN || r->FK_Art == FK_ART_TERRA) {
      x[0] = b.pPunkte[0].x;
      x[1] = b.pPunkte[b.lAnzahl - 1].x;
      x[2] = a.pPunkte[a.lAnzahl - 1].x;
      x[3] = a.pPunkte[0].x;
      ok = 1;
    } else if (r->FK_Art == FK_ART_STANDARD) {
      float bl = 1e30f, bh = -1e30f, al = 1e30f, ah = -1e30f;
      for (int32_t i = 0; i < b.lAnzahl; ++i) {
        bl = std::fmin(bl, b.pPunkte[i].x);
        bh = std::fmax(bh, b.pPunkte[i].x);
      }
      for (int32_t i = 0; i < a.lAnzahl; ++i) {
        al = std::fmin(al, a.pPunkte[i].x);
        ah = std::fmax(ah, a.pPunkte[i].x);
      }
      x[0] = bl;
      x[1] = bh;
      x[2] = ah;
      x[3] = al;
      ok = 1;
    }
    if (ok) {
      // Half the wall thickness and centimetres to metres in one factor: T = 30 gives -0.15 on the
      // outer side and 0.15 on the inner.
      y[0] = y[1] = static_cast<float>(-0.005 * T);
      y[2] = y[3] = static_cast<float>(0.005 * T);
      for (int i = 0; i < 4; ++i) x[i] *= 0.01f;
    }
  }
  EndeOeffnung(&a);
  EndeOeffnung(&b);
  return ok;
}

}  // extern "C"
