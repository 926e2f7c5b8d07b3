#pragma once

#include <cstdint>
#include <functional>

namespace quemira::core {

// The time of play: milliseconds of a clock that stands still while any
// dialog of the game is open, so that a look time counts down, and a turn's
// times are measured, only while the board or the question is in sight.
// Wraps at 2^32 as the clock under it does.
class PlayClock {
 public:
  explicit PlayClock(std::function<std::uint32_t()> clock);

  std::uint32_t now() const;
  bool paused() const { return pauses_ > 0; }

  // Dialogs open over dialogs: the clock goes on once the last has closed.
  void pause();
  void resume();

 private:
  std::function<std::uint32_t()> clock_;
  // The clock's time less the time of play.
  std::uint32_t behind_ = 0;
  std::uint32_t stood_at_ = 0;
  int pauses_ = 0;
};

// The program's time of play, over the system's monotonic clock.
PlayClock& play_clock();

// Holds the time of play while a dialog of the game is open.
class DialogOpen {
 public:
  DialogOpen() { play_clock().pause(); }
  ~DialogOpen() { play_clock().resume(); }
  DialogOpen(const DialogOpen&) = delete;
  DialogOpen& operator=(const DialogOpen&) = delete;
};

}  // namespace quemira::core
