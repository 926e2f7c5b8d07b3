/*
 * Answers questions about one board: which cells a question may ask, whether a question is left,
 * which cell first holds a picture, how the guess reads and whether it is right. Cells are
 * compared by their bytes, so two cells holding equal bytes count as one picture.
 */
#include "game/round.h"

namespace quemira::game {

namespace {

// Cells count from 1, so cell k is at index k - 1.
const core::SharedBytes& bytes_of(const Round& round, std::int32_t cell) {
  return round.cells[static_cast<std::size_t>(cell - 1)].bytes;
}


// Compares by bytes, so a copy of an asked picture in another cell is not asked again.
bool asked_before(const Round& round, std::int32_t cell) {
  for (const std::int32_t asked : round.asked)
    if (bytes_of(round, asked) == bytes_of(round, cell)) return true;
  return false;
}

}  // namespace

std::vector<std::int32_t> askable_cells(const Round& round) {
  std::vector<std::int32_t> every, holding;
  for (std::int32_t cell = 1; cell <= round.size.cells(); ++cell) {
    if (asked_before(round, cell)) continue;
    every.push_back(cell);
    // Blank cells go only into every, not into holding.
    if (!bytes_of(round, cell).bytes().empty()) holding.push_back(cell);
  }
  // Falling back to every when no cell holds bytes keeps a turn playable on a blank board.
  if (round.rules == BoardRules::first_pictures || holding.empty()) return every;
  return holding;
}

bool question_left(const Round& round) {
  return static_cast<std::int32_t>(round.asked.size()) < round.questions &&
         !askable_cells(round).empty();
}

std::int32_t first_cell_alike(const Round& round, std::int32_t cell) {
  for (std::int32_t alike = 1; alike < cell; ++alike)
    if (bytes_of(round, alike) == bytes_of(round, cell)) return alike;
  return cell;
}

core::Text guess_text(const Round& round) {
  core::Text guess;
  // Row 2 gives 'B' and column 3 gives '3'; a guess with only the row chosen reads "B".
  if (round.guess_row > 0) guess += static_cast<char>('A' + round.guess_row - 1);
  if (round.guess_column > 0) guess += static_cast<char>('1' + round.guess_column - 1);
  return guess;
}

bool guess_right(const Round& round) {
  // Row-major: on a board of 4 columns, row 2 column 3 is cell 7.
  const std::int32_t guessed = (round.guess_row - 1) * round.size.columns + round.guess_column;
  if (round.rules == BoardRules::first_pictures) return guessed == round.answer_cell;
  return bytes_of(round, guessed) == bytes_of(round, round.target_cell);
}

}  // namespace quemira::game
