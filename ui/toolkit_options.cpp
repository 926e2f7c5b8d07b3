#include "ui/toolkit_options.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace quemira::ui {

namespace {

// The toolkit keeps the flag that says its options are read to itself and
// offers no way to skip the read. An explicit instantiation may name a private
// member, and the friend function defined in it hands the flag out.
unsigned char& options_read_flag();

template <unsigned char* flag>
struct OptionsReadFlag {
  friend unsigned char& options_read_flag() { return *flag; }
};
template struct OptionsReadFlag<&Fl::options_read_>;

}  // namespace

void use_toolkit_options() {
  options_read_flag() = 1;
  // The values the toolkit takes when no preference file says otherwise.
  Fl::option(Fl::OPTION_ARROW_FOCUS, false);
  Fl::option(Fl::OPTION_VISIBLE_FOCUS, true);
  Fl::option(Fl::OPTION_DND_TEXT, true);
  Fl::option(Fl::OPTION_SHOW_TOOLTIPS, true);
  Fl::option(Fl::OPTION_FNFC_USES_GTK, true);
  // The toolkit shows this name as the instance and the same, capitalised, as
  // the class.
  Fl_Window::default_xclass("quemira");
}

}  // namespace quemira::ui
