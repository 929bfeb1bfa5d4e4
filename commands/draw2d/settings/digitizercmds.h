#pragma once
// The digitizer calibration: from two reference points exactly (command
// 105) or from up to 15 by least squares (command 108). Both end in two
// pairs of a raw tablet position and its drawing position, from which the
// tablet reader maps every later tablet point, and the calibrated flag.

#include <cstdint>

// Two reference pairs give a calibration: both vectors have a length and
// the cosine of the angle between their directions is not 0.
bool DigitizerPairsUsable(const int32_t raw1[2], const int32_t raw2[2], const float dwg1[2], const float dwg2[2]);

// The similarity x = a X + b Y + tx, y = -b X + a Y + ty of the used points
// (raw X, Y; drawing x, y) by least squares.
struct TDigitizerFit {
  float a = 0, b = 0, tx = 0, ty = 0;
};
// 0 solved (the residuals of the used points filled in), 1 degenerate (all
// four values below 1e-4 together), 2 fewer than two used points or no
// solution.
int16_t DigitizerFitSolve(const float raw[][2], const float dwg[][2], const uint8_t used[], int count,
                          TDigitizerFit& fit, float residual[]);
// Stores the fit as two reference pairs: raw (0, 0) at (tx, ty), and the
// first used point with a raw position other than (0, 0) and a transformed
// position other than (tx, ty); false (nothing stored) when none qualifies.
bool DigitizerFitStore(const TDigitizerFit& fit, const float raw[][2], const uint8_t used[], int count);

void RegisterDigitizerCommands();
