/*
 * Connects the game to its settings file. It finds the file's path from the XDG variables, reads
 * the remembered folder, the options and the record switch from it, and writes back a chosen
 * folder or changed options. Each function builds its own settings::SettingsFile on the path and
 * keeps nothing between calls. A failure becomes one line on standard error through complain, with
 * fault_reason naming its cause, and the caller gets either false or a notice to show in a box.
 */
#include "app/settings.h"

#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>

#include "app/system_reason.h"
#include "core/encoding.h"
#include "core/open_path.h"
#include "core/translation.h"
#include "settings/settings_file.h"
#include "settings/xdg_places.h"

namespace quemira::app {

namespace {

// Our texts are code page 936; a terminal reads UTF-8.
void complain(const core::Text& text) {
  const std::string shown = core::utf8_from_text(core::concat("quemira: ", text, "\n"));
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

// Ties the "1 MiB" in the messages below to the limit: 1 << 20 is 1048576 bytes, and a new limit
// stops the build until the words are changed.
static_assert(settings::largest_settings == 1 << 20, "the words below name the largest size");

core::Text fault_reason(const settings::Fault& fault) {
  using Cause = settings::Fault::Cause;
  switch (fault.cause) {
    case Cause::not_a_file:
      return core::translated(u8"不是普通文件");
    case Cause::too_large:
      return core::translated(u8"文件大于 1 MiB");
    case Cause::would_grow_too_large:
      return core::translated(u8"写进去文件就会大于 1 MiB");
    case Cause::line_break:
      return core::translated(u8"名称里有换行符");
    case Cause::system:
      // Cause::system leaves the switch and is put in words by system_reason, from the fault's
      // error number.
      break;
  }
  return system_reason(fault.system_error);
}

}  // namespace

std::optional<std::string> settings_file(const char* config_home, const char* home) {
  std::optional<std::string> file = settings::config_home(config_home, home);
  // The suffix is added only when config_home found a base folder; with no base, the result is
  // nothing.
  if (file) *file += "/quemira/settings";
  return file;
}

std::optional<std::string> settings_file() {
  // Reads the environment and hands it to the overload that takes the two values.
  return settings_file(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<core::Text> remembered_folder(const std::string& settings) {
  const std::optional<std::string> folder =
      settings::values_in(settings::SettingsFile(settings)).pictures;
  if (!folder) return std::nullopt;
  // The name is not checked to be a folder here; root_at_start does that check before using it.
  return core::text_from_name(*folder);
}

bool remember_folder(const std::string& settings, const core::Text& folder) {
  settings::SettingsFile stored(settings);
  const std::optional<settings::Fault> fault =
      settings::remember_folder(stored, core::utf8_from_text(folder));
  if (!fault) return true;
  complain(core::concat(core::translated(u8"记不住这个图片文件夹，设置文件："),
                        core::text_from_name(settings), ": ", fault_reason(*fault)));
  // The folder is still played this run; only the memory of it for the next start is lost.
  return false;
}

settings::Options remembered_options(const std::string& settings) {
  return settings::values_in(settings::SettingsFile(settings)).options;
}

bool remember_options(const std::string& settings, const settings::Options& before,
                      const settings::Options& after) {
  settings::SettingsFile stored(settings);
  const std::optional<settings::Fault> fault = settings::remember_options(stored, before, after);
  if (!fault) return true;
  complain(core::concat(core::translated(u8"记不住选项，设置文件："),
                        core::text_from_name(settings), ": ", fault_reason(*fault)));
  return false;
}

std::optional<core::Text> unreadable_settings_notice(const std::optional<std::string>& settings) {
  if (!settings) return std::nullopt;
  const std::optional<settings::Fault> fault = settings::SettingsFile(*settings).unreadable();
  if (!fault) return std::nullopt;
  // The notice also says there is no record this run, which record_turned_off makes true by taking
  // an unreadable file as record=off.
  const core::Text told = core::translated(u8"设置文件读不了，游戏不会改它，这次也不记录训练：");
  const core::Text file = core::text_from_name(*settings);
  complain(core::concat(told, file, ": ", fault_reason(*fault)));
  // The box shows the file on a line of its own; only the line on standard error gives the reason.
  return core::concat(told, "\n", file);
}

bool record_turned_off(const std::optional<std::string>& settings) {
  // With no settings path, nothing can turn the record off.
  if (!settings) return false;
  const settings::SettingsFile stored(*settings);
  // A file that may say record=off, and cannot be read, is taken to say it.
  return stored.unreadable() || !settings::values_in(stored).record;
}

StartingRoot root_at_start(const std::optional<std::string>& settings) {
  const std::optional<core::Text> folder = settings ? remembered_folder(*settings) : std::nullopt;
  // No settings path, or no pictures line in the file, starts from the folder beside the program,
  // with nothing to tell the player.
  if (!folder) return {library::root_beside_program(), std::nullopt};
  // No window shows yet whose events a long search would hold up.
  if (core::open_path(core::utf8_from_text(*folder), O_PATH | O_DIRECTORY | O_CLOEXEC) &&
      library::offers_pictures(*folder, [] { return true; }) == true)
    return {library::root_named_by_player(*folder), std::nullopt};
  // Reached when the folder will not open as a directory, or when the search finds no pictures or
  // gives no answer.
  const core::Text gone =
      core::translated(u8"上次选的图片文件夹已不在或没有图片了，改用示例图片：");
  complain(core::concat(gone, *folder));
  return {library::root_beside_program(), core::concat(gone, "\n", *folder)};
}

}  // namespace quemira::app
