// Figures for refreshing boards of phone photos, each set against the same
// photos decoded by `djpeg -scale 1/8`, one process after another, in the
// same run:
//   (a) a refresh through the window of a board of sixteen 12-megapixel photos
//       the player chose, with current thumbnails in the desktop's cache and
//       without any (the refresh then writes them);
//   (b) the same for a 6 x 6 board of thirty-six photos;
//   (c) a refresh through the window of a board of sixteen 24-megapixel JPEGs
//       from the pictures beside the program, which the cache never serves.
// Run on $DISPLAY. The photos are made with ImageMagick in a temporary
// folder, which holds the thumbnail cache too; each figure is the median of
// rounds run by turns. Beside the time on the clock, the processor time each
// side spends (the game's threads, the djpeg processes): on a machine that
// others share, the game's decoding threads give way to them, djpeg does not.

#include <FL/Fl.H>
#include <stdlib.h>
#include <sys/resource.h>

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

double processor_seconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Time on the clock and processor time of the work, the latter of this
// process or of the processes it waited for.
struct Spent {
  double clock;
  double processor;
};
Spent spent(int who, const std::function<void()>& work) {
  const double before = processor_seconds(who);
  const double clock = seconds(work);
  return {clock, processor_seconds(who) - before};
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

Spent djpeg_one_after_another(const std::vector<fs::path>& photos) {
  return spent(RUSAGE_CHILDREN, [&] {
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
  Spent refresh(const library::PictureRoot& root) {
    return spent(RUSAGE_SELF, [&] {
      library::refresh_from(root, state, window);
      Fl::check();
      Fl::flush();
    });
  }
  controls::MainWindow window;
  game::GameState state;
  ui::MainWindowView view;
};

// Medians of each.
struct Figures {
  Spent thumbnails, decoded, djpeg;
};

struct Rounds {
  std::vector<double> clock, processor;
  void add(const Spent& one) {
    clock.push_back(one.clock);
    processor.push_back(one.processor);
  }
  Spent median() const { return {bench::median(clock), bench::median(processor)}; }
};

// By turns: the cache emptied first, the cache as that left it, and djpeg;
// the first round warms the file cache.
Figures measure(const std::function<Spent()>& refresh, const fs::path& cache,
                const std::vector<fs::path>& photos) {
  Rounds with, without, djpeg;
  for (int round = 0; round <= rounds; ++round) {
    fs::remove_all(cache);
    const Spent decoded = refresh();
    const Spent from_thumbnails = refresh();
    const Spent serial = djpeg_one_after_another(photos);
    if (round == 0) continue;
    without.add(decoded);
    with.add(from_thumbnails);
    djpeg.add(serial);
  }
  return {with.median(), without.median(), djpeg.median()};
}

// The figures of a board against djpeg, on the clock and in processor time.
void print(const Figures& f, int photos) {
  const std::string djpeg_runs = std::to_string(photos) + " djpeg runs";
  std::printf("  %-46s %12s %12s\n", "", "clock", "processor");
  const auto line = [](const std::string& what, const Spent& one) {
    std::printf("  %-46s %9.0f ms %9.0f ms\n", what.c_str(), one.clock * 1000,
                one.processor * 1000);
  };
  const auto ratio = [](const std::string& what, const Spent& ours, const Spent& theirs) {
    std::printf("  %-46s %12.2f %12.2f\n", what.c_str(), ours.clock / theirs.clock,
                ours.processor / theirs.processor);
  };
  line("current thumbnails", f.thumbnails);
  line("no thumbnails (they are written)", f.decoded);
  line(djpeg_runs, f.djpeg);
  ratio("current thumbnails / djpeg (goal at most 0.25)", f.thumbnails, f.djpeg);
  ratio("no thumbnails / djpeg (goal at most 0.6)", f.decoded, f.djpeg);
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

  // The same through the window's board of six by six.
  const library::PictureRoot players_36 =
      library::root_named_by_player(*core::text_from_utf8((top / "thirty-six").string()));
  // Each board is drawn from its own folder alone: the folder list keeps every
  // listing refreshes saw and chooses among them, and a new root clears it,
  // as naming a folder does in the game.
  game.state.folder_list.clear();
  game.window.options.board = {6, 6};
  const Figures board_36 = measure([&] { return game.refresh(players_36); }, cache, thirty_six);
  game.window.options.board = settings::default_board_size;

  const library::PictureRoot program{core::concat(*core::text_from_utf8(top.string()), "/图片/"),
                                     library::PictureRoot::ChosenBy::program};
  game.state.folder_list.clear();
  Rounds samples, samples_djpeg;
  for (int round = 0; round <= rounds; ++round) {
    const Spent refresh = game.refresh(program);
    const Spent serial = djpeg_one_after_another(large);
    if (round == 0) continue;
    samples.add(refresh);
    samples_djpeg.add(serial);
  }

  std::printf(
      "Refreshes of photo boards against djpeg -scale 1/8 one after another, %u cores,\n"
      "median of %d rounds by turns\n",
      library::core_count(), rounds);
  std::printf("(a) The window's board of 16 photos of 12 MP that the player chose, refreshed\n");
  print(window, 16);
  std::printf("(b) The window's 6x6 board of 36 photos of 12 MP that the player chose\n");
  print(board_36, 36);
  std::printf("(c) The window's board of 16 JPEGs of 24 MP beside the program, refreshed\n");
  const Spent refresh = samples.median(), djpeg = samples_djpeg.median();
  std::printf("  %-46s %9.0f ms %9.0f ms\n", "refresh", refresh.clock * 1000,
              refresh.processor * 1000);
  std::printf("  %-46s %9.0f ms %9.0f ms\n", "16 djpeg runs", djpeg.clock * 1000,
              djpeg.processor * 1000);
  std::printf("  %-46s %12.2f %12.2f\n", "refresh / djpeg (goal at most 0.6)",
              refresh.clock / djpeg.clock, refresh.processor / djpeg.processor);

  fs::remove_all(top);
  return 0;
}
