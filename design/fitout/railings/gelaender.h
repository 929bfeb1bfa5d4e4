// The railing object of one stair side: it follows a railing path (a plan
// curve with a height profile) and builds posts, handrail, lower rail and
// stringer band as polygon elements. The base class holds the values of the
// side's railing block and the building blocks every railing kind shares;
// the kinds override the two build operations.
#ifndef FITOUT_RAILINGS_GELAENDER_H
#define FITOUT_RAILINGS_GELAENDER_H

#include <cstdint>
#include <memory>

#include "btlib.h"
#include "design/fitout/stairs/kurve.h"
#include "treppe.h"

namespace fitout {

// One straight stretch of a band along the path.
struct GelaenderStueck {
  double a[3] = {0, 0, 0};   // start
  double b[3] = {0, 0, 0};   // end
  int32_t mitVorigem = 0;    // joined straight to the piece before
  int32_t mitNaechstem = 0;  // joined straight to the piece after
  double neigung = 0;        // pitch, degrees
  double richtung = 0;       // direction in plan, degrees
  double hoehe = 0;          // vertical height of the band's section
  double laenge = 0;
};

// The four pool references every builder takes.
struct GelaenderPool {
  int32_t* elemCount;
  tPolyElement** elems;
  int32_t* koorCount;
  tPolyKoor** koor;
};

// Pieces with their count, owned.
struct GelaenderStuecke {
  GelaenderStueck* p = nullptr;
  int32_t n = 0;
  GelaenderStuecke() = default;
  GelaenderStuecke(const GelaenderStuecke&) = delete;
  GelaenderStuecke& operator=(const GelaenderStuecke&) = delete;
  ~GelaenderStuecke() { Freigeben(); }
  void Freigeben() {
    delete[] p;
    p = nullptr;
    n = 0;
  }
  void Uebernehmen(GelaenderStuecke* other) {
    Freigeben();
    p = other->p;
    n = other->n;
    other->p = nullptr;
    other->n = 0;
  }
};

class GelaenderBase {
 public:
  explicit GelaenderBase(const TREPPE_GELAENDER& block, int32_t code = 0);
  virtual ~GelaenderBase();
  GelaenderBase(const GelaenderBase&) = delete;
  GelaenderBase& operator=(const GelaenderBase&) = delete;

  virtual void SetzeSockelHoehe(double h) { sockel_ = h; }
  virtual void SetzeKnickToleranz(double) {}
  // side 1 left, 2 right; t tread thickness, r rise, g going. 1 success.
  virtual int ErzeugeGelaender(int side, double t, double r, double g, const GelaenderPool& pool);
  virtual int ErzeugeWange(int side, double height, double width, double z, double r, double g,
                           int endCuts, const GelaenderPool& pool);

  void SetzeHolzModus() { modus_ = 1; }
  void SetzeMassivModus() { modus_ = 0; }
  // The stair path as the stair hands it over (copied).
  int TreppenPfadSetzen(const TreppenKurve& path);

  // ---- Building blocks of the kinds --------------------------------------------
  int ErzeugeStab(double length, const GelaenderPool& pool) const;
  static int bGeradeFortgesetzt(const GelaenderStueck& before, const GelaenderStueck& piece);
  // The pieces of a band of section height t along the path.
  static int HandlaufAbschnitte(int mitre, const TreppenKurve& path, double t,
                                GelaenderStuecke* out);
  // A band of pieces (handrail, lower rail, stringer band); the pieces go to
  // keep when given, else they are freed.
  int ErzeugeHandlauf(const TreppenKurve& path, int side, int32_t code, int32_t shape, double w,
                      double t, double z, int endCuts, GelaenderStuecke* keep,
                      const GelaenderPool& pool) const;
  // One post, its foot at the origin, upright; null when none was made.
  tPolyElement* ErzeugePfosten(double bottom, double extra, double width, double depth,
                               double diameter, const GelaenderPool& pool) const;
  int ErzeugePfostenReihe(const TreppenKurve& path, int side, double t, double z,
                          const GelaenderPool& pool) const;
  int ErzeugeKnickpfosten(const TreppenKurve& path, const GelaenderPool& pool) const;
  static int HoehenProfil(const GelaenderStueck* pieces, int32_t n, double offsetZ,
                          TreppenKurve* path);
  // 0 success, 1 a part failed, 2 no arc to build along.
  int ErzeugeBogenstueck(int side, int32_t code, double w, double t, int segment,
                         const TreppenKurve& path, double z, double rise,
                         const GelaenderPool& pool) const;
  static int GelaenderPfadAnlegen(double tolerance, const TreppenKurve& stairPath,
                                  TreppenKurve* railPath);

  // The railing path, made from the stair path on first use; null when it
  // cannot be made.
  const TreppenKurve* Pfad();

  // ---- Values of the block -------------------------------------------------------
  const TREPPE_GELAENDER& Block() const { return block_; }
  int32_t Klasse() const { return block_.lArt; }
  int32_t Modus() const { return modus_; }
  double Sockel() const { return sockel_; }
  double Knicktoleranz() const { return knick_; }
  const char* PfostenPfad() const { return pfostenPfad_[0] ? pfostenPfad_ : nullptr; }
  const GelaenderStuecke& Unterteile() const { return unten_; }
  const GelaenderStuecke& Handlaufteile() const { return oben_; }

 protected:
  // Placing parts: Legen turns the element's local x onto the direction
  // (degrees in plan) rising at q degrees, Aufstellen stands a part built
  // along its local x upright facing the direction; both then move it.
  static void Meldung(const char* text, const char* source, int32_t line);
  static void Legen(tPolyElement* e, double richtung, double q, const double* p);
  static void Aufstellen(tPolyElement* e, double richtung, const double* foot);
  static void Punkt(const double* p, double richtung, double distance, double* out);

  // The railing path of the kinds that cut it at kinks.
  virtual int PfadBauen(const TreppenKurve& stairPath, TreppenKurve* railPath) const;

  TREPPE_GELAENDER block_;
  int32_t modus_ = 1;
  double sockel_ = 0;
  double knick_ = 0;
  int32_t handlaufForm_, stil_, stabForm_, pfostenArt_;
  double hoehe_, handlaufHoehe_, breite_, unterHoehe_, handlaufDurchmesser_;
  double stabTiefe_, stabBreite_, stabAbstand_, stabDurchmesser_;
  double pfostenTiefe_, pfostenBreite_, pfostenHoehe_, pfostenDurchmesser_;
  char pfostenPfad_[256] = {};
  std::unique_ptr<TreppenKurve> treppenPfad_;
  std::unique_ptr<TreppenKurve> pfad_;
  bool pfadVersucht_ = false;
  GelaenderStuecke unten_, oben_;
};

// The railing object for a side's block (railkinds.cpp): style 0 or 8 standard, 9 classic,
// 10 infill, 11 modern, any other a railing that builds nothing.
std::unique_ptr<GelaenderBase> GelaenderAnlegen(const TREPPE_GELAENDER& block);

}  // namespace fitout

#endif
