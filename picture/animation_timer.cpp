/*
 * Keeps every live FramePlayer in one program-wide registry that holds a single pending wake-up on
 * the current timer, set for the earliest next_due_ among the players. Each player reckons its
 * frame with frame_at from the time since its start, so a late wake-up goes straight to the frame
 * due now. Until set_animation_timer installs another timer, the registry uses one whose clock
 * stays at 0 and which never calls back.
 */
#include "picture/animation_timer.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quemira::picture {

// Works within one loop of length ends.back(), then shifts the end it finds back into elapsed's
// own loop. With ends {100, 250, 400} and elapsed 930: into is 130, upper_bound gives index 1, and
// next_due is 800 + 250 = 1050.
FramePosition frame_at(std::span<const std::int64_t> ends, std::int64_t elapsed) {
  const std::int64_t into = elapsed % ends.back();
  const auto index = static_cast<std::size_t>(std::ranges::upper_bound(ends, into) - ends.begin());
  return {index, elapsed - into + ends[index]};
}

namespace {

class StillTimer : public AnimationTimer {
 public:
  std::int64_t now() const override { return 0; }
  void wake_at(std::int64_t, std::function<void()>) override {}
};

}  // namespace

// The players of the whole program and the wake-up call they share.
class PlayingAnimations {
 public:
  static PlayingAnimations& instance() {
    static PlayingAnimations playing;
    return playing;
  }

  AnimationTimer& timer() const { return *timer_; }

  // Clearing pending_ makes the next add set a wake-up on the new timer; players already running
  // are not rescheduled here.
  AnimationTimer& replace_timer(AnimationTimer& timer) {
    pending_.reset();
    return *std::exchange(timer_, &timer);
  }

  // The wake-up is only ever moved earlier, relying on the timer's wake_at replacing a pending
  // call.
  void add(FramePlayer& player) {
    players_.push_back(&player);
    if (!pending_ || player.next_due_ < *pending_) wake_at(player.next_due_);
  }

  // A call still pending stays: it finds nothing due and sets the next.
  void remove(FramePlayer& player) { std::erase(players_, &player); }

 private:
  void wake_at(std::int64_t due) {
    pending_ = due;
    timer_->wake_at(due, [this] { wake(); });
  }

  void wake() {
    pending_.reset();
    const std::int64_t now = timer_->now();
    // A player told of its new frame may stop players, its own too, or start
    // new ones, which are due later than now.
    const std::vector<FramePlayer*> players = players_;
    // Players removed by another's frame_changed are skipped, so they are never called; players
    // added meanwhile are not caught up but still count for the next wake-up.
    for (FramePlayer* player : players) {
      if (std::ranges::find(players_, player) != players_.end()) player->catch_up(now);
    }
    // With no players left, pending_ stays empty, so the next add sets a fresh wake-up.
    if (players_.empty()) return;
    const auto next = std::ranges::min_element(
        players_,
        [](const FramePlayer* a, const FramePlayer* b) { return a->next_due_ < b->next_due_; });
    wake_at((*next)->next_due_);
  }

  StillTimer still_;
  AnimationTimer* timer_ = &still_;
  std::vector<FramePlayer*> players_;
  std::optional<std::int64_t> pending_;
};

AnimationTimer& set_animation_timer(AnimationTimer& timer) {
  return PlayingAnimations::instance().replace_timer(timer);
}

FramePlayer::FramePlayer(std::span<const std::int64_t> ends, std::function<void()> frame_changed)
    : FramePlayer(ends, std::move(frame_changed), PlayingAnimations::instance().timer().now()) {}

FramePlayer::FramePlayer(std::span<const std::int64_t> ends, std::function<void()> frame_changed,
                         std::int64_t start)
    : ends_(ends), frame_changed_(std::move(frame_changed)), start_(start) {
  const FramePosition position =
      frame_at(ends_, PlayingAnimations::instance().timer().now() - start_);
  frame_ = position.index;
  next_due_ = start_ + position.next_due;
  PlayingAnimations::instance().add(*this);
}

FramePlayer::~FramePlayer() { PlayingAnimations::instance().remove(*this); }

// next_due_ moves on even when the frame stays, so a one-frame animation with ends {500} is woken
// every 500 ms without frame_changed being called.
void FramePlayer::catch_up(std::int64_t now) {
  if (now < next_due_) return;
  const FramePosition position = frame_at(ends_, now - start_);
  next_due_ = start_ + position.next_due;
  if (position.index == frame_) return;
  frame_ = position.index;
  frame_changed_();
}

}  // namespace quemira::picture
