// Roof face construction: the working contour with its slope sections goes to
// the face layout; its polygons are thinned and stored as covering faces with
// their own edges and points, each with normal, slope and area.
#include "faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "btlib.h"
#include "contour.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {

constexpr const char* kQuelle = "dmansard";
constexpr double kFussToleranz = 0.01;
const double kGeradeGrenze = std::tan(0.005235987755982988);  // tan 0.3 degrees

struct P {
  double x, y, z;
};

double abstand(const P& a, const P& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Distance of p from the line a-b; 0 when a and b (nearly) coincide.
double lotAbstand(const P& p, const P& a, const P& b) {
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (l2 <= kFussToleranz) return 0;
  const double t = ((p.x - a.x) * d[0] + (p.y - a.y) * d[1] + (p.z - a.z) * d[2]) / l2;
  const P f{a.x + t * d[0], a.y + t * d[1], a.z + t * d[2]};
  return abstand(p, f);
}

// Corner 0 stays; a corner close to the last kept one, or nearly on the line
// to the next one, is dropped. A corner that other polygons share is never
// dropped for lying on a line: they keep it, and the faces must meet there.
std::vector<P> ausduennen(const std::vector<P>& ecken, const std::vector<bool>& geteilt,
                          bool* verworfen, std::vector<bool>* bleibtGeteilt) {
  std::vector<P> bleibt = {ecken[0]};
  *bleibtGeteilt = {geteilt[0]};
  const size_t n = ecken.size();
  for (size_t i = 1; i < n; ++i) {
    const P& l = bleibt.back();
    const P& nx = ecken[(i + 1) % n];
    const double d1 = abstand(ecken[i], l), d2 = abstand(ecken[i], nx);
    const double h = lotAbstand(ecken[i], l, nx);
    if (d1 <= 0.5 || (!geteilt[i] && d2 > 0.5 && std::fabs(h / (d1 + d2)) < kGeradeGrenze &&
                      std::fabs(h) < 0.99)) {
      *verworfen = true;
      continue;
    }
    bleibt.push_back(ecken[i]);
    bleibtGeteilt->push_back(geteilt[i]);
  }
  // The last corners may have been joined with corner 0 (the face of a side
  // shorter than the joining distance): the ring closes once.
  while (bleibt.size() > 1 && abstand(bleibt.back(), bleibt[0]) <= 0.5) {
    bleibt.pop_back();
    bleibtGeteilt->pop_back();
    *verworfen = true;
  }
  return bleibt;
}

// The layout's corners with points closer than 0.5 to each other joined,
// so that every polygon drops or keeps a node alike; geteilt marks the
// corners that another polygon has too. The layout hands every node out with
// the same coordinates in each polygon; each node joins the first earlier
// kept node within 0.5 of it, or is kept itself. A node moves by at most
// 0.5: joining every pair closer than that would chain a row of close nodes
// into one and move a corner far off its face's plane.
struct Knoten {
  std::vector<std::vector<P>> ecken;
  std::vector<std::vector<bool>> geteilt;
};

Knoten knotenVereinen(const tAusmittlungErgebnis* aus) {
  // The layout's nodes, each once, and the node of every polygon corner.
  std::vector<P> node;
  std::map<std::array<double, 3>, size_t> nummer;
  std::vector<std::vector<size_t>> knotenVon(size_t(aus->lAnzahl));
  for (int32_t j = 0; j < aus->lAnzahl; ++j)
    for (int32_t k = 0; k < aus->pFlaechen[j].lAnzahl; ++k) {
      const double* q = aus->pFlaechen[j].pPunkte[k];
      auto it = nummer.emplace(std::array<double, 3>{q[0], q[1], q[2]}, node.size()).first;
      if (it->second == node.size()) node.push_back({q[0], q[1], q[2]});
      knotenVon[size_t(j)].push_back(it->second);
    }
  // Cells of 0.5: a kept node within 0.5 lies in the same or a neighbouring
  // cell.
  auto zelle = [](double v) { return int64_t(std::floor(v / 0.5)); };
  std::map<std::array<int64_t, 3>, std::vector<size_t>> raster;
  std::vector<size_t> ziel(node.size());
  for (size_t i = 0; i < node.size(); ++i) {
    const int64_t cx = zelle(node[i].x), cy = zelle(node[i].y), cz = zelle(node[i].z);
    size_t best = i;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = raster.find({cx + dx, cy + dy, cz + dz});
          if (it == raster.end()) continue;
          for (size_t o : it->second)
            if (o < best && abstand(node[i], node[o]) <= 0.5) best = o;
        }
    ziel[i] = best;
    if (best == i) raster[{cx, cy, cz}].push_back(i);
  }
  std::vector<int32_t> erstesPoly(node.size(), -1);
  std::vector<bool> mehrere(node.size(), false);
  for (int32_t j = 0; j < aus->lAnzahl; ++j)
    for (size_t n : knotenVon[size_t(j)]) {
      const size_t w = ziel[n];
      if (erstesPoly[w] < 0)
        erstesPoly[w] = j;
      else if (erstesPoly[w] != j)
        mehrere[w] = true;
    }
  Knoten k;
  k.ecken.resize(size_t(aus->lAnzahl));
  k.geteilt.resize(size_t(aus->lAnzahl));
  for (int32_t j = 0; j < aus->lAnzahl; ++j)
    for (size_t n : knotenVon[size_t(j)]) {
      k.ecken[size_t(j)].push_back(node[ziel[n]]);
      k.geteilt[size_t(j)].push_back(mehrere[ziel[n]]);
    }
  return k;
}

