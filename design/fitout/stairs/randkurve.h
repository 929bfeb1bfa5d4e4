// The plan curves of the stairs built from a plan line (walking line, the
// flight's edges, stringer and railing lines): up to ten straight or
// left-turning arc elements, angles in degrees, and the position of each
// tread on such a curve.
#ifndef FITOUT_STAIRS_RANDKURVE_H
#define FITOUT_STAIRS_RANDKURVE_H

#include <cstdint>

#include "curves.h"

namespace fitout {

enum : uint32_t { KURVE_GERADE = 1, KURVE_BOGEN = 2 };
constexpr int32_t kRandkurveElemente = 10;

struct KURVENELEMENT {
  uint32_t lArt = 0;  // 1 straight, 2 arc
  double dX = 0, dY = 0;
  double dRichtung = 0;  // degrees
  double dStation = 0;
  double dLaenge = 0;
  double dRadius = 0;  // arcs: positive, turning left
  double dWinkel = 0;  // arcs: sweep, degrees
  int32_t lMarke = 0;
};

struct RANDKURVE {
  int32_t lAnzahl = 0;
  double dSteigung = 0;  // rise per step
  double dAuftritt = 0;  // going per step on this curve
  double dLaenge = 0;
  KURVENELEMENT e[kRandkurveElemente];
};

struct AUFTRITT {
  int32_t lIndex = 0;  // 99999 closes a crossing list, -1 a sample on no tread
  double dX = 0, dY = 0;
  double dHoehe = 0;
  double dStation = 0;
  double dAuftritt = 0;
  int32_t lFest = 0;
};

int bStationImElement(const KURVENELEMENT& e, double s, double tolerance);
double dElementLaenge(const KURVENELEMENT& e);
double dElementMitte(int32_t lENr, const RANDKURVE& k);
int bKurvenPunkt(const RANDKURVE& k, double s, double* x, double* y);
int bKurvenRichtung(const RANDKURVE& k, double s, double* direction);
void KurvenLot(double s, double angleOffset, double distance, const RANDKURVE& k, double* point,
               double* offsetPoint, int32_t* element);
void KurveGeradeSchneiden(const RANDKURVE& k, const double* p1, const double* p2,
                          int32_t* element, double* station, double* x, double* y);
double dProfilHoehe(double x, int32_t count, const double* points);
void StufenGleichmaessigVerteilen(int32_t count, RANDKURVE* k1, RANDKURVE* k2, RANDKURVE* k3,
                                  AUFTRITT* a1, AUFTRITT* a2, AUFTRITT* a3);

// The one conversion between the two arc conventions: a left-turning arc
// element in degrees as a curve segment in radians with its clockwise-
// positive radius, and back.
KurvenBogen BogenAusElement(const KURVENELEMENT& e);
KURVENELEMENT ElementAusBogen(const KurvenBogen& b);

}  // namespace fitout

#endif
