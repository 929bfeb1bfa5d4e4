// The parts of flights whose treads lie along plan curves: tread boards,
// covering slabs and solid step bodies from where the front edges cross the
// edges, the underside of a solid flight as a height profile along an edge,
// stringer boards with their curved corner pieces round newel posts, and
// the railings (balusters, handrails, lower rails, posts and bends). Every
// part is made in plan coordinates with its heights; the stair kind places
// the finished set.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Turns plan curves and two arrays of tread stations into prisms that are appended to a shared
// element pool. Treads join the inner and walking curve at their stations, cross these front and
// back lines with both edges and extrude the outline found. Stringers and railings list the same
// front line crossings by station, sample heights between them and set boxes, arcs and posts from
// sample to sample. Bodies other than balusters go through Kanten. The error flag is raised here
// but not cleared, and elements added before a failure stay in the pool. The underside profiles
// must exist before WendelstufeErzeugen builds solid treads from them.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

void Meldung(const char* text, int32_t line) { kq_message(text, 0, 0, "Tg_wen", line); }
void Fehler(const char* text, int32_t line, int32_t* error) {
  Meldung(text, line);
  *error = 1;
}

struct P2 {
  double x = 0, y = 0;
};

bool Punkt(const RANDKURVE& k, double s, P2* p) { return bKurvenPunkt(k, s, &p->x, &p->y) == 1; }

}  // namespace

// Returns a copy longer by d at both ends, the caller's curve staying as it is. With a single
// element the first and last are the same one, so it takes both extensions: a line of length 100
// and d = 0.01 becomes 100.02 long.
RANDKURVE KurveVerlaengert(const RANDKURVE& k, double d) {
  RANDKURVE v = k;
  if (v.lAnzahl < 1) return v;
  KURVENELEMENT& a = v.e[0];
  if (a.lArt == KURVE_GERADE) {
    a.dX -= d * std::cos(a.dRichtung * kGrad);
    a.dY -= d * std::sin(a.dRichtung * kGrad);
  } else if (a.lArt == KURVE_BOGEN && a.dRadius > kEps) {
    // The centre lies one radius to the left of the start direction, so the start point sits at
    // the direction minus 90 degrees as seen from it. Going back by the angle d / radius keeps the
    // longer arc on the same circle.
    const double r = a.dRichtung * kGrad, w = d / a.dRadius;
    const double cx = a.dX - a.dRadius * std::sin(r), cy = a.dY + a.dRadius * std::cos(r);
    const double phi = r - kPi / 2 - w;
    a.dX = cx + a.dRadius * std::cos(phi);
    a.dY = cy + a.dRadius * std::sin(phi);
    a.dRichtung -= w / kGrad;
    a.dWinkel += w / kGrad;
  }
  // The start station moves back with the point, so stations on the old part keep their values and
  // the added piece lies below the old start, for example from -0.01 to 0.
  a.dStation -= d;
  a.dLaenge += d;
  KURVENELEMENT& b = v.e[v.lAnzahl - 1];
  b.dLaenge += d;
  if (b.lArt == KURVE_BOGEN && b.dRadius > kEps) b.dWinkel += d / b.dRadius / kGrad;
  v.dLaenge += d;
  return v;
}

namespace {

// Where the line through a and b crosses the curve: element, station, point.
// A crossing just past an end of the curve (rounding) counts as on it.
bool Kreuzung(const RANDKURVE& k, P2 a, P2 b, int32_t* element, double* station, P2* p) {
  const double p1[2] = {a.x, a.y}, p2[2] = {b.x, b.y};
  int32_t e = -1;
  double s = 0;
  KurveGeradeSchneiden(k, p1, p2, &e, &s, &p->x, &p->y);
  if (e < 0) {
    // Lengthening adds no elements, so the index found on the copy also holds for the original
    // curve. The station may then lie up to 0.01 before the start or past the end, and callers
    // have to accept that.
    const RANDKURVE v = KurveVerlaengert(k, 0.01);
    KurveGeradeSchneiden(v, p1, p2, &e, &s, &p->x, &p->y);
  }
  if (element) *element = e;
  if (station) *station = s;
  return e >= 0;
}

P2 ElementStart(const RANDKURVE& k, int32_t i) { return {k.e[i].dX, k.e[i].dY}; }

// A prism of side edges in world coordinates with its code and side mark.
tPolyElement* Kanten(int32_t code, const std::vector<std::array<double, 3>>& top,
                     const std::vector<std::array<double, 3>>& bottom, const Pool4& p,
                     int32_t* error) {
  // The count is taken from top, so bottom must hold at least as many points, in matching order:
  // point i of both forms one side edge. The rows are flattened because the prism call takes plain
  // coordinate triples.
  const size_t n = top.size();
  std::vector<double> a(3 * n), b(3 * n);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      a[3 * i + c] = top[i][static_cast<size_t>(c)];
      b[3 * i + c] = bottom[i][static_cast<size_t>(c)];
    }
  int32_t fehler = 0;
  tPolyElement* e = SlapKantenPrismaAnlegen(
      code, static_cast<int32_t>(n), reinterpret_cast<const double(*)[3]>(a.data()),
      reinterpret_cast<const double(*)[3]>(b.data()), p.elemCount, p.elems, p.koorCount, p.koor,
      &fehler);
  // No message is given here. The flag is set and the caller decides whether to add a text of its
  // own.
  if (fehler || !e) {
    *error = 1;
    return nullptr;
  }
  return e;
}

// The front and back edge of tread i: the points of the inner curve B and
// the walking curve A at the tread's stations and at station + going.
struct Kanten2 {
  P2 vb, va, hb, ha;
};

// Fails as soon as one of the four stations has no point on its curve. Back edges come from the
// tread's own station plus going, not from the next tread's station.
bool StufenKanten(int32_t i, const RANDKURVE& A, const RANDKURVE& B, const AUFTRITT* sA,
                  const AUFTRITT* sB, Kanten2* k) {
  return Punkt(B, sB[i].dStation, &k->vb) && Punkt(A, sA[i].dStation, &k->va) &&
         Punkt(B, sB[i].dStation + sB[i].dAuftritt, &k->hb) &&
         Punkt(A, sA[i].dStation + sA[i].dAuftritt, &k->ha);
}

struct Ecke {
  // The corner code tells the height functions which line made the point: 6 and 5 the front edge,
  // 2 and 1 the back edge, 4 and 3 a bend of the edge between them. Even codes lie on edge 2, odd
  // codes on edge 1.
  P2 p;
  int32_t art;
};

