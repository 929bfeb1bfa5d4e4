// The step rule: the optimiser of riser count, rise and going, the step
// computation and check of a record, the re-fit of a stair that breaks the
// rule, the fitting into an area and the width rules.
#include <cmath>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;
// The sum of two rises and one going that the optimiser aims for. TreppeSchrittmassPruefen
// measures deviations from the same value, so changing it shifts both the proposals and the check.
constexpr double kSchrittmass = 63;
constexpr double kPi = std::numbers::pi;

// The same offset holds different quantities depending on lTreppenart. Slot 200, for instance, is
// the run of a straight stair (kind 1) but the height of the winders, spiral and curved stairs
// (kinds 4 to 7), whose slot 192 holds the walking line's length. Check the kind before reusing an
// offset.
double S(const TREPPE* t, int32_t off) { return TreppeSlot(t, off); }
void W(TREPPE* t, int32_t off, double v) { TreppeSlotSetzen(t, off, v); }

// A side's railing half and its larger dimension, when it has a railing.
double GelaenderHaelfte(const TREPPE_GELAENDER& g) {
  // The expression equals the mean of the two dimensions: 6 and 3 give 1.5 + 3 = 4.5. A side whose
  // lArt is not 2 takes up no width.
  return g.lArt == 2 ? (g.dSeitenmass1 - g.dSeitenmass2) * 0.5 + g.dSeitenmass2 : 0.0;
}
double GelaenderMax(const TREPPE_GELAENDER& g) {
  return g.lArt == 2 ? std::fmax(g.dSeitenmass1, g.dSeitenmass2) : 0.0;
}

const char* kNichtVerfuegbar = "Tento druh schodi\x9at\xec nen\xed k dispozici !";

}  // namespace

// Starts with many low risers and removes one at a time while twice the rise plus the going gets
// closer to kSchrittmass. On failure the error stays 1 and the three results are not written. For
// h = 280 and L = 390, 16 risers give 35 + 26 = 61 and 15 give about 65.2, so the search stops and
// returns 16, 17.5 and 26.
void StufenOptimieren(double h, double L, double* count, double* rise, double* going,
                      int32_t* error) {
  *error = 1;
  // The starting count makes the rise less than 10: a height of 280 starts at 29. Heights below 10
  // give a count of 1 and fail here.
  double n = std::trunc(0.1 * h + 1);
  if (n < 2) return;
  double best = 1e20, m = n - 1;
  for (int i = 0; i < 100 && n >= 2; ++i) {
    // The going is the run divided by one less than the riser count, because the last riser ends
    // on the upper floor. With n at least 2, m is at least 1 and the division is defined.
    const double d = std::fabs(kSchrittmass - (2 * h / n + L / m));
    if (!(d < best)) break;
    best = d;
    n -= 1;
    m -= 1;
  }
  // The loop leaves n one below the best count. If even 2 risers was still an improvement, n has
  // reached 1 and the call fails, so the smallest count returned is 3.
  if (n < 2) return;
  // Steps back to the best count. The going still divides by n, which at this point is that count
  // less one.
  const double N = n + 1;
  *count = N;
  *rise = h / N;
  *going = L / n;
  *error = 0;
}

void LauflaengeAusMittellinie(TREPPE* t) { W(t, 200, S(t, 368)); }
// Corrects the run by half the width times the tangent of each end angle, given in degrees. With a
// run of 300, a width of 100, 45 in slot 352 and 0 in slot 360, the result is 250. Equal angles
// cancel out.
void MittellinieAusLauflaenge(TREPPE* t) {
  const double w = S(t, 240);
  W(t, 368, S(t, 200) - std::tan(S(t, 352) * kGrad) * w / 2 +
                std::tan(S(t, 360) * kGrad) * w / 2);
}

