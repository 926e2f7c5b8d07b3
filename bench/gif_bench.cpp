// Figures for animated GIFs: what a frame step costs against the size of the
// source, what a tiny GIF that claims a huge screen costs to set, what
// setting a long GIF costs against giflib's own decoding of it, and the
// processor time and promptness of a window whose board plays GIFs. Each is
// set against a yardstick measured in the same run. The fixtures are made
// with ImageMagick in a temporary folder; the window figures need a display
// and are left out without one.

#include <FL/Fl.H>
#include <gif_lib.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "controls/picture_box.h"
#include "core/byte_data.h"
#include "picture/manual_animation_clock.h"
#include "ui/main_window_view.h"
#include "ui/toolkit_pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace quemira::bench;
using quemira::controls::PictureBox;
using quemira::core::ByteData;
using Clock = std::chrono::steady_clock;

// A GIF of whole frames, each the picture turned a little further.
ByteData animation(const fs::path& folder, int side, int frames, int delay_centiseconds) {
  const std::string size = std::to_string(side) + "x" + std::to_string(side);
  const fs::path file = folder / ("animation-" + size + "-" + std::to_string(frames) + ".gif");
  std::fprintf(stderr, "making %s\n", file.filename().c_str());
  if (!run({"convert",
            "-seed",
            "5",
            "-size",
            size,
            "plasma:fractal",
            "-duplicate",
            std::to_string(frames - 1),
            "-virtual-pixel",
            "tile",
            "-distort",
            "SRT",
            "%[fx:t*" + std::to_string(360 / frames) + "]",
            "+dither",
            "-colors",
            "64",
            "-set",
            "delay",
            std::to_string(delay_centiseconds),
            "-loop",
            "0",
            file.string()})) {
    std::fprintf(stderr, "gif_bench: convert could not make %s\n", file.c_str());
    std::exit(1);
  }
  return read_file(file);
}

ByteData still(const fs::path& folder, int side) {
  const std::string size = std::to_string(side) + "x" + std::to_string(side);
  const fs::path file = folder / ("still-" + size + ".png");
  if (!run({"convert", "-seed", "5", "-size", size, "plasma:fractal", file.string()})) std::exit(1);
  return read_file(file);
}

// 43 bytes: a screen of 8192 x 8191 with one pixel drawn in its middle.
ByteData huge_screen_gif() {
  return {'G',  'I',  'F',  '8',  '9',  'a',  0x00, 0x20, 0xFF, 0x1F, 0x80, 0x00, 0x00,  // screen
          0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                                            // colours
          0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,                                // control
          0x2C, 0x00, 0x10, 0x00, 0x10, 0x01, 0x00, 0x01, 0x00, 0x00,                    // image
          0x02, 0x02, 0x4C, 0x01, 0x00,                                                  // pixels
          0x3B};
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double processor_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void row(const char* what, const char* pattern, double value) {
  char figure[64];
  std::snprintf(figure, sizeof figure, pattern, value);
  std::printf("  %-62s %s\n", what, figure);
}

struct Board {
  std::vector<std::unique_ptr<PictureBox>> cells;
  Board() {
    for (int i = 0; i < 16; ++i) {
      cells.push_back(std::make_unique<PictureBox>(quemira::controls::cell_inner_width,
                                                   quemira::controls::cell_inner_height,
                                                   quemira::picture::white, true));
    }
  }
};

// The work of one frame step on a board of sixteen cells playing the same
// GIF: the timer's call and, for every cell whose frame changed, the repaint,
// here a copy of the surface a window would draw.
double seconds_per_frame_step(const ByteData& gif, int steps, double& set_seconds) {
  quemira::picture::ManualAnimationClock clock;
  Board board;
  std::vector<std::uint8_t> drawn;
  const auto set_start = Clock::now();
  for (auto& cell : board.cells) cell->set_picture(ByteData(gif));
  set_seconds = seconds_since(set_start) / 16;
  for (auto& cell : board.cells) {
    PictureBox* box = cell.get();
    cell->on_change([box, &drawn] { drawn = box->paint().rgb; });
    cell->paint();
  }
  // The quickest of several batches is the one the rest of the machine
  // disturbed least.
  double best = 1e9;
  for (int batch = 0; batch < 15; ++batch) {
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i) clock.advance(50);
    best = std::min(best, seconds_since(start) / steps);
  }
  return best;
}

