// Objects from slabs, area polygons and cords; instances; object files;
// projections against reviewed pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

// Drives the library through its C entries: small bodies are built from slabs, polygons and cords,
// then measured, instanced, saved, loaded and projected. BoxObject and SlabObject supply the
// bodies that several tests share, and the tests free the handles they get. The lm and LMO entries
// report success as non-zero, while the dvis_project entries return 0 for success, so the checks
// on the two families read the opposite way round. Expected counts and bounds follow from the
// bodies' dimensions, so a change to a helper shifts the numbers in the tests that use it.
LmMaterial Colour(float r, float g, float b) {
  LmMaterial m{};
  m.color[0] = r, m.color[1] = g, m.color[2] = b;
  return m;
}

// A box of side edges from (x0, y0) to (x1, y1), height h, as one slab group.
struct Box {
  std::vector<SLAP_ELEMENT> edges;
  // Holds a bare pointer into edges: the Box must outlive the call that reads the group, and a
  // copied Box would still point at the first one's edges.
  SLAP_GRUPPE group{};
  Box(float x0, float y0, float x1, float y1, float h) {
    const float c[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
      SLAP_ELEMENT e{};
      // a is the foot of the side edge and b its top; both share x and y, and a[2] stays 0 from
      // the initialiser.
      e.a[0] = e.b[0] = c[i][0];
      e.a[1] = e.b[1] = c[i][1];
      e.b[2] = h;
      // Side materials alternate 0, 1, 0, 1.
      e.material = i % 2;
      edges.push_back(e);
    }
    group = {4, edges.data(), 2, 2, {0, 0}, 0x33};
  }
};

const LmMaterial kMaterials[3] = {Colour(0.8f, 0.3f, 0.2f), Colour(0.3f, 0.6f, 0.9f), Colour(0.9f, 0.9f, 0.4f)};

lmobjtyp* BoxObject() {
  Box box(0, 0, 2, 1, 1.5f);
  lmobjtyp* obj = nullptr;
  // Names are packed one after another, each closed by a zero, and the zeros that fill the rest of
  // the array end the list. The literal is split because "\01" would be read as one octal escape
  // instead of a zero followed by the digit 1.
  const char names[60] = "0\0" "1\0" "2\0" "3";
  EXPECT_NE(lmGenSlapsObj(1, &box.group, 3, kMaterials, names, &obj, nullptr), 0);
  return obj;
}

