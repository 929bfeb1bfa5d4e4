// The solid step of a concrete stair whose treads follow its edge curves:
// the tread's plan outline is cut into triangles, and each triangle becomes
// one three-cornered prism contour between the sloped underside and the
// tread.
#ifndef FITOUT_STAIRS_MASSIVSTUFE_H
#define FITOUT_STAIRS_MASSIVSTUFE_H

#include "kurve.h"

namespace fitout {

class MassivStufe : public Stufenkoerper {
 public:
  using Stufenkoerper::Stufenkoerper;
  int StufeErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2) override {
    return MassivStufeErzeugen(i, e1, e2);
  }
  // 1 when the body of tread i was built, 0 on failure (no contours then).
  int MassivStufeErzeugen(int i, TreppenKurve& e1, TreppenKurve& e2);
};

}  // namespace fitout

#endif
