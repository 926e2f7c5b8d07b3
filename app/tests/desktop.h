#pragma once

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Drives the real program on an X display the way a player would: xdotool
// clicks and keys, ImageMagick screenshots read back as pixels.
namespace quemira::desktop {

namespace fs = std::filesystem;

// What a shell command printed, without its last line break.
inline std::string output_of(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

inline void settle(int milliseconds = 300) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The id of a shown window with exactly this caption, waiting up to the
// time; xdotool's own name search is a regular expression that does not
// take UTF-8, so captions are compared here. With no time to wait it looks
// once.
inline std::string window_named(const std::string& caption, int seconds = 10) {
  for (int i = 0;; ++i) {
    const std::string ids = output_of("xdotool search --onlyvisible --name .");
    std::size_t start = 0;
    while (start < ids.size()) {
      std::size_t end = ids.find('\n', start);
      if (end == std::string::npos) end = ids.size();
      const std::string id = ids.substr(start, end - start);
      if (output_of("xdotool getwindowname " + id) == caption) return id;
      start = end + 1;
    }
    if (i >= seconds * 10) return {};
    settle(100);
  }
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // How many pixels of the rectangle have exactly this colour.
  int count(int x, int y, int w, int h, Rgb colour) const {
    int n = 0;
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column) n += at(column, row) == colour;
    return n;
  }
};

// Where the cells stand in the window, cell 1 (A1) first, row by row.
inline constexpr int cell_lefts[] = {33, 154, 275, 396};
inline constexpr int cell_tops[] = {31, 167, 303, 441};

// The colour in the middle of each cell, cell 1 first.
inline std::array<Rgb, 16> board_colours(const Screenshot& shot) {
  std::array<Rgb, 16> colours{};
  for (int k = 0; k < 16; ++k) colours[k] = shot.at(cell_lefts[k % 4] + 57, cell_tops[k / 4] + 65);
  return colours;
}

// Which cell the enlarged picture came from, told by its colour; 0 for none.
inline int target_cell(const Screenshot& shot, const std::array<Rgb, 16>& board) {
  const Rgb target = shot.at(156 + 116, 48 + 124);
  for (int k = 0; k < 16; ++k)
    if (board[k] == target) return k + 1;
  return 0;
}

inline std::optional<Screenshot> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Screenshot shot{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) return std::nullopt;
  return shot;
}

