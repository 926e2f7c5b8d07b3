/*
 * Gives each NoImage reason as the short words the picture tool prints; a value outside the enum
 * reads as corrupt.
 */
#include "picture/no_image.h"

namespace quemira::picture {

std::string_view describe(NoImage reason) {
  switch (reason) {
    case NoImage::truncated:
      return "truncated";
    case NoImage::too_large:
      return "too large";
    case NoImage::corrupt:
      return "corrupt";
    case NoImage::unsupported:
      return "unsupported";
  }
  return "corrupt";
}

}  // namespace quemira::picture
