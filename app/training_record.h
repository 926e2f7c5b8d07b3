#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "controls/main_window.h"
#include "core/text.h"
#include "game/game_state.h"
#include "record/keeper.h"
#include "record/reader.h"

namespace quemira::app {

// The record of every turn: $XDG_STATE_HOME/quemira/record.sqlite3, or
// ~/.local/state/quemira/record.sqlite3 when that variable is unset, empty
// or no absolute path. Nothing when neither names a place.
std::optional<std::string> record_file(const char* state_home, const char* home);
std::optional<std::string> record_file();

// The record's facts in the player's words.
core::Text record_notice(const record::KeepEvent& event);
core::Text record_unreadable(const record::ReadFailure& failure);

// Every turn the game reports goes into the record. What the record has to
// tell the player (a damaged file put aside, why nothing more is kept) waits
// until the turn's own result box has been shown, and shows after it in a
// box of its own; once the record stops, the window knows it is not kept.
// Binds around the window's Confirm and Refresh: call it after their
// handlers are bound.
class RecordKeeping {
 public:
  RecordKeeping(record::Keeper& keeper, game::GameState& state, controls::MainWindow& window);
  // The handlers it binds hold it where it stands.
  RecordKeeping(const RecordKeeping&) = delete;
  RecordKeeping& operator=(const RecordKeeping&) = delete;

  // Shows what the record has to tell, if anything.
  void tell();

  // Why this run keeps no record, said in the record window; empty while
  // the record is kept.
  core::Text off_because() const;

 private:
  record::Keeper& keeper_;
  std::vector<core::Text> held_;
};

// Why no record is kept when the player turned it off.
core::Text record_turned_off_notice();

// How each picture went its last times as the picture to find, as the
// record holds it when asked; the record is read, never changed.
game::PictureHistory picture_history_in(const std::string& file);

// --export-record: every kept turn as CSV on `out`. Returns the exit code:
// 0, or 1, with one line on `errors`, when the output could not be written
// or the record could not be read whole.
int export_record(const std::optional<std::string>& file, std::FILE* out = stdout,
                  std::FILE* errors = stderr);

}  // namespace quemira::app
