/*
 * Maps each named setting to a field of Options or Values, parses settings text into Values, and
 * writes back only the options that changed. The keys table drives all of it: is_option leaves out
 * the folder and record keys, option_value formats an option, and with_setting parses a value by
 * the key's kind. values_in starts from the defaults and applies each key found in a SettingsFile.
 * remember_options and remember_folder write through SettingsFile::set.
 */
#include "settings/options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "core/translation.h"

namespace quemira::settings {

namespace {

// After lowercasing, these two words are the only accepted spellings of a switch.
constexpr std::string_view on = "on", off = "off";

// Every key, named here alone; the options in the order of the dialog's rows.
constexpr SettingKey keys[] = {
    {"reveal", SettingKind::switched, &Options::reveal,
     [](bool) { return core::translated(u8"猜错后显示图片原来的位置"); }},
    {"look_seconds", SettingKind::look_seconds, nullptr,
     [](bool) { return core::translated(u8"看图时间（秒）：刷新后到时自动开始猜图，0 为不用"); }},
    {"keep_proportions", SettingKind::switched, &Options::keep_proportions,
     [](bool) { return core::translated(u8"图片保持原来的比例，不拉伸"); }},
    {"quick_rounds", SettingKind::switched, &Options::quick_rounds,
     [](bool) { return core::translated(u8"一轮接一轮：启动时就刷新，关掉结果框后自动刷新"); }},
    {"missed_back", SettingKind::switched, &Options::missed_back,
     [](bool record_kept) {
       // The label changes with whether a training record is kept.
       return record_kept
                  ? core::translated(u8"以前猜错的图片多出现")
                  : core::translated(u8"以前猜错的图片多出现（没有训练记录，现在不起作用）");
     }},
    {"levels", SettingKind::switched, &Options::levels,
     [](bool) { return core::translated(u8"按等级训练"); }},
    {"board", SettingKind::board_size, nullptr,
     [](bool) { return core::translated(u8"棋盘大小（行×列）：下次刷新时换"); }},
    {"sound", SettingKind::switched, &Options::sound,
     [](bool) { return core::translated(u8"声音：猜对、猜错和看图时间到时"); }},
    {"pictures", SettingKind::folder, nullptr, nullptr},
    {"record", SettingKind::record, nullptr, nullptr},
};

// The folder and record keys are stored in the file but are not Options fields, so the option
// lists skip them.
bool is_option(const SettingKey& key) {
  return key.kind != SettingKind::folder && key.kind != SettingKind::record;
}

// Dereferences the match without an end check, so the kind must be one the table holds; it is
// called only with folder, which the table has.
const SettingKey& key_of(SettingKind kind) {
  return *std::find_if(std::begin(keys), std::end(keys),
                       [&](const SettingKey& key) { return key.kind == kind; });
}

std::string on_off(bool value) { return std::string(value ? on : off); }

std::optional<bool> switched(std::string_view value) {
  if (value == on) return true;
  if (value == off) return false;
  return std::nullopt;
}

// A person writing the file may write "ON" or "3X4" and means the same.
std::string lower_case(std::string_view value) {
  // Only the ASCII letters A to Z change; every other byte stays as it is.
  std::string lower(value);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::optional<std::int32_t> look_time(std::string_view value) {
  std::int32_t seconds = 0;
  // from_chars rejects a leading '+' or space, and the end check rejects trailing bytes such as
  // "5s".
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  // 0 means the look time is not used; any other value must lie within least_look_seconds to
  // most_look_seconds.
  if (seconds != 0 && (seconds < least_look_seconds || seconds > most_look_seconds))
    return std::nullopt;
  return seconds;
}

// The option's value as its settings line writes it.
std::string option_value(const Options& options, const SettingKey& key) {
  switch (key.kind) {
    case SettingKind::switched:
      // The pointer to member picks which bool of Options the key stands for.
      return on_off(options.*key.switched_option);
    case SettingKind::look_seconds:
      return std::to_string(options.look_seconds);
    case SettingKind::board_size:
      return board_size_text(options.board);
    case SettingKind::folder:
    case SettingKind::record:
      // These kinds give an empty text; option_settings never asks for them.
      break;
  }
  return {};
}

}  // namespace

// The value is clamped to 0..most_look_seconds, and the gap between 0 and least_look_seconds is
// skipped: stepping up from 0 by 1 lands on least_look_seconds, and stepping down from
// least_look_seconds by 1 lands on 0.
std::int32_t look_seconds_step(std::int32_t seconds, std::int32_t step) {
  const std::int32_t stepped = std::clamp(seconds + step, 0, most_look_seconds);
  if (stepped == 0 || stepped >= least_look_seconds) return stepped;
  return step > 0 ? least_look_seconds : 0;
}

std::span<const SettingKey> setting_keys() { return keys; }

std::vector<OptionSetting> option_settings(const Options& options) {
  std::vector<OptionSetting> settings;
  for (const SettingKey& key : keys) {
    // The settings come out in the order of the keys table, which is the order of the dialog's
    // rows.
    if (is_option(key)) settings.push_back({std::string(key.name), option_value(options, key)});
  }
  return settings;
}

std::vector<OptionSetting> changed_settings(const Options& before, const Options& after) {
  const std::vector<OptionSetting> old = option_settings(before);
  std::vector<OptionSetting> changed;
  for (const OptionSetting& setting : option_settings(after))
    if (std::find(old.begin(), old.end(), setting) == old.end()) changed.push_back(setting);
  return changed;
}

// The key must match a name exactly, with case counting. The result is a changed copy of values,
// and nothing comes back when the key or the value is not accepted.
std::optional<Values> with_setting(const Values& values, std::string_view key,
                                   std::string_view given) {
  const auto found = std::find_if(std::begin(keys), std::end(keys),
                                  [&](const SettingKey& each) { return each.name == key; });
  if (found == std::end(keys)) return std::nullopt;
  const std::string value = lower_case(given);
  Values changed = values;
  switch (found->kind) {
    case SettingKind::switched: {
      const std::optional<bool> value_on = switched(value);
      if (!value_on) return std::nullopt;
      changed.options.*found->switched_option = *value_on;
      return changed;
    }
    case SettingKind::look_seconds: {
      const std::optional<std::int32_t> seconds = look_time(value);
      if (!seconds) return std::nullopt;
      changed.options.look_seconds = *seconds;
      return changed;
    }
    case SettingKind::board_size: {
      const std::optional<BoardSize> size = board_size_from_text(value);
      if (!size) return std::nullopt;
      changed.options.board = *size;
      return changed;
    }
    case SettingKind::folder:
      // A folder's name is bytes, taken as they are; no path holds a NUL.
      if (!given.starts_with('/') || given.find('\0') != std::string_view::npos)
        return std::nullopt;
      changed.pictures = std::string(given);
      return changed;
    case SettingKind::record: {
      const std::optional<bool> value_on = switched(value);
      if (!value_on) return std::nullopt;
      changed.record = *value_on;
      return changed;
    }
  }
  return std::nullopt;
}

Values values_in(const SettingsFile& file) {
  Values values;
  for (const SettingKey& key : keys) {
    const std::optional<std::string> value = file.value(key.name);
    // A value that is not accepted leaves the earlier value, the default, in place.
    if (value) values = with_setting(values, key.name, *value).value_or(values);
  }
  return values;
}

std::optional<Fault> remember_folder(SettingsFile& file, std::string_view folder) {
  return file.set(key_of(SettingKind::folder).name, folder);
}

std::optional<Fault> remember_options(SettingsFile& file, const Options& before,
                                      const Options& after) {
  // Stops at the first fault; lines already set before it stay set.
  for (const OptionSetting& setting : changed_settings(before, after))
    if (std::optional<Fault> fault = file.set(setting.key, setting.value)) return fault;
  return std::nullopt;
}

}  // namespace quemira::settings
