// Piping a loaded object's faces to a receiver, with every index checked.
#include "design/small/objimport/objimport.h"

#include "design/small/objplayer/objplayer.h"

namespace {

// A material's colour part (0 to 1 in the file) as a byte 0 to 255: the
// part times 255, cut towards zero (0.999 gives 254, 1.0 gives 255). The
// plain rule stops there, but a file may hold anything in the part: times
// 255 and cut, a NaN or a huge value is outside the integer's range (an
// undefined conversion), and any part outside 0 to 1 is no colour byte.
// So parts are bound first: below 0 and NaN give 0, above 1 gives 255.
int32_t ColourByte(float part) {
  if (!(part > 0)) return 0;
  if (part >= 1) return 255;
  return int32_t(part * 255);
}

}  // namespace

extern "C" {

bool X3kFaceValid(const X3kObject* object, const X3kFace* face) {
  const X3kObject& o = *object;
  const X3kFace& f = *face;
  const int n = (f.flags & X3K_FACE_QUAD) ? 4 : 3;
  for (int i = 0; i < n; ++i)
    if (f.corner[i] < 0 || uint32_t(f.corner[i]) >= o.vertexCount) return false;
  return f.material < o.materialCount;
}

void X3kPipeObject(X3kReceiver* r, const X3kObject* object) {
  const X3kObject& o = *object;
  if (!o.faces || !o.vertices) return;
  int32_t last = -1;
  for (uint32_t i = 0; i < o.faceCount; ++i) {
    const X3kFace& f = o.faces[i];
    if (!X3kFaceValid(&o, &f)) continue;  // a damaged face is left out
    const int n = (f.flags & X3K_FACE_QUAD) ? 4 : 3;
    float points[12];
    for (int k = 0; k < n; ++k) {
      const X3kVertex& v = o.vertices[f.corner[k]];
      points[3 * k] = float(v.x * X3K_DRAWING_UNITS_PER_METRE);
      points[3 * k + 1] = float(v.y * X3K_DRAWING_UNITS_PER_METRE);
      points[3 * k + 2] = float(v.z * X3K_DRAWING_UNITS_PER_METRE);
    }
    uint8_t visible[4];
    for (int e = 0; e < 4; ++e) visible[e] = (f.flags >> (5 + e)) & 1;
    if (f.material != last) {
      last = f.material;
      const X3kMaterial& m = o.materials[f.material];
      if (r->colour) r->colour(r, ColourByte(m.red), ColourByte(m.green), ColourByte(m.blue));
    }
    if (r->face) r->face(r, n, points, visible);
  }
}

void X3kPipeSquare(X3kReceiver* r) {
  const float square[12] = {1000, 1000, 0, -1000, 1000, 0, -1000, -1000, 0, 1000, -1000, 0};
  const uint8_t visible[4] = {};
  if (r->colour) r->colour(r, 127, 127, 127);
  if (r->face) r->face(r, 4, square, visible);
}

}  // extern "C"
