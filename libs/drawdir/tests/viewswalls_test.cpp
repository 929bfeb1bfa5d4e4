// Views with their layer lists; the wall tracer; wall-dimension parts.
#include <cmath>
#include <cstring>
#include <vector>

#include "libs/drawdir/tests/recfixture.h"

namespace {

using DrawdirViews = RecordTest;
using DrawdirWallParts = RecordTest;

// Adds two views and reads them back, which shows what the file keeps, what it drops and how the
// views are chained.
TEST_F(DrawdirViews, AddReadAndUpdate) {
  VXViewRec v;
  VXViewInit(&v, "TOP");
  v.next = MakeLglAddr(5, 32);  // the first view keeps what the caller gave
  v.zoom = 3.75f;
  v.kind = 2;
  v.viewVecC = TVec3{1, 2, 3};
  v.matrix2.m[14] = 9;
  v.matrix3.m[0] = 5;  // not stored
  v.viewFlagB = 1;     // not stored
  ASSERT_TRUE(VXViewAdd(&v, f));
  EXPECT_EQ(VXNumViews(f), 1);
  EXPECT_TRUE(VXLglAddrEqual(VXViewFirst(f), v.own));
  EXPECT_TRUE(VXLglAddrEqual(VXViewLast(f), v.own));
  VXViewRec r;
  ASSERT_TRUE(VXViewGet(&r, v.own, f));
  // Names come back filled up to eight characters with blanks: "TOP" and five of them.
  EXPECT_STREQ(r.name, "TOP     ");
  EXPECT_EQ(r.zoom, 3.75f);  // as stored, unconverted
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.viewVecC.z, 3.0f);
  EXPECT_EQ(r.viewVecD.x, 1.0f);
  EXPECT_EQ(r.matrix2.m[14], 9.0f);
  // The 5 put into the caller's record is lost, and the read gives 1 in its place. In the same way
  // viewFlagB comes back as 0.
  EXPECT_EQ(r.matrix3.m[0], 1.0f);
  EXPECT_EQ(r.viewFlagB, 0);
  EXPECT_TRUE(VXLglAddrEqual(r.next, MakeLglAddr(5, 32)));

  VXViewRec w;
  VXViewInit(&w, "SIDE");
  ASSERT_TRUE(VXViewAdd(&w, f));
  EXPECT_EQ(VXNumViews(f), 2);
  EXPECT_TRUE(VXLglAddrEqual(w.prev, v.own));
  // The first view is read again because adding SIDE changed it in the file: its next link, until
  // now the 5, 32 given by the caller, holds the address of the second view.
  ASSERT_TRUE(VXViewGet(&r, v.own, f));
  EXPECT_TRUE(VXLglAddrEqual(r.next, w.own));
  r.panX = 12;
  ASSERT_TRUE(VXViewUpdate(&r, f));
  ASSERT_TRUE(VXViewGet(&r, v.own, f));
  EXPECT_EQ(r.panX, 12.0f);
  // 777 stands for no open file, so the count is -1 rather than 0, which would mean a file without
  // views.
  EXPECT_EQ(VXNumViews(777), -1);
  EXPECT_EQ(LastError(), 11);
}

