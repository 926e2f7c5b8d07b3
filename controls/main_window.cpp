/*
 * Rebuilds the board's controls for a size, each as at launch, then counts the board and tells
 * board_made.
 */
#include "controls/main_window.h"

#include <utility>

namespace quemira::controls {

void MainWindow::make_board(settings::BoardSize size) {
  std::deque<PictureBox> old_cells;
  std::deque<Label> old_column_names, old_row_names, old_row_selectors, old_column_selectors;
  // Swapping into locals keeps the old controls alive through board_made, so the view can still
  // reach them; they are destroyed when the function returns.
  std::swap(cells, old_cells);
  std::swap(column_names, old_column_names);
  std::swap(row_names, old_row_names);
  std::swap(row_selectors, old_row_selectors);
  std::swap(column_selectors, old_column_selectors);

  board_size_ = size;
  const Rect cell = board_places(size).cells.front();
  for (std::int32_t k = 1; k <= size.cells(); ++k) {
    // Every cell takes the first cell's size less the border on each side: 113 by 128 on the four
    // by four board.
    PictureBox& box =
        cells.emplace_back(cell.w - 2 * layout::picture_border, cell.h - 2 * layout::picture_border,
                           picture::white, true, resampling_);
    // A new board shows its pictures as the target does.
    box.set_fit(target.fit());
  }
  for (std::int32_t row = 1; row <= size.rows; ++row) {
    const core::Text letter(1, static_cast<char>('A' + row - 1));
    row_names.emplace_back(letter, true);
    Label& selector = row_selectors.emplace_back(letter, false);
    // The row is captured by value, so each selector reports its own row, from 1.
    selector.double_clicked = [this, row] {
      if (row_chosen) row_chosen(row);
    };
  }
  for (std::int32_t column = 1; column <= size.columns; ++column) {
    const core::Text digit(1, static_cast<char>('1' + column - 1));
    column_names.emplace_back(digit, true);
    Label& selector = column_selectors.emplace_back(digit, false);
    selector.double_clicked = [this, column] {
      if (column_chosen) column_chosen(column);
    };
  }
  // Counted before board_made runs, so its listener sees the new count.
  ++boards_made_;
  if (board_made) board_made();
}

}  // namespace quemira::controls
