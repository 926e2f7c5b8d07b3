#pragma once

#include <cstdint>
#include <functional>

#include "controls/main_window.h"
#include "core/text.h"
#include "game/folder_list.h"
#include "game/levels.h"
#include "game/missed_back.h"
#include "game/round.h"
#include "record/turn.h"

namespace quemira::game {

// The program-wide state of one run; nothing of it outlives the run.
struct GameState {
  std::int32_t guess_count = 0;
  std::int32_t right_count = 0;
  std::int32_t wrong_count = 0;
  // Every picture folder every refresh has listed; a refresh adds its
  // folders and draws one of them all.
  FolderList folder_list;
  // The board the last refresh filled and the turn on it.
  Round round;
  // Where the player stands on the ladder of levels.
  LevelState level;
  // How pictures went as the picture to find, from the training record;
  // empty when no record is kept.
  PictureHistory picture_history;
  // Numbers the look time now running, or the last one stopped.
  std::uint32_t look_time_run = 0;

  // Told of every turn as it ends, before the player sees how it went;
  // nothing is told when it is empty.
  std::function<void(const record::Turn&)> report_turn;
};

// What the next board asks: with levels on, the player's level; else the
// board and the look time the options set, with one question.
Level next_board(const GameState& state, const settings::Options& options);

core::Text running_caption(const GameState& state);
void update_running_caption(const GameState& state, controls::MainWindow& window);

// Runs once the window and all its controls exist, before any input.
void window_created(GameState& state, controls::MainWindow& window);

}  // namespace quemira::game
