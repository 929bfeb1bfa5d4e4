// The L and U stairs with landing: two straight flights (each built by the
// straight stair from a temporary record), the second one turned onto the
// landing, and the landing with its stringers, beam, board or slab,
// covering and railing.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Reads a value by its offset in the record. The same offset means different things per stair kind
// (224 is t for a landing stair but the top build-up in a straight record), so an offset is
// meaningful only together with lTreppenart.
double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }
void W(TREPPE* t, int32_t off, double v) { TreppeSlotSetzen(t, off, v); }

// The values of a landing stair; the U kind area holds some of them 16
// bytes further on.
struct Werte {
  bool L, holz;
  double H, d, t, b, t2, c, Wb, k1, k2, g, o, a, r, s, e, band1, band2, band3, A, Z, we;
  // Not read by Lesen: alpha, X0 and h, like r above, stay zero until Laeufe has computed them, so
  // the landing builders have to run after it.
  double alpha, X0, h;
};

// Takes a snapshot of the record. Later changes to the record do not reach it, which is why Laeufe
// updates both when it derives r or raises a.
Werte Lesen(const TREPPE* t) {
  Werte v{};
  v.L = t->lTreppenart == 2;
  v.holz = t->lBauart == 2;
  // The U kind keeps its stairwell in 312 and its width in 320, so its rise sits at 328 and s at
  // 336, where the L kind has them at 312 and 320.
  const int32_t u = v.L ? 0 : 16;  // the U area's shift past its stairwell and width
  v.H = S(t, 192);
  v.d = S(t, 216);
  v.t = S(t, 224);
  v.b = S(t, 232);
  v.t2 = S(t, 240);
  v.c = S(t, 248);
  v.Wb = S(t, 256);
  v.k1 = S(t, 264);
  v.k2 = S(t, 272);
  v.g = S(t, 280);
  v.o = S(t, 288);
  v.a = S(t, 296);
  v.s = S(t, 320 + u);
  v.e = S(t, 328 + u);
  v.band1 = S(t, 336 + u);
  v.band2 = S(t, 344 + u);
  v.band3 = S(t, 352 + u);
  v.A = S(t, 360 + u);
  v.Z = S(t, 368 + u);
  // Slot 312 is the rise in an L record, so reading it there would yield a false stairwell. Zero
  // lets the shared formulas drop the term.
  v.we = v.L ? 0 : S(t, 312);
  return v;
}

// A straight flight record of the landing stair's values.
TREPPE Lauf(const TREPPE* src, const Werte& v, double risers, double height, double bottom,
            double top, double A, double Z, double exitDepth) {
  // Starts from a full copy so that railings and everything not set below carry over. The slots
  // are then filled from v and the arguments, never from the copy, because the straight layout
  // gives the same offsets other meanings.
  TREPPE f = *src;
  f.lTreppenart = 1;
  std::memset(f.bArt, 0, sizeof f.bArt);
  W(&f, 192, height);
  // A flight has one going fewer than risers, as the last riser climbs onto the landing or floor:
  // 8 risers with a going of 30 run 210.
  W(&f, 200, (risers - 1) * v.g);
  W(&f, 208, v.d);
  W(&f, 216, bottom);
  W(&f, 224, top);
  W(&f, 232, v.c);
  W(&f, 240, v.Wb);
  W(&f, 248, risers);
  W(&f, 256, v.g);
  W(&f, 264, v.o);
  W(&f, 272, v.r);
  W(&f, 280, v.s);
  W(&f, 288, v.e);
  W(&f, 296, v.band1);
  W(&f, 304, v.band2);
  W(&f, 312, v.band3);
  W(&f, 320, A);
  W(&f, 328, Z);
  W(&f, 336, exitDepth);
  W(&f, 352, 0);
  W(&f, 360, 0);
  W(&f, 368, (risers - 1) * v.g);
  f.dLaufbreite = v.Wb;
  return f;
}

struct Bau {
  // Pointers to the caller's lists and error flag, so copies of this struct still append to the
  // same stair. Only the placement ox, oy, oz is private to a copy.
  int32_t* elemCount;
  tPolyElement** elems;
  int32_t* koorCount;
  tPolyKoor** koor;
  int32_t* error;
  // The placement every landing part is made under.
  double ox = 0, oy = 0, oz = 0;