// A roof-like slab: a tilted plate with a hole, made as the roof kernel does.
lmobjtyp* SlabObject() {
  std::vector<SlapEcke> corners;
  const float outline[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  for (auto& p : outline) {
    SlapEcke e{};
    e.a[0] = e.b[0] = p[0];
    e.a[1] = e.b[1] = p[1];
    // The underside rises by half of y, from 0 at y = 0 to 1.5 at y = 3, and the upper side lies
    // 0.25 above it.
    e.a[2] = 0.5f * p[1];
    e.b[2] = e.a[2] + 0.25f;
    e.material = 1;
    corners.push_back(e);
  }
  std::vector<SlapLochEcke> hole;
  // Runs clockwise seen from above, against the counter-clockwise outline.
  const float h[4][2] = {{1, 1}, {1, 2}, {2.5f, 2}, {2.5f, 1}};
  for (auto& p : h) {
    SlapLochEcke e{};
    e.a[0] = e.b[0] = p[0];
    e.a[1] = e.b[1] = p[1];
    // The same slope as the outline keeps the hole in the plate's planes: at y = 2 it spans z from
    // 1 to 1.25.
    e.a[2] = 0.5f * p[1];
    e.b[2] = e.a[2] + 0.25f;
    hole.push_back(e);
  }
  // The last entry is an empty hole with no corners and a null pointer, which the builder has to
  // accept.
  SlapLoch holes[2] = {{4, hole.data()}, {0, nullptr}};
  DachSlap slab{4, corners.data(), 2, 2, {0, 0}, 0, 2, holes};
  lmobjtyp* obj = nullptr;
  const char names[60] = "0\0" "1\0" "2\0" "3";
  EXPECT_NE(lmGenSlapsObjExt(1, &slab, 3, kMaterials, names, &obj, nullptr), 0);
  return obj;
}

TEST(DesignVisObjects, SlabGroupMakesAClosedBox) {
  lmobjtyp* obj = BoxObject();
  ASSERT_NE(obj, nullptr);
  LmObjInfo info{};
  ASSERT_NE(lmGetObjInfo(obj, &info), 0);
  // Six sides of two triangles each.
  EXPECT_EQ(info.faces, 12);
  EXPECT_EQ(info.hasGeometry, 1);
  EXPECT_EQ(info.materials, 3);
  EXPECT_EQ(info.max[0], 2);
  EXPECT_EQ(info.max[2], 1.5f);
  int32_t count = 0;
  char names[512];
  ASSERT_NE(lmGetObjTexNames(obj, &count, names), 0);
  EXPECT_EQ(count, 4);
  // The first three names take two bytes each with their zeros, so the fourth starts at byte 6.
  EXPECT_EQ(std::string(names + 6), "3");

  // An instance moved by its matrix; the list is zero-terminated.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
  lmiobjtyp* inst = nullptr;
  ASSERT_NE(lmMakeIObj(obj, 0, nullptr, 0, 0, 1, 0, m, &inst), 0);
  float lo[3], hi[3];
  ASSERT_NE(lmGetIObjBBox(inst, lo, hi), 0);
  // Elements 12 to 14 of the matrix are the shift: the box spanning 0..2, 0..1 and 0..1.5 lands on
  // 10..12, 20..21 and 30..31.5. These values are exact in float, hence the plain equality.
  EXPECT_EQ(lo[0], 10);
  EXPECT_EQ(hi[1], 21);
  EXPECT_EQ(hi[2], 31.5f);
  // Reads the handle as raw memory: the 16 floats, 64 bytes, have to be the first thing in the
  // instance.
  EXPECT_EQ(std::memcmp(inst, m, 64), 0) << "the instance starts with its matrix";
  m[12] = 0;
  ASSERT_NE(lmSetPosOfIObj(inst, 0, 0, m), 0);
  lmGetIObjBBox(inst, lo, hi);
  EXPECT_EQ(lo[0], 0);
  lmiobjtyp** list = nullptr;
  ASSERT_NE(lmMakeIObjList(1, &inst, &list), 0);
  EXPECT_EQ(list[0], inst);
  EXPECT_EQ(list[1], nullptr);
  // The instance keeps its geometry when the object goes.
  EXPECT_NE(lmDelObj(&obj), 0);
  EXPECT_EQ(obj, nullptr);
  EXPECT_NE(lmGetIObjBBox(inst, lo, hi), 0);
  // Deletes the list alone; the instance in it is still alive and is deleted separately below.
  EXPECT_NE(lmDelIObjList(&list), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_NE(lmDelIObj(&inst, nullptr), 0);
  EXPECT_EQ(inst, nullptr);
}

TEST(DesignVisObjects, HandlesAreCheckedAgainstTheLiveOnes) {
  // Taken before anything is built, so the comparison at the end shows that refused calls neither
  // leave an object behind nor remove one.
  const int32_t live = dvis_live_count();
  lmobjtyp* obj = BoxObject();
  // lmDelObj clears just the variable it is given, so this second one keeps the stale handle.
  lmobjtyp* copy = obj;
  ASSERT_NE(lmDelObj(&obj), 0);
  EXPECT_EQ(lmDelObj(&copy), 0);  // deleted already
  // Starts as a non-null junk value, so finding null afterwards proves that the failing call
  // cleared its output.
  lmiobjtyp* inst = reinterpret_cast<lmiobjtyp*>(&copy);
  EXPECT_EQ(lmMakeIObj(copy, 0, nullptr, 0, 0, 1, 0, nullptr, &inst), 0);
  EXPECT_EQ(inst, nullptr);
  // Readable memory that no entry handed out: the handle has to be refused because it is unknown,
  // not because reading it fails.
  int bogus[32] = {};
  lmiobjtyp* fake = reinterpret_cast<lmiobjtyp*>(bogus);
  float lo[3], hi[3];
  EXPECT_EQ(lmGetIObjBBox(fake, lo, hi), 0);
  EXPECT_EQ(lmDelIObj(&fake, nullptr), 0);
  EXPECT_EQ(lmMakeIObjList(1, &fake, nullptr), 0);
  LmObjInfo info;
  EXPECT_EQ(lmGetObjInfo(reinterpret_cast<lmobjtyp*>(bogus), &info), 0);
  EXPECT_EQ(dvis_live_count(), live);
}

TEST(DesignVisObjects, AreaObjectsFromPolygonsWithHoles) {
  lmareaobj* area = nullptr;
  ASSERT_NE(lmBeginAreaObj(0, 90.0f, &area), 0);
  // A wall face in the x-z plane with a window hole.
  LmAreaPoint outline[4] = {{0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {4, 0, 3, 0, 0}, {0, 0, 3, 0, 0}};
  LmAreaPoint window[4] = {{1, 0, 1, 0, 0}, {1, 0, 2, 0, 0}, {2, 0, 2, 0, 0}, {2, 0, 1, 0, 0}};
  const LmAreaPoint* contours[2] = {outline, window};
  int32_t counts[2] = {4, 4};
  LmAreaPolygon pol{2, contours, counts};
  LmMaterial red = Colour(1, 0, 0);
  EXPECT_NE(lmAreaObjAddPol(area, 0, &pol, -1, &red, 0), 0);
  EXPECT_NE(lmAreaObjAddPol(area, 0, &pol, -1, &red, 0), 0);  // same material: stored once
  LmAreaPoint tri[3] = {{0, 0, 5, 0, 0}, {1, 0, 5, 0, 0}, {0, 1, 5, 0, 0}};
  EXPECT_NE(lmAreaObjAddTri(area, 0, tri, &kMaterials[0]), 0);
  lmobjtyp* obj = nullptr;
  LmObjInfo info{};
  ASSERT_NE(lmEndAreaObj(area, &obj, &info), 0);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(info.hasGeometry, 1);
  // Red, given twice, and the triangle's own material.
  EXPECT_EQ(info.materials, 2);
  // An outline of 4 points with a hole of 4 splits into 4 + 4 + 2 - 2 = 8 triangles. The polygon
  // added twice counts twice, since only its material is shared, and the single triangle makes 17.
  EXPECT_EQ(info.faces, 2 * 8 + 1);
  EXPECT_EQ(lmAreaObjAddTri(area, 0, tri, nullptr), 0) << "the area object is gone after its end";
  lmDelObj(&obj);

  // An area object without faces gives no object and an info without geometry.
  ASSERT_NE(lmBeginAreaObj(0, 90.0f, &area), 0);
  LmAreaPoint line[2] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}};
  const LmAreaPoint* c1[1] = {line};
  int32_t n1[1] = {2};
  LmAreaPolygon thin{1, c1, n1};
  // A contour of two points is accepted as a call but yields no face.
  EXPECT_NE(lmAreaObjAddPol(area, 0, &thin, -1, &red, 0), 0);
  ASSERT_NE(lmEndAreaObj(area, &obj, &info), 0);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(info.hasGeometry, 0);
}

TEST(DesignVisObjects, BentCylinderFollowsTheCord) {
  // Two segments: one along x, then a bend to the direction (0, 1, 0.5).
  float pts[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0.5f};
  LmCord cord{3, pts, 0.05f, 0, 32, 16, 1, 1, 0, {0, 0, 0}};
  lmobjtyp* obj = nullptr;
  LmObjInfo info{};
  ASSERT_NE(lmGenBendedCylinder(&cord, 0.02f, 8, &obj, &info), 0);
  // Two segments of 8 sides at two triangles each give 32; each 8-cornered end cap adds 6, which
  // makes 44.
  EXPECT_EQ(info.faces, 2 * 8 * 2 + 2 * 6);
  EXPECT_NEAR(info.min[1], -0.02f, 1e-4);
  // The first cap stands square to the x axis, so the radius does not push the body below x = 0.
  EXPECT_NEAR(info.min[0], 0, 1e-4);
  // The tolerance is wide because the last cap is tilted: square to (0, 1, 0.5) it rises by about
  // 0.02 * 0.894 = 0.018, not by the full radius.
  EXPECT_NEAR(info.max[2], 0.5f + 0.02f, 0.02f);
  lmDelObj(&obj);
  // A single point has no segment and so no direction to sweep along.
  LmCord one{1, pts, 0.05f, 0, 32, 16, 1, 1, 0, {0, 0, 0}};
  EXPECT_EQ(lmGenBendedCylinder(&one, 0.02f, 8, &obj, &info), 0);
}

TEST(DesignVisObjectFile, RoundTripKeepsEverything) {
  TestTempDir dir("dvobj");
  lmobjtyp* obj = SlabObject();
  ASSERT_NE(obj, nullptr);
  // A CP1250 platform text names the file; on disk its name is UTF-8.
  const std::string path = dir.path() + "/st\xF8\x65\x63ha.lmo";
  // In the path above, e and c are written as \x65 and \x63 because a hex escape runs on over any
  // hex digits that follow it.
  const char* czech = "P\xF8\xED\x6Ci\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  ASSERT_NE(lmSaveObj(obj, path.c_str(), czech), 0);
  EXPECT_TRUE(dir.exists("střecha.lmo"));
  char text[256];
  LmoHeader header{};
  int32_t count = 0;
  LmoChunk* chunks = nullptr;
  ASSERT_NE(LMOGetChunksInfo(path.c_str(), text, &header, &count, &chunks), 0) << text;
  EXPECT_STREQ(text, czech);
  EXPECT_EQ(std::string(header.magic, 4), "DVOF");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(chunks[0].kind, uint32_t(DV_CHUNK_VERTICES));
  // The first chunk follows directly on the 64-byte header and the table of five 16-byte entries,
  // at byte 144.
  EXPECT_EQ(chunks[0].offset, 64u + 5 * 16);
  LMOFreeGotChunkList(&chunks);
  EXPECT_EQ(chunks, nullptr);

  char scratch[512];
  lmobjtyp* back = nullptr;
  int32_t extra = -1;
  ASSERT_NE(lmLoadObj(path.c_str(), scratch, 1, &header, &back, &extra), 0) << scratch;
  LmObjInfo a{}, b{};
  lmGetObjInfo(obj, &a);
  lmGetObjInfo(back, &b);
  // Both infos start zeroed, so fields the call leaves alone compare equal. The bounds are
  // compared bit for bit, which means that coordinates may not be rounded on their way through the
  // file.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  int32_t n = 0;
  char names[512];
  lmGetObjTexNames(back, &n, names);
  EXPECT_EQ(n, 4);
  lmDelObj(&obj);
  lmDelObj(&back);
}

TEST(DesignVisObjectFile, DamagedFilesAreRefused) {
  TestTempDir dir("dvbad");
  lmobjtyp* obj = BoxObject();
  const std::string good = dir / "good.lmo";
  ASSERT_NE(lmSaveObj(obj, good.c_str(), "box"), 0);
  lmDelObj(&obj);
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Writes the low byte first whatever the host's byte order, as the file stores its numbers.
  auto put32 = [](std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
  };
  // The second table entry describes the faces; its offset field is at byte 4 of the entry and its
  // size at byte 8.
  const size_t faceEntry = 64 + 16;
  // Reads just the two low bytes, which is enough while the face chunk starts below 65536, as it
  // does in a file this small.
  const uint32_t faceOffset = uint32_t(uint8_t(bytes[faceEntry + 4])) | uint32_t(uint8_t(bytes[faceEntry + 5])) << 8;
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"cut short", bytes.substr(0, bytes.size() - 10)});
  cases.push_back({"header only", bytes.substr(0, 40)});
  std::string s = bytes;
  s[0] = 'X';
  cases.push_back({"bad magic", s});
  s = bytes;
  // With 16 bytes an entry, this count gives a table size that no longer fits in 32 bits.
  put32(s, 8, 0x7FFFFFFF);
  cases.push_back({"huge count", s});
  s = bytes;
  put32(s, faceEntry + 4, 0xFFFFFF00u);
  cases.push_back({"offset beyond the end", s});
  s = bytes;
  // Chosen to wrap: in 32 bits, offset + 0xFFFFFFF0 comes out as offset - 16, which lies inside
  // the file. A bounds check on that sum would let the chunk pass.
  put32(s, faceEntry + 8, 0xFFFFFFF0u);
  cases.push_back({"size beyond the end", s});
  s = bytes;
  put32(s, faceEntry + 8, 15);
  cases.push_back({"face chunk not whole faces", s});
  s = bytes;
  // The first number of a face is a vertex index, and the box has far fewer than 100000 vertices.
  put32(s, faceOffset, 100000);
  cases.push_back({"face names a missing vertex", s});
  s = bytes;
  // The material index sits at byte 12 of the face; the box has three materials, so 99 names none.
  put32(s, faceOffset + 12, 99);
  cases.push_back({"face names a missing material", s});
  s = bytes;
  // Byte 8 lies within the header, well before the end of the table at 144.
  put32(s, 64 + 4, 8);
  cases.push_back({"chunk inside the table", s});
  for (const Case& c : cases) {
    const std::string path = dir.write("bad.lmo", c.bytes);
    char scratch[512];
    LmoHeader header{};
    // Non-null to begin with, so the check below shows that a refused load clears it.
    lmobjtyp* back = reinterpret_cast<lmobjtyp*>(&header);
    EXPECT_EQ(lmLoadObj(path.c_str(), scratch, 1, &header, &back, nullptr), 0) << c.name;
    EXPECT_EQ(back, nullptr) << c.name;
    EXPECT_GT(std::strlen(scratch), 0u) << c.name;
    char text[256];
    int32_t count = 0;
    LmoChunk* list = nullptr;
    // The two cases with bad numbers inside the face data leave header and table intact, so
    // nothing is demanded of the chunk listing there.
    if (std::string(c.name).find("face names") == std::string::npos) {
      EXPECT_EQ(LMOGetChunksInfo(path.c_str(), text, &header, &count, &list), 0) << c.name;
    }
    LMOFreeGotChunkList(&list);
  }
  char scratch[512];
  lmobjtyp* back = nullptr;
  EXPECT_EQ(lmLoadObj((dir / "none.lmo").c_str(), scratch, 1, nullptr, &back, nullptr), 0);
}

