/*
 * Builds one preparation order for each cell that has a non-empty path and hands them to the
 * side-thread preparer. On success, it collects the bytes of every cell's picture in cell order.
 */
#include "library/board_fill.h"

#include <algorithm>
#include <thread>

#include "controls/pictures_prepared_aside.h"
#include "core/file_read.h"

namespace quemira::library {

// hardware_concurrency may give 0 when the count is unknown, hence the floor of 1.
unsigned core_count() { return std::max(1u, std::thread::hardware_concurrency()); }

std::optional<std::vector<core::SharedBytes>> fill_board(
    std::deque<controls::PictureBox>& cells, const std::vector<core::Text>& paths,
    unsigned at_once, const std::function<bool()>& given_up,
    const std::optional<ThumbnailCache>& thumbnails) {
  std::vector<controls::PictureOrder> orders;
  // Cells past the end of paths, and paths past the last cell, get no order.
  for (std::size_t k = 0; k < cells.size() && k < paths.size(); ++k)
    if (!paths[k].empty())
      // The path is copied: the worker may outlive this call.
      orders.push_back({&cells[k],
                        [path = paths[k]] { return core::SharedBytes(core::read_whole_file(path)); },
                        photo_preparation(thumbnails, paths[k])});
  if (!controls::set_pictures_prepared_aside(orders, at_once, given_up)) return std::nullopt;
  std::vector<core::SharedBytes> stored;
  // One entry per cell, including cells that had no order.
  for (const controls::PictureBox& cell : cells) stored.push_back(cell.picture());
  return stored;
}

}  // namespace quemira::library
