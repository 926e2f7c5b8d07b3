/*
 * Checks the shape of the ladder, the one-answer rule on chosen cases, and that simulated players
 * settle at levels set by how much they remember.
 */
#include "game/levels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/tests/simulated_player.h"

namespace quemira::game {
namespace {

TEST(Levels, TheLadderRisesFromTheSmallestBoardToTheLargestThroughTheGameWithoutLevels) {
  EXPECT_EQ(ladder.front(), (Level{{2, 2}, 1, 0}));
  EXPECT_EQ(ladder.back().board, (settings::BoardSize{6, 6}));
  EXPECT_GT(ladder.back().questions, 1);
  EXPECT_GT(ladder.back().look_seconds, 0);
  // The default board with one question and no time limit must appear somewhere on the ladder.
  EXPECT_NE(std::ranges::find(ladder, Level{settings::default_board_size, 1, 0}), ladder.end());
  for (std::size_t i = 1; i < ladder.size(); ++i) {
    const Level &before = ladder[i - 1], &after = ladder[i];
    // The trace gives the level number of after, since level n is ladder[n - 1].
    SCOPED_TRACE(i + 1);
    // Each step makes one thing harder and nothing easier.
    EXPECT_GE(after.board.cells(), before.board.cells());
    const bool more_cells = after.board.cells() > before.board.cells();
    const bool more_questions = after.questions > before.questions;
    // A look of 0 is unlimited, so any limit after none counts as shorter.
    const bool shorter_look = after.look_seconds != 0 && (before.look_seconds == 0 ||
                                                          after.look_seconds < before.look_seconds);
    EXPECT_TRUE(more_cells || more_questions || shorter_look);
    if (more_cells) {
      // When the board grows, the questions may rise by at most one in the same step.
      EXPECT_LE(after.questions, before.questions + 1);
    }
  }
}

TEST(Levels, TwoRightInARowStepUpAndAMissStepsDownWithinTheLadder) {
  struct Case {
    LevelState before;
    bool right;
    LevelState after;
    LevelChange change;
  };
  // The cases cover a streak starting, a step up, a miss from level 5 with and without a streak, a
  // miss held at level 1, and the top holding.
  const Case cases[] = {
      {{1, 0}, true, {1, 1}, LevelChange::held},
      {{1, 1}, true, {2, 0}, LevelChange::up},
      {{5, 1}, false, {4, 0}, LevelChange::down},
      {{5, 0}, false, {4, 0}, LevelChange::down},
      {{1, 1}, false, {1, 0}, LevelChange::held},
      {{last_level, 1}, true, {last_level, 0}, LevelChange::held},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.before.level << "/" << c.before.right_in_a_row << " " << c.right);
    const LevelStep step = after_answer(c.before, c.right);
    EXPECT_EQ(step.state, c.after);
    EXPECT_EQ(step.change, c.change);
  }
}

// A player who holds more places ends higher, and each settles where about
// seven answers in ten are right.
TEST(Levels, SimulatedPlayersSettleByHowMuchTheyRemember) {
  const simulated::Run weak = simulated::play(2, 300, 1);
  const simulated::Run strong = simulated::play(12, 300, 1);
  // The strong run must end more than three levels above the weak one.
  EXPECT_LT(weak.levels.back() + 3, strong.levels.back());
  // Its final level must also be on a board larger than 4 by 4.
  EXPECT_GT(level_at(strong.levels.back()).board.cells(), 16);
  for (const simulated::Run* run : {&weak, &strong}) {
    // The bounds of 0.6 and 0.85 bracket the roughly 71 percent right that two rights up and one
    // miss down settle at.
    EXPECT_GE(simulated::share_right(*run, 100), 0.6);
    EXPECT_LE(simulated::share_right(*run, 100), 0.85);
  }
}

}  // namespace
}  // namespace quemira::game
