#include "controls/pictures_prepared_aside.h"

#include <cstddef>
#include <utility>

#include "core/work_beside_events.h"

namespace quemira::controls {

namespace {

// What a picture is prepared for, taken from its box on the calling thread so
// that the worker threads touch no box.
struct BoxLook {
  int width;
  int height;
  picture::Rgb background;
  picture::Resampling resampling;
  picture::Fit fit;
};

}  // namespace

bool set_pictures_prepared_aside(const std::vector<PictureOrder>& orders, unsigned threads,
                                 const std::function<bool()>& given_up) {
  std::vector<BoxLook> looks;
  for (const PictureOrder& order : orders)
    looks.push_back({order.box->inner_width(), order.box->inner_height(), order.box->background(),
                     order.box->resampling(), order.box->fit()});
  std::vector<picture::PreparedPicture> prepared(orders.size());
  const bool ready = core::run_beside_events(
      orders.size(), threads,
      [&](std::size_t i) {
        const BoxLook& look = looks[i];
        prepared[i] = picture::prepare_picture(orders[i].bytes(), look.width, look.height,
                                               look.background, look.resampling, look.fit);
      },
      given_up);
  if (!ready) return false;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    PictureBox& box = *orders[i].box;
    // The fit changed meanwhile: the bytes are prepared again for it.
    if (box.fit() == looks[i].fit)
      box.set_picture(std::move(prepared[i]));
    else
      box.set_picture(std::move(prepared[i].bytes));
  }
  return true;
}

}  // namespace quemira::controls
