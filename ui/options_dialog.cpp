#include "ui/options_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Simple_Counter.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/layout.h"
#include "controls/scale.h"
#include "core/play_clock.h"
#include "core/translation.h"
#include "settings/options.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/held_keys.h"
#include "ui/screen_resources.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

// Sizes at scale 1.
constexpr int margin = 16;
constexpr int row_height = 28;
constexpr int check_room = 28;
constexpr int counter_width = 72;
constexpr int gap = 8;
constexpr int button_width = 88;
constexpr int button_height = 26;

// "3×4": rows, then columns, as the player reads a board's size.
std::string size_shown(settings::BoardSize size) {
  return std::to_string(size.rows) + reinterpret_cast<const char*>(u8"×") +
         std::to_string(size.columns);
}

// The board sizes to choose from. Space opens the list, as in any choice;
// Left and Right step through it as they step the look time.
class SizeChoice : public Fl_Choice {
 public:
  using Fl_Choice::Fl_Choice;

  int handle(int event) override {
    if (event == FL_KEYBOARD && Fl::focus() == this && (Fl::event_state() & FL_CTRL) == 0) {
      const int step = Fl::event_key() == FL_Left ? -1 : Fl::event_key() == FL_Right ? 1 : 0;
      if (step != 0) {
        const int chosen = value() + step;
        // The menu's size counts the item that ends it.
        if (chosen >= 0 && chosen < size() - 1) {
          value(chosen);
          do_callback();
        }
        return 1;
      }
    }
    return Fl_Choice::handle(event);
  }
};

// The look time's counter, which answers every key a person tries on it:
// Left, Right, Up and Down step by a second, Page Up and Page Down by five,
// Home and End go to off and the most, and digits typed one soon after the
// other make the number. A held key repeats here alone in the dialog.
class LookCounter : public Fl_Simple_Counter, public KeysRepeatHere {
 public:
  using Fl_Simple_Counter::Fl_Simple_Counter;

  int handle(int event) override {
    if (event != FL_KEYBOARD || Fl::focus() != this ||
        (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) != 0)
      return Fl_Simple_Counter::handle(event);
    const std::optional<int> asked = asked_by_key(static_cast<int>(value()));
    if (!asked) return Fl_Simple_Counter::handle(event);
    value(*asked);
    do_callback();
    return 1;
  }

 private:
  // Digits further apart than this begin a new number.
  static constexpr std::chrono::milliseconds typing_pause{1000};

  std::optional<int> asked_by_key(int now) {
    switch (Fl::event_key()) {
      case FL_Left:
      case FL_Down:
        return now - 1;
      case FL_Right:
      case FL_Up:
        return now + 1;
      case FL_Page_Down:
        return now - 5;
      case FL_Page_Up:
        return now + 5;
      case FL_Home:
        return 0;
      case FL_End:
        return settings::most_look_seconds;
      default:
        break;
    }
    const char* text = Fl::event_text();
    if (Fl::event_length() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
    const int digit = text[0] - '0';
    const auto at = std::chrono::steady_clock::now();
    const bool going_on =
        at - typed_at_ < typing_pause && typed_ * 10 + digit <= settings::most_look_seconds;
    typed_ = going_on ? typed_ * 10 + digit : digit;
    typed_at_ = at;
    // A number begun below the least look time is on its way to one.
    return typed_ == 0 ? 0 : std::max(typed_, settings::least_look_seconds);
  }

  int typed_ = 0;
  std::chrono::steady_clock::time_point typed_at_{};
};

class OptionsWindow : public Fl_Window, public KeysOncePerPress {
 public:
  OptionsWindow(controls::MainWindow& window, double scale)
      : Fl_Window(1, 1), window_(window), scale_(scale) {
    copy_label(toolkit_text(core::translated(u8"选项")).c_str());
    color(colours::button_face);
    const int font_size = at_scale(default_gui_font_size);
    fl_font(fonts().default_face, font_size);
    // A row for each key the settings declare one for.
    std::vector<const settings::SettingKey*> rows;
    std::vector<std::string> texts;
    int text_width = 0;
    for (const settings::SettingKey& key : settings::setting_keys()) {
      if (!key.dialog_text) continue;
      rows.push_back(&key);
      texts.push_back(toolkit_text(key.dialog_text(window_.record_off_because.empty())));
      text_width = std::max(text_width, static_cast<int>(fl_width(texts.back().c_str())));
    }
    int width = 2 * at_scale(margin) + at_scale(counter_width) + at_scale(gap) + text_width;
    int top = at_scale(margin);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const std::string& text = texts[row];
      switch (rows[row]->kind) {
        case settings::SettingKind::switched:
          switch_for(text, top, rows[row]->switched_option);
          break;
        case settings::SettingKind::look_seconds:
          look_row(text, top, text_width);
          break;
        case settings::SettingKind::board_size:
          board_row(text, top, text_width);
          break;
        case settings::SettingKind::folder:
        case settings::SettingKind::record:
          break;
      }
      top += at_scale(row_height);
    }

