// Writes the program's icon at one size as a PNG file, for the desktop's
// icon theme: `icon-export SIZE OUT.png`.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/app_icon.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 1 || size > 1024) {
    std::fputs("usage: icon-export SIZE OUT.png (SIZE 1 to 1024)\n", stderr);
    return 2;
  }
  const std::vector<std::uint8_t> pixels = quemira::picture::app_icon_pixels(size);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "icon-export: %s: %s\n", argv[2], image.message);
    return 1;
  }
  return 0;
}
