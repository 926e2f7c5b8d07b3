#include <FL/Fl.H>

#include <optional>

#include "app/command_line.h"
#include "app/out_of_memory.h"
#include "core/fatal_error.h"
#include "game/game_state.h"
#include "game/turn.h"
#include "library/refresh.h"
#include "ui/main_window.h"
#include "ui/main_window_view.h"
#include "ui/toolkit_options.h"
#include "ui/toolkit_pictures.h"
#include "ui/toolkit_platform.h"

namespace {

using namespace quemira;

// The toolkit calls this when it cannot go on, which before the event loop
// means the window cannot be made (no display to open, above all).
[[noreturn]] void window_not_created(const char*, ...) {
  core::fatal_error(std::nullopt, "载入启动窗口失败", "start-up: main window");
}

void bind_handlers(const app::Options& options, game::GameState& state, ui::MainWindow& window) {
  window.refresh_button.clicked = [&] {
    library::refresh_from(options.picture_root, state, window);
  };
  window.start_button.clicked = [&] { game::start(window); };
  window.confirm_button.clicked = [&] { game::confirm(state, window); };
  for (ui::Label& selector : window.row_selectors)
    selector.double_clicked = [&window, &selector] { game::select_row(window, selector); };
  for (ui::Label& selector : window.column_selectors)
    selector.double_clicked = [&window, &selector] { game::select_column(window, selector); };
}

}  // namespace

int main(int argc, char** argv) {
  const app::Options options = app::parse_command_line(argc, argv);
  app::end_with_fatal_box_when_out_of_memory();
  Fl::fatal = window_not_created;
  Fl::background(ui::button_face.red, ui::button_face.green, ui::button_face.blue);
  ui::use_toolkit_for_pictures();
  ui::use_toolkit_options();

  // Released when main returns, which is the clean-up at exit; a fatal error
  // ends the program without it.
  game::GameState state;
  ui::MainWindow window;
  bind_handlers(options, state, window);

  ui::MainWindowView view(window);
  ui::use_toolkit_platform(view);
  game::window_created(state, window);
  view.show();

  Fl::run();
  return 0;
}
