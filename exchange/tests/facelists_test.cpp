// Face lists of the polyface mesh export and the polygon kernel's piece
// callbacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "exchange/bindings/polycallbacks.h"
#include "exchange/facelists.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/base/ckern.h"
#include "platform/sys/paths.h"

namespace {

class FaceListTest : public ExportFixture {};

std::vector<char> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

TEST_F(FaceListTest, NearPointsAreOneVertexAndFarOnesTwo) {
  TFaceLists f;
  ASSERT_TRUE(FaceListsOpen(f));
  EXPECT_EQ(FaceListsAddVertex({0, 0, 0}, true, f), 0);
  EXPECT_EQ(FaceListsAddVertex({0.01f, 0, 0}, true, f), 0);   // squared distance 0.0001
  EXPECT_EQ(FaceListsAddVertex({0.05f, 0, 0}, true, f), 1);   // 0.0025
  EXPECT_EQ(FaceListsAddVertex({0, 0, 0}, false, f), 2);      // without reuse: appended
  EXPECT_TRUE(FaceListsAddFace(TFaceRec{3, {0, 1, 2, 0}}, f));
  FaceListsClose(f);
  const std::string dir = FaceListsFolder();
  EXPECT_EQ(Bytes(dir + "VERTICES.LST").size(), 36u);
  EXPECT_EQ(Bytes(dir + "FACES.LST").size(), 10u);
  // The next opening truncates both files.
  ASSERT_TRUE(FaceListsOpen(f));
  FaceListsClose(f);
  EXPECT_TRUE(Bytes(dir + "VERTICES.LST").empty());
}

TEST_F(FaceListTest, AFailedOpenMakesEveryAddFail) {
  // Without PATHTEMP the lists go to the program's own temporary folder;
  // a folder in the place of the vertex file makes the open fail.
  const std::string folder = FaceListsFolder();
  ASSERT_EQ(folder.rfind((dir_ / "tmp").string(), 0), 0u) << folder;
  TFaceLists f;
  ASSERT_TRUE(FaceListsOpen(f));
  FaceListsClose(f);
  std::filesystem::remove(folder + "VERTICES.LST");
  std::filesystem::create_directories(folder + "VERTICES.LST");
  EXPECT_FALSE(FaceListsOpen(f));
  EXPECT_EQ(FaceListsAddVertex({0, 0, 0}, true, f), -1);
  EXPECT_FALSE(FaceListsAddFace(TFaceRec{3, {0, 0, 0, 0}}, f));
}

TEST_F(FaceListTest, ATemporaryFolderWithACzechNameHoldsTheLists) {
  // The folder's name reaches the lists as a platform text (ANSI); on disk
  // it stays UTF-8.
  const std::filesystem::path czech = dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy";
  std::filesystem::create_directories(czech);
  setenv("TMPDIR", czech.string().c_str(), 1);
  TFaceLists f;
  const bool opened = FaceListsOpen(f);
  const int16_t first = FaceListsAddVertex({1, 2, 3}, true, f);
  FaceListsClose(f);
  const std::string folder = plat::OsPath(FaceListsFolder());  // on disk, UTF-8
  ASSERT_TRUE(opened);
  EXPECT_EQ(first, 0);
  ASSERT_EQ(folder.rfind((czech / "archdesk.").string(), 0), 0u) << folder;
  EXPECT_EQ(Bytes(folder + "VERTICES.LST").size(), 12u);
  EXPECT_TRUE(std::filesystem::exists(folder + "FACES.LST"));
  setenv("TMPDIR", (dir_ / "tmp").string().c_str(), 1);
}

// Another program's lists in the shared temporary folder (under the name
// every program once used) are neither written over nor read: each program
// keeps its lists in a folder of its own that others cannot enter.
TEST_F(FaceListTest, ListsOfAnotherProgramInTheTemporaryFolderStayAsTheyWere) {
  const std::filesystem::path theirs = dir_ / "tmp" / "archdesk-facelists";
  std::filesystem::create_directories(theirs);
  std::ofstream(theirs / "VERTICES.LST", std::ios::binary) << "their vertices";
  TFaceLists f;
  ASSERT_TRUE(FaceListsOpen(f));
  EXPECT_EQ(FaceListsAddVertex({1, 2, 3}, true, f), 0);
  FaceListsClose(f);
  EXPECT_EQ(Bytes((theirs / "VERTICES.LST").string()).size(), 14u);
  const std::string ours = FaceListsFolder();
  EXPECT_NE(std::filesystem::path(ours).parent_path(), theirs);
  EXPECT_EQ(Bytes(ours + "VERTICES.LST").size(), 12u);
  const auto perms = std::filesystem::status(ours).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(FaceListTest, SolidsBecomeAPolyfaceMeshWhenElementsAreNotExploded) {
  TEntRec box;
  EntInit(box, VXEntBlk);
  box.blk.spnt1 = {0, 0, 0};
  box.blk.spnt2 = {100, 0, 0};
  box.blk.spnt3 = {0, 100, 0};
  box.blk.spnt4 = {0, 0, 100};
  ASSERT_TRUE(EntAdd(box, Pen(), CurLayer()));
  StartRecording(14);
  ExportRun().elements = false;
  ExportEntity(box);
  const auto types = WriterLog().Types();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), DXFW_POLYLINE);
  EXPECT_EQ(types.back(), DXFW_SEQEND);
  const TExportEntityRecord& head = WriterLog().records.front();
  EXPECT_EQ(head.u.polyline.flags, 64);
  EXPECT_EQ(head.u.polyline.vertexCount, 8);  // shared corners stored once
  int faces = 0, vertices = 0;
  for (const auto& r : WriterLog().Of(DXFW_VERTEX)) {
    if (r.u.vertex.flags == 128) {
      ++faces;
      for (int i = 0; i < r.u.vertex.indexCount; ++i) EXPECT_GE(r.u.vertex.index[i], 1);
    }
    vertices += r.u.vertex.flags == 192;
  }
  EXPECT_EQ(vertices, 8);
  EXPECT_EQ(faces, head.u.polyline.faceCount);
  // Exploded: 3D faces instead.
  WriterLog() = TWriterLog{};
  StartRecording(14);
  ExportRun().elements = true;
  ExportEntity(box);
  EXPECT_EQ(WriterLog().Of(DXFW_FACE).size(), size_t(faces));
}

