// Window polygon elements: the record helpers every construction kind
// shares (outline lists, offsets, bars), the geometry dispatch, and the build
// of frame, bars, sashes, panes, handles and sills into btlib's pools.
//
// Placement of the members: window coordinates (x along the wall, y up) and
// a depth d from the outer wall face become the pool's (x, -d, y); a last
// shift by the reference point and the sill height puts the window into the
// wall, the wall centred on y = 0.
#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace fitout {
namespace {

// Degrees per radian: multiplying turns radians into degrees, dividing turns degrees into radians.
// Directions and tilts here are in degrees, while the mitre angles in the record are in radians.
constexpr double kGrad = 180 / std::numbers::pi;

// Counts and array pointers are held by address because the btlib constructors take them that way.
// Read *elemCount and *elems afresh after a build instead of keeping copies.
struct Pools {
  int32_t* elemCount;
  tPolyElement** elems;
  int32_t* koorCount;
  tPolyKoor** koor;
};

// Rotation rows from the images of the local axes (row vectors).
void Achsen(tPolyElement* e, const double* ax, const double* ay, const double* az, double tx,
            double ty, double tz) {
  // Row i is the image of local axis i, so a local point (a, b, c) lands at a*ax + b*ay + c*az +
  // t.
  for (int i = 0; i < 3; ++i) {
    e->tTrans.dR[i] = ax[i];
    e->tTrans.dR[3 + i] = ay[i];
    e->tTrans.dR[6 + i] = az[i];
  }
  e->tTrans.dT[0] = tx;
  e->tTrans.dT[1] = ty;
  e->tTrans.dT[2] = tz;
}

// A member of section (sx, sy) (depth across the frame plane, width towards
// the inside) from p to q in the window plane at depth d, its ends cut by
// the two tilt angles (degrees).
bool Stab(int32_t code, const double* sx, const double* sy, int n, const double* p,
          const double* q, double d, double a1, double a3, const Pools& pl) {
  const double dx = q[0] - p[0], dy = q[1] - p[1], len = std::hypot(dx, dy);
  // A member without length counts as done, not as a failure, so one degenerate edge does not stop
  // the whole build.
  if (len < kEps) return true;
  // Room for eight section points. n is not checked here, so a caller must stay within that; the
  // present ones pass 4.
  double x[8], y[8];
  for (int i = 0; i < n; ++i) {
    x[i] = sx[i];
    y[i] = sy[i];
  }
  tPolyElement* e = pPolyElementPrisma(code, n, x, y, len, a1, 0, a3, 0, pl.elemCount, pl.elems,
                                       pl.koorCount, pl.koor);
  if (!e) return false;
  // The prism's length runs along local x, its section along local y and z. A member going right
  // (ux 1, uz 0) has its width pointing up; one going up (ux 0, uz 1) has it pointing to negative
  // x. Width thus lies to the left of the direction of travel, which is the inside of a
  // counterclockwise outline.
  const double ux = dx / len, uz = dy / len;
  const double ax[3] = {ux, 0, uz}, ay[3] = {0, 1, 0}, az[3] = {-uz, 0, ux};
  Achsen(e, ax, ay, az, p[0], -d, p[1]);
  return true;
}

double Richtung(const FENSTER_PUNKT& a, const FENSTER_PUNKT& b) {
  return std::atan2(b.y - a.y, b.x - a.x) * kGrad;
}

// The signed turn between two directions, brought into the range above -180 up to 180. From 170 to
// -170 the raw difference is -340, which becomes 20.
double Drehung(double von, double nach) {
  double t = nach - von;
  while (t > 180) t -= 360;
  while (t <= -180) t += 360;
  return t;
}

// Tilts stop at 80 degrees either way, because the length of a slanted cut grows without bound
// towards 90.
double Begrenzt(double a) { return a > 80 ? 80 : (a < -80 ? -80 : a); }

// One member of the section along every edge of the closed outline, mitred
// at the corners.
bool UmrissStaebe(int32_t code, const FENSTER_PUNKTLISTE& u, double depth, double width,
                  double d, const Pools& pl) {
  const int32_t n = u.lAnzahl;
  if (n < 2 || !u.pPunkte) return true;
  // Negative section depth points to larger d, since pool y is -d. The member therefore fills
  // depths d to d + depth.
  const double sx[4] = {0, -depth, -depth, 0}, sy[4] = {0, 0, width, width};
  for (int32_t i = 0; i < n; ++i) {
    const FENSTER_PUNKT &a = u.pPunkte[i], &b = u.pPunkte[(i + 1) % n];
    // A repeated point gives an edge without direction, so it is skipped before Richtung is asked
    // for one.
    if (std::hypot(b.x - a.x, b.y - a.y) < kEps) continue;
    const FENSTER_PUNKT& v = u.pPunkte[(i + n - 1) % n];
    const FENSTER_PUNKT& w = u.pPunkte[(i + 2) % n];
    // Each end takes half the turn at its corner, so both members meet on the bisector: a turn
    // from 0 to 90 degrees gives a tilt of 45 in size. Where the neighbouring edge has no length
    // the turn counts as 0 and the end stays square.
    const double r = Richtung(a, b);
    const double tPrev = std::hypot(a.x - v.x, a.y - v.y) < kEps ? 0 : Drehung(Richtung(v, a), r);
    const double tNext = std::hypot(w.x - b.x, w.y - b.y) < kEps ? 0 : Drehung(r, Richtung(b, w));
    const double p[2] = {a.x, a.y}, q[2] = {b.x, b.y};
    if (!Stab(code, sx, sy, 4, p, q, d, Begrenzt(tPrev / 2), Begrenzt(-tNext / 2), pl))
      return false;
  }
  return true;
}

// The end tilt of a bar meeting an edge of direction cut (degrees).
double Schnittwinkel(double bar, double cut) {
  if (std::fabs(cut) < kEps) return 0;
  const double beta = (cut - bar) / kGrad;
  // A bar within about 3 degrees of the edge's direction gets a square end, as the cotangent below
  // would run away. Otherwise bar 0 against an edge at 45 gives 45, and against the same edge
  // reversed, at 225, again 45.
  if (std::fabs(std::sin(beta)) < 0.05) return 0;
  // The cut runs along the edge, whichever way the edge is directed.
  return Begrenzt(std::atan(std::cos(beta) / std::sin(beta)) * kGrad);
}

bool LeisteAnlegen(int32_t code, double setBack, double z, const FENSTER_PROFIL& prof,
                   const FENSTER_LEISTE& bar, const Pools& pl) {
  // A zero length is how LeisteInUmrissLegen and BarBetweenPoints mark a bar that found no place,
  // so such a bar is passed over without an error.
  if (bar.dLaenge < kEps || bar.dLaenge > 1e20) return true;
  const double w = prof.dBreite, t = prof.dDicke;
  // Unlike the outline members, whose width lies on one side of the edge, a bar is centred on its
  // axis: half the width to either side.
  const double sx[4] = {0, -t, -t, 0}, sy[4] = {-w / 2, -w / 2, w / 2, w / 2};
  const double r = bar.dRichtung / kGrad;
  const double p[2] = {bar.dX, bar.dY};
  const double q[2] = {bar.dX + bar.dLaenge * std::cos(r), bar.dY + bar.dLaenge * std::sin(r)};
  return Stab(code, sx, sy, 4, p, q, z + setBack, Schnittwinkel(bar.dRichtung, bar.dWinkelAnfang),
              -Schnittwinkel(bar.dRichtung, bar.dWinkelEnde), pl);
}

// A slab of the closed outline, thickness t, from depth d inwards.
bool Platte(int32_t code, const FENSTER_PUNKTLISTE& u, double t, double d, const Pools& pl) {
  const int32_t n = u.lAnzahl;
  // Fewer than three points enclose no area, so there is no slab to build and this is not an
  // error.
  if (n < 3 || !u.pPunkte) return true;
  auto* x = static_cast<double*>(heap_malloc(sizeof(double) * static_cast<size_t>(n)));
  auto* y = static_cast<double*>(heap_malloc(sizeof(double) * static_cast<size_t>(n)));
  if (!x || !y) {
    heap_free(x);
    heap_free(y);
    kq_message("Nedostatek pam\xECti!", 0, 0, "fPolyEle", __LINE__);
    return false;
  }
  // The outline itself is the section, in window coordinates, and the slab's thickness is the
  // prism's length. That is why the shift below holds just the depth.
  for (int32_t i = 0; i < n; ++i) {
    x[i] = u.pPunkte[i].x;
    y[i] = u.pPunkte[i].y;
  }
  tPolyElement* e = pPolyElementPrisma(code, n, x, y, t, 0, 0, 0, 0, pl.elemCount, pl.elems,
                                       pl.koorCount, pl.koor);
  heap_free(x);
  heap_free(y);
  if (!e) return false;
  // The length axis points to negative pool y, which is deeper into the wall, so the slab fills
  // depths d to d + t.
  const double ax[3] = {0, -1, 0}, ay[3] = {1, 0, 0}, az[3] = {0, 0, 1};
  Achsen(e, ax, ay, az, 0, -d, 0);
  return true;
}

// The handle on the vertical sash edge away from the hinge.
bool GriffAnlegen(const FENSTER_KONSTRUKTION* r, int32_t index, double z0, const Pools& pl) {
  const FENSTER_ELEMENT& el = r->FK_pElemente[index];
  // Element kinds other than 1 and 2 carry no handle; that is a normal result, not a failure.
  if (el.lArt != 1 && el.lArt != 2) return true;
  const FENSTER_PUNKTLISTE& u = el.UmrissAussen;
  if (u.lAnzahl < 3) return true;
  double xmin = 1e4, xmax = -1e30, ymin = 1e4, ymax = -1e30;
  for (int32_t i = 0; i < u.lAnzahl; ++i) {
    xmin = std::fmin(xmin, u.pPunkte[i].x);
    xmax = std::fmax(xmax, u.pPunkte[i].x);
    ymin = std::fmin(ymin, u.pPunkte[i].y);
    ymax = std::fmax(ymax, u.pPunkte[i].y);
  }
  bool innen;
  int32_t ohneGriff;
  // FK_eAnschlag 1 and 3 put the sash on the inner side, 2 and 4 on the outer, and other values
  // give no handle. The hinge side that goes without a handle is swapped with it: 2 for inner
  // sashes, 1 for outer ones.
  if (r->FK_eAnschlag == 1 || r->FK_eAnschlag == 3) {
    innen = true;
    ohneGriff = 2;
  } else if (r->FK_eAnschlag == 2 || r->FK_eAnschlag == 4) {
    innen = false;
    ohneGriff = 1;
  } else {
    return true;
  }
  if (el.lAnschlagSeite == ohneGriff) return true;
  // Hinged on the left (largest x): the handle sits on the right edge.
  const double half = el.FluegelProfil.dBreite / 2;
  const double x = el.lAnschlagSeite == 2 ? xmin + half : xmax - half;
  // Mid height of the vertical edge at that side.
  double lo = 1e30, hi = -1e30;
  // Collects the joint height range of the vertical edges lying on the handle's side, within 0.01.
  // A sloping sash thus gets its handle at the middle of its upright edge rather than of its
  // bounding box.
  for (int32_t i = 0; i < u.lAnzahl; ++i) {
    const FENSTER_PUNKT &a = u.pPunkte[i], &b = u.pPunkte[(i + 1) % u.lAnzahl];
    const double side = el.lAnschlagSeite == 2 ? xmin : xmax;
    if (std::fabs(b.x - a.x) < 0.01 && std::fabs(b.y - a.y) > 0.01 && std::fabs(a.x - side) < 0.01) {
      lo = std::fmin(lo, std::fmin(a.y, b.y));
      hi = std::fmax(hi, std::fmax(a.y, b.y));
    }
  }
  // Without an upright edge on that side lo stays above hi, and the middle of the bounding box
  // serves instead.
  const double y = lo < hi ? (lo + hi) / 2 : (ymin + ymax) / 2;
  // Plates on the sash face, the grip standing out of it, on the room side
  // for sashes on the inner side.
  const double face = innen ? z0 + el.FluegelProfil.dDicke : z0;
  // Sign of the way out of the sash face: +1 goes deeper, into the room, -1 towards the outside.
  // With the face at depth 12 the parts sit at 12.5, 13.5 and 15 for an inner sash.
  const double out = innen ? 1.0 : -1.0;
  struct Teil {
    int32_t code;
    double w, h, len;
    double dz;
    bool zylinder;
  };
  const Teil teile[] = {{76, 3.0, 1.0, 10.0, 0.5, false},
                        {76, 2.0, 1.0, 5.0, 1.5, false},
                        {77, 2.0, 2.0, 8.0, 3.0, true}};
  for (const Teil& t : teile) {
    tPolyElement* e =
        t.zylinder ? pPolyElementZylinder(t.code, t.w, t.len, 0, 0, 0, 0, 6, pl.elemCount,
                                          pl.elems, pl.koorCount, pl.koor)
                   : pPolyElementQuader(t.code, t.w, t.h, t.len, 0, 0, 0, 0, pl.elemCount,
                                        pl.elems, pl.koorCount, pl.koor);
    if (!e) {
      kq_message("Chyba", 0, 0, "fPolyEle", __LINE__);
      return false;
    }
    // Plates run up the edge; the grip runs along the sash towards the hinge.
    if (t.zylinder) {
      // Reversing local x and z together is a half turn. Reversing x alone would mirror the grip.
      const double dir = el.lAnschlagSeite == 2 ? 1.0 : -1.0;
      const double ax[3] = {dir, 0, 0}, ay[3] = {0, 1, 0}, az[3] = {0, 0, dir};
      Achsen(e, ax, ay, az, x, -(face + out * t.dz), y + 2.5);
    } else {
      // Length runs upwards. The start is set so that the plate is centred at y + 2.5, the height
      // of the grip: with y 60 and length 10 it reaches from 57.5 to 67.5.
      const double ax[3] = {0, 0, 1}, ay[3] = {1, 0, 0}, az[3] = {0, 1, 0};
      Achsen(e, ax, ay, az, x, -(face + out * t.dz), y - t.len / 2 + 2.5);
    }
  }
  return true;
}

// fb points at the first of a run of doubles inside the record, read by position from 0 to 6. The
// order of the sill fields in FENSTER_KONSTRUKTION is therefore fixed for both sills.
bool FensterbankAnlegen(int32_t code, const FENSTER_KONSTRUKTION* r, const double* fb,
                        const Pools& pl) {
  const double dicke = fb[0], breite = fb[1], laenge = fb[2], uebAussen = fb[3],
               uebSeitlich = fb[5], versatz = fb[6];
  if (dicke < kEps || breite < kEps || laenge < kEps) return true;
  const bool gl = r->FK_lMitGehrungLinks == 1, gr = r->FK_lMitGehrungRechts == 1;
  // The mitre angles are stored in radians: std::tan takes them as they are, while the btlib call
  // needs degrees.
  const double wl = gl ? r->FK_dGWinkelLinks * kGrad : 0;
  const double wr = gr ? r->FK_dGWinkelRechts * kGrad : 0;
  double seite = uebSeitlich;
  // The board is placed by its centre line, which lies breite/2 - uebAussen into the wall, and a
  // mitre has moved sideways by then. With width 30, overhang 5 and 45 degrees the end shifts by
  // 10.
  if (gl) seite += (breite / 2 - uebAussen) * std::tan(r->FK_dGWinkelLinks);
  tPolyElement* e = pPolyElementQuader(code, breite, dicke, laenge, 0, Begrenzt(wl), 0,
                                       Begrenzt(-wr), pl.elemCount, pl.elems, pl.koorCount,
                                       pl.koor);
  if (!e) return false;
  // Along the wall from the left end towards negative x, across the wall
  // into the room, upwards.
  const double ax[3] = {-1, 0, 0}, ay[3] = {0, -1, 0}, az[3] = {0, 0, 1};
  // With width 30 and overhang 5 the centre line is at y = -10, so the board reaches from 5
  // outside the face to 25 inside. Its underside lies at versatz.
  Achsen(e, ax, ay, az, seite, uebAussen - breite / 2, dicke / 2 + versatz);
  return true;
}

}  // namespace

