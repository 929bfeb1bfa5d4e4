// Triangles of a polygon as faces: a triangle from the outline is added with
// the triangle's pen and edges by the display mode; one with a corner off the
// outline, or a vertex outside the point list, adds nothing.

#include <gtest/gtest.h>

#include <vector>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/entities.h"
#include "pictures/meshface.h"

namespace {

std::vector<TEntRec> Polygons() {
  std::vector<TEntRec> out;
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind == VXEntPly) out.push_back(e);
  }
  return out;
}

struct EdgeLog {
  std::vector<std::vector<uint8_t>> flags;
  static void Note(const TTriSource&, const uint8_t f[3], void* user) {
    static_cast<EdgeLog*>(user)->flags.push_back({f[0], f[1], f[2]});
  }
};

class MeshFaceTest : public SessionFixture {};

TEST_F(MeshFaceTest, OutlineTrianglesBecomeFacesWithEdgesByDisplayMode) {
  const TVec3 pts[4] = {{0, 0, 1}, {100, 0, 2}, {100, 50, 3}, {0, 50, 4}};
  TEntRec tri{};
  EntInit(tri, VXEntPly);
  tri.color = 5;
  EdgeLog log;
  TMeshFaceContext c;
  c.points = pts, c.count = 4, c.edges = &EdgeLog::Note, c.edgeUser = &log;
  struct { TTriSource source; uint8_t mode; bool added; uint8_t edge; } cases[] = {
      {{{0, 0, 0}, {1, 2, 3}}, 4, true, 1},
      {{{0, 0, 0}, {1, 3, 4}}, 0, true, 0},
      {{{1, 0, 0}, {1, 2, 3}}, 4, false, 0},  // a corner on a hole
      {{{0, 0, 0}, {1, 2, 5}}, 0, false, 0},  // no such point
  };
  size_t faces = 0;
  for (const auto& k : cases) {
    c.displayMode = k.mode;
    AddMeshTriangleFace(tri, k.source, &c);
    const std::vector<TEntRec> got = Polygons();
    faces += k.added ? 1 : 0;
    ASSERT_EQ(got.size(), faces);
    if (!k.added) continue;
    const TEntRec& e = got.back();
    EXPECT_EQ(e.ply.npnts, 3);
    EXPECT_EQ(e.color, 5);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(e.ply.isln[i], k.edge);
      EXPECT_EQ(e.ply.poly[i].z, pts[k.source.vertex[i] - 1].z);
    }
  }
  EXPECT_EQ(c.added, 2);
  ASSERT_EQ(log.flags.size(), 2u);
  EXPECT_EQ(log.flags[0], (std::vector<uint8_t>{1, 1, 1}));
  EXPECT_EQ(log.flags[1], (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
