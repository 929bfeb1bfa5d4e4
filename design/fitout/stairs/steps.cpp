// The step rule: the optimiser of riser count, rise and going, the step
// computation and check of a record, the re-fit of a stair that breaks the
// rule, the fitting into an area and the width rules.
#include <cmath>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;
constexpr double kSchrittmass = 63;

double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }
void W(TREPPE* t, int32_t off, double v) { TreppeSlotSetzen(t, off, v); }

// A side's railing half and its larger dimension, when it has a railing.
double GelaenderHaelfte(const TREPPE_GELAENDER& g) {
  return g.lArt == 2 ? (g.dSeitenmass1 - g.dSeitenmass2) * 0.5 + g.dSeitenmass2 : 0.0;
}
double GelaenderMax(const TREPPE_GELAENDER& g) {
  return g.lArt == 2 ? std::fmax(g.dSeitenmass1, g.dSeitenmass2) : 0.0;
}

const char* kNichtVerfuegbar = "Diese Treppenart ist nicht verf\xfcgbar !";

}  // namespace

void StufenOptimieren(double h, double L, double* count, double* rise, double* going,
                      int32_t* error) {
  *error = 1;
  double n = std::trunc(0.1 * h + 1);
  if (n < 2) return;
  double best = 1e20, m = n - 1;
  for (int i = 0; i < 100 && n >= 2; ++i) {
    const double d = std::fabs(kSchrittmass - (2 * h / n + L / m));
    if (!(d < best)) break;
    best = d;
    n -= 1;
    m -= 1;
  }
  if (n < 2) return;
  const double N = n + 1;
  *count = N;
  *rise = h / N;
  *going = L / n;
  *error = 0;
}

void LauflaengeAusMittellinie(TREPPE* t) { W(t, 200, S(t, 368)); }
void MittellinieAusLauflaenge(TREPPE* t) {
  const double w = S(t, 240);
  W(t, 368, S(t, 200) - std::tan(S(t, 352) * kGrad) * w / 2 +
                std::tan(S(t, 360) * kGrad) * w / 2);
}

void TreppeBerechnen(TREPPE* t, int32_t* error) {
  *error = 1;
  switch (t->lTreppenart) {
    case 1: {
      if (S(t, 248) < 1 && S(t, 192) >= kEps && S(t, 200) >= kEps) {
        double n = 0, r = 0, g = 0;
        StufenOptimieren(S(t, 192) + S(t, 224) - S(t, 216), S(t, 200), &n, &r, &g, error);
        if (*error) return;
        W(t, 248, n);
        W(t, 272, r);
        W(t, 256, g);
      }
      *error = 0;
      return;
    }
    case 8:
    case 10: *error = 0; return;
    case 9: {
      if (TreppeSlotInt(t, 444) < 1 && TreppeSlotFloat(t, 464) >= kEps &&
          TreppeSlotFloat(t, 468) >= kEps) {
        double n = 0, r = 0, g = 0;
        StufenOptimieren(TreppeSlotFloat(t, 464), TreppeSlotFloat(t, 468), &n, &r, &g, error);
        if (*error) return;
        TreppeSlotIntSetzen(t, 444, static_cast<int32_t>(n));
        TreppeSlotFloatSetzen(t, 452, static_cast<float>(r));
        TreppeSlotFloatSetzen(t, 448, static_cast<float>(g));
      }
      *error = 0;
      return;
    }
    default: TreppeMeldung(kNichtVerfuegbar, __LINE__); return;
  }
}

int32_t TreppeSchrittmassPruefen(TREPPE* t) {
  double g = TreppeAuftritt(t);
  if (g < 2) {
    int32_t error = 0;
    TreppeBerechnen(t, &error);
    if (error) {
      TreppeMeldung("Fehler!", __LINE__);
      return -1;
    }
    g = TreppeAuftritt(t);
    if (g < 2) {
      TreppeMeldung("Das Auftrittsmasz der Treppe ist zu klein oder unbekannt !", __LINE__);
      return -1;
    }
  }
  const double r = TreppeSteigung(t), s = 2 * r + g;
  if (r > dMaxSteigung()) return 1;
  if (r < dMinSteigung()) return 2;
  if (s - kSchrittmass <= -5) return 1;
  if (s - kSchrittmass >= 5) return 2;
  if (g < 24) return 1;
  if (g <= 34) return 0;
  return 2;
}

