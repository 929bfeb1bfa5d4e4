// The barrel vault: the two vault sides of a four-sided roof get a circular
// arc as a run of kinks from the eaves up to the crown, the two other sides
// become gables. The roof kernel then builds the faces as for any kinked roof.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

namespace {

constexpr const char* kQuelle = "dTonne";

double Abstand(const Konturseite& p, const Konturseite& q, const Konturseite& c) {
  const double dx = q.X - p.X, dy = q.Y - p.Y, l = std::hypot(dx, dy);
  if (l < 1e-12) return 0;
  return ((c.X - p.X) * dy - (c.Y - p.Y) * dx) / l;
}

Knick* Knicke(int32_t n) {
  auto* k = static_cast<Knick*>(heap_calloc(size_t(n) + 1, sizeof(Knick)));
  if (k)
    for (int32_t j = 0; j < n; ++j) k[j].Index = -1;
  return k;
}

void Ersetzen(Konturseite& s, Knick* k, int32_t n, double ueberstand) {
  heap_free(s.Knicke);
  s.Knicke = k;
  s.AnzahlKnicke = n;
  s.Ueberstand = ueberstand;
}

}  // namespace

extern "C" int32_t Dach32ErzeugeTonnendach(DACH_Struktur* d) {
  if (!bDachGueltig(d) || d->AnzahlKonturseiten != 4 || !d->Konturseiten) return 0;
  DachFormwerte& f = d->Formwerte;
  const bool quer = f.Ausrichtung != 0;
  const int32_t a = quer ? 3 : 0, b = quer ? 0 : 1, c = quer ? 1 : 2, e = quer ? 2 : 3;
  Konturseite* s = d->Konturseiten;

  const double spann = Abstand(s[a], s[b], s[c]);
  if (std::fabs(spann) < 1e-6) return 0;
  const double laenge = s[a].Ueberstand + std::fabs(spann) + s[c].Ueberstand;
  const double halb = laenge / 2;
  double stich = f.Seiten[1].Drempelhoehe;
  if (stich > halb - 1e-6) stich = halb - 0.0001;
  if (stich <= 0) return 0;  // no rise, no arc
  const double theta = 2 * std::atan(2 * stich / laenge);
  const double alpha0 = std::numbers::pi / 2 - theta;
  const double radius = halb / std::cos(alpha0);
  int32_t n = int32_t(theta / (4 * std::asin(std::sqrt(std::min(1.0, 2 / radius)))) + 0.5);
  if (n < 3) n = 3;
  const double innen = radius - d->Generelles.DickeKonstruktion;
  if (innen < 0.1) return 0;
  // The inner arc must reach over the wall's inner face, else there is no
  // height to put the vault at.
  const double wand = halb - f.Seiten[0].Ueberstand - f.Wanddicke1;
  const double unterArc = innen * innen - wand * wand;
  if (unterArc < 0) return 0;

  Knick* ka = Knicke(n);
  Knick* kc = Knicke(n);
  Knick* kb = Knicke(1);
  Knick* kd = Knicke(1);
  if (!ka || !kc || !kb || !kd) {
    for (Knick* k : {ka, kc, kb, kd}) heap_free(k);
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  f.Seiten[1].Drempelhoehe = stich;
  const double h0 = f.Seiten[0].Drempelhoehe + d->Generelles.DickeEindeckung - std::sqrt(unterArc);
  for (int32_t j = 0; j < n; ++j) {
    const double w0 = alpha0 + j * theta / n, w1 = alpha0 + (j + 1) * theta / n;
    const double steigt = radius * (std::sin(w1) - std::sin(w0));
    const double lauf = radius * (std::cos(w0) - std::cos(w1));
    for (Knick* k : {ka, kc}) {
      k[j].Hoehe = radius * std::sin(w0) + h0;
      k[j].Neigung = std::atan2(steigt, lauf) * 180 / std::numbers::pi;
    }
  }
  ka[0].Wanddicke = kc[0].Wanddicke = f.Wanddicke1;
  for (Knick* k : {kb, kd}) {
    k[0].Neigung = 90.0;
    k[0].Wanddicke = f.Wanddicke2;
  }
  Ersetzen(s[a], ka, n, f.Seiten[0].Ueberstand);
  Ersetzen(s[c], kc, n, f.Seiten[0].Ueberstand);
  Ersetzen(s[b], kb, 1, f.Seiten[2].Ueberstand);
  Ersetzen(s[e], kd, 1, f.Seiten[3].Ueberstand);
  d->NeuBerechnen = 1;
  return 1;
}
