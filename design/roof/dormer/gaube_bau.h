// What the dormer kinds' constructions share: one context per construction
// with the planes of the work record and the derived planes, the geometric
// steps, the face table and the window layout.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "dach_modell.h"
#include "gaube.h"

namespace gaube {

using V = std::array<double, 3>;

struct Ebene {
  V p, n;
};

inline V operator+(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V operator-(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double rad(double grad) { return grad * std::numbers::pi / 180.0; }
inline Ebene hoeher(Ebene e, double dz) {
  e.p[2] += dz;
  return e;
}
inline Ebene ebene(const tGaubenEbene& e) {
  return {{e.p[0], e.p[1], e.p[2]}, {e.n[0], e.n[1], e.n[2]}};
}
// The slope line's direction of a front-view plane: along the plane in the
// x-z plane.
inline V steigung(const Ebene& e) { return {e.n[2], 0, -e.n[0]}; }
// A plane through p whose section line rises at the slope (degrees) along y.
inline Ebene schnittEbene(const V& p, double neigung) {
  return {p, {0, -std::sin(rad(neigung)), std::cos(rad(neigung))}};
}

// One construction of one dormer.
struct Bau {
  GAUBE* g;
  DACH_Struktur* dach;
  tGaubenFlaechen* w;
  int32_t* err;
  const char* quelle;
  double a = 0;            // slope of the parent face
  Ebene haupt{}, hauptUnten{}, hauptOben{}, schnitt{}, links{}, rechts{};
  bool gelesen = false;

  Bau(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err, const char* quelle);
  // Reads the parent face; "Fehler!" and false when it can't be read.
  bool vaterLesen();
  // Main roof thicknesses.
  double dachKonstruktion() const;
  double dachEindeckung() const;
  bool dachTransparent() const;
  // Underside faces are built when the main roof has a construction build-up
  // and neither covering is transparent.
  bool mitUnterseite() const;
  bool mitUmkehrung() const;

  // The geometric steps: false, with *err = code, when no point is found.
  bool schneiden(const V& p, const V& q, const Ebene& e, V& out, int32_t code);
  bool fallen(const V& p, const Ebene& e, V& out, int32_t code) {
    const V q = p + V{0, 0, 100};
    return schneiden(p, q, e, out, code);
  }
  bool schieben(const V& p, const Ebene& e, V& out, int32_t code) {
    const V q = p + V{0, 100, 0};
    return schneiden(p, q, e, out, code);
  }

  // The face table of n entries (windows clamped), each initialised.
  bool tabelle(int32_t n);
  // Entry i with n points of kind art; "Fehler!" and code 1 when refused.
  tGaubenFlaeche* flaeche(int32_t i, int32_t art, int32_t n, double winkel);
  // Entry i as a copy of entry quelle, of kind art; turned over: its sides
  // swapped.
  tGaubenFlaeche* kopieren(int32_t quelle, int32_t i, int32_t art, bool umgekehrt);
  tGaubenFlaeche* umkehren(int32_t quelle, int32_t i, int32_t art) { return kopieren(quelle, i, art, true); }
  // The window count that sizes tables and loops.
  int32_t fenster() const;
  // Window checks and faces from index erster; nutzhoehe below the top of
  // the windows gives code 6 (a negative value skips that check).
  void fensterBauen(int32_t erster, double nutzhoehe);
  // The first window's distance from the side and the gap between windows.
  void fensterAbstaende(double& rand, double& abstand) const;
  bool ok() const { return *err == 0; }
};

inline void setzen(double (*pts)[3], int32_t i, const V& v) {
  pts[i][0] = v[0];
  pts[i][1] = v[1];
  pts[i][2] = v[2];
}
inline V lesen(const double (*pts)[3], int32_t i) { return {pts[i][0], pts[i][1], pts[i][2]}; }

// Both sides of a face from a point list, the second side raised by dz.
void seitenSetzen(tGaubenFlaeche* f, const V* punkte, int32_t n, double dz);

}  // namespace gaube