void CountPiece(int16_t corners, const float*, const uint8_t*, void* data) {
  static_cast<std::vector<int>*>(data)->push_back(corners);
}

// A hexagon in the polygon kernel (nullptr when it is not bound).
PkPolygon* Hexagon() {
  const float pts[] = {0, 0, 0, 10, 0, 0, 15, 5, 0, 10, 10, 0, 0, 10, 0, -5, 5, 0};
  const uint8_t flags[] = {1, 1, 1, 1, 1, 1};
  PkPolygon* h = nullptr;
  return CKernInitPolygon(&h, 6, pts, flags, 0, 6) ? h : nullptr;
}

TEST_F(FaceListTest, PiecesOfAHexagonHaveThreeOrFourCorners) {
  if (!CKernBound()) GTEST_SKIP() << "the polygon kernel is not beside the tests";
  PkPolygon* h = Hexagon();
  ASSERT_NE(h, nullptr);
  std::vector<int> pieces;
  EXPECT_TRUE(TriangulatePolygon(&CountPiece, h, 4, &pieces));
  CKernFreePolygon(h);
  ASSERT_FALSE(pieces.empty());
  for (int c : pieces) EXPECT_TRUE(c == 3 || c == 4) << c;
  EXPECT_FALSE(TriangulatePolygon(&CountPiece, nullptr, 4, &pieces));
}

std::vector<int16_t>& FaceColours() {
  static std::vector<int16_t> c;
  return c;
}
void CollectFace(TDrawOpts&, const TEntRec& face, const TEntRec&, uint8_t, const TMat4&) {
  FaceColours().push_back(face.kind == VXEntPly && face.ply.npnts >= 3 ? face.color : int16_t(-1));
}

TEST_F(FaceListTest, PiecesBecomeFacesOfTheSourcesPen) {
  if (!CKernBound()) GTEST_SKIP() << "the polygon kernel is not beside the tests";
  PkPolygon* h = Hexagon();
  ASSERT_NE(h, nullptr);
  TEntRec src = Polygon(CurLayer(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  src.color = 9;
  TDrawOpts o{};
  TMat4 unit;
  MatrixUnit(unit);
  FaceColours().clear();
  EXPECT_TRUE(TriangulatePolygonAlt(&CollectFace, h, 3, TFacePieceTarget{&o, &src, &unit}));
  CKernFreePolygon(h);
  ASSERT_EQ(FaceColours().size(), 4u);  // a hexagon in triangles
  for (int16_t c : FaceColours()) EXPECT_EQ(c, 9);
  EXPECT_FALSE(TriangulatePolygonAlt(&CollectFace, nullptr, 3, TFacePieceTarget{&o, &src, &unit}));
}

}  // namespace
