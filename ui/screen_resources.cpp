#include "ui/screen_resources.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace quemira::ui {

std::optional<std::string> xft_dpi() {
  fl_open_display();
  const char* dpi = XGetDefault(fl_display, "Xft", "dpi");
  if (dpi == nullptr) return std::nullopt;
  return std::string(dpi);
}

}  // namespace quemira::ui