// Steps 1 to 6 shared by the two tread builders: the outline in plan, the
// direction of the front edge. false: skipped (no error) or failed (error).
bool StufenUmriss(int32_t i, double nosing, const RANDKURVE& A, const RANDKURVE& B,
                  const RANDKURVE& e2, const RANDKURVE& e1, const AUFTRITT* sA,
                  const AUFTRITT* sB, std::vector<Ecke>* umriss, double* theta,
                  Kanten2* kanten, int32_t* error) {
  Kanten2 k;
  if (!StufenKanten(i, A, B, sA, sB, &k)) {
    Fehler("Chyba", __LINE__, error);
    return false;
  }
  // Upper treads have their front line moved before it is crossed with the edges, so the corners
  // stay on the edges. The lowest tread is treated at the end instead, since a line moved in front
  // of the flight could miss edges that Kreuzung lengthens by just 0.01.
  if (std::fabs(nosing) > kEps && i > 0) {
    double x1, y1, x2, y2;
    if (!bStreckeParallelVersetzen2D(k.vb.x, k.vb.y, k.va.x, k.va.y, nosing, kEps, &x1, &y1, &x2,
                                     &y2))
      return false;  // a front edge too short to move: no tread, no error
    k.vb = {x1, y1};
    k.va = {x2, y2};
  }
  *kanten = k;
  // A front edge without length has no direction to build along.
  if (std::hypot(k.va.x - k.vb.x, k.va.y - k.vb.y) < kEps) {
    Fehler("Nullstrecke", __LINE__, error);
    return false;
  }
  // The four corners: front and back edge on edge 2, back and front edge
  // on edge 1; a corner of an edge between two of them is taken in.
  int32_t idx[4] = {-1, -1, -1, -1};
  P2 c[4];
  // The pairs run front, back on edge 2 and then back, front on edge 1, so the points follow one
  // another round the tread and the outline does not cross itself.
  const P2* linie[4][2] = {{&k.vb, &k.va}, {&k.hb, &k.ha}, {&k.hb, &k.ha}, {&k.vb, &k.va}};
  static const char* const kFehler[4] = {"Chyba v rohov\xE9m bod\xEC 1", "Chyba v rohov\xE9m bod\xEC 2",
                                         "Chyba v rohov\xE9m bod\xEC 3", "Chyba v rohov\xE9m bod\xEC 4"};
  for (int j = 0; j < 4; ++j)
    if (!Kreuzung(j < 2 ? e2 : e1, *linie[j][0], *linie[j][1], &idx[j], nullptr, &c[j])) {
      Fehler(kFehler[j], __LINE__, error);
      return false;
    }
  umriss->clear();
  // Corners farther apart than one element: the tread is still built, but
  // the edges do not fit the treads and the stair reports it.
  auto ecke = [umriss, error](const RANDKURVE& kante, int32_t a, int32_t b, int32_t art) {
    // When the two crossings lie on neighbouring elements, the bend between them is the start of
    // the later one: for elements 1 and 2 in either order it is the start of element 2. Both on
    // the same element means no bend.
    if (std::abs(a - b) == 1)
      umriss->push_back({ElementStart(kante, std::max(a, b)), art});
    else if (a != b)
      Fehler("Nep\xF8\xEDpustn\xE9 d\xE9lky okrajov\xFD" "ch k\xF8ivek", __LINE__, error);
  };
  umriss->push_back({c[0], 6});
  ecke(e2, idx[0], idx[1], 4);
  umriss->push_back({c[1], 2});
  umriss->push_back({c[2], 1});
  ecke(e1, idx[2], idx[3], 3);
  umriss->push_back({c[3], 5});
  *theta = std::atan2(k.va.y - k.vb.y, k.va.x - k.vb.x);
  if (std::fabs(nosing) > kEps && i == 0) {
    // The lowest tread reaches forward by the nosing in its own frame.
    const double dx = std::sin(*theta) * nosing, dy = -std::cos(*theta) * nosing;
    // First and last outline points are the front corners, codes 6 and 5. Just these move; the
    // edges stored for the caller keep the line without the nosing, so underside heights of a
    // solid tread are still read at the old front.
    for (Ecke* c : {&umriss->front(), &umriss->back()}) {
      c->p.x += dx;
      c->p.y += dy;
    }
  }
  return true;
}

using Hoehe = double (*)(const void* ctx, const Ecke& c, int32_t* error);

// The tread of type 19 or 20 as a slab, or of type 17 as a fan of solid
// triangles down to the underside the height function gives.
void StufeBauen(int32_t typ, int32_t i, double thickness, double rise,
                const std::vector<Ecke>& umriss, const void* ctx, Hoehe unten, const Pool4& p,
                int32_t* error) {
  // This level is the underside of a slab but the top of a solid tread. With a rise of 17 and a
  // thickness of 4, tread 0 is a slab from 17 to 21, or a solid body ending at 17.
  const double z0 = (i + 1) * rise;
  if (typ == 19 || typ == 20) {
    std::vector<std::array<double, 3>> oben, unter;
    for (const Ecke& c : umriss) {
      oben.push_back({c.p.x, c.p.y, z0 + thickness});
      unter.push_back({c.p.x, c.p.y, z0});
    }
    if (!Kanten(typ, oben, unter, p, error)) Fehler("Chyba", __LINE__, error);
    return;
  }
  if (typ != 17) {
    Fehler("Nezn\xE1m\xFD typ stupn\xEC", __LINE__, error);
    return;
  }
  std::vector<Ecke> u = umriss;
  // The fan starts from point 0, so a bend on edge 2 is brought there first. Corners 6 4 2 1 5
  // become 4 2 1 5 6 and give the triangles 4-2-1, 4-1-5 and 4-5-6.
  if (u.size() > 1 && u[1].art == 4) std::rotate(u.begin(), u.begin() + 1, u.end());
  std::vector<double> z(u.size());
  for (size_t k = 0; k < u.size(); ++k) {
    z[k] = unten(ctx, u[k], error);
    if (*error) return;
  }
  // Each corner can have its own underside height, and four or more such points need not lie in
  // one plane. Three do, so every triangle gets a flat underside.
  for (size_t j = 0; j + 2 < u.size(); ++j) {
    const size_t idx[3] = {0, j + 1, j + 2};
    double x[3], y[3];
    for (int c = 0; c < 3; ++c) {
      x[c] = u[idx[c]].p.x;
      y[c] = u[idx[c]].p.y;
    }
    // The cleaning works on copies and serves as a test: a triangle that loses a point has
    // coinciding or aligned corners and is left out without an error, while the rest of the fan
    // goes on.
    int32_t n = 3;
    PolygonBereinigen2D(x, y, &n, kEps);
    if (n != 3) continue;
    std::vector<std::array<double, 3>> oben, unter;
    for (int c = 0; c < 3; ++c) {
      oben.push_back({u[idx[c]].p.x, u[idx[c]].p.y, z0});
      unter.push_back({u[idx[c]].p.x, u[idx[c]].p.y, z[idx[c]]});
    }
    if (!Kanten(17, oben, unter, p, error)) {
      Fehler("Chyba", __LINE__, error);
      return;
    }
  }
}

