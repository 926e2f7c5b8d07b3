#pragma once

#include "controls/main_window.h"
#include "game/game_state.h"
#include "library/picture_root.h"

namespace quemira::library {

// The Refresh button's handler: drops any turn, picks one of the root's
// picture folders at random and fills the board with its first sixteen
// images; under a root the player named, a folder with more gives sixteen
// drawn from all of them.
void refresh_from(const PictureRoot& root, game::GameState& state, controls::MainWindow& window);

}  // namespace quemira::library
