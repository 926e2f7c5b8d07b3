/*
 * Play time is the wrapped clock less an offset. The first pause freezes it, the last resume works
 * out the offset again, and unsigned subtraction keeps both right across 2^32.
 */
#include "core/play_clock.h"

#include <chrono>
#include <utility>

namespace quemira::core {

PlayClock::PlayClock(std::function<std::uint32_t()> clock) : clock_(std::move(clock)) {}

std::uint32_t PlayClock::now() const { return paused() ? stood_at_ : clock_() - behind_; }

void PlayClock::pause() {
  if (pauses_++ == 0) stood_at_ = clock_() - behind_;
}

void PlayClock::resume() {
  // An unmatched resume is ignored, so pauses_ never drops below zero.
  if (pauses_ == 0) return;
  if (--pauses_ == 0) behind_ = clock_() - stood_at_;
}

PlayClock& play_clock() {
  static PlayClock clock([] {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  });
  return clock;
}

}  // namespace quemira::core
