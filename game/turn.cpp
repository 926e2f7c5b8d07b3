#include "game/turn.h"

#include "core/platform.h"
#include "core/random.h"
#include "core/translation.h"
#include "game/look_time.h"
#include "game/sounds.h"

namespace quemira::game {

namespace {

// Any cell alike; with missed pictures back, each cell by how its picture
// went before.
std::int32_t draw_target_cell(const GameState& state, const controls::MainWindow& window) {
  core::RandomGenerator& generator = core::random_generator();
  if (!window.options.missed_back || !state.picture_history) return generator.random_number(1, 16);
  std::vector<std::int32_t> weights;
  for (const std::vector<bool>& recent :
       state.picture_history({state.board_pictures.begin(), state.board_pictures.end()}))
    weights.push_back(draw_weight(recent));
  weights.resize(16, draw_weight({}));
  return 1 + static_cast<std::int32_t>(weighted_index(weights, [&generator](std::int32_t n) {
           return generator.random_number(0, n - 1);
         }));
}

// Shows one cell's picture enlarged and records where the first cell with the
// same bytes stands; with duplicates that is the earlier cell, not the drawn.
// The target shares the cell's bytes rather than copying them, and the
// comparison is still of the bytes, so two files alike count as one picture.
// Returns the cell drawn.
std::int32_t choose_target(GameState& state, controls::MainWindow& window) {
  window.target.show();
  const std::int32_t target_cell = draw_target_cell(state, window);
  const core::SharedBytes target_picture = window.cells[target_cell - 1].picture();
  window.target.set_picture(target_picture);
  for (std::int32_t cell = 1; cell <= 16; ++cell) {
    if (window.target.picture() == window.cells[cell - 1].picture()) {
      state.answer = cell_name(cell);
      break;
    }
  }
  return target_cell;
}

void begin_turn(GameState& state, const controls::MainWindow& window, std::int32_t target_cell) {
  const std::uint32_t now = core::platform().tick_count();
  state.turn =
      GameState::TurnInPlay{core::platform().wall_clock_ms(), now, now - state.board_shown_at,
                            state.board_pictures[target_cell - 1], window.target.picture()};
}

void end_turn(GameState& state, const core::Text& guess, record::Outcome outcome) {
  if (!state.turn) return;
  const GameState::TurnInPlay turn = *std::move(state.turn);
  state.turn.reset();
  if (!state.report_turn) return;
  state.report_turn({turn.started_at_ms, state.board_folder, turn.picture, turn.picture_bytes,
                     state.answer, guess, outcome, turn.look_ms,
                     core::platform().tick_count() - turn.started_at_tick});
}

// The board again, as it stood for the turn just missed, with the cell that
// was the answer marked: the first whose bytes are the target's.
void show_where_it_stood(controls::MainWindow& window) {
  window.target.hide();
  window.prompt.hide();
  window.guess.hide();
  for (controls::PictureBox& cell : window.cells) cell.show();
  window.column_header.show();
  window.row_header.show();
  for (controls::PictureBox& cell : window.cells) {
    if (cell.picture() == window.target.picture()) {
      cell.set_marked(true);
      return;
    }
  }
}

void append_caption_to_guess(controls::MainWindow& window, const controls::Label& selector) {
  window.guess.set_text(core::concat(window.guess.text(), selector.caption()));
}

}  // namespace

void start(GameState& state, controls::MainWindow& window) {
  stop_look_time(state, window);
  window.start_button.hide();
  window.prompt.show();
  for (controls::PictureBox& cell : window.cells) cell.hide();
  window.column_header.hide();
  window.row_header.hide();
  begin_turn(state, window, choose_target(state, window));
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
  const bool right = core::compare(guess, answer) == 0;
  end_turn(state, guess, right ? record::Outcome::right : record::Outcome::wrong);
  ask_sound(window, right ? core::Sound::right : core::Sound::wrong);
  if (right) {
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
  if (!right && window.options.reveal) show_where_it_stood(window);
}

bool answer_shown(const controls::MainWindow& window) {
  for (const controls::PictureBox& cell : window.cells)
    if (cell.marked() && cell.visible()) return true;
  return false;
}

void abandon_turn(GameState& state, const controls::MainWindow& window) {
  end_turn(state, window.guess.text(), record::Outcome::abandoned);
}

}  // namespace quemira::game
