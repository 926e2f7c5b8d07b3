/*
 * Tests exif_orientation on JPEG and PNG files built by hand with exif_writer. It covers every
 * orientation in both TIFF byte orders, malformed TIFF data, how JPEG segments are walked, which
 * PNG chunks count, files cut at every length, and formats that carry no EXIF. Files are assembled
 * by concatenating byte vectors. A JPEG is SOI, the given segments, then a fixed scan header and
 * end marker. A PNG is signature, IHDR, an optional eXIf chunk, then IDAT and IEND. Each
 * unreadable case is expected to give 1.
 */
#include "picture/decode/exif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture/decode/tests/byte_writer.h"
#include "picture/decode/tests/exif_writer.h"

namespace quemira::picture::decode {
namespace {

using namespace exif_writer;
using Data = std::vector<std::uint8_t>;

Data concatenated(const std::vector<Data>& parts) {
  Data all;
  for (const Data& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Fourteen bytes of contents make an 18-byte segment. In a file from jpeg_with, its length field
// sits at bytes 4 and 5.
const Data jfif_segment = jpeg_segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
// An SOS marker with length 2 and two bytes after it, then the EOI marker. exif_after_scan inserts
// its segment just before these last two bytes.
const Data start_of_scan = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};

// A JPEG's segments up to its scan, with the EXIF block among them.
Data jpeg_with(const std::vector<Data>& segments) {
  return concatenated({{0xFF, 0xD8}, concatenated(segments), start_of_scan});
}

Data jpeg_with_exif(const Data& tiff) { return jpeg_with({jfif_segment, exif_segment(tiff)}); }

const Data png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A 13-byte IHDR for width 3 and height 2, so the whole chunk is 25 bytes.
const Data png_header = png_chunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0});
const Data png_end = concatenated({png_chunk("IDAT", {1, 2, 3}), png_chunk("IEND", {})});

Data png_with_exif(const Data& tiff) {
  return concatenated({png_signature, png_header, png_chunk("eXIf", tiff), png_end});
}

// The orientations as EXIF numbers them, as the files were written.
int jpeg_orientation(const Data& data) {
  return static_cast<int>(exif_orientation(Format::jpeg, data));
}
int png_orientation(const Data& data) {
  return static_cast<int>(exif_orientation(Format::png, data));
}

TEST(ExifOrientation, ReadsEveryOrientationInBothByteOrdersFromJpegAndPng) {
  for (const ByteOrder order : {ByteOrder::little, ByteOrder::big}) {
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
      // The orientation entry sits between Make and XResolution entries, so the reader must find
      // it by tag.
      const Data tiff = tiff_with_orientation(order, orientation);
      const std::string name =
          (order == ByteOrder::big ? "MM " : "II ") + std::to_string(orientation);
      EXPECT_EQ(jpeg_orientation(jpeg_with_exif(tiff)), orientation) << name;
      EXPECT_EQ(png_orientation(png_with_exif(tiff)), orientation) << name;
    }
  }
}

