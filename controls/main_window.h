#pragma once

#include <array>
#include <functional>
#include <optional>

#include "controls/controls.h"
#include "controls/edit_box.h"
#include "controls/layout.h"
#include "controls/picture_box.h"
#include "core/text.h"
#include "core/translation.h"

namespace quemira::controls {

// The picture boxes' sizes inside their borders at scale 1.
inline constexpr int cell_inner_width = layout::cell_width - 2 * layout::picture_border;
inline constexpr int cell_inner_height = layout::cell_height - 2 * layout::picture_border;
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
      : resampling_(resampling) {}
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

  // Set once the player has closed the window; a handler running nested in
  // an event pump must then leave it alone.
  bool closed() const { return closed_; }
  void mark_closed() { closed_ = true; }

  // What the player sees of each control:
  //   cells             the board, 4 x 4 pictures, A1 to D4 row by row
  //   target            the enlarged picture to find
  //   start_button      "开始猜图"
  //   refresh_button    "刷新图片"
  //   confirm_button    "确认"
  //   guess             the guess being built, in large green letters
  //   column_header     the digits 1 to 4 above the board
  //   row_header        the letters A to D left of the board
  //   prompt            "猜出图片所在的位置"
  //   row_selectors     the large letters A to D to double-click
  //   column_selectors  the large digits 1 to 4 to double-click

  // Cell k is cells[k - 1].
  std::array<PictureBox, 16> cells = make_cells(resampling_);
  PictureBox target{target_inner_width, target_inner_height, picture::button_face, false,
                    resampling_};

  // Each button's tooltip names the keys that press it.
  Button start_button{core::translated(u8"开始猜图"), false, core::translated(u8"快捷键：Enter")};
  Button refresh_button{core::translated(u8"刷新图片"), true,
                        core::translated(u8"快捷键：F5 或 Ctrl+R")};
  Button confirm_button{core::translated(u8"确认"), false, core::translated(u8"快捷键：Enter")};

  EditBox guess{"A4", false};

  Label column_header{"   1       2      3       4", true};
  Label row_header{"\r\n\r\nA\r\n\r\n\r\n\r\nB\r\n\r\n\r\n\r\n\r\nC\r\n\r\n\r\n\r\n\r\nD", true};
  Label prompt{core::translated(u8"猜出图片所在的位置"), false};
  std::array<Label, 4> row_selectors{{{"A", false}, {"B", false}, {"C", false}, {"D", false}}};
  std::array<Label, 4> column_selectors{{{"1", false}, {"2", false}, {"3", false}, {"4", false}}};

 private:
  static std::array<PictureBox, 16> make_cells(picture::Resampling resampling) {
    const auto cell = [resampling] {
      return PictureBox(cell_inner_width, cell_inner_height, picture::white, true, resampling);
    };
    return {cell(), cell(), cell(), cell(), cell(), cell(), cell(), cell(),
            cell(), cell(), cell(), cell(), cell(), cell(), cell(), cell()};
  }

  core::Text caption_ = "Quemira";
  bool closed_ = false;
};

}  // namespace quemira::controls
