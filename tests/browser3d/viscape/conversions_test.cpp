/*
 * Pins down how positions and angles are converted between the world and the browser's whole
 * numbers and degrees, at the edges of their ranges.
 */
#include "browser3d/viscape/conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace korvo {
namespace {

// A half is rounded up only above zero; negative numbers are cut towards zero, so -2.99 gives -2.
TEST(ViscapeConversions, OnlyPositiveNumbersAreRoundedAndNoneOverflows) {
  const std::pair<double, int> cases[] = {{2.5, 3},        {2.49, 2},        {-2.5, -2}, {-2.99, -2},
                                          {1e30, INT_MAX}, {-1e30, INT_MIN}, {NAN, 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
  EXPECT_EQ(ToPlacement({.y = INFINITY}).y, INT_MAX);
}

// With 3.1415 as 180 degrees, an angle of 270 becomes -90 while -270 stays. On the way back -270
// becomes 90, which is 1.57075, and 270 stays.
TEST(ViscapeConversions, HeadingsAreDegreesOfAHalfTurnThatIsNotQuitePi) {
  EXPECT_NEAR(ToPlacement({.angle = 3.1415F * 1.5F}).heading, -90, 1e-4);
  EXPECT_NEAR(ToPlacement({.angle = -3.1415F * 1.5F}).heading, -270, 1e-4);
  const std::pair<float, double> cases[] = {{90, 1.57075}, {-90, -1.57075}, {270, 4.71225}, {-270, 1.57075}};
  for (const auto& [heading, angle] : cases)
    EXPECT_NEAR(ToWorldPose({.heading = heading}).angle, angle, 1e-6);
}

}  // namespace
}  // namespace korvo
