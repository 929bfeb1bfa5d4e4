// The gabled dormer's steps, shared with the hipped dormer.
#pragma once

#include "gaube_bau.h"

namespace gaube {

struct Stehend : Bau {
  using Bau::Bau;
  double nl = 0, nr = 0;
  Ebene linksUnten{}, rechtsUnten{};

  void vorbereiten();
  void dachflaechen(int32_t li, int32_t re);
  void unterseiten(int32_t li, int32_t re);
  void dachloch(int32_t i);
  void oeffnung(int32_t i);
  // With a hip plane: a foot's vertical meets it lower than the eaves
  // corner, and that point takes the corner's place.
  void seitenwaende(int32_t li, int32_t re, const Ebene* walm = nullptr);
  void frontwand(int32_t haut, int32_t koerper);
  void fensterStehend(int32_t erster);
  // On the second side: point a1 re-cut on line a0 -> a1, b1 on b0 -> b1.
  void zweiteNeu(tGaubenFlaeche* f, int32_t a0, int32_t a1, int32_t b0, int32_t b1, const Ebene& e);
  bool fuenfeck(double x0, double x1, double y0, double z, const Ebene& e, const Ebene& pl, V (&p)[5],
                double yMin);
};

}  // namespace gaube
