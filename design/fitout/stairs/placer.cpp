// The placer of ready-made stair parts.
#include "placer.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"

namespace fitout {

// Keeps one ready-made object at a time, fetched through the host's function table, and turns a
// polygon element into a placement matrix for it. Holen and HolenMitGroesse answer from the last
// load when name, class and, for the latter, size match; otherwise they go through Laden.
// GroesseSetzen needs a loaded object and leaves a scale that the next placement uses up. Sizes
// and matrix translations are held in metres, while callers pass and get centimetres.
// KordelErzeugen builds its own object from an element's points and offers it to the host.
ObjektPlatzierer::ObjektPlatzierer(int32_t hostValue, const TREPPE_OBJEKTFUNKTIONEN* host)
    : host_(hostValue), table_(host) {
  Zuruecksetzen();
}

void ObjektPlatzierer::Zuruecksetzen() {
  name_[0] = 0;
  klasse_ = -1;
  std::memset(out_, 0, sizeof out_);
  object_ = instance_ = nullptr;
  result_ = 0;
}

// Reads one of three floats that start at byte 36 of the info block. memcpy is used because a byte
// array gives no float alignment.
float ObjektPlatzierer::Groesse(int i) const {
  float v;
  std::memcpy(&v, info_ + 36 + 4 * i, sizeof v);
  return v;
}

bool ObjektPlatzierer::Gleich(const char* name, int32_t klasse) const {
  return klasse == klasse_ && std::strncmp(name, name_, 256) == 0;
}

int32_t ObjektPlatzierer::Laden(const char* name, int32_t klasse) {
  if (!host_ || !table_ || !table_->Laden || !name) return 0;
  Zuruecksetzen();
  str_ncpy(name_, name, 256);
  klasse_ = klasse;
  return table_->Laden(host_, klasse, name_, &object_, info_, &out_[0], &out_[1], &out_[2],
                       &out_[3]);
}

int32_t ObjektPlatzierer::Holen(const char* name, int32_t klasse) {
  if (name && Gleich(name, klasse)) {
    // A failed load is remembered too: the same name and class give 0 again without another call
    // to the host.
    if (result_ == 0) return 0;
    if (!(table_ && table_->Pruefen && table_->Pruefen(object_, &instance_)))
      object_ = instance_ = nullptr;
    return result_;
  }
  result_ = Laden(name, klasse);
  return result_;
}

int32_t ObjektPlatzierer::HolenMitGroesse(const double* wanted, const char* name,
                                          int32_t klasse) {
  bool gleich = name && Gleich(name, klasse);
  // The tolerance is 1 mm: with 0.9 stored, a wanted 90.05 differs by 0.0005 and is reused, while
  // 90.2 differs by 0.002 and loads anew.
  for (int i = 0; gleich && i < 3; ++i)
    gleich = std::fabs(Groesse(i) - wanted[i] * 0.01) <= 0.001;
  if (gleich) return Holen(name, klasse);
  result_ = Laden(name, klasse);
  return result_;
}

void ObjektPlatzierer::GroesseSetzen(double x, double y, double z) {
  if (!object_) return;
  const double w[3] = {x, y, z};
  // An axis with a size near zero on either side keeps its scale, which also avoids dividing by
  // zero. Stored 0.9 and wanted 180 give 1.8 / 0.9 = 2.
  for (int i = 0; i < 3; ++i)
    if (Groesse(i) > 1e-6 && w[i] > 1e-6) scale_[i] = w[i] * 0.01 / Groesse(i);
}

int32_t ObjektPlatzierer::GroesseHolen(double* x, double* y, double* z) const {
  if (!object_) return 0;
  *x = Groesse(0) * 100.0;
  *y = Groesse(1) * 100.0;
  *z = Groesse(2) * 100.0;
  return 1;
}

int32_t ObjektPlatzierer::Platzieren(const tPolyElement* e) {
  if (!e || !object_ || !table_ || !table_->Platzieren) return 0;
  tGeoTrans t = e->tTrans, m;
  // Half the scaled height in centimetres: 0.9 at scale 2 gives 90. The scale is already in it, so
  // the shift goes in before the scale matrix.
  const double halb = Groesse(2) * scale_[2] * 50.0;
  if (e->lMerkmal1 == 3 || e->lMerkmal1 == 4) {
    GeoMatVerschiebung(0, 0, e->lMerkmal1 == 3 ? halb : -halb, &m);
    GeoMatMultiplizieren(&m, &t, &t);
  }
  GeoMatEinheit(&m);
  m.dR[0] = scale_[0];
  m.dR[4] = scale_[1];
  m.dR[8] = scale_[2];
  GeoMatMultiplizieren(&m, &t, &t);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) matrix_[4 * r + c] = static_cast<float>(t.dR[3 * r + c]);
    matrix_[4 * r + 3] = 0;
    matrix_[12 + r] = static_cast<float>(t.dT[r] * 0.01);
  }
  matrix_[15] = 1.0f;
  // A scale holds for one placement; the next object starts unscaled unless GroesseSetzen is
  // called again.
  scale_[0] = scale_[1] = scale_[2] = 1.0;
  return table_->Platzieren(instance_ ? instance_ : object_, matrix_);
}

