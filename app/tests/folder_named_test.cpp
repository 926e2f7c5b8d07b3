#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/handler_bindings.h"
#include "core/platform.h"
#include "library/tests/temporary_tree.h"

namespace quemira::app {
namespace {

// A folder named in the window (chosen or dropped, both end here) as the
// program binds it: the player's own pictures play, and the boxes shown are
// kept.
class FolderNamed : public testing::Test {
 protected:
  FolderNamed() : saved_platform_(core::platform()) {
    core::platform().message_box = [this](const core::Text&, const core::Text& text,
                                          core::BoxIcon) { boxes_.push_back(text); };
    core::platform().process_pending_events = [] {};
    tree_.make_file("mine/a.jpg", "mine");
    tree_.make_file("others/b/b.bmp", "others");
    // Nothing a refresh could show: no picture, or one only below a folder
    // whose name begins with a dot.
    tree_.make_file("empty/notes/read-me.txt", "text");
    tree_.make_file("empty/notes/.thumbnails/t.png", "hidden");
    game::window_created(state_, window_);
  }
  ~FolderNamed() override { core::platform() = saved_platform_; }

  // The bindings keep the settings' name where it lives, here.
  void bind(const std::string& settings) {
    settings_ = settings;
    bind_handlers(root_, settings_, state_, window_);
  }
  // The board's one picture, in whichever cell it was drawn into.
  std::string board_picture() const {
    std::string held;
    for (const controls::PictureBox& cell : window_.cells)
      held.append(cell.picture().bytes().begin(), cell.picture().bytes().end());
    return held;
  }

  library::TemporaryTree tree_;
  library::PictureRoot root_ = library::root_named_by_player(tree_.path("mine"));
  game::GameState state_;
  controls::MainWindow window_;
  std::vector<core::Text> boxes_;
  std::optional<std::string> settings_;

 private:
  core::Platform saved_platform_;
};

TEST_F(FolderNamed, AFolderWithoutPicturesIsRefusedInABoxAndChangesNothing) {
  const std::string settings = tree_.on_disk("config/quemira/settings").string();
  bind(settings);
  window_.refresh_button.clicked();
  ASSERT_EQ(board_picture(), "mine");

  window_.folder_named(tree_.path("empty"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(tree_.path("empty")), core::Text::npos) << "names the folder";
  EXPECT_EQ(root_.path, tree_.path("mine/"));
  EXPECT_EQ(board_picture(), "mine") << "the board stays";
  EXPECT_FALSE(std::filesystem::exists(settings)) << "nothing remembered";

  window_.folder_named(tree_.path("others"));
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(root_.path, tree_.path("others/"));
  EXPECT_EQ(board_picture(), "others");
  EXPECT_TRUE(std::filesystem::exists(settings));
}

TEST_F(FolderNamed, SettingsThatCannotBeWrittenAreToldOncePerRun) {
  tree_.make_file("a-file", "not a folder");
  bind(tree_.on_disk("a-file/quemira/settings").string());
  testing::internal::CaptureStderr();
  window_.folder_named(tree_.path("others"));
  window_.folder_named(tree_.path("mine"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << "each time on standard error";
  ASSERT_EQ(boxes_.size(), 1u) << "once in a box";
  EXPECT_NE(boxes_[0].find(tree_.path("a-file/quemira/settings")), core::Text::npos);
  EXPECT_EQ(board_picture(), "mine") << "the folder plays all the same";
}

}  // namespace
}  // namespace quemira::app
