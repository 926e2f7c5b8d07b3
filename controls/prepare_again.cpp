/*
 * Re-prepares, off the calling thread, the pictures of boxes whose size changed since they were
 * prepared, and sets nothing if the caller says so or a box gets new bytes.
 */
#include "controls/prepare_again.h"

#include <cstddef>
#include <vector>

#include "controls/pictures_prepared_aside.h"

namespace quemira::controls {

void prepare_again(std::span<PictureBox* const> boxes, unsigned threads,
                   const std::function<bool()>& overtaken) {
  std::vector<PictureOrder> orders;
  // Told apart by where they lie: equal bytes read anew are another picture.
  std::vector<const core::ByteData*> held;
  for (PictureBox* box : boxes) {
    if (!box->prepared_for_another_size()) continue;
    orders.push_back({box, [bytes = box->picture()] { return bytes; }});
    held.push_back(&box->picture().bytes());
  }
  if (orders.empty()) return;
  // Checked after events: a box holding bytes at another address was given a new picture
  // meanwhile.
  set_pictures_prepared_aside(orders, threads, [&] {
    if (overtaken()) return true;
    for (std::size_t i = 0; i < orders.size(); ++i)
      if (&orders[i].box->picture().bytes() != held[i]) return true;
    return false;
  });
}

}  // namespace quemira::controls