TEST_F(DrawdirViews, LayerLists) {
  std::vector<VXLyrRec> layers(7);
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  // A fresh file already has a current layer. It serves as the first of the seven, so only six are
  // created.
  layers[0] = h.curLayer;
  for (int i = 1; i < 7; ++i) {
    VXLyrInit(&layers[i], ("L" + std::to_string(i)).c_str());
    ASSERT_TRUE(VXLyrCreate(&layers[i], f));
  }
  VXViewRec v;
  VXViewInit(&v, "PLAN");
  ASSERT_TRUE(VXViewAdd(&v, f));
  std::vector<VXViewLyrNode> nodes(7);
  for (int i = 0; i < 7; ++i) {
    nodes[i].lyrAddr = layers[i].own;
    nodes[i].next = i + 1 < 7 ? &nodes[i + 1] : nullptr;
  }
  // Three first, then four more: the free words of the block are filled
  // before a second block is made.
  nodes[2].next = nullptr;
  EXPECT_EQ(VXViewAddLyrList(&v, &nodes[0], f), 0);
  EXPECT_TRUE(VXLglAddrEqual(v.lyrFirstBlock, v.lyrLastBlock));
  EXPECT_EQ(VXViewNumLyrs(&v, f), 3);
  // A block has room for six layers. Three are in it, so the first three of these four fill it and
  // the seventh layer opens a second block, which makes the first and last block differ.
  VXViewAddLyrList(&v, &nodes[3], f);
  EXPECT_FALSE(VXLglAddrEqual(v.lyrFirstBlock, v.lyrLastBlock));
  VXViewRec r;
  ASSERT_TRUE(VXViewGet(&r, v.own, f));
  EXPECT_EQ(VXViewNumLyrs(&r, f), 7);
  // lyrFirst follows the latest call: it names the head of the four layers added second, not the
  // first layer of the view.
  EXPECT_TRUE(VXLglAddrEqual(r.lyrFirst, layers[3].own));

  VXViewLyrNode* list = nullptr;
  ASSERT_EQ(VXViewGetLyrList(&r, &list, f), 7);
  int i = 0;
  // The nodes belong to the caller, who frees them one by one with VXFree. The next pointer has to
  // be read before its node is freed.
  for (VXViewLyrNode* n = list; n; ++i) {
    EXPECT_TRUE(VXLglAddrEqual(n->lyrAddr, layers[i].own)) << i;
    VXViewLyrNode* next = n->next;
    VXFree(n);
    n = next;
  }

  VXLyrRec l;
  VXViewFirstLyr(&l, &r, f);
  for (i = 0; !VXLyrNil(&l); ++i) {
    EXPECT_TRUE(VXLglAddrEqual(l.own, layers[i].own)) << i;
    VXViewNextLyr(&l, &r, f);  // the sixth hands over to the second block
  }
  EXPECT_EQ(i, 7);
}

