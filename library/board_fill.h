#pragma once

#include <functional>
#include <optional>

#include "game/game_state.h"
#include "library/photo_thumbnails.h"

namespace quemira::library {

// How many files a board fill reads and decodes at once: one for each core.
unsigned core_count();

// Sets cell k's picture to the bytes of image path k, for k from 1 to the
// smaller of the path and cell counts; a file that cannot be read leaves its
// own cell empty and paths after the last cell are never read. Up to
// `at_once` files are read and decoded side by side on threads of their own
// while the calling thread handles window events; once all are ready the
// cells are set in cell order, together. When `given_up` says yes after
// events were handled (the window was closed), no cell is set. With a
// thumbnail cache, the pictures are the player's photos, drawn through it.
void fill_board(const game::GameState& state, unsigned at_once,
                const std::function<bool()>& given_up,
                const std::optional<ThumbnailCache>& thumbnails = std::nullopt);

}  // namespace quemira::library