int32_t ObjektPlatzierer::KordelErzeugen(const tPolyElement* e, int32_t mode, int32_t value,
                                         tPolyKoor** koor, int32_t koorCount) {
  if (!e) return 0;
  result_ = 0;
  const double r = e->fFaktor3 * 0.01;
  std::vector<float> punkte;
  double laenge = 0, letzt[3] = {0, 0, 0}, welt[3] = {0, 0, 0};
  bool erster = true;
  // The path's entries as the element counts them, else in its tenth field.
  const int32_t anzahl = e->lAnzahlPunkte > 0 ? e->lAnzahlPunkte : e->lNummer;
  for (int32_t k = 0; k < anzahl; ++k) {
    const int32_t i = e->lErsterPunkt + k;
    if (i < 0 || i >= koorCount) break;
    const double* p = (*koor)[i].tPunkt1;
    // Distance is taken from the last point kept, not the last one read, so a run of tiny steps
    // cannot slip through.
    if (!erster && std::hypot(std::hypot(p[0] - letzt[0], p[1] - letzt[1]), p[2] - letzt[2]) < 0.01)
      continue;
    double w[3];
    GeoPunktTransformieren(p, &e->tTrans, w);
    for (double& v : w) v *= 0.01;
    if (!erster) laenge += std::hypot(std::hypot(w[0] - welt[0], w[1] - welt[1]), w[2] - welt[2]);
    for (int j = 0; j < 3; ++j) {
      letzt[j] = p[j];
      welt[j] = w[j];
      punkte.push_back(static_cast<float>(w[j]));
    }
    erster = false;
  }
  LmCord cord{};
  cord.count = static_cast<int32_t>(punkte.size() / 3);
  // The cord borrows the vector's memory, so nothing may be appended to punkte from here until the
  // cylinder is generated.
  cord.points = punkte.data();
  cord.diameter = static_cast<float>(2 * r);
  cord.a = 32;
  cord.b = 16;
  cord.textureAlong = static_cast<float>(laenge * e->fFaktor2);
  cord.textureAround = static_cast<float>(2 * std::numbers::pi * r * e->fFaktor1);
  cord.user = value;
  lmobjtyp* object = nullptr;
  LmObjInfo info{};
  if (lmGenBendedCylinder(&cord, static_cast<float>(r), 8, &object, &info)) {
    // An object the host does not take over is released again.
    if (!(table_ && table_->Uebernehmen &&
          table_->Uebernehmen(host_, mode, object, &info, &object_)))
      lmDelObj(&object);
  }
  return 1;
}

}  // namespace fitout
