#include "library/photo_thumbnails.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/main_window.h"
#include "core/md5.h"
#include "core/thumbnail_cache.h"
#include "library/board_fill.h"
#include "library/tests/temporary_tree.h"
#include "picture/decode/tests/imagemagick.h"

namespace quemira::library {
namespace {

namespace im = picture::decode::imagemagick;

// The share of red in what the box shows, 0 to 1, and the same of blue.
struct Colours {
  double red = 0;
  double blue = 0;
};
Colours colours(controls::PictureBox& box) {
  const picture::Surface& shown = box.paint();
  Colours sums;
  for (std::size_t i = 0; i + 2 < shown.rgb.size(); i += 3) {
    sums.red += shown.rgb[i];
    sums.blue += shown.rgb[i + 2];
  }
  const double most = 255.0 * static_cast<double>(shown.rgb.size() / 3);
  return {sums.red / most, sums.blue / most};
}

// A 400 x 300 photo of the player's, red shading to black, and a thumbnail
// cache beside it.
class PhotoThumbnails : public testing::Test {
 protected:
  void SetUp() override {
    tree_.make_folder("photos");
    ASSERT_TRUE(im::convert({"-size", "400x300", "gradient:red-black", photo_on_disk()}));
    struct stat status {};
    ASSERT_EQ(stat(photo_on_disk().c_str(), &status), 0);
    modified_ = status.st_mtim.tv_sec;
    uri_ = core::file_uri(photo_on_disk());
  }

  std::string photo_on_disk() const { return tree_.on_disk("photos/photo.png").string(); }
  std::string cache_folder() const { return tree_.on_disk("cache").string(); }
  std::string thumbnail(const char* size) const {
    return cache_folder() + "/" + size + "/" + core::md5_hex(uri_) + ".png";
  }
  // A thumbnail another program made, in one colour.
  void make_thumbnail(const char* size, const std::string& dimensions, const char* colour,
                      const std::string& uri, std::int64_t modified) const {
    std::filesystem::create_directories(cache_folder() + "/" + size);
    ASSERT_TRUE(
        im::convert({"-size", dimensions, std::string("xc:") + colour, "-set", "Thumb::URI", uri,
                     "-set", "Thumb::MTime", std::to_string(modified), "png:" + thumbnail(size)}));
  }

  // A board filled with the photo in cell A1, through the cache or not.
  struct Board {
    controls::MainWindow window;
  };
  std::unique_ptr<Board> fill(const std::optional<ThumbnailCache>& cache) const {
    auto board = std::make_unique<Board>();
    fill_board(
        board->window.cells, {tree_.path("photos/photo.png")}, 2, [] { return false; }, cache);
    return board;
  }

  TemporaryTree tree_;
  std::int64_t modified_ = 0;
  std::string uri_;
};

TEST_F(PhotoThumbnails, CurrentThumbnailDrawsTheCellAndTheTargetDecodesThePhoto) {
  // The normal size is too small for a cell at scale 1 and is passed over.
  make_thumbnail("normal", "128x96", "lime", uri_, modified_);
  make_thumbnail("large", "256x192", "blue", uri_, modified_);
  const auto board = fill(ThumbnailCache{cache_folder()});
  controls::MainWindow& window = board->window;

  EXPECT_GT(colours(window.cells[0]).blue, 0.99);
  const std::vector<std::uint8_t> photo = im::read_bytes(photo_on_disk());
  EXPECT_EQ(window.cells[0].picture().bytes(), core::ByteData(photo.begin(), photo.end()));
  window.target.set_picture(window.cells[0].picture());
  EXPECT_GT(colours(window.target).red, 0.3);
  EXPECT_EQ(colours(window.target).blue, 0);
  // Without a cache, as for the sample pictures, the photo is decoded.
  EXPECT_EQ(colours(fill(std::nullopt)->window.cells[0]).blue, 0);
}

// The cell shows the decoded photo, exactly as without a cache, and the
// thumbnail kept then is one that another program reads as the photo's.
TEST_F(PhotoThumbnails, PhotoWithoutACurrentThumbnailIsDecodedAndItsThumbnailKept) {
  const auto decoded = fill(std::nullopt);
  const picture::Surface expected = decoded->window.cells[0].paint();
  struct Case {
    const char* what;
    std::optional<std::string> uri;
    std::int64_t modified_less;
  };
  const Case cases[] = {
      {"no thumbnail", std::nullopt, 0},
      {"a stale thumbnail", uri_, 1},
      {"another picture's thumbnail", "file:///elsewhere/photo.png", 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(cache_folder());
    if (c.uri) make_thumbnail("large", "256x192", "blue", *c.uri, modified_ - c.modified_less);
    const auto board = fill(ThumbnailCache{cache_folder()});
    EXPECT_EQ(board->window.cells[0].paint().rgb, expected.rgb) << c.what;

    const std::optional<std::string> keys = im::run(
        "identify", {"-format", "%[Thumb::URI] %[Thumb::MTime] %wx%h %[fx:mean.r>0.3&&mean.b<0.01]",
                     thumbnail("large")});
    EXPECT_EQ(keys, uri_ + " " + std::to_string(modified_) + " 256x192 1") << c.what;
    struct stat status {};
    ASSERT_EQ(stat(thumbnail("large").c_str(), &status), 0) << c.what;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << c.what;
    // Nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache_folder() + "/large"),
                            std::filesystem::directory_iterator()),
              1)
        << c.what;
  }
  // The next fill draws from it: the same colours, near enough.
  const Colours again = colours(fill(ThumbnailCache{cache_folder()})->window.cells[0]);
  const Colours first = colours(decoded->window.cells[0]);
  EXPECT_NEAR(again.red, first.red, 0.02);
}

TEST_F(PhotoThumbnails, CacheThatCannotBeWrittenIsPassedOver) {
  const picture::Surface expected = fill(std::nullopt)->window.cells[0].paint();
  tree_.make_file("cache", "a file where the folder would be");
  const auto board = fill(ThumbnailCache{cache_folder()});
  EXPECT_EQ(board->window.cells[0].paint().rgb, expected.rgb);
  EXPECT_TRUE(std::filesystem::is_regular_file(cache_folder()));
}

}  // namespace
}  // namespace quemira::library
