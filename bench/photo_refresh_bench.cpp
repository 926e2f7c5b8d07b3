// Figures for refreshing boards of phone photos, each set against the same
// photos decoded by `djpeg -scale 1/8`, one process after another, in the
// same run:
//   (a) a refresh through the window of a board of sixteen 12-megapixel photos
//       the player chose, with current thumbnails in the desktop's cache and
//       without any (the refresh then writes them);
//   (b) the same for thirty-six photos filled into thirty-six boxes of a
//       cell's size, as a 6 x 6 board of them holds;
//   (c) a refresh through the window of a board of sixteen 24-megapixel JPEGs
//       from the pictures beside the program, which the cache never serves.
// Run on $DISPLAY. The photos are made with ImageMagick in a temporary
// folder, which holds the thumbnail cache too; each figure is the median of
// rounds run by turns.

#include <FL/Fl.H>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "core/encoding.h"
#include "game/game_state.h"
#include "library/board_fill.h"
#include "library/photo_thumbnails.h"
#include "library/picture_root.h"
#include "library/refresh.h"
#include "ui/main_window_view.h"
#include "ui/toolkit_platform.h"

namespace {

using namespace quemira;
namespace fs = std::filesystem;
using bench::seconds;

constexpr int rounds = 7;

void row(const char* what, const char* pattern, double value) {
  std::printf("  %-66s ", what);
  std::printf(pattern, value);
  std::printf("\n");
}

// Copies of one photo of that size, each its own file.
std::vector<fs::path> make_photos(const fs::path& folder, int count, int width, int height) {
  fs::create_directories(folder);
  const fs::path photo = folder.parent_path() / (folder.filename().string() + ".jpg");
  std::fprintf(stderr, "making %s\n", photo.c_str());
  if (!bench::make_photo(photo, width, height)) {
    std::fprintf(stderr, "photo_refresh_bench: convert could not make %s\n", photo.c_str());
    std::exit(1);
  }
  std::vector<fs::path> copies;
  for (int k = 1; k <= count; ++k) {
    copies.push_back(folder / ("photo" + std::to_string(k) + ".jpg"));
    fs::copy_file(photo, copies.back());
  }
  return copies;
}

double djpeg_one_after_another(const std::vector<fs::path>& photos) {
  return seconds([&] {
    for (const fs::path& photo : photos)
      bench::run({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", photo.string()});
  });
}

// The game's window on the display, its state, and the board drawn.
struct ShownGame {
  ShownGame() : view(window, 1) {
    game::window_created(state, window);
    view.show();
    ui::use_toolkit_platform(view);
    while (!view.shown() || !view.visible()) Fl::wait(0.05);
    Fl::flush();
  }
  // A refresh as the button's handler runs it, with the board painted.
  double refresh(const library::PictureRoot& root) {
    return seconds([&] {
      library::refresh_from(root, state, window);
      Fl::check();
      Fl::flush();
    });
  }
  controls::MainWindow window;
  game::GameState state;
  ui::MainWindowView view;
};

struct Figures {
  double thumbnails, decoded, djpeg;
};

// By turns: the cache as the last round left it, the cache emptied first,
// and djpeg; the first round warms the file cache.
Figures measure(const std::function<double()>& refresh, const fs::path& cache,
                const std::vector<fs::path>& photos) {
  std::vector<double> with, without, djpeg;
  for (int round = 0; round <= rounds; ++round) {
    fs::remove_all(cache);
    const double decoded = refresh();
    const double from_thumbnails = refresh();
    const double serial = djpeg_one_after_another(photos);
    if (round == 0) continue;
    without.push_back(decoded);
    with.push_back(from_thumbnails);
    djpeg.push_back(serial);
  }
  return {bench::median(with), bench::median(without), bench::median(djpeg)};
}

}  // namespace

int main() {
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "photo_refresh_bench: needs $DISPLAY\n");
    return 2;
  }
  char pattern[] = "/tmp/quemira-photo-refresh-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path top = pattern;
  setenv("XDG_CACHE_HOME", (top / "cache").c_str(), 1);
  const fs::path cache = top / "cache" / "thumbnails";

