// The working parts of the stair's 2D symbol that the builders of every
// stair kind share: the line list, foot circle, arrowhead, the clipping at a
// cut polygon, placing and the output into the host's record.
#ifndef FITOUT_STAIRS_ERSATZ2D_INTERN_H
#define FITOUT_STAIRS_ERSATZ2D_INTERN_H

#include <cstddef>
#include <vector>

#include "stairs_intern.h"

namespace fitout {
namespace ersatz {

struct Linie {
  float x1, y1, x2, y2;
  float mark;  // 0 pen A, else pen B
};

struct Pkt {
  double x, y;
};

// The working list of a stair: a fixed capacity, lines past it are dropped.
class Liste {
 public:
  explicit Liste(size_t capacity) : cap_(capacity) { l_.reserve(capacity); }
  void Add(Pkt a, Pkt b, float mark = 0) {
    if (l_.size() < cap_)
      l_.push_back({static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                    static_cast<float>(b.y), mark});
  }
  std::vector<Linie>& L() { return l_; }
  size_t Cap() const { return cap_; }

 private:
  size_t cap_;
  std::vector<Linie> l_;
};

void Kreis(double r, Pkt c, Liste* l);
void Pfeil(double w, double len, Pkt tip, double angleDeg, Liste* l);
// Cuts the lines at the polygon of n corners: mode 1 keeps what lies
// outside, mode 2 keeps all with the parts inside marked for pen B.
void SchnittKappen(int mode, Liste* l, const Pkt* poly, int n);
// Drops the lines marked for pen B (symbol type 3).
void JenseitsEntfernen(Liste* l);
void Transformieren(double angleDeg, double dx, double dy, Liste* l, TREPPE_ERSATZ2D* r);
bool Ausgabe(Liste* l, TREPPE_ERSATZ2D* r);
void Speicherfehler(int32_t line, int32_t* error);
// Half the lean of the cut line across a flight W wide.
double Schnitt(double W);

// A plan curve as lines, arcs as chords of the angle step a (degrees).
int KurveLinien(const RANDKURVE& k, double a, Liste* l);

// The builders of the stairs along plan curves (ersatz2d_kurven.cpp).
void LWendel(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error);
void UWendel(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error);
void Spindel(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error);
void Bogen(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error);

}  // namespace ersatz
}  // namespace fitout

#endif