// ---- Record helpers --------------------------------------------------------

void PunktlisteInit(FENSTER_PUNKTLISTE* l) {
  // Forgets the pointer without freeing it, so call this on lists that own nothing.
  l->lAnzahl = 0;
  l->pPunkte = nullptr;
}

// Leaves an empty list behind, so a second call does no harm.
void PunktlisteFreigeben(FENSTER_PUNKTLISTE* l) {
  if (l->pPunkte) heap_free(l->pPunkte);
  PunktlisteInit(l);
}

bool PunktlisteKopieren(const FENSTER_PUNKTLISTE* s, FENSTER_PUNKTLISTE* t) {
  // Whatever t held is overwritten, not freed; it must not own points. If the allocation fails, t
  // stays a valid empty list.
  PunktlisteInit(t);
  if (s->lAnzahl <= 0 || !s->pPunkte) return true;
  t->pPunkte = static_cast<FENSTER_PUNKT*>(
      heap_malloc(sizeof(FENSTER_PUNKT) * static_cast<size_t>(s->lAnzahl)));
  if (!t->pPunkte) return false;
  std::memcpy(t->pPunkte, s->pPunkte, sizeof(FENSTER_PUNKT) * static_cast<size_t>(s->lAnzahl));
  t->lAnzahl = s->lAnzahl;
  return true;
}

