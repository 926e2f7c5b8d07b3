#pragma once

#include <array>
#include <cstdint>

#include "settings/board_size.h"

// Training by levels: a ladder of boards from easy to hard, and one rule
// that moves the player along it by how their answers go.
namespace quemira::game {

// What a level asks: the board, how many of its pictures are asked after
// one look, and how long the look lasts (0 for as long as the player likes).
struct Level {
  settings::BoardSize board;
  std::int32_t questions = 1;
  std::int32_t look_seconds = 0;
  bool operator==(const Level&) const = default;
};

// Level n is ladder[n - 1]. Each board comes first with one question, then
// with more, then with less time to look; the four by four board with one
// question and no time limit is the game as played without levels.
inline constexpr std::array<Level, 17> ladder{{
    {{2, 2}, 1, 0},
    {{2, 2}, 2, 0},
    {{2, 2}, 3, 0},
    {{2, 3}, 1, 0},
    {{2, 3}, 2, 0},
    {{3, 3}, 1, 0},
    {{3, 3}, 2, 0},
    {{3, 4}, 1, 0},
    {{3, 4}, 2, 0},
    {{4, 4}, 1, 0},
    {{4, 4}, 2, 20},
    {{4, 5}, 2, 20},
    {{5, 5}, 2, 15},
    {{5, 5}, 3, 15},
    {{5, 6}, 3, 12},
    {{6, 6}, 3, 10},
    {{6, 6}, 4, 8},
}};
inline constexpr std::int32_t first_level = 1;
inline constexpr std::int32_t last_level = static_cast<std::int32_t>(ladder.size());

const Level& level_at(std::int32_t level);

// Why the level after an answer is what it is.
enum class LevelChange { held, up, down };

// Where the player stands on the ladder.
struct LevelState {
  std::int32_t level = first_level;
  // Right answers in a row at this level.
  std::int32_t right_in_a_row = 0;
  bool operator==(const LevelState&) const = default;
};

struct LevelStep {
  LevelState state;
  LevelChange change = LevelChange::held;
};

// One answer's move on the ladder, by the transformed up-down staircase of
// psychophysics (H. Levitt, "Transformed up-down methods in psychoacoustics",
// J. Acoust. Soc. Am. 49, 1971): two right answers in a row step up, one
// wrong answer steps down. It settles at the level where two rights in a row
// are as likely as not, p * p = 1/2, that is about 71% right: hard enough to
// train, easy enough to keep playing. The ends of the ladder hold.
LevelStep after_answer(LevelState state, bool right);

}  // namespace quemira::game
