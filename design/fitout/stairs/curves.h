// Plane segments and the pieces of plane curves (straights and arcs) that
// walking lines and railing paths are made of. Lengths in centimetres,
// angles in radians.
#ifndef FITOUT_STAIRS_CURVES_H
#define FITOUT_STAIRS_CURVES_H

#include <cstdint>
#include <cstdio>

namespace fitout {

// A straight segment in the plan.
class Strecke2D {
 public:
  Strecke2D() = default;
  Strecke2D(double x1, double y1, double x2, double y2) : start{x1, y1}, end{x2, y2} {}
  virtual ~Strecke2D() = default;
  Strecke2D(const Strecke2D&) = default;
  Strecke2D& operator=(const Strecke2D&) = default;

  double Laenge() const;
  void Richtung(double* dx, double* dy) const;

  double start[2] = {0, 0};
  double end[2] = {0, 0};
  int32_t valid = 1;
};
// 1 when the segments cross at a point on both (common end points excluded).
int StreckenKreuzen(const Strecke2D& a, const Strecke2D& b);

// One piece of a plane curve: where it starts, which way, and its station
// (the curve length before it).
class KurvenSegment {
 public:
  virtual ~KurvenSegment() = default;
  virtual int bStationVonPunkt(double x, double y, double* station) const;
  virtual int bSchnittMitGerade(const double* a, const double* b, double* station, double* point,
                                double tolerance) const;
  virtual int bRichtungBeiStation(double s, double* direction) const;
  virtual double dMittelStation() const { return 0.0; }
  virtual double dRadius() const { return 0.0; }
  virtual int Ausgeben(std::FILE* f) const;
  virtual int bPunktBeiStation(double s, double* x, double* y) const;
  virtual double dSchrittweite(double stepDegrees) const;
  virtual int bEnthaeltStation(double s) const;
  virtual double dLaenge() const { return 0.0; }
  virtual int bAusPunktenSetzen(const double* p, const double* q);
  virtual void BogenSetzen(double r, double a);
  virtual void BasisKopieren(const KurvenSegment& other);

  void StationSetzen(double s) { startStation = s; }
  // Yes or no: the point lies on the segment.
  bool LiegtAuf(double x, double y) const {
    double s = 0;
    return bStationVonPunkt(x, y, &s) == 1;
  }

  int32_t kind = 0;  // 0 straight, 1 arc
  double x = 0, y = 0, direction = 0, startStation = 0;
};

class KurvenGerade : public KurvenSegment {
 public:
  int bStationVonPunkt(double px, double py, double* station) const override;
  int bSchnittMitGerade(const double* a, const double* b, double* station, double* point,
                        double tolerance) const override;
  int bRichtungBeiStation(double s, double* direction) const override;
  double dMittelStation() const override { return startStation + length / 2; }
  int Ausgeben(std::FILE* f) const override;
  int bPunktBeiStation(double s, double* px, double* py) const override;
  double dSchrittweite(double) const override { return length; }
  int bEnthaeltStation(double s) const override;
  double dLaenge() const override { return length; }
  int bAusPunktenSetzen(const double* p, const double* q) override;

  double length = 0;
};

// An arc: the radius is positive for a clockwise arc (centre to the right
// of the start direction), negative for a counterclockwise one.
class KurvenBogen : public KurvenSegment {
 public:
  int bStationVonPunkt(double px, double py, double* station) const override;
  int bSchnittMitGerade(const double* a, const double* b, double* station, double* point,
                        double tolerance) const override;
  int bRichtungBeiStation(double s, double* direction) const override;
  double dMittelStation() const override { return startStation + length / 2; }
  double dRadius() const override { return radius; }
  int Ausgeben(std::FILE* f) const override;
  int bPunktBeiStation(double s, double* px, double* py) const override;
  double dSchrittweite(double stepDegrees) const override;
  int bEnthaeltStation(double s) const override;
  double dLaenge() const override { return length; }
  int bAusPunktenSetzen(const double* p, const double* q) override;
  void BogenSetzen(double r, double a) override;
  void BogenMittelpunkt(double* cx, double* cy) const {
    *cx = centre[0];
    *cy = centre[1];
  }

  double length = 0, radius = 1.0, sweep = 0, centre[2] = {0, 0};
};

// One tread of a curve.
struct KurvenStufe {
  int32_t index = -1, index2 = -1;
  double werte[4] = {0, 0, 0, 0};
  double wert = 0;
  int32_t flag = 0;
};

}  // namespace fitout

#endif
