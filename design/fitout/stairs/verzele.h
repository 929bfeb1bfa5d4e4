// Winder elements on curve objects: one element per turn distributes the
// treads round it on the walking line, the inner edge and a third curve;
// the list owns the elements, runs them, reads back the smallest goings
// they give and carries tread stations from curve to curve.
#ifndef FITOUT_STAIRS_VERZELE_H
#define FITOUT_STAIRS_VERZELE_H

#include <cstdint>

#include "kurve.h"

namespace fitout {

// The distribution round one turn on curve objects: the inner curve's tread
// records take the turned stations, goings, fixed flags and, for the treads
// turned, the element number. The error flag is set on failure.
void VerziehungBerechnen(int32_t number, int32_t k, int32_t c, int32_t lo, int32_t hi,
                         double wmin, TreppenKurve* walk, TreppenKurve* inner, TreppenKurve* third,
                         int32_t* error);

class VerzEle {
 public:
  VerzEle(TreppenKurve* walk, TreppenKurve* inner, TreppenKurve* third)
      : walk_(walk), inner_(inner), third_(third) {}
  virtual ~VerzEle() = default;

  int SetzeBereich(double s1, double s2);
  int SetzeGrenzen(double a, double b);
  int Verziehen();

  int32_t nummer = -1;
  int32_t c = 0, lo = 0, hi = 0;
  double s1 = 0, s2 = 0, a = 0, b = 0;
  int32_t k = 0, extra = 0;
  double wmin = 0;
  // Kept by the list: the smallest going of the element's treads and its
  // change at the last update.
  double kleinsterAuftritt = 1e30;
  double aenderung = 0;

 private:
  double Gang() const;
  TreppenKurve* walk_;
  TreppenKurve* inner_;
  TreppenKurve* third_;
};

class VerzEleListe {
 public:
  VerzEleListe(TreppenKurve* walk, TreppenKurve* inner, TreppenKurve* third)
      : walk_(walk), inner_(inner), third_(third) {}
  virtual ~VerzEleListe();
  VerzEleListe(const VerzEleListe&) = delete;
  VerzEleListe& operator=(const VerzEleListe&) = delete;

  int ElementeAnlegen(int32_t n);
  // Keeps the first n elements and destroys the rest.
  void ElementeKuerzen(int32_t n);
  VerzEle* ElementHolen(int32_t i) const;
  int BereichSetzen(int32_t i, double s1, double s2);
  int Vorbereiten(int32_t kmin, double wmin);
  bool StationenSetzen();
  int ElementVerziehen(int32_t i);
  void AlleKErhoehen();
  void KErhoehen(int32_t i);
  int WminSetzen(int32_t i, double wmin);
  double KleinsterAuftritt() const;
  double AuftrittAktualisieren(int32_t e);
  double Aenderung(int32_t i) const;
  bool DritteKurveStationen();
  bool StationenUebertragen(TreppenKurve* a, TreppenKurve* b);
  // The crossing of the segment p to q with the curve, snapped to the end of
  // the curve segment it lies on when closer than the factor; the segment
  // index, or -1 without a crossing.
  static int StationSuchen(const TreppenKurve& curve, const double* p, const double* q,
                           double* position, double* point, double factor);

  int32_t stufenAnzahl = 0;
  double auftritt = 0;
  int32_t Anzahl() const { return count_; }

 private:
  void Freigeben();
  int32_t count_ = 0;
  VerzEle** elements_ = nullptr;
  TreppenKurve* walk_;
  TreppenKurve* inner_;
  TreppenKurve* third_;
};

}  // namespace fitout

#endif