void frame_step_cost(const fs::path& folder) {
  const ByteData small = animation(folder, 100, 30, 5);
  const ByteData large = animation(folder, 1000, 30, 5);
  const int steps = 300;
  double small_set = 0;
  double large_set = 0;
  // Alternate rounds so a busy machine slows both alike; keep the best.
  double small_step = 1e9;
  double large_step = 1e9;
  for (int round = 0; round < 3; ++round) {
    small_step = std::min(small_step, seconds_per_frame_step(small, steps, small_set));
    large_step = std::min(large_step, seconds_per_frame_step(large, steps, large_set));
  }
  std::printf("(a) Sixteen cells playing one 30-frame GIF of whole frames, 50 ms a frame\n");
  row("frame step, 100x100 source", "%8.2f us", small_step * 1e6);
  row("frame step, 1000x1000 source", "%8.2f us", large_step * 1e6);
  row("1000x1000 / 100x100 (goal at most 1.5)", "%8.2f", large_step / small_step);
  row("set_picture per cell, 100x100 source (decoded once)", "%8.1f ms", small_set * 1000);
  row("set_picture per cell, 1000x1000 source (decoded once)", "%8.1f ms", large_set * 1000);
}

void huge_screen() {
  const ByteData gif = huge_screen_gif();
  Board empty;
  reset_peak();
  const long long before = resident("VmRSS");
  const auto start = Clock::now();
  for (auto& cell : empty.cells) cell->set_picture(ByteData(gif));
  const double time = seconds_since(start);
  const long long peak = resident("VmHWM");
  std::printf("(b) Sixteen %zu-byte GIFs claiming an 8192x8191 screen set on the cells\n",
              gif.size());
  row("time to set all sixteen (goal under 1 s)", "%8.2f s", time);
  row("peak resident above the empty board (goal under 64 MiB)", "%8.1f MiB", mib(peak - before));
  row("one screen-sized RGBA canvas, for scale", "%8.1f MiB", mib(8192LL * 8191 * 4));
}

// Pulls a GIF's bytes into giflib from memory.
struct GifSource {
  const ByteData& bytes;
  std::size_t position = 0;

  static int read(GifFileType* file, GifByteType* out, int wanted) {
    auto& source = *static_cast<GifSource*>(file->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(wanted), source.bytes.size() - source.position);
    std::memcpy(out, source.bytes.data() + source.position, count);
    source.position += count;
    return static_cast<int>(count);
  }
};

// giflib's own decoding of every frame into memory, the least that any
// reader of the whole file does.
GifFileType* slurp(const ByteData& gif) {
  GifSource source{gif};
  int error = 0;
  GifFileType* file = DGifOpen(&source, GifSource::read, &error);
  if (!file || DGifSlurp(file) != GIF_OK) {
    std::fprintf(stderr, "gif_bench: giflib could not read a GIF\n");
    std::exit(1);
  }
  file->UserData = nullptr;
  return file;
}

void close_gif(GifFileType* file) {
  int error = 0;
  DGifCloseFile(file, &error);
}

// A side x side GIF of whole frames, each a window onto a plasma of twice the
// side that moves a little further, 4 cs a frame. The plasma is smooth, so
// its codes decode quickly and what the game does beyond decoding weighs the
// most. Written with giflib from one ImageMagick plasma: ImageMagick itself
// would hold every frame at once.
ByteData long_animation(const fs::path& folder, int side, int frames) {
  const fs::path plasma = folder / "plasma.gif";
  const std::string size = std::to_string(2 * side) + "x" + std::to_string(2 * side);
  if (!run({"convert", "-seed", "5", "-size", size, "plasma:fractal", "-blur", "0x6", "+dither",
            "-colors", "64", plasma.string()})) {
    std::fprintf(stderr, "gif_bench: convert could not make %s\n", plasma.c_str());
    std::exit(1);
  }
  std::fprintf(stderr, "making a %dx%d GIF of %d frames\n", side, side, frames);
  GifFileType* source = slurp(read_file(plasma));
  if (!source->SColorMap) {
    std::fprintf(stderr, "gif_bench: %s has no global colour map\n", plasma.c_str());
    std::exit(1);
  }
  const GifByteType* pixels = source->SavedImages[0].RasterBits;
  const int source_side = source->SWidth;

  ByteData gif;
  const auto write = [](GifFileType* file, const GifByteType* bytes, int count) {
    auto& out = *static_cast<ByteData*>(file->UserData);
    out.insert(out.end(), bytes, bytes + count);
    return count;
  };
  int error = 0;
  GifFileType* file = EGifOpen(&gif, write, &error);
  EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, side, side, 8, 0, source->SColorMap);
  const GifByteType loop[] = {1, 0, 0};
  EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(file, 11, "NETSCAPE2.0");
  EGifPutExtensionBlock(file, sizeof loop, loop);
  EGifPutExtensionTrailer(file);
  std::vector<GifByteType> line(side);
  for (int frame = 0; frame < frames; ++frame) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 4, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension);
    EGifPutImageDesc(file, 0, 0, side, side, false, nullptr);
    const int left = frame % (source_side - side);
    const int top = frame * 3 / 2 % (source_side - side);
    for (int y = 0; y < side; ++y) {
      std::memcpy(line.data(), pixels + static_cast<std::size_t>(top + y) * source_side + left,
                  side);
      EGifPutLine(file, line.data(), side);
    }
  }
  EGifCloseFile(file, &error);
  close_gif(source);
  return gif;
}

