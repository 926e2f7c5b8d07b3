#pragma once

#include <optional>
#include <string>

namespace quemira::settings {

// The desktop's base folders for settings and for state: the variable's
// value ($XDG_CONFIG_HOME, $XDG_STATE_HOME) when it is an absolute path, else
// HOME/.config or HOME/.local/state when HOME is one; nothing when neither
// names a place. A relative path in the variable is no place at all, as for
// every program that keeps its files there.
std::optional<std::string> config_home(const char* xdg_config_home, const char* home);
std::optional<std::string> state_home(const char* xdg_state_home, const char* home);

// The same, from the environment.
std::optional<std::string> config_home();
std::optional<std::string> state_home();

}  // namespace quemira::settings