// Holds pointers to the caller's edges and profiles, so it must not outlive the call that builds
// the tread. The front and back lines are copied and already include the nosing of upper treads.
struct ProfilKontext {
  const RANDKURVE *e2, *e1;
  Kanten2 k;
  int32_t n;
  const double *p2, *p1;
};

// Finds the station of the corner on its own edge and reads the underside profile of that edge
// there. The 0 returned on failure is no height; StufeBauen checks the error flag after every
// call.
double ProfilHoehe(const void* ctx, const Ecke& c, int32_t* error) {
  const auto& x = *static_cast<const ProfilKontext*>(ctx);
  const bool zwei = c.art == 6 || c.art == 2 || c.art == 4;
  const RANDKURVE& kante = zwei ? *x.e2 : *x.e1;
  double s = 0;
  P2 q;
  bool ok = true;
  if (c.art == 6 || c.art == 5)
    ok = Kreuzung(kante, x.k.vb, x.k.va, nullptr, &s, &q);
  else if (c.art == 2 || c.art == 1)
    ok = Kreuzung(kante, x.k.hb, x.k.ha, nullptr, &s, &q);
  else if (c.art == 3 || c.art == 4) {
    // The corner of the edge: the line between the element starts of both
    // edges at this corner, crossed with the edge.
    int32_t m = -1;
    Kreuzung(kante, c.p, c.p, &m, nullptr, &q);
    // An element starting within 1e-6 of the corner replaces whatever index the crossing gave. The
    // index is then used on both edges, so it has to exist on each of them.
    for (int32_t i = 0; i < kante.lAnzahl; ++i)
      if (std::hypot(kante.e[i].dX - c.p.x, kante.e[i].dY - c.p.y) < 1e-6) m = i;
    if (m < 0 || m >= x.e1->lAnzahl || m >= x.e2->lAnzahl) {
      Fehler("Chyba", __LINE__, error);
      return 0;
    }
    ok = Kreuzung(kante, ElementStart(*x.e1, m), ElementStart(*x.e2, m), nullptr, &s, &q);
  } else {
    Fehler("Chyba p\xF8i triangulaci masivn\xEDho stupn\xEC", __LINE__, error);
    return 0;
  }
  if (!ok) {
    Fehler("Chyba", __LINE__, error);
    return 0;
  }
  return dProfilHoehe(s, x.n, zwei ? x.p2 : x.p1);
}

struct BogenKontext {
  const RANDKURVE *e2, *e1;
  Kanten2 k;
  // tv is the slab thickness measured plumb, z0 the top of the tread.
  double tv, rise, z0;
};

// Gives a wedge that falls by one rise from the back edge to the front edge, tv below the pitch
// line. With z0 = 34, rise 17 and tv = 20 the back corners lie at 14 and the front corners at -3.
double KeilHoehe(const void* ctx, const Ecke& c, int32_t* error) {
  const auto& x = *static_cast<const BogenKontext*>(ctx);
  if (c.art == 5 || c.art == 6) return x.z0 - x.tv - x.rise;
  if (c.art == 1 || c.art == 2) return x.z0 - x.tv;
  if (c.art != 3 && c.art != 4) {
    Fehler("Chyba p\xF8i triangulaci masivn\xEDho stupn\xEC", __LINE__, error);
    return x.z0;
  }
  const RANDKURVE& kante = c.art == 4 ? *x.e2 : *x.e1;
  double sf = 0, sb = 0, s = 0;
  P2 q;
  if (!Kreuzung(kante, x.k.vb, x.k.va, nullptr, &sf, &q) ||
      !Kreuzung(kante, x.k.hb, x.k.ha, nullptr, &sb, &q)) {
    Fehler("Chyba", __LINE__, error);
    return 0;
  }
  int32_t m = -1;
  for (int32_t i = 0; i < kante.lAnzahl; ++i)
    if (std::hypot(kante.e[i].dX - c.p.x, kante.e[i].dY - c.p.y) < 1e-6) m = i;
  if (m < 0 || !Kreuzung(kante, ElementStart(*x.e1, m), ElementStart(*x.e2, m), nullptr, &s, &q)) {
    Fehler("Chyba", __LINE__, error);
    return 0;
  }
  // A bend takes its height in proportion to its station between the front and back crossing:
  // halfway in the example above it gets 5.5. If both crossings coincide the factor is 0, which
  // avoids a division by zero and yields the front height.
  const double k = std::fabs(sb - sf) >= kEps ? x.rise / (sb - sf) : 0;
  return x.z0 - x.tv - (x.rise - (s - sf) * k);
}

// The points of a box along a sloped line: section w across by h plumb,
// centred on the line, from p over the plan length d in direction dir
// (radians), rising by dz.
void Balken(int32_t code, int32_t side, const double* p, double dir, double d, double dz,
            double w, double h, const Pool4& pool, int32_t* error) {
  const double fx = std::cos(dir), fy = std::sin(dir), lx = -fy, ly = fx;
  std::vector<std::array<double, 3>> a, b;
  // The section stands plumb and is not square to the slope, so h is a plumb height. Callers with
  // a thickness square to the pitch have to divide it by the cosine first.
  const double u[4] = {-w / 2, w / 2, w / 2, -w / 2}, v[4] = {-h / 2, -h / 2, h / 2, h / 2};
  for (int k = 0; k < 4; ++k) {
    const double x = p[0] + u[k] * lx, y = p[1] + u[k] * ly, z = p[2] + v[k];
    b.push_back({x, y, z});
    // The far end is handed over as the top of the prism and the near end as its bottom, so the
    // body lies along the run.
    a.push_back({x + d * fx, y + d * fy, z + dz});
  }
  tPolyElement* e = Kanten(code, a, b, pool, error);
  if (e) e->lMerkmal1 = side;
}