TEST(DesignVisProjection, BoxAndSlabMatchReviewedPictures) {
  TestTempDir dir("dvpng");
  lmobjtyp* box = BoxObject();
  lmobjtyp* slab = SlabObject();
  lmiobjtyp* bi = nullptr;
  lmiobjtyp* si = nullptr;
  ASSERT_NE(lmMakeIObj(box, 0, nullptr, 0, 0, 1, 0, nullptr, &bi), 0);
  ASSERT_NE(lmMakeIObj(slab, 0, nullptr, 0, 0, 1, 0, nullptr, &si), 0);
  // Built by hand in the form lmMakeIObjList gives: the instances, then a null that ends the list.
  lmiobjtyp* boxList[2] = {bi, nullptr};
  lmiobjtyp* slabList[2] = {si, nullptr};
  struct Case {
    const char* name;
    lmiobjtyp** list;
    int32_t view, mode;
  } cases[] = {
      {"box_axonometric_flat", boxList, DV_VIEW_AXONOMETRIC, DV_DRAW_FLAT},
      {"box_axonometric_outlined", boxList, DV_VIEW_AXONOMETRIC, DV_DRAW_OUTLINED},
      {"box_elevation_wire", boxList, DV_VIEW_ELEVATION, DV_DRAW_WIRE},
      {"slab_plan_wire", slabList, DV_VIEW_PLAN, DV_DRAW_WIRE},
      {"slab_axonometric_flat", slabList, DV_VIEW_AXONOMETRIC, DV_DRAW_FLAT},
  };
  for (const Case& c : cases) {
    const std::string out = dir / (std::string(c.name) + ".png");
    // Here 0 means success, unlike the lm entries above.
    ASSERT_EQ(dvis_project_png(c.list, c.view, c.mode, 200, 150, out.c_str()), 0) << c.name;
    QImage img(QString::fromStdString(out));
    ASSERT_FALSE(img.isNull()) << c.name;
    EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/" + c.name + ".png"))
        << c.name;
    // The same picture in memory, pixel for pixel, rows from the top.
    std::vector<uint8_t> rgb(200 * 150 * 3);
    ASSERT_EQ(dvis_project_rgb(c.list, c.view, c.mode, 200, 150, rgb.data()), 0) << c.name;
    const QImage png = img.convertToFormat(QImage::Format_RGB888);
    int differ = 0;
    // A row is 200 * 3 = 600 bytes. Comparing row by row goes through QImage's own line addresses,
    // so padding between its lines would not matter, and the count tells how many rows are off.
    for (int y = 0; y < 150; ++y) differ += std::memcmp(png.constScanLine(y), &rgb[size_t(y) * 600], 600) != 0;
    EXPECT_EQ(differ, 0) << c.name << ": rows that differ from the PNG";
  }
  lmDelIObj(&bi, nullptr);
  lmDelIObj(&si, nullptr);
  lmDelObj(&box);
  lmDelObj(&slab);
}