// A folder of its own for one game, removed afterwards.
struct TempFolder {
  TempFolder() {
    char pattern[] = "/tmp/quemira-game-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

// A plain 24-bit BMP of one colour: stretched to any size it stays that
// colour, so a screenshot tells the sixteen pictures apart exactly. Each row
// is a whole number of 4-byte words, as BMP rows must be.
inline void write_solid_bmp(const fs::path& path, Rgb colour, std::uint32_t width = 8,
                            std::uint32_t height = 8) {
  constexpr std::uint32_t offset = 54;
  const std::uint32_t row = (width * 3 + 3) / 4 * 4, pixels = row * height;
  std::vector<std::uint8_t> file(offset + pixels);
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, offset + pixels);
  put32(10, offset);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  file[26] = 1;
  file[28] = 24;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = offset + y * row + x * 3;
      file[at] = static_cast<std::uint8_t>(colour.b);
      file[at + 1] = static_cast<std::uint8_t>(colour.g);
      file[at + 2] = static_cast<std::uint8_t>(colour.r);
    }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// One picture folder of sixteen colours that all differ, so that a
// screenshot tells every cell and the enlarged picture apart.
inline void write_colour_board(const fs::path& folder) {
  const fs::path pictures = folder / reinterpret_cast<const char*>(u8"图片/颜色");
  fs::create_directories(pictures);
  for (int k = 0; k < 16; ++k)
    write_solid_bmp(pictures / ("colour" + std::to_string(k) + ".bmp"),
                    {40 + 60 * (k % 4), 30 + 70 * (k / 4), 200 - 10 * k});
}

// A PNG of one colour, which any scaling leaves that colour. Written fast
// even when large, for pictures whose every pixel a refresh has to decode.
inline void write_solid_png(const fs::path& path, int side, Rgb colour) {
  // Made before libpng may jump back over it.
  std::vector<png_byte> row(static_cast<std::size_t>(side) * 3);
  for (std::size_t x = 0; x < row.size(); x += 3) {
    row[x] = static_cast<png_byte>(colour.r);
    row[x + 1] = static_cast<png_byte>(colour.g);
    row[x + 2] = static_cast<png_byte>(colour.b);
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// One environment variable set (or, with no value, removed) for the games a
// test starts, and put back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* outer = std::getenv(name)) outer_ = outer;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedVariable() { outer_ ? setenv(name_, outer_->c_str(), 1) : unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> outer_;
};

// An X server of the test's own, for tests that end it under the game.
// $DISPLAY names it while it lives.
class PrivateDisplay {
 public:
  // A screen of that size and depth, as Xvfb spells it.
  explicit PrivateDisplay(const std::string& screen = "1280x1024x24") {
    // The server picks a free display number itself and writes it to fd 3.
    int number_pipe[2];
    if (pipe(number_pipe) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, number_pipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp", "-noreset", nullptr};
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(number_pipe[1]);
    std::string number;
    char c;
    while (pid_ > 0 && read(number_pipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(number_pipe[0]);
    if (number.empty()) return;
    if (const char* outer = std::getenv("DISPLAY")) outer_ = outer;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    started_ = true;
  }
  ~PrivateDisplay() {
    end();
    if (!started_) return;
    if (outer_)
      setenv("DISPLAY", outer_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  bool started() const { return started_; }
  // The server goes away as when its machine shuts it down.
  void end() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool started_ = false;
  std::optional<std::string> outer_;
};

// One run of the program, started from a folder of its own, on $DISPLAY.
class Game {
 public:
  // Copies the executable into `folder`, so that the folder's 图片/ is the
  // one it plays from, and starts it with these arguments. What it writes to
  // standard error goes to a file there.
  Game(const fs::path& executable, const fs::path& folder,
       const std::vector<std::string>& arguments = {})
      : errors_(folder / "stderr.txt") {
    const fs::path copy = folder / "quemira";
    fs::copy_file(executable, copy, fs::copy_options::overwrite_existing);
    start(copy, arguments);
  }
  // Starts the program where it is, with these arguments; its standard error
  // stays the test's.
  Game(const fs::path& program, const std::vector<std::string>& arguments) {
    start(program, arguments);
  }
  ~Game() {
    if (pid_ > 0 && !exit_code_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool has_window() const { return !window_.empty(); }
  const std::string& window() const { return window_; }
  std::string errors() const {
    std::ifstream file(errors_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  std::string caption() const { return output_of("xdotool getwindowname " + window_); }

  Screenshot screenshot(const std::string& name = "window") const {
    const std::string path = "/tmp/quemira-e2e-" + std::to_string(pid_) + "-" + name + ".png";
    std::system(("import -window " + window_ + " '" + path + "'").c_str());
    auto shot = read_png(path);
    return shot.value_or(Screenshot{});
  }

  // A screenshot once `ready` holds for it, waiting up to the time, since a
  // slow build draws late; the last one taken when it never holds.
  Screenshot screenshot_when(const std::function<bool(const Screenshot&)>& ready,
                             const std::string& name, int seconds = 10) const {
    for (int i = 0;; ++i) {
      Screenshot shot = screenshot(name);
      if (ready(shot) || i >= seconds * 10) return shot;
      settle(100);
    }
  }

  // Window-relative places, as the controls are laid out. Mouse buttons
  // count as X numbers them: 1 left, 2 middle, 3 right.
  void click(int x, int y, int repeat = 1, int button = 1) const {
    point_at(x, y);
    std::system(("xdotool click --repeat " + std::to_string(repeat) + " --delay 80 " +
                 std::to_string(button))
                    .c_str());
    settle();
  }
  void point_at(int x, int y) const {
    std::system(("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                 std::to_string(y))
                    .c_str());
  }
  void double_click(int x, int y) const { click(x, y, 2); }

  // Keys go to whichever window has the focus, as a player's would.
  void key(const std::string& name) const {
    std::system(("xdotool key " + name).c_str());
    settle();
  }
  void focus() const { std::system(("xdotool windowfocus --sync " + window_).c_str()); }

  // Ends the program at once, as a crash or the system would: no handler of
  // its own runs.
  void kill_hard() {
    if (pid_ <= 0 || exit_code_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exit_code_ = 128 + SIGKILL;
  }

  // The exit code once the program has ended within the time, else nothing.
  std::optional<int> wait_for_exit(int seconds = 10) {
    for (int i = 0; i < seconds * 10 && !exit_code_; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_)
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      else
        settle(100);
    }
    return exit_code_;
  }

 private:
  void start(const fs::path& program, const std::vector<std::string>& arguments) {
    // The pointer an earlier test left over the window would raise a button's
    // tooltip into the screenshots; a corner of the screen is clear of it.
    std::system("xdotool mousemove 0 0");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors_.empty())
      posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    window_ =
        output_of("timeout 20 xdotool search --sync --onlyvisible --name '^Quemira' | head -1");
    settle(500);
  }

  fs::path errors_;
  pid_t pid_ = -1;
  std::string window_;
  std::optional<int> exit_code_;
};

}  // namespace quemira::desktop