namespace {

// The two flights of an L (kind 2) or U (kind 3) stair with landing.
void PodestBerechnen(TREPPE* t, int32_t* error) {
  const bool L = t->lTreppenart == 2;
  const int32_t riseSlot = L ? 312 : 328;
  const double H = S(t, 192);
  *error = 1;
  // The L stair also succeeds without any work when its height is zero; the U stair has no such
  // exit. In both kinds, counts of at least 1 in slots 264 and 272 are kept, so a caller zeroes
  // slot 264 to force a new computation.
  if (L) {
    if ((S(t, 264) >= 1 && S(t, 272) >= 1) || H < kEps) {
      *error = 0;
      return;
    }
    if (S(t, 200) < kEps || S(t, 208) < kEps) return;
  } else if (S(t, 264) >= 1 && S(t, 272) >= 1) {
    *error = 0;
    return;
  }
  const double run1 = S(t, 200), run2 = S(t, 208);
  const double h = S(t, 240) + H - S(t, 232);
  // The two flights together have two goings fewer than risers, while StufenOptimieren expects one
  // fewer. One going is therefore added to the runs. As it is not known yet, 15 serves as the
  // first guess and the loop replaces it with the computed going until the length moves by less
  // than 0.01.
  double len = 15 + run2 + run1, N = 0, r = 0, g = 0;
  for (int i = 0; i < 20; ++i) {
    StufenOptimieren(h, len, &N, &r, &g, error);
    if (*error) return;
    const double weiter = run2 + run1 + g;
    if (std::fabs(len - weiter) < 0.01) break;
    len = weiter;
  }
  *error = 1;
  W(t, 280, g);
  W(t, riseSlot, r);
  // A flight has one riser more than it has goings. A first run of 110 with a going of 26 holds 4
  // whole goings, hence 5 risers; of 16 in total, 11 are left for the second flight.
  const double p = std::trunc(run1 / g) + 1, q = std::trunc(N) - p;
  W(t, 264, p);
  W(t, 272, q);
  if ((L ? q : p) < 1) return;
  // One flight alone once more; a different count there moves both.
  const double eins = L ? q : p;
  // The L stair checks its second flight and the U stair its first. That flight's going then
  // applies to both flights. A flight for which StufenOptimieren finds no solution makes the whole
  // computation fail, although slots 264 to 280 and the rise have already been written.
  double Q = 0, r2 = 0, g2 = 0;
  StufenOptimieren(eins * r, L ? run2 : run1, &Q, &r2, &g2, error);
  if (*error) return;
  *error = 1;
  W(t, 280, g2);
  W(t, riseSlot, r2);
  // The same difference goes to both flights: if the checked flight changes from 8 to 9 risers,
  // the other gains one as well and the total grows by two. This is why the rise is divided anew
  // below.
  if (std::fabs(Q - eins) > kEps) {
    const double k = std::trunc(Q - eins);
    W(t, 264, S(t, 264) + k);
    W(t, 272, S(t, 272) + k);
  }
  if (S(t, 264) < 1 || S(t, 272) < 1) return;
  // Counts moved by the second optimisation share the climb anew, so that
  // the risers times the rise stay the height.
  W(t, riseSlot, h / (S(t, 264) + S(t, 272)));
  // The runs are cut or stretched to whole goings, so 5 risers with a going of 26 give 104. The
  // lengths passed in do not survive a successful computation.
  W(t, 200, (S(t, 264) - 1) * S(t, 280));
  W(t, 208, (S(t, 272) - 1) * S(t, 280));
  *error = 0;
}

// The width one side takes: the value in the slot less the one 8 further on, or dSeitenmass1 if
// that is larger. Unlike GelaenderHaelfte, it counts dSeitenmass1 whatever lArt says.
double Seite(const TREPPE* t, int32_t slot, const TREPPE_GELAENDER& g) {
  return std::fmax(S(t, slot) - S(t, slot + 8), g.dSeitenmass1);
}

// The flight count split of a stair too short for its flights.
bool Aufteilen(TREPPE* t) {
  // A height of 280 gives 15.56 + 0.55, so 16 risers, a going of 63 - 35 = 28 and two runs of 224.
  // With an odd count the extra riser goes to slot 200. Heights too low for two risers return
  // false and leave the record unchanged.
  const double H = S(t, 192), n = std::trunc(H / 18 + 0.55);
  if (n <= 1) return false;
  const double p = std::trunc(n / 2), q = n - p, g = kSchrittmass - 2 * H / n;
  W(t, 200, q * g);
  W(t, 208, p * g);
  return true;
}

void LaeufeNichtNegativ(TREPPE* t) {
  if (S(t, 200) <= 0) W(t, 200, 0);
  if (S(t, 208) <= 0) W(t, 208, 0);
}

// Kinds 3 and 4 of lBauart are built as a solid body, which is why they follow the railing halves
// and the landing offset rather than the stringer thickness.
bool Massiv(const TREPPE* t) { return t->lBauart == 3 || t->lBauart == 4; }

// The solid landing's offset and second depth follow the steps; true once
// the offset moved by less than 0.1.
bool VersatzNachfuehren(TREPPE* t) {
  // Reads the going and rise that TreppeBerechnen has just stored, so it must run after a
  // successful computation. The new offset shortens the runs in the caller's next round.
  const double alt = S(t, 296), neu = dPodestVersatz(t);
  W(t, 296, neu);
  W(t, 304, S(t, 280));
  return std::fabs(neu - alt) < 0.1;
}

// The run lengths of a timber landing stair's flights in the sides a, b
// less the stringers (their thickness at thicknessSlot); stored when both
// are positive.
bool HolzLaeufe(double a, double b, int32_t thicknessSlot, TREPPE* t) {
  const double s1 = Seite(t, thicknessSlot, t->GelaenderLinks);
  const double s2 = Seite(t, thicknessSlot, t->GelaenderRechts);
  const double r1 = a - S(t, 256) - S(t, 288) - S(t, 296) - s1;
  const double r2 = b - S(t, 256) - S(t, 288) - S(t, 304) - s2;
  // Both runs are tested before either is stored, so a false result leaves the old runs in the
  // record.
  if (r1 <= 0 || r2 <= 0) return false;
  W(t, 200, r1);
  W(t, 208, r2);
  return true;
}

}  // namespace

