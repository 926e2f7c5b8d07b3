#pragma once

#include "core/text.h"
#include "game/game_state.h"
#include "ui/main_window.h"

namespace quemira::library {

// Where the picture folders are unless the player names another place: 图片/
// beside the program.
core::Text picture_root_beside_program();

// The Refresh button's handler: drops any turn, picks a picture folder under
// picture_root at random and fills the board with its first sixteen images.
void refresh_from(const core::Text& picture_root, game::GameState& state, ui::MainWindow& window);

}  // namespace quemira::library
