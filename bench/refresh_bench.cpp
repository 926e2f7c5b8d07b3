// Times a refresh of a large picture folder against the cost of what it
// cannot avoid: one pass that opens every folder from its parent and reads
// its entries (and, for comparison, `find`) when every folder must be read,
// reading sixteen files when the first folder already fills the board. Two
// trees: a wide one and a chain of folders far deeper than any path. And a
// flat folder of photos that the player named, from which a refresh draws
// sixteen: against the one-pass floor plus decoding sixteen of them.
// Caches are warmed first and each figure is the median of several runs.

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "core/encoding.h"
#include "core/file_read.h"
#include "game/game_state.h"
#include "library/board_fill.h"
#include "library/image_collection.h"
#include "library/picture_draw.h"
#include "library/picture_root.h"
#include "library/refresh.h"

namespace {

using namespace quemira;
namespace fs = std::filesystem;

constexpr int folder_count = 2000;
constexpr int files_per_folder = 50;
constexpr std::size_t jpegs_in_tree = 10;  // fewer than a board, so the walk cannot stop early
constexpr int chain_depth = 1500;
constexpr int files_per_chain_folder = 10;
constexpr int flat_photos = 10000;
constexpr int photo_width = 1600;
constexpr int photo_height = 1200;
constexpr int warm_up_runs = 2;
constexpr int measured_runs = 15;

// The program's texts are code page 936; the file system holds UTF-8.
fs::path on_disk(const core::Text& name) { return core::utf8_from_text(name); }

double median_milliseconds(const std::function<void()>& run) {
  for (int i = 0; i < warm_up_runs; ++i) run();
  return bench::median_seconds(measured_runs, run) * 1000;
}

struct Timing {
  double first;
  double second;
};

// The two run by turns, so that a change in the machine's load meets both
// alike; the median of each.
Timing median_milliseconds_by_turns(const std::function<void()>& first,
                                    const std::function<void()>& second) {
  for (int i = 0; i < warm_up_runs; ++i) {
    first();
    second();
  }
  const auto [first_seconds, second_seconds] =
      bench::interleaved_medians<2>(measured_runs, {first, second});
  return {first_seconds * 1000, second_seconds * 1000};
}

void write_file(const fs::path& path, const std::string& bytes) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(file);
}

const std::vector<std::string> other_endings{".png", ".gif", ".bmp", ".txt", ".dat"};

// Folder i hangs below folder (i - 1) / 8, so the tree is a few levels deep
// and every level has siblings; the files are anything but JPEGs, a handful
// of deep ones aside.
void build_tree(const fs::path& top) {
  const std::vector<std::string>& endings = other_endings;
  std::vector<fs::path> folders{top};
  for (int i = 1; i < folder_count; ++i)
    folders.push_back(folders[static_cast<std::size_t>((i - 1) / 8)] /
                      on_disk(core::concat("子", std::to_string(i))));
  for (std::size_t i = 0; i < folders.size(); ++i) {
    fs::create_directories(folders[i]);
    for (int f = 0; f < files_per_folder; ++f) {
      // The last folders made are among the deepest.
      const bool jpeg = f == 0 && i >= folders.size() - jpegs_in_tree;
      const core::Text name =
          core::concat("图", std::to_string(f),
                       jpeg ? ".jpg" : endings[static_cast<std::size_t>(f) % endings.size()]);
      write_file(folders[i] / on_disk(name), std::string(64, static_cast<char>('a' + f % 26)));
    }
  }
}

// One folder inside the other, each made from its parent's descriptor as the
// full paths grow far beyond what the system takes whole; the deepest few hold
// a JPEG each.
void build_chain(const fs::path& top) {
  fs::create_directories(top);
  int folder = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int depth = 1; depth <= chain_depth; ++depth) {
    const std::string name = on_disk(core::concat("层", std::to_string(depth)));
    if (mkdirat(folder, name.c_str(), 0755) != 0) std::exit(1);
    const int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(folder);
    folder = inner;
    for (int f = 0; f < files_per_chain_folder; ++f) {
      const bool jpeg = f == 0 && depth > chain_depth - static_cast<int>(jpegs_in_tree);
      const core::Text file_name = core::concat(
          "图", std::to_string(f),
          jpeg ? ".jpg" : other_endings[static_cast<std::size_t>(f) % other_endings.size()]);
      const int file = openat(folder, on_disk(file_name).c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (file < 0 || write(file, "0123456789abcdef", 16) != 16) std::exit(1);
      close(file);
    }
  }
  close(folder);
}

