#pragma once

#include "controls/main_window.h"
#include "core/text.h"
#include "game/game_state.h"

namespace quemira::library {

// Where the picture folders are unless the player names another place: 图片/
// beside the program.
core::Text picture_root_beside_program();

// The Refresh button's handler: drops any turn, picks a picture folder under
// picture_root at random and fills the board with its first sixteen images.
void refresh_from(const core::Text& picture_root, game::GameState& state,
                  controls::MainWindow& window);

}  // namespace quemira::library