// An upright post of w by t at p, its top at the four heights top (or level).
void Pfosten(int32_t side, const double* p, double dir, double w, double t, double zBase,
             double height, double topSlope, const Pool4& pool, int32_t* error) {
  const double fx = std::cos(dir), fy = std::sin(dir), lx = -fy, ly = fx;
  // Here w runs along the direction and t across it. The third value of p is not read; heights
  // come from zBase alone.
  const double u[4] = {-w / 2, w / 2, w / 2, -w / 2}, v[4] = {-t / 2, -t / 2, t / 2, t / 2};
  std::vector<std::array<double, 3>> a, b;
  for (int k = 0; k < 4; ++k) {
    const double x = p[0] + u[k] * fx + v[k] * lx, y = p[1] + u[k] * fy + v[k] * ly;
    // The slope turns the top about the post's axis, so height holds at the centre. With w = 10
    // and a tangent of 0.5 the corners lie 2.5 above and below it.
    a.push_back({x, y, zBase + height + std::tan(topSlope) * u[k]});
    b.push_back({x, y, zBase});
  }
  tPolyElement* e = Kanten(4, a, b, pool, error);
  if (e) e->lMerkmal1 = side;
}

// Crossings of the front edges of all treads with an edge, by station, and
// the edge's end closing the list.
std::vector<AUFTRITT> Kreuzungen(int32_t n, const RANDKURVE& edge, const RANDKURVE& W,
                                 const RANDKURVE& I, const AUFTRITT* sW, const AUFTRITT* sI) {
  std::vector<AUFTRITT> l;
  for (int32_t j = 0; j < n; ++j) {
    P2 a, b, q;
    double s = 0;
    // A tread without a crossing is left out, so positions in the list are not tread numbers. Use
    // lIndex for those.
    if (!Punkt(I, sI[j].dStation, &a) || !Punkt(W, sW[j].dStation, &b)) continue;
    if (!Kreuzung(edge, a, b, nullptr, &s, &q)) continue;
    AUFTRITT t;
    t.lIndex = j;
    t.dX = q.x;
    t.dY = q.y;
    t.dStation = s;
    l.push_back(t);
  }
  std::sort(l.begin(), l.end(),
            [](const AUFTRITT& x, const AUFTRITT& y) { return x.dStation < y.dStation; });
  AUFTRITT ende;
  // The closing entry ends the interval of the last tread. Its index is a filler and no tread, and
  // it is added after the sort so that it stays last.
  ende.lIndex = 99999;
  ende.dStation = edge.dLaenge;
  l.push_back(ende);
  return l;
}

// A segmented arc body about (cx, cy): k parts of radius R from angle a0
// (degrees, position of the first part's start) by sweep, section corners
// (across outwards, up), rising by rise from height z.
void BogenKoerper(int32_t code, int32_t side, double cx, double cy, double R, double a0,
                  double sweep, int32_t k, double z, double rise, const double (*section)[2],
                  const Pool4& pool, int32_t* error) {
  if (k < 1 || std::fabs(R) < kEps) {
    *error = 1;
    return;
  }
  // Each part is a straight prism between two radial sections, and neighbours share a section, so
  // no gap opens between them. Rise is spread evenly: a sweep of 90 in 6 parts turns 15 degrees
  // and climbs a sixth of the rise per part.
  const double step = sweep / k;
  for (int32_t j = 0; j < k; ++j) {
    std::vector<std::array<double, 3>> a, b;
    const double p0 = (a0 + j * step) * kGrad, p1 = (a0 + (j + 1) * step) * kGrad;
    for (int c = 0; c < 4; ++c) {
      const double r = R + section[c][0];
      b.push_back({cx + r * std::cos(p0), cy + r * std::sin(p0), z + section[c][1] + j * rise / k});
      a.push_back(
          {cx + r * std::cos(p1), cy + r * std::sin(p1), z + section[c][1] + (j + 1) * rise / k});
    }
    tPolyElement* e = Kanten(code, a, b, pool, error);
    if (!e) return;
    e->lMerkmal1 = side;
    // Marks the first and the last part of the arc; an arc of a single part is marked as well.
    e->lMerkmal2 = j == 0 || j == k - 1 ? 1 : 0;
  }
}

// The corner records of a stringer or railing with newel posts.
struct Eckdaten {
  double x, y, z;  // the shortened end before the corner
  // Heights at the shortened end before the corner and at the shortened start behind it. The
  // second is provisional when the record is made and is replaced once the next straight element
  // is reached.
  double hEnde, hNaechst;
  double richtung;  // degrees
};

}  // namespace

namespace {

// The outline of tread i; a solid body needs a going on the walking curve.
bool StufeVorbereiten(int32_t typ, int32_t i, double nosing, const RANDKURVE& A,
                      const RANDKURVE& B, const RANDKURVE& e2, const RANDKURVE& e1,
                      const AUFTRITT* sA, const AUFTRITT* sB, std::vector<Ecke>* umriss,
                      Kanten2* k, int32_t* error) {
  double theta = 0;
  if (!StufenUmriss(i, nosing, A, B, e2, e1, sA, sB, umriss, &theta, k, error)) return false;
  // Both ways to a solid underside depend on the pitch. Without a going the pitch would be plumb
  // and its cosine nearly zero, so the plumb thickness would grow without bound. Slabs do not use
  // it and pass.
  if (typ == 17 && A.dAuftritt < kEps) {
    Fehler("Chyba", __LINE__, error);
    return false;
  }
  return true;
}

}  // namespace

// Solid treads take their underside from the two edge profiles, given as station and height pairs.
// Slabs ignore the profiles.
void WendelstufeErzeugen(int32_t typ, int32_t i, double thickness, double nosing,
                         const RANDKURVE& A, const RANDKURVE& B, const RANDKURVE& edge2,
                         const RANDKURVE& edge1, const AUFTRITT* sA, const AUFTRITT* sB,
                         int32_t profileCount, const double* profile2, const double* profile1,
                         const Pool4& pool, int32_t* error) {
  std::vector<Ecke> umriss;
  Kanten2 k;
  if (!StufeVorbereiten(typ, i, nosing, A, B, edge2, edge1, sA, sB, &umriss, &k, error)) return;
  const ProfilKontext ctx{&edge2, &edge1, k, profileCount, profile2, profile1};
  StufeBauen(typ, i, thickness, A.dSteigung, umriss, &ctx, ProfilHoehe, pool, error);
}

void BogenstufeErzeugen(int32_t typ, int32_t i, double thickness, double nosing,
                        const RANDKURVE& A, const RANDKURVE& B, const RANDKURVE& edge2,
                        const RANDKURVE& edge1, const AUFTRITT* sA, const AUFTRITT* sB,
                        const Pool4& pool, int32_t* error) {
  std::vector<Ecke> umriss;
  Kanten2 k;
  if (!StufeVorbereiten(typ, i, nosing, A, B, edge2, edge1, sA, sB, &umriss, &k, error)) return;
  // Converts the thickness square to the pitch into a plumb one. A rise of 18 on a going of 24 has
  // a cosine of 0.8, so a thickness of 12 becomes 15.
  const double tv = thickness / std::cos(std::atan2(A.dSteigung, A.dAuftritt));
  const BogenKontext ctx{&edge2, &edge1, k, tv, A.dSteigung, (i + 1) * A.dSteigung};
  StufeBauen(typ, i, thickness, A.dSteigung, umriss, &ctx, KeilHoehe, pool, error);
}

