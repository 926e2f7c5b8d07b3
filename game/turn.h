#pragma once

#include "controls/controls.h"
#include "controls/main_window.h"
#include "game/game_state.h"

// The handlers of a turn: Start, the row and column selectors, Confirm.
namespace quemira::game {

void start(GameState& state, controls::MainWindow& window);
void select_row(controls::MainWindow& window, const controls::Label& selector);
void select_column(controls::MainWindow& window, const controls::Label& selector);
void confirm(GameState& state, controls::MainWindow& window);

// Ends the turn in play, if any, as abandoned: a refresh or the closing of
// the window cut it short.
void abandon_turn(GameState& state, const controls::MainWindow& window);

}  // namespace quemira::game
