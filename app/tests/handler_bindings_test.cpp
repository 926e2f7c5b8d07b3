#include "app/handler_bindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/platform.h"
#include "core/random.h"

namespace quemira::app {
namespace {

using core::Text;

class HandlerBindings : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = core::platform();
    core::platform().message_box = [this](const Text&, const Text& text, core::BoxIcon) {
      boxes.push_back(text);
    };
    game::window_created(state, window);
    bind_handlers(root, no_settings, state, window);
  }
  void TearDown() override {
    core::platform() = saved_;
    core::random_generator() = core::RandomGenerator{};
  }

  library::PictureRoot root = library::root_beside_program();
  const std::optional<std::string> no_settings;
  game::GameState state;
  controls::MainWindow window;
  std::vector<Text> boxes;

 private:
  core::Platform saved_;
};

// Whichever cell the target happens to be drawn from, each selector must
// add its own letter or digit: walk all sixteen pairs rather than rely on it.
TEST_F(HandlerBindings, EachSelectorAppendsItsOwnCaption) {
  for (controls::Label& row : window.row_selectors) {
    for (controls::Label& column : window.column_selectors) {
      window.guess.set_text("");
      row.double_clicked();
      column.double_clicked();
      EXPECT_EQ(window.guess.text(), core::concat(row.caption(), column.caption()));
    }
  }
}

// The last cell of the board, drawn on purpose, guessed through the bound
// handlers alone.
TEST_F(HandlerBindings, ARightGuessInTheLastCellCountsAsRight) {
  // The board as a refresh leaves it: sixteen different pictures, no guess.
  window.guess.set_text("");
  for (std::size_t k = 0; k < 16; ++k) {
    state.round.cells.push_back({"", core::ByteData(k + 1, 'p')});
    window.cells[k].set_picture(state.round.cells.back().bytes);
  }
  for (std::uint32_t tick = 0;; ++tick) {
    core::RandomGenerator generator;
    generator.reseed(tick);
    core::RandomGenerator copy = generator;
    if (copy.random_number(1, 16) == 16) {
      core::random_generator() = generator;
      break;
    }
  }
  window.start_button.clicked();
  window.row_selectors[3].double_clicked();
  window.column_selectors[3].double_clicked();
  window.confirm_button.clicked();
  EXPECT_EQ(window.guess.text(), "D4");
  EXPECT_EQ(boxes, std::vector<Text>{"恭喜你！猜对了"});
  EXPECT_EQ(window.caption(), "Quemira（猜图次数：1  猜对：1  猜错：0）");
}

// Quick rounds: the next board follows a result box by itself, except that
// an answer shown after a miss waits for the player's next key or click.
TEST_F(HandlerBindings, QuickRoundsRefreshAfterTheBoxOrAfterTheShownAnswer) {
  struct Case {
    bool reveal;
    const char* guess;  // the empty board's answer is A1
    bool refresh_waits;
  };
  const Case cases[] = {
      {false, "A1", false}, {false, "B2", false}, {true, "A1", false}, {true, "B2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reveal " << c.reveal << ", guess " << c.guess);
    window.options = {.reveal = c.reveal, .quick_rounds = true};
    window.refresh_button.clicked();
    window.start_button.clicked();
    window.row_selectors[c.guess[0] - 'A'].double_clicked();
    window.column_selectors[c.guess[1] - '1'].double_clicked();
    window.confirm_button.clicked();
    EXPECT_EQ(window.start_button.visible(), !c.refresh_waits) << "a refresh shows Start";
    EXPECT_EQ(static_cast<bool>(window.after_next_input), c.refresh_waits);
    if (c.refresh_waits) {
      EXPECT_EQ(window.cells[0].mark(), controls::PictureBox::Mark::answer);
      window.after_next_input();
      EXPECT_TRUE(window.start_button.visible());
      EXPECT_EQ(window.cells[0].mark(), controls::PictureBox::Mark::none);
    }
  }
}

TEST_F(HandlerBindings, EveryRefreshStartsTheLookTimeAfreshAndStartEndsIt) {
  std::vector<std::function<void()>> due;
  core::platform().run_later = [&due](std::uint32_t, std::function<void()> f) {
    due.push_back(std::move(f));
  };
  window.options.look_seconds = 3;
  window.refresh_button.clicked();
  EXPECT_TRUE(window.countdown.visible());
  window.refresh_button.clicked();
  for (int second = 0; second < 3; ++second) due.back()();
  EXPECT_FALSE(window.countdown.visible());
  EXPECT_TRUE(window.target.visible()) << "the turn started by itself";

  window.refresh_button.clicked();
  window.start_button.clicked();
  EXPECT_FALSE(window.countdown.visible());
}

}  // namespace
}  // namespace quemira::app