TEST(DesignVisProjection, BadArgumentsWriteNothing) {
  TestTempDir dir("dvpngbad");
  lmobjtyp* box = BoxObject();
  lmiobjtyp* inst = nullptr;
  ASSERT_NE(lmMakeIObj(box, 0, nullptr, 0, 0, 1, 0, nullptr, &inst), 0);
  lmiobjtyp* list[2] = {inst, nullptr};
  const std::string out = dir / "x.png";
  EXPECT_NE(dvis_project_png(nullptr, DV_VIEW_PLAN, DV_DRAW_WIRE, 100, 100, out.c_str()), 0);
  // Next come a zero width, an excessive height and a folder that does not exist.
  EXPECT_NE(dvis_project_png(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 0, 100, out.c_str()), 0);
  EXPECT_NE(dvis_project_png(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 100, 100000, out.c_str()), 0);
  EXPECT_NE(dvis_project_png(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 100, 100, (dir / "no/such/x.png").c_str()), 0);
  EXPECT_FALSE(dir.exists("x.png"));
  // In memory: refused without touching the caller's buffer.
  std::vector<uint8_t> rgb(100 * 100 * 3, 7);
  EXPECT_NE(dvis_project_rgb(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 100, 100, nullptr), 0);
  // Width 4 is positive but still below the smallest size accepted.
  EXPECT_NE(dvis_project_rgb(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 4, 100, rgb.data()), 0);
  // Clears inst, but list[0] still holds the old handle, which both projections have to notice.
  lmDelIObj(&inst, nullptr);
  EXPECT_NE(dvis_project_rgb(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 100, 100, rgb.data()), 0)
      << "a deleted instance in the list";
  // The buffer was filled with 7, so a full count means that not one byte was written.
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 7), std::ptrdiff_t(rgb.size()));
  EXPECT_NE(dvis_project_png(list, DV_VIEW_PLAN, DV_DRAW_WIRE, 100, 100, out.c_str()), 0)
      << "a deleted instance in the list";
  EXPECT_FALSE(dir.exists("x.png"));
  lmDelObj(&box);
}

