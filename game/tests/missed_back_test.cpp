#include "game/missed_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "core/random.h"
#include "game/turn.h"

namespace quemira::game {
namespace {

TEST(MissedBack, MissedLastTimeWeighsMostThenNeverAskedThenRightThenRightThroughout) {
  const std::int32_t missed = draw_weight({false});
  const std::int32_t missed_after_rights = draw_weight({false, true, true});
  const std::int32_t never = draw_weight({});
  const std::int32_t right_once = draw_weight({true});
  const std::int32_t right_after_a_miss = draw_weight({true, true, false});
  const std::int32_t right_throughout = draw_weight({true, true, true});
  EXPECT_EQ(missed, missed_after_rights);
  EXPECT_GT(missed, never);
  EXPECT_GT(never, right_once);
  EXPECT_EQ(right_once, right_after_a_miss);
  EXPECT_GT(right_once, right_throughout);
  EXPECT_GT(right_throughout, 0);
}

// Start on a board whose picture in cell 5 was missed last time and whose
// others were right every time: cell 5 is drawn far more often, and every
// cell still is.
TEST(MissedBack, StartDrawsTheMissedPictureMoreOftenAndEveryCellStill) {
  controls::MainWindow window;
  GameState state;
  window_created(state, window);
  for (int k = 1; k <= 16; ++k)
    state.round.cells.push_back(
        {"/pictures/" + std::to_string(k), core::ByteData(static_cast<std::size_t>(k), 'p')});
  const auto answer = [&state] {
    return settings::cell_name(state.round.size, state.round.answer_cell);
  };
  int asked = 0;
  state.picture_history = [&asked](const std::vector<core::Text>& pictures) {
    ++asked;
    std::vector<std::vector<bool>> history;
    for (const core::Text& picture : pictures)
      history.push_back(picture == "/pictures/5" ? std::vector<bool>{false}
                                                 : std::vector<bool>{true, true, true});
    return history;
  };

  // Option off, or on without a record: the draw is the plain one, and the
  // record is not asked.
  core::random_generator() = core::RandomGenerator{};
  start(state, window);
  EXPECT_EQ(answer(), "C2") << "cell 10, the first draw of a fresh generator";
  EXPECT_EQ(asked, 0);
  const PictureHistory record = std::exchange(state.picture_history, nullptr);
  window.options.missed_back = true;
  core::random_generator() = core::RandomGenerator{};
  start(state, window);
  EXPECT_EQ(answer(), "C2");
  state.picture_history = record;

  core::random_generator().reseed(3);
  std::map<core::Text, int> answers;
  constexpr int turns = 1000;
  for (int turn = 0; turn < turns; ++turn) {
    start(state, window);
    ++answers[answer()];
  }
  EXPECT_EQ(asked, turns);
  EXPECT_EQ(answers.size(), 16u) << "every cell comes";
  for (const auto& [cell, times] : answers)
    if (cell != "B1") {
      EXPECT_LT(times * 3, answers["B1"]) << cell;
    }
}

}  // namespace
}  // namespace quemira::game
