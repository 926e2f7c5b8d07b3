#include "game/turn.h"

#include "core/platform.h"
#include "core/random.h"
#include "core/translation.h"
#include "game/look_time.h"
#include "game/sounds.h"

namespace quemira::game {

namespace {

// Any cell the turn may ask alike; with missed pictures back, each by how
// its picture went before.
std::int32_t draw_target_cell(const GameState& state, const controls::MainWindow& window) {
  const std::vector<std::int32_t> cells = askable_cells(state.round);
  core::RandomGenerator& generator = core::random_generator();
  if (!window.options.missed_back || !state.picture_history)
    return cells[static_cast<std::size_t>(
        generator.random_number(1, static_cast<std::int32_t>(cells.size())) - 1)];
  std::vector<core::Text> pictures;
  for (const std::int32_t cell : cells)
    pictures.push_back(state.round.cells[static_cast<std::size_t>(cell - 1)].path);
  return cells[weighted_index(
      draw_weights(state.picture_history, pictures),
      [&generator](std::int32_t n) { return generator.random_number(0, n - 1); })];
}

// Shows one cell's picture enlarged and works out the answer: the first cell
// whose bytes are the same, so with duplicates the earlier cell rather than
// the one drawn, and two files alike count as one picture. The target shares
// the cell's bytes rather than copying them.
void choose_target(GameState& state, controls::MainWindow& window) {
  Round& round = state.round;
  window.target.show();
  round.target_cell = draw_target_cell(state, window);
  round.asked.push_back(round.target_cell);
  window.target.set_picture(round.cells[static_cast<std::size_t>(round.target_cell - 1)].bytes);
  round.answer_cell = first_cell_alike(round, round.target_cell);
}

void begin_turn(Round& round) {
  const std::uint32_t now = core::platform().tick_count();
  round.turn = TurnInPlay{core::platform().wall_clock_ms(), now, now - round.shown_at};
  round.phase = Phase::choosing_row;
}

// The turn's answer moves the level when the board was a level's, and says
// how.
LevelChange move_level(GameState& state, bool right) {
  if (state.round.level == 0) return LevelChange::held;
  const LevelStep step = after_answer(state.level, right);
  state.level = step.state;
  return step.change;
}

std::int32_t as_number(LevelChange change) {
  switch (change) {
    case LevelChange::up:
      return 1;
    case LevelChange::down:
      return -1;
    case LevelChange::held:
      break;
  }
  return 0;
}

// `level` is where the player stood before the answer, which moved it by
// `change`.
void end_turn(GameState& state, record::Outcome outcome, std::int32_t level, LevelChange change) {
  Round& round = state.round;
  if (!round.turn) return;
  const TurnInPlay turn = *round.turn;
  round.turn.reset();
  if (!state.report_turn) return;
  const CellPicture& target = round.cells[static_cast<std::size_t>(round.target_cell - 1)];
  state.report_turn({turn.started_at_ms, round.folder, target.path, target.bytes,
                     settings::cell_name(round.size, round.answer_cell), guess_text(round), outcome,
                     turn.look_ms, core::platform().tick_count() - turn.started_at_tick,
                     round.size.rows, round.size.columns, round.level == 0 ? 0 : level,
                     as_number(change), round.look_started_at_ms,
                     static_cast<std::int32_t>(round.asked.size())});
}

// The board again, as it stood for the turn just answered, with the
// answer's cell framed and, when the guess named another, that cell crossed.
void show_where_it_stood(const Round& round, controls::MainWindow& window) {
  window.target.hide();
  window.prompt.hide();
  window.guess.hide();
  for (controls::PictureBox& cell : window.cells) cell.show();
  for (controls::Label& digit : window.column_names) digit.show();
  for (controls::Label& letter : window.row_names) letter.show();
  const std::int32_t guessed = (round.guess_row - 1) * round.size.columns + round.guess_column;
  using Mark = controls::PictureBox::Mark;
  window.cells[static_cast<std::size_t>(guessed - 1)].set_mark(Mark::guess);
  window.cells[static_cast<std::size_t>(round.answer_cell - 1)].set_mark(Mark::answer);
}

// Back from the board shown after an answer to the question view.
void hide_where_it_stood(controls::MainWindow& window) {
  window.prompt.show();
  for (controls::PictureBox& cell : window.cells) cell.hide();
  for (controls::PictureBox& cell : window.cells) cell.set_mark(controls::PictureBox::Mark::none);
  for (controls::Label& digit : window.column_names) digit.hide();
  for (controls::Label& letter : window.row_names) letter.hide();
  window.guess.show();
}

// The look's next question: another of its pictures enlarged, the board
// still hidden, and the row letters for a new guess.
void ask_next_question(GameState& state, controls::MainWindow& window) {
  Round& round = state.round;
  round.guess_row = 0;
  round.guess_column = 0;
  window.guess.set_text(guess_text(round));
  choose_target(state, window);
  begin_turn(round);
  for (controls::Label& letter : window.row_selectors) letter.show();
}

}  // namespace

void start(GameState& state, controls::MainWindow& window) {
  stop_look_time(state, window);
  window.start_button.hide();
  window.prompt.show();
  for (controls::PictureBox& cell : window.cells) cell.hide();
  for (controls::Label& digit : window.column_names) digit.hide();
  for (controls::Label& letter : window.row_names) letter.hide();
  state.round.asked.clear();
  choose_target(state, window);
  begin_turn(state.round);
  state.round.look_started_at_ms = state.round.turn->started_at_ms;
  for (controls::Label& letter : window.row_selectors) letter.show();
  window.guess.show();
}

void select_row(GameState& state, controls::MainWindow& window, std::int32_t row) {
  state.round.guess_row = row;
  state.round.phase = Phase::choosing_column;
  window.guess.set_text(guess_text(state.round));
  for (controls::Label& letter : window.row_selectors) letter.hide();
  for (controls::Label& digit : window.column_selectors) digit.show();
}

void select_column(GameState& state, controls::MainWindow& window, std::int32_t column) {
  state.round.guess_column = column;
  state.round.phase = Phase::confirming;
  window.guess.set_text(guess_text(state.round));
  for (controls::Label& digit : window.column_selectors) digit.hide();
  window.confirm_button.show();
}

Confirmed confirm(GameState& state, controls::MainWindow& window) {
  if (state.round.phase != Phase::confirming) return Confirmed::nothing;
  state.round.phase = Phase::judged;
  state.guess_count += 1;
  const bool right = guess_right(state.round);
  const std::int32_t level = state.level.level;
  const LevelChange change = move_level(state, right);
  end_turn(state, right ? record::Outcome::right : record::Outcome::wrong, level, change);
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
  // Training by levels shows where every answer stood; the reveal option,
  // where a missed one did.
  const bool shown = state.round.level > 0 || (!right && window.options.reveal);
  if (shown) show_where_it_stood(state.round, window);
  if (!question_left(state.round)) return Confirmed::look_over;
  if (!shown) {
    ask_next_question(state, window);
    return Confirmed::next_question;
  }
  window.after_next_input = [&state, &window] {
    hide_where_it_stood(window);
    ask_next_question(state, window);
  };
  return Confirmed::next_question;
}

bool answer_shown(const controls::MainWindow& window) {
  for (const controls::PictureBox& cell : window.cells)
    if (cell.mark() != controls::PictureBox::Mark::none && cell.visible()) return true;
  return false;
}

void abandon_turn(GameState& state) {
  end_turn(state, record::Outcome::abandoned, state.level.level, LevelChange::held);
}

}  // namespace quemira::game
