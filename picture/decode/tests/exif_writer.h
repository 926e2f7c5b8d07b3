#pragma once

// Hand-made EXIF blocks, and JPEG and PNG files carrying them.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quemira::picture::decode::exif_writer {

enum class ByteOrder { little, big };

inline constexpr std::uint16_t orientation_tag = 0x0112;
inline constexpr std::uint16_t short_type = 3;
inline constexpr std::uint16_t long_type = 4;

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint32_t value;  // a SHORT goes in the first two bytes of the field
};

class Writer {
 public:
  explicit Writer(ByteOrder order) : big_endian_(order == ByteOrder::big) {}
  void u16(std::uint16_t value) {
    if (big_endian_) {
      bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
      bytes_.push_back(static_cast<std::uint8_t>(value));
    } else {
      bytes_.push_back(static_cast<std::uint8_t>(value));
      bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(big_endian_ ? value >> 16 : value));
    u16(static_cast<std::uint16_t>(big_endian_ ? value : value >> 16));
  }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  bool big_endian_;
  std::vector<std::uint8_t> bytes_;
};

// TIFF data: the header pointing at directory_offset, then one directory of
// the entries at offset 8 and an empty link to the next directory.
inline std::vector<std::uint8_t> tiff(ByteOrder order, const std::vector<Entry>& entries,
                                      std::uint32_t directory_offset = 8) {
  Writer writer(order);
  writer.bytes() = order == ByteOrder::big ? std::vector<std::uint8_t>{'M', 'M'}
                                           : std::vector<std::uint8_t>{'I', 'I'};
  writer.u16(42);
  writer.u32(directory_offset);
  writer.u16(static_cast<std::uint16_t>(entries.size()));
  for (const Entry& entry : entries) {
    writer.u16(entry.tag);
    writer.u16(entry.type);
    writer.u32(entry.count);
    if (entry.type == short_type) {
      writer.u16(static_cast<std::uint16_t>(entry.value));
      writer.u16(0);
    } else {
      writer.u32(entry.value);
    }
  }
  writer.u32(0);
  return writer.bytes();
}

// TIFF data whose first directory holds a few other tags around the
// orientation, the way cameras write it.
inline std::vector<std::uint8_t> tiff_with_orientation(ByteOrder order, std::uint16_t orientation) {
  return tiff(order, {{0x010F, 2, 4, 0x41424300},  // Make, "ABC" in place
                      {orientation_tag, short_type, 1, orientation},
                      {0x011A, 5, 1, 200}});  // XResolution, pointing nowhere useful
}

// A JPEG segment: marker, big-endian length, contents. (Sized up front and
// filled by copying: appending makes GCC 12 warn falsely about bounds.)
inline std::vector<std::uint8_t> jpeg_segment(std::uint8_t marker,
                                              const std::vector<std::uint8_t>& contents) {
  const std::size_t length = contents.size() + 2;
  std::vector<std::uint8_t> segment(2 + length);
  segment[0] = 0xFF;
  segment[1] = marker;
  segment[2] = static_cast<std::uint8_t>(length >> 8);
  segment[3] = static_cast<std::uint8_t>(length);
  std::copy(contents.begin(), contents.end(), segment.begin() + 4);
  return segment;
}

inline std::vector<std::uint8_t> exif_segment(const std::vector<std::uint8_t>& tiff) {
  std::vector<std::uint8_t> contents{'E', 'x', 'i', 'f', 0, 0};
  contents.insert(contents.end(), tiff.begin(), tiff.end());
  return jpeg_segment(0xE1, contents);
}

// The JPEG with the segment put after its JFIF segment (or its SOI when it
// has none).
inline std::vector<std::uint8_t> with_segment(std::vector<std::uint8_t> jpeg,
                                              const std::vector<std::uint8_t>& segment) {
  std::size_t at = 2;
  if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + (jpeg[4] << 8 | jpeg[5]);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), segment.begin(), segment.end());
  return jpeg;
}

// A PNG chunk: big-endian length, type, data, CRC of type and data.
inline std::vector<std::uint8_t> png_chunk(const std::string& type,
                                           const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk(12 + data.size());
  const auto put_u32 = [&chunk](std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
      chunk[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  put_u32(0, static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  put_u32(8 + data.size(), static_cast<std::uint32_t>(
                               crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()))));
  return chunk;
}

// The PNG with the chunk put right after its IHDR chunk.
inline std::vector<std::uint8_t> with_chunk(std::vector<std::uint8_t> png,
                                            const std::vector<std::uint8_t>& chunk) {
  constexpr std::ptrdiff_t after_header = 8 + 8 + 13 + 4;
  png.insert(png.begin() + after_header, chunk.begin(), chunk.end());
  return png;
}

}  // namespace quemira::picture::decode::exif_writer
