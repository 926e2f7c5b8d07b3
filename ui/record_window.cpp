#include "ui/record_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/picture_box.h"
#include "controls/scale.h"
#include "core/file_read.h"
#include "core/play_clock.h"
#include "ui/colours.h"
#include "ui/fonts.h"
#include "ui/held_keys.h"
#include "ui/key_events.h"
#include "ui/screen_resources.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

namespace layout = controls::record_layout;

const Fl_Color grey = fl_rgb_color(120, 120, 120);
const Fl_Color light_grey = fl_rgb_color(215, 215, 215);
const Fl_Color bar_grey = fl_rgb_color(228, 228, 228);
const Fl_Color line_blue = fl_rgb_color(30, 90, 200);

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

constexpr controls::WindowSize opening_size{layout::width, layout::height};

class RecordWindow : public Fl_Double_Window, public KeysOncePerPress {
 public:
  RecordWindow(const controls::RecordPage& page, double scale, controls::WindowSize room)
      : Fl_Double_Window(at_scale(layout::width, scale), at_scale(layout::height, scale)),
        page_(page),
        chosen_scale_(scale),
        start_scale_(scale),
        least_scale_(std::max(controls::least_scale, scale / 2)),
        room_(room),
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
    // Any larger size gives the charts more room; below the opening size at
    // the least scale the text could no longer be read.
    size_range(at_scale(layout::width, least_scale_), at_scale(layout::height, least_scale_));
  }

  // Centred on the first screen.
  void centre(int width, int height) {
    int x, y, w, h;
    Fl::screen_xywh(x, y, w, h, 0);
    resize(x + (w - width) / 2, y + (h - height) / 2, width, height);
  }

 protected:
  int handle(int event) override {
    if (event != FL_KEYBOARD && event != FL_SHORTCUT) return Fl_Double_Window::handle(event);
    if (Fl::event_key() == FL_Escape) {
      hide();
      return 1;
    }
    if (fullscreen_key_of_event()) {
      fullscreen_active() ? fullscreen_off() : fullscreen();
      return 1;
    }
    if (const std::optional<controls::ScaleKey> key = scale_key_of_event()) {
      rescale(controls::scale_after_key(*key, chosen_scale_, start_scale_, least_scale_));
      return 1;
    }
    if (event == FL_KEYBOARD && Fl::event_key() == ' ' && page_.maps.size() > 1) {
      map_shown_ = (map_shown_ + 1) % page_.maps.size();
      redraw();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

  // The text at the chosen scale, or smaller where the window is too small
  // for the opening layout at it; the parts stretched to the window.
  void draw() override {
    scale_ = std::min(chosen_scale_, std::min(static_cast<double>(w()) / layout::width,
                                              static_cast<double>(h()) / layout::height));
    places_ =
        controls::record_places({static_cast<int>(w() / scale_), static_cast<int>(h() / scale_)});
    for (const std::unique_ptr<controls::PictureBox>& box : thumbnails_)
      if (box->inner_width() != at(layout::thumbnail_width))
        box->set_inner_size(at(layout::thumbnail_width), at(layout::thumbnail_height));
    fl_color(colours::white);
    fl_rectf(0, 0, w(), h());
    draw_totals();
    draw_chart(page_.share_right, places_.share_chart);
    draw_chart(page_.answer_time, places_.time_chart);
    draw_day_chart(page_.level_reached, places_.level_chart);
    draw_day_chart(page_.places, places_.places_chart);
    draw_calendar();
    draw_map();
    draw_missed();
  }

 private:
  int at(int length) const { return at_scale(length, scale_); }

  // A larger scale only as far as the opening layout fits the room: the
  // screen's in fullscreen, else the work area's.
  void rescale(double asked) {
    const controls::WindowSize room = fullscreen_active() ? controls::WindowSize{w(), h()} : room_;
    chosen_scale_ =
        asked > chosen_scale_
            ? std::max(chosen_scale_, controls::fitting_scale(asked, opening_size, room))
            : asked;
    if (fullscreen_active()) {
      redraw();
      return;
    }
    centre(at_scale(layout::width, chosen_scale_), at_scale(layout::height, chosen_scale_));
  }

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
    const controls::Rect& totals = places_.totals;
    int x = at(totals.x);
    for (const core::Text& item : page_.totals) {
      text(item, x, at(totals.y + 24));
      x += text_width(item) + at(24);
    }
    font(11);
    text(page_.unavailable, at(totals.x), at(totals.y + 40), colours::warning_red);
  }

  // A plot's axes, and at each tick of its value axis a grid line with the
  // tick's label right-aligned in the room left of the plot.
  void draw_axes(int left, int plot_x, int plot_y, int plot_w, int plot_h,
                 const std::vector<controls::ValueTick>& ticks) const {
    font(11);
    for (const controls::ValueTick& tick : ticks) {
      const int y = plot_y + plot_h - static_cast<int>(std::lround(tick.height * plot_h));
      fl_color(light_grey);
      fl_line(plot_x, y, plot_x + plot_w, y);
      fl_color(grey);
      fl_draw(utf8_(tick.label), left, y - at(6), at(44), at(12), FL_ALIGN_RIGHT);
    }
    fl_color(grey);
    fl_line(plot_x, plot_y, plot_x, plot_y + plot_h);
    fl_line(plot_x, plot_y + plot_h, plot_x + plot_w, plot_y + plot_h);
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
    draw_axes(left, plot_x, plot_y, plot_w, plot_h, chart.value_ticks);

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

  // Title and note above, the value axis on the left, dates below at their
  // ticks. Points of days next to each other are joined; a day without play
  // breaks the line.
  void draw_day_chart(const controls::DayChart& chart, const controls::Rect& place) const {
    const int left = at(place.x), top = at(place.y);
    font(13, true);
    text(chart.title, left, top + at(14));
    font(11);
    text(chart.note, left, top + at(29), grey);

    const int plot_x = left + at(48), plot_y = top + at(40);
    const int plot_w = at(place.w - 56), plot_h = at(place.h - 40 - 22);
    if (chart.points.empty()) {
      draw_axes(left, plot_x, plot_y, plot_w, plot_h, {});
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.no_levels_yet), plot_x, plot_y, plot_w, plot_h, FL_ALIGN_CENTER);
      return;
    }
    draw_axes(left, plot_x, plot_y, plot_w, plot_h, chart.value_ticks);
    const int days = std::max(1, chart.days);
    const auto x_of_day = [&](std::int32_t day) {
      return plot_x + (2 * day + 1) * plot_w / (2 * days);
    };
    // Each date centred under its day, kept inside the plot's width.
    const int labels_y = plot_y + plot_h + at(4), label_w = at(60);
    for (const controls::DateTick& tick : chart.date_ticks) {
      const int x = x_of_day(tick.day);
      fl_color(grey);
      fl_line(x, plot_y + plot_h, x, plot_y + plot_h + at(3));
      const int label_x = std::clamp(x - label_w / 2, plot_x, plot_x + plot_w - label_w);
      fl_draw(utf8_(tick.label), label_x, labels_y, label_w, at(14), FL_ALIGN_CENTER);
    }

    const auto x_of = [&](const controls::DayChart::Point& point) { return x_of_day(point.day); };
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
    const int left = at(places_.calendar.x), top = at(places_.calendar.y);
    font(13, true);
    text(calendar.title, left, top + at(14));
    font(11);
    text(calendar.note, left, top + at(29), grey);

    const int cells_x = places_.calendar.x + 48, cells_y = places_.calendar.y + 36;
    const int side = places_.calendar_cell_side, pitch = side + 1;
    const auto square = [&](int row, int column) {
      const int x = at(cells_x + column * pitch), y = at(cells_y + row * pitch);
      return controls::Rect{x, y, at(cells_x + column * pitch + side) - x,
                            at(cells_y + row * pitch + side) - y};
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
    const controls::Rect& place = places_.map;
    const int left = at(place.x), top = at(place.y);
    font(13, true);
    text(page_.map_title, left, top + at(14));
    if (page_.maps.empty()) {
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.nothing_yet), left, top + at(24), at(place.w), at(place.h - 24),
              FL_ALIGN_CENTER);
      return;
    }
    const controls::BoardMapPage& map = page_.maps[map_shown_];
    font(12, true);
    fl_color(colours::black);
    for (int column = 0; column < map.columns; ++column) {
      const controls::Rect cell = controls::map_cell(places_, map.rows, map.columns, column);
      fl_draw(std::string(1, static_cast<char>('1' + column)).c_str(), at(cell.x), at(cell.y - 16),
              at(cell.w), at(14), FL_ALIGN_CENTER);
    }
    for (int row = 0; row < map.rows; ++row) {
      const controls::Rect cell =
          controls::map_cell(places_, map.rows, map.columns, row * map.columns);
      fl_draw(std::string(1, static_cast<char>('A' + row)).c_str(), left, at(cell.y), at(20),
              at(cell.h), FL_ALIGN_CENTER);
    }
    int bottom = 0;
    for (std::size_t index = 0; index < map.cells.size(); ++index) {
      const controls::Rect cell = controls::map_cell(places_, map.rows, map.columns, index);
      const int x = at(cell.x), y = at(cell.y), side = at(cell.x + cell.w) - x;
      const controls::CellShare& share = map.cells[index];
      fl_color(share.share ? shade_of(*share.share) : colours::button_face);
      fl_rectf(x, y, side, side);
      fl_color(colours::white);
      fl_rect(x, y, side, side);
      // The share over the turns it rests on.
      font(cell.w < 30 ? 9 : cell.w < 56 ? 11 : 14);
      const int middle = y + side * 11 / 20;
      fl_color(colours::black);
      fl_draw(utf8_(share.label), x, y, side, middle - y, FL_ALIGN_BOTTOM);
      fl_color(grey);
      fl_draw(utf8_(share.turns), x, middle, side, y + side - middle, FL_ALIGN_TOP);
      bottom = std::max(bottom, cell.y + cell.h);
    }
    font(11);
    text(map.size_label, left, at(bottom + 14), grey);
    text(page_.map_note, left, at(bottom + 28), grey);
    text(page_.next_map_hint, left, at(bottom + 42), grey);
  }

  void draw_missed() const {
    const controls::Rect& place = places_.missed;
    const int left = at(place.x), top = at(place.y);
    font(13, true);
    text(page_.missed_title, left, top + at(14));
    if (page_.missed.empty()) {
      font(13);
      fl_color(grey);
      fl_draw(utf8_(page_.nothing_yet), left, top + at(24), at(place.w), at(place.h - 24),
              FL_ALIGN_CENTER);
      return;
    }
    // As many pictures in a row as the part's width holds.
    const int tile = layout::thumbnail_width + 6;
    const int in_row = std::max(1, place.w / tile);
    const int tile_w = at(tile), tile_h = at(layout::thumbnail_height + 40);
    for (std::size_t i = 0; i < page_.missed.size(); ++i) {
      const int x = left + static_cast<int>(i) % in_row * tile_w;
      const int y = top + at(28) + static_cast<int>(i) / in_row * tile_h;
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
  // The scale the keys chose, the one the window opened at, and the least
  // the keys go to.
  double chosen_scale_;
  double start_scale_;
  double least_scale_;
  controls::WindowSize room_;
  // What the window is drawn at now: the scale, and where the parts stand.
  double scale_;
  controls::RecordPlaces places_;
  // Which board size's map is drawn.
  std::size_t map_shown_ = 0;
  std::vector<std::unique_ptr<controls::PictureBox>> thumbnails_;
};

}  // namespace

void show_record_window(const controls::RecordPage& page, double scale) {
  const controls::WindowSize room = room_for_a_window();
  RecordWindow window(page, controls::fitting_scale(scale, opening_size, room), room);
  window.set_modal();
  window.centre(window.w(), window.h());
  window.show();
  const core::DialogOpen open;
  while (window.shown()) Fl::wait();
}

}  // namespace quemira::ui