// The least any walk of the tree must do: open each folder from its parent's
// descriptor and read its entries once. Children are opened before their
// parent is closed, so a deep chain holds few descriptors at once.
std::size_t entries_in_one_pass(const fs::path& top) {
  std::size_t entries = 0;
  std::vector<int> pending{open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  while (!pending.empty()) {
    const int folder = pending.back();
    pending.pop_back();
    if (folder < 0) continue;
    DIR* listing = fdopendir(folder);
    while (const dirent* entry = readdir(listing)) {
      ++entries;
      if (entry->d_type == DT_DIR && entry->d_name[0] != '.')
        pending.push_back(openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    closedir(listing);
  }
  return entries;
}

void walk_floor(const fs::path& top) {
  if (entries_in_one_pass(top) == 0) std::exit(1);
}

double find_milliseconds(const fs::path& top) {
  return median_milliseconds([&] {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string path = top.string();
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "find", &actions, nullptr, argv, environ) != 0) std::exit(1);
    int status = 0;
    waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  });
}

struct RefreshFigures {
  double milliseconds;
  int cells_filled;
};

// A window of its own with its game state, refreshed from one picture root.
class Game {
 public:
  explicit Game(const core::Text& picture_root)
      : Game(library::PictureRoot{picture_root, library::PictureRoot::ChosenBy::program}) {}
  explicit Game(library::PictureRoot root) : root_(std::move(root)) {
    game::window_created(state_, window_);
  }
  void refresh() { library::refresh_from(root_, state_, window_); }
  int cells_filled() const {
    int filled = 0;
    for (const controls::PictureBox& cell : window_.cells)
      filled += !cell.picture().bytes().empty();
    return filled;
  }

 private:
  library::PictureRoot root_;
  game::GameState state_;
  controls::MainWindow window_;
};

RefreshFigures time_refresh(const core::Text& picture_root) {
  Game game(picture_root);
  const double milliseconds = median_milliseconds([&] { game.refresh(); });
  return {milliseconds, game.cells_filled()};
}

// The refresh and the one-pass floor over the chosen folder, by turns.
void print_against_floor(const char* what, const core::Text& picture_root, const fs::path& folder);

void print_row(const char* what, const RefreshFigures& refresh, const char* reference_name,
               double reference) {
  std::printf("%-36s %10.2f %6d   %-17s %9.2f   %6.2fx\n", what, refresh.milliseconds,
              refresh.cells_filled, reference_name, reference, refresh.milliseconds / reference);
}

void print_against_floor(const char* what, const core::Text& picture_root, const fs::path& folder) {
  Game game(picture_root);
  const Timing timing =
      median_milliseconds_by_turns([&] { game.refresh(); }, [&] { walk_floor(folder); });
  print_row(what, {timing.first, game.cells_filled()}, "one-pass floor", timing.second);
}

// The walk alone, without reading the sixteen files it finds: in a deep
// chain those are opened by paths far longer than the system takes whole.
void print_walk_against_floor(const char* what, const core::Text& chosen_folder,
                              const fs::path& folder) {
  int found = 0;
  const Timing timing = median_milliseconds_by_turns(
      [&] { found = library::collect_images(chosen_folder, 16).count(); },
      [&] { walk_floor(folder); });
  print_row(what, {timing.first, found}, "one-pass floor", timing.second);
}

// A camera's folder: every name a link to one photo made by ImageMagick, so
// that any sixteen drawn cost the same to decode. Gives sixteen of the paths.
std::vector<core::Text> build_flat_folder(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path photo = folder.parent_path() / "photo.jpg";
  if (!bench::make_photo(photo, photo_width, photo_height)) {
    std::fprintf(stderr, "refresh_bench: convert could not make %s\n", photo.c_str());
    std::exit(1);
  }
  std::vector<core::Text> sixteen;
  for (int i = 1; i <= flat_photos; ++i) {
    const fs::path path = folder / ("IMG_" + std::to_string(10000 + i) + ".jpg");
    fs::create_hard_link(photo, path);
    if (i <= 16) sixteen.push_back(*core::text_from_utf8(path.string()));
  }
  return sixteen;
}

// The refresh of a named flat folder, by turns with its floor: the one pass
// over the folder plus the board fill of sixteen of its photos.
void print_flat_folder_against_floor(const fs::path& top) {
  const fs::path folder = top / "2025-Rome";
  const std::vector<core::Text> sixteen = build_flat_folder(folder);
  Game game(library::root_named_by_player(*core::text_from_utf8(folder.string())));
  game::GameState state;
  controls::MainWindow window;
  game::window_created(state, window);
  const auto decode_sixteen = [&] {
    library::fill_board(window.cells, sixteen, library::core_count(), [] { return false; });
  };
  for (int i = 0; i < warm_up_runs; ++i) {
    game.refresh();
    walk_floor(folder);
    decode_sixteen();
  }
  const auto [refresh, walk, decode] = bench::interleaved_medians<3>(
      measured_runs, {[&] { game.refresh(); }, [&] { walk_floor(folder); }, decode_sixteen});
  const std::string what = std::to_string(flat_photos) + " named flat photos, 16 drawn";
  print_row(what.c_str(), {refresh * 1000, game.cells_filled()}, "floor + 16 decoded",
            (walk + decode) * 1000);
  std::printf("%-36s %10s %6s   %-17s %9.2f\n", "", "", "", "  one-pass floor", walk * 1000);
  std::printf("%-36s %10s %6s   %-17s %9.2f\n", "", "", "", "  16 decoded", decode * 1000);

  // What the refresh adds to the floor besides the decoding: the walk that
  // collects every photo's path, and the draw.
  const core::Text chosen = *core::text_from_utf8(folder.string());
  int drawn = 0;
  const Timing walk_and_draw = median_milliseconds_by_turns(
      [&] {
        drawn = static_cast<int>(
            library::draw_pictures(library::collect_images(chosen, library::every_image), 16)
                .size());
      },
      [&] { walk_floor(folder); });
  print_row("  the walk and the draw alone", {walk_and_draw.first, drawn}, "one-pass floor",
            walk_and_draw.second);
}

}  // namespace

