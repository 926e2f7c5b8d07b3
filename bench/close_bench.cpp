// How soon the game has ended after Esc while the board's pictures decode:
// sixteen cells of a 1,000-frame GIF, Esc pressed half a second after the
// refresh began, ten times in a row. Run as `close_bench build/quemira` on
// $DISPLAY, with xdotool installed; the GIF is written in a temporary folder.

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int side = 128;
constexpr int frames = 1000;
constexpr int runs = 10;

// GIF codes written LSB first, nine bits each: every pixel its own code,
// with a clear code often enough that the code size never grows. Large and
// plain, which suits a benchmark: the decoder does all of a frame's work.
class CodeWriter {
 public:
  void code(unsigned value) {
    bits_ |= static_cast<std::uint64_t>(value) << count_;
    count_ += 9;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<char>(bits_ & 0xff));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  std::string finish() {
    if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xff));
    return bytes_;
  }

 private:
  std::uint64_t bits_ = 0;
  int count_ = 0;
  std::string bytes_;
};

void put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

std::string animation() {
  std::string gif = "GIF89a";
  put16(gif, side);
  put16(gif, side);
  gif += std::string("\xf7\x00\x00", 3);  // a global table of 256 colours
  for (int i = 0; i < 256; ++i) {
    gif += static_cast<char>(i);
    gif += static_cast<char>(255 - i);
    gif += static_cast<char>((i * 7) & 0xff);
  }
  gif += std::string("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int frame = 0; frame < frames; ++frame) {
    gif += std::string("\x21\xf9\x04\x00\x02\x00\x00\x00", 8);
    gif += '\x2c';
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, side);
    put16(gif, side);
    gif += '\x00';
    gif += '\x08';
    CodeWriter codes;
    for (int pixel = 0; pixel < side * side; ++pixel) {
      if (pixel % 250 == 0) codes.code(256);
      codes.code(static_cast<unsigned>((pixel / side + pixel % side + frame) & 0xff));
    }
    codes.code(257);
    const std::string data = codes.finish();
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t length = std::min<std::size_t>(255, data.size() - at);
      gif += static_cast<char>(length);
      gif += data.substr(at, length);
    }
    gif += '\x00';
  }
  gif += '\x3b';
  return gif;
}

std::string output_of(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// Milliseconds from Esc to the end of the process, or a negative number
// when the game did not come up or did not end within ten seconds.
double close_once(const std::string& program, const fs::path& pictures) {
  const std::string folder = pictures.string();
  const char* argv[] = {program.c_str(), "--pictures", folder.c_str(), nullptr};
  pid_t game = 0;
  if (posix_spawn(&game, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  const std::string window =
      output_of("timeout 20 xdotool search --sync --onlyvisible --name '^Quemira' | head -1");
  double milliseconds = -1;
  if (!window.empty()) {
    std::system(("xdotool windowfocus --sync " + window + " key F5").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::system("xdotool key Escape");
    const auto pressed = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - pressed < std::chrono::seconds(10)) {
      if (waitpid(game, nullptr, WNOHANG) == game) {
        milliseconds = std::chrono::duration<double, std::milli>(
                           std::chrono::steady_clock::now() - pressed)
                           .count();
        game = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  if (game > 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  return milliseconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "usage: close_bench QUEMIRA (on an X display)\n");
    return 2;
  }
  char pattern[] = "/tmp/quemira-close-bench-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const fs::path pictures = top / "gifs";
  fs::create_directories(pictures);
  std::ofstream(top / "animation.gif", std::ios::binary) << animation();
  // Sixteen names for one file: each cell reads and decodes it on its own.
  for (int cell = 0; cell < 16; ++cell)
    fs::create_symlink(top / "animation.gif", pictures / ("cell" + std::to_string(cell) + ".gif"));

  std::printf("Esc while sixteen %d-frame %dx%d GIFs decode: ms until the process has ended\n",
              frames, side, side);
  double worst = 0;
  for (int run = 1; run <= runs; ++run) {
    const double milliseconds = close_once(argv[1], pictures);
    std::printf("  run %2d  %8.1f ms\n", run, milliseconds);
    worst = milliseconds < 0 ? 1e9 : std::max(worst, milliseconds);
  }
  std::printf("  worst   %8.1f ms (goal: at most 100)\n", worst);
  fs::remove_all(top);
  return 0;
}
