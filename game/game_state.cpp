/*
 * Picks the next board from the options or the player's level, builds the window caption from the
 * turn counts, and zeroes those counts when the window is created.
 */
#include "game/game_state.h"

#include "core/translation.h"

namespace quemira::game {

Level next_board(const GameState& state, const settings::Options& options) {
  // level_at clamps the level number, so the board asked always comes from the ladder.
  if (options.levels) return level_at(state.level.level);
  return {options.board, 1, options.look_seconds};
}

core::Text running_caption(const GameState& state) {
  return core::translated(u8"Quemira（猜图次数：%d  猜对：%d  猜错：%d）", state.guess_count,
                          state.right_count, state.wrong_count);
}

void update_running_caption(const GameState& state, controls::MainWindow& window) {
  window.set_caption(running_caption(state));
}

void window_created(GameState& state, controls::MainWindow& window) {
  // The counts are zeroed before the caption is written, so the first caption shows all zeros.
  state.guess_count = 0;
  state.right_count = 0;
  state.wrong_count = 0;
  update_running_caption(state, window);
}

}  // namespace quemira::game
