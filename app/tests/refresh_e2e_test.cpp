#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

constexpr int folders = 40000;

// Start is shown before the picture folders are listed, and a library of many
// folders takes a while to list; a press on Start meanwhile must not start a
// turn on the board the refresh is about to replace.
TEST(WindowRefresh, StartPressedWhileTheFoldersAreListedLeavesTheRefreshsBoard) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  // Every picture folder leads to the one that holds the picture, so that
  // whichever is chosen, cell A1 shows it once the refresh has ended.
  const fs::path pictures = folder.path / reinterpret_cast<const char*>(u8"图片");
  const fs::path colour = folder.path / "colour";
  fs::create_directories(colour);
  fs::create_directories(pictures);
  const Rgb picture{200, 40, 90};
  write_solid_bmp(colour / "a.bmp", picture);
  for (int i = 0; i < folders; ++i)
    fs::create_directory_symlink(colour, pictures / std::to_string(i));

  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  // Both presses in one go, the second while the first one's refresh lists.
  std::system(("xdotool mousemove --window " + game.window() +
               " 207 592 click 1 mousemove --window " + game.window() + " 336 592 click 1")
                  .c_str());

  Screenshot shot;
  for (int i = 0; i < 300 && shot.rgb.empty(); ++i) {
    settle(100);
    const Screenshot seen = game.screenshot();
    if (!seen.rgb.empty() && seen.at(33 + 57, 31 + 65) == picture) shot = seen;
  }
  ASSERT_FALSE(shot.rgb.empty()) << "the refresh did not end";
  const Rgb white{255, 255, 255}, face{240, 240, 240}, magenta{255, 0, 255}, blue{0, 0, 255};
  EXPECT_EQ(shot.count(104, 1, 334, 44, magenta), 0) << "the prompt showed";
  EXPECT_EQ(shot.count(148, 304, 45, 45, blue), 0) << "the row selectors showed";
  EXPECT_EQ(shot.at(154 + 57, 31 + 65), white) << "the target box hid the board";
  EXPECT_LT(shot.count(296, 576, 80, 32, face), 80 * 32) << "Start was hidden";

  // Now that the refresh has ended, Start starts a turn.
  game.click(296 + 40, 576 + 16);
  EXPECT_GT(game.screenshot().count(104, 1, 334, 44, magenta), 0) << "the prompt did not show";
}

}  // namespace
}  // namespace quemira::desktop
