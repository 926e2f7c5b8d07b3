#include "ui/desktop_sounds.h"

#include <alsa/asoundlib.h>
#include <canberra.h>

#include <system_error>

namespace quemira::ui {

namespace {

// Names of the freedesktop sound naming list, which every sound theme
// follows.
const char* event_id(core::Sound sound) {
  switch (sound) {
    case core::Sound::right:
      return "complete";
    case core::Sound::wrong:
      return "dialog-warning";
    case core::Sound::look_time_over:
      return "message";
  }
  return "message";
}

// ALSA tells every failure on standard error, such as a machine with no
// sound card; the game says nothing of a sound it cannot play.
void say_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

DesktopSounds::~DesktopSounds() {
  {
    const std::scoped_lock lock(mutex_);
    ending_ = true;
  }
  asked_.notify_one();
  if (player_.joinable()) player_.join();
}

void DesktopSounds::play(core::Sound sound) {
  const std::scoped_lock lock(mutex_);
  if (!player_.joinable()) {
    // A thread the system will not start means silence, as no sound card
    // does.
    try {
      player_ = std::thread([this] { play_asked(); });
    } catch (const std::system_error&) {
      return;
    }
  }
  waiting_.push_back(sound);
  asked_.notify_one();
}

void DesktopSounds::play_asked() {
  snd_lib_error_set_handler(say_nothing);
  ca_context* context = nullptr;
  if (ca_context_create(&context) != CA_SUCCESS) context = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (ending_) break;
    const core::Sound sound = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    // Playing is asynchronous: this returns once the sound has begun. A
    // failure (no device, no server, no such sound in the theme) is silence.
    if (context != nullptr)
      ca_context_play(context, 0, CA_PROP_EVENT_ID, event_id(sound), nullptr);
    lock.lock();
  }
  lock.unlock();
  if (context != nullptr) ca_context_destroy(context);
}

}  // namespace quemira::ui