// Builds a chain of pitch lines along the edge, shifts it by t and stores the corners of the
// shifted chain. The caller provides 2 * (n + 1) values.
void UntersichtProfilErzeugen(int32_t n, double t, const RANDKURVE& edge, const RANDKURVE& W,
                              const RANDKURVE& I, const AUFTRITT* sW, const AUFTRITT* sI,
                              double* profile, int32_t* error) {
  // Entries behind the last point found keep 1e30, which happens when narrow treads are left out.
  for (int32_t j = 0; j <= n; ++j) profile[2 * j] = profile[2 * j + 1] = 1e30;
  std::vector<P2> F, B;
  const double rise = W.dSteigung;
  for (int32_t j = 0; j < n; ++j) {
    P2 a, b, c, d, q;
    double sf = 0, sb = 0;
    if (!Punkt(I, sI[j].dStation, &a) || !Punkt(W, sW[j].dStation, &b) ||
        !Punkt(I, sI[j].dStation + sI[j].dAuftritt, &c) ||
        !Punkt(W, sW[j].dStation + sW[j].dAuftritt, &d) ||
        !Kreuzung(edge, a, b, nullptr, &sf, &q) || !Kreuzung(edge, c, d, nullptr, &sb, &q))
      return Fehler("Chyba!", __LINE__, error);
    // Treads with a going of 1 or less on this edge would give nearly plumb pieces and are
    // dropped. Heights still count with j, so the next tread kept starts at its true level.
    if (sb - sf > 1.0) {
      F.push_back({sf, j * rise});
      B.push_back({sb, (j + 1) * rise});
    }
  }
  const size_t m = F.size();
  if (m == 0) return Fehler("P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9 s hloubkou n\xE1\x9Alapu > 1.0cm", __LINE__, error);
  std::vector<P2> S(m), E(m);
  S[0] = {0, 0};
  for (size_t k = 0; k + 1 < m; ++k) {
    // Softens the kink between two treads of different going. With rise 17 and goings 30 and 20,
    // the line from (0, 0) to (50, 34) passes 30 at 20.4; the mean with the corner height 17 puts
    // the joint at 18.7. Equal goings leave it at 17.
    double cx = 0, cy = 0;
    if (bGeradenSchnittpunkt2D(F[k].x, F[k].y, B[k + 1].x, B[k + 1].y, F[k + 1].x, 0, F[k + 1].x,
                               100, &cx, &cy, kEps))
      E[k] = S[k + 1] = {B[k].x, (cy + B[k].y) / 2};
    else
      E[k] = S[k + 1] = B[k];
  }
  E[m - 1] = B[m - 1];
  std::vector<P2> s1(m), s2(m);
  for (size_t k = 0; k < m; ++k)
    if (!bStreckeParallelVersetzen2D(S[k].x, S[k].y, E[k].x, E[k].y, t, kEps, &s1[k].x, &s1[k].y,
                                     &s2[k].x, &s2[k].y))
      return Fehler("Chyba!", __LINE__, error);
  double cx = 0, cy = 0;
  // The shifted first piece no longer begins at the first front edge, so it is cut with the plumb
  // line there.
  if (!bGeradenSchnittpunkt2D(s1[0].x, s1[0].y, s2[0].x, s2[0].y, F[0].x, 0, F[0].x, 100, &cx,
                              &cy, kEps))
    return Fehler("Chyba!", __LINE__, error);
  profile[0] = cx;
  profile[1] = cy;
  for (size_t k = 1; k < m; ++k) {
    // Two pieces in one line have no single crossing, and asking for it would end in the error
    // below. The start of the next piece is already the joint in that case.
    if (std::fabs(dPunktGeradeAbstand2D(s1[k - 1].x, s1[k - 1].y, s2[k - 1].x, s2[k - 1].y,
                                        s1[k].x, s1[k].y)) < 1e-6) {
      cx = s1[k].x;
      cy = s1[k].y;
    } else if (!bGeradenSchnittpunkt2D(s1[k - 1].x, s1[k - 1].y, s2[k - 1].x, s2[k - 1].y,
                                       s1[k].x, s1[k].y, s2[k].x, s2[k].y, &cx, &cy, kEps)) {
      return Fehler("Chyba!", __LINE__, error);
    }
    profile[2 * k] = cx;
    profile[2 * k + 1] = cy;
  }
  profile[2 * m] = s2[m - 1].x;
  profile[2 * m + 1] = s2[m - 1].y;
}

int32_t KantenHoehenAbtasten(const RANDKURVE& edge, double rise,
                             const std::vector<AUFTRITT>& list, double s, AUFTRITT* sample) {
  *sample = AUFTRITT{};
  sample->lIndex = -1;
  sample->dStation = s;
  // Returns 0 just when the edge has no point. A station past the end takes the end point but
  // keeps its own value in the sample.
  if (!bKurvenPunkt(edge, std::min(s, edge.dLaenge), &sample->dX, &sample->dY)) return 0;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const double a = list[i].dStation, b = list[i + 1].dStation;
    // Stations up to 0.01 outside still count, which absorbs rounding at the ends. Intervals
    // narrower than 0.01 are passed over, and this also keeps the division below away from zero.
    if (s < a - 0.01 || s > b + 0.01 || b - a < 0.01) continue;
    sample->lIndex = list[i].lIndex;
    sample->dAuftritt = b - a;
    // Height starts at the tread's top on its front edge and climbs one rise up to the next
    // crossing. Tread 2 from 60 to 90 with rise 17 gives 51 + 8.5 = 59.5 at station 75.
    sample->dHoehe = (list[i].lIndex + 1) * rise + rise * (s - a) / (b - a);
    return 1;
  }
  // No interval holds the station: the call still succeeds, with the tread index left at -1.
  // Callers have to test the index before they use the height.
  return 1;
}

