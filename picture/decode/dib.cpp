/*
 * Reads the DIB header, palette and uncompressed rows that decode_bmp builds on. read_header turns
 * each header variant into one Header, with a positive height plus top_down, a palette size and
 * default channel masks, and leaves the reader where the palette begins; read_palette then reads
 * only what the header and the available bytes allow. decode_uncompressed checks the stored size
 * before starting the sink, then hands 24-bit rows over as BGR and unpacks every other depth into
 * RGBA through RowUnpacker.
 */
#include "picture/decode/dib.h"

#include <algorithm>
#include <bit>

namespace quemira::picture::decode::dib {
namespace {

constexpr std::uint32_t core_header_size = 12;
constexpr std::uint32_t info_header_size = 40;
// OS/2's second header: the 40-byte layout plus fields of its own, and a
// compression numbering that differs from 3 onwards.
constexpr std::uint32_t os2_header_size = 64;

bool known_header_size(std::uint32_t size) {
  return size == core_header_size || size == info_header_size || size == 52 || size == 56 ||
         size == os2_header_size || size == 108 || size == 124;
}

// Any other pairing, including compression values past bitfields, counts as unsupported rather
// than corrupt.
bool readable(int bits, std::uint32_t compression) {
  switch (compression) {
    case rgb:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case rle8:
      return bits == 8;
    case rle4:
      return bits == 4;
    case bitfields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// One colour channel of a 16- or 32-bit pixel, found by its mask.
class Channel {
 public:
  // shift_ is the lowest set bit and width_ the span up to the highest: mask 0x03E0 gives shift 5,
  // width 5.
  explicit Channel(std::uint32_t mask)
      : mask_(mask),
        shift_(mask ? std::countr_zero(mask) : 0),
        width_(mask ? std::bit_width(mask >> shift_) : 0) {}

  // The channel widened or narrowed to 8 bits. A narrow channel repeats its
  // bits downwards, so its largest value becomes 255 (5-bit 31 gives 255).
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (width_ == 0) return 0;
    const std::uint32_t value = (pixel & mask_) >> shift_;
    // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 255.
    if (width_ >= 8) return static_cast<std::uint8_t>(value >> (width_ - 8));
    std::uint32_t widened = value << (8 - width_);
    // For 5-bit 31: 31 << 3 is 248, and 248 | 7 is 255; a 1-bit 1 likewise fills all 8 bits.
    for (int filled = width_; filled < 8; filled += width_) widened |= widened >> width_;
    return static_cast<std::uint8_t>(widened);
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int width_;
};

}  // namespace

OrNoImage<Header> read_header(ByteReader& reader) {
  const std::size_t start = reader.position();
  // The size counts its own four bytes, so header_end is measured from before it.
  const std::uint32_t size = reader.u32();
  if (reader.failed()) return NoImage::truncated;
  if (!known_header_size(size)) return NoImage::unsupported;
  Header header;
  // Core headers hold unsigned 16-bit sizes, so they are always stored bottom up, and their
  // palette entries are 3 bytes.
  if (size == core_header_size) {
    header.width = reader.u16();
    header.height = reader.u16();
    reader.u16();  // planes
    header.bits = reader.u16();
    header.palette_entry_size = 3;
    if (header.bits == 16 || header.bits == 32) return NoImage::unsupported;
  } else {
    header.width = reader.i32();
    header.height = reader.i32();
    reader.u16();  // planes
    header.bits = reader.u16();
    header.compression = reader.u32();
    reader.skip(12);  // image size, resolution
    const std::uint32_t colours_used = reader.u32();
    reader.u32();  // important colours
    header.palette_entries = colours_used;
    if (size == os2_header_size && header.compression > rle4) return NoImage::unsupported;
    if (size == info_header_size && header.compression == bitfields) {
      // These masks follow the 40 header bytes, so the reader ends past header_end and the skip
      // below is not taken.
      for (int i = 0; i < 3; ++i) header.masks[i] = reader.u32();
    } else if (size != os2_header_size && size > info_header_size) {
      // Headers of 52 bytes and more, other than OS/2's, hold the masks within themselves; those
      // above 52 add an alpha mask.
      for (int i = 0; i < 3; ++i) header.masks[i] = reader.u32();
      if (size > 52) header.masks[3] = reader.u32();
    }
  }
  const std::size_t header_end = start + size;
  // Passes over fields of longer headers that are not read, so the reader stands at the palette.
  if (reader.position() < header_end) reader.skip(header_end - reader.position());
  if (reader.failed()) return NoImage::truncated;

  if (!readable(header.bits, header.compression)) return NoImage::unsupported;
  if (header.width <= 0 || header.height == 0) return NoImage::corrupt;
  if (header.height < 0) {
    header.top_down = true;
    header.height = -header.height;
  }
  // A count of 0 means the full 2^bits, and core headers always take it: 4 bits give 16 entries.
  if (header.bits <= 8 && (header.palette_entries == 0 || size == core_header_size))
    header.palette_entries = std::uint64_t{1} << header.bits;
  // Uncompressed 16-bit pixels default to 5-5-5 and 32-bit to 8 bits per channel with the top byte
  // as alpha.
  if (header.compression == rgb && header.bits == 16) header.masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (header.compression == rgb && header.bits == 32)
    header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  return header;
}

// Entries are stored blue first and come out as RGB; a palette cut short by the available bytes is
// shortened rather than failing, so with 4-byte entries, colours_used 1000 and 600 bytes
// available, 150 entries are read.
std::optional<std::vector<Colour>> read_palette(ByteReader& reader, const Header& header,
                                                std::size_t available) {
  // No index of an 8-bit pixel reaches past 256 entries.
  const std::uint64_t entries = std::min<std::uint64_t>(
      {header.bits <= 8 ? header.palette_entries : 0, 256, available / header.palette_entry_size});
  std::vector<Colour> palette;
  palette.reserve(entries);
  for (std::uint64_t i = 0; i < entries; ++i) {
    const auto entry = reader.bytes(header.palette_entry_size);
    if (reader.failed()) return std::nullopt;
    palette.push_back({entry[2], entry[1], entry[0]});
  }
  return palette;
}

// Channel is local to this file, so RowUnpacker reaches its four channels through a pointer to
// this struct.
struct RowUnpacker::Channels {
  Channel red, green, blue, alpha;
};

RowUnpacker::RowUnpacker(const Header& header, const std::vector<Colour>& palette)
    : header_(header),
      palette_(palette),
      channels_(std::make_unique<Channels>(
          Channels{Channel(header.masks[0]), Channel(header.masks[1]), Channel(header.masks[2]),
                   Channel(header.masks[3])})) {}

RowUnpacker::~RowUnpacker() = default;

void RowUnpacker::unpack(Bytes row, std::uint8_t* out) const {
  const bool has_alpha = header_.masks[3] != 0;
  const auto width = static_cast<std::size_t>(header_.width);
  if (header_.bits <= 8) {
    for (std::size_t x = 0; x < width; ++x, out += 4) {
      // Indexed pixels are packed from the high bits down: at 4 bits, x = 3 is bit 12, byte 1,
      // shift 0, the low nibble.
      const std::size_t bit = x * static_cast<std::size_t>(header_.bits);
      const int shift = 8 - header_.bits - static_cast<int>(bit % 8);
      const std::size_t index = (row[bit / 8] >> shift) & ((1u << header_.bits) - 1);
      const Colour colour = palette_colour(palette_, index);
      out[0] = colour[0];
      out[1] = colour[1];
      out[2] = colour[2];
      out[3] = 255;
    }
  } else if (header_.bits == 24) {
    const std::uint8_t* in = row.data();
    for (std::size_t x = 0; x < width; ++x, out += 4, in += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  } else {
    const std::size_t bytes = static_cast<std::size_t>(header_.bits) / 8;
    for (std::size_t x = 0; x < width; ++x, out += 4) {
      std::uint32_t pixel = 0;
      // Assembles the pixel little-endian from 2 or 4 bytes before the masks pick out the
      // channels.
      for (std::size_t i = 0; i < bytes; ++i) pixel |= std::uint32_t{row[x * bytes + i]} << (8 * i);
      out[0] = channels_->red(pixel);
      out[1] = channels_->green(pixel);
      out[2] = channels_->blue(pixel);
      out[3] = has_alpha ? channels_->alpha(pixel) : 255;
    }
  }
}

OrNoImage<Bytes> stored_pixels(const Header& header, Bytes pixels) {
  // The size is checked before the data so that the stride product cannot
  // overflow.
  if (!rgba_size(header.width, header.height)) return NoImage::too_large;
  const std::uint64_t size =
      row_stride(header.width, header.bits) * static_cast<std::uint64_t>(header.height);
  // Bytes beyond the last row are ignored; only a shortfall fails.
  if (size > pixels.size()) return NoImage::truncated;
  return pixels.first(static_cast<std::size_t>(size));
}

Decoded decode_uncompressed(const Header& header, const std::vector<Colour>& palette, Bytes pixels,
                            RowSink& sink) {
  const auto stored = stored_pixels(header, pixels);
  if (!stored) return stored.reason();
  // The sink is told the rows come bottom up unless top_down is set, and receives them in stored
  // order.
  const Decoded begun = begin_rows(sink, header.width, header.height, !header.top_down);
  if (!begun) return begun;
  const auto stride = static_cast<std::size_t>(row_stride(header.width, header.bits));
  if (header.bits == 24) {
    // Each row passes only width * 3 bytes, leaving out the padding up to the stride.
    for (std::size_t offset = 0; offset < stored->size(); offset += stride)
      sink.bgr_row(stored->subspan(offset, static_cast<std::size_t>(header.width) * 3));
    return Decoded::whole();
  }
  const RowUnpacker unpacker(header, palette);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(header.width) * 4);
  for (std::size_t offset = 0; offset < stored->size(); offset += stride) {
    unpacker.unpack(stored->subspan(offset, stride), row.data());
    sink.row(row);
  }
  return Decoded::whole();
}

}  // namespace quemira::picture::decode::dib
