#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "controls/main_window.h"
#include "core/list.h"
#include "core/text.h"
#include "game/folder_list.h"
#include "record/turn.h"

namespace quemira::game {

// The program-wide state of one run; nothing of it outlives the run.
struct GameState {
  std::int32_t guess_count = 0;
  std::int32_t right_count = 0;
  std::int32_t wrong_count = 0;
  // Cell k is entry k; the entries are references, the window owns the cells.
  core::List<controls::PictureBox*> cell_table;
  // Paths collected by a refresh; empty between refreshes.
  core::List<core::Text> image_list;
  // Every picture folder every refresh has listed; a refresh adds its
  // folders and draws one of them all.
  FolderList folder_list;
  // The name of the cell that holds the target's picture, e.g. "C2".
  core::Text answer;

  // What the board shows, as the last refresh filled it: the picture folder,
  // the file of each cell (empty where a cell has none) and when its
  // pictures were all shown, by the tick count.
  core::Text board_folder;
  std::array<core::Text, 16> board_pictures;
  std::uint32_t board_shown_at = 0;

  // The turn from Start to its end; none between turns.
  struct TurnInPlay {
    std::int64_t started_at_ms;
    std::uint32_t started_at_tick;
    std::uint32_t look_ms;
    core::Text picture;
    core::SharedBytes picture_bytes;
  };
  std::optional<TurnInPlay> turn;

  // Told of every turn as it ends, before the player sees how it went;
  // nothing is told when it is empty.
  std::function<void(const record::Turn&)> report_turn;
};

// "A1" for cell 1 to "D4" for cell 16, row by row.
core::Text cell_name(std::int32_t cell);

core::Text running_caption(const GameState& state);
void update_running_caption(const GameState& state, controls::MainWindow& window);

// Runs once the window and all its controls exist, before any input.
void window_created(GameState& state, controls::MainWindow& window);

}  // namespace quemira::game
