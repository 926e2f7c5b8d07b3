#pragma once

#include "controls/main_window.h"
#include "core/platform.h"

namespace quemira::game {

// Asks for the sound of a moment of play, while the player has sound on.
void ask_sound(const controls::MainWindow& window, core::Sound sound);

}  // namespace quemira::game
