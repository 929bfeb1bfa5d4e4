// The compass placement, the oblique view's and the skew box's settings
// are kept with the drawing; values out of range read as the defaults.
#include "commands/view3d/view3dkept.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "commands/view3d/obliquecmd.h"
#include "commands/view3d/cameracmds.h"
#include "commands/draw2d/shapes3d/planecmd.h"
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/idblocks.h"

namespace {

// Checks the round trip of the 3D view settings: DwgKeptPut writes them into the drawing's blocks,
// the tests wipe or damage what was stored, and DwgKeptGet reads it back. The fixture fills the
// compass, oblique and skew box settings after the session is up. These settings are reached
// through references to objects that outlive a test, so TearDown puts the defaults back before the
// session closes. The damage tests patch raw bytes, which ties them to the exact layout of the
// stored blocks.
class View3DKeptTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    View3DSettingsKeep();
    // The values must differ from the defaults, or the round trip would pass without anything
    // having been read.
    Compass().fx = 0.5f, Compass().fy = 0.25f, Compass().fr = 0.2f;
    ObliqueSettings() = TObliqueSettings{0.3f, 0.75f, 1};
    SkewBoxSettings().baseMode = 1;
    SkewBoxSettings().vertical = 1;
    SkewBoxSettings().heightMode = 2;
    SkewBoxSettings().boxHeight = 1234;
  }
  void TearDown() override {
    Compass() = TCompassState{};
    ObliqueSettings() = TObliqueSettings{};
    SkewBoxSettings() = TSkewBoxSettings{};
    TextSessionTest::TearDown();
  }
};

TEST_F(View3DKeptTest, TheSettingsComeBackFromTheDrawing) {
  DwgKeptPut(*Dwg());
  // Wiping the live settings between put and get makes the drawing the only source the expected
  // values can come from.
  Compass() = TCompassState{};
  ObliqueSettings() = TObliqueSettings{};
  SkewBoxSettings() = TSkewBoxSettings{};
  DwgKeptGet(*Dwg());
  EXPECT_FLOAT_EQ(Compass().fx, 0.5f);
  EXPECT_FLOAT_EQ(Compass().fy, 0.25f);
  EXPECT_FLOAT_EQ(Compass().fr, 0.2f);
  EXPECT_FLOAT_EQ(ObliqueSettings().angle, 0.3f);
  EXPECT_FLOAT_EQ(ObliqueSettings().factor, 0.75f);
  EXPECT_EQ(ObliqueSettings().method, 1);
  EXPECT_EQ(SkewBoxSettings().baseMode, 1);
  EXPECT_EQ(SkewBoxSettings().vertical, 1);
  EXPECT_EQ(SkewBoxSettings().heightMode, 2);
  EXPECT_FLOAT_EQ(SkewBoxSettings().boxHeight, 1234);
}

TEST_F(View3DKeptTest, DamagedValuesAndAMissingBlockGiveTheDefaults) {
  DwgKeptPut(*Dwg());
  // The block is packed: five floats at 0 to 19, the method at 20, the base mode at 22, one byte
  // at 24, the height mode at 25 and the box height at 27, which ends at 31. A change to the
  // stored record moves these offsets.
  uint8_t raw[31];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kView3DKeptBlock, raw, sizeof raw, version));
  // The centre is a fraction of the window, as 0.5 is its middle, so 7 is far outside.
  const float nan = std::numeric_limits<float>::quiet_NaN(), big = 7, zero = 0;
  const int16_t bad = 9;
  std::memcpy(raw + 0, &big, 4);     // the compass centre outside the window
  std::memcpy(raw + 8, &zero, 4);    // a compass of no size
  std::memcpy(raw + 12, &nan, 4);    // an oblique angle that is no number
  std::memcpy(raw + 16, &zero, 4);   // an oblique factor of 0
  std::memcpy(raw + 20, &bad, 2);
  std::memcpy(raw + 22, &bad, 2);
  std::memcpy(raw + 25, &bad, 2);
  std::memcpy(raw + 27, &zero, 4);   // a box of no height
  // Written back as version 1, the version the reader takes, so that the values themselves are
  // judged and not the version.
  ASSERT_TRUE(IdBlockPut(kView3DKeptBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  // Fresh objects supply the expected defaults, so a changed default needs no change here.
  const TCompassState dc;
  const TObliqueSettings dob;
  const TSkewBoxSettings db;
  EXPECT_FLOAT_EQ(Compass().fx, dc.fx);
  // Bytes 4 to 7 were not touched: one bad value resets itself and not its neighbours.
  EXPECT_FLOAT_EQ(Compass().fy, 0.25f) << "a good value stays";
  EXPECT_FLOAT_EQ(Compass().fr, dc.fr);
  EXPECT_FLOAT_EQ(ObliqueSettings().angle, dob.angle);
  EXPECT_FLOAT_EQ(ObliqueSettings().factor, dob.factor);
  EXPECT_EQ(ObliqueSettings().method, dob.method);
  EXPECT_EQ(SkewBoxSettings().baseMode, db.baseMode);
  EXPECT_EQ(SkewBoxSettings().heightMode, db.heightMode);
  EXPECT_FLOAT_EQ(SkewBoxSettings().boxHeight, db.boxHeight);
  // Another version: nothing of the previous drawing is carried over.
  SkewBoxSettings().vertical = 1;
  ASSERT_TRUE(IdBlockPut(kView3DKeptBlock, raw, sizeof raw, 3));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(SkewBoxSettings().vertical, 0);
  EXPECT_FLOAT_EQ(Compass().fy, dc.fy);
}

}  // namespace

namespace {

TEST_F(View3DKeptTest, TheCameraAndThePlaneModesComeBack) {
  CameraSettings().lensMode = 1;
  CameraSettings().lensAngle = 0.5f;
  CameraSettings().eyeHeight = 77;
  CameraSettings().eye = TVec3{1, 2, 3};
  CameraSettings().target = TVec3{4, 5, 6};
  PlaneSettings().mode = 5;
  PlaneSettings().thickDir = 1;
  DwgKeptPut(*Dwg());
  CameraSettings() = TCameraSettings{};
  PlaneSettings() = TPlaneSettings{};
  DwgKeptGet(*Dwg());
  EXPECT_EQ(CameraSettings().lensMode, 1);
  EXPECT_FLOAT_EQ(CameraSettings().lensAngle, 0.5f);
  EXPECT_FLOAT_EQ(CameraSettings().eyeHeight, 77);
  EXPECT_FLOAT_EQ(CameraSettings().eye.y, 2);
  EXPECT_FLOAT_EQ(CameraSettings().target.z, 6);
  EXPECT_EQ(PlaneSettings().mode, 5);
  EXPECT_EQ(PlaneSettings().thickDir, 1);
  // A damaged mode reads as the default.
  uint8_t raw[44];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kCameraKeptBlock, raw, sizeof raw, version));
  const int16_t bad = 9;
  // The plane mode takes bytes 41 and 42 of the 44; 9 is out of its range and has to come back as
  // 0, not as the 5 set above.
  std::memcpy(raw + 41, &bad, 2);
  ASSERT_TRUE(IdBlockPut(kCameraKeptBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(PlaneSettings().mode, 0);
  // TearDown does not reset the camera and plane settings, so the test does it here.
  CameraSettings() = TCameraSettings{};
  PlaneSettings() = TPlaneSettings{};
}

}  // namespace
