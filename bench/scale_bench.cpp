// Figures for changing the window's scale: a board of sixteen 24-megapixel
// JPEGs prepared again for twice the size against the refresh's decode of
// the same board, and how long the event loop is away meanwhile; how many
// times a resize drag of sixty sizes in a second decodes the board; and the
// program's start-up at scale 2 against scale 1, on $DISPLAY. The photo is
// made with ImageMagick in a temporary folder.

#include <FL/Fl.H>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "controls/layout.h"
#include "controls/main_window.h"
#include "controls/prepare_again.h"
#include "core/encoding.h"
#include "core/platform.h"
#include "game/game_state.h"
#include "library/board_fill.h"
#include "ui/picture_refit.h"

namespace {

using namespace quemira;
namespace fs = std::filesystem;
using bench::longest_away;
using bench::make_photo;
using bench::run;
using bench::seconds;

constexpr int photo_width = 6000;
constexpr int photo_height = 4000;
constexpr int rounds = 5;

void row(const char* what, const char* pattern, double value) {
  std::printf("  %-64s ", what);
  std::printf(pattern, value);
  std::printf("\n");
}

double best(const std::vector<double>& times) { return *std::ranges::min_element(times); }

std::vector<controls::PictureBox*> boxes_of(controls::MainWindow& window) {
  std::vector<controls::PictureBox*> boxes;
  for (controls::PictureBox& cell : window.cells) boxes.push_back(&cell);
  return boxes;
}

// Gives every cell its inner size at scale s, as the window's layout does.
void lay_out_cells(controls::MainWindow& window, double s) {
  const controls::Rect cell =
      controls::scaled(controls::board_places(window.board_size()).cells.front(), s);
  const int border = controls::scaled(controls::layout::picture_border, s);
  for (controls::PictureBox& box : window.cells)
    box.set_inner_size(cell.w - 2 * border, cell.h - 2 * border);
}

// Counts the board's decodes: cell A1 turning from a picture prepared for
// another size to one prepared for its own.
struct DecodeCounter {
  explicit DecodeCounter(controls::PictureBox& box) : box(box) {
    box.on_change([this] {
      const bool stretched = this->box.prepared_for_another_size();
      decodes += was_stretched && !stretched;
      was_stretched = stretched;
    });
  }
  ~DecodeCounter() { box.on_change(nullptr); }
  controls::PictureBox& box;
  bool was_stretched = false;
  int decodes = 0;
};

// Runs the event loop for that long.
void events_for(double seconds_left) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_left);
  while (std::chrono::steady_clock::now() < end)
    Fl::wait(std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count());
}

// A drag across sixty sizes in a second, from scale 1 up, with a pause of
// that length halfway; gives how many times the board was decoded, counting
// the second after the drag.
int decodes_in_drag(controls::MainWindow& window, double pause) {
  int decodes = 0;
  {
    ui::PictureRefit refit(window);
    DecodeCounter counter(window.cells[0]);
    for (int step = 1; step <= 60; ++step) {
      lay_out_cells(window, 1 + step / 60.0);
      refit.sizes_changed();
      events_for(1.0 / 60);
      if (step == 30) events_for(pause);
    }
    events_for(1.0);
    decodes = counter.decodes;
  }
  // Back to scale 1 for the next drag.
  lay_out_cells(window, 1);
  controls::prepare_again(boxes_of(window), library::core_count(), [] { return false; });
  return decodes;
}

