/*
 * Lets time be moved by hand for animations: construction puts this clock in place as the
 * animation timer and keeps the one it replaced, and destruction puts that one back. Only one
 * wake-up call waits at a time, and a new wake_at replaces any earlier one.
 */
#include "picture/manual_animation_clock.h"

#include <algorithm>
#include <utility>

namespace quemira::picture {

ManualAnimationClock::ManualAnimationClock() : replaced_(set_animation_timer(*this)) {}

ManualAnimationClock::~ManualAnimationClock() { set_animation_timer(replaced_); }

void ManualAnimationClock::advance(int milliseconds) {
  const std::int64_t until = now_ + milliseconds;
  while (pending_ && pending_->due <= until) {
    // The max keeps time from running back when a call was asked for at a moment already past.
    now_ = std::max(now_, pending_->due);
    call_pending();
    // A call asked for at once would come round for ever; shortest_wait()
    // tells of it.
    if (pending_ && pending_->due <= now_) break;
  }
  now_ = until;
}

void ManualAnimationClock::stall(int milliseconds) {
  now_ += milliseconds;
  if (pending_ && pending_->due <= now_) call_pending();
}

void ManualAnimationClock::wake_at(std::int64_t due, std::function<void()> callback) {
  shortest_wait_ = std::min(shortest_wait_, due - now_);
  pending_ = Pending{due, std::move(callback)};
}

void ManualAnimationClock::call_pending() {
  // The call is taken out and cleared before it runs, so a wake_at made from inside it sets a
  // fresh pending call that is not then erased.
  std::function<void()> callback = std::move(pending_->callback);
  pending_.reset();
  callback();
}

}  // namespace quemira::picture
