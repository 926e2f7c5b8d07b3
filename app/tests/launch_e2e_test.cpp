/*
 * Starts the game from the build tree with an empty picture folder and checks what a player sees
 * first. One test reads the three X title properties with xprop and expects the starting caption
 * in each; the other checks the caption, the window size, the sixteen empty framed cells, the
 * coloured headers, a Refresh button and no Start, then quits with Escape.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

// Exact pixel colours the empty board is drawn in.
const Rgb white{255, 255, 255}, face{240, 240, 240}, frame{100, 100, 100}, red{255, 0, 0},
    blue{0, 0, 255}, magenta{255, 0, 255};

// Tools and window lists that read only the window's title properties of the
// X conventions show the caption as the player reads it.
TEST(Launch, TheTitlePropertiesHoldTheCaptionForEveryTool) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  const std::string caption =
      reinterpret_cast<const char*>(u8"\"Quemira（猜图次数：0  猜对：0  猜错：0）\"");
  for (const std::string property : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME"}) {
    // A UTF-8 locale for xprop so that it prints the Chinese caption as text.
    const std::string shown =
        output_of("LC_ALL=C.UTF-8 xprop -id " + game.window() + " " + property);
    // xprop prints the value after " = " in double quotes, hence the quoted caption.
    EXPECT_EQ(shown.substr(shown.find(" = ") + 3), caption) << shown;
  }
}

TEST(Launch, EmptyBoardUnderTheRunningCaptionUntilEscCloses) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  EXPECT_EQ(game.caption(),
            reinterpret_cast<const char*>(u8"Quemira（猜图次数：0  猜对：0  猜错：0）"));

  const Screenshot shot = game.screenshot("launch");
  ASSERT_EQ(shot.width, 531);
  ASSERT_EQ(shot.height, 614);
  // Each cell has a 115 x 130 frame around a 113 x 128 white inside.
  const int lefts[] = {33, 154, 275, 396}, tops[] = {31, 167, 303, 441};
  for (int top : tops) {
    for (int left : lefts) {
      SCOPED_TRACE(testing::Message() << "cell at " << left << "," << top);
      EXPECT_EQ(shot.count(left + 1, top + 1, 113, 128, white), 113 * 128);
      EXPECT_EQ(shot.count(left, top, 115, 1, frame), 115);
      EXPECT_EQ(shot.count(left, top, 1, 130, frame), 130);
    }
  }
  EXPECT_GT(shot.count(33, 5, 459, 21, red), 50) << "column header digits";
  EXPECT_GT(shot.count(0, 35, 32, 536, blue), 50) << "row header letters";
  // Some pixel there other than the button face means the Refresh button is drawn.
  EXPECT_LT(shot.count(167, 576, 80, 32, face), 80 * 32) << "the Refresh button";
  EXPECT_EQ(shot.count(296, 576, 80, 32, face), 80 * 32) << "no Start button";
  EXPECT_EQ(shot.count(0, 0, 531, 614, magenta), 0) << "no prompt";

  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
}

}  // namespace
}  // namespace quemira::desktop
