#include "controls/prepare_again.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "controls/main_window.h"
#include "core/platform.h"
#include "picture/decode/tests/imagemagick.h"

namespace quemira::controls {
namespace {

namespace im = picture::decode::imagemagick;

// A refresh among the events handled while the pictures are prepared gives a
// box other bytes, equal ones read anew here: the old bytes prepared at the
// new size must not come back over them.
TEST(PrepareAgain, BoxesTakeTheirOwnBytesAtTheNewSizeUnlessOthersCameMeanwhile) {
  const core::Platform saved = core::platform();
  im::Folder folder;
  // Large enough that preparing it outlasts one round of events.
  ASSERT_TRUE(im::convert({"-size", "4000x4000", "xc:red", folder / "red.png"}));
  const std::vector<std::uint8_t> file = im::read_bytes(folder / "red.png");
  const core::SharedBytes red(core::ByteData(file.begin(), file.end()));

  for (const bool refreshed_meanwhile : {false, true}) {
    SCOPED_TRACE(refreshed_meanwhile ? "refreshed meanwhile" : "left alone");
    MainWindow window;
    window.cells[0].set_picture(red);
    window.cells[1].set_picture(red);
    const core::SharedBytes read_anew(core::ByteData(file.begin(), file.end()));
    const std::array<PictureBox*, 3> boxes = {&window.cells[0], &window.cells[1], &window.cells[2]};
    for (PictureBox* box : boxes) box->set_inner_size(200, 220);
    core::platform().process_pending_events = [&] {
      if (refreshed_meanwhile) window.cells[1].set_picture(read_anew);
    };

    prepare_again(boxes, 2, [] { return false; });

    EXPECT_EQ(&window.cells[1].picture().bytes(),
              refreshed_meanwhile ? &read_anew.bytes() : &red.bytes());
    EXPECT_EQ(&window.cells[0].picture().bytes(), &red.bytes());
    EXPECT_EQ(window.cells[0].prepared_for_another_size(), refreshed_meanwhile);
    if (!refreshed_meanwhile) {
      EXPECT_EQ(window.cells[0].paint().width, 200);
    }
    EXPECT_EQ(window.cells[2].paint().width, 200) << "an empty box needs no preparing";
  }
  core::platform() = saved;
}

}  // namespace
}  // namespace quemira::controls
