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

// The slots, known before their faces are looked up: controls made before
// anything is drawn name them.
inline constexpr Fonts font_slots{FL_FREE_FONT, FL_FREE_FONT + 1, FL_FREE_FONT + 2};

// Looks the faces up with fontconfig, the first time, and names them in
// their slots; before the first text is drawn or measured.
const Fonts& fonts();

}  // namespace quemira::ui
