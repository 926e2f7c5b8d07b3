#include "ui/main_window_view.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <utility>

#include "controls/layout.h"
#include "controls/scale.h"
#include "ui/app_icon.h"
#include "ui/colours.h"
#include "ui/control_views.h"
#include "ui/fonts.h"
#include "ui/key_events.h"
#include "ui/options_dialog.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

// Beside the client area, the window's frame takes 8 pixels at the sides and
// the bottom and a 30-pixel caption bar. The window is centred on the primary
// screen by that outer size.
constexpr int frame_side = 8;
constexpr int caption_bar = 30;

controls::Rect client_area(double scale) {
  return controls::scaled({0, 0, controls::layout::width, controls::layout::height}, scale);
}

int centred_left(int client_width) {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return x + (w - (client_width + 2 * frame_side)) / 2 + frame_side;
}

int centred_top(int client_height) {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return y + (h - (client_height + caption_bar + frame_side)) / 2 + caption_bar;
}

}  // namespace

MainWindowView::MainWindowView(controls::MainWindow& window, double scale)
    : Fl_Double_Window(centred_left(client_area(scale).w), centred_top(client_area(scale).h),
                       client_area(scale).w, client_area(scale).h),
      window_(window),
      sized_for_(scale),
      start_scale_(scale),
      least_scale_(std::max(controls::least_scale, scale / 2)) {
  caption_band_ = new Fl_Box(0, 0, 0, 0);
  caption_band_->labelfont(font_slots().default_face);
  caption_band_->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  caption_band_->hide();
  show_caption();
  color(colours::button_face);
  const controls::Rect least = client_area(least_scale_);
  size_range(least.w, least.h);
  callback(
      [](Fl_Widget* widget, void* data) {
        static_cast<controls::MainWindow*>(data)->mark_closed();
        widget->hide();
      },
      &window_);
  window_.caption_changed = [this] { show_caption(); };
  window_.close_requested = [this] { do_callback(); };
  window_.options_requested = [this] { show_options_dialog(window_, scale_); };
  window_.board_made = [this] {
    create_board_views();
    lay_out(scale_);
  };
  // The tooltips name keys in Chinese, which the toolkit's own face may lack.
  Fl_Tooltip::font(font_slots().default_face);
  Fl_Tooltip::size(default_gui_font_size);
  create_controls();
  end();
  // The controls follow the window's size by scale, not by the toolkit's
  // resizing rules.
  resizable(nullptr);
  lay_out(scale);
}

MainWindowView::~MainWindowView() {
  window_.caption_changed = nullptr;
  window_.close_requested = nullptr;
  window_.options_requested = nullptr;
  window_.board_made = nullptr;
}

// Keys reach the window as shortcuts once the focused button has passed them
// by (it takes Space for itself). While a box is open over the window, the
// box has the keys.
int MainWindowView::handle(int event) {
  if (next_input_taken(event)) return 1;
  if (folder_input_.choose_on_key(event, *this) || folder_input_.take_drop(event, *this)) return 1;
  if (event == FL_SHORTCUT && Fl::modal() == nullptr) {
    if (scale_key()) return 1;
    if (const std::optional<controls::Key> key = game_key_of_event()) {
      controls::press_key(window_, *key);
      return 1;
    }
  }
  return Fl_Double_Window::handle(event);
}

// A key the focused button passed by comes as FL_KEYBOARD, then as
// FL_SHORTCUT; a click comes as FL_PUSH before any control sees it. The keys
// that close the window still close it.
bool MainWindowView::next_input_taken(int event) {
  if (event != FL_PUSH && event != FL_KEYBOARD && event != FL_SHORTCUT) return false;
  if (!window_.after_next_input || Fl::modal() != nullptr) return false;
  if (event != FL_PUSH) {
    const std::optional<controls::Key> key = game_key_of_event();
    if (key == controls::Key::escape || key == controls::Key::ctrl_q) return false;
  }
  std::exchange(window_.after_next_input, nullptr)();
  return true;
}

void MainWindowView::show() {
  Fl_Double_Window::show();
  show_caption();
  // The window goes to the screen now; looking its faces up takes a while,
  // and nothing is drawn before that is done.
  XFlush(fl_display);
  fonts();
}

void MainWindowView::show_caption() {
  const std::string caption = toolkit_text(window_.caption());
  copy_label(caption.c_str());
  caption_band_->copy_label(caption.c_str());
  if (!shown()) return;
  // The toolkit writes the UTF-8 caption into WM_NAME and WM_ICON_NAME typed
  // as Latin-1, which window lists and tools that read only those show
  // garbled; written again here, they hold the caption as compound text.
  // _NET_WM_NAME keeps the UTF-8 form either way.
  XTextProperty title;
  char* texts[] = {const_cast<char*>(caption.c_str())};
  if (Xutf8TextListToTextProperty(fl_display, texts, 1, XStdICCTextStyle, &title) < Success) return;
  XSetWMName(fl_display, fl_xid(this), &title);
  XSetWMIconName(fl_display, fl_xid(this), &title);
  XFree(title.value);
}

