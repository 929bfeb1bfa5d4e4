// The faces of the roof's underside for the interior finishing: a second
// roof whose sides are lowered by the construction thickness, computed like
// the roof and kept in the roof's lining tables.
#include "unterbau.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "edges.h"
#include "faces.h"
#include "gaube.h"
#include "lining.h"
#include "roof_dormers.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {

constexpr const char* kQuelle = "dunterba";
constexpr double kGrad = std::numbers::pi / 180.0;
constexpr const char* kNichtErzeugt = "St\xF8" "e\x9An\xED plochy pro vnit\xF8n\xED obklad nelze vytvo\xF8it!";

bool senkrecht(double neigung) { return std::fabs(std::cos(neigung * kGrad)) <= 1e-6; }

struct Segment {
  double x0, y0, x1, y1;
};

// The kinks of one side lowered to the underside: its profile (distance from
// the wall line, height) offset by t below, cut at the copy's wall line -u2.
std::vector<Knick> Absenken(const Konturseite& s, double u2, double t) {
  const int32_t n = s.AnzahlKnicke;
  std::vector<Segment> seg(static_cast<size_t>(n));
  double x = -s.Ueberstand;
  for (int32_t k = 0; k < n; ++k) {
    const Knick& kn = s.Knicke[k];
    if (k > 0 && !senkrecht(s.Knicke[k - 1].Neigung))
      x += (kn.Hoehe - s.Knicke[k - 1].Hoehe) / std::tan(s.Knicke[k - 1].Neigung * kGrad);
    const double c = std::cos(kn.Neigung * kGrad), sn = std::sin(kn.Neigung * kGrad);
    // Moved to the right of its direction: under the roof.
    seg[size_t(k)] = {x + sn * t, kn.Hoehe - c * t, x + 10000 * c + sn * t, kn.Hoehe + 10000 * sn - c * t};
  }
  for (int32_t k = 0; k + 1 < n; ++k) {
    Segment &a = seg[size_t(k)], &b = seg[size_t(k) + 1];
    double px = 0, py = 0;
    if (bGeradenSchnittpunkt2D(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, &px, &py, 1e-6)) {
      a.x1 = b.x0 = px;
      a.y1 = b.y0 = py;
    }
  }
  std::vector<Knick> r;
  for (int32_t k = 0; k < n; ++k) {
    Segment a = seg[size_t(k)];
    if (a.x1 <= -u2 + 1e-6) continue;
    if (r.empty() && std::fabs(a.x1 - a.x0) > 1e-12)
      a.y0 += (-u2 - a.x0) * (a.y1 - a.y0) / (a.x1 - a.x0);  // start on the wall line
    Knick kn = s.Knicke[k];
    kn.Hoehe = a.y0;
    r.push_back(kn);
  }
  return r;
}

void Freigeben(DACH_Struktur* tmp) { Dach32FreeHandle(&tmp); }

}  // namespace

void DachUnterbauBerechnen(DACH_Struktur* d, int32_t* err) {
  *err = 0;
  const DachGenerelles& g = d->Generelles;
  const double t = g.DickeKonstruktion;
  if (t < 0.001 || g.EindeckungTransparent == 1 || !d->Konturseiten || d->AnzahlKonturseiten < 3) return;
  DACH_Struktur* tmp = UnterbauArbeitsdachAnlegen(d);
  if (!tmp) {
    kq_message("Chyba", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  const int32_t n = d->AnzahlKonturseiten;
  auto* seiten = static_cast<Konturseite*>(heap_calloc(size_t(n) + 1, sizeof(Konturseite)));
  if (!seiten) {
    Freigeben(tmp);
    kq_message("Chyba", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  tmp->Konturseiten = seiten;
  const bool bisTraufe = d->InnenausbauBisTraufe == 1;
  double tiefste = 1e30;
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& s = d->Konturseiten[i];
    Konturseite& c = seiten[i];
    c = s;
    c.Knicke = nullptr;
    c.AnzahlKnicke = 0;
    tmp->AnzahlKonturseiten = i + 1;
    c.Ueberstand = bisTraufe ? s.Ueberstand : 0;
    const std::vector<Knick> k = s.AnzahlKnicke > 0 && s.Knicke ? Absenken(s, c.Ueberstand, t) : std::vector<Knick>{};
    c.Knicke = static_cast<Knick*>(heap_calloc(k.size() + 1, sizeof(Knick)));
    if (!c.Knicke) {
      Freigeben(tmp);
      kq_message("Chyba", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return;
    }
    for (size_t j = 0; j < k.size(); ++j) c.Knicke[j] = k[j];
    c.AnzahlKnicke = int32_t(k.size());
    if (!k.empty() && !senkrecht(k[0].Neigung)) tiefste = std::min(tiefste, k[0].Hoehe);
  }
  for (int32_t i = 0; i < n; ++i)
    if (seiten[i].AnzahlKnicke > 0 && senkrecht(seiten[i].Knicke[0].Neigung) && tiefste < 1e29)
      seiten[i].Knicke[0].Hoehe = tiefste;
  // A lining that cannot be computed is reported; the roof keeps its old one.
  int32_t e = 1;
  DachflaechenBerechnen(tmp, &e);
  if (e) {
    kq_message(kNichtErzeugt, 0, 0, kQuelle, __LINE__);
    Freigeben(tmp);
    return;
  }
  // The dormers are cut into the lining as into the covering.
  const DachGaubenListe* gl = d->Gauben;
  if (gl && gl->Gauben && gl->Anzahl > 0) {
    DachGaubenListe* tl = tmp->Gauben;
    tl->Gauben = static_cast<GAUBE**>(heap_calloc(size_t(gl->Anzahl), sizeof(GAUBE*)));
    bool ok = tl->Gauben != nullptr;
    for (int32_t i = 0; ok && i < gl->Anzahl; ++i) {
      tl->Gauben[i] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
      ok = tl->Gauben[i] != nullptr;
      if (!ok) break;
      *tl->Gauben[i] = *gl->Gauben[i];
      tl->Gauben[i]->pDach = tmp;
      tl->Anzahl = i + 1;
    }
    if (ok) DachGaubenEinarbeiten(tmp, &e);
    if (!ok || e) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      Freigeben(tmp);  // the temporary roof goes on this way out too
      *err = 1;
      return;
    }
  }
  DachKantenAnalyse(tmp, &e);
  if (e) {
    kq_message(kNichtErzeugt, 0, 0, kQuelle, __LINE__);
    Freigeben(tmp);
    return;
  }
  DachGeometrie& neu = *tmp->Eindeckung;
  for (int32_t i = 0; i < neu.AnzahlFlaechen; ++i) {
    Dachflaeche& f = neu.Flaechen[i];
    if (f.Typ == EINDECKUNG) f.Typ = INNENAUSBAU;
    f.KnickNummer = f.Seite = -1;
    f.HolzVerlegt = 0;
  }
  // The new tables go to the roof, the old ones leave with the temporary roof.
  std::swap(d->Innenausbau, tmp->Eindeckung);
  Freigeben(tmp);
}
