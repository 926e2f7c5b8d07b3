#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/byte_data.h"
#include "core/text.h"
#include "settings/board_size.h"

namespace quemira::game {

// How a board is filled and how its turns are judged.
enum class BoardRules {
  // The folder's first pictures in the order collected, cell by cell; any
  // cell may be asked, a blank one too, and the answer is the first cell in
  // cell order whose bytes are the target's.
  first_pictures,
  // Pictures drawn at random from the whole folder into random cells; only
  // cells holding a picture are asked, and a guess of any cell holding the
  // target's bytes is right.
  drawn_pictures,
};

// Where the turn on a board stands.
enum class Phase { looking, choosing_row, choosing_column, confirming, judged };

// What one cell of the board holds: the picture's file, empty where the cell
// has none, and the bytes its box stores.
struct CellPicture {
  core::Text path;
  core::SharedBytes bytes;
};

// The turn from Start to its end.
struct TurnInPlay {
  std::int64_t started_at_ms = 0;
  std::uint32_t started_at_tick = 0;
  std::uint32_t look_ms = 0;
};

// One board from the refresh that filled it to the next, and the turn
// played on it. Cells and rows and columns count from 1; 0 is none.
struct Round {
  settings::BoardSize size;
  BoardRules rules = BoardRules::first_pictures;
  core::Text folder;
  // Cell k is cells[k - 1]; as many as the size has, or none before the
  // first board.
  std::vector<CellPicture> cells{};
  // When the board's pictures were all shown, by the tick count.
  std::uint32_t shown_at = 0;

  // The level the board was made for, 0 without training by levels.
  std::int32_t level = 0;
  // How many different pictures one look asks, and the cells asked so far,
  // in the order asked; when the look's first question started.
  std::int32_t questions = 1;
  std::vector<std::int32_t> asked{};
  std::int64_t look_started_at_ms = 0;

  Phase phase = Phase::looking;
  std::int32_t target_cell = 0;
  std::int32_t answer_cell = 0;
  std::int32_t guess_row = 0;
  std::int32_t guess_column = 0;
  std::optional<TurnInPlay> turn{};
};

// The cells a turn may ask, in cell order: every cell by the first pictures'
// rules, else those whose bytes hold anything (every cell again when none
// does, so that a turn can still be played); in both, none whose picture the
// look has asked already.
std::vector<std::int32_t> askable_cells(const Round& round);

// Whether the look has a question left: fewer asked than its questions, and
// a picture not asked yet.
bool question_left(const Round& round);

// The first cell in cell order whose bytes are those of `cell`.
std::int32_t first_cell_alike(const Round& round, std::int32_t cell);

// The guess as the player built it: the row's letter, then the column's
// digit, as far as chosen.
core::Text guess_text(const Round& round);

// Whether the guess names the answer: the answer cell itself by the first
// pictures' rules, else any cell holding the target's bytes.
bool guess_right(const Round& round);

}  // namespace quemira::game
