/*
 * Checks how the game treats the mouse: the middle and right buttons must leave the Refresh, Start
 * and Confirm buttons and the selectors alone, while the left button works them, and the pointer
 * must turn into a text cursor over the guess field. Fixed window coordinates stand for each
 * control, and the tests judge the outcome from pixel colours, from whether the result box window
 * exists, and from the name of the cursor on show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/desktop.h"
#include "app/tests/shown_cursor.h"

namespace quemira::desktop {
namespace {

struct Place {
  int x, y;
};
// Each place is a control's top-left corner plus half its size: buttons are 80 by 32, so they take
// +40 and +16, and selectors are 45 square, so they take +22. Columns are picked through the same
// selector places as rows.
constexpr Place refresh{167 + 40, 576 + 16}, start{296 + 40, 576 + 16}, confirm{236 + 40, 452 + 16},
    row_a{148 + 22, 304 + 22}, column_1{148 + 22, 304 + 22}, guess_field{236 + 40, 373 + 34},
    cell_a1{33 + 57, 31 + 65}, selector_a{148, 304};
// face is the colour of a hidden picture and of an empty button area, while blue marks a selector
// that is still on offer.
const Rgb white{255, 255, 255}, face{240, 240, 240}, blue{0, 0, 255};
const std::string result_box = reinterpret_cast<const char*>(u8"信息：");

void write_pictures(const fs::path& folder) {
  const fs::path pictures = folder / reinterpret_cast<const char*>(u8"图片/颜色");
  fs::create_directories(pictures);
  for (int k = 0; k < 16; ++k)
    write_solid_bmp(pictures / ("colour" + std::to_string(k) + ".bmp"), {10 * k, 100, 200});
}

TEST(Pointer, OnlyTheLeftButtonPressesButtonsAndPicksSelectors) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  write_pictures(folder.path);
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  // A picture in the first cell; empty it is white, hidden it is the face.
  const auto board_shown = [&] {
    const Rgb seen = game.screenshot().at(cell_a1.x, cell_a1.y);
    return seen != white && seen != face;
  };
  const auto row_selectors_shown = [&] {
    return game.screenshot().count(selector_a.x, selector_a.y, 45, 45, blue) > 0;
  };
  // These are X button numbers; button 1, the left button, is what game.click uses by default.
  const int other_buttons[] = {2, 3};  // middle, right

  for (int button : other_buttons) {
    SCOPED_TRACE(testing::Message() << "mouse button " << button);
    game.click(refresh.x, refresh.y, 1, button);
    const Screenshot shot = game.screenshot();
    EXPECT_EQ(shot.at(cell_a1.x, cell_a1.y), white) << "the board filled";
    // A Start area made up entirely of the face colour means that no Start button appeared.
    EXPECT_EQ(shot.count(296, 576, 80, 32, face), 80 * 32) << "the Start button showed";
  }
  game.click(refresh.x, refresh.y);
  ASSERT_TRUE(board_shown());

  for (int button : other_buttons) {
    SCOPED_TRACE(testing::Message() << "mouse button " << button);
    game.click(start.x, start.y, 1, button);
    EXPECT_TRUE(board_shown()) << "the turn started";
  }
  game.click(start.x, start.y);
  ASSERT_FALSE(board_shown());

  for (int button : other_buttons) {
    SCOPED_TRACE(testing::Message() << "mouse button " << button);
    // A double click with a button other than the left one must leave the row selectors on show.
    game.click(row_a.x, row_a.y, 2, button);
    EXPECT_TRUE(row_selectors_shown()) << "a row was picked";
  }
  game.double_click(row_a.x, row_a.y);
  ASSERT_FALSE(row_selectors_shown());
  // With row A picked, the column selectors sit in the same places, so the same point now picks
  // column 1.
  game.double_click(column_1.x, column_1.y);

  for (int button : other_buttons) {
    SCOPED_TRACE(testing::Message() << "mouse button " << button);
    game.click(confirm.x, confirm.y, 1, button);
    // The 0 passed here means no box is waited for; no box means the guess was not confirmed.
    EXPECT_EQ(window_named(result_box, 0), "") << "the guess was confirmed";
  }
  game.click(confirm.x, confirm.y);
  const std::string box = window_named(result_box);
  ASSERT_NE(box, "");
  std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
}

TEST(Pointer, TextCursorOverTheGuessField) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  TempFolder folder;
  write_pictures(folder.path);
  Game game(QUEMIRA_EXECUTABLE, folder.path);
  ASSERT_TRUE(game.has_window());
  game.click(refresh.x, refresh.y);
  game.click(start.x, start.y);

  game.point_at(guess_field.x, guess_field.y);
  settle();
  // "xterm" is the name of the standard X text cursor, so this checks that the pointer changed
  // over the field.
  EXPECT_EQ(shown_cursor().name, "xterm");
  game.point_at(refresh.x, refresh.y);
  settle();
  EXPECT_NE(shown_cursor().name, "xterm");
}

}  // namespace
}  // namespace quemira::desktop
