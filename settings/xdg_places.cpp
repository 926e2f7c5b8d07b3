/*
 * Resolves the settings and state base folders, from given values or from the environment; all
 * four functions go through one helper that takes an absolute variable first, then HOME plus a
 * fixed suffix.
 */
#include "settings/xdg_places.h"

#include <cstdlib>
#include <string_view>

namespace quemira::settings {

namespace {

std::optional<std::string> base_folder(const char* variable, const char* home,
                                       std::string_view under_home) {
  // A relative or empty variable is not an error; it falls through to HOME.
  if (variable != nullptr && variable[0] == '/') return std::string(variable);
  // For example, HOME "/home/a" with the variable unset gives "/home/a/.config".
  if (home != nullptr && home[0] == '/') return std::string(home) += under_home;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> config_home(const char* xdg_config_home, const char* home) {
  return base_folder(xdg_config_home, home, "/.config");
}

std::optional<std::string> state_home(const char* xdg_state_home, const char* home) {
  return base_folder(xdg_state_home, home, "/.local/state");
}

std::optional<std::string> config_home() {
  return config_home(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<std::string> state_home() {
  return state_home(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

}  // namespace quemira::settings
