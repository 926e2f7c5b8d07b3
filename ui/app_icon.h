#pragma once

#include <FL/Fl_RGB_Image.H>

#include <vector>

namespace quemira::ui {

// The icon at the sizes a desktop asks for, 48, 32 and 16 pixels times the
// scale, large first; made once for each scale and kept.
const std::vector<const Fl_RGB_Image*>& app_icons(double scale);

}  // namespace quemira::ui