    show_level_or_options();

    if (!window_.record_off_because.empty()) {
      top += at_scale(gap);
      top += record_off_line(toolkit_text(window_.record_off_because), top, width);
    }

    top += at_scale(margin) / 2;
    auto* close = new Fl_Return_Button(width - at_scale(margin) - at_scale(button_width), top,
                                       at_scale(button_width), at_scale(button_height));
    close->copy_label(toolkit_text(core::translated(u8"关闭")).c_str());
    text_look(*close);
    close->callback([](Fl_Widget*, void* dialog) { static_cast<Fl_Window*>(dialog)->hide(); },
                    this);
    end();
    size(width, top + at_scale(button_height) + at_scale(margin));
    child(0)->take_focus();
  }

 private:
  // Why no record is kept, under the rows, which the missed pictures' row
  // depends on: wrapped at its spaces to the dialog's width, which grows for
  // a word wider than that. Gives the line's height.
  int record_off_line(const std::string& text, int top, int& width) {
    fl_font(fonts().default_face, at_scale(default_gui_font_size));
    int text_w = width - 2 * at_scale(margin), text_h = 0;
    fl_measure(text.c_str(), text_w, text_h, 0);
    width = std::max(width, text_w + 2 * at_scale(margin));
    auto* line = new Fl_Box(at_scale(margin), top, width - 2 * at_scale(margin), text_h);
    line->copy_label(text.c_str());
    text_look(*line);
    line->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
    line->labelcolor(colours::warning_red);
    return text_h;
  }

  // The control of a row with words beside it: the counter of the look time
  // or the list of board sizes.
  void text_beside(const std::string& text, int top, int text_width) {
    auto* words = new Fl_Box(at_scale(margin) + at_scale(counter_width) + at_scale(gap), top,
                             text_width, at_scale(row_height));
    words->copy_label(text.c_str());
    text_look(*words);
    words->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  }

  void look_row(const std::string& text, int top, int text_width) {
    look_ = new LookCounter(at_scale(margin), top + at_scale(2), at_scale(counter_width),
                            at_scale(row_height) - at_scale(4));
    look_->range(0, settings::most_look_seconds);
    look_->step(1);
    look_->textfont(fonts().default_face);
    look_->textsize(at_scale(default_gui_font_size));
    look_->callback(look_changed, this);
    text_beside(text, top, text_width);
  }

  void board_row(const std::string& text, int top, int text_width) {
    board_ = new SizeChoice(at_scale(margin), top + at_scale(2), at_scale(counter_width),
                            at_scale(row_height) - at_scale(4));
    board_->textfont(fonts().default_face);
    board_->textsize(at_scale(default_gui_font_size));
    board_->callback(board_changed, this);
    text_beside(text, top, text_width);
  }

  // The list shows the size given: the offered sizes, and one written into
  // the settings by hand or a level's that is not offered, in its order.
  void show_size(settings::BoardSize shown) {
    sizes_.assign(settings::offered_board_sizes.begin(), settings::offered_board_sizes.end());
    const auto later = std::find_if(sizes_.begin(), sizes_.end(), [&](settings::BoardSize size) {
      return std::pair(size.rows, size.columns) >= std::pair(shown.rows, shown.columns);
    });
    if (later == sizes_.end() || *later != shown) sizes_.insert(later, shown);
    board_->clear();
    for (const settings::BoardSize size : sizes_) board_->add(size_shown(size).c_str());
    board_->value(
        static_cast<int>(std::find(sizes_.begin(), sizes_.end(), shown) - sizes_.begin()));
  }

