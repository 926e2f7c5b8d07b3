#include "ui/control_views.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/fl_draw.H>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/colours.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

// Keeps a widget's visibility in step with its control and repaints it on
// every change of the control's state.
void follow(controls::Control& control, Fl_Widget& widget) {
  const auto sync = [&control, &widget] {
    if (control.visible() != (widget.visible() != 0)) {
      control.visible() ? widget.show() : widget.hide();
    }
    widget.redraw();
  };
  control.on_change(sync);
  if (!control.visible()) widget.hide();
}

std::string without_line_breaks(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

void draw_one_line(const std::string& text, int x, int y, int w, int h, const TextLook& look) {
  fl_draw(without_line_breaks(text).c_str(), x, y, w, h,
          look.alignment | FL_ALIGN_INSIDE | FL_ALIGN_CLIP, nullptr, 0);
}

TextLook at_scale(TextLook look, double s) {
  look.size = controls::scaled(look.size, s);
  return look;
}

}  // namespace

void ScaledView::lay_out(double s, int left, int top) {
  scale_ = s;
  const controls::Rect at = controls::scaled(place_, s);
  widget().resize(left + at.x, top + at.y, at.w, at.h);
  scale_changed();
  widget().redraw();
}

LabelView::LabelView(controls::Label& label, const controls::Rect& place, TextLook look)
    : Fl_Widget(place.x, place.y, place.w, place.h), ScaledView(place), label_(label), look_(look) {
  clear_visible_focus();
  follow(label_, *this);
}

LabelView::~LabelView() { label_.on_change(nullptr); }

void LabelView::draw() {
  fl_rectf(x(), y(), w(), h(), colours::button_face);
  if (label_.caption().empty()) return;
  const TextLook look = at_scale(look_, scale());
  fl_font(look.font, look.size);
  fl_color(look.colour);
  const std::string& caption = caption_utf8_(label_.caption());
  fl_push_clip(x(), y(), w(), h());
  draw_one_line(caption, x(), y(), w(), h(), look);
  fl_pop_clip();
}

int LabelView::handle(int event) {
  if (event != FL_PUSH) return Fl_Widget::handle(event);
  // Only the second press of a double-click on the same label counts; a third
  // press starts over, as a fresh click would.
  static const LabelView* last_pressed = nullptr;
  const bool double_click =
      Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() % 2 == 1 && last_pressed == this;
  last_pressed = this;
  if (double_click && label_.double_clicked) label_.double_clicked();
  return 1;
}

ButtonView::ButtonView(controls::Button& button, const controls::Rect& place, Fl_Font font,
                       Fl_Fontsize size)
    : Fl_Button(place.x, place.y, place.w, place.h),
      ScaledView(place),
      button_(button),
      size_(size) {
  copy_label(toolkit_text(button_.caption()).c_str());
  copy_tooltip(toolkit_text(button_.tooltip()).c_str());
  labelfont(font);
  labelsize(size);
  align(FL_ALIGN_CENTER | FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
  callback(
      [](Fl_Widget*, void* data) {
        auto& model = *static_cast<controls::Button*>(data);
        if (model.clicked) model.clicked();
      },
      &button_);
  follow(button_, *this);
}

ButtonView::~ButtonView() { button_.on_change(nullptr); }

void ButtonView::scale_changed() { labelsize(controls::scaled(size_, scale())); }

int ButtonView::handle(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
      if (Fl::event_button() == FL_LEFT_MOUSE) return Fl_Button::handle(event);
      // Only the left button presses a button. Another button's press or
      // release is taken and dropped, so that a left press still held keeps
      // this button as the one its release goes to.
      if (Fl::event_state(FL_BUTTON1)) Fl::pushed(this);
      return 1;
    case FL_DRAG:
      return Fl::event_state(FL_BUTTON1) ? Fl_Button::handle(event) : 1;
    default:
      return Fl_Button::handle(event);
  }
}

EditBoxView::EditBoxView(controls::EditBox& box, const controls::Rect& place, TextLook look,
                         Fl_Color background)
    : Fl_Widget(place.x, place.y, place.w, place.h),
      ScaledView(place),
      box_(box),
      look_(look),
      background_(background) {
  follow(box_, *this);
}

