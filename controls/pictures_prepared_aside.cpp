#include "controls/pictures_prepared_aside.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "core/work_beside_events.h"

namespace quemira::controls {

namespace {

// What the worker threads touch, owned with them: once the window is closed
// they are left to end on their own.
struct Batch {
  std::vector<std::function<core::SharedBytes()>> bytes;
  std::vector<Preparation> preparations;
  // Taken from the boxes on the calling thread, so that the worker threads
  // touch no box.
  std::vector<BoxLook> looks;
  std::vector<picture::PreparedPicture> prepared;
};

}  // namespace

bool set_pictures_prepared_aside(const std::vector<PictureOrder>& orders, unsigned threads,
                                 const std::function<bool()>& given_up) {
  const auto batch = std::make_shared<Batch>();
  for (const PictureOrder& order : orders) {
    batch->bytes.push_back(order.bytes);
    batch->preparations.push_back(order.prepare);
    batch->looks.push_back({order.box->inner_width(), order.box->inner_height(),
                            order.box->background(), order.box->resampling(), order.box->fit()});
  }
  batch->prepared.resize(orders.size());
  const bool ready = core::run_beside_events(
      orders.size(), threads,
      [batch](std::size_t i) {
        const BoxLook& look = batch->looks[i];
        if (batch->preparations[i])
          batch->prepared[i] = batch->preparations[i](batch->bytes[i](), look);
        else
          batch->prepared[i] = picture::prepare_picture(batch->bytes[i](), look.width, look.height,
                                                        look.background, look.resampling, look.fit);
      },
      given_up);
  if (!ready) return false;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    PictureBox& box = *orders[i].box;
    // The fit changed meanwhile: the bytes are prepared again for it.
    if (box.fit() == batch->looks[i].fit)
      box.set_picture(std::move(batch->prepared[i]));
    else
      box.set_picture(std::move(batch->prepared[i].bytes));
  }
  return true;
}

}  // namespace quemira::controls
