/*
 * Holds the process's one Platform table. Its defaults do nothing visible: there is no box, no
 * sound and no cursor, and work asked for later is dropped. Ticks come from play_clock, and the
 * wall clock from the system clock in milliseconds.
 */
#include "core/platform.h"

#include <chrono>

#include "core/play_clock.h"

namespace quemira::core {

namespace {

std::int64_t system_clock_milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Platform& platform() {
  // Built on the first call. Later calls return the same table, so whatever is set in it is seen
  // by every caller.
  static Platform current{
      .message_box = [](const Text&, const Text&, BoxIcon) {},
      .tick_count = [] { return play_clock().now(); },
      .wall_clock_ms = system_clock_milliseconds,
      .process_pending_events = [] {},
      .show_wait_cursor = [](bool) {},
      // With no event loop, nothing comes due.
      .run_later = [](std::uint32_t, std::function<void()>) {},
      .play_sound = [](Sound) {},
  };
  return current;
}

// Calls whatever the table holds at the time of the call.
void process_pending_events() { platform().process_pending_events(); }

}  // namespace quemira::core
