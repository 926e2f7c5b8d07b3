#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

constexpr int selector_lefts[] = {148, 217, 286, 356};

class Player {
 public:
  explicit Player(Game& game) : game_(game) {}

  void refresh() { game_.click(167 + 40, 576 + 16); }
  void start() { game_.click(296 + 40, 576 + 16); }
  // Double-clicks the row letter and column digit of cell k (1 to 16).
  void guess(int cell) {
    game_.double_click(selector_lefts[(cell - 1) / 4] + 22, 304 + 22);
    game_.double_click(selector_lefts[(cell - 1) % 4] + 22, 304 + 22);
  }
  // Confirms, waits for the result box and gives the main caption seen while
  // it was open; Enter closes it.
  std::string confirm() {
    game_.click(236 + 40, 452 + 16);
    const std::string box = window_named(reinterpret_cast<const char*>(u8"信息："));
    EXPECT_FALSE(box.empty()) << "no result box";
    const std::string caption_meanwhile = game_.caption();
    std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
    settle(500);
    EXPECT_TRUE(window_named(reinterpret_cast<const char*>(u8"信息："), 0).empty());
    return caption_meanwhile;
  }
  int target_cell(const std::array<Rgb, 16>& board) {
    return desktop::target_cell(game_.screenshot("target"), board);
  }

 private:
  Game& game_;
};

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Play, RightThenWrongGuessKeepTheTallyUntilEscEndsTheGame) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  write_colour_board(folder.path);

  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  Player player(game);

  player.refresh();
  const std::array<Rgb, 16> board = board_colours(game.screenshot("board"));
  for (int k = 0; k < 16; ++k)
    for (int j = 0; j < k; ++j) ASSERT_NE(board[k], board[j]) << "cells " << j + 1 << ", " << k + 1;

  player.start();
  const int target = player.target_cell(board);
  ASSERT_GE(target, 1) << "the enlarged picture matches no cell";
  player.guess(target);
  EXPECT_EQ(player.confirm(), utf8(u8"Quemira（猜图次数：0  猜对：0  猜错：0）"));
  EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：1  猜对：1  猜错：0）"));

  // The wrong guess is always D4, so that every run double-clicks row D and
  // column 4; while D4 is the target, a refresh drops the turn and Start
  // draws again.
  constexpr int d4 = 16;
  int second_target = d4;
  for (int draw = 1; draw <= 20 && second_target == d4; ++draw) {
    player.refresh();
    const std::array<Rgb, 16> second_board = board_colours(game.screenshot("board2"));
    player.start();
    second_target = player.target_cell(second_board);
    ASSERT_GE(second_target, 1);
  }
  ASSERT_NE(second_target, d4);
  player.guess(d4);
  player.confirm();
  EXPECT_EQ(game.caption(), utf8(u8"Quemira（猜图次数：2  猜对：1  猜错：1）"));

  game.focus();
  game.key("Escape");
  EXPECT_EQ(game.wait_for_exit(), 0);
}

}  // namespace
}  // namespace quemira::desktop
