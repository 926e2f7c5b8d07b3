#include "ui/toolkit_pictures.h"

#include <FL/Fl.H>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "picture/animation_timer.h"

namespace quemira::ui {

namespace {

// NOTE: the toolkit's own timeouts are not used. One added from inside
// another is measured from when that one was due, so once the program falls
// behind, the next comes due at once, and the next, and the event loop never
// gets to draw or read input. A timer descriptor with an absolute deadline
// knows nothing of lateness; the event loop watches it beside the display
// connection, so its calls run on the user-interface thread, between events.
class ToolkitAnimationTimer : public picture::AnimationTimer {
 public:
  ToolkitAnimationTimer()
      : descriptor_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    // Without a descriptor animations hold their first frame.
    if (descriptor_ >= 0) Fl::add_fd(descriptor_, FL_READ, &fire, this);
  }

  std::int64_t now() const override {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return std::int64_t{time.tv_sec} * 1000 + time.tv_nsec / 1000000;
  }

  void wake_at(std::int64_t due, std::function<void()> callback) override {
    if (descriptor_ < 0) return;
    callback_ = std::move(callback);
    itimerspec deadline{};
    deadline.it_value.tv_sec = static_cast<time_t>(due / 1000);
    deadline.it_value.tv_nsec = static_cast<long>(due % 1000 * 1000000);
    timerfd_settime(descriptor_, TFD_TIMER_ABSTIME, &deadline, nullptr);
  }

 private:
  static void fire(int descriptor, void* timer) {
    std::uint64_t expirations = 0;
    if (read(descriptor, &expirations, sizeof expirations) != sizeof expirations) return;
    // The callback usually sets the next call, which replaces callback_.
    auto callback = std::move(static_cast<ToolkitAnimationTimer*>(timer)->callback_);
    if (callback) callback();
  }

  int descriptor_;
  std::function<void()> callback_;
};

}  // namespace

picture::Resampling use_toolkit_for_pictures() {
  // Lives as long as the program: animations may run until the very end.
  static ToolkitAnimationTimer timer;
  picture::set_animation_timer(timer);
  // The toolkit picks a visual of eight bits a channel only where the screen
  // has more than 16 bits a pixel.
  return Fl::visual(FL_RGB8) ? picture::Resampling::smooth : picture::Resampling::plain;
}

}  // namespace quemira::ui
