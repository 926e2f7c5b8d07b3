#pragma once

#include "picture/decode/decoders.h"

namespace quemira::picture::decode {

// The EXIF orientation of a JPEG or PNG picture: 1 shows the pixels as
// stored; 2 to 8 are the mirrors and quarter turns the camera asks for, in the
// numbering of the EXIF standard (3 is a half turn, 6 a quarter turn clockwise,
// 8 a quarter turn anticlockwise, 5 and 7 the diagonal mirrors). Every other
// format, a picture without EXIF data, and EXIF data that cannot be read give 1.
int exif_orientation(Format format, Bytes data);

}  // namespace quemira::picture::decode
