#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/handler_bindings.h"
#include "core/platform.h"
#include "library/tests/temporary_tree.h"

namespace quemira::app {
namespace {

// The window with its handlers bound as the program binds them, a picture
// folder to refresh from, and events that the test triggers while a refresh
// handles them.
class Handlers : public testing::Test {
 protected:
  Handlers() : saved_platform_(core::platform()) {
    core::platform().message_box = [](const core::Text&, const core::Text&, core::BoxIcon) {
      ADD_FAILURE() << "no guess was confirmed";
    };
    core::platform().process_pending_events = [this] {
      if (during_refresh_) std::exchange(during_refresh_, nullptr)();
    };
    tree_.make_file("图片/P/p.jpg", "P");
    game::window_created(state_, window_);
    bind_handlers(root_, no_settings_, state_, window_);
  }
  ~Handlers() override { core::platform() = saved_platform_; }

  // Everything a player can do in a turn, as the mouse or the keys do it.
  void play_everything() {
    window_.start_button.clicked();
    window_.row_selectors[1].double_clicked();
    window_.column_selectors[2].double_clicked();
    window_.confirm_button.clicked();
  }

  // The board a refresh leaves: the board and Start shown, no trace of a turn.
  void expect_refreshs_end_state(const char* what) {
    for (const controls::PictureBox& cell : window_.cells) EXPECT_TRUE(cell.visible()) << what;
    for (const controls::Label& digit : window_.column_names) EXPECT_TRUE(digit.visible()) << what;
    for (const controls::Label& letter : window_.row_names) EXPECT_TRUE(letter.visible()) << what;
    EXPECT_TRUE(window_.start_button.visible()) << what;
    EXPECT_FALSE(window_.prompt.visible()) << what;
    EXPECT_FALSE(window_.target.visible()) << what;
    EXPECT_TRUE(window_.target.picture().bytes().empty()) << what;
    for (const controls::Label& selector : window_.row_selectors)
      EXPECT_FALSE(selector.visible()) << what;
    for (const controls::Label& selector : window_.column_selectors)
      EXPECT_FALSE(selector.visible()) << what;
    EXPECT_FALSE(window_.guess.visible()) << what;
    EXPECT_EQ(window_.guess.text(), "") << what;
    EXPECT_FALSE(window_.confirm_button.visible()) << what;
    EXPECT_EQ(state_.round.phase, game::Phase::looking) << what;
    EXPECT_FALSE(state_.round.turn) << what;
    EXPECT_EQ(state_.guess_count, 0) << what;
    // The one picture, in the first cell or, from a folder the player
    // named, in any.
    std::string held;
    for (const controls::PictureBox& cell : window_.cells)
      held.append(cell.picture().bytes().begin(), cell.picture().bytes().end());
    EXPECT_EQ(held, "P") << what;
  }

  library::TemporaryTree tree_;
  library::PictureRoot root_{tree_.path("图片/"), library::PictureRoot::ChosenBy::program};
  const std::optional<std::string> no_settings_;
  game::GameState state_;
  controls::MainWindow window_;
  std::function<void()> during_refresh_;

 private:
  core::Platform saved_platform_;
};

TEST_F(Handlers, PlayDuringARefreshDoesNothingAndTheRefreshsBoardStands) {
  // Start is shown before the folders are listed, so it can be pressed then.
  during_refresh_ = [&] { play_everything(); };
  window_.refresh_button.clicked();
  expect_refreshs_end_state("played during the listing");

  // A refresh nested in another's listing ends before it: play stays off
  // until the outer one has ended too.
  during_refresh_ = [&] {
    window_.refresh_button.clicked();
    play_everything();
  };
  window_.refresh_button.clicked();
  expect_refreshs_end_state("played after a nested refresh");
  const core::Text line = root_.path + "P\r\n";
  EXPECT_EQ(state_.folder_list, line + line + line);

  // Once the refresh has ended, the turn starts.
  window_.start_button.clicked();
  EXPECT_TRUE(window_.prompt.visible());
  EXPECT_FALSE(window_.cells[0].visible());
  EXPECT_NE(state_.round.answer_cell, 0);
}

TEST_F(Handlers, AFolderNamedInTheWindowRefreshesBehindTheSameGuard) {
  // Events are handled while the folder is searched for pictures as well,
  // before its refresh begins: play comes once the refresh shows it is busy.
  bool busy = false;
  core::platform().show_wait_cursor = [&busy](bool shown) { busy = shown; };
  core::platform().process_pending_events = [&] {
    if (busy && during_refresh_) std::exchange(during_refresh_, nullptr)();
  };
  during_refresh_ = [&] { play_everything(); };
  window_.folder_named(tree_.path("图片/"));
  expect_refreshs_end_state("played while the named folder was listed");
}

}  // namespace
}  // namespace quemira::app
