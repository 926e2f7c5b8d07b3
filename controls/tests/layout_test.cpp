#include "controls/layout.h"

#include <gtest/gtest.h>

namespace quemira::controls {
namespace {

TEST(ScaledLayout, ScaleOneIsTheDesignAndTwoDoublesIt) {
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(scaled(layout::cell(k), 1), layout::cell(k));
  EXPECT_EQ(scaled(layout::target, 1), layout::target);
  EXPECT_EQ(scaled(layout::cell(1), 2), (Rect{66, 62, 230, 260}));
  EXPECT_EQ(scaled(layout::cell(16), 2), (Rect{792, 882, 230, 260}));
  EXPECT_EQ(scaled(Rect{0, 0, layout::width, layout::height}, 2), (Rect{0, 0, 1062, 1228}));
  EXPECT_EQ(scaled(Rect{0, 0, layout::width, layout::height}, 0.5), (Rect{0, 0, 266, 307}));
}

TEST(ScaledLayout, PlacesThatMeetAtScaleOneMeetAtEveryScale) {
  // Two boxes side by side and a third on top of both: their edges stay
  // shared however the products round.
  const Rect left{33, 31, 115, 130}, right{148, 31, 115, 130}, below{33, 161, 230, 7};
  for (const double s : {0.5, 0.75, 1.25, 1.37, 1.5, 1.75, 2.25, 2.5, 3.1, 3.75}) {
    SCOPED_TRACE(testing::Message() << "scale " << s);
    const Rect a = scaled(left, s), b = scaled(right, s), c = scaled(below, s);
    EXPECT_EQ(a.x + a.w, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.h, b.h);
    EXPECT_EQ(c.x, a.x);
    EXPECT_EQ(c.x + c.w, b.x + b.w);
    EXPECT_EQ(a.y + a.h, c.y);
  }
}

TEST(ScaledLayout, LengthsRoundToThePixelAndKeepAtLeastOne) {
  EXPECT_EQ(scaled(29, 1), 29);
  EXPECT_EQ(scaled(29, 1.25), 36);
  EXPECT_EQ(scaled(29, 1.5), 44);
  EXPECT_EQ(scaled(1, 0.5), 1);
  EXPECT_EQ(scaled(1, 0.25), 1);
  EXPECT_EQ(scaled(1, 2), 2);
}

}  // namespace
}  // namespace quemira::controls
