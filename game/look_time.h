#pragma once

#include "controls/main_window.h"
#include "game/game_state.h"

// The time to look at a new board before its turn starts by itself.
namespace quemira::game {

// Shows the seconds left of the look time the board asks, counting down
// once a second; at zero the turn starts as a click on Start would start it.
// Starts over when it is already running. Nothing when the option is off.
void start_look_time(GameState& state, controls::MainWindow& window);

// Ends a look time, if one runs, without starting the turn.
void stop_look_time(GameState& state, controls::MainWindow& window);

}  // namespace quemira::game
