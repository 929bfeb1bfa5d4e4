// The host's material list as fitout keeps it, for tests that bind it in
// place of fitout's entries: the list handed back and every registration.
#ifndef ROOF_TESTS_OLDER_HOST_FAKE_H
#define ROOF_TESTS_OLDER_HOST_FAKE_H

#include <vector>

#include "slaps.h"

struct HostMaterialFake {
  static inline SlapMaterialListe* liste = nullptr;
  static inline std::vector<SlapMaterialListe*> gesetzt;
  static SlapMaterialListe* Holen() { return liste; }
  static int32_t Setzen(SlapMaterialListe* l) {
    gesetzt.push_back(l);
    liste = l;
    return 1;
  }
};

#endif
