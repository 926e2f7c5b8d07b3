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
#include <filesystem>
#include <string>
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
  game::GameState state;
  controls::MainWindow window;
  game::window_created(state, window);

  std::printf("%d refreshes of a root of %d folders\n", refreshes, folder_count);
  std::printf("%8s %12s %16s %12s\n", "refresh", "time (ms)", "median of 5 (ms)", "RSS (MiB)");
  std::vector<double> times;
  for (int refresh = 1; refresh <= refreshes; ++refresh) {
    times.push_back(bench::seconds([&] { library::refresh_from(picture_root, state, window); }) *
                    1000);
    for (const int shown : reported) {
      if (refresh != shown) continue;
      const auto from = times.end() - std::min<std::ptrdiff_t>(median_of, refresh);
      std::printf("%8d %12.1f %16.1f %12.1f\n", refresh, times.back(),
                  bench::median(std::vector<double>(from, times.end())),
                  bench::mib(bench::resident("VmRSS")));
    }
  }
  std::printf("peak RSS %.1f MiB, folder list %lld lines\n", bench::mib(bench::resident("VmHWM")),
              static_cast<long long>(state.folder_list.count()));
  fs::remove_all(top);
}
