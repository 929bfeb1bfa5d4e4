// The walking line of a stair and the course of a railing in plan: a chain
// of straight and arc segments measured by stations, with one record per
// tread, a walking cursor and the profile line (station, height) along the
// nosings. Beside it the step bodies: a tread's plan outline cut out between
// two edge curves and the prism contours it becomes. Lengths in
// centimetres, angles in radians unless a name says degrees.
#ifndef FITOUT_STAIRS_KURVE_H
#define FITOUT_STAIRS_KURVE_H

#include <cstdint>

#include "btlib.h"
#include "curves.h"

namespace fitout {

class TreppenKurve {
 public:
  TreppenKurve() = default;
  virtual ~TreppenKurve();
  TreppenKurve(const TreppenKurve&) = delete;
  TreppenKurve& operator=(const TreppenKurve&) = delete;

  // Takes every value of the other curve, with new segments of the same
  // kinds; 0 when memory runs out (this curve is then empty).
  int Kopieren(const TreppenKurve& other);

  int SegmenteAnlegen(int n);
  int StufenAnlegen(int n);
  int StufenGleichmaessig(double going, double rise);

  int GeradeSetzen(int i, const Strecke2D& s);
  int BogenSetzenAus(int i, const Strecke2D& s, double r, double a);
  int BogenAnfangSetzen(double w, const KurvenBogen& c);
  int BogenIndexSetzen(int i, double w, const KurvenBogen& c);
  void LetzteGeradeVerlaengern(double d);

  int lSegmentBeiStation(double s) const;
  int lPunktBeiStation(double s, double* x, double* y) const;
  int lRichtungBeiStation(double s, double* direction) const;
  double dSegmentMitte(int i) const;
  double dSegmentLaenge(int i) const;
  int bIstBogen(int i) const;
  int bIstGerade(int i) const;
  int bSegmentAnfang(int i, double* station) const;
  int bGegenbogen(int i, int j) const;
  int lPunktSeitlich(double s, double angleDegrees, double distance, double* base,
                     double* out, int* index) const;
  int lNaechsterSchnitt(const double* a, const double* b, double* station, double* out,
                        double tolerance) const;
  int lStationVonPunkt(double x, double y, double* station) const;
  double dStufenHoehe(int i) const;
  double dStufenGang(int i) const;
  KurvenStufe* pStufe(int i) const;
  int lStufenAnzahl() const { return segmentCount > 0 ? stufenCount : 0; }
  int lStufeBeiStation(double s) const;
  int32_t SegmentAnzahl() const { return segmentCount; }
  // Takes the other curve's tread records and profile, keeping the segments.
  int StufenUndProfilKopieren(const TreppenKurve& other);
  const KurvenSegment* pSegment(int i) const {
    return i >= 0 && i < segmentCount ? segments[i] : nullptr;
  }

  int bNaechsterRasterpunkt(double* x, double* y);
  int bPunktImAbschnitt(int* k, double s0, double s1, double* out);

  // Building from plan segments.
  static double dKnickwinkel(const Strecke2D& a, const Strecke2D& b);
  double dEckradius(double angle) const;
  static double dEckradiusFest(double r, double angle);
  static int bAnfangKuerzen(double r, double angle, Strecke2D* s);
  static int bEndeKuerzen(double r, double angle, Strecke2D* s);
  int bEckBogen(Strecke2D* a, Strecke2D* b, KurvenBogen* out) const;
  int bEckBogenLinks(double aDegrees, Strecke2D* a, KurvenBogen* out) const;
  int bEckBogenRechts(double aDegrees, Strecke2D* a, KurvenBogen* out) const;
  int bEckBogenSetzen(int i, const Strecke2D& a, const Strecke2D& b);
  int bEckBogenSetzenFest(int i, double r, const Strecke2D& a, const Strecke2D& b);
  int bEckVerbinden(Strecke2D* a, Strecke2D* b) const;
  static int bEckVerbindenFest(double r, Strecke2D* a, Strecke2D* b);
  static int bStreckenFehlerhaft(int n, const Strecke2D* s);
  static double dEckradiusBegrenzt(double r, const Strecke2D& a, const Strecke2D& b);
  static double dTangentenRadius(const Strecke2D& a, const Strecke2D& b);
  static int bBogenTangente(const KurvenBogen& a, const KurvenBogen& b, Strecke2D* out);