// The start corner: the lowest, scanning from the last corner down and
// stepping over level edges.
int32_t startEcke(const std::vector<P>& e) {
  const int32_t m = int32_t(e.size());
  double minimum = 1e100;
  int32_t c = 0;
  for (int32_t i = m - 1; i >= 0;) {
    const P& nx = e[size_t((i + 1) % m)];
    const bool kandidat = e[size_t(i)].z < minimum + dGeoEpsilon();
    if (kandidat) {
      c = i;
      minimum = e[size_t(i)].z;
    }
    i -= std::fabs(e[size_t(i)].z - nx.z) >= 0.001 ? 1 : 2;
  }
  return c;
}

// The unit normal of a corner ring, in the ring's own sense; (0, 0, 0) when
// the ring encloses no area.
std::array<double, 3> ringNormale(const std::vector<P>& e) {
  std::vector<double> xyz;
  for (const P& p : e) xyz.insert(xyz.end(), {p.x, p.y, p.z});
  std::array<double, 3> n{0, 0, 0};
  if (!bRingNormale(int32_t(e.size()), xyz.data(), n.data())) n = {0, 0, 0};
  return n;
}

// A face looks downwards by the three corners around its start corner;
// where they lie nearly in line they tell nothing, and the whole ring's
// normal decides.
bool schautNachUnten(const std::vector<P>& e, const P& a, const P& b, const P& c) {
  const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
  const double lu = std::hypot(u[0], u[1], u[2]), lv = std::hypot(v[0], v[1], v[2]);
  const double k[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  if (lu <= 0 || lv <= 0 || std::hypot(k[0], k[1], k[2]) >= 0.05 * lu * lv) return true;
  const std::array<double, 3> n = ringNormale(e);
  return !(n[2] > 1e-9);
}

// A face that rises from its side's eaves lies in that side's eaves plane:
// its normal from the side's line and first section's slope when the
// normal from the layout's corners comes within 0.05 degrees of it. The
// layout rounds its corners' heights, and across a long thin face that
// tilts the corners' normal off the side's slope.
void traufebeneUebernehmen(DACH_Struktur* d, const Dachflaeche& f, double* n) {
  if (f.KnickNummer != 0 || f.Seite < 0) return;
  int32_t err = 0;
  const Konturseite* s = pSeiteZeiger(f.Seite, d);
  double p[3] = {}, q[3] = {};
  if (!s || s->AnzahlKnicke < 1 || !s->Knicke || s->Knicke[0].Art == 5 || !traufSegment(f.Seite, d, 0, p, q, &err) ||
      err)
    return;
  const double ax = p[0], ay = p[1], bx = q[0], by = q[1];
  const double l = std::hypot(bx - ax, by - ay);
  const double w = s->Knicke[0].Neigung * std::numbers::pi / 180.0;
  if (l < 1.0 || !(w > 0) || w >= std::numbers::pi / 2) return;
  const double e[3] = {std::sin(w) * (by - ay) / l, -std::sin(w) * (bx - ax) / l, std::cos(w)};
  const double ln = std::hypot(n[0], n[1], n[2]);
  if (!(ln > 0) || (e[0] * n[0] + e[1] * n[1] + e[2] * n[2]) / ln < std::cos(0.05 * std::numbers::pi / 180.0)) return;
  for (int k = 0; k < 3; ++k) n[k] = e[k];
}

constexpr double kEbenenSprung = 0.5;

struct Kantenenden {
  bool anfang = true, ende = true;
};

// After thinning: corners of other edges within 1.0 of an edge's end are
// moved onto it (level edges first, then all). A corner that is a node of
// other faces too already meets them and stays: moved onto a node nearby it
// would leave its face's plane and close a short edge of the layout.
void luekenSchliessen(DACH_Struktur* d, std::vector<Kantenenden>& frei,
                      const std::vector<bool>& geteilt, const std::vector<int32_t>& kantenFlaeche,
                      const std::vector<std::array<double, 3>>& normale) {
  DachGeometrie& g = *d->Eindeckung;
  auto pt = [&](int32_t i) -> Dachpunkt& { return g.Punkte[i]; };
  auto dist = [](const Dachpunkt& a, const Dachpunkt& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
  };
  for (int pass = 1; pass <= 2; ++pass)
    for (int32_t e = 0; e < g.AnzahlKanten; ++e) {
      const Dachkante& E = g.Kanten[e];
      if (!frei[size_t(e)].anfang && !frei[size_t(e)].ende) continue;
      const Dachpunkt p = pt(E.Anfang), q = pt(E.Ende);
      if (dist(p, q) < 1.0) continue;
      if (pass == 1 && std::fabs(p.Z - q.Z) >= 0.01) continue;
      frei[size_t(e)] = {false, false};
      for (int32_t f = 0; f < g.AnzahlKanten; ++f) {
        Kantenenden& ff = frei[size_t(f)];
        if (!ff.anfang && !ff.ende) continue;
        const Dachkante& F = g.Kanten[f];
        if (dist(pt(F.Anfang), pt(F.Ende)) < 1.0) continue;
        // A free end moves onto the nearer tested end of E (start: Q first,
        // end: P first).
        // A move that would take the corner off its face's plane by more
        // than kEbenenSprung closes no gap: the ends lie on a step between
        // faces (eaves of different heights meet there).
        const std::array<double, 3>& n = normale[size_t(kantenFlaeche[size_t(f)])];
        auto eben = [&](const Dachpunkt& a, const Dachpunkt& b) {
          return std::fabs((b.X - a.X) * n[0] + (b.Y - a.Y) * n[1] + (b.Z - a.Z) * n[2]) <= kEbenenSprung;
        };
        auto ziehen = [&](Dachpunkt& a, const Dachpunkt& erst, const Dachpunkt& dann, bool& frei) {
          if (!frei) return;
          if (dist(a, erst) < 1.0 && eben(a, erst))
            a = erst;
          else if (dist(a, dann) < 1.0 && eben(a, dann))
            a = dann;
          else
            return;
          frei = false;
        };
        if (!geteilt[size_t(F.Anfang)]) ziehen(pt(F.Anfang), q, p, ff.anfang);
        if (!geteilt[size_t(F.Ende)]) ziehen(pt(F.Ende), p, q, ff.ende);
      }
    }
}

}  // namespace

