#pragma once

#include <optional>
#include <string>

#include "core/text.h"
#include "library/picture_root.h"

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

// Whether the settings turn the training record off (`record=off`).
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
