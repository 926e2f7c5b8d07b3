#include "app/handler_bindings.h"

#include "app/settings.h"
#include "game/turn.h"
#include "library/refresh.h"

namespace quemira::app {

void bind_handlers(library::PictureRoot& root, const std::optional<std::string>& settings,
                   game::GameState& state, controls::MainWindow& window) {
  window.refresh_button.clicked = [&] { library::refresh_from(root, state, window); };
  window.start_button.clicked = [&] { game::start(state, window); };
  window.confirm_button.clicked = [&] { game::confirm(state, window); };
  for (controls::Label& selector : window.row_selectors)
    selector.double_clicked = [&window, &selector] { game::select_row(window, selector); };
  for (controls::Label& selector : window.column_selectors)
    selector.double_clicked = [&window, &selector] { game::select_column(window, selector); };
  window.folder_named = [&](const core::Text& folder) {
    library::move_root(root, folder, state);
    if (settings) remember_folder(*settings, folder);
    window.refresh_button.clicked();
  };
}

}  // namespace quemira::app
