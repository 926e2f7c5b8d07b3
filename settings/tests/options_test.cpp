/*
 * Tests the option table through its free functions. It checks the values with_setting takes for
 * each key, a round trip from option_settings back through with_setting, that changed_settings
 * gives lines for the differing options alone, and that look_seconds_step skips the seconds
 * between off and the least look time.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

namespace quemira::settings {
namespace {

// Values that differ from the defaults in their options alone, so each expected case names just
// the option it changes.
Values with(Options options) { return {.options = options}; }

TEST(Options, SettingsLinesTakeOnlyValuesTheKeyHas) {
  const Values defaults;
  struct Case {
    const char* key;
    const char* value;
    std::optional<Values> expected;
  };
  // A key's default value ("off", "0", "4x4") yields the defaults rather than nothing, since a
  // line may restate a default; a value out of range, badly formed, with a trailing space or too
  // large for 32 bits yields nothing.
  const Case cases[] = {
      {"reveal", "on", with(Options{.reveal = true})},
      {"reveal", "off", defaults},
      {"keep_proportions", "on", with(Options{.keep_proportions = true})},
      {"missed_back", "on", with(Options{.missed_back = true})},
      {"quick_rounds", "on", with(Options{.quick_rounds = true})},
      {"levels", "on", with(Options{.levels = true})},
      {"look_seconds", "0", defaults},
      {"look_seconds", "3", with(Options{.look_seconds = 3})},
      {"look_seconds", "60", with(Options{.look_seconds = 60})},
      {"board", "4x4", defaults},
      {"board", "3x4", with(Options{.board = {3, 4}})},
      {"board", "2x2", with(Options{.board = {2, 2}})},
      {"board", "6x5", with(Options{.board = {6, 5}})},
      // As a person may write them.
      {"reveal", "On", with(Options{.reveal = true})},
      {"quick_rounds", "ON", with(Options{.quick_rounds = true})},
      {"reveal", "OFF", defaults},
      {"board", "3X4", with(Options{.board = {3, 4}})},
      // Values no key takes, and lines of other games.
      {"reveal", "yes", std::nullopt},
      {"reveal", "", std::nullopt},
      {"look_seconds", "2", std::nullopt},
      {"look_seconds", "61", std::nullopt},
      {"look_seconds", "-3", std::nullopt},
      {"look_seconds", "5 ", std::nullopt},
      {"look_seconds", "99999999999", std::nullopt},
      {"look_seconds", "", std::nullopt},
      {"board", "1x4", std::nullopt},
      {"board", "4x7", std::nullopt},
      {"board", "4x4x", std::nullopt},
      {"board", "44", std::nullopt},
      // A folder is bytes as the file system has them, in any letter case.
      {"pictures", "/home", Values{.pictures = "/home"}},
      {"pictures", "/srv/Fotos \xcd\xbc", Values{.pictures = "/srv/Fotos \xcd\xbc"}},
      {"pictures", "photos", std::nullopt},
      {"pictures", "", std::nullopt},
      {"record", "off", Values{.record = false}},
      {"record", "OFF", Values{.record = false}},
      {"record", "on", defaults},
      {"record", "no", std::nullopt},
      {"colour_blind", "on", std::nullopt},
  };
  // Every case starts from the defaults, so a result differs from them in at most the one key.
  for (const Case& c : cases)
    EXPECT_EQ(with_setting(defaults, c.key, c.value), c.expected) << c.key << "=" << c.value;
}

TEST(Options, WrittenSettingsReadBackToTheSameOptions) {
  const Options set{.reveal = true,
                    .look_seconds = 17,
                    .missed_back = true,
                    .keep_proportions = false,
                    .quick_rounds = true,
                    .board = {5, 6},
                    .levels = true};
  Values read;
  // Each setting is applied to the values read so far, in the order option_settings gives them, as
  // a file's lines would be.
  for (const OptionSetting& setting : option_settings(set)) {
    const std::optional<Values> changed = with_setting(read, setting.key, setting.value);
    // Every written value must be one with_setting accepts, or the round trip would lose that
    // option.
    ASSERT_TRUE(changed) << setting.key << "=" << setting.value;
    read = *changed;
  }
  EXPECT_EQ(read, with(set));
  // The count is the same whatever the options hold, because option_settings writes every option,
  // including those at their defaults.
  EXPECT_EQ(option_settings(Options{}).size(), option_settings(set).size());
}

TEST(Options, AChangeGivesTheSettingsOfTheChangedOptionsAlone) {
  const Options before{.reveal = true, .look_seconds = 5};
  EXPECT_TRUE(changed_settings(before, before).empty());
  // reveal going from on to off gives "reveal=off", and board {2, 3} gives "2x3"; look_seconds, 5
  // in both, gives no line, and reveal comes before board.
  EXPECT_EQ(changed_settings(before, Options{.look_seconds = 5, .board = {2, 3}}),
            (std::vector<OptionSetting>{{"reveal", "off"}, {"board", "2x3"}}));
  EXPECT_EQ(changed_settings(before, Options{.reveal = true, .look_seconds = 6}),
            (std::vector<OptionSetting>{{"look_seconds", "6"}}));
}

TEST(Options, LookTimeStepsSkipTheSecondsBelowTheLeast) {
  struct Case {
    std::int32_t seconds, step, expected;
  };
  // Traces: 0 up by 1 lands on the least, 3; 3 down by 1 turns off; 60 up by 1 stays at the most;
  // 10 down by 9 would reach 1, below the least, so it gives 0; 10 down by 7 gives exactly 3.
  const Case cases[] = {
      {0, 1, 3},   {3, -1, 0},  {3, 1, 4},    {4, -1, 3},  {0, -1, 0},
      {60, 1, 60}, {59, 5, 60}, {10, -10, 0}, {10, -9, 0}, {10, -7, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(look_seconds_step(c.seconds, c.step), c.expected) << c.seconds << " by " << c.step;
}

}  // namespace
}  // namespace quemira::settings