  // With levels on, the board and look time rows show the level's and cannot
  // be changed; otherwise they show the options' own.
  void show_level_or_options() {
    const bool by_level = window_.options.levels && window_.level_board;
    const controls::MainWindow::LevelBoard shown =
        by_level
            ? window_.level_board()
            : controls::MainWindow::LevelBoard{window_.options.board, window_.options.look_seconds};
    if (board_) {
      show_size(shown.board);
      by_level ? board_->deactivate() : board_->activate();
    }
    if (look_) {
      look_->value(shown.look_seconds);
      by_level ? look_->deactivate() : look_->activate();
    }
  }

  int at_scale(int length) const { return controls::scaled(length, scale_); }

  void text_look(Fl_Widget& widget) const {
    widget.labelfont(fonts().default_face);
    widget.labelsize(at_scale(default_gui_font_size));
    widget.align(widget.align() | FL_ALIGN_INSIDE);
  }

  struct Switch {
    OptionsWindow* dialog;
    bool settings::Options::*option;
  };

  void switch_for(const std::string& text, int top, bool settings::Options::*option) {
    auto* box = new Fl_Check_Button(
        at_scale(margin), top,
        at_scale(check_room) + static_cast<int>(fl_width(text.c_str())) + at_scale(gap),
        at_scale(row_height));
    box->copy_label(text.c_str());
    box->labelfont(fonts().default_face);
    box->labelsize(at_scale(default_gui_font_size));
    box->value(window_.options.*option ? 1 : 0);
    switches_.push_back({this, option});
    box->callback(
        [](Fl_Widget* widget, void* data) {
          const Switch& which = *static_cast<Switch*>(data);
          which.dialog->window_.options.*which.option =
              static_cast<Fl_Check_Button*>(widget)->value() != 0;
          which.dialog->show_level_or_options();
          which.dialog->changed();
        },
        &switches_.back());
  }

  static void look_changed(Fl_Widget*, void* data) {
    auto& dialog = *static_cast<OptionsWindow*>(data);
    const auto asked = static_cast<std::int32_t>(dialog.look_->value());
    std::int32_t& seconds = dialog.window_.options.look_seconds;
    const std::int32_t now = settings::look_seconds_step(seconds, asked - seconds);
    dialog.look_->value(now);
    if (now == seconds) return;
    seconds = now;
    dialog.changed();
  }

  static void board_changed(Fl_Widget*, void* data) {
    auto& dialog = *static_cast<OptionsWindow*>(data);
    const int chosen = dialog.board_->value();
    if (chosen < 0) return;
    settings::BoardSize& board = dialog.window_.options.board;
    if (board == dialog.sizes_[chosen]) return;
    board = dialog.sizes_[chosen];
    dialog.changed();
  }

  void changed() {
    if (window_.options_changed) window_.options_changed();
  }

  controls::MainWindow& window_;
  double scale_;
  LookCounter* look_ = nullptr;
  SizeChoice* board_ = nullptr;
  // The sizes in the list, in its order.
  std::vector<settings::BoardSize> sizes_;
  // Where each switch's callback finds its option; a list keeps them in
  // place as it grows.
  std::list<Switch> switches_;
};

}  // namespace

void show_options_dialog(controls::MainWindow& window, double scale) {
  // Its size follows its words: made again a quarter smaller while it does
  // not fit.
  const controls::WindowSize room = room_for_a_window();
  std::unique_ptr<OptionsWindow> made;
  for (double at = scale;; at = controls::scale_step(at, -1)) {
    made = std::make_unique<OptionsWindow>(window, at);
    if ((made->w() <= room.width && made->h() <= room.height) || at <= controls::least_scale) break;
  }
  OptionsWindow& dialog = *made;
  dialog.set_modal();
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  dialog.position(x + (w - dialog.w()) / 2, y + (h - dialog.h()) / 2);
  const core::DialogOpen open;
  dialog.show();
  while (dialog.shown()) Fl::wait();
}

}  // namespace quemira::ui
