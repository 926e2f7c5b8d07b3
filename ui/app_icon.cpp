#include "ui/app_icon.h"

#include <cstdint>
#include <map>

#include "controls/layout.h"
#include "picture/app_icon.h"

namespace quemira::ui {

const std::vector<const Fl_RGB_Image*>& app_icons(double scale) {
  // The images draw from pixels that must live as long as they do.
  static std::map<double, std::vector<std::vector<std::uint8_t>>> pixels;
  static std::map<double, std::vector<const Fl_RGB_Image*>> images;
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
