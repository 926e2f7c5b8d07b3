#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Widget.H>

#include "controls/controls.h"
#include "controls/edit_box.h"
#include "controls/picture_box.h"

// Toolkit widgets that draw the controls' state and report the player's
// clicks into it. The state objects outlive the widgets.
namespace quemira::ui {

struct TextLook {
  Fl_Font font;
  Fl_Fontsize size;
  Fl_Color colour;
  Fl_Align alignment;  // FL_ALIGN_LEFT or FL_ALIGN_CENTER
};

class LabelView : public Fl_Widget {
 public:
  // A one-line label centres its caption vertically; a multi-line one breaks
  // it at line breaks and wraps long lines, from the top.
  enum class Lines { one, several };
  LabelView(controls::Label& label, int x, int y, int w, int h, TextLook look, Lines lines);
  ~LabelView() override;

 protected:
  void draw() override;
  int handle(int event) override;

 private:
  controls::Label& label_;
  TextLook look_;
  Lines lines_;
};

class ButtonView : public Fl_Button {
 public:
  ButtonView(controls::Button& button, int x, int y, int w, int h, Fl_Font font, Fl_Fontsize size);
  ~ButtonView() override;

 protected:
  int handle(int event) override;

 private:
  controls::Button& button_;
};

class EditBoxView : public Fl_Widget {
 public:
  // One line of text on a flat background, with no edge.
  EditBoxView(controls::EditBox& box, int x, int y, int w, int h, TextLook look,
              Fl_Color background);
  ~EditBoxView() override;

 protected:
  void draw() override;
  int handle(int event) override;

 private:
  controls::EditBox& box_;
  TextLook look_;
  Fl_Color background_;
};

class PictureBoxView : public Fl_Widget {
 public:
  PictureBoxView(controls::PictureBox& box, int x, int y);
  ~PictureBoxView() override;

 protected:
  void draw() override;

 private:
  controls::PictureBox& box_;
};

}  // namespace quemira::ui
