#pragma once

#include <FL/Enumerations.H>

#include "picture/pixels.h"

namespace quemira::ui::colours {

inline Fl_Color of(picture::Rgb rgb) { return fl_rgb_color(rgb.red, rgb.green, rgb.blue); }

inline const Fl_Color button_face = of(picture::button_face);
inline const Fl_Color picture_frame = fl_rgb_color(100, 100, 100);
inline const Fl_Color blue = fl_rgb_color(0, 0, 255);
inline const Fl_Color red = fl_rgb_color(255, 0, 0);
inline const Fl_Color magenta = fl_rgb_color(255, 0, 255);
inline const Fl_Color dark_green = fl_rgb_color(0, 128, 0);
inline const Fl_Color black = fl_rgb_color(0, 0, 0);
inline const Fl_Color white = fl_rgb_color(255, 255, 255);
// What has gone wrong, such as a training record that is not kept.
inline const Fl_Color warning_red = fl_rgb_color(190, 20, 20);

}  // namespace quemira::ui::colours
