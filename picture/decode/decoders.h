#pragma once

#include <cstdint>
#include <span>

#include "picture/decode/row_sink.h"

// Every decoder is a pure function from bytes to rows of pixels handed to a
// sink: no globals, no output. It says whether the picture came whole, or why
// the bytes give no image: data that end before the picture does, a picture
// too large to hold, data it cannot read, or a variant it does not read. The
// rows it gave before failing are to be thrown away.
namespace quemira::picture::decode {

using Bytes = std::span<const std::uint8_t>;

enum class Format { none, bmp, jpeg, png, icon, cursor, gif, pcx };

// The format from the first eight bytes alone; data shorter than eight bytes
// is never an image.
Format recognise(Bytes data);

Decoded decode_bmp(Bytes data, RowSink& sink);
// Icons and cursors share one layout; the entry shown is chosen by the
// directory rule, and its mask becomes alpha.
Decoded decode_icon(Bytes data, RowSink& sink);
Decoded decode_pcx(Bytes data, RowSink& sink);
Decoded decode_png(Bytes data, RowSink& sink);
// Decodes at the smallest scale that still covers at least the wanted size
// (the full size when the image is smaller), since only that much is shown.
Decoded decode_jpeg(Bytes data, int wanted_width, int wanted_height, RowSink& sink);

}  // namespace quemira::picture::decode
