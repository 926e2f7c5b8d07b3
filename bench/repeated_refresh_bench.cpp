// Refreshes one picture root of many folders again and again, as a player
// pressing F5 all evening does, and prints the time of a refresh and the
// resident memory at refresh 1, 10 and 100. Every refresh's listing stays a
// candidate, so what the game keeps of them must not make the hundredth
// refresh slower or the game larger than the tenth.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "core/encoding.h"
#include "game/game_state.h"
#include "library/picture_root.h"
#include "library/refresh.h"

namespace {

using namespace quemira;
namespace fs = std::filesystem;

constexpr int folder_count = 100000;
constexpr int refreshes = 100;
constexpr int reported[] = {1, 10, 100};
// Each figure also as the median of the refreshes leading up to it, which a
// busy machine sways less than one refresh alone.
constexpr int median_of = 5;
constexpr int compared_rounds = 15;

void make_root(const fs::path& root) {
  fs::create_directories(root);
  const int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 1; i <= folder_count; ++i) {
    const std::string name = core::utf8_from_text(core::concat("相册 ", std::to_string(i)));
    if (mkdirat(folder, name.c_str(), 0755) != 0) {
      std::perror(name.c_str());
      std::exit(1);
    }
  }
  close(folder);
}

// A refresh's time on the clock and the process's processor time, which
// a busy machine sways less, in milliseconds.
struct Time {
  double wall;
  double cpu;
};

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Time time_of(const std::function<void()>& work) {
  const double cpu_before = cpu_seconds();
  const double wall = bench::seconds(work);
  return {wall * 1000, (cpu_seconds() - cpu_before) * 1000};
}

double median_of_each(const std::vector<Time>& times, double Time::*part) {
  std::vector<double> values;
  for (const Time& time : times) values.push_back(time.*part);
  return bench::median(values);
}

// A window of its own with its game state, refreshed from one picture root.
class Game {
 public:
  explicit Game(library::PictureRoot root) : root_(std::move(root)) {
    game::window_created(state_, window_);
  }
  void refresh() { library::refresh_from(root_, state_, window_); }
  std::int64_t folder_lines() const { return state_.folder_list.count(); }

 private:
  library::PictureRoot root_;
  game::GameState state_;
  controls::MainWindow window_;
};

}  // namespace

int main() {
  // Making and removing the folders takes minutes on a busy disk; TMPDIR=/dev/shm
  // takes seconds.
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary ? temporary : "/tmp") + "/quemira-repeated-XXXXXX";
  const fs::path top = mkdtemp(pattern.data());
  const fs::path root = top / core::utf8_from_text("图片");
  make_root(root);

  const library::PictureRoot picture_root{*core::text_from_utf8(root.string() + "/"),
                                          library::PictureRoot::ChosenBy::program};
  Game player(picture_root);

  std::printf(
      "%d refreshes of a root of %d folders; times in ms, each also as the median of\n"
      "the %d refreshes up to it\n",
      refreshes, folder_count, median_of);
  std::printf("%8s %8s %8s %8s %8s %10s\n", "refresh", "wall", "median", "CPU", "median",
              "RSS (MiB)");
  std::vector<Time> times;
  for (int refresh = 1; refresh <= refreshes; ++refresh) {
    times.push_back(time_of([&] { player.refresh(); }));
    for (const int shown : reported) {
      if (refresh != shown) continue;
      const std::vector<Time> last(times.end() - std::min<std::ptrdiff_t>(median_of, refresh),
                                   times.end());
      std::printf("%8d %8.1f %8.1f %8.1f %8.1f %10.1f\n", refresh, times.back().wall,
                  median_of_each(last, &Time::wall), times.back().cpu,
                  median_of_each(last, &Time::cpu), bench::mib(bench::resident("VmRSS")));
    }
  }
  std::printf("peak RSS %.1f MiB, folder list %lld lines\n", bench::mib(bench::resident("VmHWM")),
              static_cast<long long>(player.folder_lines()));

  // The machine's load changes over the minutes above; a second game at its
  // tenth refresh, taken by turns with the first at its hundred-and-first,
  // meets the same load.
  Game beginner(picture_root);
  for (int refresh = 1; refresh < 10; ++refresh) beginner.refresh();
  std::vector<Time> early, late;
  for (int round = 0; round < compared_rounds; ++round) {
    early.push_back(time_of([&] { beginner.refresh(); }));
    late.push_back(time_of([&] { player.refresh(); }));
  }
  std::printf("by turns, medians of %d: refreshes 10-%d against %d-%d\n", compared_rounds,
              9 + compared_rounds, refreshes + 1, refreshes + compared_rounds);
  for (const auto& [what, part] : {std::pair{"wall", &Time::wall}, std::pair{"CPU", &Time::cpu}}) {
    const double tenth = median_of_each(early, part), hundredth = median_of_each(late, part);
    std::printf("  %-4s %8.1f %8.1f  (%.2fx)\n", what, tenth, hundredth, hundredth / tenth);
  }
  fs::remove_all(top);
}
