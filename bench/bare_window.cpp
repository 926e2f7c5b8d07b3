// The least a program of the toolkit does to show a window of the game's
// size: the yardstick of the start-up figure.

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int argc, char** argv) {
  Fl_Double_Window window(531, 614, "Quemira");
  window.end();
  window.show(argc, argv);
  return Fl::run();
}
