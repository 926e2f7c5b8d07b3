#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/platform.h"

namespace quemira::ui {

// The sounds of the desktop's sound theme, played through libcanberra:
// right is "complete", wrong "dialog-warning" and the end of the look time
// "message". A thread of their own opens the sound context at the first
// sound asked and plays them, so that a sound server that is slow to answer
// never holds the event loop; with no sound device or server the game is
// silent and says nothing.
class DesktopSounds {
 public:
  DesktopSounds() = default;
  ~DesktopSounds();
  DesktopSounds(const DesktopSounds&) = delete;
  DesktopSounds& operator=(const DesktopSounds&) = delete;

  // Returns at once.
  void play(core::Sound sound);

 private:
  void play_asked();

  std::mutex mutex_;
  std::condition_variable asked_;
  std::deque<core::Sound> waiting_;
  bool ending_ = false;
  std::thread player_;
};

}  // namespace quemira::ui
