#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/levels.h"

// A player who remembers exactly `places` cells of every board and guesses at
// random among the cells they do not hold, climbing the ladder from its
// first level by the game's own rule.
namespace quemira::game::simulated {

struct Run {
  // The level after each question, and whether each was right.
  std::vector<std::int32_t> levels;
  std::vector<bool> right;
};

inline Run play(std::int32_t places, int questions, std::uint32_t seed) {
  std::mt19937 random(seed);
  Run run;
  LevelState state;
  while (static_cast<int>(run.right.size()) < questions) {
    const Level& level = level_at(state.level);
    const std::int32_t cells = level.board.cells();
    // One look: the places held are the first `places` cells of a shuffle.
    std::vector<std::int32_t> board(static_cast<std::size_t>(cells));
    for (std::int32_t k = 0; k < cells; ++k) board[static_cast<std::size_t>(k)] = k;
    std::shuffle(board.begin(), board.end(), random);
    const std::int32_t held = std::min(places, cells);
    for (std::int32_t q = 0; q < level.questions && static_cast<int>(run.right.size()) < questions;
         ++q) {
      const std::int32_t target =
          std::uniform_int_distribution<std::int32_t>(0, cells - 1)(random);
      bool right = false;
      for (std::int32_t k = 0; k < held; ++k) right = right || board[static_cast<std::size_t>(k)] == target;
      if (!right)
        right = std::uniform_int_distribution<std::int32_t>(1, cells - held)(random) == 1;
      state = after_answer(state, right).state;
      run.right.push_back(right);
      run.levels.push_back(state.level);
    }
  }
  return run;
}

// The share right over the last `last` questions.
inline double share_right(const Run& run, std::size_t last) {
  std::size_t right = 0;
  for (std::size_t i = run.right.size() - last; i < run.right.size(); ++i) right += run.right[i];
  return static_cast<double>(right) / static_cast<double>(last);
}

// How many questions the level took to first come within one step of where
// it settled: the median level of the last 100 questions.
inline std::size_t settled_after(const Run& run) {
  std::vector<std::int32_t> last(run.levels.end() - 100, run.levels.end());
  std::nth_element(last.begin(), last.begin() + 50, last.end());
  const std::int32_t settled = last[50];
  std::size_t question = 0;
  while (std::abs(run.levels[question] - settled) > 1) ++question;
  return question + 1;
}

}  // namespace quemira::game::simulated
