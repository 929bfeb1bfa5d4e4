// The catalogue stair's model: its state, the tread queries, the plan edges,
// the reference box, the stair line with the handrail heights, and the
// cached load.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kg_modell.h"
#include "libs/designcore/include/designcore.h"
#include "../stairs/stairs_intern.h"

namespace fitout {
namespace {

// Tolerance for lengths and for stations along the stair line. Kreuzung also takes it relative to
// the two lengths, where it bounds the sine of the angle between the lines.
constexpr double kEps = 1e-6;

std::string Feld(const TREPPE* t, int32_t offset) {
  char v[kg::kCodeLaenge + 1] = {};
  std::memcpy(v, reinterpret_cast<const char*>(t) + offset, kg::kCodeLaenge);
  // A stored field without its zero is cut to 15 bytes.
  v[kg::kCodeLaenge - 1] = 0;
  return v;
}

// Crosses the unbounded lines through a-b and c-d, so the result may lie outside both pairs;
// callers that need a point on a segment test it with AufStrecke. For (0,0)-(2,0) and
// (1,-1)-(1,1), d is 4 and u is 0.5, which gives (1,0). On false x and y are left as they were.
bool Kreuzung(double ax, double ay, double bx, double by, double cx, double cy, double dx,
              double dy, double* x, double* y) {
  const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
  const double d = rx * sy - ry * sx;
  const double lr = std::hypot(rx, ry), ls = std::hypot(sx, sy);
  if (lr < kEps || ls < kEps || std::fabs(d) < kEps * lr * ls) return false;
  const double u = ((cx - ax) * sy - (cy - ay) * sx) / d;
  *x = ax + u * rx;
  *y = ay + u * ry;
  return true;
}

// Tests both the place along a-b and the distance square to it against tol. As u runs from 0 to 1,
// tol is divided by the length to allow the same overshoot at the ends. A segment without length
// counts as its point a.
bool AufStrecke(double px, double py, const KgPunkt& a, const KgPunkt& b, double tol) {
  const double dx = b.x - a.x, dy = b.y - a.y, L2 = dx * dx + dy * dy;
  if (L2 < 1e-18) return std::hypot(px - a.x, py - a.y) <= tol;
  const double u = ((px - a.x) * dx + (py - a.y) * dy) / L2;
  const double L = std::sqrt(L2);
  if (u < -tol / L || u > 1 + tol / L) return false;
  return std::fabs((px - a.x) * dy - (py - a.y) * dx) / L <= tol;
}

// The one model that every load refills; pointers handed out by KenngottModellAktuell all lead
// here.
KgModell g_modell;
// Byte copy of the record the model was last loaded from, compared as a whole in
// KenngottModellAktuell.
uint8_t g_cache[sizeof(TREPPE)] = {};
int32_t g_lesungen = 0;

}  // namespace

// Sets the values that hold when the settings file is not read or lacks a key. The lists are not
// emptied here, that is done by Freigeben.
void KgModell::Zuruecksetzen() {
  spiral = 0;
  handlaufArt = 0;
  hoehe = 0;
  N = 0;
  lauflaenge = 400.0;
  steigung = 17.5;
  auftritt = 29.0;
  handlaufHoehe = 90.0;
  zeilen = 0;
  kordelScaleV = kordelScaleU = 1.0;
  kordelDurchmesser = 3.5;
  handlaufDurchmesser = 3.5;
  stufenScaleU = stufenScaleV = 1.0;
  kugelDurchmesser = 6.0;
  pfostenBreite = 6.0;
  pfostenDicke = 9.0;
  stgBreite = 4.0;
  stgDicke = 9.0;
  eckholzDicke = 5.0;
  K = 0;
  T = 0;
  kordelHoehe = 0;
  austrittPfosten = 0;
  mozBreite = 4.0;
  mozDicke = 8.0;
  // Dropped without a delete, so Freigeben has to run first or the curve would leak.
  lauflinienKurve = nullptr;
  spindelCode = "TRA_SP140";
  bolzenCode.clear();
  stabCode.clear();
  pfostenCode.clear();
  kugelCode.clear();
  for (auto& c : austrittCodes) c.clear();
  // The third point stays as the last model left it.
  bezug[0][0] = 0;
  bezug[0][1] = 0;
  bezug[1][0] = 0;
  bezug[1][1] = 100.0;
  gespiegelt = 1;
  hatLinie = false;
  pfad.clear();
}

// The model owns the treads and the walking line curve through plain pointers. Both are deleted
// here and the curve pointer is set to null, so a second call does no harm.
void KgModell::Freigeben() {
  for (Stufe* s : stufen) delete s;
  stufen.clear();
  staebe.clear();
  stabMarken.clear();
  bolzen.clear();
  bolzenMarken.clear();
  handlauf.clear();
  handlaufMarken.clear();
  oeffnung.clear();
  lauflinie.clear();
  delete lauflinienKurve;
  lauflinienKurve = nullptr;
  linie.clear();
  liniePos.clear();
  profil.clear();
  hatLinie = false;
  kanten.clear();
}

// Has to run before ModellDateiLesen, which divides hoehe by the number of rises and negates the x
// values when gespiegelt is set.
void KgModell::AusTreppeUebernehmen(const TREPPE* t) {
  const int32_t typ = TreppeSlotInt(t, kg::kHandlauf);
  // Record values 4, 6 and 7 become kinds 0, 2 and 3; any other value becomes kind 1.
  handlaufArt = typ == 4 ? 0 : typ == 6 ? 2 : typ == 7 ? 3 : 1;
  hoehe = TreppeSlotFloat(t, kg::kHoehe);
  gespiegelt = TreppeSlotInt(t, kg::kLaufrichtung) != 0 ? 1 : 0;
  austrittPfosten = TreppeSlotInt(t, kg::kAustrittPfosten) == 1 ? 1 : 0;
  bolzenCode = Feld(t, kg::kBolzen);
  pfostenCode = Feld(t, kg::kPfosten);
  stabCode = Feld(t, kg::kStab);
}

// Writes back into the caller's record, and needs spiral from the title line of the model file, so
// it follows the reading. The value 4 is the one AusTreppeUebernehmen turns into kind 0.
void KgModell::SpindelVorgaben(TREPPE* t) const {
  if (spiral) {
    TreppeSlotIntSetzen(t, kg::kModellKlasse, 6);
    TreppeSlotIntSetzen(t, kg::kHandlauf, 4);
  } else {
    TreppeSlotIntSetzen(t, kg::kModellKlasse, 0);
  }
}

// The range check behind the other tread queries: a bad tread index or a tread without corners
// throws error 6, so the count returned is at least 1.
int32_t KgModell::StufenPunktAnzahl(int32_t b) const {
  if (b < 0 || b >= static_cast<int32_t>(stufen.size()) || stufen[b]->kontur.count < 1)
    throw KgFehler{6};
  return stufen[b]->kontur.count;
}

KgPunkt KgModell::StufenPunkt(int32_t b, int32_t k) const {
  const int32_t n = StufenPunktAnzahl(b);
  if (k < 0 || k >= n) throw KgFehler{6};
  double p[3];
  // The corners are stored in the tread's own frame when one could be formed; frame takes them
  // back to model coordinates. The point is on the upper face.
  GeoPunktTransformieren(stufen[b]->kontur.oben + 3 * k, &stufen[b]->kontur.frame, p);
  return {p[0], p[1], p[2]};
}

// Edge k runs from corner k to the next, and the modulo closes the outline: with 4 corners edge 3
// ends at corner 0. The result is 1 in each case, as bad indices throw.
int32_t KgModell::StufenKante(int32_t b, int32_t k, int32_t* mark, KgPunkt* p,
                              KgPunkt* q) const {
  const int32_t n = StufenPunktAnzahl(b);
  *mark = stufen[b]->kontur.lMarke(k);
  *p = StufenPunkt(b, k);
  *q = StufenPunkt(b, (k + 1) % n);
  return 1;
}

// Finds the first edge with mark 2. On 0 the points p and q hold the last edge looked at, so the
// result has to be tested before they are used.
int32_t KgModell::StufenMarkierteKante(int32_t b, KgPunkt* p, KgPunkt* q) const {
  const int32_t n = StufenPunktAnzahl(b);
  for (int32_t k = 0; k < n; ++k) {
    int32_t m = 0;
    StufenKante(b, k, &m, p, q);
    if (m == 2) return 1;
  }
  return 0;
}

int32_t KgModell::StufenVorderkante(int32_t b, KgPunkt* p, KgPunkt* q) const {
  const int32_t n = StufenPunktAnzahl(b);
  // A mark of 0 or more on edge 0 selects the edge at corner 0; a negative one falls back to the
  // edge with mark 2. Mirroring reverses the sense of an outline, and ModellDateiLesen then stores
  // it backwards from its first point: four file points 0, 1, 2, 3 become 0, 3, 2, 1, so file
  // point 1 is found at n - 1.
  if (stufen[b]->kontur.lMarke(0) >= 0) {
    *p = StufenPunkt(b, 0);
    *q = StufenPunkt(b, gespiegelt ? n - 1 : 1);
    return 1;
  }
  return StufenMarkierteKante(b, p, q);
}

// Null outside the list. The pointer leads into the vector, so it does not outlast a reload or a
// TreppenlinieBilden that refills the handrail points.
const KgPunkt* KgModell::HandlaufPunkt(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(handlauf.size()) ? &handlauf[i] : nullptr;
}
// An index without a mark counts as mark 1.
int32_t KgModell::HandlaufMarke(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(handlaufMarken.size()) ? handlaufMarken[i] : 1;
}
int32_t KgModell::StabMarke(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(stabMarken.size()) ? stabMarken[i] : 1;
}
bool KgModell::HatKnickpunkte() const {
  return std::find(handlaufMarken.begin(), handlaufMarken.end(), 1) != handlaufMarken.end();
}

// Crosses the line through s, taken without ends, with the segments of the stair line and keeps
// the crossing nearest to the start of s. Returns the segment index and gives the distance along
// the stair line in position; on -1 both outputs are untouched.
int32_t KgModell::TreppenlinieSchneiden(const Strecke2D& s, double* position, double* punkt,
                                        double tolerance) const {
  if (!hatLinie) return -1;
  int32_t best = -1;
  double nearest = 1e30;
  for (size_t i = 0; i + 1 < linie.size(); ++i) {
    double x = 0, y = 0;
    if (!Kreuzung(s.start[0], s.start[1], s.end[0], s.end[1], linie[i].x, linie[i].y,
                  linie[i + 1].x, linie[i + 1].y, &x, &y))
      continue;
    if (!AufStrecke(x, y, linie[i], linie[i + 1], tolerance)) continue;
    const double d = std::hypot(x - s.start[0], y - s.start[1]);
    if (d < nearest) {
      nearest = d;
      best = static_cast<int32_t>(i);
      *position = liniePos[i] + std::hypot(x - linie[i].x, y - linie[i].y);
      punkt[0] = x;
      punkt[1] = y;
    }
  }
  return best;
}

// The inverse of PunktAufTreppenlinie: the distance along the line of a point lying within 0.01 of
// it. The first segment that fits wins, so a point at a corner is given to the earlier segment.
bool KgModell::LinienParameter(double x, double y, double* position) const {
  if (!hatLinie) return false;
  for (size_t i = 0; i + 1 < linie.size(); ++i) {
    if (!AufStrecke(x, y, linie[i], linie[i + 1], 0.01)) continue;
    const double dx = linie[i + 1].x - linie[i].x, dy = linie[i + 1].y - linie[i].y;
    const double L = std::hypot(dx, dy);
    const double u = L > kEps ? ((x - linie[i].x) * dx + (y - linie[i].y) * dy) / L : 0;
    *position = liniePos[i] + u;
    return true;
  }
  return false;
}

// The search stops at the last segment at the latest, so a position before the start or beyond the
// end is carried on straight along the first or last segment.
bool KgModell::PunktAufTreppenlinie(double position, double* punkt) const {
  if (!hatLinie || linie.size() < 2) return false;
  size_t i = 0;
  while (i + 2 < linie.size() && position > liniePos[i + 1]) ++i;
  const double L = liniePos[i + 1] - liniePos[i];
  const double u = L > kEps ? (position - liniePos[i]) / L : 0;
  punkt[0] = linie[i].x + u * (linie[i + 1].x - linie[i].x);
  punkt[1] = linie[i].y + u * (linie[i + 1].y - linie[i].y);
  return true;
}

double KgModell::RichtungsWinkel(double x, double y) const {
  double t = 0;
  // A point off the line gives 0, which a caller cannot tell from a line running along x.
  if (!LinienParameter(x, y, &t)) return 0;
  size_t i = 0;
  while (i + 2 < linie.size() && t > liniePos[i + 1]) ++i;
  return std::atan2(linie[i + 1].y - linie[i].y, linie[i + 1].x - linie[i].x) / kGrad;
}

// Linear between the profile points. With (0, 17.5) and (29, 35), t = 14.5 gives 26.25. Before the
// first point its height holds; beyond the last one the last segment is continued, so t = 58 gives
// 52.5.
double KgModell::ProfilHoehe(double t) const {
  if (profil.empty()) return 0;
  if (profil.size() == 1 || t <= profil.front()[0]) return profil.front()[1];
  for (size_t k = 0; k + 1 < profil.size(); ++k) {
    const auto& p = profil[k];
    const auto& q = profil[k + 1];
    if (t > q[0] + kEps && k + 2 < profil.size()) continue;
    // Two points at the same station form an upright step; the later height is taken, which also
    // avoids a division by zero.
    if (q[0] - p[0] < 1e-9) return q[1];
    return p[1] + (t - p[0]) * (q[1] - p[1]) / (q[0] - p[0]);
  }
  return profil.back()[1];
}

bool KgModell::HoeheUndRichtung(double x, double y, double* h, double* richtung) const {
  *h = 0;
  *richtung = 0;
  if (!hatLinie) return false;
  double t = 0;
  // Without a stair line the result is false with both outputs 0, but a point that is off an
  // existing line is an error.
  if (!LinienParameter(x, y, &t)) throw KgFehler{12};
  *h = ProfilHoehe(t);
  size_t j = 0;
  while (j + 2 < linie.size() && t > liniePos[j + 1]) ++j;
  if (j + 1 < profil.size()) {
    const double dt = profil[j + 1][0] - profil[j][0], dz = profil[j + 1][1] - profil[j][1];
    if (std::hypot(dt, dz) >= kEps) *richtung = std::atan2(dz, dt);
  }
  return true;
}

// Collects the plan edges that BezugspunkteBilden later measures, so it has to run before it. For
// treads below the last, edges of mark 1 are taken whole, those of mark 0 may be cut at the next
// tread's front edge, and other marks are left out.
void KgModell::GrundrissKantenBilden() {
  kanten.clear();
  if (K < 1) return;
  for (int32_t b = 0; b + 1 < K; ++b) {
    KgPunkt gp, gq, fp, fq, vp, vq;
    try {
      if (!StufenVorderkante(b, &vp, &vq) || !StufenMarkierteKante(b, &gp, &gq) ||
          !StufenVorderkante(b + 1, &fp, &fq))
        continue;
      const int32_t n = StufenPunktAnzahl(b);
      for (int32_t k = 0; k < n; ++k) {
        int32_t m = 0;
        KgPunkt p, q;
        StufenKante(b, k, &m, &p, &q);
        if (m == 1) {
          kanten.emplace_back(p.x, p.y, q.x, q.y);
        } else if (m == 0) {
          double x = 0, y = 0;
          // The edge is cut where it meets the next tread's front edge, provided the crossing lies
          // on both. The end that moves is the one within 0.01 of the edge marked 2, so the part
          // covered by the next tread drops out.
          if (bGeradenSchnittpunkt2D(p.x, p.y, q.x, q.y, fp.x, fp.y, fq.x, fq.y, &x, &y, kEps) &&
              bPunktAufStrecke2D(x, y, p.x, p.y, q.x, q.y, kEps) &&
              bPunktAufStrecke2D(x, y, fp.x, fp.y, fq.x, fq.y, kEps)) {
            auto nahG = [&](const KgPunkt& a) {
              return std::hypot(a.x - gp.x, a.y - gp.y) <= 0.01 ||
                     std::hypot(a.x - gq.x, a.y - gq.y) <= 0.01;
            };
            if (nahG(p)) p = {x, y, p.z};
            if (nahG(q)) q = {x, y, q.z};
          }
          kanten.emplace_back(p.x, p.y, q.x, q.y);
        }
      }
    } catch (const KgFehler&) {
      // A tread that cannot be evaluated is passed over, while edges already added from it stay.
      continue;
    }
  }
  // No tread lies above the last one, so its whole outline is drawn. This is outside the try
  // block, so an error here reaches the caller.
  const int32_t n = StufenPunktAnzahl(K - 1);
  for (int32_t k = 0; k < n; ++k) {
    int32_t m = 0;
    KgPunkt p, q;
    StufenKante(K - 1, k, &m, &p, &q);
    kanten.emplace_back(p.x, p.y, q.x, q.y);
  }
}

// Replaces the three reference points by corners of the box around the opening and the plan edges.
// On false the points set earlier, by the model file or the defaults, remain.
bool KgModell::BezugspunkteBilden() {
  if (K < 1) return false;
  KgPunkt p, q;
  if (!StufenVorderkante(0, &p, &q) || std::hypot(q.x - p.x, q.y - p.y) < kEps) return false;
  double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
  auto dazu = [&](double x, double y) {
    lo[0] = std::min(lo[0], x);
    lo[1] = std::min(lo[1], y);
    hi[0] = std::max(hi[0], x);
    hi[1] = std::max(hi[1], y);
  };
  for (const KgPunkt& o : oeffnung) dazu(o.x, o.y);
  for (const Strecke2D& s : kanten) dazu(s.start[0], s.start[1]);
  // The limits are still crossed over when no point was added.
  if (lo[0] > hi[0]) return false;
  // A spiral stair's box is moved so that its lower corner is the origin.
  if (spiral) {
    hi[0] -= lo[0];
    hi[1] -= lo[1];
    lo[0] = lo[1] = 0;
  }
  // The first two points lie on the starting side, the third across from it. A box of 100 by 200
  // at the origin gives (0,0), (0,200), (100,200), and mirrored (100,0), (100,200), (0,200).
  const double x1 = gespiegelt ? hi[0] : lo[0], x3 = gespiegelt ? lo[0] : hi[0];
  bezug[0][0] = x1;
  bezug[0][1] = lo[1];
  bezug[1][0] = x1;
  bezug[1][1] = hi[1];
  bezug[2][0] = x3;
  bezug[2][1] = hi[1];
  return true;
}

// Builds the stair line in plan, its stations, and the handrail heights. Needs a loaded model and
// is not part of KgModellLaden. Returns false without handrail points or when a tread has no front
// edge; other failures throw. It changes handlauf and profil, so the order of the steps matters.
bool KgModell::TreppenlinieBilden() {
  if (handlauf.empty()) return false;
  if (K < 2) throw KgFehler{5};
  // On a spiral stair the last tread gets no station; its front edge serves as the end line
  // instead.
  const int32_t n = spiral ? K - 1 : K;
  if (spiral) handlaufArt = 0;
  std::vector<Strecke2D> F;
  for (int32_t b = 0; b < K; ++b) {
    KgPunkt p, q;
    if (!StufenVorderkante(b, &p, &q)) return false;
    F.emplace_back(p.x, p.y, q.x, q.y);
  }
  // The handrail path: the handrail points, or for the steel cord the
  // baluster points, which then stand for the handrail points.
  if (handlaufArt == 0) {
    handlauf.clear();
    for (const KgPunkt& s : staebe) handlauf.push_back({s.x, s.y, 0});
    handlaufMarken = stabMarken;
  }
  if (handlauf.size() < 2) throw KgFehler{11};
  std::vector<KgPunkt> pfad(handlauf.begin(), handlauf.end());
  double x = 0, y = 0;
  // The path begins exactly on the first tread's front edge line, whether that shortens or
  // lengthens the first segment.
  if (!Kreuzung(pfad[0].x, pfad[0].y, pfad[1].x, pfad[1].y, F[0].start[0], F[0].start[1],
                F[0].end[0], F[0].end[1], &x, &y))
    throw KgFehler{6};
  pfad[0] = {x, y, 0};
  // The end line: where the last path segment is lengthened to.
  KgPunkt& d0 = pfad[pfad.size() - 2];
  KgPunkt& d1 = pfad.back();
  // Moves the end outwards only: a crossing nearer than the present end, or one behind d0, leaves
  // the path as it is.
  auto verlaengern = [&](double cx, double cy) {
    const double alt = std::hypot(d1.x - d0.x, d1.y - d0.y);
    if (std::hypot(cx - d0.x, cy - d0.y) > alt &&
        ((cx - d0.x) * (d1.x - d0.x) + (cy - d0.y) * (d1.y - d0.y)) > 0)
      d1 = {cx, cy, 0};
  };
  // Length of the end line that was found; it stays 0 when there is none, which ends in error 8.
  double E = 0;
  if (spiral && Kreuzung(F[K - 1].start[0], F[K - 1].start[1], F[K - 1].end[0], F[K - 1].end[1],
                         d0.x, d0.y, d1.x, d1.y, &x, &y)) {
    verlaengern(x, y);
    E = F[K - 1].Laenge();
  } else {
    const int32_t m = StufenPunktAnzahl(K - 1);
    for (int32_t k = 0; k < m; ++k) {
      int32_t mark = 0;
      KgPunkt p, q;
      StufenKante(K - 1, k, &mark, &p, &q);
      if (mark != 2) continue;
      if (!Kreuzung(p.x, p.y, q.x, q.y, d0.x, d0.y, d1.x, d1.y, &x, &y)) continue;
      if (!AufStrecke(x, y, p, q, kEps)) continue;
      verlaengern(x, y);
      E = std::hypot(q.x - p.x, q.y - p.y);
      break;
    }
  }
  if (E < kEps) throw KgFehler{8};
  linie = pfad;
  liniePos.assign(linie.size(), 0);
  for (size_t i = 1; i < linie.size(); ++i) {
    const double L = std::hypot(linie[i].x - linie[i - 1].x, linie[i].y - linie[i - 1].y);
    // Segments without length are refused, as the direction of a segment is later found by
    // dividing by its length.
    if (L < kEps) throw KgFehler{11};
    liniePos[i] = liniePos[i - 1] + L;
  }
  // Set before the stations are sought, because TreppenlinieSchneiden and LinienParameter give up
  // at once without it.
  hatLinie = true;
  // The length before the extension by 30; the kind 2 handrail needs this one.
  const double Lg = liniePos.back();
  // Stations at the front edges of the treads, the nosing profile through
  // them, and the line lengthened by 30 at its end.
  std::vector<double> station(n);
  for (int32_t i = 0; i < n; ++i) {
    double pt[2];
    if (TreppenlinieSchneiden(F[i], &station[i], pt, kEps) < 0) throw KgFehler{9};
  }
  profil.clear();
  // The first nosing is one rise up, nosing i is i + 1 rises up. With a rise of 17.5 and stations
  // 0, 29, 58 the heights are 17.5, 35, 52.5.
  profil.push_back({station[0], steigung});
  for (int32_t i = 1; i < n; ++i) {
    // Stations must not run backwards, since ProfilHoehe searches the profile in ascending order.
    if (station[i] < profil.back()[0] - kEps) throw KgFehler{10};
    profil.push_back({station[i], (i + 1) * steigung});
  }
  {
    // The mean slope between the first and last station carries the profile past its end. In the
    // example it is 35 / 58, about 0.603, so with a line of 58 the end point is at 88 with height
    // 70.6. With one tread, or stations that coincide, rise over going is used.
    const double slope = n > 1 && station[n - 1] - station[0] > kEps
                             ? (n - 1) * steigung / (station[n - 1] - station[0])
                             : steigung / std::max(auftritt, 1.0);
    const double te = std::max(Lg, station[n - 1]) + 30;
    profil.push_back({te, profil.back()[1] + slope * (te - profil.back()[0])});
  }
  {
    const double dx = linie.back().x - linie[linie.size() - 2].x,
                 dy = linie.back().y - linie[linie.size() - 2].y, L = std::hypot(dx, dy);
    // Done after the stations, so the front edges were matched against the line without its
    // extension. The last position grows by the same 30 to keep liniePos in step with linie.
    linie.back().x += 30 * dx / L;
    linie.back().y += 30 * dy / L;
    liniePos.back() += 30;
  }
  // The heights of the handrail points on the profile.
  const int32_t R = static_cast<int32_t>(handlauf.size());
  std::vector<double> t(R, 0);
  // The last point is left out: it need not lie on the line and gets its height below.
  for (int32_t i = 0; i + 1 < R; ++i) {
    if (!LinienParameter(handlauf[i].x, handlauf[i].y, &t[i])) throw KgFehler{12};
    // The nosing height plus handrail height plus one more rise: at the first station, with a rise
    // of 17.5 and a handrail height of 90, this is 125.
    handlauf[i].z = ProfilHoehe(t[i]) + handlaufHoehe + steigung;
  }
  const double te = profil.back()[0];
  const double ze = ProfilHoehe(te) + handlaufHoehe + steigung;
  if (R >= 2) {
    const double tl = t[R - 2], zl = handlauf[R - 2].z;
    if (std::hypot(te - tl, ze - zl) > kEps) {
      const double d = std::hypot(handlauf[R - 1].x - handlauf[R - 2].x,
                                  handlauf[R - 1].y - handlauf[R - 2].y);
      // The last point is placed by its plan distance from the one before, and its height is read
      // off the straight line from there to the end of the extended profile.
      t[R - 1] = d > kEps ? tl + d : tl;
      handlauf[R - 1].z = d > kEps && std::fabs(te - tl) > kEps ? zl + (ze - zl) * d / (te - tl)
                                                               : zl;
    }
  }
  // Collected apart from profil, because ProfilHoehe must still read the nosing heights in the
  // cases below.
  std::vector<std::array<double, 2>> neu;
  switch (handlaufArt) {
    // Level pieces are set where the rail meets posts and corner pieces. With pfostenDicke 9 the
    // profile stays level for 4.5 after the start and for 4.5 on both sides of the last baluster;
    // with eckholzDicke 5 it is level for 2.5 on both sides of a point marked 0.
    case 3: {
      double tP = 0;
      if (staebe.empty() || !LinienParameter(staebe.back().x, staebe.back().y, &tP))
        throw KgFehler{12};
      const double zP = ProfilHoehe(tP) + handlaufHoehe + steigung;
      neu.push_back({t[0], handlauf[0].z});
      neu.push_back({t[0] + pfostenDicke / 2, handlauf[0].z});
      for (int32_t i = 1; i + 1 < R; ++i) {
        if (HandlaufMarke(i) == 0) {
          neu.push_back({t[i] - eckholzDicke / 2, handlauf[i].z});
          neu.push_back({t[i] + eckholzDicke / 2, handlauf[i].z});
        } else {
          neu.push_back({t[i], handlauf[i].z});
        }
      }
      neu.push_back({tP - pfostenDicke / 2, zP});
      neu.push_back({tP + pfostenDicke / 2, zP});
      break;
    }
    case 2:
      if (!HatKnickpunkte()) {
        if (Lg < kEps) break;
        // Without bends the rail is one straight slope from its first point, replacing the heights
        // found above. For a height of 280, a rise of 17.5 and a length of 400 it climbs 0.65625
        // per unit.
        const double s = (hoehe - steigung) / Lg, z0 = handlauf[0].z;
        for (int32_t i = 0; i < R; ++i) {
          handlauf[i].z = z0 + t[i] * s;
          neu.push_back({t[i], handlauf[i].z});
        }
        neu.push_back({te, ze});
      } else {
        // The heights at the bends are copied first, so rewriting handlauf below does not disturb
        // the ends of the following pieces.
        std::vector<std::array<double, 2>> knick{{t[0], handlauf[0].z}};
        for (int32_t i = 0; i + 1 < R; ++i)
          if (HandlaufMarke(i) == 1) knick.push_back({t[i], handlauf[i].z});
        knick.push_back({Lg, handlauf[R - 1].z});
        for (size_t k = 0; k + 1 < knick.size(); ++k) {
          const double a = knick[k][0], b = knick[k + 1][0];
          // A first point that is itself marked 1 is in the list twice; the piece without length
          // between the two is skipped.
          if (b - a < kEps) continue;
          for (int32_t i = 0; i < R; ++i)
            if (t[i] >= a - kEps && t[i] <= b + kEps)
              handlauf[i].z = knick[k][1] + (t[i] - a) * (knick[k + 1][1] - knick[k][1]) / (b - a);
        }
        for (int32_t i = 0; i < R; ++i) neu.push_back({t[i], handlauf[i].z});
      }
      break;
    default:
      for (int32_t i = 0; i < R; ++i) neu.push_back({t[i], handlauf[i].z});
      neu.push_back({te, ze});
      break;
  }
  // From here on profil holds the handrail, no longer the nosings, so ProfilHoehe and
  // HoeheUndRichtung answer with handrail heights.
  profil = std::move(neu);
  return true;
}

KgModell& KgDasModell() { return g_modell; }

// Clears the stored record copy alone; the model keeps its contents.
void KgCacheLeeren() { std::memset(g_cache, 0, sizeof g_cache); }

int32_t KgModellLesungen() { return g_lesungen; }

// Reads the model of the record (model file only) into the one model.
void KgModellLaden(TREPPE* t, bool mitEinstellungen) {
  KgModell& m = g_modell;
  // Frees before resetting, as the reset overwrites the curve pointer; the record's values come
  // after the defaults so that they replace them.
  m.Freigeben();
  m.Zuruecksetzen();
  m.AusTreppeUebernehmen(t);
  char p[512];
  if (mitEinstellungen) {
    KgEinstellungsDateiPfad(TreppeSlotInt(t, kg::kAusgabe), p, sizeof p);
    m.EinstellungenLesen(p);
  }
  // When no path can be formed p is left empty, and ModellDateiLesen then throws error 2.
  KgDateiPfad(Feld(t, kg::kModell).c_str(), p, sizeof p);
  // Counted before reading, so failed attempts count too.
  ++g_lesungen;
  m.ModellDateiLesen(p);
  m.GrundrissKantenBilden();
  // The result is not needed: on false the reference points already set stay in force.
  m.BezugspunkteBilden();
  m.SpindelVorgaben(t);
}

// Returns the shared model for the record, loading it when any byte differs from the last one
// loaded. The settings file is not read on this path, so dimensions such as the post sizes are the
// defaults. The pointer shows another stair after a call with another record.
KgModell* KenngottModellAktuell(TREPPE* t) {
  if (!t) return nullptr;
  if (std::memcmp(g_cache, t, sizeof g_cache) == 0) return &g_modell;
  try {
    KgModellLaden(t, false);
  } catch (const KgFehler&) {
    // A failed load may leave the model half filled, so the stored copy must not go on vouching
    // for it.
    KgCacheLeeren();
    return nullptr;
  }
  // Copied after loading, because SpindelVorgaben may have changed the record; an earlier copy
  // would not match at the next call.
  std::memcpy(g_cache, t, sizeof g_cache);
  return &g_modell;
}

}  // namespace fitout
