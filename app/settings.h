#pragma once

#include <optional>
#include <string>

#include "core/text.h"
#include "library/picture_root.h"
#include "settings/options.h"

namespace quemira::app {

// The one file the game writes, and only when the player chooses a folder in
// the window: $XDG_CONFIG_HOME/quemira/settings, or ~/.config/quemira/settings
// when that variable is unset, empty or no absolute path. Nothing when
// neither names a place.
std::optional<std::string> settings_file(const char* config_home, const char* home);
std::optional<std::string> settings_file();

// The folder the settings remember (their `pictures` line), or nothing when
// they hold none or one that is no absolute path.
std::optional<core::Text> remembered_folder(const std::string& settings);

// Writes the folder as the one to remember, keeping the other settings.
// When that cannot be done the memory alone is lost: one line on standard
// error says why, and the result is false.
bool remember_folder(const std::string& settings, const core::Text& folder);

// The practice options the settings hold, each from its own line; an
// option whose line is missing or holds a value it does not take is off.
settings::Options remembered_options(const std::string& settings);

// Writes the lines of the options changed from `before` to `after` alone,
// keeping the other settings, so that another game's change of another
// option stands. When that cannot be done the memory alone is lost: one
// line on standard error says why, and the result is false.
bool remember_options(const std::string& settings, const settings::Options& before,
                      const settings::Options& after);

// When a settings file is there and cannot be read, which the game then
// leaves as it is and plays this run with no record: one line on standard
// error says why, and the result is what to tell the player in a box.
std::optional<core::Text> unreadable_settings_notice(const std::optional<std::string>& settings);

// Whether the settings turn the training record off: `record=off` in any
// letter case on the key's last line, or a settings file that cannot be
// read, as it may say so.
bool record_turned_off(const std::optional<std::string>& settings);

// Where a run without --pictures plays from, and what to tell the player of
// it in a box once the window shows.
struct StartingRoot {
  library::PictureRoot root;
  std::optional<core::Text> notice;
};

// The remembered folder while it is one with pictures, else 图片/ beside the
// program, with one line on standard error and a notice when a remembered
// folder has gone or lost its pictures.
StartingRoot root_at_start(const std::optional<std::string>& settings);

}  // namespace quemira::app
