#include "app/handler_bindings.h"

#include "game/turn.h"
#include "library/refresh.h"

namespace quemira::app {

void bind_handlers(const Options& options, game::GameState& state, controls::MainWindow& window) {
  window.refresh_button.clicked = [&] {
    library::refresh_from(options.picture_root, state, window);
  };
  window.start_button.clicked = [&] { game::start(state, window); };
  window.confirm_button.clicked = [&] { game::confirm(state, window); };
  for (controls::Label& selector : window.row_selectors)
    selector.double_clicked = [&window, &selector] { game::select_row(window, selector); };
  for (controls::Label& selector : window.column_selectors)
    selector.double_clicked = [&window, &selector] { game::select_column(window, selector); };
}

}  // namespace quemira::app
