#pragma once
// The slab polygon as a DXF file: one POLYLINE on the layer "SLAP" with the
// thickness (group 39) and its vertices. Points are model coordinates
// (metres); reading keeps them as written.
#include <string>
#include <vector>

struct SlabPoint {
  double x, y;
};

// Writes the polygon; false when the file cannot be opened or written.
bool WriteSlabDxf(const char* path, const std::vector<SlabPoint>& points, double thickness);

struct SlabDxf {
  bool opened = false;
  bool hasThickness = false;
  double thickness = 0;
  std::vector<SlabPoint> points;
};
// Reads the first POLYLINE of the ENTITIES section; reading stops at the
// first malformed group, keeping the points read so far. A value over 255
// characters is reported as an error and ends the reading; one over 128 is
// reported and still used.
SlabDxf ReadSlabDxf(const char* path);