// For a fresh record: pointers are overwritten without being freed. Use KonstruktionFreigeben on
// one that already owns arrays.
void KonstruktionInit(FENSTER_KONSTRUKTION* r) {
  r->FK_Art = 0;
  r->FK_eAnschlag = 3;
  r->FK_eWandAnschlag = 0;
  PunktlisteInit(&r->FK_UmrissAussen);
  PunktlisteInit(&r->FK_UmrissInnen);
  PunktlisteInit(&r->FK_UmrissRahmen);
  PunktlisteInit(&r->FK_UmrissZusatz);
  r->FK_dGWinkelLinks = r->FK_dGWinkelRechts = 0;
  r->FK_lAnzahlPfosten = r->FK_lAnzahlRiegel = 0;
  r->FK_pPfosten = r->FK_pRiegel = nullptr;
  r->FK_lAnzahlElemente = 0;
  r->FK_pElemente = nullptr;
  // This call takes no record, so initialising one record also resets the reference that the
  // transformation helpers share.
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
}

// Drops what the geometry step can compute again and keeps the scalar inputs and the element
// array. Counts are cleared together with their pointers, so the loops over them find nothing
// afterwards.
void AbgeleiteteFreigeben(FENSTER_KONSTRUKTION* r) {
  heap_free(r->FK_pPfosten);
  heap_free(r->FK_pRiegel);
  r->FK_pPfosten = r->FK_pRiegel = nullptr;
  r->FK_lAnzahlPfosten = r->FK_lAnzahlRiegel = 0;
  PunktlisteFreigeben(&r->FK_UmrissAussen);
  PunktlisteFreigeben(&r->FK_UmrissInnen);
  PunktlisteFreigeben(&r->FK_UmrissRahmen);
  PunktlisteFreigeben(&r->FK_UmrissZusatz);
  for (int32_t i = 0; r->FK_pElemente && i < r->FK_lAnzahlElemente; ++i) {
    FENSTER_ELEMENT& e = r->FK_pElemente[i];
    PunktlisteFreigeben(&e.UmrissAussen);
    PunktlisteFreigeben(&e.UmrissInnen);
    heap_free(e.pSprossenV);
    heap_free(e.pSprossenH);
    e.pSprossenV = e.pSprossenH = nullptr;
    e.lAnzahlSprossenV = e.lAnzahlSprossenH = 0;
  }
}