extern "C" {

void KonturAlsPolygonSatz(DACH_Struktur* d, tAusmittlungEingabe* satz, int32_t* err) {
  *err = 1;
  *satz = tAusmittlungEingabe{};
  const int32_t n = d->AnzahlHilfskontur;
  satz->pEcken = static_cast<tAusmittlungEcke*>(heap_calloc(size_t(n > 0 ? n : 1), sizeof(tAusmittlungEcke)));
  if (!satz->pEcken) {
    kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    return;
  }
  satz->lAnzahl = n;
  auto ecke = [&](const Konturseite& s, double x, double y, tAusmittlungEcke& e) {
    e.dX = x;
    e.dY = y;
    e.lAnzahl = s.AnzahlKnicke;
    e.pAbschnitte = static_cast<tAusmittlungAbschnitt*>(
        heap_calloc(size_t(s.AnzahlKnicke > 0 ? s.AnzahlKnicke : 1), sizeof(tAusmittlungAbschnitt)));
    if (!e.pAbschnitte) {
      kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
      return false;
    }
    for (int32_t k = 0; k < s.AnzahlKnicke; ++k) {
      const Knick& kn = s.Knicke[k];
      tAusmittlungAbschnitt& a = e.pAbschnitte[k];
      a.lArt = k == 0 ? AUSM_ABSCHNITT_TRAUFE : AUSM_ABSCHNITT_KNICK;
      a.dHoehe = kn.Hoehe;
      a.dNeigung = kn.Neigung;
      if (k == 0 && kn.Art == 5) {
        a.lArt = AUSM_ABSCHNITT_BEZUG;
        a.dNeigung = kn.Index;
      }
      a.lFlaeche = -1;
    }
    return true;
  };
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& s = d->Hilfskontur[i];
    if (!ecke(s, s.X2, s.Y2, satz->pEcken[i])) return;
  }
  // Courtyards: clockwise rings at their eaves corners; a courtyard whose
  // overhangs meet is covered by the roof.
  const int32_t h = d->Innenringe ? d->AnzahlInnenringe : 0;
  if (h > 0) {
    satz->pHoefe = static_cast<tAusmittlungRing*>(heap_calloc(size_t(h), sizeof(tAusmittlungRing)));
    if (!satz->pHoefe) {
      kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
      return;
    }
    for (int32_t r = 0; r < h; ++r) {
      const DachInnenring& ring = d->Innenringe[r];
      std::vector<double> x(size_t(ring.AnzahlSeiten > 0 ? ring.AnzahlSeiten : 1)), y(x.size());
      if (!bInnenringTraufecken(&ring, x.data(), y.data())) {
        kq_message("Chyba v polygonu p\xF9" "dorysu!", 0, 0, kQuelle, __LINE__);
        return;
      }
      if (!bInnenringOffen(&ring, x.data(), y.data())) continue;
      tAusmittlungRing& z = satz->pHoefe[satz->lAnzahlHoefe++];
      z.pEcken = static_cast<tAusmittlungEcke*>(heap_calloc(size_t(ring.AnzahlSeiten), sizeof(tAusmittlungEcke)));
      if (!z.pEcken) {
        kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
        return;
      }
      z.lAnzahl = ring.AnzahlSeiten;
      for (int32_t i = 0; i < ring.AnzahlSeiten; ++i)
        if (!ecke(ring.Seiten[i], x[size_t(i)], y[size_t(i)], z.pEcken[i])) return;
    }
  }
  *err = 0;
}

