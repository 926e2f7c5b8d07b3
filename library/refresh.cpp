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
  for (controls::PictureBox& cell : window.cells) cell.show();
  window.column_header.show();
  window.row_header.show();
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
                         ? draw_pictures(collect_images(chosen_folder, every_image), cells)
                         : collect_images(chosen_folder, cells);
  state.board_folder = chosen_folder;
  for (std::int32_t k = 1; k <= 16; ++k)
    state.board_pictures[k - 1] = k <= state.image_list.count() ? state.image_list.element(k) : "";
  fill_board(state, core_count(), [&window] { return window.closed(); });
  state.board_shown_at = core::platform().tick_count();
  state.image_list = {};
}

}  // namespace quemira::library