  // Lays an element along the plan direction (degrees), its local y to the
  // left, and moves it to (x, y, z) under the placement.
  void Legen(tPolyElement* e, double richtung, double x, double y, double z) const {
    // The element is turned first and shifted afterwards, so x, y, z count along the plan axes and
    // not along the turned element. The turn is the first factor here, whereas Platzieren passes
    // it second; matrix products do not commute, so the two orders must not be swapped.
    const double a = richtung * kGrad;
    tGeoTrans m;
    GeoMatDrehungZ(std::cos(a), -std::sin(a), &m);
    GeoMatMultiplizieren(&m, &e->tTrans, &e->tTrans);
    TransformationVerschieben(ox + x, oy + y, oz + z, e);
  }
  // A box w wide and h high, len long from (x, y) in the direction, its
  // ends mitred in plan (degrees), its centre at height z.
  bool Kiste(int32_t code, double w, double h, double len, double near, double far,
             double richtung, double x, double y, double z, int32_t mark = 0) const {
    tPolyElement* e = pPolyElementQuader(code, w, h, len, 0, near, 0, far, elemCount, elems,
                                         koorCount, koor);
    if (!e) {
      *error = 1;
      return false;
    }
    // The mark tells the sides apart: landing parts taken from the left railing get 1, those from
    // the right railing and the outermost stringer 2, and the rest 0.
    e->lMerkmal1 = mark;
    Legen(e, richtung, x, y, z);
    return true;
  }
  // An upright post side by side, its foot at (x, y, z), its top cut to rise
  // by the pitch towards the plan direction.
  bool Pfosten(int32_t code, double side, double len, double pitch, double richtung, double x,
               double y, double z, int32_t mark) const {
    tPolyElement* e = pPolyElementQuader(code, side, side, len, 0, 0, pitch, 0, elemCount,
                                         elems, koorCount, koor);
    if (!e) {
      *error = 1;
      return false;
    }
    e->lMerkmal1 = mark;
    const double a = richtung * kGrad;
    // Stands the box up: its length axis becomes the vertical, and its local y points to the right
    // of the plan direction. For 90 degrees that is (1, 0, 0), the orientation Stab uses as well.
    const double ax[3] = {0, 0, 1}, ay[3] = {std::sin(a), -std::cos(a), 0};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(ox + x, oy + y, oz + z, e);
    return true;
  }
  // A baluster of the block, upright, its foot at (x, y, z).
  bool Stab(const TREPPE_GELAENDER& g, double len, double x, double y, double z,
            int32_t mark) const {
    int32_t fehler = 0;
    tPolyElement* e = StabParallelAnlegen(g.lStabForm, len, g.dStabTiefe, g.dStabBreite, 0,
                                          elemCount, elems, koorCount, koor, &fehler);
    // Both signs of failure are checked, since the call reports through its result and through a
    // separate flag.
    if (!e || fehler) {
      *error = 1;
      return false;
    }
    e->lMerkmal1 = mark;
    const double ax[3] = {0, 0, 1}, ay[3] = {1, 0, 0};
    ElementAchsenSetzen(e, ax, ay);
    TransformationVerschieben(ox + x, oy + y, oz + z, e);
    return true;
  }
};

// Turns (degrees) and moves everything appended since index from. The caller must note the count
// before building, or elements that already stand in place would be moved again.
void Platzieren(int32_t from, const Bau& bau, double turn, double x, double y, double z) {
  tGeoTrans p;
  GeoMatAusDrehwinkeln(0, 0, turn, x, y, z, &p);
  for (int32_t i = from; i < *bau.elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, bau.elems);
    if (!e) {
      *bau.error = 1;
      return;
    }
    GeoMatMultiplizieren(&e->tTrans, &p, &e->tTrans);
  }
}

