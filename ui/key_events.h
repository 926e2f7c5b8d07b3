#pragma once

#include <optional>

#include "controls/keys.h"

namespace quemira::ui {

// The game's key for the key event the toolkit is handling now, if it is one
// of the game's.
std::optional<controls::Key> game_key_of_event();

}  // namespace quemira::ui
