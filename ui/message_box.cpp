#include "ui/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "controls/layout.h"
#include "core/play_clock.h"
#include "core/translation.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/held_keys.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

// Sizes at scale 1.
struct Metrics {
  int margin = 24;
  int icon_size = 32;
  int button_width = 88;
  int button_height = 26;
  int button_gap = 12;
  int least_width = 260;
  int font_size = default_gui_font_size;
};

Metrics at_scale(double s) {
  const Metrics one;
  return {controls::scaled(one.margin, s),       controls::scaled(one.icon_size, s),
          controls::scaled(one.button_width, s), controls::scaled(one.button_height, s),
          controls::scaled(one.button_gap, s),   controls::scaled(one.least_width, s),
          controls::scaled(one.font_size, s)};
}

// A red disc with a white cross: the stop sign of a fatal error. The cross
// spans the middle three eighths of the disc.
class StopIcon : public Fl_Widget {
 public:
  StopIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}

 protected:
  void draw() override {
    fl_color(colours::red);
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(colours::white);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, std::max(1, w() / 8));
    const int near = w() * 10 / 32, far = w() * 22 / 32;
    fl_line(x() + near, y() + near, x() + far, y() + far);
    fl_line(x() + far, y() + near, x() + near, y() + far);
    fl_line_style(0);
  }
};

// Closes on Enter, Space or Esc, whichever of its widgets has the focus.
class BoxWindow : public Fl_Window, public KeysOncePerPress {
 public:
  BoxWindow(int w, int h) : Fl_Window(w, h) {}

 protected:
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      switch (Fl::event_key()) {
        case FL_Enter:
        case FL_KP_Enter:
        case ' ':
        case FL_Escape:
          hide();
          return 1;
        default:
          break;
      }
    }
    return Fl_Window::handle(event);
  }
};

}  // namespace

void show_message_box(const core::Text& title, const core::Text& text, core::BoxIcon icon,
                      double scale) {
  std::string message = toolkit_text(text);
  std::erase(message, '\r');
  const std::string caption = toolkit_text(title);
  const auto [margin, icon_size, button_width, button_height, button_gap, least_width, font_size] =
      at_scale(scale);
  const int button_strip = button_height + 2 * button_gap;

  fl_font(fonts().default_face, font_size);
  int text_width = 0, text_height = 0;
  fl_measure(message.c_str(), text_width, text_height, 0);
  const int icon_room = icon == core::BoxIcon::stop ? icon_size + margin / 2 : 0;
  const int width = std::max(margin + icon_room + text_width + margin, least_width);
  const int body_height = std::max(text_height, icon_room > 0 ? icon_size : 0) + 2 * margin;
  const int height = body_height + button_strip;

  // The message on white above, the OK button on the face colour below.
  BoxWindow box(width, height);
  box.copy_label(caption.c_str());
  box.color(colours::button_face);
  auto* body = new Fl_Box(FL_FLAT_BOX, 0, 0, width, body_height, nullptr);
  body->color(colours::white);
  if (icon == core::BoxIcon::stop) new StopIcon(margin, (body_height - icon_size) / 2, icon_size);
  auto* message_box = new Fl_Box(margin + icon_room, margin, text_width, body_height - 2 * margin);
  message_box->copy_label(message.c_str());
  message_box->labelfont(fonts().default_face);
  message_box->labelsize(font_size);
  message_box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  auto* ok = new Fl_Button(width - margin / 2 - button_width, body_height + button_gap,
                           button_width, button_height);
  ok->copy_label(toolkit_text(core::translated(u8"确定")).c_str());
  ok->labelfont(fonts().default_face);
  ok->labelsize(font_size);
  ok->callback([](Fl_Widget*, void* window) { static_cast<Fl_Window*>(window)->hide(); }, &box);
  box.end();
  box.set_modal();
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  box.position(x + (w - width) / 2, y + (h - height) / 2);
  // Shown modal, the box takes the keyboard focus, and the window that had it
  // gets it back, on the same control, once the box is gone.
  box.show();
  const core::DialogOpen open;
  while (box.shown()) Fl::wait();
}

}  // namespace quemira::ui
