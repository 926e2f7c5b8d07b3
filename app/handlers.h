#pragma once

#include "app/command_line.h"
#include "controls/main_window.h"
#include "game/game_state.h"

namespace quemira::app {

// Binds the game's handlers to the controls that trigger them, whatever
// triggers them: the mouse or a key. While a refresh runs, Start, the
// selectors and Confirm do nothing; a Refresh triggered meanwhile runs nested.
void bind_handlers(const Options& options, game::GameState& state, controls::MainWindow& window);

}  // namespace quemira::app
