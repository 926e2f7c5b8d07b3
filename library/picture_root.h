#pragma once

#include <functional>
#include <optional>

#include "controls/main_window.h"
#include "core/list.h"
#include "core/text.h"
#include "game/game_state.h"

namespace quemira::library {

// Where a refresh looks for picture folders, and who chose that place.
struct PictureRoot {
  enum class ChosenBy {
    // 图片/ beside the program: every folder under it is a picture folder,
    // and the board shows a folder's first sixteen pictures.
    program,
    // A folder the player named (on the command line, in the window or
    // remembered from an earlier run): when it holds pictures itself it is
    // the one picture folder, and a picture folder with more pictures than
    // the board has cells gives a random draw of them.
    player,
  };

  core::Text path;  // ends with "/"
  ChosenBy chosen_by;
};

PictureRoot root_beside_program();
PictureRoot root_named_by_player(const core::Text& folder);

// Whether a refresh under the folder, named by the player, would find any
// picture: one of its own, or one anywhere in the tree of a folder directly
// under it. The search ends at the first. `carry_on` is asked after every
// folder read (to handle events meanwhile); once it says no, the answer is
// nothing.
std::optional<bool> offers_pictures(const core::Text& folder,
                                    const std::function<bool()>& carry_on);

// Makes the folder the player named the root from now on. The folders listed
// under the old root are no candidates any more: the next refresh draws from
// the new root alone.
void move_root(PictureRoot& root, const core::Text& folder, game::GameState& state);

// The picture folders of the root, as full paths without a "/" at the end:
// the folder itself for a folder the player named that holds picture files
// directly, else every folder directly under it (see list_picture_folders,
// which also gives nothing when the window was closed meanwhile).
std::optional<core::List<core::Text>> picture_folders(const PictureRoot& root,
                                                      const controls::MainWindow& window);

}  // namespace quemira::library
