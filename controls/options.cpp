/*
 * Turns Options into settings-file lines and back. option_settings writes the look time, the board
 * size and each switch in the table's order. changed_settings keeps the lines of `after` not found
 * among `before`'s. with_setting lowercases the value, tries the look key, the board key, then the
 * switch table, and returns a copy with that one field changed, or nothing.
 */
#include "controls/options.h"

#include <algorithm>
#include <charconv>

namespace quemira::controls {

namespace {

constexpr std::string_view on = "on", off = "off";

// The settings keys, named here alone.
constexpr std::string_view look_key = "look_seconds";
constexpr std::string_view board_key = "board";
struct Switch {
  std::string_view key;
  bool Options::*option;
};
// Pointers to members let writing and reading walk one list of keys.
constexpr Switch switches[] = {
    {"reveal", &Options::reveal},
    {"missed_back", &Options::missed_back},
    {"keep_proportions", &Options::keep_proportions},
    {"quick_rounds", &Options::quick_rounds},
};

std::string on_off(bool value) { return std::string(value ? on : off); }

std::optional<bool> switched(std::string_view value) {
  if (value == on) return true;
  if (value == off) return false;
  return std::nullopt;
}

// A person writing the file may write "ON" or "3X4" and means the same.
std::string lower_case(std::string_view value) {
  std::string lower(value);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::optional<std::int32_t> look_time(std::string_view value) {
  std::int32_t seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // A value with trailing text, such as "5s", leaves end short and fails, as do overflow and a
  // value with no digits.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  // 0 passes as off; otherwise 2 or 61 fail while 3 and 60 pass.
  if (seconds != 0 && (seconds < least_look_seconds || seconds > most_look_seconds))
    return std::nullopt;
  return seconds;
}

}  // namespace

std::int32_t look_seconds_step(std::int32_t seconds, std::int32_t step) {
  const std::int32_t stepped = std::clamp(seconds + step, 0, most_look_seconds);
  // From 3, a step of -1 gives 2, which lies in the gap, so this returns 0; from 0, a step of +1
  // gives 1 and this returns 3.
  if (stepped == 0 || stepped >= least_look_seconds) return stepped;
  return step > 0 ? least_look_seconds : 0;
}

std::vector<OptionSetting> option_settings(const Options& options) {
  std::vector<OptionSetting> settings{
      {std::string(look_key), std::to_string(options.look_seconds)},
      {std::string(board_key), board_size_text(options.board)}};
  for (const Switch& option : switches)
    settings.push_back({std::string(option.key), on_off(options.*option.option)});
  return settings;
}

std::vector<OptionSetting> changed_settings(const Options& before, const Options& after) {
  const std::vector<OptionSetting> old = option_settings(before);
  std::vector<OptionSetting> changed;
  for (const OptionSetting& setting : option_settings(after))
    if (std::find(old.begin(), old.end(), setting) == old.end()) changed.push_back(setting);
  return changed;
}

std::optional<Options> with_setting(const Options& options, std::string_view key,
                                    std::string_view given) {
  // Only the value is lowercased; the key must match exactly.
  const std::string value = lower_case(given);
  Options changed = options;
  if (key == look_key) {
    const std::optional<std::int32_t> seconds = look_time(value);
    if (!seconds) return std::nullopt;
    changed.look_seconds = *seconds;
    return changed;
  }
  if (key == board_key) {
    const std::optional<BoardSize> size = board_size_from_text(value);
    if (!size) return std::nullopt;
    changed.board = *size;
    return changed;
  }
  for (const Switch& option : switches) {
    if (key != option.key) continue;
    const std::optional<bool> value_on = switched(value);
    if (!value_on) return std::nullopt;
    changed.*option.option = *value_on;
    return changed;
  }
  return std::nullopt;
}

}  // namespace quemira::controls
