#pragma once
// A box as a 3D object file (w x d x h from the origin), as the design
// libraries write them: the sample catalogue's 3D object and the tests'.

#include <string>

#include "libs/designvis/include/designvis.h"

namespace catalogue {

// Writes the box to path (a platform text) with the description given;
// false when it could not be made or written.
inline bool WriteBoxObject(const std::string& path, const std::string& description, float w, float d, float h) {
  SLAP_ELEMENT e[4] = {};
  const float corner[4][2] = {{0, 0}, {w, 0}, {w, d}, {0, d}};
  for (int i = 0; i < 4; ++i) {
    e[i].a[0] = e[i].b[0] = corner[i][0];
    e[i].a[1] = e[i].b[1] = corner[i][1];
    e[i].b[2] = h;
  }
  SLAP_GRUPPE g{4, e, 0, 0, {0, 0}, 0x33};
  lmobjtyp* box = nullptr;
  if (!lmGenSlapsObj(1, &g, 0, nullptr, nullptr, &box, nullptr)) return false;
  const bool saved = lmSaveObj(box, path.c_str(), description.c_str()) != 0;
  lmDelObj(&box);
  return saved;
}

}  // namespace catalogue
