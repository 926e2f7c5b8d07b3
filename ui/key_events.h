#pragma once

#include <optional>

#include "controls/keys.h"
#include "controls/scale.h"

namespace quemira::ui {

// The game's key for the key event the toolkit is handling now, if it is one
// of the game's.
std::optional<controls::Key> game_key_of_event();

// The scale key the event is, in any window of the game that grows.
std::optional<controls::ScaleKey> scale_key_of_event();

// F11, which toggles fullscreen.
bool fullscreen_key_of_event();

}  // namespace quemira::ui
