#include "ui/picture_refit.h"

#include <FL/Fl.H>

#include <algorithm>
#include <thread>
#include <vector>

#include "controls/prepare_again.h"

namespace quemira::ui {

namespace {

// A window being dragged to a new size changes it many times a second; its
// pictures are prepared once it has held still this long.
constexpr double still_for = 0.15;

std::vector<controls::PictureBox*> boxes_of(controls::MainWindow& window) {
  std::vector<controls::PictureBox*> boxes;
  for (controls::PictureBox& cell : window.cells) boxes.push_back(&cell);
  boxes.push_back(&window.target);
  return boxes;
}

}  // namespace

PictureRefit::~PictureRefit() { Fl::remove_timeout(due, this); }

void PictureRefit::sizes_changed() {
  ++sizes_;
  Fl::remove_timeout(due, this);
  Fl::add_timeout(still_for, due, this);
}

void PictureRefit::picture_stretched() {
  if (!running_ && !Fl::has_timeout(due, this)) Fl::add_timeout(still_for, due, this);
}

void PictureRefit::due(void* refit) {
  auto& self = *static_cast<PictureRefit*>(refit);
  // A refit under way gives up at its next look at the sizes; this one waits
  // for it to end rather than run inside it.
  if (self.running_) {
    Fl::add_timeout(still_for, due, refit);
    return;
  }
  self.refit();
}

void PictureRefit::refit() {
  running_ = true;
  const unsigned sizes = sizes_;
  const std::uint32_t board = window_.boards_made();
  // A refresh run among the events may make another board, whose cells
  // these boxes no longer are.
  controls::prepare_again(boxes_of(window_), std::max(1u, std::thread::hardware_concurrency()),
                          [&] {
                            return window_.closed() || sizes_ != sizes ||
                                   window_.boards_made() != board;
                          });
  running_ = false;
  // Pictures set meanwhile at a size already left behind.
  if (std::ranges::any_of(boxes_of(window_), &controls::PictureBox::prepared_for_another_size))
    picture_stretched();
}

}  // namespace quemira::ui
