#pragma once

#include <cstdint>

#include "core/byte_data.h"
#include "core/text.h"

namespace quemira::record {

enum class Outcome { right = 0, wrong = 1, abandoned = 2 };

// One turn as the record keeps it: from Start to Confirm, or to the refresh or
// the closing of the window that cut it short.
struct Turn {
  // When Start was pressed, in milliseconds since 1970-01-01 00:00 UTC.
  std::int64_t started_at_ms = 0;
  // The picture folder and the target picture's file, as the game holds
  // their names; the record keeps the bytes the file system gave.
  core::Text folder;
  core::Text picture;
  // The target's bytes, of which the record keeps only a digest.
  core::SharedBytes picture_bytes;
  // Cells are named by their row letter and column digit: A1 to F6.
  core::Text answer;
  // What the player had picked; a turn cut short may hold a row alone.
  core::Text guess;
  Outcome outcome = Outcome::abandoned;
  // How long the board was shown before Start, and from Start to the end.
  std::uint32_t look_ms = 0;
  std::uint32_t answer_ms = 0;
  // The board's size, 2 to 6 rows and columns.
  std::int32_t rows = 4;
  std::int32_t columns = 4;
  // With training by levels, the level played and how the answer moved it:
  // -1 down, 0 held, 1 up; level 0 for a game without levels.
  std::int32_t level = 0;
  std::int32_t level_change = 0;
  // The look the turn is a question of, by when its first question started,
  // and the question's place in it from 1.
  std::int64_t look_started_at_ms = 0;
  std::int32_t question = 1;
};

}  // namespace quemira::record
