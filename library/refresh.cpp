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
  for (controls::PictureBox& cell : window.cells) cell.set_mark(controls::PictureBox::Mark::none);
  for (controls::PictureBox& cell : window.cells) cell.show();
  for (controls::Label& digit : window.column_names) digit.show();
  for (controls::Label& letter : window.row_names) letter.show();
}

// The folder's first pictures by the first pictures' rules, cell by cell;
// cells past the last picture stay blank.
std::vector<core::Text> first_pictures(const core::Text& folder, std::int32_t cells) {
  const core::List<core::Text> images = collect_images(folder, cells);
  std::vector<core::Text> board(static_cast<std::size_t>(cells));
  for (std::int32_t k = 1; k <= images.count(); ++k)
    board[static_cast<std::size_t>(k - 1)] = images.element(k);
  return board;
}

// Pictures drawn from the whole folder by the drawn rules; with missed
// pictures back, each by how it went before.
std::vector<core::Text> drawn_pictures(const core::Text& folder, std::int32_t cells,
                                       const game::GameState& state,
                                       const settings::Options& options) {
  const core::List<core::Text> images = collect_images(folder, every_image);
  if (!options.missed_back || !state.picture_history || images.count() <= cells)
    return draw_pictures(images, cells);
  std::vector<core::Text> pictures;
  for (std::int32_t i = 1; i <= images.count(); ++i) pictures.push_back(images.element(i));
  return draw_pictures(images, cells, game::draw_weights(state.picture_history, pictures));
}

// The samples and the first sixteen pictures of a folder on the board of
// four by four; anything else draws its pictures, and so does training by
// levels, whose every board must be new to the player.
game::BoardRules rules_for(const PictureRoot& root, settings::BoardSize size,
                           const settings::Options& options) {
  return root.chosen_by == PictureRoot::ChosenBy::program && size == settings::default_board_size &&
                 !options.levels
             ? game::BoardRules::first_pictures
             : game::BoardRules::drawn_pictures;
}

}  // namespace

void refresh_from(const PictureRoot& root, game::GameState& state, controls::MainWindow& window) {
  const WaitCursor busy;
  game::abandon_turn(state);
  reset_question_view(window);
  const core::Text listed_root = root.path;
  std::optional<core::List<core::Text>> folders = picture_folders(root, window);
  // An event handled during the listing closed the window: nothing of it is
  // ours to touch any more. Or the player named another root meanwhile, and
  // its own refresh has filled the board: these folders are no candidates.
  if (!folders || root.path != listed_root) return;
  state.folder_list.add(std::move(*folders));
  const core::Text chosen_folder = choose_line(state.folder_list);
  const game::Level next = game::next_board(state, window.options);
  const settings::BoardSize size = next.board;
  if (size != window.board_size()) window.make_board(size);
  reset_board(window);
  const game::BoardRules rules = rules_for(root, size, window.options);
  const std::vector<core::Text> paths =
      rules == game::BoardRules::first_pictures
          ? first_pictures(chosen_folder, size.cells())
          : drawn_pictures(chosen_folder, size.cells(), state, window.options);
  const std::uint32_t board = window.boards_made();
  const std::optional<std::vector<core::SharedBytes>> stored = fill_board(
      window.cells, paths, core_count(),
      [&window, board] { return window.closed() || window.boards_made() != board; },
      // The desktop's thumbnails stand in for the player's own photos;
      // the program's pictures are always drawn from their bytes.
      root.chosen_by == PictureRoot::ChosenBy::player ? desktop_thumbnail_cache() : std::nullopt);
  // Closed meanwhile, or a refresh run among the events made a board of
  // another size and holds it now.
  if (!stored) return;
  game::Round round{.size = size, .rules = rules, .folder = chosen_folder};
  round.questions = next.questions;
  round.level = window.options.levels ? state.level.level : 0;
  for (std::size_t k = 0; k < paths.size(); ++k) round.cells.push_back({paths[k], (*stored)[k]});
  round.shown_at = core::platform().tick_count();
  state.round = std::move(round);
}

}  // namespace quemira::library
