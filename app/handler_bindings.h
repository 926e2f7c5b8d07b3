#pragma once

#include <optional>
#include <string>

#include "controls/main_window.h"
#include "game/game_state.h"
#include "library/picture_root.h"

namespace quemira::app {

// Binds each control's event to the handler that serves it; every input that
// plays, the mouse or a key, goes through these same callbacks. While a
// refresh runs, Start, the selectors and Confirm do nothing; a Refresh
// triggered meanwhile runs nested. A board filled starts its look time, and
// with quick rounds the last guess of a look leads to the next refresh. The root
// lives with the caller,
// where the refresh reads it and a folder the player names in the window
// replaces it; that folder is remembered in the settings file, when there is
// one, and so is every change of the options.
void bind_handlers(library::PictureRoot& root, const std::optional<std::string>& settings,
                   game::GameState& state, controls::MainWindow& window);

}  // namespace quemira::app
