// The roof's plan symbol: the plan lines of its covering faces' outline and
// of the lining at the host's heights, in metres, each with its attribute;
// and the record's handling that the dormer's symbol shares with it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "plan_symbol.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {

constexpr const char* kQuelle = "DachErsatz2D";

bool gleich(const Dachpunkt& a, const Dachpunkt& b) {
  return std::fabs(a.X - b.X) < 1e-6 && std::fabs(a.Y - b.Y) < 1e-6 && std::fabs(a.Z - b.Z) < 1e-6;
}

// 1 when edge k of the face is walked there and back within it: the bridge
// that joins a dormer's hole to the face's outline, which is no edge of the
// covering.
bool bruecke(const DachGeometrie* g, const Dachflaeche& fl, int32_t k) {
  const Dachkante& e = g->Kanten[fl.ErsteKante + k];
  for (int32_t j = 0; j < fl.AnzahlKanten; ++j) {
    const Dachkante& r = g->Kanten[fl.ErsteKante + j];
    if (j == k || r.Anfang < 0 || r.Ende < 0 || r.Anfang >= g->AnzahlPunkte || r.Ende >= g->AnzahlPunkte) continue;
    if (gleich(g->Punkte[r.Anfang], g->Punkte[e.Ende]) && gleich(g->Punkte[r.Ende], g->Punkte[e.Anfang])) return true;
  }
  return false;
}

// The covering faces' edges, each once per face, without the ridge and
// slope-break edges of faces drawn in a mode of their own and without the
// bridges to the holes of dormers.
bool umriss(const DACH_Struktur* d, int32_t attribut, size_t hoechstens, std::vector<ErsatzLinie>* out) {
  const DachGeometrie* g = d->Eindeckung;
  for (int32_t f = 0; f < g->AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g->Flaechen[f];
    if (fl.Typ != EINDECKUNG) continue;
    if (fl.ErsteKante < 0 || fl.AnzahlKanten < 0 || fl.ErsteKante + fl.AnzahlKanten > g->AnzahlKanten) return false;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachkante& e = g->Kanten[fl.ErsteKante + k];
      if (e.Typ < 0) continue;
      if (fl.Modus != 0 && (e.Typ == FIRST || e.Typ == DACHBRUCH)) continue;
      if (e.Anfang < 0 || e.Ende < 0 || e.Anfang >= g->AnzahlPunkte || e.Ende >= g->AnzahlPunkte) return false;
      if (bruecke(g, fl, k)) continue;
      if (out->size() >= hoechstens) return true;
      const Dachpunkt &a = g->Punkte[e.Anfang], &b = g->Punkte[e.Ende];
      out->push_back({float(a.X), float(a.Y), float(b.X), float(b.Y), attribut});
    }
  }
  return true;
}

// The plan corners of lining face f (cm).
std::vector<std::pair<double, double>> ring(const DachGeometrie* g, int32_t f) {
  std::vector<std::pair<double, double>> r;
  const Dachflaeche& fl = g->Flaechen[f];
  for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
    const int32_t a = g->Kanten[fl.ErsteKante + k].Anfang;
    if (a >= 0 && a < g->AnzahlPunkte) r.emplace_back(g->Punkte[a].X, g->Punkte[a].Y);
  }
  return r;
}

// Where the line p + t·v crosses the rings, and whether a point lies inside
// them (even-odd: the face minus its openings).
bool innen(const std::vector<std::vector<std::pair<double, double>>>& ringe, double x, double y) {
  bool drin = false;
  for (const auto& r : ringe)
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
      if ((r[i].second > y) != (r[j].second > y) &&
          x < (r[j].first - r[i].first) * (y - r[i].second) / (r[j].second - r[i].second) + r[i].first)
        drin = !drin;
  return drin;
}

