// The polygon-kernel call layer: each routine hands its arguments to the
// bound library entry and turns its byte result into a truth value; without
// a binding every call fails instead of calling through a missing entry.
#include "kernel/base/ckern.h"

#include <gtest/gtest.h>

namespace {

struct Calls {
  int16_t count = 0;
  float h1 = 0, h2 = 0, depth = 0;
  int16_t op = -1;
};
Calls g;

uint8_t Exit() { return 1; }
uint8_t AddSolid(const float*, const uint8_t*, int16_t n, float a, float b) {
  g.count = n, g.h1 = a, g.h2 = b;
  return 7;  // any non-zero byte is true
}
uint8_t AddHole(const float*, const uint8_t*, int16_t, float, float) { return 0; }
uint8_t Partial(float, uint8_t, int16_t, float, uint8_t, int16_t) { return 1; }
void Depth(float d) { g.depth = d; }
float g_loop[4] = {1, 2, 3, 4};
int g_loops = 1;
uint8_t GetLoop(float** p, int16_t* n) {
  if (g_loops-- <= 0) return 0;
  *p = g_loop, *n = 2;
  return 1;
}
uint8_t GetHole(float**, int16_t*) { return 0; }
uint8_t PolyOp(const float*, int16_t, const float*, int16_t, int16_t* op, float) {
  g.op = *op;
  *op = 1;  // the outlines cross
  return 1;
}

TEST(CKernCalls, EntriesAreCalledInOrderAndTheirBytesBecomeTruthValues) {
  float pts[6] = {0, 0, 1, 0, 0, 1};
  uint8_t flags[3] = {1, 1, 1};
  EXPECT_FALSE(ExplodeAddSolidBlock(pts, flags, 3, 0, 1));  // unbound
  EXPECT_FALSE(ExplodeExit());
  PkEntryTable t{};
  t.QxExplodeExit = Exit;
  t.QxExplode_addSolidBlock = AddSolid;
  t.QxExplode_addHoleBlock = AddHole;
  t.QxExplode_calcPartial = Partial;
  t.QxExplode_setExtraDepth = Depth;
  t.QxExplode_polyGetLoop = GetLoop;
  t.QxExplode_polyGetHole = GetHole;
  t.QxExplode_polyOp = PolyOp;
  CKernSetEntries(&t);
  EXPECT_TRUE(ExplodeAddSolidBlock(pts, flags, 3, 10, 20));
  EXPECT_EQ(g.count, 3);
  EXPECT_FLOAT_EQ(g.h1, 10);
  EXPECT_FLOAT_EQ(g.h2, 20);
  EXPECT_FALSE(ExplodeAddHoleBlock(pts, flags, 3, 0, 1));
  EXPECT_TRUE(ExplodeCalcPartial(0, 1, 0, 5, 1, 0));
  ExplodeSetExtraDepth(2.5f);
  EXPECT_FLOAT_EQ(g.depth, 2.5f);
  int16_t op = 1;
  EXPECT_TRUE(ExplodePolyOp(pts, 3, pts, 3, &op, 0.01f));
  EXPECT_EQ(g.op, 1);
  EXPECT_EQ(op, 1);
  float* loop = nullptr;
  int16_t n = 0;
  EXPECT_TRUE(ExplodePolyGetLoop(&loop, &n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(ExplodePolyGetLoop(&loop, &n));
  EXPECT_FALSE(ExplodePolyGetHole(&loop, &n));
  EXPECT_TRUE(ExplodeExit());
  CKernSetEntries(nullptr);
  EXPECT_FALSE(ExplodePolyOp(pts, 3, pts, 3, &op, 0.01f));
}

}  // namespace
