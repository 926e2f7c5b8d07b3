#pragma once

#include <FL/Fl_RGB_Image.H>

#include <array>

namespace quemira::ui {

// The icon at the sizes a desktop asks for, large first.
std::array<const Fl_RGB_Image*, 3>& app_icons();

}  // namespace quemira::ui
