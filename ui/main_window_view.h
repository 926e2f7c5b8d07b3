#pragma once

#include <FL/Fl_Double_Window.H>

#include "controls/main_window.h"
#include "ui/folder_input.h"
#include "ui/held_keys.h"

namespace quemira::ui {

// The main window on screen: its frame, caption and the widgets of its 34
// controls. Closing it (close box, Esc or Ctrl+Q) marks the window state
// closed. The game's keys are played here, beside the mouse.
class MainWindowView : public Fl_Double_Window, public KeysOncePerPress {
 public:
  explicit MainWindowView(controls::MainWindow& window);
  ~MainWindowView() override;

 protected:
  int handle(int event) override;

 private:
  void create_controls();

  controls::MainWindow& window_;
  FolderInput folder_input_{window_};
};

}  // namespace quemira::ui
