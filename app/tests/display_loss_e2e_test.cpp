#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/tests/desktop.h"

namespace quemira::desktop {
namespace {

struct Loss {
  const char* name;
  std::function<void(PrivateDisplay&, const Game&)> lose;
};

// Drawing on a display that is gone crashed or spun; the game has to end at
// once, with a line that says why, whichever way the display went.
TEST(DisplayLoss, EndsTheGameAtOnceWithTheReasonOnStderr) {
  const Loss losses[] = {
      {"the X server ends", [](PrivateDisplay& display, const Game&) { display.end(); }},
      {"the window is killed off the display",
       [](PrivateDisplay&, const Game& game) {
         std::system(("xdotool windowkill " + game.window()).c_str());
       }},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    PrivateDisplay display;
    ASSERT_TRUE(display.started()) << "no Xvfb of our own";
    TempFolder folder;
    const fs::path pictures = folder.path / reinterpret_cast<const char*>(u8"图片/颜色");
    fs::create_directories(pictures);
    for (int k = 0; k < 16; ++k)
      write_solid_bmp(pictures / ("colour" + std::to_string(k) + ".bmp"), {10 * k, 100, 200});
    Game game(QUEMIRA_EXECUTABLE, folder.path);
    ASSERT_TRUE(game.has_window());
    game.click(167 + 40, 576 + 16);  // Refresh: the board has pictures to draw

    loss.lose(display, game);
    EXPECT_EQ(game.wait_for_exit(2), 255);
    EXPECT_NE(game.errors().find("lost the connection to the display"), std::string::npos)
        << game.errors();
  }
}

}  // namespace
}  // namespace quemira::desktop
