#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/desktop.h"
#include "app/tests/shown_cursor.h"

namespace quemira::desktop {
namespace {

struct Loss {
  const char* name;
  // Fills the picture folder that the refresh before the loss plays from.
  std::function<void(const fs::path&)> pictures;
  std::function<void(PrivateDisplay&, const Game&)> lose;
  // Whether the loss comes while the refresh is still at work.
  bool during_refresh = false;
  // Whether the player named the picture folder and it lies on a drive that
  // is slow to read: the refresh walks its whole tree, handling no event.
  bool named_on_slow_drive = false;
};

void small_pictures(const fs::path& folder) {
  for (int k = 0; k < 16; ++k)
    write_solid_bmp(folder / ("colour" + std::to_string(k) + ".bmp"), {10 * k, 100, 200});
}

// Sixteen pictures whose decoding keeps the refresh from reading the display
// for seconds.
void huge_pictures(const fs::path& folder) {
  for (int k = 0; k < 16; ++k)
    write_solid_png(folder / ("colour" + std::to_string(k) + ".png"), 6000, {10 * k, 100, 200});
}

// Pictures of its own and hundreds of folders below, each of which a slow
// drive takes a while to read.
void large_tree(const fs::path& folder) {
  small_pictures(folder);
  for (int k = 0; k < 400; ++k) fs::create_directory(folder / ("folder" + std::to_string(k)));
}

void end_server(PrivateDisplay& display, const Game&) { display.end(); }

// Whether the game shows its wait cursor within a few seconds: a cursor that
// is neither the one shown before the click nor the arrow of an idle game.
bool wait_cursor_since(const ShownCursor& before) {
  for (int i = 0; i < 100; ++i) {
    const ShownCursor now = shown_cursor();
    if (now.serial != before.serial && now.name != "left_ptr") return true;
    settle(50);
  }
  return false;
}

// Drawing on a display that is gone crashed or spun; the game has to end at
// once, with a line that says why, whichever way the display went and
// whatever the game was doing.
TEST(DisplayLoss, EndsTheGameAtOnceWithTheReasonOnStderr) {
  const Loss losses[] = {
      {"the X server ends", small_pictures, end_server},
      {"the window is killed off the display", small_pictures,
       [](PrivateDisplay&, const Game& game) {
         std::system(("xdotool windowkill " + game.window()).c_str());
       }},
      {"the X server ends during a long refresh", huge_pictures, end_server, true},
      {"the X server ends while a refresh walks a large named folder", large_tree, end_server,
       true, true},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    PrivateDisplay display;
    ASSERT_TRUE(display.started()) << "no Xvfb of our own";
    TempFolder folder;
    const fs::path pictures = folder.path / reinterpret_cast<const char*>(u8"图片/颜色");
    fs::create_directories(pictures);
    loss.pictures(pictures);
    std::vector<std::string> arguments;
    std::optional<ScopedVariable> slow_drive, sanitizer_options;
    if (loss.named_on_slow_drive) {
      arguments = {"--pictures", pictures.string()};
      slow_drive.emplace("LD_PRELOAD", QUEMIRA_SLOW_FOLDERS);
      // A game built with AddressSanitizer wants its runtime loaded before
      // any other library, and the slow drive's comes first.
      const char* options = std::getenv("ASAN_OPTIONS");
      sanitizer_options.emplace(
          "ASAN_OPTIONS",
          std::string(options ? options : "") + (options ? ":" : "") + "verify_asan_link_order=0");
    }
    Game game(QUEMIRA_EXECUTABLE, folder.path, arguments);
    slow_drive.reset();
    sanitizer_options.reset();
    ASSERT_TRUE(game.has_window());
    const int refresh_x = 167 + 40, refresh_y = 576 + 16;
    game.point_at(refresh_x, refresh_y);
    settle();
    const ShownCursor idle = shown_cursor();
    game.click(refresh_x, refresh_y);  // the board has pictures to draw
    if (loss.during_refresh) {
      ASSERT_TRUE(wait_cursor_since(idle)) << "the refresh never began";
    }
    // Past the listing of the folder, which handles events, into the walk.
    if (loss.named_on_slow_drive) settle(1000);

    loss.lose(display, game);
    EXPECT_EQ(game.wait_for_exit(1), 255);
    // One whole line, so that a shell's prompt starts on a line of its own.
    const std::string errors = game.errors();
    EXPECT_TRUE(errors.starts_with("quemira: lost the connection to the display: ")) << errors;
    EXPECT_TRUE(errors.ends_with('\n')) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

}  // namespace
}  // namespace quemira::desktop
