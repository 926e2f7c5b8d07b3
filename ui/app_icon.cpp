#include "ui/app_icon.h"

#include <vector>

#include "picture/app_icon.h"

namespace quemira::ui {

std::array<const Fl_RGB_Image*, 3>& app_icons() {
  static const std::array<std::vector<std::uint8_t>, 3> pixels = {
      picture::app_icon_pixels(48), picture::app_icon_pixels(32), picture::app_icon_pixels(16)};
  static std::array<const Fl_RGB_Image*, 3> images = {
      new Fl_RGB_Image(pixels[0].data(), 48, 48, 4), new Fl_RGB_Image(pixels[1].data(), 32, 32, 4),
      new Fl_RGB_Image(pixels[2].data(), 16, 16, 4)};
  return images;
}

}  // namespace quemira::ui