// The level lines of the lining at the host's heights: on every lining face
// not steeper than about 84.8 degrees, the horizontal line at the level's
// height, clipped to the face less its openings.
bool hoehenlinien(DACH_Struktur* d, const DachErsatz2D* r, size_t hoechstens, std::vector<ErsatzLinie>* out) {
  if (!d->Innenausbau || r->lAnzahlEbenen <= 0 || !r->pEbenenHoehen) return true;
  std::swap(d->Eindeckung, d->Innenausbau);
  bool ok = true;
  const DachGeometrie* g = d->Eindeckung;
  for (int32_t f = 0; f < g->AnzahlFlaechen && ok; ++f) {
    const Dachflaeche& fl = g->Flaechen[f];
    if (fl.Typ != INNENAUSBAU && fl.Typ != GAUBEN_INNENAUSBAU) continue;
    if (fl.ErsteKante < 0 || fl.AnzahlKanten < 3 || fl.ErsteKante + fl.AnzahlKanten > g->AnzahlKanten) {
      ok = false;
      break;
    }
    if (std::fabs(std::cos(fl.Neigung * std::numbers::pi / 180)) < 0.09) continue;
    int32_t err = 0;
    double richtung = 0;
    DachFlaecheRichtung(f, d, &richtung, &err);
    if (err) {
      ok = false;
      break;
    }
    std::vector<std::vector<std::pair<double, double>>> ringe{ring(g, f)};
    for (int32_t h = 0; h < g->AnzahlFlaechen; ++h)
      if (g->Flaechen[h].Typ == OEFFNUNG_INNENAUSBAU && g->Flaechen[h].Vater == f) ringe.push_back(ring(g, h));
    const int32_t start = g->Kanten[fl.ErsteKante].Anfang;
    if (start < 0 || start >= g->AnzahlPunkte) {
      ok = false;
      break;
    }
    const double w = richtung * std::numbers::pi / 180, vx = std::cos(w), vy = std::sin(w);
    for (int32_t l = 1; l <= r->lAnzahlEbenen; ++l) {
      const double z = r->pEbenenHoehen[l] * 100.0;
      const Dachpunkt& P = g->Punkte[start];
      const double p[3] = {P.X, P.Y, z}, q[3] = {P.X - 100 * vy, P.Y + 100 * vx, z};
      double X[3] = {};
      if (!bGeradeDachFlaecheSchnitt(p, q, f, d, X)) continue;
      std::vector<double> t;
      for (const auto& rg : ringe)
        for (size_t i = 0, j = rg.size() - 1; i < rg.size(); j = i++) {
          const double ex = rg[i].first - rg[j].first, ey = rg[i].second - rg[j].second;
          const double n = vx * ey - vy * ex;
          if (std::fabs(n) < 1e-12) continue;
          const double ax = rg[j].first - X[0], ay = rg[j].second - X[1];
          const double s = (ax * vy - ay * vx) / n;
          if (s < 0 || s > 1) continue;
          t.push_back((ax * ey - ay * ex) / n);
        }
      std::sort(t.begin(), t.end());
      const int32_t attribut = r->pEbenenAttribute ? r->pEbenenAttribute[l] : 0;
      for (size_t i = 0; i + 1 < t.size(); ++i) {
        const double a = t[i], b = t[i + 1], m = (a + b) / 2;
        if (b - a < 0.01 || !innen(ringe, X[0] + m * vx, X[1] + m * vy)) continue;
        if (out->size() >= hoechstens) break;
        out->push_back({float(X[0] + a * vx), float(X[1] + a * vy), float(X[0] + b * vx), float(X[1] + b * vy), attribut});
      }
    }
  }
  std::swap(d->Eindeckung, d->Innenausbau);
  return ok;
}

}  // namespace

void ErsatzLeeren(DachErsatz2D* r) {
  r->lAnzahlPunkte = 0;
  r->lAnzahlLinien = 0;
  r->pPunkteJeLinie = nullptr;
  r->pAttribute = nullptr;
  r->pLinien = nullptr;
}

bool ErsatzLinienUebernehmen(const std::vector<ErsatzLinie>& l, DachErsatz2D* r) {
  const size_t n = l.size();
  auto* punkte = static_cast<float*>(heap_calloc((n + 1) * 4, sizeof(float)));
  auto* jeLinie = static_cast<int32_t*>(heap_calloc(n + 1, sizeof(int32_t)));
  auto* attribute = static_cast<int32_t*>(heap_calloc(n + 1, sizeof(int32_t)));
  if (!punkte || !jeLinie || !attribute) {
    heap_free(punkte);
    heap_free(jeLinie);
    heap_free(attribute);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    punkte[4 * i] = l[i].x1 * 0.01f;
    punkte[4 * i + 1] = l[i].y1 * 0.01f;
    punkte[4 * i + 2] = l[i].x2 * 0.01f;
    punkte[4 * i + 3] = l[i].y2 * 0.01f;
    jeLinie[i] = 2;
    attribute[i] = l[i].attribut;
  }
  r->pLinien = punkte;
  r->pPunkteJeLinie = jeLinie;
  r->pAttribute = attribute;
  r->lAnzahlLinien = int32_t(n);
  r->lAnzahlPunkte = int32_t(2 * n);
  return true;
}

extern "C" int32_t DachErsatz2D_Erzeugen(DACH_Struktur* d, DachErsatz2D* r) {
  if (!r) return 0;
  ErsatzLeeren(r);
  if (!d || !d->Eindeckung) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  const int32_t ebenen = r->lAnzahlEbenen > 0 ? r->lAnzahlEbenen : 0;
  const size_t hoechstens = size_t(d->Eindeckung->AnzahlKanten > 0 ? d->Eindeckung->AnzahlKanten : 0) * size_t(ebenen + 1);
  std::vector<ErsatzLinie> linien;
  linien.reserve(hoechstens);
  if (r->lUmriss != 0 && !umriss(d, r->pUmrissAttribut ? *r->pUmrissAttribut : 0, hoechstens, &linien)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  if (!hoehenlinien(d, r, hoechstens, &linien)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  if (!ErsatzLinienUebernehmen(linien, r)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  return r->lAnzahlPunkte >= 1 ? 1 : 0;
}

extern "C" int32_t DachErsatz2D_HeapFree(DachErsatz2D* r) {
  if (!r) return 1;
  heap_free(r->pLinien);
  heap_free(r->pPunkteJeLinie);
  heap_free(r->pAttribute);
  ErsatzLeeren(r);
  return 1;
}
