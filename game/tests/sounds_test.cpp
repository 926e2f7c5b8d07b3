/*
 * Checks which sounds a round asks the platform for. The helper plays one right turn and one wrong
 * turn, then lets a three-second look time run out. play_sound records into a vector, message
 * boxes do nothing, and run_later queues callbacks that are then drained. The test expects right,
 * wrong and look_time_over with sound on, and nothing with sound off.
 */
#include "game/sounds.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/random.h"
#include "game/look_time.h"
#include "game/turn.h"

namespace quemira::game {
namespace {

// A turn played right, one played wrong, and a look time run out, with the
// sounds the game asks for recorded instead of played.
std::vector<core::Sound> sounds_of_a_round(bool sound_on) {
  const core::Platform saved = core::platform();
  std::vector<core::Sound> asked;
  std::deque<std::function<void()>> due;
  core::platform().play_sound = [&](core::Sound sound) { asked.push_back(sound); };
  core::platform().message_box = [](const core::Text&, const core::Text&, core::BoxIcon) {};
  core::platform().run_later = [&](std::uint32_t, std::function<void()> later) {
    due.push_back(std::move(later));
  };
  // A fresh generator makes the drawn cells the same on every call.
  core::random_generator() = core::RandomGenerator{};
  controls::MainWindow window;
  GameState state;
  window_created(state, window);
  window.options.sound = sound_on;
  window.start_button.clicked = [&] { start(state, window); };
  // Distinct bytes in every cell make the answer the drawn cell itself.
  for (std::size_t k = 0; k < window.cells.size(); ++k) {
    const std::string picture = "picture " + std::to_string(k);
    state.round.cells.push_back({"", core::ByteData(picture.begin(), picture.end())});
  }
  for (const bool right : {true, false}) {
    window.start_button.show();
    start(state, window);
    // The cell after the answer, wrapping 16 to 1. For example, answer 10 gives 11, which is row
    // (10)/4+1 = 3 and column 10%4+1 = 3.
    const std::int32_t guessed = right ? state.round.answer_cell : state.round.answer_cell % 16 + 1;
    select_row(state, window, (guessed - 1) / 4 + 1);
    select_column(state, window, (guessed - 1) % 4 + 1);
    confirm(state, window);
  }
  window.options.look_seconds = 3;
  window.start_button.show();
  start_look_time(state, window);
  // Draining includes any seconds the callbacks themselves schedule, until the countdown ends.
  while (!due.empty()) {
    const std::function<void()> next = std::move(due.front());
    due.pop_front();
    next();
  }
  core::platform() = saved;
  return asked;
}

TEST(Sounds, RightWrongAndTheEndOfTheLookTimeAreAskedForOnlyWithSoundOn) {
  EXPECT_EQ(sounds_of_a_round(true),
            (std::vector<core::Sound>{core::Sound::right, core::Sound::wrong,
                                      core::Sound::look_time_over}));
  EXPECT_TRUE(sounds_of_a_round(false).empty());
}

}  // namespace
}  // namespace quemira::game