// Steps 1 to 4: the rise, both flights and the second one's placement.
bool Laeufe(TREPPE* t, Werte* v, const Bau& bau) {
  // One rise for both flights: a height of 256 over 8 + 8 risers gives 16. The caller has made
  // sure that both counts are at least 1. The result also goes back into the record.
  v->r = v->H / (v->k1 + v->k2);
  W(t, v->L ? 312 : 328, v->r);
  v->alpha = std::atan2(v->r, v->g);
  if (!v->holz) {
    const double versatz = dPodestVersatz(t);
    // The concrete landing may not start closer to the first flight than this minimum. A smaller a
    // is raised in the snapshot and in the record alike, so that both describe the stair that is
    // built.
    if (v->a < versatz) {
      v->a = versatz;
      W(t, 296, versatz);
    }
  }
  const double ca = std::cos(v->alpha), sa = std::sin(v->alpha);
  // Vertical height of the timber stringer. Measures square to the slope are divided by the cosine
  // to become plumb ones. With r 16, g 30 (cosine 30/34), and d, o, band1 and band3 all 4, it is 4
  // + 34 * 16/30 + 8 * 34/30 = 31.2.
  v->h = (v->d * ca + (v->g + v->o) * sa + v->band1 + v->band3) / ca;
  // Plan position where the timber landing's stringers start: 8 risers, going 30 and o 4 give 7 *
  // 30 + 4 = 214.
  v->X0 = (v->k1 - 1) * v->g + v->o;
  const double k1 = v->k1, k2 = v->k2, r = v->r;
  TREPPE f1 = v->holz ? Lauf(t, *v, k1, k1 * r, v->b, v->t, v->A, v->Z, 0)
                      : Lauf(t, *v, k1, k1 * r, v->d, v->d, 0, v->Z, v->a);
  if (v->L && v->holz) {
    f1.GelaenderLinks.dEndpfostenZusatz = (r / v->g) * 6 + r + 2;
    f1.GelaenderRechts.dEndpfostenZusatz = 5;
  } else if (v->L) {
    f1.GelaenderLinks.dEndpfostenTiefe = f1.GelaenderRechts.dEndpfostenTiefe = 0;
  }
  int32_t fehler = 0;
  GeradeTreppe3D(&f1, bau.elemCount, bau.elems, bau.koorCount, bau.koor, &fehler);
  if (fehler) {
    kq_message("N\xE1stup schodi\x9At\xEC nelze vytvo\xF8it!", 0, 0, v->L ? "tg_lp" : "tg_up",
               __LINE__);
    *bau.error = 1;
    return false;
  }
  // The concrete flight has one riser more, sunk into the slab. It is placed at the slab's
  // underside, k1*r - s; adding sb and one rise gives k1*r + d, the top of the covering. With k1*r
  // 128, s 12, r 16 and d 4: 116 + 0 + 16 = 132.
  const double sb = v->s - r + v->d;  // the concrete second flight's floor build-ups
  TREPPE f2;
  // For timber the height and the floor build-up both grow by the amount the placement below sinks
  // the flight, 50 for the L and h for the U. The climb itself stays k2 rises from the landing
  // level k1*r. The two numbers must change together.
  if (v->holz)
    f2 = v->L ? Lauf(t, *v, k2, k2 * r + 50, 50, v->t2, 0, v->Z, v->o)
              : Lauf(t, *v, k2, k2 * r + v->h, v->h, v->t2, 0, v->Z - v->o, 0);
  else
    f2 = Lauf(t, *v, k2 + 1, (k2 + 1) * r, sb, sb, 0, v->Z, 0);
  if (v->L && v->holz) {
    for (TREPPE_GELAENDER* g : {&f2.GelaenderLinks, &f2.GelaenderRechts}) {
      g->dPfostenTiefe = 0;
      g->dEndpfostenZusatz = 5;
    }
  } else if (!v->holz) {
    f2.GelaenderLinks = t->GelaenderLinks;
    f2.GelaenderRechts = t->GelaenderRechts;
    f2.GelaenderLinks.dEndpfostenZusatz = f2.GelaenderRechts.dEndpfostenZusatz = 5;
  }
  // Noted after the first flight is built, so that the turn below takes hold of the second flight
  // alone.
  const int32_t from = *bau.elemCount;
  fehler = 0;
  GeradeTreppe3D(&f2, bau.elemCount, bau.elems, bau.koorCount, bau.koor, &fehler);
  if (fehler) {
    kq_message("V\xFDstup schodi\x9At\xEC nelze vytvo\xF8it!", 0, 0, v->L ? "tg_lp" : "tg_up",
               __LINE__);
    *bau.error = 1;
    return false;
  }
  // Width a stringer adds beside the run, as e of its thickness s is let into the tread side. For
  // the timber U with s 5, e 2, Wb 100 and we 14, the second flight is placed at y = 200 + 12 + 14
  // = 226.
  const double se = v->s - v->e, Wb = v->Wb;
  if (v->L && v->holz)
    Platzieren(from, bau, -90, v->X0 + 2 * se + Wb, 2 * se + Wb, k1 * r - 50);
  else if (v->L)
    Platzieren(from, bau, -90, (k1 - 1) * v->g + v->a + Wb + v->c, Wb + v->c, k1 * r - v->s);
  else if (v->holz)
    Platzieren(from, bau, -180, v->X0, 2 * Wb + 4 * se + v->we, k1 * r - v->h);
  else
    Platzieren(from, bau, 180, (k1 - 1) * v->g + v->a, 2 * (Wb + v->c) + v->we, k1 * r - v->s);
  return *bau.error == 0;
}

