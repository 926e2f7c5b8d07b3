#pragma once

#include "controls/main_window.h"
#include "game/game_state.h"
#include "library/picture_root.h"

namespace quemira::library {

// The Refresh button's handler: drops any turn, picks one of the root's
// picture folders at random, makes the board the options ask for and fills
// it: the program's own pictures on the board of four by four with the
// folder's first sixteen images, anything else with pictures drawn from the
// whole folder into random cells.
void refresh_from(const PictureRoot& root, game::GameState& state, controls::MainWindow& window);

}  // namespace quemira::library
