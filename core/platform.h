#pragma once

#include <cstdint>
#include <functional>

#include "core/text.h"

namespace quemira::core {

enum class BoxIcon { none, stop };

// The moments of play that a sound marks.
enum class Sound { right, wrong, look_time_over };

// What the game needs from the desktop, behind replaceable functions so that
// handlers run headless and deterministically in tests. The program installs
// the toolkit's versions at start-up.
struct Platform {
  // A modal box with one OK button; returns when the player has closed it.
  std::function<void(const Text& title, const Text& text, BoxIcon icon)> message_box;
  // Milliseconds of play since some fixed point, wrapping at 2^32: the
  // clock stands still while a dialog of the game is open.
  std::function<std::uint32_t()> tick_count;
  // Milliseconds since 1970-01-01 00:00 UTC, as the system clock says.
  std::function<std::int64_t()> wall_clock_ms;
  // Dispatches every window event already queued, then returns.
  std::function<void()> process_pending_events;
  // Shows the wait cursor over the program's windows while busy is true.
  std::function<void(bool busy)> show_wait_cursor;
  // Runs `due` once, from the event loop, after about that many
  // milliseconds of play.
  std::function<void(std::uint32_t milliseconds, std::function<void()> due)> run_later;
  // Plays the desktop's sound for the moment, and returns at once.
  std::function<void(Sound sound)> play_sound;
};

Platform& platform();

void process_pending_events();

}  // namespace quemira::core
