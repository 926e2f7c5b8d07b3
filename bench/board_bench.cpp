// Figures for filling the board: a refresh whose chosen folder holds sixteen
// 24-megapixel JPEGs, set against the same board filled one cell after
// another on one thread, which is what a refresh would cost without the other
// cores, and the longest the event loop waits for its turn during the refresh.
// The fixture is made with ImageMagick in a temporary folder.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "core/encoding.h"
#include "core/platform.h"
#include "core/text.h"
#include "game/game_state.h"
#include "library/board_fill.h"
#include "library/refresh.h"

namespace {

using namespace quemira;
namespace fs = std::filesystem;
using bench::longest_away;
using bench::make_photo;
using bench::seconds;

constexpr int photo_width = 6000;
constexpr int photo_height = 4000;
constexpr int rounds = 9;

// Side by side work needs the cores to itself: the quickest run is the one
// the rest of the machine disturbed least.
double best(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void row(const char* what, const char* pattern, double value) {
  std::printf("  %-62s ", what);
  std::printf(pattern, value);
  std::printf("\n");
}

// A window with its game state, as the program has them.
struct Game {
  Game() { game::window_created(state, window); }
  int cells_filled() const {
    int filled = 0;
    for (const controls::PictureBox& cell : window.cells) filled += !cell.picture().bytes().empty();
    return filled;
  }
  controls::MainWindow window;
  game::GameState state;
};

}  // namespace

int main() {
  char pattern[] = "/tmp/quemira-board-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path top = pattern;
  const fs::path folder = top / core::utf8_from_text("图片") / "photos";
  fs::create_directories(folder);
  const fs::path photo = top / "photo.jpg";
  std::fprintf(stderr, "making %s\n", photo.c_str());
  if (!make_photo(photo, photo_width, photo_height)) {
    std::fprintf(stderr, "board_bench: convert could not make %s\n", photo.c_str());
    return 1;
  }
  std::vector<core::Text> paths;
  for (int k = 1; k <= 16; ++k) {
    const fs::path copy = folder / ("photo" + std::to_string(k) + ".jpg");
    fs::copy_file(photo, copy);
    paths.push_back(*core::text_from_utf8(copy.string()));
  }
  const core::Text picture_root = core::concat(*core::text_from_utf8(top.string()), "/图片/");
  // The same photo 36 times for the largest board, which draws its cells
  // from the whole folder.
  const fs::path large_folder = top / "large" / core::utf8_from_text("图片") / "photos";
  fs::create_directories(large_folder);
  for (int k = 1; k <= 36; ++k)
    fs::copy_file(photo, large_folder / ("photo" + std::to_string(k) + ".jpg"));
  const core::Text large_root =
      core::concat(*core::text_from_utf8((top / "large").string()), "/图片/");

  Game refreshed, serial, parallel, large;
  large.window.options.board = {6, 6};
  const auto fill = [&](Game& game, unsigned at_once) {
    library::fill_board(game.window.cells, paths, at_once, [] { return false; });
  };
  // By turns, so that the load of the rest of the machine meets all alike;
  // the first round warms the file cache.
  std::vector<double> refresh_times, serial_times, parallel_times, away_times, large_times;
  for (int round = 0; round <= rounds; ++round) {
    double away_this_round = 0;
    const double refresh = seconds([&] {
      away_this_round = longest_away([&] {
        library::refresh_from({picture_root, library::PictureRoot::ChosenBy::program},
                              refreshed.state, refreshed.window);
      });
    });
    const double six_by_six = seconds([&] {
      library::refresh_from({large_root, library::PictureRoot::ChosenBy::program}, large.state,
                            large.window);
    });
    const double one_thread = seconds([&] { fill(serial, 1); });
    const double every_core = seconds([&] { fill(parallel, library::core_count()); });
    if (round == 0) continue;
    refresh_times.push_back(refresh);
    large_times.push_back(six_by_six);
    away_times.push_back(away_this_round);
    serial_times.push_back(one_thread);
    parallel_times.push_back(every_core);
  }
  const double refresh = best(refresh_times);
  const double one_thread = best(serial_times);
  const double every_core = best(parallel_times);
  const double large_refresh = best(large_times);

  std::printf("Board fill of sixteen %dx%d JPEGs (%.1f MiB each), %u cores, best of %d\n",
              photo_width, photo_height, static_cast<double>(fs::file_size(photo)) / 1048576.0,
              library::core_count(), rounds);
  row("cells filled by the refresh", "%8.0f", refreshed.cells_filled());
  row("refresh", "%8.0f ms", refresh * 1000);
  row("board fill on every core", "%8.0f ms", every_core * 1000);
  row("board fill one cell after another on one thread", "%8.0f ms", one_thread * 1000);
  row("refresh / one cell after another (goal at most 0.6)", "%8.2f", refresh / one_thread);
  // The rest of the machine can hold the event loop's thread up as much as
  // the refresh does, so both the typical round and the worst are shown.
  row("event loop away at most in a refresh, median round (goal 50)", "%8.1f ms",
      bench::median(away_times) * 1000);
  row("event loop away at most in a refresh, worst round", "%8.1f ms",
      *std::max_element(away_times.begin(), away_times.end()) * 1000);
  row("fill on every core / one cell after another", "%8.2f", every_core / one_thread);
  row("cells filled by the refresh of a 6x6 board", "%8.0f", large.cells_filled());
  row("refresh of a 6x6 board", "%8.0f ms", large_refresh * 1000);
  row("refresh 6x6 / refresh 4x4 (goal at most 36/16 = 2.25)", "%8.2f", large_refresh / refresh);

  fs::remove_all(top);
  return 0;
}
