#include "game/game_state.h"

#include "core/translation.h"

namespace quemira::game {

core::Text cell_name(std::int32_t cell) {
  const char row = static_cast<char>('A' + (cell - 1) / 4);
  const char column = static_cast<char>('1' + (cell - 1) % 4);
  return {row, column};
}

core::Text running_caption(const GameState& state) {
  return core::translated(u8"Quemira（猜图次数：%d  猜对：%d  猜错：%d）", state.guess_count,
                          state.right_count, state.wrong_count);
}

void update_running_caption(const GameState& state, controls::MainWindow& window) {
  window.set_caption(running_caption(state));
}

void window_created(GameState& state, controls::MainWindow& window) {
  state.guess_count = 0;
  state.right_count = 0;
  state.wrong_count = 0;
  update_running_caption(state, window);
  for (controls::PictureBox& cell : window.cells) state.cell_table.append(&cell);
}

}  // namespace quemira::game