TEST(ExifOrientation, UnreadableTiffDataCountsAsStored) {
  const auto little = ByteOrder::little;
  const auto big = ByteOrder::big;
  // Orientation 6 as a single SHORT, a value that would be read if the data around it were valid.
  const Entry turned{orientation_tag, short_type, 1, 6};

  Data truncated_directory = tiff(little, {{0x010F, 2, 4, 0}, turned, {0x011A, 5, 1, 0}});
  // Eight header bytes, a two-byte count and two 12-byte entries make 34 bytes. The third entry
  // and the next-directory link are dropped.
  truncated_directory.resize(8 + 2 + 2 * 12);  // the third entry is cut off
  Data huge_count = tiff(big, {turned});
  // Offset 8 holds the entry count. 0xFFFF reads the same in either byte order, so the
  // little-endian put_u16 works on big-endian data.
  put_u16(huge_count, 8, 0xFFFF);
  Data wrong_order_mark = tiff(little, {turned});
  wrong_order_mark[0] = 'M';  // "MI*\0"
  Data wrong_magic = tiff(big, {turned});
  // In big-endian data the magic 42 is byte 3, so writing 43 there breaks it.
  wrong_magic[3] = 43;

  struct Case {
    std::string name;
    Data tiff;
  };
  // The data with one entry is 8 + 2 + 12 + 4 = 26 bytes. The directory offsets tried are
  // therefore 4000 (past the end), 25 (the last byte), 2^32 - 1 and 4 (inside the header).
  const Case cases[] = {
      {"no orientation tag", tiff(little, {{0x010F, 2, 4, 0}, {0x0131, 2, 4, 0}})},
      {"no entries", tiff(big, {})},
      {"orientation 0", tiff(little, {{orientation_tag, short_type, 1, 0}})},
      {"orientation 9", tiff(big, {{orientation_tag, short_type, 1, 9}})},
      {"orientation as a LONG", tiff(little, {{orientation_tag, long_type, 1, 6}})},
      {"two orientations", tiff(big, {{orientation_tag, short_type, 2, 6}})},
      {"truncated directory", truncated_directory},
      {"directory count 65535", huge_count},
      {"directory past the end", tiff(little, {turned}, 4000)},
      {"directory at the last byte", tiff(big, {turned}, 8 + 2 + 12 + 4 - 1)},
      {"directory offset 2^32 - 1", tiff(big, {turned}, 0xFFFFFFFF)},
      {"directory inside the header", tiff(little, {turned}, 4)},
      {"wrong byte order mark", wrong_order_mark},
      {"wrong magic number", wrong_magic},
      {"header only", Data{'I', 'I', 42, 0, 8, 0, 0, 0}},
      {"shorter than a header", Data{'M', 'M', 0, 42}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    // Every case must give 1 in both containers, because the same TIFF bytes go into the JPEG and
    // the PNG.
    EXPECT_EQ(jpeg_orientation(jpeg_with_exif(c.tiff)), 1) << c.name;
    EXPECT_EQ(png_orientation(png_with_exif(c.tiff)), 1) << c.name;
  }
}

TEST(ExifOrientation, JpegSegmentsAreWalkedUpToTheScanOnly) {
  const Data exif = exif_segment(tiff_with_orientation(ByteOrder::big, 8));
  // An APP1 segment that does not begin with the Exif identifier.
  const Data xmp = jpeg_segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 0, 'x'});
  const Data comment = jpeg_segment(0xFE, {'h', 'i'});
  const Data empty_app2 = jpeg_segment(0xE2, {});
  Data exif_after_scan = jpeg_with({jfif_segment});
  // The segment lands between the scan data and EOI, so a walk that stops at SOS never reaches it.
  exif_after_scan.insert(exif_after_scan.end() - 2, exif.begin(), exif.end());
  Data fill_bytes = jpeg_with({jfif_segment, exif});
  // Two 0xFF fill bytes go right after the JFIF segment, ahead of the EXIF marker.
  fill_bytes.insert(fill_bytes.begin() + 2 + static_cast<std::ptrdiff_t>(jfif_segment.size()),
                    {0xFF, 0xFF});
  Data short_length = jpeg_with({jfif_segment, exif});
  short_length[5] = 1;  // the JFIF segment's length, below its own two bytes

  struct Case {
    std::string name;
    Data jpeg;
    int orientation;
  };
  // The orientation 3 in the second EXIF segment must be ignored in favour of the first segment's
  // 8.
  const Case cases[] = {
      {"after other APPn segments", jpeg_with({jfif_segment, xmp, empty_app2, comment, exif}), 8},
      {"only the first EXIF block counts",
       jpeg_with({exif, exif_segment(tiff_with_orientation(ByteOrder::little, 3))}), 8},
      {"fill bytes before a marker", fill_bytes, 8},
      {"EXIF after the scan", exif_after_scan, 1},
      {"APP1 that is not EXIF", jpeg_with({jfif_segment, xmp}), 1},
      {"segment length below two", short_length, 1},
      {"no SOI", concatenated({jfif_segment, exif, start_of_scan}), 1},
      {"garbage where a marker belongs", concatenated({{0xFF, 0xD8, 0x00}, exif}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(jpeg_orientation(c.jpeg), c.orientation) << c.name;
}

TEST(ExifOrientation, PngExifCountsOnlyIntactAndBeforeTheImageData) {
  const Data exif = png_chunk("eXIf", tiff_with_orientation(ByteOrder::little, 5));
  Data bad_crc = exif;
  // Flips the lowest bit of the CRC's last byte, so the chunk's data stay intact but fail the
  // check.
  bad_crc.back() ^= 1;
  Data huge_length = png_chunk("tEXt", {'a', 0, 'b'});
  // The length field claims 2^32 - 1 bytes while only three data bytes follow.
  put_u32(huge_length, 0, 0xFFFFFFFF);

  struct Case {
    std::string name;
    Data png;
    int orientation;
  };
  // An eXIf chunk counts only when it comes before IDAT, its CRC matches and it is not empty.
  const Case cases[] = {
      {"after other chunks",
       concatenated({png_signature, png_header, png_chunk("tEXt", {'a', 0, 'b'}), exif, png_end}),
       5},
      {"after the image data",
       concatenated({png_signature, png_header, png_chunk("IDAT", {1}), exif, png_end}), 1},
      {"damaged CRC", concatenated({png_signature, png_header, bad_crc, png_end}), 1},
      {"chunk length 2^32 - 1", concatenated({png_signature, png_header, huge_length, exif}), 1},
      {"empty eXIf", concatenated({png_signature, png_header, png_chunk("eXIf", {}), png_end}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(png_orientation(c.png), c.orientation) << c.name;
}

// Cut anywhere, the data must still be read within bounds; the orientation
// appears exactly when its whole block (and for PNG its CRC) has arrived.
TEST(ExifOrientation, TruncatedFilesGiveTheOrientationOnlyOnceTheBlockIsWhole) {
  const Data tiff = tiff_with_orientation(ByteOrder::big, 6);
  const Data jpeg = jpeg_with_exif(tiff);
  // 2 bytes of SOI plus 18 of JFIF plus the EXIF segment. That segment is 4 + 6 + 50 = 60 bytes
  // for the 50-byte TIFF, so the block ends at 80.
  const std::size_t jpeg_block_end = 2 + jfif_segment.size() + exif_segment(tiff).size();
  // The sizes tried include 0 and the whole file.
  for (std::size_t size = 0; size <= jpeg.size(); ++size) {
    const Data cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(jpeg_orientation(cut), size >= jpeg_block_end ? 6 : 1) << "JPEG of " << size;
  }
  const Data png = png_with_exif(tiff);
  // The eXIf chunk adds 12 bytes of length, type and CRC around the TIFF: 8 + 25 + 12 + 50 = 95.
  const std::size_t png_block_end = png_signature.size() + png_header.size() + 12 + tiff.size();
  for (std::size_t size = 0; size <= png.size(); ++size) {
    const Data cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(png_orientation(cut), size >= png_block_end ? 6 : 1) << "PNG of " << size;
  }
}

TEST(ExifOrientation, OtherFormatsAreShownAsStored) {
  // PNG bytes carrying orientation 6 are passed under every other format tag. Only the format
  // argument decides, so the result stays as_stored.
  const Data exif_like = png_with_exif(tiff_with_orientation(ByteOrder::little, 6));
  for (const Format format : {Format::bmp, Format::gif, Format::icon, Format::pcx, Format::none})
    EXPECT_EQ(exif_orientation(format, exif_like), Orientation::as_stored);
}

}  // namespace
}  // namespace quemira::picture::decode
