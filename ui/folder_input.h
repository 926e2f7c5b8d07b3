#pragma once

#include <FL/Fl_Widget.H>

#include "controls/main_window.h"
#include "core/text.h"

namespace quemira::ui {

// The two ways the player names a folder in the window: Ctrl+O opens the
// desktop's folder chooser, and a folder (or a file in it) dropped from a
// file manager. Either hands the folder to the window's folder_named.
class FolderInput {
 public:
  explicit FolderInput(controls::MainWindow& window) : window_(window) {}
  ~FolderInput();
  FolderInput(const FolderInput&) = delete;
  FolderInput& operator=(const FolderInput&) = delete;

  // Both act only while no other window is modal (the result box): no
  // handler runs under it.
  // True when the event was Ctrl+O, after the chooser has closed.
  bool choose_on_key(int event, const Fl_Widget& receiver);
  // True for the events of a drop onto `receiver`, which takes every drop.
  bool take_drop(int event, Fl_Widget& receiver);

 private:
  static void hand_over_dropped(void* self);

  controls::MainWindow& window_;
  core::Text dropped_;
};

}  // namespace quemira::ui