void TreppeNeuEinpassen(TREPPE* t, int32_t* error) {
  *error = 1;
  const double n = std::fmax(2, std::trunc(TreppeHoehe(t) / 17));
  switch (t->lTreppenart) {
    case 1:
      W(t, 248, 0);
      W(t, 200, (n - 1) * 28);
      MittellinieAusLauflaenge(t);
      TreppeBerechnen(t, error);
      return;
    case 9:
      TreppeSlotFloatSetzen(t, 448, 28.0f);
      TreppeSlotIntSetzen(t, 444, 0);
      TreppeSlotFloatSetzen(t, 468, static_cast<float>((n - 1) * 28));
      TreppeBerechnen(t, error);
      return;
    case 8: *error = 0; return;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10: TreppeMeldung(kNichtVerfuegbar, __LINE__); return;
    default: TreppeMeldung("Unbekannter Treppentyp ", __LINE__); return;
  }
}

void TreppeEinpassen(TREPPE* t, double X, double Y, double H) {
  switch (t->lTreppenart) {
    case 1: {
      t->dEinpassmasse[0] = t->dEinpassmasse[1] = 0;
      W(t, 368, Y);
      LauflaengeAusMittellinie(t);
      W(t, 192, H);
      double w = X;
      if (t->lBauart == 2) {
        const double d = S(t, 280) - S(t, 288);
        w = X - std::fmax(d, t->GelaenderLinks.dSeitenmass1) -
            std::fmax(d, t->GelaenderRechts.dSeitenmass1);
      } else if (t->lBauart == 3 || t->lBauart == 4) {
        w = X - GelaenderHaelfte(t->GelaenderLinks) - GelaenderHaelfte(t->GelaenderRechts);
      }
      W(t, 240, w);
      t->dLaufbreite = w;
      W(t, 248, 0);
      return;
    }
    case 9:
    case 10: return;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: TreppeMeldung(kNichtVerfuegbar, __LINE__); return;
    default: TreppeMeldung("Unbekannter Treppentyp !", __LINE__); return;
  }
}

void TreppenBreitenAbgleichen(TREPPE* t) {
  if (t->lBreitenmodus == 0)
    t->dGesamtbreite = t->dLaufbreite;
  else if (t->lBreitenmodus == 1)
    t->dLaufbreite = t->dGesamtbreite;
  const double R = GelaenderMax(t->GelaenderRechts);
  const bool modus1 = t->lBreitenmodus == 1;
  switch (t->lTreppenart) {
    case 1: {
      const double d = S(t, 280) - S(t, 288);
      W(t, 240, t->dLaufbreite);
      if (t->lBauart == 2) {
        if (modus1) {
          t->dLaufbreite = t->dGesamtbreite - std::fmax(d, 0) - std::fmax(R, d);
          W(t, 240, t->dLaufbreite);
        } else {
          t->dGesamtbreite = t->dLaufbreite + std::fmax(d, 0) + std::fmax(R, d);
        }
      } else if (t->lBauart == 3 || t->lBauart == 4) {
        const double h = GelaenderHaelfte(t->GelaenderLinks) + GelaenderHaelfte(t->GelaenderRechts);
        if (modus1)
          t->dLaufbreite = t->dGesamtbreite - h;
        else
          t->dGesamtbreite = t->dLaufbreite + h;
        W(t, 240, t->dGesamtbreite);
      }
      return;
    }
    case 9: {
      const double m = GelaenderMax(t->GelaenderLinks) + R;
      if (modus1)
        t->dLaufbreite = t->dGesamtbreite - m;
      else
        t->dGesamtbreite = t->dLaufbreite + m;
      return;
    }
    case 10: return;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return;  // their width rules come with their builders
    default: TreppeMeldung("Unbekannter Treppentyp !", __LINE__); return;
  }
}

double dPodestVersatz(const TREPPE* t) {
  const double g = TreppeAuftritt(t), r = TreppeSteigung(t), d = TreppeDicke(t);
  if (g < kEps || r < kEps) return 0;
  const double c = g / std::sqrt(g * g + r * r);
  return (g / r) * (d / c + r - d);
}

double dWangenBandHoehe(double g, double r, double u, double b, double c) {
  if (!(g > kEps)) return 0;
  const double p = std::atan2(r, g);
  return 2 * u + (g + b) * std::sin(p) + c * std::cos(p);
}

}  // namespace fitout

extern "C" FO_EXPORT int32_t Treppen32GetOptimaleSteigungsmasze(TREPPE* t) {
  using namespace fitout;
  if (!t) return 0;
  int32_t error = 0;
  TreppeBerechnen(t, &error);
  if (error) return 0;
  const int32_t c = TreppeSchrittmassPruefen(t);
  if (c == -1) return 0;
  if (c == 0) return 1;
  TreppeNeuEinpassen(t, &error);
  return error ? 0 : 1;
}
