#pragma once

#include <FL/Enumerations.H>

namespace quemira::ui {

// The faces the window uses, each in its own slot of the toolkit's font
// table.
struct Fonts {
  // "黑体" where the system has it, else a bold CJK sans whose Latin letters
  // and digits are half an em wide like its, so the header digits line up
  // with the columns.
  Fl_Font heiti_bold;
  // The face of controls that name none, regular and bold.
  Fl_Font default_face;
  Fl_Font default_face_bold;
};

inline constexpr Fl_Fontsize default_gui_font_size = 12;

// The slots, for controls made before the faces are looked up. Until then
// each holds the desktop's sans-serif face, named without asking fontconfig,
// so that text measured early still has a face.
const Fonts& font_slots();

// The slots with the faces looked up with fontconfig, the first time, which
// takes a while: before the first text is drawn.
const Fonts& fonts();

}  // namespace quemira::ui
