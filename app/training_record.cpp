#include "app/training_record.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/encoding.h"
#include "core/platform.h"
#include "core/translation.h"
#include "record/csv_export.h"
#include "record/reader.h"

namespace quemira::app {

std::optional<std::string> record_file(const char* state_home, const char* home) {
  constexpr std::string_view place = "/quemira/record.sqlite3";
  if (state_home != nullptr && state_home[0] == '/') return std::string(state_home) += place;
  if (home != nullptr && home[0] == '/') return (std::string(home) += "/.local/state") += place;
  return std::nullopt;
}

std::optional<std::string> record_file() {
  return record_file(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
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
