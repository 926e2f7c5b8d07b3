#include "ui/record_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/picture_box.h"
#include "controls/scale.h"
#include "core/file_read.h"
#include "core/play_clock.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/held_keys.h"
#include "ui/screen_resources.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

namespace layout = controls::record_layout;

const Fl_Color grey = fl_rgb_color(120, 120, 120);
const Fl_Color light_grey = fl_rgb_color(215, 215, 215);
const Fl_Color bar_grey = fl_rgb_color(228, 228, 228);
const Fl_Color line_blue = fl_rgb_color(30, 90, 200);
const Fl_Color warning_red = fl_rgb_color(190, 20, 20);

// A cell's colour: the weaker the memory there, the deeper the red.
Fl_Color shade_of(double share) {
  const auto toward_red = [share](int white_part) {
    return static_cast<uchar>(std::lround(255 - (255 - white_part) * (1 - share)));
  };
  return fl_rgb_color(255, toward_red(70), toward_red(50));
}

// A day of play's colour: the more turns, the deeper the blue; shade 1 is
// still plainly apart from a day without play.
Fl_Color played_shade(int shade) {
  const double depth = static_cast<double>(shade) / controls::calendar_shades;
  const auto toward = [depth](int deepest) {
    return static_cast<uchar>(std::lround(235 - (235 - deepest) * depth));
  };
  return fl_rgb_color(toward(20), toward(70), toward(170));
}

