#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <vector>

#include "controls/main_window.h"
#include "ui/folder_input.h"
#include "ui/held_keys.h"
#include "ui/picture_refit.h"

namespace quemira::ui {

class ScaledView;

// The main window on screen: its frame, caption and the widgets of its
// controls, laid out at a scale. Closing it (close box, Esc or Ctrl+Q) marks
// the window state closed. The game's keys are played here, beside the mouse.
class MainWindowView : public Fl_Double_Window, public KeysOncePerPress {
 public:
  MainWindowView(controls::MainWindow& window, double scale);
  ~MainWindowView() override;

  void show() override;
  void resize(int x, int y, int w, int h) override;
  // The scale the controls are laid out at now.
  double scale() const { return scale_; }

 protected:
  int handle(int event) override;

 private:
  void create_controls();
  // The board's cells, names and selectors, made anew for each board.
  void create_board_views();
  // Runs the window's after_next_input in place of a key press or click,
  // when one is set; says whether it did.
  bool next_input_taken(int event);
  // Shows the game's caption as the window's title.
  void show_caption();
  // Ctrl+plus, Ctrl+minus and Ctrl+0 step the scale; F11 toggles
  // fullscreen. Says whether the key was one of them.
  bool scale_key();
  // Sizes the window for the scale; in fullscreen the layout takes it as far
  // as it fits.
  void rescale(double scale);
  // Lays the controls out at the scale, centred in the client area below
  // the caption band, which only fullscreen shows.
  void lay_out(double scale);
  // The largest scale at which the layout, and in fullscreen the caption
  // band above it, fits the client area, within the scale bounds.
  double fitting_scale() const;

  controls::MainWindow& window_;
  FolderInput folder_input_{window_};
  // The scale the window was last sized for: at exactly that size it keeps
  // it, rather than a scale worked back from the size.
  double sized_for_;
  // What Ctrl+0 goes back to.
  double start_scale_;
  // Below half the starting scale the window's text could no longer be
  // read: the window is never made smaller than the layout at it.
  double least_scale_;
  double scale_ = 0;
  double icon_scale_ = 0;
  std::vector<ScaledView*> views_;
  std::vector<ScaledView*> board_views_;
  Fl_Box* caption_band_;
  PictureRefit refit_{window_};
};

}  // namespace quemira::ui
