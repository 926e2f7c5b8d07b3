/*
 * Finds the desktop's pictures folder by reading user-dirs.dirs under the config home, falling
 * back to the home folder. The helper user_dir parses one line of that file. The public function
 * takes the two environment values as arguments, so tests can pass their own, and the
 * argument-less overload reads them from the environment.
 */
#include "settings/desktop_folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "settings/xdg_places.h"

namespace quemira::settings {

namespace {

// A path that does not exist, or that stat cannot read, counts as no folder; stat follows symbolic
// links.
bool is_folder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The value of a line such as XDG_PICTURES_DIR="$HOME/Pictures": a quoted
// path, absolute or starting at $HOME, a backslash taking the next byte as
// it is.
std::optional<std::string> user_dir(std::string_view line, std::string_view home) {
  constexpr std::string_view key = "XDG_PICTURES_DIR=";
  while (line.starts_with(' ') || line.starts_with('\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  // At least the opening quote and one more byte must follow the key.
  if (line.size() < 2 || line.front() != '"') return std::nullopt;
  line.remove_prefix(1);
  std::string path;
  bool closed = false;
  // The loop stops at the first unescaped quote, and anything after it is ignored; a backslash in
  // the last position is kept as a plain byte.
  for (std::size_t i = 0; i < line.size() && !closed; ++i) {
    if (line[i] == '\\' && i + 1 < line.size())
      path += line[++i];
    else if (line[i] == '"')
      closed = true;
    else
      path += line[i];
  }
  if (!closed) return std::nullopt;
  // With home "/u", "$HOME/Pictures" becomes "/u/Pictures" because substr(5) keeps "/Pictures"; a
  // bare "$HOME" yields the home itself.
  if (path == "$HOME" || path.starts_with("$HOME/"))
    return home.empty() ? std::nullopt : std::optional(std::string(home) + path.substr(5));
  // Relative paths, and forms like "$HOMEX", are not taken.
  if (path.starts_with('/')) return path;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> pictures_or_home(const char* config_home, const char* home) {
  // A home that is not absolute is treated as absent.
  const bool has_home = home != nullptr && home[0] == '/';
  if (const std::optional<std::string> config = settings::config_home(config_home, home)) {
    std::ifstream file(*config + "/user-dirs.dirs", std::ios::binary);
    std::optional<std::string> pictures;
    // The last line for the folder counts, as for the desktop's own tools.
    for (std::string line; std::getline(file, line);)
      if (const std::optional<std::string> path = user_dir(line, has_home ? home : ""))
        pictures = path;
    // If the last valid line names no existing folder, the home is used, not an earlier line.
    if (pictures && is_folder(*pictures)) return pictures;
  }
  if (has_home && is_folder(home)) return std::string(home);
  return std::nullopt;
}

std::optional<std::string> pictures_or_home() {
  return pictures_or_home(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace quemira::settings