void KonstruktionFreigeben(FENSTER_KONSTRUKTION* r) {
  // Must come before the element array is freed, because the elements hold the pointers to their
  // own outlines and bars.
  AbgeleiteteFreigeben(r);
  heap_free(r->FK_pElemente);
  r->FK_pElemente = nullptr;
  r->FK_lAnzahlElemente = 0;
}

// ---- Outline offsets -----------------------------------------------------------

void PunktlisteKantenVersetzen(const FENSTER_PUNKTLISTE* s, const double* distances,
                               FENSTER_PUNKTLISTE* target, int32_t* error) {
  *error = 1;
  // The error flag is set on entry and cleared at the very end, so each early return reports a
  // failure and leaves target as it was.
  const int32_t n = s->lAnzahl;
  if (n < 3 || !s->pPunkte) return;
  const size_t sz = static_cast<size_t>(n) + 1;
  auto* x = static_cast<double*>(heap_malloc(sizeof(double) * sz));
  auto* y = static_cast<double*>(heap_malloc(sizeof(double) * sz));
  auto* fl = static_cast<int32_t*>(heap_malloc(sizeof(int32_t) * sz));
  auto* mark = static_cast<int32_t*>(heap_malloc(sizeof(int32_t) * sz));
  auto* pts = static_cast<FENSTER_PUNKT*>(heap_calloc(sz, sizeof(FENSTER_PUNKT)));
  // Releases the work arrays but not pts, which becomes the target's own array on success; failure
  // paths free it separately.
  auto frei = [&]() {
    heap_free(x);
    heap_free(y);
    heap_free(fl);
    heap_free(mark);
  };
  if (!x || !y || !fl || !mark || !pts) {
    frei();
    heap_free(pts);
    return;
  }
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    // distances[i] belongs to the edge from point i to the next one, so corner i lies between the
    // edges pv and i. If these move inwards by 10 and 5, a corner at (0, 0) goes to (10, 5).
    const int32_t pv = (i + n - 1) % n, nx = (i + 1) % n;
    const FENSTER_PUNKT &a = s->pPunkte[pv], &b = s->pPunkte[i], &c = s->pPunkte[nx];
    double a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, sx, sy;
    if (!bStreckeParallelVersetzen2D(a.x, a.y, b.x, b.y, distances[pv], kEps, &a1x, &a1y, &a2x,
                                     &a2y))
      continue;
    if (!bStreckeParallelVersetzen2D(b.x, b.y, c.x, c.y, distances[i], kEps, &b1x, &b1y, &b2x,
                                     &b2y))
      continue;
    if (!bGeradenSchnittpunkt2D(a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, &sx, &sy, kEps)) {
      // Collinear neighbours with the same offset: the moved point itself.
      if (std::fabs(distances[pv] - distances[i]) > kEps) continue;
      sx = b1x;
      sy = b1y;
    }
    x[k] = sx;
    y[k] = sy;
    // The flag travels with its corner under the new index k, since skipped corners make k fall
    // behind i.
    mark[k] = b.flag;
    ++k;
  }
  int32_t err = 0;
  if (k >= 3) PolygonSchleifenEntfernen(x, y, fl, k, kEps, &err);
  if (k < 3 || err) {
    frei();
    heap_free(pts);
    return;
  }
  int32_t m = 0;
  for (int32_t j = 0; j < k; ++j) {
    // fl says which corners survived the loop removal. The first one is kept whatever its entry
    // says.
    if (j > 0 && !fl[j]) continue;
    if (m > 0 && std::hypot(x[j] - pts[m - 1].x, y[j] - pts[m - 1].y) < kEps) continue;
    pts[m].x = x[j];
    pts[m].y = y[j];
    pts[m].flag = mark[j];
    ++m;
  }
  frei();
  // The outline closes by itself from last to first point, so a repeated first point at the end
  // would be an edge without length.
  if (m >= 2 && std::hypot(pts[m - 1].x - pts[0].x, pts[m - 1].y - pts[0].y) < kEps) --m;
  // An offset inwards past the middle turns the outline inside out.
  auto flaeche = [](const FENSTER_PUNKT* q, int32_t c) {
    double a = 0;
    for (int32_t i = 0; i < c; ++i) {
      const FENSTER_PUNKT &u = q[i], &v = q[(i + 1) % c];
      // Sums to twice the signed area, but just its sign is used: positive for counterclockwise. A
      // 20 by 10 outline moved in by 6 would give (6,6), (14,6), (14,4), (6,4) with -32 against
      // the original 400, and is refused below.
      a += u.x * v.y - v.x * u.y;
    }
    return a;
  };
  if (m < 3 || (flaeche(pts, m) > 0) != (flaeche(s->pPunkte, n) > 0)) {
    heap_free(pts);
    return;
  }
  // The source is read for the last time in the check above, so s and target may be the same list.
  // Target must be initialised, since its old points are freed here.
  PunktlisteFreigeben(target);
  target->pPunkte = pts;
  target->lAnzahl = m;
  *error = 0;
}