  const std::vector<fs::path> sixteen = make_photos(top / "sixteen", 16, 4000, 3000);
  const std::vector<fs::path> thirty_six = make_photos(top / "thirty-six", 36, 4000, 3000);
  const fs::path beside = top / core::utf8_from_text("图片") / "photos";
  const std::vector<fs::path> large = make_photos(beside, 16, 6000, 4000);

  ShownGame game;
  const library::PictureRoot players =
      library::root_named_by_player(*core::text_from_utf8((top / "sixteen").string()));
  const Figures window = measure([&] { return game.refresh(players); }, cache, sixteen);

  // Thirty-six boxes of a cell's size, filled as a refresh fills the board.
  std::vector<std::unique_ptr<controls::PictureBox>> boxes;
  game::GameState state;
  for (std::size_t k = 0; k < thirty_six.size(); ++k) {
    boxes.push_back(std::make_unique<controls::PictureBox>(
        controls::cell_inner_width, controls::cell_inner_height, picture::white, true));
    state.cell_table.append(boxes.back().get());
  }
  const Figures board_36 = measure(
      [&] {
        return seconds([&] {
          for (const fs::path& photo : thirty_six)
            state.image_list.append(*core::text_from_utf8(photo.string()));
          library::fill_board(
              state, library::core_count(), [] { return false; },
              library::desktop_thumbnail_cache());
          state.image_list = {};
        });
      },
      cache, thirty_six);

  const library::PictureRoot program{core::concat(*core::text_from_utf8(top.string()), "/图片/"),
                                     library::PictureRoot::ChosenBy::program};
  std::vector<double> samples, samples_djpeg;
  for (int round = 0; round <= rounds; ++round) {
    const double refresh = game.refresh(program);
    const double serial = djpeg_one_after_another(large);
    if (round == 0) continue;
    samples.push_back(refresh);
    samples_djpeg.push_back(serial);
  }

  std::printf(
      "Refreshes of photo boards against djpeg -scale 1/8 one after another, %u cores,\n"
      "median of %d rounds by turns\n",
      library::core_count(), rounds);
  std::printf("(a) The window's board of 16 photos of 12 MP that the player chose\n");
  row("refresh, current thumbnails", "%8.0f ms", window.thumbnails * 1000);
  row("refresh, no thumbnails (they are written)", "%8.0f ms", window.decoded * 1000);
  row("16 djpeg runs", "%8.0f ms", window.djpeg * 1000);
  row("current thumbnails / djpeg (goal at most 0.25)", "%8.2f", window.thumbnails / window.djpeg);
  row("no thumbnails / djpeg (goal at most 0.6)", "%8.2f", window.decoded / window.djpeg);
  std::printf("(b) 36 photos of 12 MP filled into 36 cell-sized boxes\n");
  row("fill, current thumbnails", "%8.0f ms", board_36.thumbnails * 1000);
  row("fill, no thumbnails (they are written)", "%8.0f ms", board_36.decoded * 1000);
  row("36 djpeg runs", "%8.0f ms", board_36.djpeg * 1000);
  row("current thumbnails / djpeg (goal at most 0.25)", "%8.2f",
      board_36.thumbnails / board_36.djpeg);
  row("no thumbnails / djpeg (goal at most 0.6)", "%8.2f", board_36.decoded / board_36.djpeg);
  std::printf("(c) The window's board of 16 JPEGs of 24 MP beside the program\n");
  row("refresh", "%8.0f ms", bench::median(samples) * 1000);
  row("16 djpeg runs", "%8.0f ms", bench::median(samples_djpeg) * 1000);
  row("refresh / djpeg (goal at most 0.6)", "%8.2f",
      bench::median(samples) / bench::median(samples_djpeg));

  fs::remove_all(top);
  return 0;
}
