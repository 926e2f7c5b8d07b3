#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "picture/animation_timer.h"

namespace quemira::picture {

// An animation timer whose time moves only when told: the picture renderer
// shows a GIF at a chosen moment with it, and tests time frames. While the
// clock exists it is the animations' timer, so it must outlive the picture
// boxes that play under it.
class ManualAnimationClock : public AnimationTimer {
 public:
  ManualAnimationClock();
  ~ManualAnimationClock() override;
  ManualAnimationClock(const ManualAnimationClock&) = delete;
  ManualAnimationClock& operator=(const ManualAnimationClock&) = delete;

  // Moves time on, making every wake-up call on the way at the moment it
  // falls due, including calls that those calls ask for.
  void advance(int milliseconds);
  // Moves time on at once, as a program kept busy that long would see it,
  // and then makes the call that fell due meanwhile, late.
  void stall(int milliseconds);

  std::int64_t now() const override { return now_; }
  void wake_at(std::int64_t due, std::function<void()> callback) override;

  // The shortest wait any wake-up call has asked for, from the moment it was
  // asked: zero or less would mean a call due at once.
  std::int64_t shortest_wait() const { return shortest_wait_; }
  // Whether a wake-up call waits to be made.
  bool wake_up_pending() const { return pending_.has_value(); }

 private:
  struct Pending {
    std::int64_t due;
    std::function<void()> callback;
  };

  void call_pending();

  std::int64_t now_ = 0;
  std::optional<Pending> pending_;
  std::int64_t shortest_wait_ = std::numeric_limits<std::int64_t>::max();
  AnimationTimer& replaced_;
};

}  // namespace quemira::picture
