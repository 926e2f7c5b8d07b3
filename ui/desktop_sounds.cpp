#include "ui/desktop_sounds.h"

#include <alsa/asoundlib.h>
#include <canberra.h>
#include <dlfcn.h>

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

// The sound libraries are loaded by the player thread at the first sound, not
// with the program: most games never play one, and loading them and what
// they need would delay the first window.
template <typename Function>
Function* function_in(void* library, const char* name) {
  return library != nullptr ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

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
  // Opened once and kept to the end of the program, as a library with
  // threads of its own cannot be unloaded safely.
  void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  void* const canberra = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
  if (auto* set_error_handler =
          function_in<decltype(snd_lib_error_set_handler)>(alsa, "snd_lib_error_set_handler"))
    set_error_handler(say_nothing);
  auto* const create = function_in<decltype(ca_context_create)>(canberra, "ca_context_create");
  auto* const play = function_in<decltype(ca_context_play)>(canberra, "ca_context_play");
  auto* const destroy = function_in<decltype(ca_context_destroy)>(canberra, "ca_context_destroy");
  ca_context* context = nullptr;
  if (create == nullptr || play == nullptr || destroy == nullptr || create(&context) != CA_SUCCESS)
    context = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (ending_) break;
    const core::Sound sound = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    // Playing is asynchronous: this returns once the sound has begun. A
    // failure (no device, no server, no such sound in the theme) is silence.
    if (context != nullptr) play(context, 0, CA_PROP_EVENT_ID, event_id(sound), nullptr);
    lock.lock();
  }
  lock.unlock();
  if (context != nullptr) destroy(context);
}

}  // namespace quemira::ui