void MainWindowView::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  const controls::Rect sized = client_area(sized_for_);
  lay_out(w == sized.w && h == sized.h && !fullscreen_active() ? sized_for_ : fitting_scale());
}

bool MainWindowView::scale_key() {
  if (fullscreen_key_of_event()) {
    fullscreen_active() ? fullscreen_off() : fullscreen();
    return true;
  }
  const std::optional<controls::ScaleKey> key = scale_key_of_event();
  if (!key) return false;
  rescale(controls::scale_after_key(*key, scale_, start_scale_, least_scale_));
  return true;
}

void MainWindowView::rescale(double scale) {
  sized_for_ = scale;
  if (fullscreen_active()) {
    lay_out(std::min(scale, fitting_scale()));
    return;
  }
  const controls::Rect sized = client_area(scale);
  size(sized.w, sized.h);
}

double MainWindowView::fitting_scale() const {
  const int band = fullscreen_active() ? controls::layout::caption_band : 0;
  const double fits = std::min(static_cast<double>(w()) / controls::layout::width,
                               static_cast<double>(h()) / (controls::layout::height + band));
  return std::clamp(fits, controls::least_scale, controls::most_scale);
}

void MainWindowView::lay_out(double scale) {
  const controls::Rect layout = client_area(scale);
  const int band =
      fullscreen_active() ? controls::scaled(controls::layout::caption_band, scale) : 0;
  const int left = std::max(0, (w() - layout.w) / 2);
  const int top = band + std::max(0, (h() - band - layout.h) / 2);
  for (ScaledView* view : views_) view->lay_out(scale, left, top);
  for (ScaledView* view : board_views_) view->lay_out(scale, left, top);
  caption_band_->resize(0, top - band, w(), band);
  caption_band_->labelsize(controls::scaled(controls::layout::caption_band_text, scale));
  fullscreen_active() ? caption_band_->show() : caption_band_->hide();
  if (scale != std::exchange(scale_, scale)) refit_.sizes_changed();
  // The icon changes by quarters, not at every size of a drag.
  const double icon_scale = controls::to_quarter(scale);
  if (icon_scale != std::exchange(icon_scale_, icon_scale)) {
    std::vector<const Fl_RGB_Image*> images = app_icons(icon_scale);
    icons(images.data(), static_cast<int>(images.size()));
  }
  redraw();
}

void MainWindowView::create_controls() {
  namespace layout = controls::layout;
  const Fonts& f = font_slots();
  const auto add = [this](auto* view) { views_.push_back(view); };

  // Created in this order, so that later controls lie above earlier ones
  // and Tab visits the buttons in this order; the board lies below them all.
  add(new ButtonView(window_.refresh_button, layout::refresh_button, f.default_face,
                     default_gui_font_size));
  add(new ButtonView(window_.start_button, layout::start_button, f.default_face,
                     default_gui_font_size));
  add(new PictureBoxView(window_.target, layout::target, [this] { refit_.picture_stretched(); }));
  add(new EditBoxView(window_.guess, layout::guess,
                      {f.heiti_bold, 64, colours::dark_green, FL_ALIGN_CENTER},
                      colours::button_face));
  add(new ButtonView(window_.confirm_button, layout::confirm_button, f.default_face, 21));
  add(new LabelView(window_.prompt, layout::prompt,
                    {f.default_face_bold, 35, colours::magenta, FL_ALIGN_CENTER}));
  add(new LabelView(window_.countdown, layout::countdown,
                    {f.default_face_bold, 16, colours::magenta, FL_ALIGN_LEFT}));
  create_board_views();
}

void MainWindowView::create_board_views() {
  for (ScaledView* view : board_views_) delete view;
  board_views_.clear();
  const Fonts& f = font_slots();
  const controls::BoardPlaces places = controls::board_places(window_.board_size());
  int at = 0;
  const auto add = [this, &at](auto* view) {
    insert(*view, at++);
    board_views_.push_back(view);
  };
  const auto stretched = [this] { refit_.picture_stretched(); };
  const TextLook row_letter{f.heiti_bold, 56, colours::blue, FL_ALIGN_CENTER};
  const TextLook column_digit{f.heiti_bold, 56, colours::red, FL_ALIGN_CENTER};
  const TextLook row_name{f.heiti_bold, 29, colours::blue, FL_ALIGN_CENTER};
  const TextLook column_name{f.heiti_bold, 29, colours::red, FL_ALIGN_CENTER};
  for (std::size_t k = 0; k < window_.cells.size(); ++k)
    add(new PictureBoxView(window_.cells[k], places.cells[k], stretched));
  for (std::size_t i = 0; i < window_.column_names.size(); ++i)
    add(new LabelView(window_.column_names[i], places.column_names[i], column_name));
  for (std::size_t i = 0; i < window_.row_names.size(); ++i)
    add(new LabelView(window_.row_names[i], places.row_names[i], row_name));
  for (std::size_t i = 0; i < window_.row_selectors.size(); ++i)
    add(new LabelView(window_.row_selectors[i], places.row_selectors[i], row_letter));
  for (std::size_t i = 0; i < window_.column_selectors.size(); ++i)
    add(new LabelView(window_.column_selectors[i], places.column_selectors[i], column_digit));
}

}  // namespace quemira::ui
