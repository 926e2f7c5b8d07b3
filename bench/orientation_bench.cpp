// Figures for upright photos: what turning a picture to its EXIF orientation
// adds to setting it on a cell, against the same picture without EXIF, in the
// same run. The picture is stretched before it is turned, so the turn costs
// no more than a copy of the cell's pixels whatever the photo's size.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "controls/main_window.h"
#include "controls/picture_box.h"
#include "core/byte_data.h"
#include "picture/decode/tests/exif_writer.h"
#include "picture/decode/tests/imagemagick.h"

namespace im = quemira::picture::decode::imagemagick;
namespace exif = quemira::picture::decode::exif_writer;
using quemira::bench::interleaved_medians;
using quemira::controls::PictureBox;
using quemira::core::ByteData;

// Makes a 4000x3000 JPEG and a PNG copy of it in a temporary folder, then builds variants that
// carry an EXIF orientation: the JPEG gets a big-endian EXIF segment, the PNG a little-endian eXIf
// chunk. Every variant is set in turn on one cell by interleaved rounds, and the medians are
// printed in milliseconds, each format with its ratio to the plain picture.
int main() {
  im::Folder folder;
  std::fprintf(stderr, "making photo.jpg and photo.png\n");
  // When either convert fails, nothing is timed and the program exits with 1.
  if (!im::convert({"-seed", "7", "-size", "4000x3000", "plasma:fractal", "-quality", "90",
                    folder / "photo.jpg"}) ||
      !im::convert({folder / "photo.jpg", folder / "photo.png"})) {
    std::fprintf(stderr, "orientation_bench: convert could not make the photos\n");
    return 1;
  }
  const std::vector<std::uint8_t> jpeg = im::read_bytes(folder / "photo.jpg");
  const std::vector<std::uint8_t> png = im::read_bytes(folder / "photo.png");
  const auto picture_data = [](const std::vector<std::uint8_t>& bytes) {
    return ByteData(bytes.begin(), bytes.end());
  };
  const auto turned_jpeg = [&](std::uint16_t orientation) {
    return picture_data(exif::with_segment(
        jpeg, exif::exif_segment(exif::tiff_with_orientation(exif::ByteOrder::big, orientation))));
  };
  const auto turned_png = [&](std::uint16_t orientation) {
    return picture_data(exif::with_chunk(
        png, exif::png_chunk("eXIf",
                             exif::tiff_with_orientation(exif::ByteOrder::little, orientation))));
  };

  PictureBox cell(quemira::controls::cell_inner_width, quemira::controls::cell_inner_height,
                  quemira::picture::white, true);
  // The lambda keeps its own copy of the bytes, and each run copies them again so that set_picture
  // gets a fresh ByteData. That copy falls inside every timing alike, so the ratios still compare
  // like with like.
  const auto setting = [&cell](ByteData picture) {
    return [&cell, picture] { cell.set_picture(ByteData(picture)); };
  };
  // With 9 rounds the median is the fifth fastest time. PNG gets only 3 rounds, so its median is
  // the middle of three.
  const auto jpeg_times = interleaved_medians<3>(
      9, {setting(picture_data(jpeg)), setting(turned_jpeg(3)), setting(turned_jpeg(6))});
  const auto png_times =
      interleaved_medians<2>(3, {setting(picture_data(png)), setting(turned_png(6))});

  std::printf("Upright photos: a 4000x3000 picture set on a cell, medians in one run\n");
  const auto row = [](const char* what, double value, const char* unit) {
    std::printf("  %-48s %8.2f%s\n", what, value, unit);
  };
  row("JPEG without EXIF, set_picture", jpeg_times[0] * 1000, " ms");
  row("JPEG orientation 3 (half turn), set_picture", jpeg_times[1] * 1000, " ms");
  row("JPEG orientation 6 (quarter turn), set_picture", jpeg_times[2] * 1000, " ms");
  // Above 1 means the quarter turn adds time: for example, 60 ms against 50 ms prints 1.20.
  row("orientation 6 / without EXIF", jpeg_times[2] / jpeg_times[0], "");
  row("PNG without EXIF, set_picture", png_times[0] * 1000, " ms");
  row("PNG orientation 6, set_picture", png_times[1] * 1000, " ms");
  row("orientation 6 / without EXIF", png_times[1] / png_times[0], "");
  return 0;
}
