#include "library/board_fill.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#include "controls/picture_box.h"
#include "core/file_read.h"
#include "picture/stretch.h"

namespace quemira::library {

namespace {

// What a file is decoded for: its cell's inner size, background and
// resampling, taken on the calling thread so that the other threads touch no
// cell.
struct Load {
  const core::Text& path;
  int width;
  int height;
  picture::Rgb background;
  picture::Resampling resampling;
};

}  // namespace

unsigned core_count() { return std::max(1u, std::thread::hardware_concurrency()); }

void fill_board(const game::GameState& state, unsigned at_once) {
  const std::int32_t filled = std::min(state.image_list.count(), state.cell_table.count());
  std::vector<Load> loads;
  for (std::int32_t k = 1; k <= filled; ++k) {
    const controls::PictureBox& cell = *state.cell_table.element(k);
    loads.push_back({state.image_list.element(k), cell.inner_width(), cell.inner_height(),
                     cell.background(), cell.resampling()});
  }

  // Reading and decoding are pure functions of the file and the cell, and
  // neither lets an exception out, so each thread takes the next file due
  // until none is left.
  std::vector<picture::PreparedPicture> prepared(loads.size());
  std::atomic<std::size_t> next{0};
  const auto prepare_due_files = [&] {
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      if (i >= loads.size()) return;
      const Load& load = loads[i];
      prepared[i] = picture::prepare_picture(core::read_whole_file(load.path), load.width,
                                             load.height, load.background, load.resampling);
    }
  };
  {
    // Joined at the end of this block, before the cells are set.
    std::vector<std::jthread> helpers;
    // A thread the system will not start leaves its share to the others.
    try {
      for (std::size_t i = 1; i < std::min<std::size_t>(at_once, loads.size()); ++i)
        helpers.emplace_back(prepare_due_files);
    } catch (const std::system_error&) {
    }
    prepare_due_files();
  }

  for (std::int32_t k = 1; k <= filled; ++k)
    state.cell_table.element(k)->set_picture(std::move(prepared[static_cast<std::size_t>(k - 1)]));
}

}  // namespace quemira::library
