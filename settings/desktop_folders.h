#pragma once

#include <optional>
#include <string>

namespace quemira::settings {

// The desktop's pictures folder, XDG_PICTURES_DIR in user-dirs.dirs under
// the config home ($XDG_CONFIG_HOME when absolute, else HOME/.config), when
// it names a folder that exists; else the home folder when that is one;
// else nothing. Paths are file system names, bytes as they come.
std::optional<std::string> pictures_or_home(const char* config_home, const char* home);
std::optional<std::string> pictures_or_home();

}  // namespace quemira::settings
