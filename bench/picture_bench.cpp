// Figures for the picture box: how long setting a picture takes and how much
// memory boxes need, each set against a yardstick measured in the same run.
// The fixtures are made with ImageMagick in a temporary folder, which takes a
// minute or so.

#include <malloc.h>
#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "controls/picture_box.h"
#include "core/byte_data.h"
#include "core/encoding.h"
#include "game/game_state.h"
#include "library/board_fill.h"
#include "picture/decode/decoders.h"
#include "picture/manual_animation_clock.h"
#include "picture/stretch.h"

namespace {

namespace fs = std::filesystem;
using namespace quemira::bench;
using quemira::controls::PictureBox;
using quemira::core::ByteData;
using quemira::core::SharedBytes;

constexpr int photo_width = 6000;
constexpr int photo_height = 4000;
constexpr int gif_frames = 200;
constexpr int gif_width = 320;
constexpr int gif_height = 240;
constexpr int gif_delay_centiseconds = 4;

void make(const fs::path& file, const std::vector<std::string>& convert_arguments) {
  std::fprintf(stderr, "making %s\n", file.filename().c_str());
  std::vector<std::string> command{"convert"};
  command.insert(command.end(), convert_arguments.begin(), convert_arguments.end());
  command.push_back(file.string());
  if (!run(command)) {
    std::fprintf(stderr, "picture_bench: convert could not make %s\n", file.c_str());
    std::exit(1);
  }
}

void row(const char* what, const std::string& figure) {
  std::printf("  %-58s %s\n", what, figure.c_str());
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

struct Fixtures {
  fs::path photo_jpeg, tiny_jpeg, photo_png, photo_bmp, animation_gif;
};

Fixtures make_fixtures(const fs::path& folder) {
  const std::string photo_size = std::to_string(photo_width) + "x" + std::to_string(photo_height);
  Fixtures f{folder / "photo.jpg", folder / "tiny.jpg", folder / "photo.png", folder / "photo.bmp",
             folder / "animation.gif"};
  make(f.photo_jpeg, {"-seed", "7", "-size", photo_size, "plasma:fractal", "-quality", "90"});
  make(f.tiny_jpeg, {"-size", "8x8", "xc:gray"});
  make(f.photo_png, {f.photo_jpeg.string()});
  make(f.photo_bmp, {f.photo_jpeg.string()});
  // Each frame turns the picture a little further; optimised layers give
  // partial frames with disposal methods, as animations on the web have.
  make(f.animation_gif, {"-seed",
                         "3",
                         "-size",
                         std::to_string(gif_width) + "x" + std::to_string(gif_height),
                         "plasma:fractal",
                         "-duplicate",
                         std::to_string(gif_frames - 1),
                         "-virtual-pixel",
                         "tile",
                         "-distort",
                         "SRT",
                         "%[fx:t*1.8]",
                         "+dither",
                         "-colors",
                         "64",
                         "-set",
                         "delay",
                         std::to_string(gif_delay_centiseconds),
                         "-layers",
                         "Optimize"});
  return f;
}

void jpeg_speed(const Fixtures& f) {
  // Shared with the box, as a board fill hands its buffer over: setting the
  // picture copies no bytes.
  const SharedBytes jpeg = read_file(f.photo_jpeg);
  PictureBox cell(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                  quemira::picture::white, true);
  const auto [ours, djpeg, djpeg_start] = interleaved_medians<3>(
      9, {[&] { cell.set_picture(jpeg); },
          [&] {
            run({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", f.photo_jpeg.string()});
          },
          [&] {
            run({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", f.tiny_jpeg.string()});
          }});
  double full = 0;
  {
    quemira::picture::Surface surface{
        quemira::controls::cell_inner_width, quemira::controls::cell_inner_height, {}};
    full = median_seconds(3, [&] {
      quemira::picture::StretchSink sink(quemira::picture::white,
                                         quemira::picture::Resampling::smooth, surface);
      quemira::picture::decode::decode_jpeg(jpeg.bytes(), photo_width, photo_height, sink);
    });
  }

  std::printf("(a) A %dx%d JPEG (%.1f MiB) set on a cell, median of 9 rounds\n", photo_width,
              photo_height, mib(static_cast<long long>(jpeg.bytes().size())));
  row("set_picture", format("%8.1f ms", ours * 1000));
  row("djpeg -scale 1/8 -outfile /dev/null, whole process", format("%8.1f ms", djpeg * 1000));
  row("  of which starting djpeg on an 8x8 JPEG", format("%8.1f ms", djpeg_start * 1000));
  row("full-size decode streamed into the cell", format("%8.1f ms", full * 1000));
  row("set_picture / djpeg (goal at most 1.1)", format("%8.2f", ours / djpeg));
  row("set_picture / djpeg less its start", format("%8.2f", ours / (djpeg - djpeg_start)));
  row("times faster than a full-size decode", format("%8.1f x", full / ours));
}

void board_memory(const Fixtures& f) {
  const long long file_size = static_cast<long long>(fs::file_size(f.photo_jpeg));
  reset_peak();
  const long long before = resident("VmRSS");
  quemira::controls::MainWindow window;
  quemira::game::GameState state;
  quemira::game::window_created(state, window);
  // As a refresh and a Start do: the sixteen cells read and decoded on every
  // core, then the target set from a cell, sharing its bytes.
  const quemira::core::Text path = *quemira::core::text_from_utf8(f.photo_jpeg.string());
  const std::vector<quemira::core::Text> paths(window.cells.size(), path);
  quemira::library::fill_board(window.cells, paths, quemira::library::core_count(),
                               [] { return false; });
  window.target.set_picture(window.cells[0].picture());
  const long long peak = resident("VmHWM");
  const long long stored = file_size * static_cast<long long>(window.cells.size());

  std::printf(
      "(b) Peak resident memory while 17 boxes are set from %d-megapixel JPEGs:\n"
      "    16 cells filled on %u cores, the target sharing a cell's bytes\n",
      photo_width * photo_height / 1000000, quemira::library::core_count());
  row("resident before", format("%8.1f MiB", mib(before)));
  row("peak while setting", format("%8.1f MiB", mib(peak)));
  row("bytes the boxes store, sixteen files", format("%8.1f MiB", mib(stored)));
  row("peak - before - stored (goal at most 32 MiB)",
      format("%8.1f MiB", mib(peak - before - stored)));
}

// The same file's rows inflated by libpng with no transformation at all: the
// least that reading its pixels can cost.
void png_rows_alone(const ByteData& png) {
  struct Source {
    const ByteData* data;
    std::size_t position;
  } source{&png, 0};
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(reader);
  png_set_read_fn(reader, &source, [](png_structp p, png_bytep out, std::size_t count) {
    auto& s = *static_cast<Source*>(png_get_io_ptr(p));
    std::copy_n(s.data->begin() + static_cast<std::ptrdiff_t>(s.position), count, out);
    s.position += count;
  });
  png_read_info(reader, info);
  std::vector<std::uint8_t> row(png_get_rowbytes(reader, info));
  for (png_uint_32 y = 0; y < png_get_image_height(reader, info); ++y)
    png_read_row(reader, row.data(), nullptr);
  png_destroy_read_struct(&reader, &info, nullptr);
}

// One pass over a 24-bit BMP's stored rows, bottom row first, each turned
// into four bytes a pixel in one row buffer: the least a reader of its
// pixels does.
volatile std::uint8_t pass_result;
void bmp_rows_alone(const ByteData& bmp) {
  const std::size_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16;
  const std::size_t stride = (std::size_t{photo_width} * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> row(std::size_t{photo_width} * 4);
  for (std::size_t y = 0; y < photo_height; ++y) {
    const std::uint8_t* in = bmp.data() + offset + y * stride;
    for (std::size_t x = 0; x < photo_width; ++x, in += 3) {
      row[x * 4] = in[2];
      row[x * 4 + 1] = in[1];
      row[x * 4 + 2] = in[0];
      row[x * 4 + 3] = 255;
    }
    pass_result = pass_result + row[y % row.size()];
  }
}

// Time against the yardstick in alternate rounds, then the resident peak of
// setting a new box. The box shares the bytes it is given, so the peak is
// what decoding takes.
void still_speed(const char* name, const fs::path& path, const char* yardstick_name,
                 void (*yardstick)(const ByteData&), double goal) {
  const SharedBytes data = read_file(path);
  PictureBox cell(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                  quemira::picture::white, true);
  const auto [ours, alone] = interleaved_medians<2>(
      7, {[&] { cell.set_picture(data); }, [&] { yardstick(data.bytes()); }});
  cell.set_picture(SharedBytes());
  malloc_trim(0);
  reset_peak();
  const long long before = resident("VmRSS");
  {
    PictureBox fresh(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                     quemira::picture::white, true);
    fresh.set_picture(data);
  }
  const long long peak = resident("VmHWM");
  const double stored = static_cast<double>(data.bytes().size());

  std::printf("    %s (%.1f MiB), median of 7 rounds\n", name, mib(static_cast<long long>(stored)));
  row("set_picture", format("%8.1f ms", ours * 1000));
  row(yardstick_name, format("%8.1f ms", alone * 1000));
  const std::string ratio =
      std::string("set_picture / that (goal at most ") + format("%.1f)", goal);
  row(ratio.c_str(), format("%8.2f", ours / alone));
  row("peak resident above before (goal at most 16 MiB)", format("%8.1f MiB", mib(peak - before)));
}

// Small files whose headers claim huge pictures, each set on a cell.
void bombs(const fs::path& folder) {
  std::vector<std::pair<std::string, ByteData>> files;
  {
    // 8192 x 8191, 8-bit run-length codes: one row of runs, then the end of
    // the bitmap, so all the rest is black.
    ByteData bmp{'B', 'M', 0,    0, 0, 0,    0,    0, 0, 0, 62, 0, 0, 0, 40, 0, 0,
                 0,   0,   0x20, 0, 0, 0xFF, 0x1F, 0, 0, 1, 0,  8, 0, 1, 0,  0, 0};
    bmp.resize(46, 0);
    bmp.insert(bmp.end(), {2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0});
    for (int i = 0; i < 32; ++i) bmp.insert(bmp.end(), {255, 1});
    bmp.insert(bmp.end(), {0, 0, 0, 1});
    files.push_back({"run-length BMP claiming 8192x8191, the rest black", bmp});
    bmp.resize(bmp.size() - 2);
    for (int i = 0; i < 200; ++i) bmp.insert(bmp.end(), {255, 1, 0, 0});
    files.push_back({"run-length BMP claiming 8192x8191, codes run out", bmp});
  }
  {
    make(folder / "tiny.png", {"-size", "8x8", "xc:navy"});
    ByteData png = read_file(folder / "tiny.png");
    // Widen and heighten the header to 8192 x 8192; the CRC no longer fits,
    // which libpng finds at once, so make it fit.
    png[18] = png[22] = 0x20;
    png[19] = png[23] = 0;
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    files.push_back({"PNG claiming 8192x8192 (" + std::to_string(png.size()) + " bytes)", png});
  }
  {
    make(folder / "tiny-progressive.jpg", {"-size", "16x16", "xc:navy", "-interlace", "JPEG"});
    ByteData jpeg = read_file(folder / "tiny-progressive.jpg");
    const auto frame =
        std::search(jpeg.begin(), jpeg.end(), std::begin({0xFF, 0xC2}), std::end({0xFF, 0xC2})) -
        jpeg.begin() + 5;
    jpeg[frame] = jpeg[frame + 2] = 0xFF;
    jpeg[frame + 1] = jpeg[frame + 3] = 0xDC;
    files.push_back({"progressive JPEG claiming 65500x65500", jpeg});
    // Within the pixel cap, so libjpeg sets up its whole coefficient buffer
    // before the data run out.
    jpeg[frame] = jpeg[frame + 2] = 0x0F;
    jpeg[frame + 1] = jpeg[frame + 3] = 0xA0;
    files.push_back({"progressive JPEG claiming 4000x4000", jpeg});
  }
  {
    // Not a bomb but a whole picture: deflate packs a flat colour about a
    // thousand to one, so this much of one is the most a file this small can
    // rightly hold, and every row of it must be inflated.
    make(folder / "flat.png", {"-size", "4000x4000", "xc:navy"});
    const ByteData png = read_file(folder / "flat.png");
    files.push_back(
        {"whole flat 4000x4000 PNG (" + std::to_string(png.size() / 1024) + " KiB)", png});
  }
  std::printf(
      "(d) Small files claiming huge pictures, or holding a large flat one, set on a cell,\n    "
      "median of 5\n");
  for (const auto& [name, data] : files) {
    PictureBox cell(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                    quemira::picture::white, true);
    reset_peak();
    const long long before = resident("VmRSS");
    const SharedBytes shared = ByteData(data);
    const double time = median_seconds(5, [&] { cell.set_picture(shared); });
    const long long peak = resident("VmHWM");
    row(name.c_str(), format("%8.1f ms", time * 1000));
    row("  peak resident above before", format("%8.1f MiB", mib(peak - before)));
  }
}

void animation_memory(const Fixtures& f) {
  quemira::picture::ManualAnimationClock clock;
  PictureBox cell(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                  quemira::picture::white, true);
  const ByteData gif = read_file(f.animation_gif);
  cell.set_picture(ByteData(gif));

  // Freed memory is reused, so the resident peak barely moves; the heap in
  // use after each frame shows what the animation holds.
  const std::size_t heap_before = mallinfo2().uordblks;
  std::size_t heap_most = heap_before;
  int frames = 1;
  cell.on_change([&] {
    ++frames;
    heap_most = std::max(heap_most, mallinfo2().uordblks);
  });
  reset_peak();
  const long long before = resident("VmRSS");
  const int loops = 2;
  const double time = seconds([&] {
    cell.paint();
    for (int ms = 0; ms < loops * gif_frames * gif_delay_centiseconds * 10; ms += 10) {
      clock.advance(10);
    }
  });
  const long long peak = resident("VmHWM");

  std::printf("    A %d-frame %dx%d GIF (%.1f MiB) played twice through in a cell\n", gif_frames,
              gif_width, gif_height, mib(static_cast<long long>(gif.size())));
  row("frames shown", format("%8.0f", frames));
  row("time per frame, read, compose and stretch", format("%8.2f ms", time * 1000 / frames));
  row("heap in use above before, most seen after a frame",
      format("%8.2f MiB", mib(static_cast<long long>(heap_most - heap_before))));
  row("canvas and one full frame, for scale",
      format("%8.2f MiB", mib(2LL * gif_width * gif_height * 4)));
  row("resident peak above before", format("%8.2f MiB", mib(peak - before)));
}

}  // namespace

int main() {
  char pattern[] = "/tmp/quemira-picture-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  const Fixtures fixtures = make_fixtures(folder);

  std::printf("Picture box figures\n");
  jpeg_speed(fixtures);
  board_memory(fixtures);
  std::printf("(c) Other large pictures set on a cell\n");
  row("decoded RGBA of a 6000x4000 picture, for scale",
      format("%8.1f MiB", mib(4LL * photo_width * photo_height)));
  still_speed("PNG 6000x4000", fixtures.photo_png, "libpng inflating its rows alone",
              png_rows_alone, 1.2);
  still_speed("BMP 6000x4000, 24 bits", fixtures.photo_bmp, "one pass over its rows",
              bmp_rows_alone, 1.5);
  bombs(folder);
  animation_memory(fixtures);

  fs::remove_all(folder);
  return 0;
}