// Fits the two flights into sides a and b. A timber stair needs one pass, falling back on
// Aufteilen when a side is too short. A solid stair is iterated, because its landing offset
// depends on the rise and going, which in turn depend on the runs left over by that offset.
void LPodestEinpassen(double a, double b, TREPPE* t) {
  int32_t error = 0;
  if (!Massiv(t)) {
    if (!HolzLaeufe(a, b, 320, t) && !Aufteilen(t)) {
      LaeufeNichtNegativ(t);
      return;
    }
    // Clearing one of the two counts is enough to make PodestBerechnen compute again.
    W(t, 264, 0);
    TreppeBerechnen(t, &error);
    LaeufeNichtNegativ(t);
    return;
  }
  // Up to 20 rounds. Each starts again from the full sides, since the previous computation has
  // rounded the runs to whole goings.
  for (int i = 0; i < 20; ++i) {
    W(t, 200, a - S(t, 256) - S(t, 296));
    W(t, 208, b - S(t, 256) - S(t, 304) - S(t, 248));
    W(t, 264, 0);
    TreppeBerechnen(t, &error);
    // Each flight must have at least two risers here. Otherwise the runs come from the height
    // alone through Aufteilen, and if that refuses as well, the runs are set to zero and the loop
    // ends.
    if (error || S(t, 264) < 2 || S(t, 272) < 2) {
      if (!Aufteilen(t)) {
        W(t, 200, 0);
        W(t, 208, 0);
        W(t, 264, 0);
        TreppeBerechnen(t, &error);
        break;
      }
      W(t, 264, 0);
      TreppeBerechnen(t, &error);
      if (error) break;
    }
    if (VersatzNachfuehren(t)) break;
  }
  LaeufeNichtNegativ(t);
}

