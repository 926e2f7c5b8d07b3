#include "game/turn.h"

#include "core/platform.h"
#include "core/random.h"
#include "core/translation.h"

namespace quemira::game {

namespace {

// Shows one cell's picture enlarged and records where the first cell with the
// same bytes stands; with duplicates that is the earlier cell, not the drawn.
// The target shares the cell's bytes rather than copying them, and the
// comparison is still of the bytes, so two files alike count as one picture.
void choose_target(GameState& state, controls::MainWindow& window) {
  window.target.show();
  const std::int32_t target_cell = core::random_generator().random_number(1, 16);
  const core::SharedBytes target_picture = window.cells[target_cell - 1].picture();
  window.target.set_picture(target_picture);
  for (std::int32_t cell = 1; cell <= 16; ++cell) {
    if (window.target.picture() == window.cells[cell - 1].picture()) {
      state.answer = cell_name(cell);
      return;
    }
  }
}

void append_caption_to_guess(controls::MainWindow& window, const controls::Label& selector) {
  window.guess.set_text(core::concat(window.guess.text(), selector.caption()));
}

}  // namespace

void start(GameState& state, controls::MainWindow& window) {
  window.start_button.hide();
  window.prompt.show();
  for (controls::PictureBox& cell : window.cells) cell.hide();
  window.column_header.hide();
  window.row_header.hide();
  choose_target(state, window);
  for (controls::Label& letter : window.row_selectors) letter.show();
  window.guess.show();
}

void select_row(controls::MainWindow& window, const controls::Label& selector) {
  append_caption_to_guess(window, selector);
  for (controls::Label& letter : window.row_selectors) letter.hide();
  for (controls::Label& digit : window.column_selectors) digit.show();
}

void select_column(controls::MainWindow& window, const controls::Label& selector) {
  append_caption_to_guess(window, selector);
  for (controls::Label& digit : window.column_selectors) digit.hide();
  window.confirm_button.show();
}

void confirm(GameState& state, controls::MainWindow& window) {
  state.guess_count += 1;
  const core::Text guess = window.guess.text();
  const core::Text answer = state.answer;
  if (core::compare(guess, answer) == 0) {
    core::platform().message_box(core::translated(u8"信息："), core::translated(u8"恭喜你！猜对了"),
                                 core::BoxIcon::none);
    state.right_count += 1;
  } else {
    core::platform().message_box(core::translated(u8"信息："), core::translated(u8"猜错了"),
                                 core::BoxIcon::none);
    state.wrong_count += 1;
  }
  update_running_caption(state, window);
  window.confirm_button.hide();
}

}  // namespace quemira::game
