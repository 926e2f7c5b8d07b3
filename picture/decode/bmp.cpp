#include <algorithm>

#include "picture/decode/dib.h"

namespace quemira::picture::decode {
namespace {

void make_black(std::span<std::uint8_t> rgba) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
    rgba[i + 3] = 255;
  }
}

// Run-length encoded rows (RLE8 and RLE4), handed over a row at a time: every
// code writes within the bitmap or not at all, and pixels that no code
// reaches are opaque black. The codes must reach the last row or an
// end-of-bitmap code; codes that run out before are a picture cut short.
class RleRows {
 public:
  RleRows(const dib::Header& header, const std::vector<dib::Colour>& palette, RowSink& sink)
      : header_(header),
        palette_(palette),
        sink_(sink),
        row_(static_cast<std::size_t>(header.width) * 4) {
    make_black(row_);
  }

  bool decode(Bytes codes) {
    ByteReader reader(codes);
    while (stored_row_ < header_.height) {
      const std::uint8_t count = reader.u8();
      const std::uint8_t value = reader.u8();
      if (reader.failed()) return false;
      if (count > 0) {
        // A run: one index, or in RLE4 two indices taking turns; the part
        // past the line end is dropped.
        const int nibbles[2] = {value >> 4, value & 0x0F};
        for (int i = 0; i < count; ++i, ++x_)
          put(header_.compression == dib::rle8 ? value : nibbles[i % 2]);
        continue;
      }
      switch (value) {
        case 0:  // end of line
          next_rows(1);
          x_ = 0;
          break;
        case 1:  // end of bitmap
          next_rows(header_.height - stored_row_);
          return true;
        case 2: {  // delta: move right and up (down the stored rows)
          const std::uint8_t right = reader.u8();
          const std::uint8_t up = reader.u8();
          if (reader.failed()) return false;
          x_ += right;
          next_rows(up);
          break;
        }
        default:  // absolute run of `value` indices, padded to an even byte count
          if (!absolute(reader, value)) return false;
      }
    }
    return true;
  }

 private:
  bool absolute(ByteReader& reader, int count) {
    const std::size_t byte_count =
        header_.compression == dib::rle8 ? count : (static_cast<std::size_t>(count) + 1) / 2;
    const auto indices = reader.bytes(byte_count + byte_count % 2);
    if (reader.failed()) return false;
    for (int i = 0; i < count; ++i, ++x_) {
      const std::size_t byte = header_.compression == dib::rle8 ? i : i / 2;
      put(header_.compression == dib::rle8 ? indices[byte]
                                           : (i % 2 ? indices[byte] & 0x0F : indices[byte] >> 4));
    }
    return true;
  }

  void put(std::size_t index) {
    if (x_ >= header_.width) return;
    const dib::Colour colour = dib::palette_colour(palette_, index);
    std::uint8_t* pixel = row_.data() + x_ * 4;
    std::copy(colour.begin(), colour.end(), pixel);
    pixel[3] = 255;
    drawn_from_ = std::min(drawn_from_, x_);
    drawn_to_ = std::max(drawn_to_, x_ + 1);
  }

  // Hands over the row being drawn and then blank ones, `count` rows in all,
  // and starts a new blank row; a move past the last row ends the picture.
  void next_rows(std::int64_t count) {
    count = std::min(count, header_.height - stored_row_);
    if (count == 0) return;
    if (drawn_from_ < drawn_to_) {
      const auto drawn =
          std::span(row_).subspan(static_cast<std::size_t>(drawn_from_) * 4,
                                  static_cast<std::size_t>(drawn_to_ - drawn_from_) * 4);
      sink_.row_on_black(drawn_from_, drawn);
      // Only the drawn pixels need clearing, so a wide picture's blank rows
      // cost nothing.
      make_black(drawn);
      drawn_from_ = header_.width;
      drawn_to_ = 0;
    } else {
      sink_.black_rows(1);
    }
    sink_.black_rows(count - 1);
    stored_row_ += count;
  }

  const dib::Header& header_;
  const std::vector<dib::Colour>& palette_;
  RowSink& sink_;
  std::vector<std::uint8_t> row_;
  std::int64_t drawn_from_ = header_.width, drawn_to_ = 0;
  std::int64_t x_ = 0;
  std::int64_t stored_row_ = 0;
};

}  // namespace

Decoded decode_bmp(Bytes data, RowSink& sink) {
  ByteReader reader(data);
  if (reader.u8() != 'B' || reader.u8() != 'M') return NoImage::unsupported;
  reader.skip(8);  // file size, reserved
  const std::uint32_t pixel_offset = reader.u32();
  auto header = dib::read_header(reader);
  if (!header) return header.reason();
  // A BMP is an opaque colour image: the fourth byte of a 32-bit pixel is
  // not transparency here.
  header->masks[3] = 0;

  // NOTE: some writers leave the pixel offset at zero or pointing into the
  // headers; the pixels then follow the palette.
  const std::size_t palette_start = reader.position();
  const std::uint64_t pixel_start =
      pixel_offset >= palette_start
          ? pixel_offset
          : palette_start + header->palette_entries * header->palette_entry_size;
  if (pixel_start > data.size()) return NoImage::truncated;
  const auto palette = dib::read_palette(reader, *header, pixel_start - palette_start);
  if (!palette) return NoImage::truncated;
  const Bytes pixels = data.subspan(pixel_start);

  if (header->compression != dib::rle8 && header->compression != dib::rle4)
    return dib::decode_uncompressed(*header, *palette, pixels, sink);
  const Decoded begun = begin_rows(sink, header->width, header->height, !header->top_down);
  if (!begun) return begun;
  if (!RleRows(*header, *palette, sink).decode(pixels)) return NoImage::truncated;
  return Decoded::whole();
}

}  // namespace quemira::picture::decode
