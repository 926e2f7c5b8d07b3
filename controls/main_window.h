#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "controls/controls.h"
#include "controls/edit_box.h"
#include "controls/layout.h"
#include "controls/picture_box.h"
#include "core/text.h"
#include "core/translation.h"
#include "settings/board_size.h"
#include "settings/options.h"

namespace quemira::controls {

// The picture boxes' sizes inside their borders at scale 1: a cell of the
// default board, and the target.
inline constexpr int cell_inner_width =
    layout::four_by_four::cell_width - 2 * layout::picture_border;
inline constexpr int cell_inner_height =
    layout::four_by_four::cell_height - 2 * layout::picture_border;
inline constexpr int target_inner_width = layout::target.w - 2 * layout::picture_border;
inline constexpr int target_inner_height = layout::target.h - 2 * layout::picture_border;

// The game's one window as state: its caption and the controls the player
// sees, with the texts and visibility they have at launch. The toolkit view
// draws it and reports clicks into it; the handlers work on it alone.
class MainWindow {
  // Declared before the picture boxes, which are made with it.
  picture::Resampling resampling_;

 public:
  // Every picture box resamples as given: smooth unless the screen has too
  // few colours for it to show.
  explicit MainWindow(picture::Resampling resampling = picture::Resampling::smooth)
      : resampling_(resampling) {
    make_board(settings::default_board_size);
  }
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  const core::Text& caption() const { return caption_; }
  void set_caption(core::Text caption) {
    caption_ = std::move(caption);
    if (caption_changed) caption_changed();
  }
  std::function<void()> caption_changed;

  // Closes the window as its close box does; the view provides it.
  std::function<void()> close_requested;

  // The player asked to see the training record.
  std::function<void()> record_requested;

  // The player named a folder to play from, by choosing it or dropping it
  // on the window.
  std::function<void(const core::Text& folder)> folder_named;
  // The folder the player named to play from, while the game plays it: the
  // folder chooser opens there.
  std::function<std::optional<core::Text>()> folder_playing;

  // The practice options; the options dialog changes them and then tells
  // options_changed. The view provides options_requested, which opens it.
  settings::Options options;
  // Why no training record is kept, in the player's words; empty while one
  // is, which missed_back draws on. The options dialog and the record
  // window say it.
  core::Text record_off_because;
  std::function<void()> options_changed;
  std::function<void()> options_requested;
  // With levels on, the board and the look time are the player's level's,
  // which the options dialog shows in place of its own; the game tells them.
  struct LevelBoard {
    settings::BoardSize board;
    std::int32_t look_seconds = 0;
  };
  std::function<LevelBoard()> level_board;

  // When set, the player's next key press or click anywhere in the window
  // does this, once, in place of what it would do; Esc and Ctrl+Q still
  // close the window.
  std::function<void()> after_next_input;

  // Set once the player has closed the window; a handler running nested in
  // an event pump must then leave it alone.
  bool closed() const { return closed_; }
  void mark_closed() { closed_ = true; }

  // The board's rows and columns; its cells, names and selectors are made
  // for them.
  settings::BoardSize board_size() const { return board_size_; }
  // Makes the board's controls anew for a size, each as at launch. The view
  // hears board_made and draws the new ones; the controls of the board
  // before live until it has.
  void make_board(settings::BoardSize size);
  std::function<void()> board_made;
  // Counts the boards made, so that work that outlasts events can tell
  // whether the cells it was given are still the board's.
  std::uint32_t boards_made() const { return boards_made_; }

  // A row letter or a column digit was double-clicked: the row or column it
  // names, from 1.
  std::function<void(std::int32_t row)> row_chosen;
  std::function<void(std::int32_t column)> column_chosen;

  // What the player sees of each control:
  //   cells             the board's pictures, row by row from A1
  //   target            the enlarged picture to find
  //   start_button      "开始猜图"
  //   refresh_button    "刷新图片"
  //   confirm_button    "确认"
  //   guess             the guess being built, in large green letters
  //   column_names      the digits above the board's columns, from 1
  //   row_names         the letters left of the board's rows, from A
  //   prompt            "猜出图片所在的位置"
  //   row_selectors     the large row letters to double-click
  //   column_selectors  the large column digits to double-click
  //   countdown         the seconds left to look at the board

  // Cell k is cells[k - 1].
  std::deque<PictureBox> cells;
  PictureBox target{target_inner_width, target_inner_height, picture::button_face, false,
                    resampling_};

  // Each button's tooltip names the keys that press it.
  Button start_button{core::translated(u8"开始猜图"), false, core::translated(u8"快捷键：Enter")};
  Button refresh_button{core::translated(u8"刷新图片"), true,
                        core::translated(u8"快捷键：F5 或 Ctrl+R")};
  Button confirm_button{core::translated(u8"确认"), false, core::translated(u8"快捷键：Enter")};

  EditBox guess{"A4", false};

  std::deque<Label> column_names;
  std::deque<Label> row_names;
  Label prompt{core::translated(u8"猜出图片所在的位置"), false};
  std::deque<Label> row_selectors;
  std::deque<Label> column_selectors;
  Label countdown{"", false};

 private:
  settings::BoardSize board_size_;
  std::uint32_t boards_made_ = 0;
  core::Text caption_ = "Quemira";
  bool closed_ = false;
};

}  // namespace quemira::controls
