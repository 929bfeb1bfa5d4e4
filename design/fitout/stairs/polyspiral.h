// The polygonal spiral stair worked out from its plan polyline: the two
// edges, the walking line, two limit curves a little inside the edges, the
// stringer paths, the walking length, going and rise, the tread stations on
// every curve, and the railing objects of both sides. The object lives for
// one computation on the caller's stack. Geometric failures are thrown as
// integer codes; every caller catches them (nothing leaves the library).
// Lengths in centimetres, angles in degrees.
#ifndef FITOUT_STAIRS_POLYSPIRAL_H
#define FITOUT_STAIRS_POLYSPIRAL_H

#include <cstdint>
#include <memory>
#include <vector>

#include "design/fitout/railings/gelaender.h"
#include "fitout.h"
#include "kurve.h"
#include "treppe.h"
#include "verzele.h"

namespace fitout {

// Codes thrown by the curve, length and tread operations.
enum PolyFehler : int {
  kPolyEndkorrektur = 2,  // end correction longer than the segment
  kPolyBogen = 4,         // an arc of the walking line could not be formed
  kPolyStrecken = 5,      // degenerate or crossing plan segments
  kPolyRichtung = 6,      // an offset turned a segment round
  kPolyStufen = 7,        // curves, tread records or stations missing
  kPolyKeineSteigungen = 8,
  kPolyKeineLauflinie = 9,
  kPolyStufenkoerper = 10,
};

// The values both sides of the flight share, and the two railing objects.
class GelaenderPaar {
 public:
  GelaenderPaar() = default;
  virtual ~GelaenderPaar();
  GelaenderPaar(const GelaenderPaar&) = delete;
  GelaenderPaar& operator=(const GelaenderPaar&) = delete;

  void LinkesGelaenderAnlegen(const TREPPE_GELAENDER& block);
  void RechtesGelaenderAnlegen(const TREPPE_GELAENDER& block);
  int HolzModusSetzen();
  int MassivModusSetzen();
  int KnickToleranzSetzen(double left, double right);
  // A railing base section t measured square to the pitch, as a vertical
  // height at the nosing.
  int SockelHoeheSetzen(double t);

  int32_t bauart = 2;  // 2 timber, 1 solid
  double massivHoehe = 14.0;
  double plattenDicke = 5.0;
  double vorderkante = 2.0;
  double laufbreite = 90.0;
  double breite = 100.0;  // overall width W
  double hoehe = 280.0;
  double winkelAnfang = 0, winkelEnde = 0;
  int32_t steigungen = 0;
  double steigung = 0, auftritt = 0, laufLaenge = 0;
  int32_t eckModus = 0;  // 0 rounds the stringer corners
  int32_t linksAn = 1, rechtsAn = 1;
  double halbeWange = 3.0;
  double eckradius = 8.0;
  double wangenDicke = 6.0;
  double wangenHoehe = 28.0;
  std::unique_ptr<GelaenderBase> links, rechts;
};

// A walking-line stretch that turns: from station s1 to s2.
struct PolyBiegung {
  double s1 = 0, s2 = 0;
};

class TreppePoly : public GelaenderPaar {
 public:
  TreppePoly() = default;
  ~TreppePoly() override;

  // The plan polyline; points closer than 0.001 to the last one taken are
  // dropped. 0 (no points kept) when fewer than 2 remain.
  int PolygonSetzen(int m, const double* x, const double* y);
  // The edges, with the walking line when asked, and when full also the
  // stringer paths and the limit curves. 0 when a curve could not be made.
  int KurvenBilden(bool mitLauflinie, bool voll);
  void LaufLaengeBestimmen();
  void SteigungBestimmen();
  // Tread stations on the walking line and the limit curves: equal goings
  // on the walking line, the treads turned round every bend of it by one
  // winder element each so that no going on the limit curves falls below
  // 8 (lowered to 4 and 2.67 when that cannot be reached).
  int StufenVerteilen();
  // The turned stations carried over from the limit curves onto both edges
  // or both stringer paths; StufenVerteilen must have run.
  int KantenVorbereiten();
  int WangenKantenVorbereiten();
  int StufeZwischenKanten(int i, Stufenkoerper* body);
  int StufeZwischenKurven(int i, TreppenKurve* a, TreppenKurve* b, Stufenkoerper* body);
  int SeiteGelaenderBauen(int side, const GelaenderPool& pool);
  int SeiteWangeBauen(int side, const GelaenderPool& pool);

  // The stretches of the walking line that turn: an arc, extended over a
  // following arc of the same sense or over a short straight to one.
  static std::vector<PolyBiegung> Biegungen(const TreppenKurve& walk, double going,
                                            double cap = 50.0);

