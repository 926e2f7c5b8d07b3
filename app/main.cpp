#include <FL/Fl.H>

#include <cstdarg>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/out_of_memory.h"
#include "app/settings.h"
#include "controls/main_window.h"
#include "core/fatal_error.h"
#include "game/game_state.h"
#include "game/turn.h"
#include "library/picture_root.h"
#include "library/refresh.h"
#include "ui/main_window_view.h"
#include "ui/toolkit_options.h"
#include "ui/toolkit_pictures.h"
#include "ui/toolkit_platform.h"

namespace {

using namespace quemira;

// The toolkit calls this when it cannot go on, which while the window is
// being made means it cannot be made (no display to open, above all).
[[noreturn]] void window_not_created(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string reason = ui::toolkit_reason(format, arguments);
  va_end(arguments);
  core::fatal_error(std::nullopt, "载入启动窗口失败", "start-up: main window: " + reason);
}

// The root lives here, where the refresh reads it and a folder the player
// names in the window replaces it.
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
    if (settings) app::remember_folder(*settings, folder);
    window.refresh_button.clicked();
  };
}

}  // namespace

int main(int argc, char** argv) {
  const app::Options options = app::parse_command_line(argc, argv);
  const std::optional<std::string> settings = app::settings_file();
  library::PictureRoot root = options.pictures ? library::root_named_by_player(*options.pictures)
                                               : app::root_at_start(settings);
  app::end_with_fatal_box_when_out_of_memory();
  Fl::fatal = window_not_created;
  Fl::background(picture::button_face.red, picture::button_face.green, picture::button_face.blue);
  const picture::Resampling resampling = ui::use_toolkit_for_pictures();
  ui::use_toolkit_options();

  // Released when main returns, which is the clean-up at exit; a fatal error
  // ends the program without it.
  game::GameState state;
  controls::MainWindow window(resampling);
  bind_handlers(root, settings, state, window);

  ui::MainWindowView view(window);
  game::window_created(state, window);
  view.show();
  ui::use_toolkit_platform(view);

  Fl::run();
  return 0;
}
