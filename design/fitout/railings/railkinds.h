// The four railing kinds built on the railing base class: the standard
// timber-stair railing (handrail in stretches, balusters, start and end
// posts), the classic one (balusters between a lower band and the
// handrail), the modern one (horizontal bars) and the infill one (panels).
#ifndef FITOUT_RAILINGS_RAILKINDS_H
#define FITOUT_RAILINGS_RAILKINDS_H

#include <vector>

#include "gelaender.h"

namespace fitout {

// Follows the stair path itself; arcs are built in short parts.
class GelStandard : public GelaenderBase {
 public:
  explicit GelStandard(const TREPPE_GELAENDER& g) : GelaenderBase(g, 8) {}
  int ErzeugeGelaender(int side, double t, double r, double g, const GelaenderPool& pool) override;
  int ErzeugeWange(int side, double height, double width, double z, double r, double g,
                   int endCuts, const GelaenderPool& pool) override;

  // One stretch of a straight segment, as stations along the stair path.
  struct Stretch {
    double s0, s1;
  };
  // The stretches of straight segment i of the path: the balusters stand at
  // their joints. The timber allowances leave room for the posts and half a
  // baluster; an arc beside the segment lends half its length.
  std::vector<Stretch> Stretches(const TreppenKurve& path, int i, bool timber) const;

 private:
  int Holz(int side, double t, double r, double g, const GelaenderPool& pool);
  int Massiv(int side, double r, double g, const GelaenderPool& pool);
  int Bauen(bool timber, int side, double r, double g, const GelaenderPool& pool);
  int ProfilNeu(int32_t line);
};

// The kinds that follow the railing path cut at its kinks: base height 6.0
// and kink tolerance 20.0 after construction; slot 4 is one stringer band.
class GelMitKnicken : public GelaenderBase {
 public:
  GelMitKnicken(const TREPPE_GELAENDER& g, int32_t code) : GelaenderBase(g, code) {
    sockel_ = 6.0;
    knick_ = 20.0;
  }
  void SetzeKnickToleranz(double t) override { knick_ = t; }
  int ErzeugeWange(int side, double height, double width, double z, double r, double g,
                   int endCuts, const GelaenderPool& pool) override;
  const char* Quelle() const;

 protected:
  int PfadBauen(const TreppenKurve& stairPath, TreppenKurve* railPath) const override;
  // The railing path, made on first use after the stair path's profile is
  // rebuilt; 0 with a message when either fails.
  int Anfang(int32_t line);
  // The handrail band along the railing path, kept as the handrail pieces.
  int Handlauf(int side, double r, const GelaenderPool& pool);
  // The handrail's section height: its diameter when circular.
  double HandlaufSchnitt() const { return handlaufForm_ == 2 ? handlaufDurchmesser_ : handlaufHoehe_; }
  // The post size at the segment ends: the circular diameter or the width.
  double PfostenMass() const { return pfostenArt_ == 2 ? pfostenDurchmesser_ : pfostenBreite_; }
};

class GelKlassisch : public GelMitKnicken {
 public:
  explicit GelKlassisch(const TREPPE_GELAENDER& g) : GelMitKnicken(g, 9) {}
  int ErzeugeGelaender(int side, double t, double r, double g, const GelaenderPool& pool) override;
};

class GelModern : public GelMitKnicken {
 public:
  explicit GelModern(const TREPPE_GELAENDER& g) : GelMitKnicken(g, 11) {}
  int ErzeugeGelaender(int side, double t, double r, double g, const GelaenderPool& pool) override;
};

class GelFuellung : public GelMitKnicken {
 public:
  explicit GelFuellung(const TREPPE_GELAENDER& g) : GelMitKnicken(g, 10) {}
  int ErzeugeGelaender(int side, double t, double r, double g, const GelaenderPool& pool) override;

  // One panel along a segment: its start station and width.
  struct Feld {
    double s0, w;
  };
  // The panels of a free length F starting at station s0; false when their
  // width would fall below the smallest width (no panels from there on).
  bool Felder(double s0, double F, std::vector<Feld>* out) const;

  double abstandUnten = 2.5;  // clearance above the lower band
  double abstandOben = 2.5;   // clearance below the handrail
  double fuge = 2.5;          // gap between panels and at the posts
  double groessteBreite = 10240.0;
  double kleinsteBreite = 10.0;
};

}  // namespace fitout

#endif
