#include "library/board_fill.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "controls/pictures_prepared_aside.h"
#include "core/file_read.h"

namespace quemira::library {

unsigned core_count() { return std::max(1u, std::thread::hardware_concurrency()); }

void fill_board(const game::GameState& state, unsigned at_once,
                const std::function<bool()>& given_up,
                const std::optional<ThumbnailCache>& thumbnails) {
  const std::int32_t filled = std::min(state.image_list.count(), state.cell_table.count());
  std::vector<controls::PictureOrder> orders;
  for (std::int32_t k = 1; k <= filled; ++k)
    // The path is copied: a refresh run among the events handled meanwhile
    // replaces the image list.
    orders.push_back({state.cell_table.element(k),
                      [path = state.image_list.element(k)] {
                        return core::SharedBytes(core::read_whole_file(path));
                      },
                      photo_preparation(thumbnails, state.image_list.element(k))});
  controls::set_pictures_prepared_aside(orders, at_once, given_up);
}

}  // namespace quemira::library
