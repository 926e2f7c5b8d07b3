#include "app/handler_bindings.h"

#include <functional>
#include <memory>
#include <utility>

#include "app/settings.h"
#include "core/encoding.h"
#include "core/platform.h"
#include "core/translation.h"
#include "game/look_time.h"
#include "game/turn.h"
#include "library/refresh.h"

namespace quemira::app {

namespace {

// A refresh handles events while it lists the folders and while the board's
// pictures decode, yet a turn must start from the board it leaves and name a
// cell of that board: until the outermost refresh has ended, the play
// handlers do nothing.
class RefreshesRunning {
 public:
  std::function<void()> refresh(std::function<void()> handler) {
    return [count = count_, handler = std::move(handler)] {
      const Running running(*count);
      handler();
    };
  }
  template <typename Handler>
  auto unless_refreshing(Handler handler) const {
    return [count = count_, handler = std::move(handler)](auto... chosen) {
      if (*count == 0) handler(chosen...);
    };
  }

 private:
  // Counted while it lives, so that a refresh that ends early is no longer.
  struct Running {
    explicit Running(int& count) : count(count) { ++count; }
    ~Running() { --count; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    int& count;
  };

  std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

// Pictures whole in their proportions or stretched, in every box, as the
// options say.
void fit_pictures(controls::MainWindow& window) {
  const picture::Fit fit =
      window.options.keep_proportions ? picture::Fit::whole : picture::Fit::stretch;
  for (controls::PictureBox& cell : window.cells) cell.set_fit(fit);
  window.target.set_fit(fit);
}

// A round over, the next board comes by itself; an answer shown after a
// miss stays until the player's next key or click.
void next_round(controls::MainWindow& window) {
  if (game::answer_shown(window))
    window.after_next_input = [&window] { window.refresh_button.clicked(); };
  else
    window.refresh_button.clicked();
}

// What the player has been told in a box this run, so as to tell it once.
struct Told {
  bool settings_unwritten = false;
};

}  // namespace

void bind_handlers(library::PictureRoot& root, const std::optional<std::string>& settings,
                   game::GameState& state, controls::MainWindow& window) {
  RefreshesRunning refreshes;
  window.refresh_button.clicked = refreshes.refresh([&] {
    window.after_next_input = nullptr;
    game::stop_look_time(state, window);
    library::refresh_from(root, state, window);
    if (!window.closed() && window.start_button.visible()) game::start_look_time(state, window);
  });
  window.start_button.clicked = refreshes.unless_refreshing([&] { game::start(state, window); });
  window.confirm_button.clicked = refreshes.unless_refreshing([&] {
    if (game::confirm(state, window) == game::Confirmed::look_over && window.options.quick_rounds)
      next_round(window);
  });
  window.row_chosen = refreshes.unless_refreshing(
      [&state, &window](std::int32_t row) { game::select_row(state, window, row); });
  window.column_chosen = refreshes.unless_refreshing(
      [&state, &window](std::int32_t column) { game::select_column(state, window, column); });
  window.folder_playing = [&root]() -> std::optional<core::Text> {
    if (root.chosen_by != library::PictureRoot::ChosenBy::player) return std::nullopt;
    return root.path;
  };
  window.folder_named = [&root, &settings, &state, &window,
                         told = std::make_shared<Told>()](const core::Text& folder) {
    // A large tree is searched while events go on, and the window may close
    // meanwhile.
    const std::optional<bool> pictures = library::offers_pictures(folder, [&window] {
      core::process_pending_events();
      return !window.closed();
    });
    if (!pictures) return;
    if (!*pictures) {
      core::platform().message_box(
          core::translated(u8"图片文件夹"),
          core::concat(core::translated(u8"这个文件夹里没有图片，游戏仍用原来的图片："), "\n",
                       folder),
          core::BoxIcon::none);
      return;
    }
    library::move_root(root, folder, state);
    if (settings && !remember_folder(*settings, folder) && !told->settings_unwritten) {
      told->settings_unwritten = true;
      core::platform().message_box(
          core::translated(u8"图片文件夹"),
          core::concat(core::translated(u8"设置文件写不进去，下次启动时不会记得这个图片文件夹："),
                       "\n", core::text_from_name(*settings)),
          core::BoxIcon::none);
    }
    window.refresh_button.clicked();
  };
  fit_pictures(window);
  window.level_board = [&state]() -> controls::MainWindow::LevelBoard {
    const game::Level& level = game::level_at(state.level.level);
    return {level.board, level.look_seconds};
  };
  // The options as this game last wrote or read them, so that a change
  // writes its own lines alone.
  window.options_changed = [&, remembered = std::make_shared<settings::Options>(window.options)] {
    fit_pictures(window);
    if (window.options.look_seconds == 0) game::stop_look_time(state, window);
    // What could not be written is tried again with the next change.
    if (!settings || remember_options(*settings, *remembered, window.options))
      *remembered = window.options;
  };
}

}  // namespace quemira::app