TEST_F(DrawdirViews, LoopingListsGiveNoList) {
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  VXViewRec v;
  VXViewInit(&v, "LOOP");
  ASSERT_TRUE(VXViewAdd(&v, f));
  VXViewLyrNode node{h.curLayer.own, nullptr};
  VXViewAddLyrList(&v, &node, f);
  TChunk c = Chunk(v.lyrFirstBlock);
  c.link.set(v.lyrFirstBlock);  // the block follows itself
  PutChunk(v.lyrFirstBlock, c);
  // The pointer starts as a value that is not null, so the check below shows that the call itself
  // cleared it.
  VXViewLyrNode* list = reinterpret_cast<VXViewLyrNode*>(1);
  EXPECT_EQ(VXViewGetLyrList(&v, &list, f), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(LastError(), 40);
}

TEST(DrawdirWallTracer, ArcsBecomeChords) {
  // With radius 10 the along-position 5 pi is an angle of pi / 2. The 4 puts corners a quarter
  // turn apart, so 2.5 pi, halfway to the next corner, lands on the middle of the chord from (10,
  // 0) to (0, 10), which is (5, 5), and not on the circle.
  TWaCo arc;
  VXWaCoInit(&arc);
  arc.IsArc = 1;
  arc.Nx = arc.Ny = 0;
  arc.Axis = 10;
  VXWaCoTracer t;
  VXWMSsetWaCo(&t, arc, 4);
  const float pi = 3.1415927f;
  struct { TVec3 in, out; } cases[] = {
      {{10, 0, 0}, {10, 0, 0}}, {{10, 5 * pi, 0}, {0, 10, 0}}, {{10, 2.5f * pi, 7}, {5, 5, 7}}};
  for (auto c : cases) {
    TVec3 p = VXWaCo2WMS(t, c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-4);
    EXPECT_NEAR(p.y, c.out.y, 1e-4);
    EXPECT_EQ(p.z, c.out.z);
  }
  // Translated by the centre in the plane only.
  arc.Nx = 3;
  arc.Ny = 4;
  VXWMSsetWaCo(&t, arc, 4);
  EXPECT_EQ(t.matrix.m[12], 3.0f);
  EXPECT_EQ(t.matrix.m[13], 4.0f);
  EXPECT_EQ(t.matrix.m[14], 0.0f);

  TWaCo straight;
  VXWaCoInit(&straight);
  straight.Nx = 0;
  straight.Ny = 1;
  VXWMSsetWaCo(&t, straight, 8);
  // For a straight wall the tracer leaves the point as it is, and the matrix alone carries it to
  // the place that VXWaCo2Wrld gives.
  TVec3 q{2, 3, 4};
  TVec3 p = VXWaCo2WMS(t, q);
  EXPECT_EQ(p.x, 2.0f);
  EXPECT_EQ(p.y, 3.0f);
  VXMatrixTransformT(&p, &t.matrix);
  TVec3 w = VXWaCo2Wrld(straight, q);
  EXPECT_NEAR(p.x, w.x, 1e-5);
  EXPECT_NEAR(p.y, w.y, 1e-5);
  VXWaCoTracer before = t;
  TMat4 unit;
  VXMatrixUnit(&unit);
  VXWMScatMat(&t, &unit);
  EXPECT_EQ(std::memcmp(&t.matrix, &before.matrix, sizeof t.matrix), 0);
}

TEST_F(DrawdirWallParts, AppendedInOrder) {
  TLglAddr first = kNilAddr, last = kNilAddr;
  std::vector<TLglAddr> at;
  for (int i = 0; i < 3; ++i) {
    VXWallDimPart p;
    EXPECT_EQ(VXDimPartInit(&p), &p);
    p.EdgeFar = float(i);
    p.slotS = TVec3{1, 2, 5};
    // Both numbers are beyond 16 bits. textC comes back as 70000 - 65536 = 4464, while StopCadid
    // keeps its full value.
    p.textC = 70000;
    p.StopCadid = 70000;
    p.extra[3] = -1;
    ASSERT_TRUE(VXWallDimPartAdd(&p, &first, &last, f));
    at.push_back(p.own);
  }
  EXPECT_TRUE(VXLglAddrEqual(first, at[0]));
  EXPECT_TRUE(VXLglAddrEqual(last, at[2]));
  for (int i = 0; i < 3; ++i) {
    VXWallDimPart r;
    ASSERT_EQ(VXWallDimPartGet(&r, at[i], f), 1);
    EXPECT_EQ(r.EdgeFar, float(i));
    // The links are read from the file, so each add must also have written the next link of the
    // part before it. The two ends stay nil.
    EXPECT_TRUE(i == 0 ? VXIsNil(r.prev) : VXLglAddrEqual(r.prev, at[i - 1]));
    EXPECT_TRUE(i == 2 ? VXIsNil(r.next) : VXLglAddrEqual(r.next, at[i + 1]));
    EXPECT_EQ(r.slotS.z, 0.0f);
    EXPECT_EQ(r.slotS.y, 2.0f);
    EXPECT_EQ(r.textC, 4464);
    EXPECT_EQ(r.StopCadid, 70000);
    EXPECT_EQ(r.extra[3], -1.0f);
  }
  VXWallDimPart r;
  // The same byte everywhere gives both floats one ordinary value, so they compare equal as long
  // as the failed read leaves them alone.
  std::memset(&r, 0x22, sizeof r);
  EXPECT_EQ(VXWallDimPartGet(&r, kNilAddr, f), 0);
  EXPECT_EQ(r.EdgeFar, r.EdgeNear);  // untouched
}

}  // namespace