// bau comes by value: the origin is moved several times below without affecting the caller, while
// the counts and the error flag stay shared.
void HolzPodest(const TREPPE* t, const Werte& v, Bau bau) {
  const TREPPE_GELAENDER& R = t->GelaenderRechts;
  const TREPPE_GELAENDER& Li = t->GelaenderLinks;
  const double P = R.dSeitenmass2, Q = Li.dEndpfostenBreite, s = v.s, Wb = v.Wb, e = v.e;
  const double mP = std::fmax(P, s), mQ = std::fmax(Q, s), h = v.h;
  const double Hr = R.dHoehe, tr = R.dHandlaufHoehe, wr = R.dSeitenmass1;
  // Centre height that puts the stringer's top edge band1 above the landing level. With h 31.2 and
  // band1 4 the centre lies 11.6 below k1*r.
  const double k1r = v.k1 * v.r, zStringer = k1r + v.band1 - h / 2;
  if (v.L) {
    // The origin is still zero here, so these two stringers take full coordinates. Both centre
    // lines meet at (X0 + Wb + s/2, mP - s/2), where the 45 degree cuts close the corner.
    if (!bau.Kiste(11, s, h, Wb + s / 2, 0, 45, 0, v.X0, mP - s / 2, zStringer)) return;
    if (!bau.Kiste(11, s, h, mQ + s / 2 + Wb, -45, 0, 90, v.X0 + Wb + s / 2, mP - s / 2,
                   zStringer, 2))
      return;
    // From here on the L parts are measured from the landing's start and level, and heights below
    // zero lie under the walking surface.
    bau.ox = v.X0;
    bau.oz = k1r;
    // The beam's centre is half its height of 20 below the board's underside, so the board rests
    // on it.
    if (!bau.Kiste(12, 12, 20, Wb, 0, 0, 0, 0, 2 * mP + Wb - 6, -v.d - 10)) return;
    // The board reaches back by o over the first flight and e deep into both stringers. In y it
    // runs from mP - e to 2 * mP + Wb, flush with the beam's outer edge.
    if (!bau.Kiste(12, mP + Wb + e, v.d, e + Wb + v.o, 0, 0, 0, -v.o,
                   (mP - e + 2 * mP + Wb) / 2, -v.d / 2))
      return;
    if (R.lArt != 2) return;
    const double ca = std::cos(v.alpha);
    if (!bau.Pfosten(4, P, Hr + h, 0, 90, Wb + P / 2, P / 2, -h, 2)) return;
    // This post stands where the second flight sets off, so it is one rise and a sloped allowance
    // longer, and its top is cut to the pitch. alpha is in radians and Pfosten wants degrees,
    // hence the division.
    if (!bau.Pfosten(4, P, (v.band1 - tr) / ca + v.r + Hr + h, v.alpha / kGrad, 90, Wb + P / 2,
                     Wb + 1.5 * P, -h, 2))
      return;
    // The orientation setting outlives the calls, so it must be put back even if a rail fails.
    // That is why the result is kept in ok and tested after the reset.
    PolyUmlaufsinnSetzen(1);
    const bool ok = bau.Kiste(5, wr, tr, Wb + wr / 2, 0, 45, 0, 0, wr / 2, Hr - tr / 2, 2) &&
                    bau.Kiste(5, wr, tr, Wb + wr / 2, -45, 0, 90, Wb + wr / 2, wr / 2,
                              Hr - tr / 2, 2);
    PolyUmlaufsinnSetzen(0);
    if (!ok) return;
    const double bw = R.dStabBreite, bs = R.dStabAbstand;
    if (bs < 1e-6) return;
    // Whole number of gaps, then stretched to fill the length. With Wb 100, bw 4 and bs 12, 102 /
    // 12 gives 8 gaps of 12.75 and thus 7 balusters. With fewer than two gaps the loop is skipped
    // and sp goes unused.
    const double m = std::trunc((Wb + bw / 2) / bs), sp = (Wb + bw / 2) / m;
    // The foot lies e below the stringer's top edge, so the baluster is let into the wood.
    const double len = 2 * e + Hr - tr, z = v.band1 - e;
    for (int32_t j = 1; m > 1 && j <= m - 1; ++j) {
      if (!bau.Stab(R, len, j * sp, mP - s / 2, z, 2)) return;
      if (!bau.Stab(R, len, Wb + s / 2, P - bw / 2 + j * sp, z, 2)) return;
    }
    return;
  }
  // U: the stringers round the landing.
  const double quer = 2 * Wb + mQ + v.we;
  // The origin is the start of the near stringer's centre line, so the three stringers below need
  // no further offsets: near side, far side at quer, and the cross piece joining their mitred
  // ends.
  bau.ox = v.X0;
  bau.oy = mP - s / 2;
  bau.oz = zStringer;
  if (!bau.Kiste(11, s, h, Wb + s / 2, 0, 45, 0, 0, 0, 0)) return;
  if (!bau.Kiste(11, s, h, Wb + s / 2, 0, -45, 0, 0, quer, 0)) return;
  if (!bau.Kiste(11, s, h, quer, -45, 45, 90, Wb + s / 2, 0, 0, 2)) return;
  // Beam and board are measured from the landing level and the plan edge, so y and z of the origin
  // change while ox stays at X0.
  bau.oy = 0;
  bau.oz = k1r;
  const double breit = 2 * (e + Wb) + v.we;
  if (!bau.Kiste(12, 12, 20, 2 * (s - e + Wb) + v.we, 0, 0, 90, 6, s - e, -v.d - 10)) return;
  if (!bau.Kiste(12, breit, v.d, e + Wb + v.o, 0, 0, 0, -v.o, breit / 2 + mP - e, -v.d / 2))
    return;
  if (Li.lArt == 2) {
    // Clear gap in the stairwell between the two inner posts: we 14 and mQ 6 leave 2. With a gap
    // of 1 or less no rail piece is put in.
    const double q = v.we - 2 * mQ, hl = Li.dHoehe, tl = Li.dHandlaufHoehe, wl = Li.dSeitenmass1;
    if (q > 1) {
      PolyUmlaufsinnSetzen(1);
      const bool ok = bau.Kiste(5, wl, tl, q, 0, 0, 90, -wl / 2, v.we / 2 + mQ + Wb - q / 2,
                                hl - tl / 2, 1);
      PolyUmlaufsinnSetzen(0);
      if (!ok) return;
    }
    if (Li.dStabAbstand > 1e-6) {
      const double m = std::trunc((Q + q) / Li.dStabAbstand);
      // Testing m first keeps the division by m in the body from being reached with zero gaps.
      for (int32_t j = 0; m > 0 && j < m; ++j)
        if (!bau.Stab(Li, 2 * e + hl - tl, -(s / 2 + std::fmax(Li.dSeitenmass2, s) - s),
                      Q / 2 + mQ + Wb + j * (Q + q) / m, v.band1 - e, 1))
          return;
    }
  }
  if (R.lArt != 2) return;
  if (!bau.Pfosten(4, P, Hr + h, 0, 90, Wb + P / 2, P / 2, -h, 2)) return;
  if (!bau.Pfosten(4, P, Hr + h, 0, 90, Wb + P / 2, 2 * Wb + 1.5 * P + v.we, -h, 2)) return;
  PolyUmlaufsinnSetzen(1);
  // Mirrors the near rail, whose centre is at wr / 2, to the landing's far edge.
  const double yB = 2 * (mQ + Wb) + v.we - wr / 2;
  const bool ok = bau.Kiste(5, wr, tr, Wb + wr / 2, 0, 45, 0, 0, wr / 2, Hr - tr / 2, 2) &&
                  bau.Kiste(5, wr, tr, Wb + wr / 2, 0, -45, 0, 0, yB, Hr - tr / 2, 2) &&
                  bau.Kiste(5, wr, tr, 2 * Wb + wr + v.we, -45, 45, 90, Wb + wr / 2, wr / 2,
                            Hr - tr / 2, 2);
  PolyUmlaufsinnSetzen(0);
  if (!ok) return;
  const double bw = R.dStabBreite, bs = R.dStabAbstand;
  if (bs < 1e-6) return;
  const double len = 2 * e + Hr - tr, z = v.band1 - e;
  const double m1 = std::trunc((bw / 2 + Wb) / bs);
  for (int32_t j = 1; m1 > 0 && j <= m1 - 1; ++j) {
    // The near and far rows share one spacing; the far baluster is the near one reflected across
    // the landing's full width.
    const double x = j * (bw / 2 + Wb) / m1, y1 = s / 2 + mP - s;
    if (!bau.Stab(R, len, x, y1, z, 2)) return;
    if (!bau.Stab(R, len, x, 2 * (mQ + Wb) + v.we - y1, z, 2)) return;
  }
  // The outer side gets its own spacing, because its length differs: 200 + 3 + 14 = 217 at a
  // distance of 12 makes 18 gaps of about 12.06 and 17 balusters.
  const double X = 2 * Wb + wr / 2 + v.we, m2 = std::trunc(X / bs);
  for (int32_t j = 1; m2 > 1 && j <= m2 - 1; ++j)
    if (!bau.Stab(R, len, s / 2 + Wb, P - wr / 2 + j * X / m2, z, 2)) return;
}

