// Ready-made stair parts: loads objects by name and class through the host,
// reuses the last one, scales and places it at a polygon element, and makes
// cords (bent cylinders) along an element's points.
#ifndef FITOUT_STAIRS_PLACER_H
#define FITOUT_STAIRS_PLACER_H

#include <cstdint>

#include "btlib.h"
#include "treppe.h"

namespace fitout {

class ObjektPlatzierer {
 public:
  ObjektPlatzierer(int32_t hostValue, const TREPPE_OBJEKTFUNKTIONEN* host);
  virtual ~ObjektPlatzierer() = default;

  void Zuruecksetzen();
  int32_t Laden(const char* name, int32_t klasse);
  int32_t Holen(const char* name, int32_t klasse);
  // wanted: the element's three texture values, centimetres.
  int32_t HolenMitGroesse(const double* wanted, const char* name, int32_t klasse);
  void GroesseSetzen(double x, double y, double z);
  int32_t GroesseHolen(double* x, double* y, double* z) const;
  int32_t Platzieren(const tPolyElement* e);
  int32_t KordelErzeugen(const tPolyElement* e, int32_t mode, int32_t value, tPolyKoor** koor,
                         int32_t koorCount);

  const float* Matrix() const { return matrix_; }

 private:
  bool Gleich(const char* name, int32_t klasse) const;
  float Groesse(int i) const;

  int32_t host_;
  const TREPPE_OBJEKTFUNKTIONEN* table_;
  int32_t klasse_ = -1;
  char name_[257] = {};
  int32_t out_[4] = {};
  uint8_t info_[64] = {};
  int32_t result_ = 0;
  double scale_[3] = {1, 1, 1};
  void* object_ = nullptr;
  void* instance_ = nullptr;
  float matrix_[16] = {};
};

}  // namespace fitout

#endif
