/*
 * Checks that window creation zeroes the counts and writes the caption, that cell names run row by
 * row on many board sizes, and that the caption shows the counts.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

namespace quemira::game {
namespace {

TEST(GameState, WindowCreatedZeroesCountsAndWritesCaption) {
  controls::MainWindow window;
  GameState state;
  state.guess_count = 7;
  window_created(state, window);
  // The caption is compared with a fixed byte string rather than the UTF-8 text of the other
  // caption test; each count in it is 0.
  EXPECT_EQ(window.caption(),
            "Quemira\xA3\xA8\xB2\xC2\xCD\xBC\xB4\xCE\xCA\xFD\xA3\xBA"
            "0"
            "  \xB2\xC2\xB6\xD4\xA3\xBA"
            "0  \xB2\xC2\xB4\xED\xA3\xBA"
            "0\xA3\xA9");
}

TEST(GameState, CellNamesAreRowMajorOnEverySize) {
  struct Case {
    settings::BoardSize size;
    std::int32_t cell;
    const char* name;
  };
  // For example, on 4 by 4 cell 10 is row 3, column 2, so C2; on 2 rows of 3 columns, cell 4
  // begins row B.
  const Case cases[] = {{{4, 4}, 1, "A1"},  {{4, 4}, 4, "A4"},  {{4, 4}, 5, "B1"},
                        {{4, 4}, 10, "C2"}, {{4, 4}, 16, "D4"}, {{2, 2}, 3, "B1"},
                        {{3, 4}, 12, "C4"}, {{2, 3}, 4, "B1"},  {{6, 6}, 36, "F6"},
                        {{6, 5}, 30, "F5"}, {{5, 6}, 7, "B1"}};
  for (const Case& c : cases)
    EXPECT_EQ(settings::cell_name(c.size, c.cell), c.name) << settings::board_size_text(c.size);
}

TEST(GameState, CaptionAfterOneRightAndOneWrong) {
  GameState state;
  state.guess_count = 2;
  state.right_count = 1;
  state.wrong_count = 1;
  // Two guesses, one right and one wrong, appear in that order in the caption.
  EXPECT_EQ(running_caption(state), "Quemira（猜图次数：2  猜对：1  猜错：1）");
}

}  // namespace
}  // namespace quemira::game
