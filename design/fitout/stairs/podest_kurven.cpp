// The L- and U-shaped plan curves of the stairs that turn (walking line and
// edges about one turning centre), the leg lengths and going that make the
// walking line measure whole goings, and the stairwell check of the U winder
// stair.
#include <cmath>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

// Appends a line or a left quarter arc where the curve ends so far.
struct Anbau {
  RANDKURVE* k;
  double x, y, richtung;

  void Linie(double laenge) {
    KURVENELEMENT& e = k->e[k->lAnzahl++];
    e = KURVENELEMENT{};
    e.lArt = KURVE_GERADE;
    e.dX = x;
    e.dY = y;
    e.dRichtung = richtung;
    e.dStation = k->dLaenge;
    e.dLaenge = laenge;
    k->dLaenge += laenge;
    x += laenge * std::cos(richtung * kGrad);
    y += laenge * std::sin(richtung * kGrad);
  }
  void Viertelbogen(double r) {
    KURVENELEMENT& e = k->e[k->lAnzahl++];
    e = KURVENELEMENT{};
    e.lArt = KURVE_BOGEN;
    e.dX = x;
    e.dY = y;
    e.dRichtung = richtung;
    e.dStation = k->dLaenge;
    e.dRadius = r;
    e.dWinkel = 90;
    e.dLaenge = r * kPi / 2;
    e.lMarke = 3;
    k->dLaenge += e.dLaenge;
    const double a = richtung * kGrad;
    const double cx = x + r * std::cos(a + kPi / 2), cy = y + r * std::sin(a + kPi / 2);
    richtung += 90;
    const double b = richtung * kGrad;
    x = cx + r * std::cos(b - kPi / 2);
    y = cy + r * std::sin(b - kPi / 2);
  }
};

Anbau Anfang(RANDKURVE* k, double x) {
  *k = RANDKURVE{};
  return Anbau{k, x, 0, 90};
}

// The walking line of an L winder stair from its record.
void LWendelLauflinie(const TREPPE* t, RANDKURVE* k) {
  const double o = TreppeSlot(t, 264), delta = TreppeSlot(t, 296);
  LPodestLauflinie(o, o * 0.5 + delta, TreppeSlot(t, 208), TreppeSlot(t, 216), delta, k);
}

void UWendelLauflinie(const TREPPE* t, RANDKURVE* k) {
  const double o = TreppeSlot(t, 408), delta = TreppeSlot(t, 304);
  UPodestLauflinie(o, o * 0.5 + delta, TreppeSlot(t, 208), TreppeSlot(t, 216),
                   TreppeSlot(t, 224), delta, k);
}

double Gang(TREPPE* t, const RANDKURVE& k, int32_t countSlot) {
  TreppeSlotSetzen(t, 192, k.dLaenge);
  const double n = TreppeSlot(t, countSlot);
  return n < 1 + kEps ? 29.0 : k.dLaenge / (n - 1);
}

}  // namespace

void LPodestLauflinie(double o, double rho, double L1, double L2, double delta, RANDKURVE* k) {
  Anbau a = Anfang(k, rho - o - delta);
  a.Linie(L1 - o - delta);
  a.Viertelbogen(rho);
  a.Linie(L2 - o - delta);
}

void LPodestKanten(double o, double c, double L1, double L2, double delta, RANDKURVE* k) {
  Anbau a = Anfang(k, c - o - delta);
  a.Linie(L1 - o - delta + c);
  a.richtung = 180;
  a.Linie(L2 - o - delta + c);
}

void UPodestLauflinie(double o, double rho, double L1, double B, double L2, double delta,
                      RANDKURVE* k) {
  Anbau a = Anfang(k, rho - o - delta);
  // Legs of no length are left out.
  if (L1 - o - delta > kEps) a.Linie(L1 - o - delta);
  a.Viertelbogen(rho);
  if (B - 2 * (o + delta) > kEps) a.Linie(B - 2 * (o + delta));
  a.Viertelbogen(rho);
  if (L2 - o - delta > kEps) a.Linie(L2 - o - delta);
}

void UPodestKanten(double o, double c, double L1, double B, double L2, double delta,
                   RANDKURVE* k) {
  Anbau a = Anfang(k, c - o - delta);
  a.Linie(L1 - o - delta + c);
  a.richtung = 180;
  a.Linie(B - 2 * (o + delta - c));
  a.richtung = 270;
  a.Linie(L2 - o - delta + c);
}

namespace {

// The leg at legSlot for which the walking line holds (n - 1) goings.
double Bein(const TREPPE* t, bool L, int32_t legSlot) {
  RANDKURVE k;
  if (L)
    LWendelLauflinie(t, &k);
  else
    UWendelLauflinie(t, &k);
  const double n = TreppeSlot(t, L ? 272 : 280), g = TreppeSlot(t, L ? 280 : 288);
  return (n - 1) * g + TreppeSlot(t, legSlot) - k.dLaenge;
}

}  // namespace

double LPodestLaufLaenge1(const TREPPE* t) { return Bein(t, true, 216); }
double LPodestLaufLaenge2(const TREPPE* t) { return Bein(t, true, 208); }
double LPodestLaufGang(TREPPE* t) {
  RANDKURVE k;
  LWendelLauflinie(t, &k);
  return Gang(t, k, 272);
}

double UPodestLaufLaenge1(const TREPPE* t) { return Bein(t, false, 224); }
double UPodestLaufLaenge2(const TREPPE* t) { return Bein(t, false, 208); }
double UPodestLaufGang(TREPPE* t) {
  RANDKURVE k;
  UWendelLauflinie(t, &k);
  return Gang(t, k, 280);
}

void UWendelAugePruefen(int32_t adjust, TREPPE* t) {
  auto auge = [t] { return TreppeSlot(t, 216) - 2 * t->dGesamtbreite; };
  TreppeSlotSetzen(t, 328, auge());
  if (adjust) {
    // Narrower flights until the stairwell is wide enough, not below 71.
    for (int i = 0; i < 10000; ++i) {
      TreppenBreitenAbgleichen(t);
      TreppeSlotSetzen(t, 328, auge());
      if (TreppeSlot(t, 328) >= 10 - kEps || t->dLaufbreite <= 71) break;
      t->dLaufbreite -= 1;
    }
  }
  if (TreppeSlot(t, 328) < 10 - kEps) {
    TreppeSlotSetzen(t, 328, 10);
    TreppeSlotSetzen(t, 216, 2 * t->dGesamtbreite + 10);
    MeldungAusStringtabelle(61743, 61739);
  }
}

}  // namespace fitout
