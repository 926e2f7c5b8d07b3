#include "app/training_record.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/encoding.h"
#include "core/platform.h"
#include "core/translation.h"
#include "core/xdg_places.h"
#include "record/csv_export.h"
#include "record/reader.h"

namespace quemira::app {

std::optional<std::string> record_file(const char* state_home, const char* home) {
  std::optional<std::string> file = core::state_home(state_home, home);
  if (file) *file += "/quemira/record.sqlite3";
  return file;
}

std::optional<std::string> record_file() {
  return record_file(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

game::PictureHistory picture_history_in(const std::string& file) {
  return [file](const std::vector<core::Text>& pictures) {
    return record::Reader(file).recent_outcomes(pictures, game::turns_remembered);
  };
}

void keep_turns_in(record::Keeper& keeper, game::GameState& state) {
  state.report_turn = [&keeper](const record::Turn& turn) {
    if (const std::optional<core::Text> notice = keeper.keep(turn))
      core::platform().message_box(core::translated(u8"训练记录"), *notice, core::BoxIcon::none);
  };
}

int export_record(const std::optional<std::string>& file) {
  record::Reader reader(file.value_or(""));
  if (record::export_csv(reader, stdout)) return 0;
  // Our texts are code page 936; a terminal reads UTF-8.
  std::fputs(core::utf8_from_text(
                 core::concat("quemira: ", core::translated(u8"无法把训练记录写到标准输出"), "\n"))
                 .c_str(),
             stderr);
  return 1;
}

}  // namespace quemira::app