  TreppenKurve* Kante1() { return Da(kante1_); }
  TreppenKurve* Kante2() { return Da(kante2_); }
  TreppenKurve* Lauflinie() { return Da(lauf_); }
  TreppenKurve* Grenze1() { return Da(grenze1_); }
  TreppenKurve* Grenze2() { return Da(grenze2_); }
  TreppenKurve* Wange(int side);
  const std::vector<PolyBiegung>& Biegungsliste() const { return biegungen_; }
  int32_t Punktanzahl() const { return m_; }
  const VerzEleListe* Verzieher() const { return verz_.get(); }

  int32_t planLage = 0;  // 0 entered line is the left edge, 1 the middle, 2 the right
  double kurzeGerade = 50.0;

 private:
  static TreppenKurve* Da(TreppenKurve& k) { return k.SegmentAnzahl() > 0 ? &k : nullptr; }
  GelaenderBase* Seite(int side, int32_t line);
  void Kante(double d, TreppenKurve* out) const;
  void Uebertragen(TreppenKurve* a, TreppenKurve* b);

  int32_t m_ = 0;
  std::vector<double> x_, y_;
  TreppenKurve kante1_, kante2_, lauf_, grenze1_, grenze2_;
  TreppenKurve wange1_, wange2_;
  std::vector<PolyBiegung> biegungen_;
  std::unique_ptr<VerzEleListe> verz_;
};

// The corner points of a curve of straights and arcs (its raster points),
// neighbours closer than 0.001 merged.
void PolyRasterpunkte(TreppenKurve& k, std::vector<double>* x, std::vector<double>* y);

// Offset of an open polyline by d to the left of its direction, the first
// and last points corrected for the end angles (degrees). Throws
// kPolyEndkorrektur when a correction is longer than its segment.
void PolyVersatzlinie(const std::vector<double>& x, const std::vector<double>& y, double d,
                      double startDeg, double endDeg, std::vector<double>* ox,
                      std::vector<double>* oy);

// The newel-post catalogue as the stair sees it; entries may be null (no
// catalogue: no posts).
struct PfostenKatalog {
  int32_t (*anzahl)() = nullptr;
  const char* (*bezeichnung)(int32_t) = nullptr;
  const char* (*objektName)(int32_t) = nullptr;
  int (*abmessungen)(int32_t, double*, double*) = nullptr;
};
// Installs the catalogue (copied); null removes it.
void PfostenKatalogSetzen(const PfostenKatalog* k);

// ---- The polygonal stair kind (polygonal.cpp) ---------------------------------------
int32_t PolygonTreppeVorgaben(TREPPE* t, int32_t typ);
// 0 when the object was set up from the record and its treads placed, else 1.
int32_t PolygonTreppeBerechnen(TREPPE* t, TreppePoly* p);
// The same set-up without placing treads; 0 on success.
int32_t PolygonTreppeEinrichten(const TREPPE* t, TreppePoly* p);
int32_t PolygonTreppePruefen(TREPPE* t);
void PolygonTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error);
int32_t PolygonTreppeCursorFuellen(TREPPE* t, int32_t* points, int32_t* parts, int32_t* partSizes,
                                   float* xy, int32_t mode);
void PolygonTreppeOeffnung(const TREPPE* t, OEFFNUNG* o);
int32_t PolygonTreppeAnAustrittsLaengen(TREPPE* t, double* start, double* exit);
void StufenkoerperUebernehmen(const Stufenkoerper& body, int32_t id, int32_t* elemCount,
                              tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                              int32_t* error);
// The symbol's lines in centimetres (mark 0 pen A, else pen B) and the
// pieces every symbol shares (ersatz2d.cpp).
struct Ersatz2DLinie {
  float x1, y1, x2, y2;
  float mark;
};
void Ersatz2DFusskreis(double x, double y, std::vector<Ersatz2DLinie>* l, size_t cap);
void Ersatz2DPfeil(double going, double x, double y, double angleDeg, std::vector<Ersatz2DLinie>* l,
                   size_t cap);
bool Ersatz2DAusgabe(std::vector<Ersatz2DLinie>* l, TREPPE_ERSATZ2D* r);

// The cut polygon that follows the flight between the walking-line stations
// s1 and s2, its near and far lines at the angle w (degrees) to the walking
// line's normal; marks 0 where a cut line leaves a point. 0 when none.
int Ersatz2DPolySchnittPolygon(TreppenKurve& e1, TreppenKurve& e2, TreppenKurve& walk, double s1,
                               double s2, double w, tPolyListe* poly);
int Ersatz2DImUhrzeigersinn(const tPolyListe& poly);

// The plan symbol of the polygonal stair (ersatz2d_poly.cpp).
void Ersatz2DPoly(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error);

}  // namespace fitout

#endif
