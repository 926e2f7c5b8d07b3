#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "settings/board_size.h"
#include "settings/settings_file.h"

namespace quemira::settings {

// The practice options the player sets in the options dialog. Every one is
// off by default, and then a turn plays as if there were none.
struct Options {
  // After a wrong guess the board comes back with the answer's cell marked.
  bool reveal = false;
  // Seconds to look at a new board before its turn starts by itself; 0 for
  // never, else from least_look_seconds to most_look_seconds.
  std::int32_t look_seconds = 0;
  // Pictures missed before come back more often, by the training record.
  bool missed_back = false;
  // Pictures are shown whole in their proportions instead of stretched.
  bool keep_proportions = false;
  // The first board fills at start, and each result box leads to the next.
  bool quick_rounds = false;
  // The board's rows and columns, taken at the next refresh.
  BoardSize board = default_board_size;
  // The board, the questions per look and the look time follow the
  // player's level instead of the options above.
  bool levels = false;
  // Right, wrong and the end of the look time sound as the desktop's theme
  // has them.
  bool sound = false;

  bool operator==(const Options&) const = default;
};

inline constexpr std::int32_t least_look_seconds = 3;
inline constexpr std::int32_t most_look_seconds = 60;

// The look time a step of `step` seconds leads to from `seconds`: between 0
// (off) and the least look time there is nothing, so a step down from the
// least turns it off and a step up from off turns it on at the least.
std::int32_t look_seconds_step(std::int32_t seconds, std::int32_t step);

// How a key's value is written in the settings file, and changed in the
// options dialog for an option: "on" or "off" with a check box, seconds with
// a counter, a board size such as "3x4" from a list. The folder to play from
// and whether the training record is kept have no row in the dialog: the
// folder is chosen in the window, the record turned off by hand.
enum class SettingKind { switched, look_seconds, board_size, folder, record };

// One key of the settings file.
struct SettingKey {
  std::string_view name;
  SettingKind kind;
  // The option a switch sets; none for the other kinds.
  bool Options::*switched_option;
  // The words of the option's row in the options dialog, in the player's
  // language; whether the training record is kept, for an option that does
  // nothing without it. None for a key without a row.
  core::Text (*dialog_text)(bool record_kept);
};

// Every key of the settings file, the options first in the order of the
// dialog's rows.
std::span<const SettingKey> setting_keys();

// What the settings hold. A key's default is its value in Values{}.
struct Values {
  Options options{};
  // The folder to play from, a file system name: an absolute path.
  std::optional<std::string> pictures{};
  // Whether the training record is kept.
  bool record = true;

  bool operator==(const Values&) const = default;
};

// The values in the file, each key's from its last line, as an editor's
// later line is meant to win; a key whose line is missing or holds a value
// it does not take keeps its default. A file that cannot be read holds the
// defaults.
Values values_in(const SettingsFile& file);

// The values a settings line sets, when the key is one of the table's and
// the value one it takes ("on" or "off" in any letter case, a look time of
// 0 or 3 to 60, a board size such as "3x4" or "3X4", an absolute folder);
// nothing for another line, which leaves every value as it was.
std::optional<Values> with_setting(const Values& values, std::string_view key,
                                   std::string_view value);

// One option as a line of the settings file: "reveal=on", "look_seconds=5".
struct OptionSetting {
  std::string key;
  std::string value;
  bool operator==(const OptionSetting&) const = default;
};

// Every option's setting.
std::vector<OptionSetting> option_settings(const Options& options);

// The settings of the options that differ between the two, so that a change
// writes its own lines alone and leaves what another game wrote of the rest.
std::vector<OptionSetting> changed_settings(const Options& before, const Options& after);

// Writes the folder to play from into the file, keeping its other lines;
// the fault when that cannot be done.
std::optional<Fault> remember_folder(SettingsFile& file, std::string_view folder);

// Writes the lines of the options changed from `before` to `after` alone,
// keeping the other lines, so that another game's change of another option
// stands; the fault when that cannot be done.
std::optional<Fault> remember_options(SettingsFile& file, const Options& before,
                                      const Options& after);

}  // namespace quemira::settings