namespace {

// The samples of one element: n_e + 1 points from its start every d.
bool Abtasten(const RANDKURVE& edge, const KURVENELEMENT& el, double rise,
              const std::vector<AUFTRITT>& list, int32_t ne, double d,
              std::vector<AUFTRITT>* out, int32_t* error) {
  out->assign(static_cast<size_t>(ne + 1), AUFTRITT{});
  for (int32_t k = 0; k <= ne; ++k)
    if (!KantenHoehenAbtasten(edge, rise, list, el.dStation + k * d, &(*out)[static_cast<size_t>(k)])) {
      *error = 1;
      return false;
    }
  return true;
}

// Part of a piece's plan direction on a line element, or the curve's
// direction at a station of an arc.
double Richtung(const RANDKURVE& edge, const KURVENELEMENT& el, double s) {
  double r = el.dRichtung;
  if (el.lArt == KURVE_BOGEN) bKurvenRichtung(edge, s, &r);
  return r * kGrad;
}

void EckBogen(int32_t code, int32_t side, const Eckdaten& c, double a, double w, double h,
              double rise, double lift, const Pool4& pool, int32_t* error) {
  const double r = c.richtung * kGrad;
  // The centre lies at distance a to the left, so the bend is a quarter turn to the left in six
  // parts of 15 degrees. It ends a further on and a to the side, which is why both straight runs
  // at a corner are shortened by a.
  const double cx = c.x - a * std::sin(r), cy = c.y + a * std::cos(r);
  const double sect[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  BogenKoerper(code, side, cx, cy, a, c.richtung - 90, 90, static_cast<int32_t>(90 / 15.0 + 0.5),
               c.z + lift, rise, sect, pool, error);
}

}  // namespace

// Follows the edge element by element with short sloped boxes, and adds the bends at newel posts
// in a second pass.
void WendelWangeErzeugen(int32_t side, const TREPPE_GELAENDER& g, double H, double s,
                         double lift, int32_t n, const RANDKURVE& edge, const RANDKURVE& W,
                         const RANDKURVE& I, const AUFTRITT* sW, const AUFTRITT* sI,
                         const Pool4& pool, int32_t* error) {
  const bool newel = g.lArt == 3;
  const double a = g.dSeitenmass1 * 0.5 + 2.5, rise = W.dSteigung;
  const double Hv = W.dAuftritt > kEps ? H / std::cos(std::atan2(rise, W.dAuftritt)) : H;
  const double spacing = g.dStabAbstand > kEps ? g.dStabAbstand : 15.0;
  const std::vector<AUFTRITT> list = Kreuzungen(n, edge, W, I, sW, sI);
  std::vector<Eckdaten> ecken;
  for (int32_t e = 0; e < edge.lAnzahl; ++e) {
    const KURVENELEMENT& el = edge.e[e];
    const double L = el.dLaenge;
    // Rounding up this way keeps each piece no longer than the spacing: a length of 100 at 15
    // gives 7 pieces of about 14.29. Elements shorter than one spacing come out at 1 and are
    // skipped.
    const int32_t ne = static_cast<int32_t>(std::trunc(L / spacing + 1.0));
    if (ne < 2) continue;
    const double d = L / ne;
    std::vector<AUFTRITT> sm;
    if (!Abtasten(edge, el, rise, list, ne, d, &sm, error)) return;
    const bool vorne = newel && e > 0, hinten = newel && e + 1 < edge.lAnzahl;
    for (int32_t k = 0; k < ne; ++k) {
      const AUFTRITT& p0 = sm[static_cast<size_t>(k)];
      const AUFTRITT& p1 = sm[static_cast<size_t>(k + 1)];
      if (p0.lIndex < 0) continue;
      // Behind the last tread there is no height to climb to, so the piece runs level.
      const double z1 = p1.lIndex < 0 ? p0.dHoehe : p1.dHoehe;
      const double alpha = std::atan2(z1 - p0.dHoehe, d);
      if (std::fabs(std::cos(alpha)) < 0.01) continue;
      double von = 0, bis = d;
      if (el.lArt == KURVE_GERADE && ecken.size() < 50) {
        if (k == 0 && vorne && !ecken.empty()) {
          // The start of this element supplies the height the previous corner was waiting for. It
          // must happen before the element records its own corner, or back() would name the wrong
          // one; k = 0 comes before the last piece because there are at least two.
          ecken.back().hNaechst = p0.dHoehe + std::tan(alpha) * a;
          von = a;
        }
        if (k == ne - 1 && hinten) {
          bis = d - a;
          const double r = el.dRichtung * kGrad;
          ecken.push_back({el.dX + (L - a) * std::cos(r), el.dY + (L - a) * std::sin(r),
                           p0.dHoehe + std::tan(alpha) * (d - a), p0.dHoehe + std::tan(alpha) * (d - a),
                           (p0.lIndex + 1) * rise, el.dRichtung});
        }
      }
      if (bis - von < kEps) continue;
      const double dir = Richtung(edge, el, p0.dStation);
      const double q[3] = {p0.dX + von * std::cos(dir), p0.dY + von * std::sin(dir),
                           p0.dHoehe + std::tan(alpha) * von + lift};
      Balken(18, side, q, dir, bis - von, std::tan(alpha) * (bis - von), s, Hv, pool, error);
      if (*error) return;
    }
  }
  // Bends are built after all elements because the height behind a corner is known only when the
  // next element has been walked.
  for (const Eckdaten& c : ecken) {
    EckBogen(15, side, c, a, s, Hv, (c.hNaechst + 1) - c.hEnde, lift, pool, error);
    if (*error) return;
  }
}

void HandlaufBogenErzeugen(int32_t side, double z, double w, double h, double rise,
                           const KURVENELEMENT& e, double spacing, double shortening,
                           const Pool4& pool, int32_t* error) {
  if (e.lArt != KURVE_BOGEN) return Fehler("Chybn\xFD typ k\xF8ivky", __LINE__, error);
  if (std::fabs(e.dRadius) < kEps) {
    *error = 1;
    return;
  }
  if (spacing < kEps) return Fehler("Chyba", __LINE__, error);
  const int32_t n = static_cast<int32_t>(std::trunc(e.dLaenge / spacing)) + 1;
  // The shortening is an arc length and is turned into degrees: 10 at radius 100 takes off about
  // 5.73. The full rise is then spread over the reduced sweep, and the number of parts still
  // follows the full length.
  const double sweep = e.dWinkel - shortening * 180 / (e.dRadius * kPi);
  const double r = e.dRichtung * kGrad;
  const double cx = e.dX + e.dRadius * std::cos(r + kPi / 2),
               cy = e.dY + e.dRadius * std::sin(r + kPi / 2);
  const double sect[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  BogenKoerper(16, side, cx, cy, e.dRadius, e.dRichtung - 90, sweep, n, z, rise, sect, pool,
               error);
}

// Samples each element of the line and sets balusters, rails and posts on the samples; corner
// bends and newel posts follow at the end. The value c selects how the last end is finished and,
// for 5, that balusters stand on the treads.
void WendelGelaenderErzeugen(int32_t side, const TREPPE_GELAENDER& g, int32_t c, int32_t n,
                             const RANDKURVE& line, const RANDKURVE& W, const RANDKURVE& I,
                             const AUFTRITT* sW, const AUFTRITT* sI, const Pool4& pool,
                             int32_t* error) {
  const double rise = W.dSteigung;
  const double pitch = std::atan2(rise, W.dAuftritt > kEps ? W.dAuftritt : 1.0);
  double ho = g.dUntergurtHoehe;
  if (ho > kEps) ho /= std::cos(pitch);
  // Measures from the lower rail's axis to the handrail's axis, so ho cancels in their sum. With a
  // height of 90, a handrail of 7 and ho = 12.5, hb is 73.5 and the handrail axis runs 86 above
  // the sampled height.
  const double hb = (g.dHoehe - ho) - g.dHandlaufHoehe * 0.5714285714285714;
  const double hr = g.dHandlaufHoehe / std::cos(pitch);
  const bool newel = g.lArt == 3;
  const double a = g.dSeitenmass1 * 0.5 + 2.5;
  const double spacing = g.dStabAbstand > kEps ? g.dStabAbstand : 15.0;
  const std::vector<AUFTRITT> list = Kreuzungen(n, line, W, I, sW, sI);
  std::vector<Eckdaten> ecken;
  for (int32_t e = 0; e < line.lAnzahl; ++e) {
    const KURVENELEMENT& el = line.e[e];
    const bool letztes = e + 1 == line.lAnzahl;
    double L = el.dLaenge;
    // For these two kinds the rail stops where the end post begins, and the post fills the rest of
    // the line.
    if ((c == 2 || c == 5) && letztes) L -= g.dEndpfostenTiefe;
    if (L < kEps) continue;
    const int32_t ne = static_cast<int32_t>(std::trunc(L / spacing + 1.0));
    const double d = L / ne;
    std::vector<AUFTRITT> sm;
    if (!Abtasten(line, el, rise, list, ne, d, &sm, error)) return;
    bool getroffen = false;
    for (const AUFTRITT& x : sm) getroffen |= x.lIndex >= 0;
    if (!getroffen) continue;
    // A sample after the last crossing carries the height on.
    for (size_t k = 1; k < sm.size(); ++k)
      if (sm[k].lIndex < 0 && sm[k - 1].lIndex >= 0) {
        sm[k].dHoehe = sm[k - 1].dHoehe;
      }
    auto z = [&sm](int32_t k) { return sm[static_cast<size_t>(k)].dHoehe; };
    auto tritt = [&sm](int32_t k) { return sm[static_cast<size_t>(k)].lIndex; };
    // Balusters.
    for (int32_t k = 1; k < ne; ++k) {
      const AUFTRITT& p = sm[static_cast<size_t>(k)];
      if (p.lIndex < 0) continue;
      const double dir = Richtung(line, el, p.dStation);
      const double cut = -std::atan2(rise, p.dAuftritt > kEps ? p.dAuftritt : 1.0) / kGrad;
      // For 5 the baluster starts on the flat tread and reaches the same handrail axis. On tread 2
      // with rise 17, a sampled height of 59.5, ho = 0 and hb = 86, it runs from 51 to 145.5 and
      // is 94.5 long.
      const double base = c == 5 ? (p.lIndex + 1) * rise : ho + p.dHoehe;
      const double len = c == 5 ? ho + p.dHoehe - (p.lIndex + 1) * rise + hb : hb;
      if (len < kEps) continue;
      tPolyElement* st =
          c == 5 ? StabAnlegen(g.lStabForm, g.dStabBreite, g.dStabTiefe, len, cut, pool.elemCount,
                               pool.elems, pool.koorCount, pool.koor, error)
                 : StabParallelAnlegen(g.lStabForm, g.dStabBreite, g.dStabTiefe, len, cut,
                                       pool.elemCount, pool.elems, pool.koorCount, pool.koor,
                                       error);
      if (*error) return;
      if (!st) continue;
      st->lMerkmal1 = side;
      TransformationDrehen(0, 0, dir / kGrad, st);
      TransformationVerschieben(p.dX, p.dY, base + len / 2, st);
    }
    // Handrail and lower rail.
    if (el.lArt == KURVE_BOGEN) {
      // An arc gets one body for the whole element, climbing evenly from its first to its last
      // sample, whereas straight elements follow the height piece by piece.
      HandlaufBogenErzeugen(side, ho + z(0) + hb, g.dSeitenmass1, hr, z(ne) - z(0), el, spacing,
                            0, pool, error);
      if (!*error && ho > kEps)
        HandlaufBogenErzeugen(side, ho + z(0), g.dSeitenmass1, g.dUntergurtDicke / std::cos(pitch),
                              z(ne) - z(0), el, spacing, 0, pool, error);
      if (*error) return;
    } else {
      const bool vorne = newel && e > 0, hinten = newel && !letztes;
      for (int32_t k = 0; k < ne; ++k) {
        if (tritt(k) < 0) continue;
        const double alpha = std::atan2(z(k + 1) - z(k), d);
        if (std::fabs(std::cos(alpha)) < 1e-6) continue;
        double von = 0, bis = d;
        const double zh = hb + z(k) + ho;
        if (ecken.size() < 50) {
          if (k == 0 && vorne && !ecken.empty()) {
            // Sets the handrail axis height at the shortened start. It closes the corner of the
            // element before, as this element's own corner is not recorded until its last piece.
            ecken.back().hNaechst = zh + std::tan(alpha) * a;
            von = a;
          }
          if (k == ne - 1 && hinten) {
            bis = d - a;
            const double r = el.dRichtung * kGrad;
            ecken.push_back({el.dX + (L - a) * std::cos(r), el.dY + (L - a) * std::sin(r),
                             zh + std::tan(alpha) * (d - a), zh + std::tan(alpha) * (d - a), zh,
                             el.dRichtung});
          }
        }
        // Here the rail runs on over the end post by the post's depth, keeping the slope of its
        // last piece.
        if ((c == 3 || c == 4) && letztes && k == ne - 1) bis += g.dEndpfostenTiefe;
        if (bis - von < kEps) continue;
        const double dir = el.dRichtung * kGrad;
        const double q[3] = {sm[static_cast<size_t>(k)].dX + von * std::cos(dir),
                             sm[static_cast<size_t>(k)].dY + von * std::sin(dir),
                             zh + std::tan(alpha) * von};
        Balken(5, side, q, dir, bis - von, std::tan(alpha) * (bis - von), g.dSeitenmass1,
               hr, pool, error);
        if (!*error && ho >= kEps) {
          // The lower rail follows the same line, lowered by hb, which leaves its axis at ho above
          // the sampled heights.
          const double u[3] = {q[0], q[1], q[2] - hb};
          Balken(5, side, u, dir, bis - von, std::tan(alpha) * (bis - von), g.dSeitenmass1,
                 g.dUntergurtDicke / std::cos(pitch), pool, error);
        }
        if (*error) return;
      }
    }
    // Start post.
    if (e == 0 && g.dPfostenTiefe > kEps && tritt(0) >= 0) {
      const double dir = Richtung(line, el, el.dStation);
      const double base = (tritt(0) + 1) * rise;
      // The centre is set in by half the depth, so the post's outer face stands at the start of
      // the line.
      const double q[3] = {sm[0].dX + g.dPfostenTiefe / 2 * std::cos(dir),
                           sm[0].dY + g.dPfostenTiefe / 2 * std::sin(dir), 0};
      Pfosten(side, q, dir, g.dPfostenTiefe, g.dSeitenmass2 > kEps ? g.dSeitenmass2 : g.dPfostenTiefe,
              base, (z(0) + g.dHoehe) - base, -std::atan2(z(1) - z(0), d), pool, error);
      if (*error) return;
    }
    // End post.
    if (g.dEndpfostenTiefe > kEps && (!newel || letztes)) {
      const AUFTRITT& p = sm.back();
      int32_t j = p.lIndex;
      // The last sample may lie behind the last crossing and carry no tread, so the search goes
      // back to the nearest sample that has one.
      for (size_t k = sm.size(); k-- > 0 && j < 0;) j = sm[k].lIndex;
      const double alpha = std::atan2(z(ne) - z(ne - 1), d);
      // At the end of the line the post stands one rise above the last tread: with tread 9 and
      // rise 17 its foot is at 187, while the tread's top is at 170.
      const double zb = letztes ? (j + 2) * rise : p.dHoehe;
      double h = (g.dHoehe + z(ne)) - zb - g.dHandlaufHoehe + std::tan(alpha) * g.dEndpfostenTiefe;
      double slope = alpha;
      if (c == 2 || c == 5) {
        h = g.dHoehe;
        slope = 0;
      }
      const double w = letztes ? g.dEndpfostenTiefe : g.dEndpfostenBreite;
      const double dir = Richtung(line, el, p.dStation);
      const double off = letztes ? g.dEndpfostenTiefe / 2 : 0;
      const double q[3] = {p.dX + off * std::cos(dir), p.dY + off * std::sin(dir), 0};
      if (h > kEps) Pfosten(side, q, dir, w, g.dEndpfostenBreite, zb, h, -slope, pool, error);
      if (*error) return;
    }
  }
  for (const Eckdaten& k : ecken) {
    EckBogen(16, side, k, a, g.dSeitenmass1, hr, k.hNaechst - k.hEnde, 0, pool, error);
    if (*error) return;
    // The newel post diagonally behind the corner, its top at the handrail.
    const double r = (k.richtung - 45) * kGrad;
    const double q[3] = {k.x + a * std::cos(r), k.y + a * std::sin(r), 0};
    const double w = g.dEndpfostenTiefe > 5.0 ? g.dEndpfostenTiefe : g.dSeitenmass1 + 2;
    // Taking hb and ho from the rail's height gives back the sampled height at the corner; the
    // post starts one rise below that, but not below 0.
    const double zb = std::max(0.0, k.hEnde - hb - ho - rise);
    Pfosten(side, q, k.richtung * kGrad, w, w, zb, (k.hEnde + k.hNaechst) / 2 + g.dHandlaufHoehe - zb,
            0, pool, error);
    if (*error) return;
    if (ho >= kEps) {
      // The lower rail's bend reuses the corner with its three heights lowered by hb, so its climb
      // equals that of the handrail.
      EckBogen(16, side, {k.x, k.y, k.z - hb, k.hEnde - hb, k.hNaechst - hb, k.richtung}, a,
               g.dSeitenmass1, g.dUntergurtDicke / std::cos(pitch), k.hNaechst - k.hEnde, 0, pool,
               error);
      if (*error) return;
    }
  }
}

// A is the plumb height and B the width of the section, centred on height h at the start. Only the
// first element of the curve is used and it must be an arc; its length decides the number of
// parts.
void BogenWange3D(int32_t side, double A, double B, double h, double rise, const RANDKURVE& k,
                  double segment, const Pool4& pool, int32_t* error) {
  const KURVENELEMENT& e = k.e[0];
  if (k.lAnzahl < 1 || e.lArt != KURVE_BOGEN) return Fehler("Chybn\xFD typ k\xF8ivky", __LINE__, error);
  if (segment < kEps) return Fehler("Chyba", __LINE__, error);
  const int32_t n = static_cast<int32_t>(std::trunc(e.dLaenge / segment)) + 1;
  const double sect[4][2] = {{-B / 2, -A / 2}, {B / 2, -A / 2}, {B / 2, A / 2}, {-B / 2, A / 2}};
  const double r = e.dRichtung * kGrad;
  const double cx = e.dX + e.dRadius * std::cos(r + kPi / 2),
               cy = e.dY + e.dRadius * std::sin(r + kPi / 2);
  BogenKoerper(15, side, cx, cy, e.dRadius, e.dRichtung - 90, e.dWinkel, n, h, rise, sect, pool,
               error);
}

void SpeicherGeschuetzt(const char* source, int32_t line, int32_t* error,
                        const std::function<void()>& build) {
  // The builders allocate through vectors, so running out of memory arrives here as an exception
  // and becomes a message and the error flag. Other exceptions pass through, and nothing the build
  // has already added is taken back.
  try {
    build();
  } catch (const std::bad_alloc&) {
    kq_message("Nedostatek pam\xECti", 0, 0, source, line);
    *error = 1;
  }
}

void ElementeAbAnlegen(int32_t from, double angleZ, double dx, double dy, double dz,
                       const Pool4& pool, int32_t* error) {
  // The caller notes the element count before building and passes it as from, so that earlier
  // parts stay where they are. A second call with the same start would place the set twice.
  for (int32_t i = from; i < *pool.elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, pool.elems);
    if (!e) {
      *error = 1;
      return;
    }
    // Turning comes before moving, so dx, dy and dz count along the target axes and are not turned
    // themselves.
    TransformationDrehen(0, 0, angleZ, e);
    TransformationVerschieben(dx, dy, dz, e);
  }
}

}  // namespace fitout