void DachflaechenAusAusmittlung(tAusmittlungErgebnis* aus, DACH_Struktur* d, int32_t* err) {
  *err = 1;
  DachGeometrie& g = *d->Eindeckung;
  const DachGenerelles& gen = d->Generelles;
  const bool schnitt = gen.DachHorizontalBegrenzen == 1 && gen.SchnittHoehe > 0.001;
  const double schnittGrenze = gen.SchnittHoehe + 0.01;
  g.AnzahlFlaechen = g.AnzahlKanten = g.AnzahlPunkte = 0;
  bool verworfen = false;
  const Knoten knoten = knotenVereinen(aus);
  std::vector<bool> punktGeteilt;  // per covering point: a node of other faces too
  std::vector<int32_t> kantenFlaeche;  // per covering edge: its face
  // Each face's normal from the layout's own polygon, which lies exactly in
  // the face's plane: joining and gap closing move corners by up to 1.0,
  // and a normal from three moved corners tilts the face's slope.
  std::vector<std::array<double, 3>> normalen;
  // The layout numbers the edges of the open courtyards only; the faces name
  // their side in the numbering over every courtyard (lSeitenAnzahl's).
  std::vector<int32_t> hofSeite;
  for (int32_t r = 0, erste = d->AnzahlHilfskontur; d->Innenringe && r < d->AnzahlInnenringe; ++r) {
    const DachInnenring& ring = d->Innenringe[r];
    std::vector<double> x(size_t(ring.AnzahlSeiten > 0 ? ring.AnzahlSeiten : 1)), y(x.size());
    if (ring.AnzahlSeiten >= 3 && ring.Seiten && bInnenringOffen(&ring, x.data(), y.data()))
      for (int32_t i = 0; i < ring.AnzahlSeiten; ++i) hofSeite.push_back(erste + i);
    erste += ring.Seiten && ring.AnzahlSeiten > 0 ? ring.AnzahlSeiten : 0;
  }
  for (int32_t j = 0; j < aus->lAnzahl; ++j) {
    const tAusmittlungFlaeche& poly = aus->pFlaechen[j];
    if (poly.lAnzahl < 1) continue;
    std::vector<bool> eGeteilt;
    const std::vector<P> e =
        ausduennen(knoten.ecken[size_t(j)], knoten.geteilt[size_t(j)], &verworfen, &eGeteilt);
    const int32_t m = int32_t(e.size());
    if (m < 3) continue;
    bool zuHoch = false;
    for (const P& p : e) zuHoch = zuHoch || (schnitt && p.z > schnittGrenze);
    if (zuHoch) continue;
    const int32_t c = startEcke(e);
    const P& a = e[size_t((c + m - 1) % m)];
    const P& b = e[size_t(c)];
    const P& n = e[size_t((c + 1) % m)];
    const double p0[3] = {a.x, a.y, a.z}, p1[3] = {b.x, b.y, b.z}, p2[3] = {n.x, n.y, n.z};
    if (schautNachUnten(e, a, b, n) && dEbenenNeigung3Punkte(p0, p1, p2) > 90.0) continue;
    int32_t fehler = 1;
    Dachflaeche* f = pDachFlaechenZeiger(g.AnzahlFlaechen, d, &fehler);
    if (fehler) return;
    heap_free(f->Daten);
    *f = Dachflaeche{};
    f->Typ = EINDECKUNG;
    f->ErsteKante = g.AnzahlKanten;
    f->AnzahlKanten = m;
    f->KnickNummer = poly.lTeil;
    f->Seite = poly.lKante;
    if (poly.lKante >= d->AnzahlHilfskontur) {
      const size_t h = size_t(poly.lKante - d->AnzahlHilfskontur);
      f->Seite = h < hofSeite.size() ? hofSeite[h] : -1;
    }
    f->Vater = f->Gaube = -1;
    f->Gueltig = 1;
    std::vector<P> roh;
    for (int32_t k = 0; k < poly.lAnzahl; ++k)
      roh.push_back({poly.pPunkte[k][0], poly.pPunkte[k][1], poly.pPunkte[k][2]});
    normalen.push_back(ringNormale(roh));
    const int32_t flaeche = g.AnzahlFlaechen++;
    const int32_t erster = g.AnzahlPunkte;
    for (int32_t k = 0; k < m; ++k) {
      Dachpunkt* pt = pDachPunktZeiger(g.AnzahlPunkte, d, &fehler);
      if (fehler) return;
      const size_t qi = size_t((((k - c - 1) % m) + m) % m);
      const P& q = e[qi];
      *pt = {q.x, q.y, q.z};
      punktGeteilt.push_back(eGeteilt[qi]);
      ++g.AnzahlPunkte;
      Dachkante* kante = pDachKantenZeiger(g.AnzahlKanten, d, &fehler);
      if (fehler) return;
      const int32_t partner = kante->Partner;
      *kante = Dachkante{0, k == 0 ? erster + m - 1 : erster + k - 1, erster + k, -1, -1, -1, partner};
      kantenFlaeche.push_back(flaeche);
      ++g.AnzahlKanten;
    }
  }
  const bool schnittAbschnitt = schnitt;
  for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i) {
    Konturseite& s = d->Hilfskontur[i];
    for (int32_t k = 0; k < s.AnzahlKnicke; ++k)
      if (!(schnittAbschnitt && k == s.AnzahlKnicke - 1)) s.Knicke[k].Marke = -1;
  }
  if (verworfen) {
    std::vector<Kantenenden> frei(size_t(g.AnzahlKanten));
    luekenSchliessen(d, frei, punktGeteilt, kantenFlaeche, normalen);
  }
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    Dachflaeche& f = g.Flaechen[i];
    int32_t fehler = 0;
    double n[3] = {normalen[size_t(i)][0], normalen[size_t(i)][1], normalen[size_t(i)][2]};
    if (!(n[2] > 0) && !bDachFlaecheNormaleBerechnen(i, d, n, &fehler)) {
      n[0] = 0;
      n[1] = -std::sqrt(0.5);
      n[2] = std::sqrt(0.5);
    }
    traufebeneUebernehmen(d, f, n);
    for (int k = 0; k < 3; ++k) f.Normale[k] = n[k];
    fehler = 0;
    f.Neigung = dDachFlaecheNeigung(i, d, &fehler);
    if (fehler) f.Neigung = DACH_WINKEL_UNBESTIMMT;
    f.Flaeche = DachFlaecheBruttoFlaeche(i, d);
  }
  *err = 0;
}

