/*
 * Plays the sound through the platform only while the sound option is on.
 */
#include "game/sounds.h"

namespace quemira::game {

void ask_sound(const controls::MainWindow& window, core::Sound sound) {
  if (window.options.sound) core::platform().play_sound(sound);
}

}  // namespace quemira::game