void UPodestEinpassen(double a, double b, TREPPE* t) {
  int32_t error = 0;
  if (!Massiv(t)) {
    if (HolzLaeufe(a, b, 336, t)) {
      W(t, 264, 0);
      TreppeBerechnen(t, &error);
    }
    LaeufeNichtNegativ(t);
    return;
  }
  for (int i = 0; i < 20; ++i) {
    const double r1 = a - S(t, 256) - S(t, 296), r2 = b - S(t, 256) - S(t, 304);
    // When the landing and its offset leave no room, the full sides are stored as runs and the
    // loop stops without computing any steps.
    if (r1 < 0 || r2 < 0) {
      W(t, 200, a);
      W(t, 208, b);
      break;
    }
    W(t, 200, r1);
    W(t, 208, r2);
    W(t, 264, 0);
    TreppeBerechnen(t, &error);
    if (error) break;
    if (VersatzNachfuehren(t)) break;
  }
  LaeufeNichtNegativ(t);
}

// Sets the gap between the two flights of a U stair from the total width in slot 320, then brings
// rise and runs into line with the counts. It needs the going in slot 280, so the flights must be
// fitted first.
void UPodestAugeEinpassen(TREPPE* t) {
  const bool holz = t->lBauart == 2 || t->lBauart == 1;
  if (holz || Massiv(t)) {
    const double minimum = holz ? 12 : 2;
    double s = 0, auge = 0;
    for (int i = 0; i < 10000; ++i) {
      // The gap is worked out from the overall width, so that width has to be brought up to date
      // after each reduction of dLaufbreite. The narrowing ends once the minimum gap is reached or
      // slot 256 is down to 71.
      TreppenBreitenAbgleichen(t);
      s = holz ? Seite(t, 336, t->GelaenderLinks) : GelaenderHaelfte(t->GelaenderLinks);
      auge = holz ? S(t, 320) - 2 * (t->dGesamtbreite - s) : S(t, 320) - 2 * t->dGesamtbreite - s;
      if (auge >= minimum - kEps || S(t, 256) <= 71) break;
      t->dLaufbreite -= 1;
    }
    // The flights cannot be narrowed further, so the total width in slot 320 is enlarged instead
    // and a message is raised. The stair may then need more width than was asked for.
    if (auge < minimum - kEps) {
      auge = minimum;
      W(t, 320, holz ? 2 * (s + t->dGesamtbreite) + 12 : 2 * (s + t->dGesamtbreite + 1));
      MeldungAusStringtabelle(61738, 61739);
    }
    W(t, 312, auge);
  }
  // Without any counts the division below would be by zero, so two risers per flight are assumed.
  if (S(t, 264) + S(t, 272) < 1) {
    W(t, 264, 2);
    W(t, 272, 2);
  }
  W(t, 328, S(t, 192) / (S(t, 264) + S(t, 272)));
  W(t, 200, (S(t, 264) - 1) * S(t, 280));
  W(t, 208, (S(t, 272) - 1) * S(t, 280));
}

namespace {

// The L (kind 4) and U (kind 5) winder: legs at least the corner distance
// and a flight wide, the walking line's length, and the steps over it.
void WendelBerechnen(TREPPE* t, int32_t* error) {
  const bool L = t->lTreppenart == 4;
  const double delta = S(t, L ? 296 : 304), breite = S(t, L ? 256 : 272);
  const double minimum = delta + breite + 1;
  // Legs that are too short are lengthened in the record itself. The walking line would otherwise
  // be laid out with legs that do not clear the corner.
  for (int32_t leg : {208, L ? 216 : 224})
    if (S(t, leg) <= minimum - kEps) W(t, leg, minimum);
  RANDKURVE k;
  if (L) {
    // Slots 264 and 408 receive the overall width from TreppenBreitenAbgleichen, so that function
    // should run before this one. The line is offset by half that width plus the corner distance.
    const double o = S(t, 264);
    LPodestLauflinie(o, o * 0.5 + delta, S(t, 208), S(t, 216), delta, &k);
  } else {
    const double o = S(t, 408);
    UPodestLauflinie(o, o * 0.5 + delta, S(t, 208), S(t, 216), S(t, 224), delta, &k);
  }
  // The measured length replaces whatever slot 192 held, including the target that
  // TreppeNeuEinpassen puts there.
  W(t, 192, k.dLaenge);
  const double h = L ? S(t, 240) + S(t, 200) - S(t, 232) : S(t, 256) + S(t, 200) - S(t, 248);
  const int32_t nSlot = L ? 272 : 280;
  // An existing count is kept, and so are its rise and going, even if the line's length has just
  // changed. Zero height or length also skips the step computation but still counts as success.
  if (S(t, nSlot) < 1 && S(t, 200) >= kEps && k.dLaenge >= kEps) {
    double n = 0, r = 0, g = 0;
    StufenOptimieren(h, k.dLaenge, &n, &r, &g, error);
    if (*error) return;
    W(t, nSlot, n);
    W(t, L ? 328 : 336, r);
    W(t, L ? 280 : 288, g);
  }
  *error = 0;
}

}  // namespace

