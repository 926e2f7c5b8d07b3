#include "ui/options_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Simple_Counter.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <list>
#include <string>

#include "controls/layout.h"
#include "core/translation.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/held_keys.h"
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

class OptionsWindow : public Fl_Window, public KeysOncePerPress {
 public:
  OptionsWindow(controls::MainWindow& window, double scale)
      : Fl_Window(1, 1), window_(window), scale_(scale) {
    copy_label(toolkit_text(core::translated(u8"选项")).c_str());
    color(colours::button_face);
    const int font_size = at_scale(default_gui_font_size);
    fl_font(fonts().default_face, font_size);
    const std::string texts[] = {
        toolkit_text(core::translated(u8"猜错后显示图片原来的位置")),
        toolkit_text(core::translated(u8"看图时间（秒）：刷新后到时自动开始猜图，0 为不用")),
        toolkit_text(core::translated(u8"图片保持原来的比例，不拉伸")),
        toolkit_text(core::translated(u8"一轮接一轮：启动时就刷新，关掉结果框后自动刷新")),
        window_.record_kept ? toolkit_text(core::translated(u8"以前猜错的图片多出现"))
                            : toolkit_text(core::translated(
                                  u8"以前猜错的图片多出现（没有训练记录，现在不起作用）")),
    };
    int text_width = 0;
    for (const std::string& text : texts)
      text_width = std::max(text_width, static_cast<int>(fl_width(text.c_str())));
    const int width = 2 * at_scale(margin) + at_scale(counter_width) + at_scale(gap) + text_width;
    int top = at_scale(margin);
    const auto next_row = [&] {
      const int row_top = top;
      top += at_scale(row_height);
      return row_top;
    };

    reveal_ = switch_for(texts[0], next_row(), &controls::Options::reveal);
    const int look_top = next_row();
    look_ = new Fl_Simple_Counter(at_scale(margin), look_top + at_scale(2), at_scale(counter_width),
                                  at_scale(row_height) - at_scale(4));
    look_->range(0, controls::most_look_seconds);
    look_->step(1);
    look_->value(window_.options.look_seconds);
    look_->textfont(fonts().default_face);
    look_->textsize(font_size);
    look_->callback(look_changed, this);
    auto* look_text = new Fl_Box(at_scale(margin) + at_scale(counter_width) + at_scale(gap),
                                 look_top, text_width, at_scale(row_height));
    look_text->copy_label(texts[1].c_str());
    text_look(*look_text);
    look_text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    switch_for(texts[2], next_row(), &controls::Options::keep_proportions);
    switch_for(texts[3], next_row(), &controls::Options::quick_rounds);
    switch_for(texts[4], next_row(), &controls::Options::missed_back);

    top += at_scale(margin) / 2;
    auto* close = new Fl_Return_Button(width - at_scale(margin) - at_scale(button_width), top,
                                       at_scale(button_width), at_scale(button_height));
    close->copy_label(toolkit_text(core::translated(u8"关闭")).c_str());
    text_look(*close);
    close->callback([](Fl_Widget*, void* dialog) { static_cast<Fl_Window*>(dialog)->hide(); },
                    this);
    end();
    size(width, top + at_scale(button_height) + at_scale(margin));
    reveal_->take_focus();
  }

 private:
  int at_scale(int length) const { return controls::scaled(length, scale_); }

  void text_look(Fl_Widget& widget) const {
    widget.labelfont(fonts().default_face);
    widget.labelsize(at_scale(default_gui_font_size));
    widget.align(widget.align() | FL_ALIGN_INSIDE);
  }

  struct Switch {
    OptionsWindow* dialog;
    bool controls::Options::*option;
  };

  Fl_Check_Button* switch_for(const std::string& text, int top, bool controls::Options::*option) {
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
          which.dialog->changed();
        },
        &switches_.back());
    return box;
  }

  static void look_changed(Fl_Widget*, void* data) {
    auto& dialog = *static_cast<OptionsWindow*>(data);
    const auto asked = static_cast<std::int32_t>(dialog.look_->value());
    std::int32_t& seconds = dialog.window_.options.look_seconds;
    const std::int32_t now = controls::look_seconds_step(seconds, asked - seconds);
    dialog.look_->value(now);
    if (now == seconds) return;
    seconds = now;
    dialog.changed();
  }

  void changed() {
    if (window_.options_changed) window_.options_changed();
  }

  controls::MainWindow& window_;
  double scale_;
  Fl_Check_Button* reveal_ = nullptr;
  Fl_Simple_Counter* look_ = nullptr;
  // Where each switch's callback finds its option; a list keeps them in
  // place as it grows.
  std::list<Switch> switches_;
};

}  // namespace

void show_options_dialog(controls::MainWindow& window, double scale) {
  OptionsWindow dialog(window, scale);
  dialog.set_modal();
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  dialog.position(x + (w - dialog.w()) / 2, y + (h - dialog.h()) / 2);
  dialog.show();
  while (dialog.shown()) Fl::wait();
}

}  // namespace quemira::ui
