#pragma once

#include "controls/controls.h"
#include "controls/main_window.h"
#include "game/game_state.h"

// The handlers of a turn: Start, the row and column selectors, Confirm.
// Start ends the look time of the board, if one runs.
namespace quemira::game {

void start(GameState& state, controls::MainWindow& window);
void select_row(controls::MainWindow& window, const controls::Label& selector);
void select_column(controls::MainWindow& window, const controls::Label& selector);
// With the reveal option on, a wrong guess brings the board back once its
// result box has closed, the answer's cell marked.
void confirm(GameState& state, controls::MainWindow& window);

// Whether the board shows where the picture just missed stood.
bool answer_shown(const controls::MainWindow& window);

// Ends the turn in play, if any, as abandoned: a refresh or the closing of
// the window cut it short.
void abandon_turn(GameState& state, const controls::MainWindow& window);

}  // namespace quemira::game