// Fills in count, rise and going where the count is below 1. A count already present is left
// alone, so anyone who changes a height or run must zero the count first. The error is preset to 1
// and cleared on the successful paths; an unknown kind leaves it set.
void TreppeBerechnen(TREPPE* t, int32_t* error) {
  *error = 1;
  switch (t->lTreppenart) {
    case 1: {
      if (S(t, 248) < 1 && S(t, 192) >= kEps && S(t, 200) >= kEps) {
        double n = 0, r = 0, g = 0;
        // The height to climb is corrected by the two levels in slots 224 and 216, in the same way
        // as GeradeSteigung does it when the stair is built.
        StufenOptimieren(S(t, 192) + S(t, 224) - S(t, 216), S(t, 200), &n, &r, &g, error);
        if (*error) return;
        W(t, 248, n);
        W(t, 272, r);
        W(t, 256, g);
      }
      *error = 0;
      return;
    }
    case 2:
    case 3: PodestBerechnen(t, error); return;
    case 4:
    case 5: WendelBerechnen(t, error); return;
    case 6:
    case 7: {
      // Spiral and curved: the preparation derives the walking line first.
      const bool spindel = t->lTreppenart == 6;
      if (spindel)
        SpindelTreppeVorbereiten(t, error);
      else
        BogenTreppeVorbereiten(t, error);
      // The preparation has left the error at 0, so it is set again before the optimiser's own
      // outcome decides.
      if (*error) return;
      *error = 1;
      const double h = spindel ? S(t, 256) + S(t, 200) - S(t, 248)
                               : S(t, 224) + S(t, 200) - S(t, 216);
      const int32_t nSlot = spindel ? 280 : 256;
      if (S(t, nSlot) < 1 && S(t, 200) >= kEps && S(t, 192) >= kEps) {
        double n = 0, r = 0, g = 0;
        StufenOptimieren(h, S(t, 192), &n, &r, &g, error);
        if (*error) return;
        W(t, nSlot, n);
        W(t, spindel ? 304 : 312, r);
        W(t, spindel ? 288 : 264, g);
      }
      *error = 0;
      return;
    }
    case 8:
    case 10: *error = 0; return;
    case 9: {
      // This kind stores its count as an integer and its measures as floats, so it needs the typed
      // slot accessors.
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

// Returns 0 when the steps comply, 1 when the rise is too high or the step measure or going too
// small, 2 for the opposite cases, and -1 when no usable going exists. It may compute the record
// on the way if the going is below 2.
int32_t TreppeSchrittmassPruefen(TREPPE* t) {
  double g = TreppeAuftritt(t);
  if (g < 2) {
    int32_t error = 0;
    TreppeBerechnen(t, &error);
    if (error) {
      TreppeMeldung("Chyba!", __LINE__);
      return -1;
    }
    g = TreppeAuftritt(t);
    if (g < 2) {
      TreppeMeldung("Hloubka n\xE1\x9Alapu schodi\x9At\xEC je p\xF8\xEDli\x9A mal\xE1 nebo nezn\xE1m\xE1!", __LINE__);
      return -1;
    }
  }
  // With a rise of 17.5 and a going of 26 the measure is 61, 2 below the target and inside the
  // open band of 5. The going lies between 24 and 34, so the result is 0 if the rise limits allow
  // 17.5. The rise limits are tested first and decide when several rules are broken.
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
  // The new stair is laid out for a rise of about 17 and a going of 28. A height of 280 gives 16
  // risers and, for the straight stair, a run of 15 * 28 = 420.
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
    case 3: {
      const bool L = t->lTreppenart == 2;
      // The landing stairs have no direct formula, so one side is lengthened by 10 per round and
      // the stair fitted again. The search ends early when the going reaches 25 with a rise of at
      // most 18.
      double x = L ? S(t, 296) + S(t, 256) : S(t, 304) + S(t, 256);
      double gemerkt = L ? t->dBereich[0] : x, bester = 1e30;
      for (int i = 0; i < 100; ++i) {
        x += 10;
        if (!L && x < t->dGesamtbreite) x = t->dGesamtbreite + kEps;
        if (L)
          LPodestEinpassen(x, t->dBereich[0], t);
        else
          UPodestEinpassen(t->dBereich[1], x, t);
        // A smaller value means a larger going, so the side that gave the largest going so far is
        // remembered.
        const double v = 25 - S(t, 280);
        if (v < bester - kEps) {
          bester = v;
          gemerkt = x;
        }
        const double r = S(t, L ? 312 : 328);
        if (S(t, 280) >= 25 && r <= 18 && (L || gemerkt > t->dGesamtbreite - kEps)) break;
      }
      // The record holds the last trial, which need not be the best one, so the remembered side is
      // fitted once more.
      if (L)
        LPodestEinpassen(gemerkt, t->dBereich[0], t);
      else
        UPodestEinpassen(t->dBereich[1], gemerkt, t);
      TreppeBerechnen(t, error);
      return;
    }
    case 4:
    case 5: {
      const bool L = t->lTreppenart == 4;
      W(t, L ? 280 : 288, 28);
      // The wanted length of the walking line goes into the record before the leg functions are
      // called with it. TREPPE_ERZEUGT decides which leg is replaced; the other keeps its length.
      W(t, 192, (n - 1) * 28);
      if (L)
        W(t, t->ulFlags & TREPPE_ERZEUGT ? 208 : 216,
          t->ulFlags & TREPPE_ERZEUGT ? LPodestLaufLaenge2(t) : LPodestLaufLaenge1(t));
      else
        W(t, t->ulFlags & TREPPE_ERZEUGT ? 208 : 216,
          t->ulFlags & TREPPE_ERZEUGT ? UPodestLaufLaenge2(t) : UPodestLaufLaenge1(t));
      W(t, L ? 272 : 280, 0);
      TreppeBerechnen(t, error);
      return;
    }
    case 6:
    case 7: {
      const bool spindel = t->lTreppenart == 6;
      const double radius = S(t, spindel ? 232 : 400);
      W(t, spindel ? 288 : 264, 28);
      W(t, 192, (n - 1) * 28);
      // The walking line's radius must be at least half the width in the compared slot. On this
      // return the error stays 1, but going and line length have already been overwritten.
      if (radius < S(t, spindel ? 392 : 248) / 2) {
        TreppeMeldung("Polom\xECr v\xFDstupn\xED \xE8\xE1ry je p\xF8\xEDli\x9A mal\xFD!", __LINE__);
        return;
      }
      W(t, spindel ? 280 : 256, 0);
      // Converts arc length to an angle in degrees: a line of 420 on a radius of 100 turns through
      // about 240.6.
      W(t, spindel ? 208 : 288, S(t, 192) * 180 / (radius * kPi));
      TreppeBerechnen(t, error);
      return;
    }
    case 10: TreppeMeldung(kNichtVerfuegbar, __LINE__); return;
    default: TreppeMeldung("Nezn\xE1m\xFD typ schodi\x9At\xEC", __LINE__); return;
  }
}

// Stores the area X by Y and the height H in the slots of the stair's kind and adjusts the widths.
// Most kinds leave with the count at zero, so TreppeBerechnen has to follow; kinds 9 and 10 are
// left untouched.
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
        // The clear width is what remains of X after the stringer or railing on each side,
        // whichever is wider. A solid stair loses just the railing halves.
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
      t->dEinpassmasse[0] = Y;
      t->dEinpassmasse[1] = X;
      W(t, 192, H);
      TreppenBreitenAbgleichen(t);
      if (t->lBauart == 2 || Massiv(t)) {
        W(t, 256, t->lBauart == 2 ? t->dLaufbreite : t->dGesamtbreite);
        LPodestEinpassen(Y, X, t);
      } else {
        TreppeMeldung("Nezn\xE1m\xFD typ konstrukce!", __LINE__);
      }
      // The counts found while fitting are dropped, but the fitted runs stay, so the next
      // TreppeBerechnen derives the steps from them.
      W(t, 264, 0);
      W(t, 272, 0);
      return;
    case 3:
      TreppenBreitenAbgleichen(t);
      t->dEinpassmasse[0] = Y;
      W(t, 200, Y);
      W(t, 208, Y);
      W(t, 192, H);
      W(t, 280, 0);
      W(t, 272, 0);
      W(t, 264, 0);
      if (t->lBauart == 2 || Massiv(t)) {
        UPodestEinpassen(Y, Y, t);
        // Slot 320 is set after the fitting, because UPodestAugeEinpassen takes the available
        // total width from it and may enlarge it.
        W(t, 320, X);
        UPodestAugeEinpassen(t);
      } else {
        TreppeMeldung("Nezn\xE1m\xFD typ konstrukce!", __LINE__);
      }
      return;
    case 8:
      W(t, 232, X);
      t->dLaufbreite = X;
      W(t, 224, Y);
      t->dEinpassmasse[0] = t->dEinpassmasse[1] = 0;
      W(t, 304, H);
      TreppenBreitenAbgleichen(t);
      return;
    case 4:
    case 5: {
      const bool L = t->lTreppenart == 4;
      t->dEinpassmasse[0] = Y;
      t->dEinpassmasse[1] = 0;
      W(t, 208, Y);
      if (!L) W(t, 224, Y);
      W(t, 200, H);
      W(t, 216, X);
      TreppenBreitenAbgleichen(t);
      if (!L) UWendelAugePruefen(1, t);
      W(t, L ? 272 : 280, 0);
      return;
    }
    case 6: {
      t->dEinpassmasse[0] = t->dEinpassmasse[1] = 0;
      W(t, 376, Y / 2);
      W(t, 200, H);
      // Starting values for the turn in degrees and slot 216; the preparation that follows works
      // on them. If it fails, the old count stays.
      W(t, 208, 300);
      W(t, 216, 30);
      int32_t error = 0;
      SpindelTreppeVorbereiten(t, &error);
      if (!error) W(t, 280, 0);
      return;
    }
    case 7: {
      t->dEinpassmasse[0] = t->dEinpassmasse[1] = 0;
      W(t, 200, H);
      W(t, 280, Y);
      W(t, 288, 90);
      int32_t error = 0;
      BogenTreppeVorbereiten(t, &error);
      if (!error) W(t, 256, 0);
      return;
    }
    default: TreppeMeldung("Nezn\xE1m\xFD typ schodi\x9At\xEC!", __LINE__); return;
  }
}

