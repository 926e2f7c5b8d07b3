#pragma once

#include <optional>
#include <string>

#include "game/game_state.h"
#include "record/keeper.h"

namespace quemira::app {

// The record of every turn: $XDG_STATE_HOME/quemira/record.sqlite3, or
// ~/.local/state/quemira/record.sqlite3 when that variable is unset, empty
// or no absolute path. Nothing when neither names a place.
std::optional<std::string> record_file(const char* state_home, const char* home);
std::optional<std::string> record_file();

// Every turn the game reports goes into the record; what the record has to
// tell the player (a damaged file put aside, why nothing more is kept) shows
// in a box.
void keep_turns_in(record::Keeper& keeper, game::GameState& state);

// --export-record: every kept turn as CSV on standard output. Returns the
// exit code: 0, or 1 when standard output could not be written.
int export_record(const std::optional<std::string>& file);

}  // namespace quemira::app
