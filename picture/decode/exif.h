#pragma once

#include "picture/decode/decoders.h"
#include "picture/orientation.h"

namespace quemira::picture::decode {

// The EXIF orientation of a JPEG or PNG picture. Every other format, a
// picture without EXIF data, EXIF data that cannot be read and a tag value
// outside EXIF's numbering give Orientation::as_stored.
Orientation exif_orientation(Format format, Bytes data);

}  // namespace quemira::picture::decode