void PunktlisteVersetzen(const FENSTER_PUNKTLISTE* s, FENSTER_PUNKTLISTE* target,
                         double distance, int32_t* error) {
  *error = 1;
  // Returns with the error still set: fewer than three points have no outline to offset.
  if (s->lAnzahl < 3) return;
  auto* d = static_cast<double*>(heap_malloc(sizeof(double) * static_cast<size_t>(s->lAnzahl)));
  if (!d) {
    kq_message("Nedostatek pam\xECti!", 0, 0, "fPolyEle", __LINE__);
    return;
  }
  for (int32_t i = 0; i < s->lAnzahl; ++i) d[i] = distance;
  PunktlisteKantenVersetzen(s, d, target, error);
  heap_free(d);
}

// Turns raw points, each with the offset of the edge that starts at it, into the finished outline.
// source and line come from the caller, so a message names the place that asked for the outline.
bool RohUmrissSetzen(const RohPunkt* p, int32_t n, FENSTER_PUNKTLISTE* target,
                     const char* source, int32_t line) {
  if (n < 3) return false;
  FENSTER_PUNKTLISTE roh{};
  roh.pPunkte = static_cast<FENSTER_PUNKT*>(heap_calloc(static_cast<size_t>(n), sizeof(FENSTER_PUNKT)));
  auto* d = static_cast<double*>(heap_malloc(sizeof(double) * static_cast<size_t>(n)));
  if (!roh.pPunkte || !d) {
    heap_free(roh.pPunkte);
    heap_free(d);
    kq_message("Chyba!", 0, 0, source, line);
    return false;
  }
  roh.lAnzahl = n;
  for (int32_t i = 0; i < n; ++i) {
    roh.pPunkte[i].x = p[i].x;
    roh.pPunkte[i].y = p[i].y;
    roh.pPunkte[i].flag = p[i].flag;
    d[i] = p[i].ext;
  }
  int32_t error = 0;
  PunktlisteKantenVersetzen(&roh, d, target, &error);
  heap_free(roh.pPunkte);
  heap_free(d);
  if (error) kq_message("Chyba!", 0, 0, source, line);
  return !error;
}

