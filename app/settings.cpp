#include "app/settings.h"

#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>
#include <string_view>

#include "app/settings_store.h"
#include "core/encoding.h"
#include "core/open_path.h"
#include "core/translation.h"

namespace quemira::app {

namespace {

constexpr std::string_view folder_key = "pictures";

// Our texts are code page 936; a terminal reads UTF-8.
void complain(const core::Text& text) {
  const std::string shown = core::utf8_from_text(core::concat("quemira: ", text, "\n"));
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

}  // namespace

std::optional<std::string> settings_file(const char* config_home, const char* home) {
  constexpr std::string_view place = "/quemira/settings";
  // A relative path in the variable is no place at all, as for every program
  // that keeps its settings there.
  if (config_home != nullptr && config_home[0] == '/') return std::string(config_home) += place;
  if (home != nullptr && home[0] == '/') return (std::string(home) += "/.config") += place;
  return std::nullopt;
}

std::optional<std::string> settings_file() {
  return settings_file(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<core::Text> remembered_folder(const std::string& settings) {
  const std::optional<std::string> folder = Settings(settings).value(folder_key);
  if (!folder || !folder->starts_with('/')) return std::nullopt;
  return core::text_from_name(*folder);
}

bool remember_folder(const std::string& settings, const core::Text& folder) {
  const std::optional<std::string> problem =
      Settings(settings).set(folder_key, core::utf8_from_text(folder));
  if (!problem) return true;
  complain(core::concat(core::translated(u8"记不住这个图片文件夹，设置文件："),
                        core::text_from_utf8(settings).value_or("?"), ": ", *problem));
  return false;
}

bool record_turned_off(const std::optional<std::string>& settings) {
  return settings && Settings(*settings).value("record") == "off";
}

StartingRoot root_at_start(const std::optional<std::string>& settings) {
  const std::optional<core::Text> folder = settings ? remembered_folder(*settings) : std::nullopt;
  if (!folder) return {library::root_beside_program(), std::nullopt};
  // No window shows yet whose events a long search would hold up.
  if (core::open_path(core::utf8_from_text(*folder), O_PATH | O_DIRECTORY | O_CLOEXEC) &&
      library::offers_pictures(*folder, [] { return true; }) == true)
    return {library::root_named_by_player(*folder), std::nullopt};
  const core::Text gone = core::translated(u8"上次选的图片文件夹已不在或没有图片了，改用示例图片：");
  complain(core::concat(gone, *folder));
  return {library::root_beside_program(), core::concat(gone, "\n", *folder)};
}

}  // namespace quemira::app
