/*
 * Locates the training record and puts what the keeper and reader report into the player's words.
 * RecordKeeping hooks the game's turn report so each turn is kept; notices are held until a
 * wrapped Confirm or Refresh has run its own handler, then shown. export_record drives the CSV
 * export and turns any failure into one UTF-8 line and exit code 1.
 */
#include "app/training_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/system_reason.h"
#include "core/encoding.h"
#include "core/platform.h"
#include "core/translation.h"
#include "record/csv_export.h"
#include "record/reader.h"
#include "settings/xdg_places.h"

namespace quemira::app {

std::optional<std::string> record_file(const char* state_home, const char* home) {
  // The suffix is added only when state_home yields a place; otherwise the result stays empty.
  std::optional<std::string> file = settings::state_home(state_home, home);
  if (file) *file += "/quemira/record.sqlite3";
  return file;
}

std::optional<std::string> record_file() {
  return record_file(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

game::PictureHistory picture_history_in(const std::string& file) {
  // The path is copied into the function, and a new Reader is opened on each call, so each answer
  // reads the file as it is at that moment.
  return [file](const std::vector<core::Text>& pictures) {
    return record::Reader(file).recent_outcomes(pictures, game::turns_remembered);
  };
}

namespace {

core::Text stop_reason(const record::KeepEvent& event) {
  using Cause = record::KeepEvent::Cause;
  // Causes with fixed words return here; the others fall through to the system's reason or,
  // without one, the database code.
  switch (event.cause) {
    case Cause::folder_in_the_way:
      return core::translated(u8"记录文件的位置上是一个文件夹");
    case Cause::not_a_file:
      return core::translated(u8"记录文件的位置上不是普通文件");
    case Cause::read_only:
      return core::translated(u8"文件夹不能写入");
    case Cause::file_read_only:
      return core::translated(u8"记录文件是只读的");
    case Cause::disk_full:
      return core::translated(u8"磁盘已满");
    case Cause::disk_error:
      return core::translated(u8"磁盘读写出错");
    case Cause::no_folder:
    case Cause::other:
    case Cause::none:
    case Cause::newer:
      break;
  }
  // E.g. no_folder with ENOTDIR gives the system's "Not a directory".
  if (event.system_error != 0) return system_reason(event.system_error);
  return core::translated(u8"数据库出错（代码 %d）", event.code);
}

}  // namespace

core::Text record_notice(const record::KeepEvent& event) {
  switch (event.kind) {
    // A file put aside and a busy record have words of their own; only a stopped record goes on to
    // a cause.
    case record::KeepEvent::Kind::put_aside:
      return core::translated(u8"训练记录文件已损坏，已改名为 %s 放在一边，新的记录从这一轮开始。",
                              core::text_from_name(event.aside));
    case record::KeepEvent::Kind::busy:
      return core::translated(
          u8"训练记录正被另一个程序占用。这一轮先记在内存里，等记录空出来时和下一轮一起保存。");
    case record::KeepEvent::Kind::stopped:
      break;
  }
  // A record written by a newer game gets its own notice rather than a stop reason.
  if (event.cause == record::KeepEvent::Cause::newer)
    return core::translated(u8"训练记录是更新版本的游戏写的，这个版本不改动它。这次游戏不再记录。");
  return core::translated(u8"训练记录无法保存：%s。这次游戏不再记录。", stop_reason(event));
}

core::Text record_unreadable(const record::ReadFailure& failure) {
  using Cause = record::ReadFailure::Cause;
  core::Text reason;
  switch (failure.cause) {
    case Cause::damaged:
      reason = core::translated(u8"记录文件已损坏");
      break;
    case Cause::no_permission:
      reason = core::translated(u8"没有读取记录文件的权限");
      break;
    case Cause::busy:
      reason = core::translated(u8"记录正被另一个程序占用");
      break;
    case Cause::disk:
      reason = core::translated(u8"磁盘读写出错");
      break;
    case Cause::other:
      // Only the other cause uses the system error or the code.
      reason = failure.system_error != 0
                   ? system_reason(failure.system_error)
                   : core::translated(u8"数据库出错（代码 %d）", failure.code);
      break;
  }
  return core::translated(u8"现在读不了训练记录：%s。", reason);
}

RecordKeeping::RecordKeeping(record::Keeper& keeper, game::GameState& state,
                             controls::MainWindow& window)
    : keeper_(keeper) {
  // Each turn is kept as it is reported; any event becomes a held notice. Once the keeper has
  // stopped, every later report sets the window's reason again.
  state.report_turn = [this, &window](const record::Turn& turn) {
    if (const std::optional<record::KeepEvent> event = keeper_.keep(turn))
      held_.push_back(record_notice(*event));
    if (keeper_.stopped()) window.record_off_because = off_because();
  };
  for (controls::Button* button : {&window.confirm_button, &window.refresh_button})
    button->clicked = [this, handler = std::move(button->clicked)] {
      if (handler) handler();
      tell();
    };
}

void RecordKeeping::tell() {
  std::vector<core::Text> held;
  // held_ is emptied before any box is shown, so each notice is shown once.
  held.swap(held_);
  for (const core::Text& notice : held)
    core::platform().message_box(core::translated(u8"训练记录"), notice, core::BoxIcon::none);
}

core::Text RecordKeeping::off_because() const {
  // Empty while the keeper has not stopped; once it has, this is the same notice its stop was told
  // in.
  if (!keeper_.stopped()) return {};
  return record_notice(*keeper_.stopped());
}

core::Text record_turned_off_notice() {
  return core::translated(u8"训练记录关着（--no-record 或设置 record=off），这次游戏不记录。");
}

int export_record(const std::optional<std::string>& file, std::FILE* out, std::FILE* errors) {
  record::Reader reader(file.value_or(""));
  const bool written = record::export_csv(reader, out);
  // Succeeds only when the CSV was written and the reader met no failure.
  if (written && !reader.failure()) return 0;
  // Our texts are code page 936; a terminal reads UTF-8.
  const core::Text reason = written ? record_unreadable(*reader.failure())
                                    : core::translated(u8"无法把训练记录写到标准输出");
  std::fputs(core::utf8_from_text(core::concat("quemira: ", reason, "\n")).c_str(), errors);
  return 1;
}

}  // namespace quemira::app