// ---- Bars -------------------------------------------------------------------------

void LeisteInUmrissLegen(double offset, const double* start, double direction,
                         const FENSTER_PUNKTLISTE* u, const FENSTER_PROFIL* profile,
                         FENSTER_LEISTE* bar) {
  (void)profile;
  // Clearing first means that a bar which misses the outline keeps length 0, which LeisteAnlegen
  // passes over.
  std::memset(bar, 0, sizeof *bar);
  bar->dRichtung = direction;
  if (u->lAnzahl <= 2 || !u->pPunkte) return;
  const double r = direction / kGrad, cx = std::cos(r), cy = std::sin(r);
  // The line moved by offset along its right-hand normal.
  const double px = start[0] + offset * cy, py = start[1] - offset * cx;
  double hit[2][2], cut[2];
  int found = 0;
  for (int32_t i = 0; i < u->lAnzahl && found < 2; ++i) {
    const FENSTER_PUNKT &a = u->pPunkte[i], &b = u->pPunkte[(i + 1) % u->lAnzahl];
    const double ex = b.x - a.x, ey = b.y - a.y;
    // Cross product of bar and edge directions; near zero they are parallel and have no single
    // crossing. Otherwise t is the signed distance along the bar from the moved start point.
    const double den = cx * ey - cy * ex;
    if (std::fabs(den) < 1e-12) continue;
    const double t = ((a.x - px) * ey - (a.y - py) * ex) / den;
    const double sx = px + t * cx, sy = py + t * cy;
    if (!bPunktAufStrecke2D(sx, sy, a.x, a.y, b.x, b.y, kEps)) continue;
    // A line through a corner hits both edges meeting there. Counting that point twice would end
    // the search with a bar of length 0.
    if (found == 1 && std::hypot(sx - hit[0][0], sy - hit[0][1]) < kEps) continue;
    hit[found][0] = sx;
    hit[found][1] = sy;
    cut[found] = std::atan2(ey, ex) * kGrad;
    ++found;
  }
  if (found < 2) return;
  // The bar runs in its direction: start at the crossing further back.
  int s = ((hit[1][0] - hit[0][0]) * cx + (hit[1][1] - hit[0][1]) * cy) >= 0 ? 0 : 1;
  // In a counterclockwise 100 by 80 rectangle, a bar from (50, 0) at 90 degrees with offset 10
  // starts at (60, 0), has length 80 and meets edges of direction 0 and 180.
  bar->dX = hit[s][0];
  bar->dY = hit[s][1];
  bar->dLaenge = std::hypot(hit[1][0] - hit[0][0], hit[1][1] - hit[0][1]);
  bar->dWinkelAnfang = cut[s];
  bar->dWinkelEnde = cut[1 - s];
}