// The string table's texts of a refused layout.
constexpr int32_t kTextTraufeKreuzt = 9120;  // the eaves outline crosses itself
constexpr int32_t kTextHofKreuzt = 9121;     // courtyard %1 crosses itself
constexpr int32_t kTextUnbegrenzt = 9122;    // the layout passed its bounds
constexpr int32_t kTextNichtBerechnet = 9124;  // the layout refused, no cause named (the kernel's German words without a table)
constexpr int32_t kTextAufwand = 9128;       // the layout's budget of memory or work spent

// The number the user knows a layout courtyard by: the layout gets the open
// courtyards only, in their order (KonturAlsPolygonSatz).
static int32_t hofNummer(const DACH_Struktur* d, int32_t hof) {
  for (int32_t r = 0, offen = 0; d->Innenringe && r < d->AnzahlInnenringe; ++r) {
    const DachInnenring& ring = d->Innenringe[r];
    if (ring.AnzahlSeiten < 3 || !ring.Seiten) continue;
    std::vector<double> x(size_t(ring.AnzahlSeiten)), y(x.size());
    if (!bInnenringTraufecken(&ring, x.data(), y.data()) || !bInnenringOffen(&ring, x.data(), y.data()))
      continue;
    if (offen++ == hof) return r + 1;
  }
  return hof + 1;
}

