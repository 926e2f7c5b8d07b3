#include "ui/app_icon.h"

#include <cstdint>
#include <map>

#include "controls/layout.h"
#include "picture/app_icon.h"

namespace quemira::ui {

const std::vector<const Fl_RGB_Image*>& app_icons(double scale) {
  // The images draw from pixels that must live as long as they do, and the
  // window may hand them to the desktop until the very end: both are kept for
  // the whole run, never destroyed, so nothing of them is left unreachable.
  static auto& pixels = *new std::map<double, std::vector<std::vector<std::uint8_t>>>;
  static auto& images = *new std::map<double, std::vector<const Fl_RGB_Image*>>;
  if (const auto made = images.find(scale); made != images.end()) return made->second;
  std::vector<std::vector<std::uint8_t>>& kept = pixels[scale];
  std::vector<const Fl_RGB_Image*>& icons = images[scale];
  for (const int size : {48, 32, 16}) {
    const int side = controls::scaled(size, scale);
    kept.push_back(picture::app_icon_pixels(side));
    icons.push_back(new Fl_RGB_Image(kept.back().data(), side, side, 4));
  }
  return icons;
}

}  // namespace quemira::ui
