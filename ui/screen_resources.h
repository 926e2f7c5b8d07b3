#pragma once

#include <optional>
#include <string>

namespace quemira::ui {

// The X resource Xft.dpi as the desktop set it for this display, if it did.
// Opens the display.
std::optional<std::string> xft_dpi();

}  // namespace quemira::ui
