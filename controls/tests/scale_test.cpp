/*
 * Checks the three scale rules against tables of cases: the scale at start from the --scale
 * option, GDK_SCALE and Xft.dpi; one step up or down from a scale; and the largest scale at which
 * the main window fits its screen. Each table row pairs the inputs with the expected scale, and
 * each loop adds a trace naming the row, so a failure shows which inputs produced it.
 */
#include "controls/scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quemira::controls {
namespace {

TEST(StartScale, TheStrongestUsableRequestRoundedToAQuarter) {
  struct Case {
    // Unset means not given at all. Some rows instead give an empty text, to check that an empty
    // value counts as unusable.
    std::optional<std::string_view> gdk_scale, xft_dpi;
    std::optional<double> option;
    double scale;
  };
  // Xft.dpi counts against 96: "120" is 1.25, and "1000" is about 10.4, cut to the upper bound of
  // 4.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 1},
      {std::nullopt, "192", std::nullopt, 2},
      {std::nullopt, "96", std::nullopt, 1},
      {std::nullopt, "120", std::nullopt, 1.25},
      {std::nullopt, "144.0", std::nullopt, 1.5},
      {std::nullopt, "110", std::nullopt, 1.25},  // 1.146 is nearer 1.25 than 1
      {std::nullopt, "40", std::nullopt, 0.5},    // within the bounds
      {std::nullopt, "1000", std::nullopt, 4},
      {"2", "96", std::nullopt, 2},  // GDK_SCALE before Xft.dpi
      {"3", std::nullopt, std::nullopt, 3},
      {"9", std::nullopt, std::nullopt, 4},
      {"1.5", "192", std::nullopt, 2},  // GDK_SCALE is whole or nothing
      {"0", "192", std::nullopt, 2},
      {"", "192", std::nullopt, 2},
      {"2x", std::nullopt, std::nullopt, 1},
      {std::nullopt, "dpi", std::nullopt, 1},
      {std::nullopt, "-96", std::nullopt, 1},
      {std::nullopt, "0", std::nullopt, 1},  // no scale at all, not the least one
      {"0", "0", std::nullopt, 1},
      {std::nullopt, "", std::nullopt, 1},
      {"2", "192", 1.0, 1},  // the option before everything
      {"2", "192", 0.5, 0.5},
      {std::nullopt, std::nullopt, 1.3, 1.25},
      {std::nullopt, std::nullopt, 1.4, 1.5},
      {std::nullopt, std::nullopt, 4.0, 4},
  };
  for (const Case& c : cases) {
    // An unset option prints as 0.
    SCOPED_TRACE(testing::Message()
                 << "GDK_SCALE " << c.gdk_scale.value_or("unset") << ", Xft.dpi "
                 << c.xft_dpi.value_or("unset") << ", --scale " << c.option.value_or(0));
    // The fields go in the order option, GDK_SCALE, Xft.dpi.
    EXPECT_EQ(start_scale({c.option, c.gdk_scale, c.xft_dpi}), c.scale);
  }
}

TEST(ScaleStep, QuartersUpAndDownWithinTheBounds) {
  struct Case {
    double from;
    int steps;
    double to;
  };
  // A step first snaps to the next quarter in its direction. So 1.6 goes up to 1.75 and down to
  // 1.5. 1.2504 counts as above 1.25, so it goes up to 1.5 and down to 1.25. The out-of-bounds 5
  // steps down to 4.
  const Case cases[] = {
      {1, 1, 1.25},   {1, -1, 0.75},    {4, 1, 4},          {0.5, -1, 0.5},
      {3.75, 1, 4},   {0.75, -1, 0.5},  {1.6, 1, 1.75},     {1.6, -1, 1.5},
      {1.5, 1, 1.75}, {1.2504, 1, 1.5}, {1.2504, -1, 1.25}, {5, -1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps);
    EXPECT_EQ(scale_step(c.from, c.steps), c.to);
  }
}

// The main window, 531 by 614 at scale 1, on screens whose room is given
// after the frame.
TEST(FittingScale, TheLargestQuarterNotAboveTheAskedAtWhichTheWindowFits) {
  struct Case {
    double asked;
    WindowSize room;
    double scale;
  };
  // At 2 the window is 1062 by 1228, so a room 1228 high fits it and 1227 gives 1.75. For 4 in a
  // room 2120 high, 2120 / 614 is about 3.45, so the quarter below it is 3.25. A room of 100 by
  // 100 still gives 0.5, the least scale there is.
  const Case cases[] = {
      {2, {1588, 960}, 1.5},   {2, {1588, 1228}, 2},    {2, {1588, 1227}, 1.75},
      {1, {1588, 960}, 1},     {1.25, {1588, 768}, 1.25}, {4, {3828, 2120}, 3.25},
      {1, {600, 400}, 0.5},    {0.5, {100, 100}, 0.5},  {3, {1100, 5000}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked << " in " << c.room.width << "x" << c.room.height);
    EXPECT_EQ(fitting_scale(c.asked, {531, 614}, c.room), c.scale);
  }
}

}  // namespace
}  // namespace quemira::controls