// From the program's start to its window on the screen, and closed again.
double start_up(const std::string& program, const std::string& scale) {
  return seconds([&] {
    run({"sh", "-c",
         program + " --scale " + scale +
             " & xdotool search --sync --onlyvisible --name '^Quemira' >/dev/null; kill $!"});
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scale_bench QUEMIRA (the program, for the start-up figure)\n");
    return 2;
  }
  char pattern[] = "/tmp/quemira-scale-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path top = pattern;
  const fs::path photo = top / "photo.jpg";
  std::fprintf(stderr, "making %s\n", photo.c_str());
  if (!make_photo(photo, photo_width, photo_height)) {
    std::fprintf(stderr, "scale_bench: convert could not make %s\n", photo.c_str());
    return 1;
  }
  std::vector<core::Text> paths;
  for (int k = 1; k <= 16; ++k) {
    const fs::path copy = top / ("photo" + std::to_string(k) + ".jpg");
    fs::copy_file(photo, copy);
    paths.push_back(*core::text_from_utf8(copy.string()));
  }

  game::GameState state;
  controls::MainWindow window;
  game::window_created(state, window);
  const auto refresh_decode = [&](double s) {
    lay_out_cells(window, s);
    library::fill_board(window.cells, paths, library::core_count(), [] { return false; });
  };

  // By turns, so that the load of the rest of the machine meets all alike;
  // the first round warms the file cache.
  std::vector<double> fill_1x, fill_2x, again_2x, away;
  for (int round = 0; round <= rounds; ++round) {
    const double at_1x = seconds([&] { refresh_decode(1); });
    double away_this_round = 0;
    const double again = seconds([&] {
      lay_out_cells(window, 2);
      away_this_round = longest_away([&] {
        controls::prepare_again(boxes_of(window), library::core_count(), [] { return false; });
      });
    });
    const double at_2x = seconds([&] { refresh_decode(2); });
    if (round == 0) continue;
    fill_1x.push_back(at_1x);
    fill_2x.push_back(at_2x);
    again_2x.push_back(again);
    away.push_back(away_this_round);
  }

  std::printf("Sixteen %dx%d JPEGs (%.1f MiB each), %u cores, best of %d\n", photo_width,
              photo_height, static_cast<double>(fs::file_size(photo)) / 1048576.0,
              library::core_count(), rounds);
  row("refresh decode of the board at scale 1", "%8.0f ms", best(fill_1x) * 1000);
  row("refresh decode of the board at scale 2", "%8.0f ms", best(fill_2x) * 1000);
  row("board prepared again from its bytes, scale 1 to 2", "%8.0f ms", best(again_2x) * 1000);
  row("prepared again / refresh decode at scale 2 (goal at most 1.1)", "%8.2f",
      best(again_2x) / best(fill_2x));
  row("prepared again / refresh decode at scale 1", "%8.2f", best(again_2x) / best(fill_1x));
  row("event loop away at most meanwhile, median round (goal 50)", "%8.1f ms",
      bench::median(away) * 1000);
  row("event loop away at most meanwhile, worst round", "%8.1f ms",
      *std::ranges::max_element(away) * 1000);

  // The drag's pictures decode on the event loop's own timers, as in the
  // program; the board holds the photos at scale 1.
  refresh_decode(1);
  core::platform().process_pending_events = [] { Fl::check(); };
  std::printf("A resize drag across sixty sizes in a second, the board of those JPEGs\n");
  row("board decodes, no pause (goal at most 2)", "%8.0f", decodes_in_drag(window, 0));
  row("board decodes, a 400 ms pause halfway (goal at most 2)", "%8.0f",
      decodes_in_drag(window, 0.4));

  if (std::getenv("DISPLAY") != nullptr) {
    std::vector<double> at_1, at_2;
    for (int round = 0; round <= 10; ++round) {
      const double one = start_up(argv[1], "1"), two = start_up(argv[1], "2");
      if (round == 0) continue;
      at_1.push_back(one);
      at_2.push_back(two);
    }
    std::printf("Start-up to the window on the screen, median of 10, on %s\n",
                std::getenv("DISPLAY"));
    row("scale 1", "%8.0f ms", bench::median(at_1) * 1000);
    row("scale 2", "%8.0f ms", bench::median(at_2) * 1000);
    row("scale 2 / scale 1 (goal at most 1.2)", "%8.2f", bench::median(at_2) / bench::median(at_1));
  } else {
    std::printf("No $DISPLAY: no start-up figures\n");
  }

  fs::remove_all(top);
  return 0;
}
