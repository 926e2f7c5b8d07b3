#include "app/handler_bindings.h"

#include <functional>
#include <memory>
#include <utility>

#include "app/settings.h"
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
  std::function<void()> unless_refreshing(std::function<void()> handler) const {
    return [count = count_, handler = std::move(handler)] {
      if (*count == 0) handler();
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

}  // namespace

void bind_handlers(library::PictureRoot& root, const std::optional<std::string>& settings,
                   game::GameState& state, controls::MainWindow& window) {
  RefreshesRunning refreshes;
  window.refresh_button.clicked =
      refreshes.refresh([&] { library::refresh_from(root, state, window); });
  window.start_button.clicked = refreshes.unless_refreshing([&] { game::start(state, window); });
  window.confirm_button.clicked =
      refreshes.unless_refreshing([&] { game::confirm(state, window); });
  for (controls::Label& selector : window.row_selectors)
    selector.double_clicked =
        refreshes.unless_refreshing([&window, &selector] { game::select_row(window, selector); });
  for (controls::Label& selector : window.column_selectors)
    selector.double_clicked = refreshes.unless_refreshing(
        [&window, &selector] { game::select_column(window, selector); });
  window.folder_named = [&](const core::Text& folder) {
    library::move_root(root, folder, state);
    if (settings) remember_folder(*settings, folder);
    window.refresh_button.clicked();
  };
}

}  // namespace quemira::app
