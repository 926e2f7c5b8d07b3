#pragma once

#include <cstdarg>
#include <string>

namespace quemira::ui {

class MainWindowView;

// Puts the toolkit behind the program's platform seams: the message box,
// the event pump and the wait cursor over the main window. Called once the
// main window is shown: from then on the toolkit gives up only when the
// display connection has gone (the X server ended, or the program was killed
// off the display), and the program then ends at once without drawing.
void use_toolkit_platform(MainWindowView& main_window);

// The toolkit hands the reason it gives up as printf arguments.
std::string toolkit_reason(const char* format, va_list arguments);

}  // namespace quemira::ui
