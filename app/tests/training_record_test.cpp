/*
 * Checks where the training record lives, how its failures reach the player, how it is exported
 * and how the settings turn it off. The window test builds a real game window with handlers bound
 * and drives clicks to play two turns. It replaces the platform's message box so that every shown
 * box is caught as "title|text". The export test keeps turns through a Keeper, then reads them
 * back through export_record into in-memory streams. Each test makes its own folder under /tmp and
 * removes it.
 */
#include "app/training_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/handler_bindings.h"
#include "app/settings.h"
#include "core/platform.h"

namespace quemira::app {
namespace {

namespace fs = std::filesystem;

// The state home counts only when it is an absolute path: "relative/st" and "" fall back to the
// home, just as an unset one does, and with neither set there is no file at all.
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

// A record that cannot be kept, met at Confirm: the result box comes first,
// the record's box after it, once; the window then knows the record is off
// and the record window can say why.
TEST(TrainingRecord, AnUnwritableRecordIsToldOnceAfterTheResultBox) {
  // mkdtemp fills in the X's, so each run gets a folder of its own.
  char pattern[] = "/tmp/quemira-record-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  // A plain file named "state" stands where the folder "state/quemira" has to be made, so the
  // keeper cannot keep the first turn.
  std::ofstream(top / "state") << "a file where the folder should be";
  // The platform is copied whole so that the real message box can be put back once the turns are
  // played.
  const core::Platform saved = core::platform();
  std::vector<core::Text> boxes;
  core::platform().message_box = [&](const core::Text& title, const core::Text& text,
                                     core::BoxIcon) { boxes.push_back(title + "|" + text); };

  record::Keeper keeper((top / "state/quemira/record.sqlite3").string());
  game::GameState state;
  controls::MainWindow window;
  library::PictureRoot root = library::root_beside_program();
  game::window_created(state, window);
  // Handlers are bound before RecordKeeping is made because it wraps the Confirm handler that is
  // already there; made in the other order, it would wrap nothing.
  bind_handlers(root, std::nullopt, state, window);
  RecordKeeping keeping(keeper, state, window);
  // Sixteen pictures whose bytes all differ in length, so that no two cells hold the same picture.
  for (std::size_t k = 0; k < 16; ++k) {
    state.round.cells.push_back({"", core::ByteData(k + 1, 'p')});
    window.cells[k].set_picture(state.round.cells.back().bytes);
  }
  // Two full turns, each started, aimed at the first row and column, and confirmed. The second
  // turn shows that a stopped record is not told again.
  for (int turn = 0; turn < 2; ++turn) {
    window.guess.set_text("");
    window.start_button.clicked();
    window.row_selectors[0].double_clicked();
    window.column_selectors[0].double_clicked();
    window.confirm_button.clicked();
  }

  // The platform is restored and the folder removed before any ASSERT, because a failing ASSERT
  // returns early and would skip them.
  core::platform() = saved;
  fs::remove_all(top);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[0].starts_with("信息：|")) << boxes[0];
  EXPECT_TRUE(boxes[1].starts_with("训练记录|训练记录无法保存")) << boxes[1];
  EXPECT_TRUE(boxes[2].starts_with("信息：|")) << boxes[2];
  // The text of the record's box is what follows the first '|', so the notice shown and
  // off_because() are the same words.
  EXPECT_EQ(keeping.off_because(), boxes[1].substr(boxes[1].find('|') + 1));
  EXPECT_EQ(window.record_off_because, keeping.off_because());
}

// Every cause is told in its own words, none of them SQLite's.
TEST(TrainingRecord, EachCauseHasItsOwnWords) {
  using Cause = record::KeepEvent::Cause;
  // Notices already seen, so that two causes sharing one text would fail the count below.
  std::vector<core::Text> told;
  for (const Cause cause :
       {Cause::newer, Cause::folder_in_the_way, Cause::not_a_file, Cause::read_only,
        Cause::file_read_only, Cause::disk_full, Cause::disk_error}) {
    // Each case gets SQLITE_IOERR and no system error, so a cause without words of its own would
    // fall through to the code's generic text.
    const core::Text words =
        record_notice({record::KeepEvent::Kind::stopped, cause, {}, SQLITE_IOERR, 0});
    EXPECT_EQ(std::count(told.begin(), told.end(), words), 0) << words;
    EXPECT_EQ(words.find("disk"), core::Text::npos) << words;
    told.push_back(words);
  }
  // no_folder has no fixed words, so its text comes from the system error: ENOTDIR reads "Not a
  // directory".
  EXPECT_EQ(record_notice({record::KeepEvent::Kind::stopped, Cause::no_folder, {}, 0, ENOTDIR}),
            "训练记录无法保存：Not a directory。这次游戏不再记录。");
  // A busy record and a stopped one with the same SQLite code must not read alike.
  EXPECT_NE(record_notice({record::KeepEvent::Kind::busy, Cause::none, {}, SQLITE_BUSY, 0}),
            record_notice({record::KeepEvent::Kind::stopped, Cause::other, {}, SQLITE_BUSY, 0}));
}

// Turns on boards of three sizes, and a record that cannot be read whole.
TEST(TrainingRecord, TheExportEndsWithTheSizeAndFailsLoudlyOnARecordItCannotRead) {
  char pattern[] = "/tmp/quemira-record-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const std::string file = (top / "record.sqlite3").string();
  {
    record::Keeper keeper(file);
    for (const auto& [rows, columns, answer] :
         {std::tuple{2, 2, "B2"}, std::tuple{4, 4, "D1"}, std::tuple{6, 6, "F6"}}) {
      record::Turn turn;
      // These milliseconds are the time shown in the export, 2025-12-06T05:46:40.000Z.
      turn.started_at_ms = 1'765'000'000'000;
      turn.folder = "/p/";
      turn.picture = "/p/a.jpg";
      turn.answer = turn.guess = answer;
      turn.outcome = record::Outcome::right;
      turn.rows = rows;
      turn.columns = columns;
      keeper.keep(turn);
    }
  }
  // Returns what was written to `out` and to `errors`, joined by '|'. open_memstream's buffers
  // only hold the written text after fclose, and they are the caller's to free.
  const auto exported = [&](int& code) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    char* error_text = nullptr;
    std::size_t error_size = 0;
    std::FILE* errors = open_memstream(&error_text, &error_size);
    code = export_record(file, out, errors);
    std::fclose(out);
    std::fclose(errors);
    const std::string both = std::string(text, size) + "|" + std::string(error_text, error_size);
    std::free(text);
    std::free(error_text);
    return both;
  };
  int code = -1;
  EXPECT_EQ(exported(code),
            "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r\n"
            "2025-12-06T05:46:40.000Z,/p/,/p/a.jpg,B2,B2,right,0,0,2,2\r\n"
            "2025-12-06T05:46:40.000Z,/p/,/p/a.jpg,D1,D1,right,0,0,4,4\r\n"
            "2025-12-06T05:46:40.000Z,/p/,/p/a.jpg,F6,F6,right,0,0,6,6\r\n|");
  EXPECT_EQ(code, 0);

  // 8192 bytes of 'x' replace the database, so the reader fails after the header line is written:
  // the header still shows, one line goes to errors, and the code is 1.
  std::ofstream(file) << std::string(8192, 'x');
  EXPECT_EQ(exported(code),
            "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r\n|" +
                std::string(reinterpret_cast<const char*>(
                    u8"quemira: 现在读不了训练记录：记录文件已损坏。\n")));
  EXPECT_EQ(code, 1);
  fs::remove_all(top);
}

TEST(TrainingRecord, TheSettingsTurnItOffWithRecordOff) {
  char pattern[] = "/tmp/quemira-record-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const std::string settings = (top / "settings").string();
  // The last record= line wins, its value is matched without regard to case, a trailing \r is
  // allowed, and "offf" is not off. A settings file too big to read counts as off.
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
  // With no settings file, or no path at all, the record stays on.
  EXPECT_FALSE(record_turned_off(settings)) << "no settings file";
  EXPECT_FALSE(record_turned_off(std::nullopt));
  fs::remove_all(top);
}

}  // namespace
}  // namespace quemira::app