int BarBetweenPoints(const double* p, const double* q, double cutP, double cutQ,
                     FENSTER_LEISTE* bar) {
  std::memset(bar, 0, sizeof *bar);
  bar->dX = p[0];
  bar->dY = p[1];
  bar->dRichtung = std::atan2(q[1] - p[1], q[0] - p[0]) * kGrad;
  const double len = std::hypot(q[0] - p[0], q[1] - p[1]);
  // Below length 1 the bar keeps length 0 and the result is 0, although position and direction are
  // already filled in.
  if (len < 1.0) return 0;
  bar->dLaenge = len;
  bar->dWinkelAnfang = cutP;
  bar->dWinkelEnde = cutQ;
  return 1;
}

// ---- Geometry dispatch and element build -----------------------------------------------

void FensterGeometrieBerechnen(FENSTER_KONSTRUKTION* r, int32_t* error) {
  // Clears old outlines and bars before the kind's routine builds new ones, so a recalculation
  // neither leaks nor mixes the two. An unknown kind ends with an error and empty lists.
  AbgeleiteteFreigeben(r);
  switch (r->FK_Art) {
    case FK_ART_STANDARD: StandardGeometrie(r, error); break;
    case FK_ART_ALLGEMEIN: AllgemeinGeometrie(r, error); break;
    case FK_ART_TERRA: TerraGeometryMitMeldung(r, error); break;
    default: *error = 1; break;
  }
}

