#include "library/refresh.h"

#include "core/platform.h"
#include "game/turn.h"
#include "library/board_fill.h"
#include "library/image_collection.h"
#include "library/line_choice.h"
#include "library/picture_draw.h"

namespace quemira::library {

namespace {

// A refresh of a large picture library takes a while, so it shows that it is
// busy. Events are still handled while the folders are listed and while the
// board's pictures are decoded: the window repaints and can be closed
// meanwhile.
class WaitCursor {
 public:
  WaitCursor() { core::platform().show_wait_cursor(true); }
  ~WaitCursor() { core::platform().show_wait_cursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void reset_question_view(controls::MainWindow& window) {
  for (controls::Label& letter : window.row_selectors) letter.hide();
  for (controls::Label& digit : window.column_selectors) digit.hide();
  window.prompt.hide();
  window.start_button.show();
  window.confirm_button.hide();
  window.guess.hide();
  window.guess.set_text("");
  window.target.hide();
}

void reset_board(controls::MainWindow& window) {
  for (controls::PictureBox& cell : window.cells) cell.set_picture(core::SharedBytes());
  for (controls::PictureBox& cell : window.cells) cell.set_marked(false);
  for (controls::PictureBox& cell : window.cells) cell.show();
  window.column_header.show();
  window.row_header.show();
}

// Sixteen of a larger folder, each as likely as another, or with missed
// pictures back, each by how it went before.
core::List<core::Text> drawn_for_board(const core::List<core::Text>& images, std::int32_t cells,
                                       const game::GameState& state,
                                       const controls::Options& options) {
  if (!options.missed_back || !state.picture_history || images.count() <= cells)
    return draw_pictures(images, cells);
  std::vector<core::Text> pictures;
  for (std::int32_t i = 1; i <= images.count(); ++i) pictures.push_back(images.element(i));
  std::vector<std::int32_t> weights;
  for (const std::vector<bool>& recent : state.picture_history(pictures))
    weights.push_back(game::draw_weight(recent));
  weights.resize(pictures.size(), game::draw_weight({}));
  return draw_pictures(images, cells, std::move(weights));
}

}  // namespace

void refresh_from(const PictureRoot& root, game::GameState& state, controls::MainWindow& window) {
  const WaitCursor busy;
  game::abandon_turn(state, window);
  reset_question_view(window);
  const core::Text listed_root = root.path;
  std::optional<core::List<core::Text>> folders = picture_folders(root, window);
  // An event handled during the listing closed the window: nothing of it is
  // ours to touch any more. Or the player named another root meanwhile, and
  // its own refresh has filled the board: these folders are no candidates.
  if (!folders || root.path != listed_root) return;
  state.folder_list.add(std::move(*folders));
  const core::Text chosen_folder = choose_line(state.folder_list);
  reset_board(window);
  const std::int32_t cells = state.cell_table.count();
  state.image_list = root.chosen_by == PictureRoot::ChosenBy::player
                         ? drawn_for_board(collect_images(chosen_folder, every_image), cells, state,
                                           window.options)
                         : collect_images(chosen_folder, cells);
  state.board_folder = chosen_folder;
  for (std::int32_t k = 1; k <= 16; ++k)
    state.board_pictures[k - 1] = k <= state.image_list.count() ? state.image_list.element(k) : "";
  fill_board(
      state, core_count(), [&window] { return window.closed(); },
      root.chosen_by == PictureRoot::ChosenBy::player ? desktop_thumbnail_cache() : std::nullopt);
  state.board_shown_at = core::platform().tick_count();
  state.image_list = {};
}

}  // namespace quemira::library
