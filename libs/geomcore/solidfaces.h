#pragma once
// Solids made of plane faces: their check, their measures and their
// booleans (difference, intersection, union).
//
// A solid is a list of plane faces, each an outline of 3 or more corners, in
// either orientation. It is taken when its faces close it: every edge, with
// T-junctions split, is met by other faces an even number of times, and the
// faces can be turned so that each shared edge runs both ways; each closed
// shell is then turned outward by its signed volume.
//
// The booleans cut the faces of both solids with the planes of the other in
// binary space partitions (in double precision, every split against a
// face's own plane, so that points on a plane stay on it), keep the parts
// on the right side of the other solid, and hand over faces that close the
// result: the parts are welded within epsilon, their T-junctions split,
// and the parts of one input face joined back into outlines of at most 36
// corners where they form outlines without holes. Faces lying in one plane
// of both solids are kept once where both keep them (the part of the first
// solid wins) and dropped where the solids meet from opposite sides. A
// result that does not close within epsilon is refused, never handed over.

#include <vector>

#include "libs/vxformat/vec3.h"

struct TSolidFace {
  std::vector<TVec3> points;  // the outline, at least 3 points
};

// The eight corners of a skew box from its four points (the first corner
// and its three neighbours), in the order p1, p2, p2 + p3 - p1, p3, p4,
// p4 + p2 - p1, the corner opposite p1, p3 + p4 - p1; and its six faces as
// indices into them.
void SkewBoxCorners(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TVec3& p4, TVec3 corners[8]);
constexpr int kSkewBoxFaces[6][4] = {{0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}, {0, 1, 2, 3}, {4, 5, 6, 7}};

// The faces of a skew box, and of a slab without openings: its outline,
// the outline moved so that its first point lies at `top`, and the walls.
std::vector<TSolidFace> SkewBoxFaces(const TVec3& p1, const TVec3& p2, const TVec3& p3, const TVec3& p4);
std::vector<TSolidFace> SlabFaces(const TVec3* outline, int count, const TVec3& top);

// A plane face with openings as plane faces without: the face is cut at
// every corner's position along its plane's first axis into strips, and
// each strip into the four-sided parts (or triangles) that lie inside the
// outline and outside every opening. The corners on the cuts lie on the
// edges they cut, so the faces round the face meet them there. False (and
// nothing added) when the outline has fewer than three corners or no area.
bool SplitFaceWithHoles(const std::vector<TVec3>& outline, const std::vector<std::vector<TVec3>>& holes,
                        std::vector<TSolidFace>& out);
// A slab with openings: the outline and its openings (at the outline's
// level) swept so that the outline's first point reaches `top`: the walls
// of the outline and of every opening, and the two caps split as above.
std::vector<TSolidFace> SlabWithHolesFaces(const std::vector<TVec3>& outline,
                                           const std::vector<std::vector<TVec3>>& holes, const TVec3& top);

// At most this many corners in a face of a result (the face record's room).
constexpr int kSolidFaceMaxCorners = 36;

struct TSolidMeasure {
  double volume = 0;  // cubic drawing units
  double area = 0;    // square drawing units
  TVec3 centre{};     // the centre of gravity (the vertex centre for no volume)
};

// Volume, surface and centre of gravity. A closed solid is measured exactly
// with its faces turned outward; faces that close nothing are measured as
// if each faced away from the centre of all vertices.
TSolidMeasure MeasureFaces(const std::vector<TSolidFace>& faces);

enum class TSolidFault : int {
  kNone = 0,
  kTooFewFaces = 1,     // fewer than four faces
  kShortFace = 2,       // a face with fewer than three distinct corners or no area
  kBentFace = 3,        // a face whose corners leave its plane by more than epsilon
  kOpenEdge = 4,        // an edge that no other face meets: the faces leave a gap
  kNoOrientation = 5,   // faces that cannot be turned to agree along their edges
  kNoVolume = 6,        // the faces enclose no volume
  kEmptyResult = 7,     // the operation leaves nothing
  kResultOpen = 8,      // the result could not be closed within epsilon
  kBadCorner = 9,       // a corner whose coordinates are no finite numbers
  kDegenerate = 10,     // a solid whose measures (radii, lengths, matrix) give no volume
};

struct TSolidCheck {
  TSolidFault fault = TSolidFault::kNone;
  int face = -1;  // the face at fault (0-based) where one is
};

// The check of one solid with the distance epsilon.
TSolidCheck SolidFacesCheck(const std::vector<TSolidFace>& faces, double eps);

// True when every edge of the faces, T-junctions split, is met by an edge
// running the other way (the faces as given, not turned).
bool SolidFacesClosed(const std::vector<TSolidFace>& faces, double eps);

// The distance within which points are one, from the modeller's epsilon
// choice: 1 to 4 take 1e-3 to 1e-6 of the largest size, 5 (automatic) 1e-6
// of it; never below the resolution of the coordinates' 4-byte reals.
double SolidEpsilon(int choice, double largest, double largestCoordinate);
// The automatic epsilon of two face lists.
double SolidEpsilonFor(const std::vector<TSolidFace>& a, const std::vector<TSolidFace>& b);

enum class TSolidOp : int { kDifference = 1, kIntersection = 2, kUnion = 3 };

struct TSolidBoolResult {
  int refused = 0;    // 1 or 2: that operand is no closed solid (check says why)
  TSolidCheck check;  // the fault, or kEmptyResult / kResultOpen for the result
  std::vector<TSolidFace> faces;  // the closed result, faces turned outward
};

TSolidBoolResult SolidBoolean(const std::vector<TSolidFace>& a, const std::vector<TSolidFace>& b, TSolidOp op,
                              double eps);