  // Profile line.
  int bProfilErzeugen(double d, double e);
  double dProfilHoeheBeiStation(double s) const;
  void ProfilPunktSetzen(int k, double s, double h);
  // Profile points (station, height) are kept here, count of them.
  int32_t ProfilAnzahl() const { return profilCount; }
  const double* ProfilPunkt(int k) const {
    return k >= 0 && k < profilCount ? profil + 2 * k : nullptr;
  }
  // Room for n profile points, each (1e30, 1e30); 0 when memory runs out.
  int ProfilAnlegen(int n);

  double length = 0;
  double cursor = 0;
  double eckradius = 0;
  double versatz = 0;
  double winkelschritt = 15.0;

 private:
  void SegmenteFreigeben();
  KurvenSegment* Slot(int i, int32_t kind);
  int Eckbogen(double angleDegreesB, Strecke2D* a, KurvenBogen* out) const;

  int32_t segmentCount = 0;
  KurvenSegment** segments = nullptr;
  int32_t stufenCount = 0;
  KurvenStufe* stufen = nullptr;
  int32_t profilCount = 0;
  double* profil = nullptr;
};

// The profile height at a plan point that lies on one of a flight's two edge
// curves: that of the first curve it lies on, else 0.
double dProfilHoeheBeiPunkt(double x, double y, const TreppenKurve& a, const TreppenKurve& b);

// One prism contour of a step body: bottom and top corners, a mark per
// corner, and the frame that carries its local coordinates into the model.
class StufenKontur {
 public:
  StufenKontur() { GeoMatEinheit(&frame); }
  virtual ~StufenKontur();
  StufenKontur(const StufenKontur&) = delete;
  StufenKontur& operator=(const StufenKontur&) = delete;

  int EckenAnlegen(int n);
  int lMarke(int k) const { return k >= 0 && k < count ? marks[k] : 0; }
  void MarkeSetzen(int k, int value) {
    if (k >= 0 && k < count) marks[k] = value;
  }

  int32_t count = 0;
  double* unten = nullptr;  // count points of (x, y, z)
  double* oben = nullptr;
  int32_t* marks = nullptr;
  tGeoTrans frame;
};

// The body of one tread.
class Stufenkoerper {
 public:
  Stufenkoerper() = default;
  Stufenkoerper(double frontOffset, double thickness)
      : vorderkante(frontOffset), dicke(thickness) {}
  virtual ~Stufenkoerper();
  Stufenkoerper(const Stufenkoerper&) = delete;
  Stufenkoerper& operator=(const Stufenkoerper&) = delete;

  virtual int StufeErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2);

  int UmrissErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2);
  void UmrissFreigeben();
  int KonturenAnlegen(int n);
  int KonturEckenAnlegen(int c, int n);
  int KonturObenSetzen(int c, int k, double x, double y, double z);
  int KonturUntenSetzen(int c, int k, double x, double y, double z);
  int KonturPlatzieren(int c, int a, int b, double z);
  int lKonturEckenAnzahl(int c) const;
  const double* pKonturOben(int c, int k) const;
  const double* pKonturUnten(int c, int k) const;
  StufenKontur* pKontur(int c) const { return c >= 0 && c < konturCount ? &konturen[c] : nullptr; }

  int32_t umrissCount = 0;
  double* umrissX = nullptr;
  double* umrissY = nullptr;
  int32_t konturCount = 0;
  StufenKontur* konturen = nullptr;
  double vorderkante = 0;
  double dicke = 0;
};

// A tread or covering plate of one thickness below the tread height.
class PlattenStufe : public Stufenkoerper {
 public:
  using Stufenkoerper::Stufenkoerper;
  int StufeErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2) override;
};

}  // namespace fitout

#endif