// Tells why the layout refused the roof: the cause the layout names, in the
// string table's words, else the general failure.
static void ausmittlungsFehlerMelden(const DACH_Struktur* d) {
  int32_t ring = -1;
  const int32_t ursache = lAusmittlungFehlerLetzterLauf(&ring);
  int32_t id = 0;
  if (ursache == AUSM_FEHLER_SELBSTSCHNITT) id = ring > 0 ? kTextHofKreuzt : kTextTraufeKreuzt;
  if (ursache == AUSM_FEHLER_UNBEGRENZT) id = kTextUnbegrenzt;
  if (ursache == AUSM_FEHLER_AUFWAND) id = kTextAufwand;
  std::string text = LoadStringID(id ? id : kTextNichtBerechnet);
  if (text.empty()) {
    kq_message(ursache == AUSM_FEHLER_AUFWAND
                   ? "V\xFDpo\xE8" "et st\xF8" "e\x9An\xED" "ch ploch byl p\xF8" "eru\x9An: obrys je p\xF8\xEDli\x9A slo\x9Eit\xFD!"
                   : "Chyba p\xF8i v\xFDpo\xE8tu st\xF8" "e\x9An\xED" "ch ploch!",
               0, 0, kQuelle, __LINE__);
    return;
  }
  auto einsetzen = [&text](const char* platzhalter, const std::string& wert) {
    const size_t platz = text.find(platzhalter);
    if (platz != std::string::npos) text.replace(platz, 2, wert);
  };
  if (ursache == AUSM_FEHLER_AUFWAND) {
    int64_t bytes = 0, schritte = 0;
    AusmittlungAufwandGrenzen(&bytes, &schritte);
    einsetzen("%1", std::to_string(std::max<int64_t>(1, bytes >> 20)));
    // The steps in millions ("mil." takes every count), rounded up.
    einsetzen("%2", std::to_string(std::max<int64_t>(1, (schritte + 999999) / 1000000)));
  } else {
    einsetzen("%1", std::to_string(hofNummer(d, ring - 1)));
  }
  kq_message(text.c_str(), 0, 0, kQuelle, __LINE__);
}

void DachflaechenBerechnen(DACH_Struktur* d, int32_t* err) {
  *err = 1;
  if (!d || !d->Eindeckung) return;
  KonturVorbereiten(1, d, err);
  if (*err) return;
  tAusmittlungEingabe satz{};
  tAusmittlungErgebnis aus{};
  KonturAlsPolygonSatz(d, &satz, err);
  if (!*err) {
    if (!bDachflaechenAusmitteln(&satz, &aus)) {
      ausmittlungsFehlerMelden(d);
      *err = 1;
    } else {
      DachflaechenAusAusmittlung(&aus, d, err);
    }
  }
  AusmittlungEingabeFreigeben(&satz);
  AusmittlungErgebnisFreigeben(&aus);
}

}  // extern "C"