// A piece of railing round a concrete landing: a two-riser straight record
// of no height whose going is the piece's length.
bool BetonStueck(TREPPE* rec, double going, double top, double turn, double dx, double dy,
                 const Bau& bau) {
  // Two risers have a single going, so the going and the whole run are the same length. All three
  // slots are rewritten per piece, which lets the caller reuse one record.
  W(rec, 256, going);
  W(rec, 200, going);
  W(rec, 328, top);
  const int32_t from = *bau.elemCount;
  int32_t fehler = 0;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  GeradeTreppeBetonGelaender3D(rec, bau.elemCount, bau.elems, bau.koorCount, bau.koor, &fehler);
  if (fehler) {
    *bau.error = 1;
    return false;
  }
  // Places the piece within the landing's own frame with height zero. The shift to the landing's
  // position and level follows at the end of BetonPodest.
  Platzieren(from, bau, turn, dx, dy, 0);
  return *bau.error == 0;
}

void BetonPodest(TREPPE* t, const Werte& v, Bau bau) {
  const double Wb = v.Wb, c = v.c, s = v.s, d = v.d, k1r = v.k1 * v.r;
  // The slab begins a beyond the last going of the first flight: 7 * 30 + 12 = 222. The origin's
  // height is the top of the covering, so the slab's top comes out at k1*r and its underside at
  // k1*r - s.
  bau.ox = (v.k1 - 1) * v.g + v.a;
  bau.oy = c;
  bau.oz = k1r + d;
  const double breit = v.L ? Wb : 2 * Wb + v.we, belag = v.L ? Wb + c : 2 * (Wb + c) + v.we;
  if (!bau.Kiste(13, breit, s, Wb, 0, 0, 0, 0, breit / 2, -s / 2 - d)) return;
  if (!bau.Kiste(14, belag, d, Wb + c, 0, 0, 0, 0, -c + belag / 2, -d / 2)) return;
  // Slab and covering already stand in place through bau's origin; counting starts after them so
  // that the final shift leaves them alone.
  const int32_t from = *bau.elemCount;
  TREPPE rec = *t;
  rec.lTreppenart = 1;
  std::memset(rec.bArt, 0, sizeof rec.bArt);
  // Two risers without height or rise make the straight railing builder run level, with the
  // covering thickness d as build-up at both ends.
  W(&rec, 248, 2);
  W(&rec, 192, 0);
  W(&rec, 272, 0);
  W(&rec, 216, d);
  W(&rec, 224, d);
  W(&rec, 320, 0);
  W(&rec, 336, 0);
  W(&rec, 240, Wb);
  rec.dLaufbreite = Wb;
  const TREPPE_GELAENDER& L0 = t->GelaenderLinks;
  const TREPPE_GELAENDER& R0 = t->GelaenderRechts;
  if (L0.lArt == 2) {
    rec.GelaenderLinks = L0;
    // Switches off the other side, so that the piece yields one railing and not a pair.
    rec.GelaenderRechts.lArt = 0;
    if (!BetonStueck(&rec, v.a, 0, 0, 0, 0, bau)) return;
    if (!v.L) {
      rec.GelaenderLinks.lArt = 0;
      rec.GelaenderRechts = R0;
      // Forced on, because the right railing may be absent while the left one still has to be
      // carried across the stairwell.
      rec.GelaenderRechts.lArt = 2;
      rec.GelaenderRechts.dPfostenTiefe = rec.GelaenderRechts.dEndpfostenTiefe = 0;
      const double extra = (L0.dSeitenmass1 - L0.dSeitenmass2) / 2;
      if (!BetonStueck(&rec, L0.dPfostenTiefe + v.we + extra, L0.dPfostenTiefe + extra, -90,
                       L0.dSeitenmass1 / 2 + v.a, Wb, bau))
        return;
    }
  }
  if (R0.lArt == 2) {
    rec.GelaenderLinks.lArt = 0;
    // Depends on the left branch above. The U goes on with the block as it stands: with zero post
    // depths if the stairwell piece was built, else as copied from the record. The L takes it
    // afresh, since that branch switched its right side off.
    const TREPPE_GELAENDER keep = rec.GelaenderRechts;
    rec.GelaenderRechts = v.L ? R0 : keep;
    rec.GelaenderRechts.lArt = 2;
    if (!BetonStueck(&rec, Wb + v.a - R0.dEndpfostenBreite, v.Z, 0, 0, 0, bau)) return;
    if (v.L) {
      rec.GelaenderRechts.dEndpfostenTiefe = 0;
      if (!BetonStueck(&rec, Wb, 0, -90, v.a + Wb, 0, bau)) return;
    } else {
      if (!BetonStueck(&rec, Wb, v.Z, 0, v.a - R0.dEndpfostenTiefe,
                       2 * Wb + v.we - R0.dSeitenmass1 / 2, bau))
        return;
      // Restores the post depths that may have been zeroed for the stairwell piece before the
      // outer side is built.
      rec.GelaenderRechts = R0;
      rec.GelaenderRechts.lArt = 2;
      if (!BetonStueck(&rec, 2 * Wb + v.we - R0.dEndpfostenTiefe, 0, -90, Wb + v.a, 0, bau))
        return;
    }
  }
  // Carries the railing pieces to the landing. a is not added, because the pieces already count it
  // in their lengths and offsets, and d is missing from the height because it is their build-up.
  for (int32_t i = from; i < *bau.elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, bau.elems);
    if (!e) {
      *bau.error = 1;
      return;
    }
    e->tTrans.dT[0] += (v.k1 - 1) * v.g;
    e->tTrans.dT[1] += c;
    e->tTrans.dT[2] += k1r;
  }
}

void PodestTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                    tPolyKoor** koor, int32_t* error) {
  *error = 0;
  // Construction 1 and unknown ones build nothing; that is a failure, not
  // an empty stair.
  if (t->lBauart != 2 && t->lBauart != 3 && t->lBauart != 4) {
    kq_message("Nezn\xE1m\xFD typ schodi\x9At\xEC v programu ** treppe_podest_3d **", 0, 0,
               t->lTreppenart == 2 ? "tg_lp" : "tg_up", __LINE__);
    *error = 1;
    return;
  }
  // Gets the record itself, so it must run before Lesen copies the slots.
  if (t->lTreppenart == 3) UPodestAugeEinpassen(t);
  Werte v = Lesen(t);
  // g and the riser counts are divisors or give lengths in what follows; one riser per flight is
  // the least the formulas allow.
  if (v.g < 1e-6 || v.k1 < 1 || v.k2 < 1) {
    *error = 1;
    return;
  }
  // Elements already in the caller's list keep their place. After a failure further down, what was
  // appended so far stays in the list and *error tells the caller.
  const int32_t from = *elemCount;
  Bau bau{elemCount, elems, koorCount, koor, error};
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  if (!Laeufe(t, &v, bau)) return;
  if (v.holz)
    HolzPodest(t, v, bau);
  else
    BetonPodest(t, v, bau);
  if (*error) return;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  double box[6];
  int32_t fehler = 0;
  PolyElementeAusdehnung(elemCount, elems, koorCount, koor, box, &fehler);
  if (fehler) {
    *error = 1;
    return;
  }
  // The flights end at the fit position, as the stair's opening outline and
  // plan symbol have it (the landing at the area's far side).
  const double dx = -(box[3] - t->dEinpassmasse[0]), dz = v.holz ? 0 : -v.d;
  // dx moves the stair so that box[3] falls on the fit position's x. The concrete stair also sinks
  // by d, which brings the top of its covering from k1*r + d to k1*r, the level a timber landing
  // has anyway.
  for (int32_t i = from; i < *elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, elems);
    if (!e) {
      *error = 1;
      return;
    }
    e->tTrans.dT[0] += dx;
    e->tTrans.dT[2] += dz;
  }
  // Hands the L's two run lengths back to the record, for example 210 for 8 risers with a going of
  // 30. The U record is left as it is here.
  if (t->lTreppenart == 2) {
    W(t, 200, (v.k1 - 1) * v.g);
    W(t, 208, (v.k2 - 1) * v.g);
  }
}

}  // namespace