int at_scale(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

class RecordWindow : public Fl_Double_Window, public KeysOncePerPress {
 public:
  RecordWindow(const controls::RecordPage& page, double scale)
      : Fl_Double_Window(at_scale(layout::width, scale), at_scale(layout::height, scale)),
        page_(page),
        scale_(scale) {
    copy_label(toolkit_text(page.title).c_str());
    color(colours::white);
    for (const controls::MissedPicture& missed : page.missed) {
      auto box = std::make_unique<controls::PictureBox>(
          at(layout::thumbnail_width), at(layout::thumbnail_height), picture::white, true);
      box->set_picture(core::SharedBytes(core::read_whole_file(missed.path)));
      thumbnails_.push_back(std::move(box));
    }
    end();
  }

 protected:
  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) {
      hide();
      return 1;
    }
    if (event == FL_KEYBOARD && Fl::event_key() == ' ' && page_.maps.size() > 1) {
      map_shown_ = (map_shown_ + 1) % page_.maps.size();
      redraw();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

  void draw() override {
    fl_color(colours::white);
    fl_rectf(0, 0, w(), h());
    draw_totals();
    draw_chart(page_.share_right, layout::share_chart);
    draw_chart(page_.answer_time, layout::time_chart);
    draw_day_chart(page_.level_reached, layout::level_chart);
    draw_day_chart(page_.places, layout::places_chart);
    draw_calendar();
    draw_map();
    draw_missed();
  }

 private:
  int at(int length) const { return at_scale(length, scale_); }

  void font(int size, bool bold = false) const {
    fl_font(bold ? fonts().default_face_bold : fonts().default_face,
            std::max(1, static_cast<int>(std::lround(size * scale_))));
  }

  void text(const core::Text& text, int x, int y, Fl_Color colour = colours::black) const {
    fl_color(colour);
    fl_draw(utf8_(text), x, y);
  }

  int text_width(const core::Text& text) const {
    return static_cast<int>(std::ceil(fl_width(utf8_(text))));
  }

  void draw_totals() const {
    font(14, true);
    int x = at(layout::totals.x);
    for (const core::Text& item : page_.totals) {
      text(item, x, at(layout::totals.y + 24));
      x += text_width(item) + at(24);
    }
    font(11);
    text(page_.unavailable, at(layout::totals.x), at(layout::totals.y + 40), warning_red);
  }

  // A plot's grid line at half height and its axes, with the value axis's
  // top and bottom labels right-aligned in the room left of it.
  void draw_axes(int left, int plot_x, int plot_y, int plot_w, int plot_h,
                 const core::Text& top_label, const core::Text& bottom_label) const {
    fl_color(light_grey);
    fl_line(plot_x, plot_y, plot_x + plot_w, plot_y);
    fl_line(plot_x, plot_y + plot_h / 2, plot_x + plot_w, plot_y + plot_h / 2);
    fl_color(grey);
    fl_line(plot_x, plot_y, plot_x, plot_y + plot_h);
    fl_line(plot_x, plot_y + plot_h, plot_x + plot_w, plot_y + plot_h);
    font(11);
    fl_draw(utf8_(top_label), left, plot_y - at(6), at(44), at(12), FL_ALIGN_RIGHT);
    fl_draw(utf8_(bottom_label), left, plot_y + plot_h - at(6), at(44), at(12), FL_ALIGN_RIGHT);
  }

  // Title and note above; the value axis on the left; each point's turns
  // and the first and last point's names below.
  void draw_chart(const controls::Chart& chart, const controls::Rect& place) const {
    const int left = at(place.x), top = at(place.y);
    font(13, true);
    text(chart.title, left, top + at(14));
    font(11);
    text(chart.note, left, top + at(30), grey);

    const int plot_x = left + at(48), plot_y = top + at(44);
    const int plot_w = at(place.w - 56), plot_h = at(place.h - 44 - 40);
    draw_axes(left, plot_x, plot_y, plot_w, plot_h, chart.top_label, chart.bottom_label);

    const int points = static_cast<int>(chart.heights.size());
    if (points == 0) {
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.nothing_yet), plot_x, plot_y, plot_w, plot_h, FL_ALIGN_CENTER);
      return;
    }
    const auto x_of = [&](int i) { return plot_x + (2 * i + 1) * plot_w / (2 * points); };
    // The turns as bars behind the line, on an axis of their own at the right.
    const int bar = std::max(1, plot_w / points - std::max(1, at(2)));
    fl_color(bar_grey);
    for (int i = 0; i < points; ++i) {
      const int height = static_cast<int>(std::lround(chart.turn_heights[i] * plot_h));
      fl_rectf(x_of(i) - bar / 2, plot_y + plot_h - height, bar, height);
    }
    font(11);
    fl_color(grey);
    fl_draw(utf8_(chart.turns_top_label), plot_x + plot_w + at(4), plot_y - at(6), at(60), at(12),
            FL_ALIGN_LEFT);
    const auto y_of = [&](int i) {
      const double height = std::clamp(chart.heights[i], 0.0, 1.0);
      return plot_y + plot_h - static_cast<int>(std::lround(height * plot_h));
    };
    fl_color(line_blue);
    fl_line_style(FL_SOLID, std::max(1, at(2)));
    for (int i = 1; i < points; ++i) fl_line(x_of(i - 1), y_of(i - 1), x_of(i), y_of(i));
    fl_line_style(0);
    const int dot = std::max(2, at(5));
    for (int i = 0; i < points; ++i) fl_rectf(x_of(i) - dot / 2, y_of(i) - dot / 2, dot, dot);

    // Every point's turns where they fit side by side, else every second,
    // third, ... point's, always the last one's.
    font(10);
    int widest = 0;
    for (const core::Text& turns : chart.turns) widest = std::max(widest, text_width(turns));
    const int step = std::max(1, (widest + at(4)) * points / std::max(1, plot_w) + 1);
    fl_color(colours::black);
    for (int i = points - 1; i >= 0; i -= step)
      fl_draw(utf8_(chart.turns[i]), x_of(i) - at(20), plot_y + plot_h + at(2), at(40), at(12),
              FL_ALIGN_CENTER);
    font(11);
    fl_color(grey);
    const int labels_y = plot_y + plot_h + at(16);
    fl_draw(utf8_(chart.first_label), plot_x, labels_y, plot_w, at(14), FL_ALIGN_LEFT);
    fl_draw(utf8_(chart.last_label), plot_x, labels_y, plot_w, at(14), FL_ALIGN_RIGHT);
  }

  // Title and note above, the value axis on the left, the axis's first and
  // last day below. Points of days next to each other are joined; a day
  // without play breaks the line.
  void draw_day_chart(const controls::DayChart& chart, const controls::Rect& place) const {
    const int left = at(place.x), top = at(place.y);
    font(13, true);
    text(chart.title, left, top + at(14));
    font(11);
    text(chart.note, left, top + at(29), grey);

    const int plot_x = left + at(48), plot_y = top + at(40);
    const int plot_w = at(place.w - 56), plot_h = at(place.h - 40 - 22);
    if (chart.points.empty()) {
      draw_axes(left, plot_x, plot_y, plot_w, plot_h, {}, {});
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.no_levels_yet), plot_x, plot_y, plot_w, plot_h, FL_ALIGN_CENTER);
      return;
    }
    draw_axes(left, plot_x, plot_y, plot_w, plot_h, chart.top_label, chart.bottom_label);
    const int labels_y = plot_y + plot_h + at(4);
    fl_draw(utf8_(chart.first_label), plot_x, labels_y, plot_w, at(14), FL_ALIGN_LEFT);
    fl_draw(utf8_(chart.last_label), plot_x, labels_y, plot_w, at(14), FL_ALIGN_RIGHT);

    const int days = std::max(1, chart.days);
    const auto x_of = [&](const controls::DayChart::Point& point) {
      return plot_x + (2 * point.day + 1) * plot_w / (2 * days);
    };
    const auto y_of = [&](const controls::DayChart::Point& point) {
      return plot_y + plot_h -
             static_cast<int>(std::lround(std::clamp(point.height, 0.0, 1.0) * plot_h));
    };
    fl_color(line_blue);
    fl_line_style(FL_SOLID, std::max(1, at(2)));
    for (std::size_t i = 1; i < chart.points.size(); ++i)
      if (chart.points[i].day == chart.points[i - 1].day + 1)
        fl_line(x_of(chart.points[i - 1]), y_of(chart.points[i - 1]), x_of(chart.points[i]),
                y_of(chart.points[i]));
    fl_line_style(0);
    const int dot = std::max(2, at(4));
    for (const controls::DayChart::Point& point : chart.points)
      fl_rectf(x_of(point) - dot / 2, y_of(point) - dot / 2, dot, dot);
  }

  // Weeks in columns, the oldest left; a day of play shaded by its turns, a
  // day without play left white in a grey frame.
  void draw_calendar() const {
    const controls::Calendar& calendar = page_.calendar;
    const int left = at(layout::calendar.x), top = at(layout::calendar.y);
    font(13, true);
    text(calendar.title, left, top + at(14));
    font(11);
    text(calendar.note, left, top + at(29), grey);

    const int cells_x = layout::calendar.x + 48, cells_y = layout::calendar.y + 36;
    const int pitch = layout::calendar_cell_side + 1;
    const auto square = [&](int row, int column) {
      const int x = at(cells_x + column * pitch), y = at(cells_y + row * pitch);
      return controls::Rect{x, y, at(cells_x + column * pitch + layout::calendar_cell_side) - x,
                            at(cells_y + row * pitch + layout::calendar_cell_side) - y};
    };
    font(10);
    fl_color(grey);
    for (std::size_t row = 0; row < calendar.weekdays.size(); ++row) {
      const controls::Rect cell = square(static_cast<int>(row), 0);
      fl_draw(utf8_(calendar.weekdays[row]), left, cell.y, cell.x - left - at(4), cell.h,
              FL_ALIGN_RIGHT);
    }
    fl_color(bar_grey);
    for (int column = 0; column < controls::calendar_weeks; ++column)
      for (int row = 0; row < 7; ++row) {
        const controls::Rect cell = square(row, column);
        fl_rect(cell.x, cell.y, cell.w, cell.h);
      }
    for (const controls::CalendarDay& day : calendar.days) {
      const controls::Rect cell = square(day.place.row, day.place.column);
      fl_color(played_shade(day.shade));
      fl_rectf(cell.x, cell.y, cell.w, cell.h);
    }

    const controls::Rect first = square(6, 0), last = square(6, controls::calendar_weeks - 1);
    const int below = first.y + first.h + at(2);
    font(11);
    fl_color(grey);
    fl_draw(utf8_(calendar.first_label), first.x, below, at(60), at(14), FL_ALIGN_LEFT);
    fl_draw(utf8_(calendar.last_label), last.x + last.w - at(60), below, at(60), at(14),
            FL_ALIGN_RIGHT);
    // The shades' key, under the middle of the squares: fewer turns, then more.
    const int key_w = text_width(calendar.fewer) + at(7) +
                      controls::calendar_shades * (first.w + at(1)) + text_width(calendar.more);
    int x = (first.x + last.x + last.w - key_w) / 2;
    const int key_y = below + at(1);
    fl_draw(utf8_(calendar.fewer), x, key_y, 0, first.h, FL_ALIGN_LEFT);
    x += text_width(calendar.fewer) + at(4);
    for (int shade = 1; shade <= controls::calendar_shades; ++shade) {
      fl_color(played_shade(shade));
      fl_rectf(x, key_y, first.w, first.h);
      x += first.w + at(1);
    }
    fl_color(grey);
    fl_draw(utf8_(calendar.more), x + at(3), key_y, 0, first.h, FL_ALIGN_LEFT);
  }

  void draw_map() const {
    const int left = at(layout::map.x), top = at(layout::map.y);
    font(13, true);
    text(page_.map_title, left, top + at(14));
    if (page_.maps.empty()) {
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.nothing_yet), left, top + at(24), at(layout::map.w),
              at(layout::map.h - 24), FL_ALIGN_CENTER);
      return;
    }
    const controls::BoardMapPage& map = page_.maps[map_shown_];
    font(12, true);
    fl_color(colours::black);
    for (int column = 0; column < map.columns; ++column) {
      const controls::Rect cell = controls::map_cell(map.rows, map.columns, column);
      fl_draw(std::string(1, static_cast<char>('1' + column)).c_str(), at(cell.x), at(cell.y - 16),
              at(cell.w), at(14), FL_ALIGN_CENTER);
    }
    for (int row = 0; row < map.rows; ++row) {
      const controls::Rect cell = controls::map_cell(map.rows, map.columns, row * map.columns);
      fl_draw(std::string(1, static_cast<char>('A' + row)).c_str(), left, at(cell.y), at(20),
              at(cell.h), FL_ALIGN_CENTER);
    }
    int bottom = 0;
    for (std::size_t index = 0; index < map.cells.size(); ++index) {
      const controls::Rect cell = controls::map_cell(map.rows, map.columns, index);
      const int x = at(cell.x), y = at(cell.y), side = at(cell.x + cell.w) - x;
      const controls::CellShare& share = map.cells[index];
      fl_color(share.share ? shade_of(*share.share) : colours::button_face);
      fl_rectf(x, y, side, side);
      fl_color(colours::white);
      fl_rect(x, y, side, side);
      font(cell.w < 30 ? 9 : 11);
      fl_color(colours::black);
      fl_draw(utf8_(share.label), x, y, side, side, FL_ALIGN_CENTER);
      bottom = std::max(bottom, cell.y + cell.h);
    }
    font(11);
    fl_color(grey);
    text(map.size_label, left, at(bottom + 14), grey);
    text(page_.next_map_hint, left, at(bottom + 28), grey);
  }

  void draw_missed() const {
    const int left = at(layout::missed.x), top = at(layout::missed.y);
    font(13, true);
    text(page_.missed_title, left, top + at(14));
    if (page_.missed.empty()) {
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.nothing_yet), left, top + at(24), at(layout::missed.w),
              at(layout::missed.h - 24), FL_ALIGN_CENTER);
      return;
    }
    const int tile_w = at(layout::thumbnail_width + 6), tile_h = at(layout::thumbnail_height + 40);
    for (std::size_t i = 0; i < page_.missed.size(); ++i) {
      const int x = left + static_cast<int>(i % 4) * tile_w;
      const int y = top + at(28) + static_cast<int>(i / 4) * tile_h;
      controls::PictureBox& box = *thumbnails_[i];
      const int w = box.inner_width(), h = box.inner_height();
      fl_color(colours::picture_frame);
      fl_rect(x - 1, y - 1, w + 2, h + 2);
      font(10);
      if (box.has_image()) {
        const picture::Surface& surface = box.paint();
        fl_draw_image(surface.rgb.data(), x, y, surface.width, surface.height, 3, 0);
      } else {
        // A file that has gone, or is no picture any more: its name.
        fl_color(grey);
        fl_push_clip(x, y, w, h);
        fl_draw(utf8_(page_.missed[i].name), x + at(2), y, w - at(4), h,
                FL_ALIGN_CENTER | FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
        fl_pop_clip();
      }
      font(11);
      fl_color(colours::black);
      fl_draw(utf8_(page_.missed[i].misses), x, y + h + at(2), w, at(14), FL_ALIGN_CENTER);
    }
  }

  const controls::RecordPage& page_;
  // The page's texts as the toolkit draws them; filled by the drawing.
  mutable ToolkitTexts utf8_;
  double scale_;
  // Which board size's map is drawn.
  std::size_t map_shown_ = 0;
  std::vector<std::unique_ptr<controls::PictureBox>> thumbnails_;
};

}  // namespace

void show_record_window(const controls::RecordPage& page, double scale) {
  RecordWindow window(page, controls::fitting_scale(scale, {layout::width, layout::height},
                                                    room_for_a_window()));
  window.set_modal();
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  window.position(x + (w - window.w()) / 2, y + (h - window.h()) / 2);
  window.show();
  const core::DialogOpen open;
  while (window.shown()) Fl::wait();
}

}  // namespace quemira::ui
