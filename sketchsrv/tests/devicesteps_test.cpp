// The editor's device start-up steps: which kinds are known, what kind 0
// clears and kind 3 marks, the display list left closed and the absent
// shading device.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/plotdev.h"
#include "sketchsrv/devicesteps.h"

namespace sketch {
namespace {

TEST(DeviceSteps, KindsZeroToFiveAreKnownAndKindZeroClears) {
  // The device record outlives a single test, so nonzero values are planted here to make the
  // clearing by kind 0 visible.
  EditorDevices().graphics = 7;
  EditorDevices().plotSlot[9] = 1;
  struct Case {
    int16_t kind, error;
  } cases[] = {{-1, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {99, 1}};
  for (const Case& c : cases) {
    // Preset to a value that no case expects, so the step has to write its result on success too.
    int16_t error = -1;
    EXPECT_EQ(DeviceStep(c.kind, error), c.error == 0) << c.kind;
    EXPECT_EQ(error, c.error) << c.kind;
  }
  EXPECT_EQ(EditorDevices().graphics, 0);
  EXPECT_EQ(EditorDevices().plotSlot[9], 0);
}

TEST(DeviceSteps, KindThreeMarksTheUsablePlotters) {
  PlotSettingsReset();
  PlotSettings().plotter[0].usable = true;
  PlotSettings().plotter[2].usable = true;
  int16_t error = -1;
  // Kind 0 runs first to drop marks left by earlier steps.
  ASSERT_TRUE(DeviceStep(0, error));
  ASSERT_TRUE(DeviceStep(3, error));
  // Slots keep the plotter's own index and are not packed: usable plotters 0 and 2 give 1, 0, 1
  // and a count of 2.
  EXPECT_EQ(EditorDevices().plotCount, 2);
  EXPECT_EQ(EditorDevices().plotSlot[0], 1);
  EXPECT_EQ(EditorDevices().plotSlot[1], 0);
  EXPECT_EQ(EditorDevices().plotSlot[2], 1);
  PlotSettingsReset();
}

TEST(DeviceSteps, NoDisplayListOpensAndTheShadingDeviceIsAbsent) {
  int16_t state = 0;
  EXPECT_TRUE(DisplayOpenStep(state));
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(AlwaysTrue());
  for (int16_t query : {3, 4, 9}) {
    try {
      Device3Query(query);
      // Reached only when the query returns instead of throwing; the loop still goes on to the
      // next number.
      ADD_FAILURE() << query;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "QXgdt3");
    }
  }
}

}  // namespace
}  // namespace sketch
