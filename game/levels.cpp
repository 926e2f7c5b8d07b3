/*
 * Maps a level number to its ladder entry and moves a level state by one answer.
 */
#include "game/levels.h"

#include <algorithm>

namespace quemira::game {

namespace {

constexpr std::int32_t right_in_a_row_to_step_up = 2;

}  // namespace

const Level& level_at(std::int32_t level) {
  // A level below the first or past the last gives the end entry instead of reading outside the
  // ladder.
  return ladder[static_cast<std::size_t>(std::clamp(level, first_level, last_level) - 1)];
}

LevelStep after_answer(LevelState state, bool right) {
  if (!right) {
    state.right_in_a_row = 0;
    if (state.level == first_level) return {state, LevelChange::held};
    --state.level;
    return {state, LevelChange::down};
  }
  // The streak is raised first: a second right in a row makes 2, steps up and starts the streak
  // over.
  if (++state.right_in_a_row < right_in_a_row_to_step_up) return {state, LevelChange::held};
  state.right_in_a_row = 0;
  // At the top the streak still resets, so two more rights are needed even though the level holds.
  if (state.level == last_level) return {state, LevelChange::held};
  ++state.level;
  return {state, LevelChange::up};
}

}  // namespace quemira::game
