// The dormer kinds: defaults and construction, dispatched by lTyp.
#pragma once

#include <cstdint>

#include "gaube.h"

extern "C" {

struct GaubenArt {
  void (*standard)(GAUBE* g);
  void (*berechnen)(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
};

// The kind for a type code; null outside 1..8. Kinds that this library does
// not build have null entries.
const GaubenArt* pGaubenArt(int32_t typ);

// Dimensions of a kind's defaults.
struct GaubenMasse {
  double neigung, hoehe, traufhoehe, ueberstand, wanddicke, breite, breiteOben;
  double ueberstandL, ueberstandR, neigungL, neigungR, traufhoeheL, traufhoeheR;
  int32_t fenster;
  int32_t traufhoeheBerechnen;  // dTraufhoehe from the section values afterwards
};
// What every kind's defaults do around its dimensions.
void GaubeArtStandard(GAUBE* g, int32_t typ, const GaubenMasse* m);

void SchleppgaubeStandardwerte(GAUBE* g);
void DreieckgaubeStandardwerte(GAUBE* g);
void FledermausgaubeStandardwerte(GAUBE* g);
void RundgaubeStandardwerte(GAUBE* g);
void StehendgaubeStandardwerte(GAUBE* g);
void TrapezgaubeStandardwerte(GAUBE* g);
void WalmgaubeStandardwerte(GAUBE* g);
void DachterrasseStandardwerte(GAUBE* g);

void SchleppgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void StehendgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void TrapezgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void WalmgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void DachterrasseBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void DreieckgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void FledermausgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void RundgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);

// The bat-wing dormer's wing curves: the segment count N and, for each
// wing, 2N + 2 points (x, z) in the dormer frame: one edge of a band of the
// covering's thickness up the reverse curve of two arcs of equal radius,
// from the wing's outer end to the eaves, then its other edge back down.
enum { FLEDERMAUS_SEGMENTE = 7, FLEDERMAUS_SEGMENTE_MAX = 9 };
struct FledermausKurven {
  double tRechts[2 * FLEDERMAUS_SEGMENTE_MAX + 2][2];
  double tLinks[2 * FLEDERMAUS_SEGMENTE_MAX + 2][2];
  double dRadius;          // the common radius R
  double dWinkel;          // the central angle of each arc (radians)
  double dFluegelneigung;  // the wing slope it gives (degrees)
};
// The curves of n segments (odd, 3..9; the dormer uses 7) of a wing of
// width f rising H = 1.9·E + eaves - opening + t, shifted by sx; 0 with code
// 3 (no rise), 16 (wing too narrow) or 1 (another segment count).
int32_t FledermausKurvenRechnen(double b, double f, double E, double traufhoehe, double oeffnungshoehe,
                                double t, double sx, int32_t n, FledermausKurven* k, int32_t* err);

// The arched dormer's arch: the segment count of a half arch (3..9), the
// joint that chose it, and the half arches last computed (x, z), the right
// one from its springing up to the apex, the left one from the apex down.
struct RundBogen {
  int32_t lSegmente;
  double dFuge;
  double tRechts[10][2];
  double tLinks[10][2];
};
// Checks the rise (codes 14, 15) and chooses the segment count.
int32_t RundgaubeBogenVorbereiten(GAUBE* g, RundBogen* b, int32_t* err);
// The half arches for the radius offset e and the side clearance c
// (c = 0: the full arch; c = the side overhang: the part over the width);
// *anzahl is the index of their last point. 0 with a code on failure.
int32_t RundgaubeBogenpunkteRechnen(GAUBE* g, double e, double c, RundBogen* b, int32_t* anzahl,
                                    int32_t* err);

}  // extern "C"
