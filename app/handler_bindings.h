#pragma once

#include "app/command_line.h"
#include "controls/main_window.h"
#include "game/game_state.h"

namespace quemira::app {

// Binds each control's event to the handler that serves it; every input that
// plays goes through these same callbacks.
void bind_handlers(const Options& options, game::GameState& state, controls::MainWindow& window);

}  // namespace quemira::app