// Keeps dLaufbreite and dGesamtbreite apart by what stringers and railings need. In mode 1 the
// overall width usually leads and the flight width follows; in other modes it is the reverse. The
// result is also copied into the width slots of the kind, which the fitting and building code
// reads.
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
          // With a net stringer thickness of 3 and a right railing of 6, a flight of 100 becomes
          // 109 overall: 3 on the left, 6 on the right.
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
    case 3: {
      // As the straight stair; the width given by the mode stays, the other
      // follows (a given overall width does not grow with every call).
      const double d = t->lTreppenart == 2 ? S(t, 320) - S(t, 328) : S(t, 336) - S(t, 344);
      double zu = 0;
      if (t->lBauart == 2)
        zu = std::fmax(d, 0) + std::fmax(R, d);
      else if (Massiv(t))
        zu = GelaenderHaelfte(t->GelaenderLinks) + GelaenderHaelfte(t->GelaenderRechts);
      if (modus1)
        t->dLaufbreite = t->dGesamtbreite - zu;
      else
        t->dGesamtbreite = t->dLaufbreite + zu;
      W(t, 256, Massiv(t) ? t->dGesamtbreite : t->dLaufbreite);
      return;
    }
    case 4:
    case 5: {
      const bool L = t->lTreppenart == 4;
      const double d = L ? S(t, 336) - S(t, 344) : S(t, 344) - S(t, 352);
      double zu = 0;
      if (t->lBauart == 2) {
        zu = std::fmax(d, 0) + std::fmax(R, d);
      } else if (Massiv(t)) {
        zu = GelaenderMax(t->GelaenderLinks) + GelaenderMax(t->GelaenderRechts);
      } else {
        // The message does not stop the function: the addition stays 0 and both widths end up
        // equal.
        TreppeMeldung("Nezn\xE1m\xFD zp\xF9sob proveden\xED!", __LINE__);
      }
      if (modus1)
        t->dLaufbreite = t->dGesamtbreite - zu;
      else
        t->dGesamtbreite = t->dLaufbreite + zu;
      W(t, L ? 256 : 272, t->dLaufbreite);
      W(t, L ? 264 : 408, t->dGesamtbreite);
      return;
    }
    case 8: {
      // The ramp's walls stand beside its width.
      t->dGesamtbreite = t->dLaufbreite;
      if (t->GelaenderLinks.lArt == 2) t->dGesamtbreite += S(t, 264) + S(t, 248);
      if (t->GelaenderRechts.lArt == 2) t->dGesamtbreite += S(t, 296) + S(t, 280);
      W(t, 232, t->dLaufbreite);
      return;
    }
    case 6:
      // The width mode has no influence on the spiral stair. With 100 in slot 376 and 20 in slot
      // 400 both widths start at 90, and a right railing of 6 leaves 84 for the flight.
      t->dLaufbreite = t->dGesamtbreite = S(t, 376) - 0.5 * S(t, 400);
      t->dLaufbreite -= R;
      W(t, 392, t->dGesamtbreite);
      W(t, 272, t->dLaufbreite);
      return;
    case 7: {
      const double d = S(t, 320);
      W(t, 240, t->dLaufbreite);
      if (t->lBauart == 2)
        t->dGesamtbreite = t->dLaufbreite + std::fmax(d, 0) + std::fmax(R, d);
      else if (Massiv(t))
        t->dGesamtbreite =
            t->dLaufbreite + GelaenderMax(t->GelaenderLinks) + GelaenderMax(t->GelaenderRechts);
      W(t, 248, t->dGesamtbreite);
      return;
    }
    default: TreppeMeldung("Nezn\xE1m\xFD typ schodi\x9At\xEC!", __LINE__); return;
  }
}

// Converts the height d / c + r - d into a horizontal distance along the pitch, where d / c is the
// thickness measured vertically. A going of 28, a rise of 21 and a thickness of 12 give c = 0.8, a
// height of 15 + 21 - 12 = 24 and an offset of 32. Without a going or rise the result is 0.
double dPodestVersatz(const TREPPE* t) {
  const double g = TreppeAuftritt(t), r = TreppeSteigung(t), d = TreppeDicke(t);
  if (g < kEps || r < kEps) return 0;
  const double c = g / std::sqrt(g * g + r * r);
  return (g / r) * (d / c + r - d);
}

double dWangenBandHoehe(double g, double r, double u, double b, double c) {
  // Written as a negation so that a going that is not a number is rejected too.
  if (!(g > kEps)) return 0;
  const double p = std::atan2(r, g);
  return 2 * u + (g + b) * std::sin(p) + c * std::cos(p);
}

}  // namespace fitout

// Returns 1 when the steps comply or the stair could be fitted anew, and 0 for a null record or a
// failed computation. Both kinds of deviation lead to the same new fit, which changes the caller's
// record.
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
