#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "controls/picture_box.h"
#include "core/byte_data.h"
#include "core/text.h"
#include "library/photo_thumbnails.h"

namespace quemira::library {

// How many files a board fill reads and decodes at once: one for each core.
unsigned core_count();

// Sets cell k's picture to the bytes of path k; an empty path, or a file
// that cannot be read, leaves its cell empty. Up to `at_once` files are read
// and decoded side by side on threads of their own while the calling thread
// handles window events; once all are ready the cells are set in cell order,
// together, and their bytes are given, cell by cell. When `given_up` says
// yes after events were handled (the window was closed, or another board
// was made), no cell is set and nothing is given. With a thumbnail cache,
// the pictures are the player's photos, drawn through it.
std::optional<std::vector<core::SharedBytes>> fill_board(
    std::deque<controls::PictureBox>& cells, const std::vector<core::Text>& paths,
    unsigned at_once, const std::function<bool()>& given_up,
    const std::optional<ThumbnailCache>& thumbnails = std::nullopt);

}  // namespace quemira::library
