// A stand-in 3D object import library. It reads a small text form of a 3D
// object: the line "X3K-TEST", then lines "c r g b" (a material, 0..1) and
// "f n x1 y1 z1 ... [flags]" (a face of n corners in metres). Like the real
// library it sends each face in drawing units, the colour before a face
// whose material differs, and one grey square of 2000 units around the
// origin for a file it cannot read.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sys/paths.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

struct TVec3 {
  float x, y, z;
};
struct TRecord;
using TAdd = void (*)(TRecord*, int16_t, const TVec3*, const uint8_t*);
using TColour = void (*)(TRecord*, int16_t, int16_t, int16_t);
struct TRecord {
  void* pipe;
  TAdd add;
  TColour colour;
};

EXPORT void X3kImportPipeFile(TRecord* rec, const char* path) {
  constexpr double kUnits = 1259.8425196850394;
  std::ifstream in(plat::OsPath(path));  // a platform text, as the real library takes it
  std::string line;
  if (!in || !std::getline(in, line) || line.rfind("X3K-TEST", 0) != 0) {
    rec->colour(rec, 127, 127, 127);
    const TVec3 sq[4] = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
    const uint8_t fl[4] = {};
    rec->add(rec, 4, sq, fl);
    return;
  }
  int r = -1, g = -1, b = -1, lastR = -2, lastG = -2, lastB = -2;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "c") {
      double dr, dg, db;
      s >> dr >> dg >> db;
      r = int(dr * 255), g = int(dg * 255), b = int(db * 255);
    } else if (tag == "f") {
      int n = 0;
      s >> n;
      if (n != 3 && n != 4) continue;
      TVec3 p[4];
      uint8_t fl[4] = {};
      for (int k = 0; k < n; ++k) {
        double x, y, z;
        s >> x >> y >> z;
        p[k] = {float(x * kUnits), float(y * kUnits), float(z * kUnits)};
      }
      if (r != lastR || g != lastG || b != lastB) rec->colour(rec, int16_t(r), int16_t(g), int16_t(b));
      lastR = r, lastG = g, lastB = b;
      rec->add(rec, int16_t(n), p, fl);
    }
  }
}
