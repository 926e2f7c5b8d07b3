#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace quemira::picture {

// Where an animation stands `elapsed` milliseconds after it started: the
// frame on show and the moment, counted from the start too, at which the next
// one is due. ends[i] is when frame i gives way within a loop; ends rise
// strictly from above 0, and the loop repeats without end.
struct FramePosition {
  std::size_t index;
  std::int64_t next_due;
};
FramePosition frame_at(std::span<const std::int64_t> ends, std::int64_t elapsed);

// The clock and the one wake-up call that drive every running animation.
class AnimationTimer {
 public:
  virtual ~AnimationTimer() = default;
  // Milliseconds on a clock that never goes back.
  virtual std::int64_t now() const = 0;
  // Calls back once the clock reaches due, which lies ahead of now; replaces
  // a call still pending.
  virtual void wake_at(std::int64_t due, std::function<void()> callback) = 0;
};

// The toolkit installs its timer at start-up. Until then time stands still,
// so an animation holds its first frame. Gives back the timer it replaces.
AnimationTimer& set_animation_timer(AnimationTimer& timer);

// One running animation. Every player on the board shares the one wake-up
// call, set for the earliest frame due among them, and each frame is
// reckoned from the animation's start: when the program falls behind, the
// frames that fell due meanwhile are passed over for the one due now, and
// the next call is always set ahead of the present.
class FramePlayer {
 public:
  // Starts now, on frame 0; frame_changed is told whenever another frame
  // comes on. ends must outlive the player.
  FramePlayer(std::span<const std::int64_t> ends, std::function<void()> frame_changed);
  // Goes on from the moment an earlier player started, on the frame due now:
  // the same animation at another size keeps its place in time.
  FramePlayer(std::span<const std::int64_t> ends, std::function<void()> frame_changed,
              std::int64_t start);
  ~FramePlayer();
  FramePlayer(const FramePlayer&) = delete;
  FramePlayer& operator=(const FramePlayer&) = delete;

  std::size_t frame() const { return frame_; }
  std::int64_t start() const { return start_; }

 private:
  friend class PlayingAnimations;
  void catch_up(std::int64_t now);

  std::span<const std::int64_t> ends_;
  std::function<void()> frame_changed_;
  std::int64_t start_;
  std::int64_t next_due_;
  std::size_t frame_ = 0;
};

}  // namespace quemira::picture
