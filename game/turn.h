#pragma once

#include <cstdint>

#include "controls/main_window.h"
#include "game/game_state.h"

// The handlers of a turn: Start, the row and column selectors, Confirm.
// Start ends the look time of the board, if one runs.
namespace quemira::game {

void start(GameState& state, controls::MainWindow& window);
void select_row(GameState& state, controls::MainWindow& window, std::int32_t row);
void select_column(GameState& state, controls::MainWindow& window, std::int32_t column);
// Judges the guess once: a Confirm with no guess waiting does nothing. On a
// board of a level, the answer moves the player's level. Once the result box
// has closed, the board comes back with the answer's cell framed and the cell
// guessed crossed: after every answer on a level's board, after a wrong one
// with the reveal option. A look with a question left asks it next, after
// the player's next key or click when the board came back.
enum class Confirmed { nothing, next_question, look_over };
Confirmed confirm(GameState& state, controls::MainWindow& window);

// Whether the board shows where the picture just answered stood.
bool answer_shown(const controls::MainWindow& window);

// Ends the turn in play, if any, as abandoned: a refresh or the closing of
// the window cut it short.
void abandon_turn(GameState& state);

}  // namespace quemira::game
