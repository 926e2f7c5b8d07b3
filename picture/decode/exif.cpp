#include "picture/decode/exif.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "picture/decode/byte_reader.h"

namespace quemira::picture::decode {

namespace {

constexpr Orientation as_stored = Orientation::as_stored;

// TIFF data may be in either byte order; ByteReader reads little-endian, so
// big-endian values are put together from single bytes.
class TiffReader {
 public:
  TiffReader(Bytes tiff, std::size_t position, bool big_endian)
      : reader_(tiff, position), big_endian_(big_endian) {}

  std::uint16_t u16() {
    const std::uint16_t first = reader_.u8();
    const std::uint16_t second = reader_.u8();
    return static_cast<std::uint16_t>(big_endian_ ? first << 8 | second : second << 8 | first);
  }
  std::uint32_t u32() {
    const std::uint32_t first = u16();
    const std::uint32_t second = u16();
    return big_endian_ ? first << 16 | second : second << 16 | first;
  }

  void skip(std::size_t count) { reader_.skip(count); }
  std::size_t remaining() const { return reader_.remaining(); }
  bool failed() const { return reader_.failed(); }

 private:
  ByteReader reader_;
  bool big_endian_;
};

// The orientation tag of the first image directory (IFD0) of TIFF data: a
// header naming the byte order, then directories of twelve-byte entries.
Orientation tiff_orientation(Bytes tiff) {
  constexpr std::array<std::uint8_t, 4> little_endian{'I', 'I', 42, 0};
  constexpr std::array<std::uint8_t, 4> big_endian{'M', 'M', 0, 42};
  constexpr std::uint16_t orientation_tag = 0x0112;
  constexpr std::uint16_t short_type = 3;
  constexpr std::size_t entry_size = 12;

  if (tiff.size() < 8) return as_stored;
  const Bytes order = tiff.first(4);
  const bool is_big_endian = std::ranges::equal(order, big_endian);
  if (!is_big_endian && !std::ranges::equal(order, little_endian)) return as_stored;

  TiffReader header(tiff, 4, is_big_endian);
  const std::uint32_t directory_offset = header.u32();
  if (directory_offset < 8 || directory_offset >= tiff.size()) return as_stored;

  TiffReader directory(tiff, directory_offset, is_big_endian);
  const std::uint16_t entry_count = directory.u16();
  // A directory that claims more entries than the data holds is damaged, and
  // this check also bounds the walk below by the data's size.
  if (directory.failed() || std::size_t{entry_count} * entry_size > directory.remaining())
    return as_stored;
  for (std::uint16_t i = 0; i < entry_count; ++i) {
    const std::uint16_t tag = directory.u16();
    const std::uint16_t type = directory.u16();
    const std::uint32_t count = directory.u32();
    if (tag != orientation_tag) {
      directory.skip(4);
      continue;
    }
    // A single SHORT sits at the start of the four-byte value field.
    if (type != short_type || count != 1) return as_stored;
    const std::uint16_t orientation = directory.u16();
    return orientation >= 1 && orientation <= 8 ? static_cast<Orientation>(orientation) : as_stored;
  }
  return as_stored;
}

std::uint16_t big_endian_u16(ByteReader& reader) {
  const std::uint16_t high = reader.u8();
  return static_cast<std::uint16_t>(high << 8 | reader.u8());
}

std::uint32_t big_endian_u32(ByteReader& reader) {
  const std::uint32_t high = big_endian_u16(reader);
  return high << 16 | big_endian_u16(reader);
}

// EXIF sits in an APP1 segment that opens with "Exif\0\0", among the segments
// before the first scan; only those are walked, never the compressed data.
Orientation jpeg_orientation(Bytes jpeg) {
  constexpr std::uint8_t app1 = 0xE1;
  constexpr std::uint8_t start_of_scan = 0xDA;
  constexpr std::uint8_t end_of_image = 0xD9;
  constexpr std::array<std::uint8_t, 6> exif_name{'E', 'x', 'i', 'f', 0, 0};

  ByteReader reader(jpeg);
  if (reader.u8() != 0xFF || reader.u8() != 0xD8) return as_stored;
  // Every pass consumes at least one byte, so the walk ends with the data.
  while (!reader.failed()) {
    if (reader.u8() != 0xFF) return as_stored;
    std::uint8_t marker = reader.u8();
    while (marker == 0xFF && !reader.failed()) marker = reader.u8();  // fill bytes
    if (reader.failed() || marker == start_of_scan || marker == end_of_image) return as_stored;
    // TEM and the restart markers stand alone, without a length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    const std::uint16_t length = big_endian_u16(reader);
    if (length < 2) return as_stored;
    const Bytes segment = reader.bytes(length - 2u);
    if (reader.failed()) return as_stored;
    if (marker == app1 && segment.size() >= exif_name.size() &&
        std::ranges::equal(segment.first(exif_name.size()), exif_name))
      return tiff_orientation(segment.subspan(exif_name.size()));
  }
  return as_stored;
}

// PNG keeps bare TIFF data in an eXIf chunk, which counts only before the
// image data. Its CRC is checked: a damaged chunk is ignored, as libpng does
// with any damaged ancillary chunk.
Orientation png_orientation(Bytes png) {
  constexpr std::size_t signature_size = 8;
  constexpr std::uint32_t max_chunk_length = 0x7FFFFFFF;
  constexpr std::array<std::uint8_t, 4> exif_type{'e', 'X', 'I', 'f'};
  constexpr std::array<std::uint8_t, 4> image_data_type{'I', 'D', 'A', 'T'};

  ByteReader reader(png, signature_size);
  // Every chunk takes at least twelve bytes, so the walk ends with the data.
  while (!reader.failed()) {
    const std::uint32_t length = big_endian_u32(reader);
    const Bytes type = reader.bytes(4);
    if (reader.failed() || length > max_chunk_length) return as_stored;
    if (std::ranges::equal(type, image_data_type)) return as_stored;
    const Bytes chunk_data = reader.bytes(length);
    const std::uint32_t crc = big_endian_u32(reader);
    if (reader.failed()) return as_stored;
    if (!std::ranges::equal(type, exif_type)) continue;
    if (chunk_data.size() < 8) return as_stored;  // too short for a TIFF header
    uLong expected = crc32(0, type.data(), 4);
    expected = crc32(expected, chunk_data.data(), static_cast<uInt>(chunk_data.size()));
    return expected == crc ? tiff_orientation(chunk_data) : as_stored;
  }
  return as_stored;
}

}  // namespace

Orientation exif_orientation(Format format, Bytes data) {
  switch (format) {
    case Format::jpeg:
      return jpeg_orientation(data);
    case Format::png:
      return png_orientation(data);
    default:
      return as_stored;
  }
}

}  // namespace quemira::picture::decode