int32_t PodestTreppeVorgaben(TREPPE* t, int32_t typ) {
  // Types 2 and 3 are the L in timber and concrete, 4 and 5 the U in the same order. Anything else
  // returns 0 with the record untouched.
  if (typ < 2 || typ > 5) return 0;
  const bool beton = typ % 2 == 1, U = typ >= 4;
  const int32_t u = U ? 16 : 0;
  const struct {
    int32_t off;
    double holz, beton;
  } kL[] = {{288, 4, 4},        {216, 4, 4},        {320 + u, 5, 12},  {328 + u, 2, 0},
            {336 + u, 4, 10},   {344 + u, 4, 4},    {352 + u, 4, 4},   {360 + u, -4, -4},
            {368 + u, 4, 4},    {296, 0, 12},       {304, 0, 12},      {224, 0, 4},
            {376 + u, 4, 4}};
  for (const auto& w : kL) W(t, w.off, beton ? w.beton : w.holz);
  // A run width of 1 m: the U stair's landing width of 226 holds two such
  // flights with their stringers and the smallest eye.
  t->dLaufbreite = 100;
  // In an L record this slot holds s, already set by the table, so the width may be written for
  // the U alone.
  if (U) W(t, 320, 226);
  GeradeGelaenderVorgaben(&t->GelaenderLinks, beton);
  GeradeGelaenderVorgaben(&t->GelaenderRechts, beton);
  // Has to follow the general railing defaults, which would otherwise overwrite these post sizes.
  if (U && !beton) {
    for (TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
      g->dSeitenmass2 = 6;
      g->dPfostenTiefe = 10;
      g->dEndpfostenBreite = 6;
      g->dEndpfostenTiefe = 10;
    }
  }
  return 1;
}

// Which landing is built depends on the record's lTreppenart and not on which of the two entry
// points is called.
void LPodestTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  PodestTreppe3D(t, elemCount, elems, koorCount, koor, error);
}
void UPodestTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  PodestTreppe3D(t, elemCount, elems, koorCount, koor, error);
}

}  // namespace fitout
