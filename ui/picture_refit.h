#pragma once

#include "controls/main_window.h"

namespace quemira::ui {

// Prepares the window's pictures again from their bytes once the boxes have
// a new size and it has held still a moment, on worker threads while the
// event loop runs; until then the boxes show their pictures stretched.
class PictureRefit {
 public:
  explicit PictureRefit(controls::MainWindow& window) : window_(window) {}
  ~PictureRefit();
  PictureRefit(const PictureRefit&) = delete;
  PictureRefit& operator=(const PictureRefit&) = delete;

  // The boxes took new sizes: the wait starts over.
  void sizes_changed();
  // A box showed a picture prepared for another size: a refit is due, if
  // none is waiting or under way.
  void picture_stretched();

 private:
  static void due(void* refit);
  void refit();

  controls::MainWindow& window_;
  // Counts the changes of size, so that a refit under way knows it is
  // overtaken.
  unsigned sizes_ = 0;
  bool running_ = false;
};

}  // namespace quemira::ui
