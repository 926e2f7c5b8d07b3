/*
 * Reads a thumbnail's size and its URI and time keys by walking the PNG's chunks directly, without
 * decoding a pixel. It also writes a surface through libpng into a byte buffer, with the same two
 * keys as uncompressed text chunks. Writer and reader share the key constants, so what
 * thumbnail_png writes thumbnail_facts finds. libpng errors leave the writer through longjmp back
 * to thumbnail_png, never as exceptions.
 */
#include "picture/thumbnail.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <new>
#include <string>

namespace quemira::picture {

namespace {

constexpr std::array<std::uint8_t, 8> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view uri_key = "Thumb::URI";
constexpr std::string_view time_key = "Thumb::MTime";

// The caller must supply at least four bytes; for example, 00 00 01 00 gives 256.
std::uint32_t big_endian(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// The keyword and text of a tEXt chunk, or of an iTXt chunk whose text is
// not compressed.
std::optional<std::pair<std::string_view, std::string_view>> text_entry(std::string_view type,
                                                                        std::string_view data) {
  const std::size_t end_of_key = data.find('\0');
  if (end_of_key == std::string_view::npos) return std::nullopt;
  const std::string_view key = data.substr(0, end_of_key);
  std::string_view rest = data.substr(end_of_key + 1);
  // Only iTXt has these extra fields. A nonzero compression flag means compressed text, which is
  // refused rather than inflated.
  if (type == "iTXt") {
    // Compression flag and method, then the language tag and the translated
    // keyword, each ended by a zero.
    if (rest.size() < 2 || rest[0] != 0) return std::nullopt;
    rest.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {
      const std::size_t end = rest.find('\0');
      if (end == std::string_view::npos) return std::nullopt;
      rest.remove_prefix(end + 1);
    }
  }
  // A text holds no zero byte: a chunk with one is damaged.
  if (rest.find('\0') != std::string_view::npos) return std::nullopt;
  return std::pair{key, rest};
}

void append(png_structp png, png_bytep data, std::size_t count) {
  // The buffer that png_set_write_fn registered in thumbnail_png.
  auto* out = static_cast<core::ByteData*>(png_get_io_ptr(png));
  // No exception may cross libpng: refused memory leaves through its error.
  try {
    out->insert(out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
// The output is in memory, so there is nothing to flush.
void flush(png_structp) {}
// libpng's errors come back to thumbnail_png through longjmp; neither they
// nor its warnings are for the player.
[[noreturn]] void abandon(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore(png_structp, png_const_charp) {}

}  // namespace

std::optional<ThumbnailFacts> thumbnail_facts(std::span<const std::uint8_t> png) {
  // At least 29 bytes are required: the signature, the first chunk's length and type, and IHDR's
  // 13 bytes of data.
  if (png.size() < 8 + 8 + 13 ||
      !std::equal(png_signature.begin(), png_signature.end(), png.begin()))
    return std::nullopt;
  ThumbnailFacts facts;
  bool has_uri = false, has_time = false;
  std::size_t at = 8;
  bool first = true;
  // Twelve bytes frame each chunk: length, type and checksum. A tail shorter than that ends the
  // walk.
  while (png.size() - at >= 12) {
    const std::uint32_t length = big_endian(png.subspan(at, 4));
    const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    // Compared against what remains rather than by adding to at, so a huge length cannot overflow.
    // The loop's test ensures the subtraction cannot go below zero.
    if (length > png.size() - at - 12) return std::nullopt;
    const std::string_view data(reinterpret_cast<const char*>(png.data() + at + 8), length);
    if (first) {
      // Width and height take the first 8 bytes of the header's data.
      if (type != "IHDR" || length < 8) return std::nullopt;
      const std::uint32_t width = big_endian(png.subspan(at + 8, 4));
      const std::uint32_t height = big_endian(png.subspan(at + 12, 4));
      // Larger values would not fit the int fields.
      if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
      facts.width = static_cast<int>(width);
      facts.height = static_cast<int>(height);
      first = false;
    } else if (type == "tEXt" || type == "iTXt") {
      if (const auto entry = text_entry(type, data)) {
        if (entry->first == uri_key) {
          facts.uri = entry->second;
          has_uri = true;
        } else if (entry->first == time_key) {
          facts.modification_time = entry->second;
          has_time = true;
        }
      }
    } else if (type == "IEND") {
      // Keys after IEND are never read.
      break;
    }
    // Moves past the framing and the data; for example, a 13-byte IHDR moves at forward by 25.
    at += 12 + length;
  }
  // Both keys must be present; either one missing leaves nothing.
  if (first || !has_uri || !has_time) return std::nullopt;
  return facts;
}

core::ByteData thumbnail_png(const Surface& surface, std::string_view uri,
                             std::int64_t modification_time) {
  core::ByteData out;
  // The rgb data must hold exactly width × height × 3 bytes; any other surface gives an empty
  // result.
  if (surface.width <= 0 || surface.height <= 0 ||
      surface.rgb.size() != static_cast<std::size_t>(surface.width) * surface.height * 3)
    return out;
  // abandon longjmps on any error, and ignore drops warnings.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, abandon, ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  // Copies give png_text the writable char pointers it takes, and they stay alive until writing
  // ends.
  std::string uri_text(uri);
  std::string time_text = std::to_string(modification_time);
  std::string uri_keyword(uri_key), time_keyword(time_key);
  // Returns nonzero when abandon jumps back. Both structs are freed and the partial output is
  // dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append, flush);
  // Eight bits per channel RGB without interlacing matches the surface's three bytes per pixel.
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
               static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Written often and read often, so quick to make rather than small.
  png_set_compression_level(png, 1);
  std::array<png_text, 2> texts{};
  texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[0].key = uri_keyword.data();
  texts[0].text = uri_text.data();
  texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[1].key = time_keyword.data();
  texts[1].text = time_text.data();
  // The keys are set on info before png_write_info, along with the header.
  png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  png_write_info(png, info);
  for (int y = 0; y < surface.height; ++y)
    png_write_row(png, surface.rgb.data() + static_cast<std::size_t>(y) * surface.width * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool thumbnail_covers(int thumbnail_width, int thumbnail_height, int box_width, int box_height,
                      Fit fit) {
  // The same fit and box passed to placement. The thumbnail covers only when each of its sides is
  // at least the placed picture's.
  const Placement shown = placement(thumbnail_width, thumbnail_height, box_width, box_height, fit);
  return thumbnail_width >= shown.width && thumbnail_height >= shown.height;
}

}  // namespace quemira::picture