TEST(DesignVisObjects, TextureNamesFitTheirBuffer) {
  std::string names;
  // Each name is 16 letters, one or two digits and a zero: 10 * 18 + 30 * 19 = 750 bytes, more
  // than the 512 that may be written.
  for (int i = 0; i < 40; ++i) names += "stresni_krytina_" + std::to_string(i) + std::string(1, '\0');
  // The empty name that ends the list.
  names += std::string(1, '\0');
  Box box(0, 0, 1, 1, 1);
  lmobjtyp* obj = nullptr;
  ASSERT_NE(lmGenSlapsObj(1, &box.group, 3, kMaterials, names.c_str(), &obj, nullptr), 0);
  char buf[600];
  // The filler makes a write beyond byte 511 visible; the buffer is larger than 512 so that there
  // is room to look.
  std::memset(buf, '#', sizeof buf);
  int32_t count = 0;
  ASSERT_NE(lmGetObjTexNames(obj, &count, buf), 0);
  EXPECT_GT(count, 0);
  // Names that no longer fit are left out and not counted, and the call still succeeds.
  EXPECT_LT(count, 40);
  EXPECT_EQ(buf[512], '#') << "nothing is written past 512 bytes";
  lmDelObj(&obj);
}

TEST(DesignVisRecording, EntriesAreLoggedWhileOn) {
  dvis_record(1);
  lmobjtyp* obj = BoxObject();
  lmiobjtyp* inst = nullptr;
  lmMakeIObj(obj, 0, nullptr, 0, 0, 1, 0, nullptr, &inst);
  lmDelIObj(&inst, nullptr);
  lmDelObj(&obj);
  dvis_record(0);
  // Copied into a string, because the text is fetched again below and compared with this state.
  std::string log = dvis_recorded();
  // A logged line carries a summary of the arguments and the returned value.
  EXPECT_NE(log.find("lmGenSlapsObj(1 groups, 3 materials) = 1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("lmMakeIObj("), std::string::npos) << log;
  EXPECT_NE(log.find("lmDelObj("), std::string::npos) << log;
  obj = BoxObject();
  lmDelObj(&obj);
  EXPECT_EQ(std::string(dvis_recorded()), log) << "nothing is added while off";
}

}  // namespace
