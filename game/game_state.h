#pragma once

#include <cstdint>

#include "controls/main_window.h"
#include "core/list.h"
#include "core/text.h"
#include "game/folder_list.h"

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
};

// "A1" for cell 1 to "D4" for cell 16, row by row.
core::Text cell_name(std::int32_t cell);

core::Text running_caption(const GameState& state);
void update_running_caption(const GameState& state, controls::MainWindow& window);

// Runs once the window and all its controls exist, before any input.
void window_created(GameState& state, controls::MainWindow& window);

}  // namespace quemira::game
