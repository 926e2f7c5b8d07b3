// From a program's start to its first window mapped on the display: the
// game against a bare window of the toolkit of the same size, started by
// turns, as the X server reports the mapping. Run as
// `start_up_bench QUEMIRA BARE_WINDOW` on $DISPLAY, with nothing else
// mapping windows there. The game starts with a record of a thousand turns
// and settings that name a folder of photos and the options, as a
// player's would.

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "record/keeper.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 15;

// Seconds from starting the program to the server's word that a window of
// it was mapped; the program is then ended.
double to_first_map(Display* display, const std::vector<std::string>& command) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::exit(1);
  double taken = -1;
  while (taken < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify)
      taken = std::chrono::duration<double>(Clock::now() - start).count();
  }
  XSelectInput(display, DefaultRootWindow(display), NoEventMask);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  return taken;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: start_up_bench QUEMIRA BARE_WINDOW\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "start_up_bench: needs $DISPLAY\n");
    return 2;
  }
  char pattern[] = "/tmp/quemira-start-up-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path top = pattern;
  const fs::path photos = top / "photos";
  fs::create_directories(photos / "holiday");
  if (!quemira::bench::make_photo(photos / "holiday" / "photo.jpg", 400, 300)) return 1;
  fs::create_directories(top / "config" / "quemira");
  std::ofstream(top / "config" / "quemira" / "settings")
      << "pictures=" << photos.string() << "\nmissed_back=on\nlook_seconds=5\n";
  setenv("XDG_CONFIG_HOME", (top / "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (top / "state").c_str(), 1);
  setenv("XDG_CACHE_HOME", (top / "cache").c_str(), 1);
  {
    fs::create_directories(top / "state" / "quemira");
    quemira::record::Keeper keeper((top / "state" / "quemira" / "record.sqlite3").string());
    for (int k = 0; k < 1000; ++k) {
      quemira::record::Turn turn;
      turn.started_at_ms = 1'700'000'000'000 + k * 60'000LL;
      turn.folder = (photos / "holiday").string().c_str();
      turn.picture = (photos / "holiday" / ("photo" + std::to_string(k % 40) + ".jpg")).string();
      turn.answer = "B2";
      turn.guess = k % 3 ? "B2" : "C1";
      turn.outcome = k % 3 ? quemira::record::Outcome::right : quemira::record::Outcome::wrong;
      if (keeper.keep(turn)) return 1;
    }
  }

  std::vector<double> game, bare;
  for (int round = 0; round <= rounds; ++round) {
    const double ours = to_first_map(display, {argv[1]});
    const double yardstick = to_first_map(display, {argv[2]});
    if (round == 0) continue;
    game.push_back(ours);
    bare.push_back(yardstick);
  }
  std::printf("Start-up to the first window mapped, median of %d rounds by turns, on %s\n", rounds,
              DisplayString(display));
  std::printf("  %-50s %8.1f ms\n", "the game", quemira::bench::median(game) * 1000);
  std::printf("  %-50s %8.1f ms\n", "a bare window of the toolkit",
              quemira::bench::median(bare) * 1000);
  std::printf("  %-50s %8.2f\n", "game / bare window (goal at most 1.3)",
              quemira::bench::median(game) / quemira::bench::median(bare));
  XCloseDisplay(display);
  fs::remove_all(top);
  return 0;
}
