#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <string_view>
#include <vector>

#include "picture/decode/decoders.h"

namespace quemira::picture::decode {

namespace {

struct Reading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Bytes data;
  std::size_t position = 0;
  std::vector<std::uint8_t> rows;
  // Why libpng gave up, told by the callbacks before they jump back.
  std::optional<NoImage> failure;

  ~Reading() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng names its errors only in words: those that say the image data ran
// out or that memory was refused, the rest is data it cannot read.
NoImage failure_named(std::string_view message) {
  static constexpr std::string_view data_ran_out[] = {"Not enough image data",
                                                      "Not enough compressed data"};
  static constexpr std::string_view refused[] = {"memory", "Memory", "exceeds", "too large"};
  for (const auto words : data_ran_out)
    if (message.find(words) != std::string_view::npos) return NoImage::truncated;
  for (const auto words : refused)
    if (message.find(words) != std::string_view::npos) return NoImage::too_large;
  return NoImage::corrupt;
}

// libpng's errors come back to decode_rows through longjmp; its warnings are
// not for the player.
[[noreturn]] void abandon(png_structp png, png_const_charp message) {
  // A read past the data has told its reason already.
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  if (reading && !reading->failure) reading->failure = failure_named(message);
  png_longjmp(png, 1);
}
void ignore(png_structp, png_const_charp) {}

void read_from_data(png_structp png, png_bytep out, std::size_t count) {
  auto& reading = *static_cast<Reading*>(png_get_io_ptr(png));
  if (count > reading.data.size() - reading.position) {
    reading.failure = NoImage::truncated;
    png_error(png, "read beyond end of data");
  }
  std::copy_n(reading.data.begin() + static_cast<std::ptrdiff_t>(reading.position), count, out);
  reading.position += count;
}

// The transformations that give 8-bit red, green, blue and straight alpha,
// set as libpng's simplified reading sets them for that format, so pictures
// look as every program built on it shows them.
void read_as_rgba(png_structp png, png_infop info) {
  png_set_expand(png);
  const png_byte colour_type = png_get_color_type(png, info);
  if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  // Without PNG_DEFAULT_sRGB here, 16-bit files lacking a gAMA or sRGB chunk
  // are taken as linear light and come out far too bright; every other tool
  // reads them as sRGB like their 8-bit siblings.
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  const bool alpha =
      (colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (!alpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  // The image data are all that is read from here on; of the chunks that may
  // still come, only those that change colours are handled.
  static constexpr png_byte colour_chunks[] = {'b', 'K', 'G', 'D', 0, 'c', 'H', 'R', 'M', 0,
                                               'g', 'A', 'M', 'A', 0, 'i', 'C', 'C', 'P', 0,
                                               's', 'B', 'I', 'T', 0, 's', 'R', 'G', 'B', 0};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, colour_chunks,
                              sizeof colour_chunks / 5);
}

// Every libpng error lands back here through longjmp, so this function holds
// no object with a destructor: all state lives in the Reading.
Decoded decode_rows(Reading& r, RowSink& sink) {
  if (setjmp(png_jmpbuf(r.png))) return r.failure.value_or(NoImage::corrupt);
  png_set_benign_errors(r.png, 1);
  png_set_read_fn(r.png, &r, read_from_data);
  png_read_info(r.png, r.info);
  read_as_rgba(r.png, r.info);
  const int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);

  const png_uint_32 width = png_get_image_width(r.png, r.info);
  const png_uint_32 height = png_get_image_height(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != std::size_t{width} * 4) return NoImage::unsupported;
  const Decoded begun = begin_rows(sink, width, height, false);
  if (!begun) return begun;
  const std::size_t stride = std::size_t{width} * 4;
  if (passes == 1) {
    r.rows.resize(stride);
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(r.png, r.rows.data(), nullptr);
      sink.row(r.rows);
    }
    return Decoded::whole();
  }
  // Each pass of an interlaced file adds pixels all over the picture, so it
  // is read whole, within the pixel cap.
  r.rows.resize(stride * height);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(r.png, r.rows.data() + y * stride, nullptr);
  }
  for (png_uint_32 y = 0; y < height; ++y) sink.row(std::span(r.rows).subspan(y * stride, stride));
  return Decoded::whole();
}

std::uint32_t big_endian_u32(Bytes bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// libpng allocates a chunk's buffer from the length the chunk claims before
// it reads it, so a few hundred bytes could ask for gigabytes. Every chunk up
// to IEND must lie inside the data before libpng sees any of it; a chunk that
// runs past the end, or data that end before IEND, are a file cut short.
bool chunks_fit(Bytes data) {
  constexpr std::size_t signature = 8, empty_chunk = 12;  // length, type, CRC
  std::size_t position = signature;
  while (data.size() - position >= empty_chunk) {
    const std::uint32_t length = big_endian_u32(data.subspan(position, 4));
    if (length > data.size() - position - empty_chunk) return false;
    const Bytes type = data.subspan(position + 4, 4);
    position += empty_chunk + length;
    if (std::equal(type.begin(), type.end(), "IEND")) return true;
  }
  return false;
}

}  // namespace

Decoded decode_png(Bytes data, RowSink& sink) {
  if (data.size() < 8 || !chunks_fit(data)) return NoImage::truncated;
  Reading reading;
  reading.data = data;
  reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, abandon, ignore);
  if (!reading.png) return NoImage::too_large;
  reading.info = png_create_info_struct(reading.png);
  if (!reading.info) return NoImage::too_large;
  return decode_rows(reading, sink);
}

}  // namespace quemira::picture::decode
