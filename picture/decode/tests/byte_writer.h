/*
 * Builds little-endian test byte strings by chaining appends on a ByteWriter, then patches or
 * reads values in place in the finished vector with the free functions.
 */
#pragma once

// Hand-made decoder fixtures, written field by field in little-endian order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quemira::picture::decode {

class ByteWriter {
 public:
  ByteWriter& u8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  // Low byte first: 0x1234 appends 0x34 then 0x12.
  ByteWriter& u16(std::uint16_t value) { return u8(value & 0xFF).u8(value >> 8); }
  // Built from two u16 calls, so 0x11223344 appends 44 33 22 11.
  ByteWriter& u32(std::uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
  ByteWriter& bytes(const std::vector<std::uint8_t>& values) {
    bytes_.insert(bytes_.end(), values.begin(), values.end());
    return *this;
  }
  ByteWriter& zeros(std::size_t count) {
    // Appends count bytes; resize value-initialises the new elements to zero.
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& result() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Overwrites a little-endian value inside existing bytes.
inline void put_u16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  // at() throws std::out_of_range when offset + 1 is past the end, so a patch never grows the
  // vector.
  bytes.at(offset) = value & 0xFF;
  bytes.at(offset + 1) = value >> 8;
}
inline void put_u32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  put_u16(bytes, offset, value & 0xFFFF);
  put_u16(bytes, offset + 2, value >> 16);
}
inline std::uint32_t get_u32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // The top byte is widened to uint32_t before the 24-bit shift, because an int shifted there
  // overflows for bytes of 0x80 and up; the lower three bytes promote to int and fit.
  return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
         std::uint32_t{bytes.at(offset + 3)} << 24;
}

}  // namespace quemira::picture::decode
