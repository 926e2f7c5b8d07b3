#pragma once

#include <array>
#include <cstdint>

#include "core/byte_data.h"

namespace quemira::record {

// Names a picture by its bytes, so that a file moved or renamed is still the
// same picture and a file replaced under its old name is another.
using Digest = std::array<std::uint8_t, 16>;

// XXH3, 128 bits, in its canonical (big-endian) byte order.
Digest picture_digest(const core::ByteData& bytes);

}  // namespace quemira::record
