#pragma once

#include <optional>
#include <string>

#include "controls/scale.h"

namespace quemira::ui {

// The X resource Xft.dpi as the desktop set it for this display, if it did.
// Opens the display.
std::optional<std::string> xft_dpi();

// The room a window of the game has on the screen: the work area the window
// manager leaves beside its panels (_NET_WORKAREA), else the first screen,
// less the frame and title bar it draws around a window. Opens the display.
controls::WindowSize room_for_a_window();

}  // namespace quemira::ui