// Processor time rather than time on the clock: a machine busy with other
// work then slows neither side of the ratio.
double processor_seconds_of(const std::function<void()>& work) {
  const double start = processor_seconds();
  work();
  return processor_seconds() - start;
}

void long_gif_set_cost(const fs::path& folder) {
  const ByteData gif = long_animation(folder, 500, 1000);
  PictureBox cell(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                  quemira::picture::white, true);
  PictureBox target(quemira::controls::target_inner_width, quemira::controls::target_inner_height,
                    quemira::picture::white, true);
  // By turns, so that the three meet the same state of the machine; the
  // median of each.
  std::vector<double> on_cell, on_target, giflib;
  for (int round = 0; round < 5; ++round) {
    on_cell.push_back(processor_seconds_of([&] { cell.set_picture(ByteData(gif)); }));
    on_target.push_back(processor_seconds_of([&] { target.set_picture(ByteData(gif)); }));
    giflib.push_back(processor_seconds_of([&] { close_gif(slurp(gif)); }));
  }
  std::printf("(c) A 500x500 GIF of 1000 frames (%.1f MiB), processor time, median of 5\n",
              mib(static_cast<long long>(gif.size())));
  row("set_picture on a cell", "%8.0f ms", median(on_cell) * 1000);
  row("set_picture on the target", "%8.0f ms", median(on_target) * 1000);
  row("giflib's DGifSlurp of the same bytes", "%8.0f ms", median(giflib) * 1000);
  row("cell / DGifSlurp (goal at most 1.3)", "%8.2f", median(on_cell) / median(giflib));
  row("target / DGifSlurp (goal at most 1.3)", "%8.2f", median(on_target) / median(giflib));
}

// Runs the event loop for a while with a probe timeout every 10 ms, whose
// lateness shows how long the loop went without getting back to its events.
struct LoopFigures {
  double processor_share;
  double worst_lateness_ms;
};

struct Probe {
  Clock::time_point due;
  double worst = 0;
  static void fire(void* data) {
    auto& probe = *static_cast<Probe*>(data);
    probe.worst = std::max(probe.worst, seconds_since(probe.due) * 1000);
    probe.due = Clock::now() + std::chrono::milliseconds(10);
    Fl::add_timeout(0.01, fire, data);
  }
};

LoopFigures run_window(const ByteData& picture, double seconds) {
  quemira::controls::MainWindow window;
  quemira::ui::MainWindowView view(window, 1);
  view.show();
  for (PictureBox& cell : window.cells) cell.set_picture(ByteData(picture));
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
  Probe probe{Clock::now() + std::chrono::milliseconds(10)};
  Fl::add_timeout(0.01, Probe::fire, &probe);
  const double processor_start = processor_seconds();
  const auto start = Clock::now();
  while (seconds_since(start) < seconds) Fl::wait(0.1);
  const LoopFigures figures{(processor_seconds() - processor_start) / seconds_since(start),
                            probe.worst};
  Fl::remove_timeout(Probe::fire, &probe);
  view.hide();
  return figures;
}

void window_figures(const fs::path& folder) {
  if (!std::getenv("DISPLAY")) {
    std::printf("(d) (e) left out: no display\n");
    return;
  }
  quemira::ui::use_toolkit_for_pictures();
  const ByteData gifs = animation(folder, 200, 30, 5);
  const ByteData stills = still(folder, 200);
  const ByteData large_gifs = animation(folder, 900, 12, 2);
  const LoopFigures playing = run_window(gifs, 5);
  const LoopFigures standing = run_window(stills, 5);
  std::printf("(d) The window for 5 s with its sixteen cells set\n");
  row("processor, 200x200 30-frame 50 ms GIFs", "%8.1f %%", playing.processor_share * 100);
  row("processor, 200x200 still PNGs", "%8.1f %%", standing.processor_share * 100);
  row("GIFs / stills", "%8.2f", playing.processor_share / std::max(standing.processor_share, 1e-4));
  const LoopFigures large = run_window(large_gifs, 5);
  std::printf("(e) The window for 5 s with 900x900 12-frame 20 ms GIFs in its cells\n");
  row("processor", "%8.1f %%", large.processor_share * 100);
  row("longest the event loop was away, 10 ms probe (goal under 100 ms)", "%8.1f ms",
      large.worst_lateness_ms);
  row("the same with the 200x200 GIFs", "%8.1f ms", playing.worst_lateness_ms);
}

}  // namespace

int main() {
  char pattern[] = "/tmp/quemira-gif-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  std::printf("GIF animation figures\n");
  huge_screen();
  frame_step_cost(folder);
  long_gif_set_cost(folder);
  window_figures(folder);
  fs::remove_all(folder);
  return 0;
}
