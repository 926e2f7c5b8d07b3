#include <FL/Fl.H>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/handler_bindings.h"
#include "app/languages.h"
#include "app/out_of_memory.h"
#include "app/settings.h"
#include "app/training_record.h"
#include "controls/layout.h"
#include "controls/main_window.h"
#include "controls/record_page.h"
#include "controls/scale.h"
#include "core/encoding.h"
#include "core/fatal_error.h"
#include "core/platform.h"
#include "core/translation.h"
#include "game/game_state.h"
#include "game/turn.h"
#include "library/picture_root.h"
#include "record/reader.h"
#include "ui/desktop_sounds.h"
#include "ui/held_keys.h"
#include "ui/main_window_view.h"
#include "ui/record_window.h"
#include "ui/screen_resources.h"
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
  core::fatal_error(std::nullopt, core::translated(u8"载入启动窗口失败"),
                    "start-up: main window: " + reason);
}

// The scale the player asked for, else the one the desktop draws at, or the
// largest quarter below it at which the window fits the screen: a window
// taller than the screen hides its last row and its buttons. Lowered, it is
// said once on standard error.
double start_scale(const app::Options& options) {
  const char* gdk_scale = std::getenv("GDK_SCALE");
  const std::optional<std::string> xft_dpi = ui::xft_dpi();
  const double asked = controls::start_scale(
      {options.scale, gdk_scale ? std::optional<std::string_view>(gdk_scale) : std::nullopt,
       xft_dpi});
  const double fitting = controls::fitting_scale(
      asked, {controls::layout::width, controls::layout::height}, ui::room_for_a_window());
  if (fitting < asked) {
    const core::Text said =
        core::translated(u8"窗口按 %g 倍放不下屏幕，改按 %g 倍", asked, fitting);
    const std::string shown = core::utf8_from_text(core::concat("quemira: ", said, "\n"));
    std::fwrite(shown.data(), 1, shown.size(), stderr);
  }
  return fitting;
}

}  // namespace

int main(int argc, char** argv) {
  app::use_players_language();
  const app::Options options = app::parse_command_line(argc, argv);
  const std::optional<std::string> record_file = app::record_file();
  if (options.export_record) return app::export_record(record_file);
  const std::optional<std::string> settings = app::settings_file();
  const std::optional<core::Text> settings_notice = app::unreadable_settings_notice(settings);
  app::StartingRoot start =
      options.pictures
          ? app::StartingRoot{library::root_named_by_player(*options.pictures), std::nullopt}
          : app::root_at_start(settings);
  app::end_with_fatal_box_when_out_of_memory();
  Fl::fatal = window_not_created;
  Fl::background(picture::button_face.red, picture::button_face.green, picture::button_face.blue);
  const picture::Resampling resampling = ui::use_toolkit_for_pictures();
  ui::use_toolkit_options();

  // Released when main returns, which is the clean-up at exit; a fatal error
  // ends the program without it. The record outlives the game state, which
  // reports the turn cut short by the closing of the window.
  std::optional<record::Keeper> keeper;
  const bool record_kept = record_file && !options.no_record && !app::record_turned_off(settings);
  // Made before the state, so that the sounds it asks for end after it.
  ui::DesktopSounds sounds;
  core::platform().play_sound = [&sounds](core::Sound sound) { sounds.play(sound); };
  game::GameState state;
  controls::MainWindow window(resampling);
  if (settings) window.options = app::remembered_options(*settings);
  app::bind_handlers(start.root, settings, state, window);
  std::optional<app::RecordKeeping> keeping;
  if (record_kept) {
    // Training by levels goes on where the last run left it.
    if (window.options.levels)
      state.level.level = record::Reader(*record_file).level_reached().value_or(game::first_level);
    state.picture_history = app::picture_history_in(*record_file);
  } else {
    window.record_off_because = app::record_turned_off_notice();
  }
  // The board shows its size from the start, empty until the first refresh.
  const settings::BoardSize first_board = game::next_board(state, window.options).board;
  if (first_board != window.board_size()) window.make_board(first_board);

  ui::MainWindowView view(window, start_scale(options));
  window.record_requested = [&record_file, &window, &view] {
    record::Reader reader(record_file.value_or(""));
    const record::Summary summary = reader.summary();
    core::Text unavailable = window.record_off_because;
    if (reader.failure())
      unavailable = core::concat(app::record_unreadable(*reader.failure()), unavailable);
    ui::show_record_window(controls::record_page(summary, unavailable), view.scale());
  };
  game::window_created(state, window);
  view.show();
  // Opened once the window is on its way to the screen: no turn is kept
  // before the player has played one.
  if (record_kept) keeping.emplace(keeper.emplace(*record_file), state, window);
  ui::use_toolkit_platform(view);
  ui::follow_held_keys();
  if (start.notice)
    core::platform().message_box(core::translated(u8"图片文件夹"), *start.notice,
                                 core::BoxIcon::none);
  if (settings_notice)
    core::platform().message_box(core::translated(u8"设置"), *settings_notice, core::BoxIcon::none);
  if (window.options.quick_rounds) window.refresh_button.clicked();

  Fl::run();
  game::abandon_turn(state);
  if (keeping) keeping->tell();
  return 0;
}
