#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Widget.H>

#include <functional>

#include "controls/controls.h"
#include "controls/edit_box.h"
#include "controls/layout.h"
#include "controls/picture_box.h"
#include "ui/toolkit_text.h"

// Toolkit widgets that draw the controls' state and report the player's
// clicks into it. The state objects outlive the widgets.
namespace quemira::ui {

// Font sizes at scale 1.
struct TextLook {
  Fl_Font font;
  Fl_Fontsize size;
  Fl_Color colour;
  Fl_Align alignment;  // FL_ALIGN_LEFT or FL_ALIGN_CENTER
};

// A view placed and sized by scale: it keeps its place and text sizes at
// scale 1 and draws them s times larger.
class ScaledView {
 public:
  explicit ScaledView(const controls::Rect& place) : place_(place) {}
  virtual ~ScaledView() = default;
  // Places the widget for scale s, with the layout's top-left corner at
  // (left, top) of the window.
  void lay_out(double s, int left, int top);

 protected:
  double scale() const { return scale_; }

 private:
  virtual Fl_Widget& widget() = 0;
  // Told after every new place, for what else follows the scale.
  virtual void scale_changed() {}

  controls::Rect place_;
  double scale_ = 1;
};

class LabelView : public Fl_Widget, public ScaledView {
 public:
  // A label centres its caption vertically, on one line.
  LabelView(controls::Label& label, const controls::Rect& place, TextLook look);
  ~LabelView() override;

  // What it draws and how at scale 1, for measuring against its box.
  const controls::Label& label() const { return label_; }
  const TextLook& look() const { return look_; }

 protected:
  void draw() override;
  int handle(int event) override;

 private:
  Fl_Widget& widget() override { return *this; }

  controls::Label& label_;
  TextLook look_;
  ToolkitText caption_utf8_;
};

class ButtonView : public Fl_Button, public ScaledView {
 public:
  ButtonView(controls::Button& button, const controls::Rect& place, Fl_Font font, Fl_Fontsize size);
  ~ButtonView() override;

 protected:
  int handle(int event) override;

 private:
  Fl_Widget& widget() override { return *this; }
  void scale_changed() override;

  controls::Button& button_;
  Fl_Fontsize size_;
};

class EditBoxView : public Fl_Widget, public ScaledView {
 public:
  // One line of text on a flat background, with no edge.
  EditBoxView(controls::EditBox& box, const controls::Rect& place, TextLook look,
              Fl_Color background);
  ~EditBoxView() override;

 protected:
  void draw() override;
  int handle(int event) override;

 private:
  Fl_Widget& widget() override { return *this; }

  controls::EditBox& box_;
  TextLook look_;
  Fl_Color background_;
  ToolkitText text_utf8_;
};

class PictureBoxView : public Fl_Widget, public ScaledView {
 public:
  // `stretched` hears whenever the box shows a picture prepared for another
  // size.
  PictureBoxView(controls::PictureBox& box, const controls::Rect& place,
                 std::function<void()> stretched);
  ~PictureBoxView() override;

 protected:
  void draw() override;

 private:
  Fl_Widget& widget() override { return *this; }
  // The box's inside follows the border's new place.
  void scale_changed() override;
  int border() const;
  // The red frame of the answer's box or the blue dashes round the box guessed,
  // mark_thickness pixels at scale 1.
  void draw_mark() const;
  static constexpr int mark_thickness = 5;

  controls::PictureBox& box_;
  std::function<void()> stretched_;
};

}  // namespace quemira::ui
