// Dimension points, terminators and dimensions exploded into lines,
// circles and texts, against reviewed tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <numbers>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/dimfixture.h"
#include "libs/vxformat/settings.h"
#include "libs/vxformat/entity.h"

namespace {

using namespace dimtest;

// The feet of the measured points on the dimension line, the midpoints and
// the extension lines' starts; a measured point on the line itself has its
// extension line square to the dimension line.
TEST(DrawdirDimExplode, FeetMidpointsAndExtensionStarts) {
  VXEntRec e = Dimension();
  e.dim.dmpt1 = {0, 0, 0};
  e.dim.dmpt2 = {400, 300, 0};
  e.dim.dmpt3 = {0, 500, 0};
  e.dim.dmexo1 = e.dim.dmexo2 = 20;
  VXDimPoints p;
  ASSERT_TRUE(VXDimensionPoints(&e, &p, 1, 1));
  // The points by index: 2 and 3 are the feet, both at y = 500; 4 is the midpoint of the measured
  // points, (400 / 2, 300 / 2) = (200, 150); 5 is the midpoint of the feet; 6 and 7 are the
  // extension lines' starts, the gap of 20 away from the measured points, so 300 becomes 320.
  struct Want {
    int i;
    float x, y;
  } want[] = {{2, 0, 500}, {3, 400, 500}, {4, 200, 150}, {5, 200, 500}, {6, 0, 20}, {7, 400, 320}};
  for (const Want& w : want) {
    EXPECT_NEAR(p.p[w.i].x, w.x, 1e-3) << w.i;
    EXPECT_NEAR(p.p[w.i].y, w.y, 1e-3) << w.i;
  }
  // Point 1 now coincides with its foot, which leaves no direction from one to the other. The
  // start is still moved by the gap, from 500 to 520.
  e.dim.dmpt1 = {100, 500, 0};
  ASSERT_TRUE(VXDimensionPoints(&e, &p, 0, 1));
  EXPECT_NEAR(p.p[2].x, 100, 1e-3);
  EXPECT_NEAR(p.p[2].y, 500, 1e-3);
  EXPECT_NEAR(p.p[6].x, 100, 1e-3);
  EXPECT_NEAR(p.p[6].y, 520, 1e-3);
}

TEST(DrawdirDimExplode, PointsOfADimension) {
  VXEntRec e = Dimension();
  e.dim.dmpt2 = {100, 50, 0};
  e.dim.dmpt3 = {0, 200, 0};
  e.dim.base = 7;
  VXDimPoints p;
  // The filling of -1 shows which points a call leaves alone.
  for (TVec3& v : p.p) v = TVec3{-1, -1, -1};
  ASSERT_TRUE(VXDimensionPoints(&e, &p, 0, 0));
  EXPECT_FLOAT_EQ(p.p[2].x, 0);
  EXPECT_FLOAT_EQ(p.p[2].y, 200);
  EXPECT_FLOAT_EQ(p.p[3].x, 100);
  EXPECT_FLOAT_EQ(p.p[3].y, 200);
  EXPECT_EQ(p.p[5].x, -1);  // not asked for
  // The base height goes into every point, even into those whose x and y were not asked for.
  for (const TVec3& v : p.p) EXPECT_EQ(v.z, 7);
  ASSERT_TRUE(VXDimensionPoints(&e, &p, 1, 1));
  EXPECT_FLOAT_EQ(p.p[4].y, 25);
  EXPECT_FLOAT_EQ(p.p[5].y, 200);
  EXPECT_FLOAT_EQ(p.p[6].y, 20);   // point 1 moved by the gap towards its foot
  EXPECT_FLOAT_EQ(p.p[7].y, 70);
  EXPECT_FLOAT_EQ(p.p[8].y, 250);  // past the dimension line
  // Aligned: the dimension line runs parallel to the measured points.
  e.dim.dmtype = 2;
  ASSERT_TRUE(VXDimensionPoints(&e, &p, 0, 0));
  // The measured points rise 50 over 100, so the line through the feet must have the slope 0.5.
  EXPECT_NEAR((p.p[3].y - p.p[2].y) / (p.p[3].x - p.p[2].x), 0.5, 1e-5);
}

TEST(DrawdirDimExplode, Terminators) {
  Recorder r;
  // Terminators are drawn without a settings record; the null pointer is enough for them.
  VXDimEmitter em = Emitter(r, nullptr);
  // From the tip at the origin, along the direction (1, 0), size 10 and ratio 1 give two strokes
  // to (10, 10) and (10, -10). For arrow and slash the last two numbers are line width and colour;
  // the circle takes radius and colour.
  ASSERT_TRUE(VXDimDrawArrow(0, 0, 0, 1, 0, 0, 1, 10, 1, 4, &em));
  ASSERT_TRUE(VXDimDrawSlash(0, 0, 0, 1, 0, 0, 1, 5, 3, 4, &em));
  ASSERT_TRUE(VXDimDrawCircle(1, 2, 3, 4, 6, &em));
  std::vector<std::string> want = {"L 0.0 0.0 10.0 10.0 w1 c4", "L 0.0 0.0 10.0 -10.0 w1 c4",
                                   "L 5.0 5.0 -5.0 -5.0 w3 c4", "C 1.0 2.0 r4.0 c6"};
  EXPECT_EQ(r.out, want);
  // The recorder still notes the entity and then returns false, so the first stroke is already
  // refused and the arrow must pass that on.
  r.refuseAfter = 0;
  r.out.clear();
  EXPECT_FALSE(VXDimDrawArrow(0, 0, 0, 1, 0, 0, 1, 10, 1, 4, &em));
}

TEST(DrawdirDimExplode, ExplodedDimensionsMatchTheReviewedTables) {
  // Form 7 gives millimetres: 2519.685 units times 0.79375 is 2000 mm.
  VXVoxtVar1 mm = Settings(7);
  // The tables follow from the fixture's font. "2000 mm" has 7 characters of 60, so it is 420 wide
  // and starts at 1259.8 - 210 = 1049.8. The line pieces stop 60 short of the text, at 989.8 and
  // 1529.8. Its height of 100 is centred on the line, hence y = 450; above the line it is 500 + 25
  // = 525.
  struct Case {
    const char* what;
    void (*setup)(VXEntRec&);
    std::vector<std::string> want;
  } cases[] = {
      {"horizontal, text between the arrows", [](VXEntRec&) {}, {"L 0.0 500.0 50.0 550.0 w1 c2", "L 0.0 500.0 50.0 450.0 w1 c2", "L 2519.7 500.0 2469.7 550.0 w1 c2", "L 2519.7 500.0 2469.7 450.0 w1 c2", "L 0.0 500.0 989.8 500.0 w1 c2", "L 2519.7 500.0 1529.8 500.0 w1 c2", "T 1049.8 450.0 a0 \"2000 mm\" c5", "L 0.0 20.0 0.0 550.0 w1 c2", "L 2519.7 20.0 2519.7 550.0 w1 c2"}},
      {"no terminators, no extension lines",
       [](VXEntRec& e) { e.dim.nolftmk = e.dim.nortmk = e.dim.dmse1 = e.dim.dmse2 = 1; }, {"L 0.0 500.0 989.8 500.0 w1 c2", "L 2519.7 500.0 1529.8 500.0 w1 c2", "T 1049.8 450.0 a0 \"2000 mm\" c5"}},
      {"text above the line, slashes", [](VXEntRec& e) { e.dim.dmtad = 1, e.dim.dmtic = 1, e.dim.ticwgt = 3; }, {"L 50.0 550.0 -50.0 450.0 w3 c2", "L 2569.7 550.0 2469.7 450.0 w3 c2", "L 0.0 500.0 2519.7 500.0 w1 c2", "T 1049.8 525.0 a0 \"2000 mm\" c5", "L 0.0 20.0 0.0 550.0 w1 c2", "L 2519.7 20.0 2519.7 550.0 w1 c2"}},
      {"dots", [](VXEntRec& e) { e.dim.dmtic = 2, e.dim.dmse1 = e.dim.dmse2 = 1; }, {"C 0.0 500.0 r50.0 c2", "C 2519.7 500.0 r50.0 c2", "L 0.0 500.0 989.8 500.0 w1 c2", "L 2519.7 500.0 1529.8 500.0 w1 c2", "T 1049.8 450.0 a0 \"2000 mm\" c5"}},
      {"text by hand at 180 degrees",
       [](VXEntRec& e) {
         // Half a turn would put the text upside down, so it comes out with angle 0. Its place is
         // the given point, and the dimension line is not broken for it.
         e.dim.dmman = 1, e.dim.dmtang = float(std::numbers::pi), e.dim.dmtxtpt = {100, 900, 0};
         e.dim.nolftmk = e.dim.nortmk = e.dim.dmse1 = e.dim.dmse2 = 1;
       },
       {"L 0.0 500.0 2519.7 500.0 w1 c2", "T 100.0 900.0 a0 \"2000 mm\" c5"}},
      {"text by hand above the line",
       [](VXEntRec& e) {
         // 0.25 radians are 14.3 degrees, recorded as a14. The given point is used as it stands:
         // the offset for text above the line is not added.
         e.dim.dmman = 1, e.dim.dmtad = 1, e.dim.dmtang = 0.25f, e.dim.dmtxtpt = {100, 900, 0};
         e.dim.nolftmk = e.dim.nortmk = e.dim.dmse1 = e.dim.dmse2 = 1;
       },
       {"L 0.0 500.0 2519.7 500.0 w1 c2", "T 100.0 900.0 a14 \"2000 mm\" c5"}},
      {"too short for its text: outside",
       [](VXEntRec& e) { e.dim.dmpt2 = {400, 0, 0}, e.dim.dmse1 = e.dim.dmse2 = 1; }, {"L 0.0 500.0 50.0 550.0 w1 c2", "L 0.0 500.0 50.0 450.0 w1 c2", "L 400.0 500.0 350.0 550.0 w1 c2", "L 400.0 500.0 350.0 450.0 w1 c2", "L 0.0 500.0 400.0 500.0 w1 c2", "T 250.0 525.0 a90 \"317.50 mm\" c5"}},
      {"extension-line arrows", [](VXEntRec& e) { e.dim.dinstd = 1, e.dim.dmarrsz = 0, e.dim.dmse2 = 1; }, {"L 0.0 500.0 989.8 500.0 w1 c2", "L 2519.7 500.0 1529.8 500.0 w1 c2", "T 1049.8 450.0 a0 \"2000 mm\" c5", "L 0.0 500.0 0.0 550.0 w1 c2", "L 0.0 500.0 0.0 450.0 w1 c2"}},
      {"two tolerances",
       [](VXEntRec& e) {
         // Tolerances are held in internal units, so millimetres are divided by 0.79375. The two
         // tolerance texts stand one above the other, 30 after the length: 420 + 30 + 300 = 750
         // wide in all, so the row starts at 1259.8 - 375 = 884.8.
         e.dim.dmtol = 1, e.dim.dmtolp = float(5 / 0.79375), e.dim.dmtolm = float(2 / 0.79375);
         e.dim.nolftmk = e.dim.nortmk = e.dim.dmse1 = e.dim.dmse2 = 1;
       },
       {"L 0.0 500.0 824.8 500.0 w1 c2", "L 2519.7 500.0 1694.8 500.0 w1 c2", "T 884.8 450.0 a0 \"2000 mm\" c5", "T 1334.8 400.0 a0 \"-2 mm\" c5", "T 1334.8 500.0 a0 \"+5 mm\" c5"}},
      {"limits",
       [](VXEntRec& e) {
         // Limits take the place of the length: 2000 - 2 and 2000 + 5 are shown, and 2000 itself
         // is not.
         e.dim.dmlim = 1, e.dim.dmtolp = float(5 / 0.79375), e.dim.dmtolm = float(2 / 0.79375);
         e.dim.nolftmk = e.dim.nortmk = e.dim.dmse1 = e.dim.dmse2 = 1;
       },
       {"L 0.0 500.0 719.8 500.0 w1 c2", "L 2519.7 500.0 1799.8 500.0 w1 c2", "T 839.8 400.0 a0 \"1998 mm\" c5", "T 839.8 525.0 a0 \"2005 mm\" c5"}},
      {"leader with a shoulder",
       [](VXEntRec& e) {
         // The shoulder runs 50 on from the leader's last point, and the text starts 60 after it,
         // at 1110. The arrow sits at the leader's first point, turned to the leader's slope, and
         // the dimension line has no terminators of its own.
         e.dim.dmldr = 1, e.dim.dmlpts = 2, e.dim.dmldrpt[0] = {0, 0, 0}, e.dim.dmldrpt[1] = {1000, 100, 0};
         e.dim.dmtoh = 1, e.dim.dmse1 = e.dim.dmse2 = 1;
       },
       {"L 0.0 500.0 989.8 500.0 w1 c2", "L 2519.7 500.0 1529.8 500.0 w1 c2", "L 0.0 0.0 1000.0 100.0 w1 c2", "L 1000.0 100.0 1050.0 100.0 w1 c2", "T 1110.0 50.0 a0 \"2000 mm\" c5", "L 0.0 0.0 44.8 54.7 w1 c2", "L 0.0 0.0 54.7 -44.8 w1 c2"}},
  };
  for (Case& k : cases) {
    // A new dimension for each case, because a setup changes a few fields and relies on the
    // fixture's values for the rest.
    VXEntRec e = Dimension();
    k.setup(e);
    Recorder r;
    VXDimEmitter em = Emitter(r, &mm);
    EXPECT_TRUE(VXConvertDimension(&e, &em)) << k.what;
    // The order of the entities counts too: terminators, line pieces, texts, then extension lines,
    // with a leader's parts around its text.
    EXPECT_EQ(r.out, k.want) << k.what;
  }
}

TEST(DrawdirDimExplode, ReplacementTerminatorsAndRefusedEntities) {
  // The emitter takes a plain function pointer, so the lambda can capture nothing and counts in a
  // static. It is reset below because a static keeps its value when the test is repeated in one
  // process.
  static int arrows = 0;
  arrows = 0;
  auto arrow = [](double, double, double, double, double, double, double, double, double, int32_t, void*) -> VXBool {
    ++arrows;
    return 1;
  };
  VXVoxtVar1 mm = Settings(7);
  Recorder r;
  VXDimEmitter em = Emitter(r, &mm);
  // Supplying the function is not enough; it is used once useReplacements is set as well.
  em.drawArrow = arrow;
  VXEntRec e = Dimension();
  ASSERT_TRUE(VXConvertDimension(&e, &em));
  EXPECT_EQ(arrows, 0);  // not asked for
  em.useReplacements = 1;
  r.out.clear();
  ASSERT_TRUE(VXConvertDimension(&e, &em));
  EXPECT_EQ(arrows, 2);
  // The plain dimension gives nine entities; the four arrow strokes now go to the replacement,
  // which leaves five.
  EXPECT_EQ(r.out.size(), 5u);  // two line pieces, the text, two extension lines
  // A leader's arrow is always the library's own.
  e.dim.dmldr = 1, e.dim.dmlpts = 2, e.dim.dmldrpt[1] = {500, 500, 0};
  // Cleared because the two calls above are still counted.
  arrows = 0;
  ASSERT_TRUE(VXConvertDimension(&e, &em));
  EXPECT_EQ(arrows, 0);
  // An emitter that refuses an entity makes the explosion false; a
  // record of another kind is refused.
  r.refuseAfter = 2;
  // The recorder's list still holds the earlier explosions, more than two entities, so the first
  // entity of this run is already refused.
  EXPECT_FALSE(VXConvertDimension(&e, &em));
  VXEntRec l;
  VXEntInit(&l, VXEntLin);
  EXPECT_FALSE(VXConvertDimension(&l, &em));
}

}  // namespace