int main() {
  char pattern[] = "/tmp/quemira-bench-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const fs::path folder = top / on_disk("图片") / on_disk("大");
  const core::Text picture_root = core::concat(*core::text_from_utf8(top.string()), "/图片/");

  std::printf("building %d files in %d folders under %s ...\n", folder_count * files_per_folder,
              folder_count, top.c_str());
  build_tree(folder);

  std::printf("\n%-36s %10s %6s   %-17s %9s   %7s\n", "case", "refresh ms", "cells", "reference",
              "ms", "ratio");
  print_against_floor("wide tree walked (no early stop)", picture_root, folder);
  print_row("", time_refresh(picture_root), "find", find_milliseconds(folder));

  {
    char chain_pattern[] = "/tmp/quemira-bench-chain-XXXXXX";
    const fs::path chain_top = mkdtemp(chain_pattern);
    const fs::path chain = chain_top / on_disk("图片") / on_disk("链");
    build_chain(chain);
    const core::Text chain_root = core::concat(*core::text_from_utf8(chain_top.string()), "/图片/");
    print_against_floor("1500-deep chain (no early stop)", chain_root, chain);
    print_walk_against_floor("  the walk alone", core::concat(chain_root, "链"), chain);
    fs::remove_all(chain_top);
  }

  std::vector<core::Text> top_jpegs;
  for (int i = 1; i <= 16; ++i) {
    const fs::path path = folder / on_disk(core::concat("顶", std::to_string(i), ".jpg"));
    write_file(path, std::string(64 * 1024, static_cast<char>(i)));
    top_jpegs.push_back(*core::text_from_utf8(path.string()));
  }
  const double read_sixteen = median_milliseconds([&] {
    for (const core::Text& path : top_jpegs) core::read_whole_file(path);
  });
  // The part of a refresh that no walk can save: the board takes the files.
  controls::MainWindow board;
  const double fill_sixteen = median_milliseconds([&] {
    for (std::size_t k = 0; k < top_jpegs.size(); ++k)
      board.cells[k].set_picture(core::read_whole_file(top_jpegs[k]));
  });
  const RefreshFigures top_of_tree = time_refresh(picture_root);
  print_row("sixteen 64 KiB JPEGs at the top", top_of_tree, "reading 16 files", read_sixteen);
  print_row("", top_of_tree, "...into 16 cells", fill_sixteen);

  {
    char flat_pattern[] = "/tmp/quemira-bench-flat-XXXXXX";
    const fs::path flat_top = mkdtemp(flat_pattern);
    std::printf("\nbuilding %d %dx%d photos under %s ...\n", flat_photos, photo_width, photo_height,
                flat_top.c_str());
    print_flat_folder_against_floor(flat_top);
    fs::remove_all(flat_top);
  }

  fs::remove_all(top);
  return 0;
}
