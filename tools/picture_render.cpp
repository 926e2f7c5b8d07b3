// picture-render [--whole] FILE WIDTH HEIGHT BACKGROUND OUT.png [MS]
//
// Writes what a picture box with that inner size and background (white or
// face) shows for the file's bytes, stretched over the box or, with --whole,
// whole in its proportions; for a GIF, the frame on show MS
// milliseconds after the animation started. At the image's own size the
// stretch changes nothing, so this also shows a decoder's own output. When
// the bytes give no image, the box shows its background alone, and why is
// told on standard error.

#include <png.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "controls/picture_box.h"
#include "core/byte_data.h"
#include "core/encoding.h"
#include "core/file_read.h"
#include "picture/manual_animation_clock.h"
#include "picture/no_image.h"
#include "picture/prepared_picture.h"

namespace {

using quemira::picture::Rgb;

// Larger surfaces would only make the tool a way to exhaust memory.
constexpr int max_side = 16384;

std::optional<int> number(std::string_view text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

std::optional<Rgb> background(std::string_view name) {
  if (name == "white") return quemira::picture::white;
  if (name == "face") return quemira::picture::button_face;
  return std::nullopt;
}

// The file's bytes as the game reads them, or nothing when it cannot be
// read. The game's read gives no bytes alike for a file it cannot read and
// for an empty one, which renders blank.
std::optional<quemira::core::ByteData> read_file(const char* path) {
  const auto name = quemira::core::text_from_utf8(path);
  if (!name) return std::nullopt;
  quemira::core::ByteData bytes = quemira::core::read_whole_file(*name);
  std::error_code error;
  if (bytes.empty() && std::filesystem::file_size(path, error) != 0) return std::nullopt;
  return bytes;
}

bool write_png(const char* path, const quemira::picture::Surface& surface) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path, 0, surface.rgb.data(), 0, nullptr) != 0;
}

int usage() {
  std::fputs(
      "usage: picture-render [--whole] FILE WIDTH HEIGHT BACKGROUND OUT.png [MS]\n"
      "  --whole        the picture whole in its proportions, centred on the\n"
      "                 background, as with keep_proportions=on\n"
      "  WIDTH, HEIGHT  the box's inner size, 1 to 16384\n"
      "  BACKGROUND     white or face\n"
      "  MS             for a GIF, milliseconds into the animation (0 by default)\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool whole = argc > 1 && std::string_view(argv[1]) == "--whole";
  const auto fit = whole ? quemira::picture::Fit::whole : quemira::picture::Fit::stretch;
  if (whole) {
    --argc;
    ++argv;
  }
  if (argc != 6 && argc != 7) return usage();
  const auto width = number(argv[2], 1, max_side);
  const auto height = number(argv[3], 1, max_side);
  const auto colour = background(argv[4]);
  const auto milliseconds =
      argc == 7 ? number(argv[6], 0, std::numeric_limits<int>::max()) : std::optional<int>(0);
  if (!width || !height || !colour || !milliseconds) return usage();

  auto bytes = read_file(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "picture-render: cannot read %s\n", argv[1]);
    return 1;
  }

  quemira::picture::ManualAnimationClock clock;
  quemira::controls::PictureBox box(*width, *height, *colour, true);
  box.set_fit(fit);
  auto prepared = quemira::picture::prepare_picture(std::move(*bytes), *width, *height, *colour,
                                                    box.resampling(), fit);
  if (prepared.no_image) {
    const std::string_view reason = quemira::picture::describe(*prepared.no_image);
    std::fprintf(stderr, "picture-render: %s gives no image: %.*s\n", argv[1],
                 static_cast<int>(reason.size()), reason.data());
  }
  box.set_picture(std::move(prepared));
  box.paint();
  clock.stall(*milliseconds);
  if (!write_png(argv[5], box.paint())) {
    std::fprintf(stderr, "picture-render: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
