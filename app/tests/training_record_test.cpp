#include "app/training_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "core/platform.h"

namespace quemira::app {
namespace {

namespace fs = std::filesystem;

TEST(TrainingRecord, LivesInTheStateHomeOrElseInDotLocalState) {
  struct Case {
    const char* state_home;
    const char* home;
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {"/st", "/home/me", "/st/quemira/record.sqlite3"},
      {nullptr, "/home/me", "/home/me/.local/state/quemira/record.sqlite3"},
      {"", "/home/me", "/home/me/.local/state/quemira/record.sqlite3"},
      {"relative/st", "/home/me", "/home/me/.local/state/quemira/record.sqlite3"},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(record_file(c.state_home, c.home), c.file)
        << (c.state_home ? c.state_home : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

// What the record has to say shows once in a box; the game goes on.
TEST(TrainingRecord, ARecordThatCannotBeKeptIsToldOnceInABox) {
  char pattern[] = "/tmp/quemira-record-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  std::ofstream(top / "state") << "a file where the folder should be";
  const core::Platform saved = core::platform();
  std::vector<core::Text> boxes;
  core::platform().message_box = [&](const core::Text& title, const core::Text& text,
                                     core::BoxIcon) { boxes.push_back(title + "|" + text); };

  record::Keeper keeper((top / "state/quemira/record.sqlite3").string());
  game::GameState state;
  keep_turns_in(keeper, state);
  state.report_turn(record::Turn{});
  state.report_turn(record::Turn{});

  core::platform() = saved;
  fs::remove_all(top);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("训练记录|训练记录无法保存")) << boxes[0];
}

TEST(TrainingRecord, TheSettingsTurnItOffWithRecordOff) {
  char pattern[] = "/tmp/quemira-record-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const std::string settings = (top / "settings").string();
  const std::pair<std::string, bool> cases[] = {
      {"pictures=/p\nrecord=off\n", true},
      {"record=on\n", false},
      {"record=OFF\n", true},
      {"record=Off\r\n", true},
      {"record=off\nrecord=off\n", true},
      {"record=on\nrecord=off\n", true},
      {"record=off\nrecord=on\n", false},
      {"record=offf\n", false},
      {"pictures=/p\n", false},
      // A file that may say so and cannot be read.
      {"record=on\n# " + std::string(1 << 20, 'x') + "\n", true},
  };
  for (const auto& [bytes, off] : cases) {
    std::ofstream(settings, std::ios::binary) << bytes;
    EXPECT_EQ(record_turned_off(settings), off) << bytes.substr(0, 40);
  }
  fs::remove(settings);
  EXPECT_FALSE(record_turned_off(settings)) << "no settings file";
  EXPECT_FALSE(record_turned_off(std::nullopt));
  fs::remove_all(top);
}

}  // namespace
}  // namespace quemira::app
