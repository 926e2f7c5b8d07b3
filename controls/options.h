#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/board_size.h"
#include "core/text.h"

namespace quemira::controls {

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

// How an option's value is written in the settings file and changed in the
// options dialog: "on" or "off" with a check box, seconds with a counter, a
// board size such as "3x4" from a list.
enum class OptionKind { switched, look_seconds, board_size };

// One key of the settings file that holds an option.
struct OptionKey {
  std::string_view name;
  OptionKind kind;
  // The option a switch sets; none for the other kinds.
  bool Options::*switched_option;
  // The words of the option's row in the options dialog, in the player's
  // language; whether the training record is kept, for an option that does
  // nothing without it.
  core::Text (*dialog_text)(bool record_kept);
};

// Every option's key, in the order of the dialog's rows. An option's default
// is its value in Options{}.
std::span<const OptionKey> option_keys();

// The option's value as its settings line writes it.
std::string setting_value(const Options& options, const OptionKey& key);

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

// The option a settings line sets, when the key is an option's and the value
// one it takes ("on" or "off", a look time of 0 or 3 to 60, a board size such
// as "3x4"), in any letter case; nothing for another line, which leaves the
// option as it was.
std::optional<Options> with_setting(const Options& options, std::string_view key,
                                    std::string_view value);

}  // namespace quemira::controls
