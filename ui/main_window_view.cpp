#include "ui/main_window_view.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>

#include "core/encoding.h"
#include "ui/app_icon.h"
#include "ui/colours.h"
#include "ui/control_views.h"
#include "ui/fonts.h"
#include "ui/key_events.h"

namespace quemira::ui {

namespace {

// The window measures 547 x 652 with its frame; allowing 8 pixels of frame
// at the sides and bottom and a 30-pixel caption bar, the area inside is
// 531 x 614. The controls need 511 x 608 of it.
constexpr int outer_width = 547;
constexpr int outer_height = 652;
constexpr int frame_side = 8;
constexpr int caption_bar = 30;
constexpr int client_width = outer_width - 2 * frame_side;
constexpr int client_height = outer_height - caption_bar - frame_side;
constexpr int least_client_width = 511;
constexpr int least_client_height = 608;

// Centred on the primary screen by the frame's outer size.
int centred_left() {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return x + (w - outer_width) / 2 + frame_side;
}

int centred_top() {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return y + (h - outer_height) / 2 + caption_bar;
}

}  // namespace

MainWindowView::MainWindowView(controls::MainWindow& window)
    : Fl_Double_Window(centred_left(), centred_top(), client_width, client_height),
      window_(window) {
  copy_label(core::utf8_from_text(window_.caption()).c_str());
  color(colours::button_face);
  size_range(least_client_width, least_client_height);
  icons(app_icons().data(), static_cast<int>(app_icons().size()));
  callback(
      [](Fl_Widget* widget, void* data) {
        static_cast<controls::MainWindow*>(data)->mark_closed();
        widget->hide();
      },
      &window_);
  window_.caption_changed = [this] { copy_label(core::utf8_from_text(window_.caption()).c_str()); };
  window_.close_requested = [this] { do_callback(); };
  // The tooltips name keys in Chinese, which the toolkit's own face may lack.
  Fl_Tooltip::font(fonts().default_face);
  Fl_Tooltip::size(default_gui_font_size);
  create_controls();
  end();
  // Resizing shows more or less of the button face; no control moves.
  resizable(nullptr);
}

MainWindowView::~MainWindowView() {
  window_.caption_changed = nullptr;
  window_.close_requested = nullptr;
}

// Keys reach the window as shortcuts once the focused button has passed them
// by (it takes Space for itself). While a box is open over the window, the
// box has the keys.
int MainWindowView::handle(int event) {
  if (folder_input_.choose_on_key(event, *this) || folder_input_.take_drop(event, *this)) return 1;
  if (event == FL_SHORTCUT && Fl::modal() == nullptr) {
    if (const std::optional<controls::Key> key = game_key_of_event()) {
      controls::press_key(window_, *key);
      return 1;
    }
  }
  return Fl_Double_Window::handle(event);
}

void MainWindowView::create_controls() {
  using Lines = LabelView::Lines;
  const Fonts& f = fonts();
  const TextLook row_letter{f.heiti_bold, 56, colours::blue, FL_ALIGN_CENTER};
  const TextLook column_digit{f.heiti_bold, 56, colours::red, FL_ALIGN_CENTER};

  // Created in this order, the cell A1 first and the prompt last, so that
  // later controls lie above earlier ones and Tab visits them in this order.
  new PictureBoxView(window_.cells[0], 33, 31);
  new ButtonView(window_.refresh_button, 167, 576, 80, 32, f.default_face, default_gui_font_size);
  const int columns[] = {33, 154, 275, 396};
  const int rows[] = {31, 167, 303, 441};
  for (int cell = 2; cell <= 16; ++cell)
    new PictureBoxView(window_.cells[cell - 1], columns[(cell - 1) % 4], rows[(cell - 1) / 4]);
  new ButtonView(window_.start_button, 296, 576, 80, 32, f.default_face, default_gui_font_size);
  new LabelView(window_.column_header, 33, 5, 459, 21,
                {f.heiti_bold, 29, colours::red, FL_ALIGN_LEFT}, Lines::one);
  new LabelView(window_.row_header, 0, 35, 32, 536,
                {f.heiti_bold, 29, colours::blue, FL_ALIGN_CENTER}, Lines::several);
  new PictureBoxView(window_.target, 156, 48);
  const int selector_lefts[] = {148, 217, 286, 356};
  for (int i = 0; i < 4; ++i)
    new LabelView(window_.row_selectors[i], selector_lefts[i], 304, 45, 45, row_letter, Lines::one);
  for (int i = 0; i < 4; ++i)
    new LabelView(window_.column_selectors[i], selector_lefts[i], 304, 45, 45, column_digit,
                  Lines::one);
  new EditBoxView(window_.guess, 236, 373, 80, 68,
                  {f.heiti_bold, 64, colours::dark_green, FL_ALIGN_CENTER}, colours::button_face);
  new ButtonView(window_.confirm_button, 236, 452, 80, 32, f.default_face, 21);
  new LabelView(window_.prompt, 104, 1, 334, 44,
                {f.default_face_bold, 35, colours::magenta, FL_ALIGN_CENTER}, Lines::one);
}

}  // namespace quemira::ui
