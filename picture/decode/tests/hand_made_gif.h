#pragma once

// GIF files written block by block, for decoder and animation tests.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/decode/tests/byte_writer.h"

namespace quemira::picture::decode {

using GifColour = std::array<std::uint8_t, 3>;

// Image data uses a code size of 2, so pixel values run from 0 to 3, and a
// clear code before every pair of pixels keeps every code a plain pixel value
// three bits wide.
class HandMadeGif {
 public:
  HandMadeGif(int width, int height, const std::vector<GifColour>& global_colours = {}) {
    for (char c : std::string("GIF89a")) file_.u8(c);
    file_.u16(width).u16(height);
    file_.u8(global_colours.empty() ? 0x00 : 0xF0 | size_bits(global_colours)).u8(0).u8(0);
    colours(global_colours);
  }

  HandMadeGif& control(int delay, int disposal, int transparent = -1) {
    file_.u8(0x21).u8(0xF9).u8(4).u8(disposal << 2 | (transparent >= 0 ? 1 : 0));
    file_.u16(delay).u8(transparent >= 0 ? transparent : 0).u8(0);
    return *this;
  }

  HandMadeGif& extension(std::uint8_t label, const std::string& data) {
    file_.u8(0x21).u8(label).u8(static_cast<std::uint8_t>(data.size()));
    for (char c : data) file_.u8(c);
    file_.u8(0);
    return *this;
  }

  HandMadeGif& image(int left, int top, int width, int height,
                     const std::vector<std::uint8_t>& pixels,
                     const std::vector<GifColour>& local_colours = {}) {
    file_.u8(0x2C).u16(left).u16(top).u16(width).u16(height);
    file_.u8(local_colours.empty() ? 0x00 : 0x80 | size_bits(local_colours));
    colours(local_colours);
    file_.u8(2);
    std::vector<std::uint8_t> codes;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (i % 2 == 0) codes.push_back(4);  // clear
      codes.push_back(pixels[i]);
    }
    codes.push_back(5);  // end of information
    std::vector<std::uint8_t> packed((codes.size() * 3 + 7) / 8);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      for (int bit = 0; bit < 3; ++bit) {
        const std::size_t at = i * 3 + bit;
        if ((codes[i] >> bit) & 1) packed[at / 8] |= 1 << (at % 8);
      }
    }
    for (std::size_t i = 0; i < packed.size(); i += 255) {
      const std::size_t count = std::min<std::size_t>(255, packed.size() - i);
      file_.u8(static_cast<std::uint8_t>(count));
      file_.bytes(std::vector<std::uint8_t>(packed.begin() + i, packed.begin() + i + count));
    }
    file_.u8(0);
    return *this;
  }

  HandMadeGif& byte(std::uint8_t value) {
    file_.u8(value);
    return *this;
  }
  std::vector<std::uint8_t> trailer() { return byte(0x3B).bytes(); }
  std::vector<std::uint8_t> bytes() const { return file_.result(); }

 private:
  // Colour tables hold 2 to the power (bits + 1) entries.
  static std::uint8_t size_bits(const std::vector<GifColour>& table) {
    std::uint8_t bits = 0;
    while ((2u << bits) < table.size()) ++bits;
    return bits;
  }
  void colours(const std::vector<GifColour>& table) {
    for (const GifColour& colour : table) file_.u8(colour[0]).u8(colour[1]).u8(colour[2]);
  }

  ByteWriter file_;
};

}  // namespace quemira::picture::decode
