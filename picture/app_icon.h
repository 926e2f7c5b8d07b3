#pragma once

#include <cstdint>
#include <vector>

namespace quemira::picture {

// The program's icon drawn at a size: a blue tile holding a two-by-two board
// of little pictures, the last one picked out in gold. RGBA, rows top down.
std::vector<std::uint8_t> app_icon_pixels(int size);

}  // namespace quemira::picture
