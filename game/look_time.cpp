#include "game/look_time.h"

#include "core/platform.h"
#include "core/translation.h"
#include "game/sounds.h"

namespace quemira::game {

namespace {

void show_seconds_left(controls::MainWindow& window, std::int32_t seconds) {
  window.countdown.set_caption(core::translated(u8"%d 秒后开始", seconds));
}

// One second of the look time numbered `run`; a look time stopped or started
// over since has another number, and its seconds still due do nothing.
void count_down(GameState& state, controls::MainWindow& window, std::uint32_t run,
                std::int32_t seconds_left) {
  core::platform().run_later(1000, [&state, &window, run, seconds_left] {
    if (state.look_time_run != run || window.closed()) return;
    if (seconds_left > 1) {
      show_seconds_left(window, seconds_left - 1);
      count_down(state, window, run, seconds_left - 1);
      return;
    }
    stop_look_time(state, window);
    ask_sound(window, core::Sound::look_time_over);
    if (window.start_button.visible() && window.start_button.clicked) window.start_button.clicked();
  });
}

}  // namespace

void start_look_time(GameState& state, controls::MainWindow& window) {
  stop_look_time(state, window);
  const std::int32_t seconds = next_board(state, window.options).look_seconds;
  if (seconds == 0) return;
  show_seconds_left(window, seconds);
  window.countdown.show();
  count_down(state, window, state.look_time_run, seconds);
}

void stop_look_time(GameState& state, controls::MainWindow& window) {
  ++state.look_time_run;
  window.countdown.hide();
}

}  // namespace quemira::game