void FensterPolyElementeAnlegen(FENSTER_KONSTRUKTION* r, int32_t* elemCount,
                                tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                                int32_t* error) {
  *error = 1;
  const Pools pl{elemCount, elems, koorCount, koor};
  // The pool may already hold other members; the final shift starts here so that those stay where
  // they are.
  const int32_t first = *elemCount;
  auto fail = [&](int32_t line) { kq_message("Chyba!", 0, 0, "fPolyEle", line); };
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  // Outer depth of the frame. For FK_eWandAnschlag 2 the frame lies in front of the rebate depth,
  // otherwise behind it: with depth 12 and thickness 7 it fills 5 to 12 or 12 to 19.
  const double f = r->FK_dAnschlagTiefe - (r->FK_eWandAnschlag == 2 ? r->FK_dRahmenDicke : 0);

  // Frame.
  bool ok;
  // A bare opening, or a frame too thin to build, is still outlined by a 0.5 by 0.5 strip at the
  // rebate depth.
  if (r->FK_lNurWandoeffnung == 1 || r->FK_dRahmenDicke < 0.11 || r->FK_dRahmenBreite < 0.11)
    ok = UmrissStaebe(70, r->FK_UmrissRahmen, 0.5, 0.5, r->FK_dAnschlagTiefe, pl);
  else
    ok = UmrissStaebe(70, r->FK_UmrissRahmen, r->FK_dRahmenDicke, r->FK_dRahmenBreite, f, pl);
  if (!ok) return fail(__LINE__);

  // Mullions and transoms.
  for (int32_t i = 0; r->FK_pPfosten && i < r->FK_lAnzahlPfosten; ++i)
    if (!LeisteAnlegen(70, 0.2, f, r->FK_PfostenProfil, r->FK_pPfosten[i], pl))
      return fail(__LINE__);
  // Transoms are set back 0.1 and mullions 0.2, so their front faces do not coincide with each
  // other or with the frame's.
  for (int32_t i = 0; r->FK_pRiegel && i < r->FK_lAnzahlRiegel; ++i)
    if (!LeisteAnlegen(70, 0.1, f, r->FK_RiegelProfil, r->FK_pRiegel[i], pl))
      return fail(__LINE__);

  // Sashes, panes and glazing bars.
  for (int32_t k = 0; r->FK_pElemente && k < r->FK_lAnzahlElemente; ++k) {
    const FENSTER_ELEMENT& e = r->FK_pElemente[k];
    double z0, z1;
    // dRahmenLage is how far the sash reaches beyond its reference face. With f 12, frame
    // thickness 7 and dRahmenLage 2, z0 is 10 for an outer sash and 17 for an inner one.
    if (r->FK_eAnschlag == 2 || r->FK_eAnschlag == 4) {
      z1 = f;
      z0 = f - r->FK_dRahmenLage;
    } else {
      z1 = f + r->FK_dRahmenDicke;
      z0 = z1 - r->FK_dRahmenLage;
    }
    // Centres a 1.5 thick pane in the sash: z0 17 and thickness 6 give 19.25 to 20.75 around 20.
    // The 2.5 thick panel starts 0.5 earlier and keeps the same centre.
    const double g = z0 + e.FluegelProfil.dDicke / 2 - 0.75;
    const FENSTER_PROFIL& fp = e.FluegelProfil;
    // Without a usable sash profile the members and handle are left out, but the filling below is
    // still built from the inner outline.
    if (fp.dDicke >= 0.01 && fp.dBreite >= 0.01 && e.UmrissAussen.lAnzahl >= 3) {
      if (!UmrissStaebe(71, e.UmrissAussen, fp.dDicke, fp.dBreite, z0, pl)) return fail(__LINE__);
      if (!GriffAnlegen(r, k, z0, pl)) return fail(__LINE__);
    }
    if (e.lArt == 9) {
      // Kind 9 gets the same slab twice, under codes 79 and 80, in place of the pane. Kind 0 gets
      // no filling.
      if (!Platte(79, e.UmrissInnen, 2.5, g - 0.5, pl)) return fail(__LINE__);
      if (!Platte(80, e.UmrissInnen, 2.5, g - 0.5, pl)) return fail(__LINE__);
    } else if (e.lArt != 0) {
      if (!Platte(74, e.UmrissInnen, 1.5, g, pl)) return fail(__LINE__);
    }
    // Equals f + 0.5: glazing bars take their depth from the frame, not from the sash position z0.
    const double zs = r->FK_dAnschlagTiefe + 0.5 - (r->FK_eWandAnschlag == 2 ? r->FK_dRahmenDicke : 0);
    for (int32_t i = 0; e.pSprossenV && i < e.lAnzahlSprossenV; ++i)
      if (!LeisteAnlegen(70, 0, zs, e.ProfilV, e.pSprossenV[i], pl)) return fail(__LINE__);
    for (int32_t i = 0; e.pSprossenH && i < e.lAnzahlSprossenH; ++i)
      if (!LeisteAnlegen(70, 0, zs, e.ProfilH, e.pSprossenH[i], pl)) return fail(__LINE__);
  }

  // Sills.
  if (r->FK_lMitFensterbank == 1) {
    const bool m = r->FK_lMitGehrungLinks == 1 && std::fabs(r->FK_dGWinkelLinks) > kEps;
    // The sill just built is found again by index range. If FensterbankAnlegen skipped a sill
    // without thickness, the range is empty and nothing moves.
    const int32_t vorher = *elemCount;
    if (r->FK_FBI_dLaenge > kEps) {
      if (!FensterbankAnlegen(72, r, &r->FK_FBI_dDicke, pl)) return;
      // The sill on the rebate side starts further along by the rebate's width: the inner one for
      // FK_eWandAnschlag 1, the outer one for 2. With a left mitre this shift is left out.
      if (r->FK_eWandAnschlag == 1 && !m)
        for (int32_t i = vorher; i < *elemCount; ++i)
          TransformationVerschieben(r->FK_dAnschlagBreiteLinks, 0, 0, &(*elems)[i]);
    }
    const int32_t mitte = *elemCount;
    if (r->FK_FBA_dLaenge > kEps) {
      if (!FensterbankAnlegen(73, r, &r->FK_FBA_dDicke, pl)) return;
      if (r->FK_eWandAnschlag == 2 && !m)
        for (int32_t i = mitte; i < *elemCount; ++i)
          TransformationVerschieben(r->FK_dAnschlagBreiteLinks, 0, 0, &(*elems)[i]);
    }
  }

  // Has to come last, as the steps above place their members relative to the unshifted window. An
  // early return skips it and leaves the error set.
  for (int32_t i = first; i < *elemCount; ++i) {
    tPolyElement* e = pPolyElementZeiger(i, elems);
    if (!e) return;
    TransformationVerschieben(r->FK_dBezugX, r->FK_dBezugY, r->FK_dBruestungsHoehe, e);
  }
  *error = 0;
}

}  // namespace fitout
