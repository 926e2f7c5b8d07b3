#include "ui/screen_resources.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace quemira::ui {

namespace {

// What window managers commonly draw around a window: a title bar and thin
// borders. Unknown before the window shows, so taken as this.
constexpr controls::WindowSize frame{12, 40};

// The first desktop's work area, when the window manager says it.
std::optional<controls::WindowSize> work_area() {
  const Atom work_area = XInternAtom(fl_display, "_NET_WORKAREA", True);
  if (work_area == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left_over = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), work_area, 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &left_over, &data) != Success)
    return std::nullopt;
  std::optional<controls::WindowSize> area;
  // Format 32 comes as longs, whatever their size.
  if (type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    if (values[2] > 0 && values[3] > 0)
      area = controls::WindowSize{static_cast<int>(values[2]), static_cast<int>(values[3])};
  }
  if (data != nullptr) XFree(data);
  return area;
}

}  // namespace

controls::WindowSize room_for_a_window() {
  fl_open_display();
  controls::WindowSize area;
  if (const std::optional<controls::WindowSize> given = work_area()) {
    area = *given;
  } else {
    int x, y;
    Fl::screen_xywh(x, y, area.width, area.height, 0);
  }
  return {area.width - frame.width, area.height - frame.height};
}

std::optional<std::string> xft_dpi() {
  fl_open_display();
  const char* dpi = XGetDefault(fl_display, "Xft", "dpi");
  if (dpi == nullptr) return std::nullopt;
  return std::string(dpi);
}

}  // namespace quemira::ui
