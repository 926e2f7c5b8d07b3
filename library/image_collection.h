#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include "core/list.h"
#include "core/text.h"

namespace quemira::library {

// The names of picture files, in the order the board takes them; letter case
// is ignored.
inline constexpr std::array<std::string_view, 5> image_patterns{"*.jpg", "*.bmp", "*.png", "*.jpeg",
                                                                "*.gif"};

// The first `wanted` image files of a picture folder's tree, as full paths in
// the order the board takes them: every "*.jpg" of the whole tree, then every
// "*.bmp", "*.png", "*.jpeg" and "*.gif" (letter case ignored). Within one
// pattern a folder's own files come before its subfolders, each subfolder
// with its whole subtree, all in the file system's order. Subfolders whose
// names begin with a dot are not entered, the folder itself is whatever its
// name; a folder whose name looks like an image is entered, not collected.
//
// The tree is read once, and no further than needed: it stops as soon as
// `wanted` "*.jpg" files are known, since nothing after them can reach the
// board. A link that leads back to a folder on the way down is not followed,
// so a looping tree still ends. The empty text names no folder and gives
// nothing.
// Wanted by a draw from the whole tree: nothing stops the walk early.
inline constexpr std::int32_t every_image = std::numeric_limits<std::int32_t>::max();

core::List<core::Text> collect_images(const core::Text& folder, std::int32_t wanted);

// Whether collect_images would find any image in the folder's tree; the walk
// ends at the first. `carry_on` is asked after each folder read (to handle
// events while a large tree is walked): once it says no, the answer is
// nothing.
std::optional<bool> holds_images(const core::Text& folder, const std::function<bool()>& carry_on);

}  // namespace quemira::library