EditBoxView::~EditBoxView() { box_.on_change(nullptr); }

void EditBoxView::draw() {
  fl_draw_box(FL_FLAT_BOX, x(), y(), w(), h(), background_);
  const int inset = controls::scaled(1, scale());
  const TextLook look = at_scale(look_, scale());
  fl_font(look.font, look.size);
  fl_color(look.colour);
  const std::string& text = text_utf8_(box_.text());
  fl_push_clip(x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset);
  draw_one_line(text, x() + inset, y(), w() - 2 * inset, h(), look);
  fl_pop_clip();
  // A tab stop shows when it has the focus, though nothing can be typed here.
  if (Fl::focus() == this) draw_focus(FL_FLAT_BOX, x(), y(), w(), h());
}

int EditBoxView::handle(int event) {
  switch (event) {
    // The text cursor over a box of text, read-only or not.
    case FL_ENTER:
      window()->cursor(FL_CURSOR_INSERT);
      return 1;
    case FL_LEAVE:
      window()->cursor(FL_CURSOR_DEFAULT);
      return 1;
    case FL_MOVE:
      return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
      redraw();  // for the focus frame
      return 1;  // a tab stop, though the player cannot type into it
    case FL_PUSH:
      take_focus();
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

PictureBoxView::PictureBoxView(controls::PictureBox& box, const controls::Rect& place,
                               std::function<void()> stretched)
    : Fl_Widget(place.x, place.y, place.w, place.h),
      ScaledView(place),
      box_(box),
      stretched_(std::move(stretched)) {
  clear_visible_focus();
  follow(box_, *this);
}

PictureBoxView::~PictureBoxView() { box_.on_change(nullptr); }

int PictureBoxView::border() const {
  return controls::scaled(controls::layout::picture_border, scale());
}

void PictureBoxView::scale_changed() {
  box_.set_inner_size(w() - 2 * border(), h() - 2 * border());
}

void PictureBoxView::draw() {
  const int line = border();
  fl_color(colours::picture_frame);
  fl_rectf(x(), y(), w(), line);
  fl_rectf(x(), y() + h() - line, w(), line);
  fl_rectf(x(), y(), line, h());
  fl_rectf(x() + w() - line, y(), line, h());
  const picture::Surface& surface = box_.paint();
  const int inner_x = x() + line, inner_y = y() + line;
  if (surface.width == box_.inner_width() && surface.height == box_.inner_height()) {
    fl_draw_image(surface.rgb.data(), inner_x, inner_y, surface.width, surface.height, 3, 0);
  } else {
    // A picture prepared for the box's last size, shown stretched until the
    // one for this size is ready.
    stretched_();
    Fl_RGB_Image shown(surface.rgb.data(), surface.width, surface.height, 3);
    std::unique_ptr<Fl_Image> stretched(shown.copy(box_.inner_width(), box_.inner_height()));
    stretched->draw(inner_x, inner_y);
  }
  if (box_.mark() != controls::PictureBox::Mark::none) draw_mark();
}

// Inside the box, over the picture's edge: the gaps between cells are too
// narrow for a line this thick.
void PictureBoxView::draw_mark() const {
  const int thick = controls::scaled(mark_thickness, scale());
  if (box_.mark() == controls::PictureBox::Mark::guess) {
    // Dashes, where the answer's frame is whole: the two differ in shape.
    fl_color(colours::blue);
    fl_line_style(FL_DASH | FL_CAP_FLAT, thick);
    fl_rect(x() + thick / 2, y() + thick / 2, w() - thick + 1, h() - thick + 1);
    fl_line_style(0);
    return;
  }
  fl_color(colours::red);
  fl_rectf(x(), y(), w(), thick);
  fl_rectf(x(), y() + h() - thick, w(), thick);
  fl_rectf(x(), y(), thick, h());
  fl_rectf(x() + w() - thick, y(), thick, h());
}

}  // namespace quemira::ui
