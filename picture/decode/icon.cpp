#include <algorithm>

#include "picture/decode/dib.h"

namespace quemira::picture::decode {
namespace {

constexpr std::uint16_t icon_type = 1;
constexpr std::uint16_t cursor_type = 2;

struct DirectoryEntry {
  std::uint8_t width = 0;
  std::uint8_t colour_count = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
};

bool preferred(const DirectoryEntry& entry) {
  return entry.width == 32 && entry.colour_count >= 16;
}

// The entry shown: the first 32-pixel-wide image of 16 to 255 colours, else
// the last one listed. Nothing when the directory is cut short.
std::optional<DirectoryEntry> choose_entry(ByteReader& reader, std::uint16_t count) {
  std::optional<DirectoryEntry> first_preferred, last;
  for (std::uint16_t i = 0; i < count; ++i) {
    DirectoryEntry entry;
    entry.width = reader.u8();
    reader.u8();  // height
    entry.colour_count = reader.u8();
    reader.skip(5);  // reserved; planes or hot spot x; bit count or hot spot y
    entry.size = reader.u32();
    entry.offset = reader.u32();
    if (reader.failed()) return std::nullopt;
    if (!first_preferred && preferred(entry)) first_preferred = entry;
    last = entry;
  }
  return first_preferred ? first_preferred : last;
}

bool has_png_signature(Bytes image) {
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G'};
  return image.size() >= 4 && std::equal(signature, signature + 4, image.begin());
}

// A DIB entry: the colour image, then a 1-bit mask of the same size whose set
// bits are transparent; the header's height counts both.
Decoded decode_dib_entry(Bytes image, RowSink& sink) {
  ByteReader reader(image);
  auto header = dib::read_header(reader);
  if (!header) return header.reason();
  if (header->compression == dib::rle8 || header->compression == dib::rle4)
    return NoImage::unsupported;
  header->height /= 2;
  if (header->height == 0) return NoImage::corrupt;
  const auto palette = dib::read_palette(reader, *header, reader.remaining());
  if (!palette) return NoImage::truncated;
  const auto colours = dib::stored_pixels(*header, image.subspan(reader.position()));
  if (!colours) return colours.reason();
  const std::uint64_t mask_stride = dib::row_stride(header->width, 1);
  const Bytes mask = image.subspan(reader.position() + colours->size());
  if (mask_stride * static_cast<std::uint64_t>(header->height) > mask.size())
    return NoImage::truncated;
  const Decoded begun = begin_rows(sink, header->width, header->height, !header->top_down);
  if (!begun) return begun;

  const dib::RowUnpacker unpacker(*header, *palette);
  const auto stride = static_cast<std::size_t>(dib::row_stride(header->width, header->bits));
  const auto width = static_cast<std::size_t>(header->width);
  std::vector<std::uint8_t> row(width * 4);
  // Images with an alpha channel carry their transparency there, but some
  // writers leave it all zero and rely on the mask alone.
  bool alpha_in_use = false;
  if (header->masks[3] != 0) {
    for (std::size_t offset = 0; offset < colours->size() && !alpha_in_use; offset += stride) {
      unpacker.unpack(colours->subspan(offset, stride), row.data());
      for (std::size_t x = 0; x < width && !alpha_in_use; ++x) alpha_in_use = row[x * 4 + 3] != 0;
    }
  }
  for (std::int64_t stored_row = 0; stored_row < header->height; ++stored_row) {
    unpacker.unpack(colours->subspan(static_cast<std::size_t>(stored_row) * stride, stride),
                    row.data());
    if (!alpha_in_use) {
      const auto bits =
          mask.subspan(static_cast<std::size_t>(stored_row * mask_stride), mask_stride);
      for (std::size_t x = 0; x < width; ++x)
        row[x * 4 + 3] = (bits[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    }
    sink.row(row);
  }
  return Decoded::whole();
}

}  // namespace

Decoded decode_icon(Bytes data, RowSink& sink) {
  ByteReader reader(data);
  const std::uint16_t reserved = reader.u16();
  const std::uint16_t type = reader.u16();
  const std::uint16_t count = reader.u16();
  if (reader.failed()) return NoImage::truncated;
  if (reserved != 0 || (type != icon_type && type != cursor_type)) return NoImage::unsupported;
  if (count == 0) return NoImage::corrupt;
  const auto entry = choose_entry(reader, count);
  if (!entry || entry->offset > data.size() || entry->size > data.size() - entry->offset)
    return NoImage::truncated;
  const Bytes image = data.subspan(entry->offset, entry->size);
  return has_png_signature(image) ? decode_png(image, sink) : decode_dib_entry(image, sink);
}

}  // namespace quemira::picture::decode
