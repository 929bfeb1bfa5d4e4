// Fitting purlin ends into the ground-plan outline: an end just outside is
// pulled inside along the member, one far outside is reported.
#include <cmath>
#include <numbers>

#include "btlib.h"

namespace {

// Plan distance from p to the outline crossing of the member's line nearest
// to the segment's end (flag 0) or start (flag 1), the smaller of the two;
// 1e30 when there is none.
double randAbstand(const double* p, const tPolarStrecke* s, const tPolyListe* kontur) {
  double d = 1e30;
  for (int32_t flag = 0; flag < 2; ++flag) {
    double b[2];
    if (bVersatzlinieRandpunkt(flag, s, 0, kontur, b)) d = std::fmin(d, dPunktAbstand2D(p, b));
  }
  return d;
}

}  // namespace

extern "C" void PfetteInKonturEinpassen(double rand, const tPolyListe* kontur,
                                        tPfettenEnden* pfette, int32_t* status) {
  *status = 0;
  tPolarStrecke s{};
  s.dX = pfette->fAnfangX;
  s.dY = pfette->fAnfangY;
  s.dLaenge = pfette->fLaenge;
  s.dWinkel = pfette->fRichtung;
  const double phi = s.dWinkel * std::numbers::pi / 180.0;
  const double c = std::cos(phi), sn = std::sin(phi);
  double a[2] = {pfette->fAnfangX, pfette->fAnfangY};
  double e[2] = {pfette->fEndeX, pfette->fEndeY};
  if (!bPunktImPolyInnern(a, kontur, dGeoEpsilon())) {
    const double d = randAbstand(a, &s, kontur);
    if (d < rand + 0.01) {
      a[0] += c * (d + 10);
      a[1] += sn * (d + 10);
      pfette->fAnfangX = float(a[0]);
      pfette->fAnfangY = float(a[1]);
      pfette->fLaenge = float(dPunktAbstand2D(a, e));
    } else {
      *status = 1;
    }
  }
  if (!bPunktInPolyListe(e, kontur, dGeoEpsilon())) {
    const double d = randAbstand(e, &s, kontur);
    if (d < rand + 0.01) {
      e[0] -= c * (d + 10);
      e[1] -= sn * (d + 10);
      pfette->fEndeX = float(e[0]);
      pfette->fEndeY = float(e[1]);
      pfette->fLaenge = float(dPunktAbstand2D(a, e));
    } else {
      *status += 10;
    }
  }
}
