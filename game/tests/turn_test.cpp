#include "game/turn.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/platform.h"
#include "core/random.h"

namespace quemira::game {
namespace {

using core::ByteData;
using core::Text;

// Every change of a control's visibility, in the order it happened.
class VisibilityLog {
 public:
  explicit VisibilityLog(controls::MainWindow& window) {
    for (int k = 1; k <= 16; ++k) watch("cell " + std::to_string(k), window.cells[k - 1]);
    watch("target", window.target);
    for (controls::Label& selector : window.row_selectors)
      watch("row " + selector.caption(), selector);
    for (controls::Label& selector : window.column_selectors)
      watch("column " + selector.caption(), selector);
    watch("column_header", window.column_header);
    watch("row_header", window.row_header);
    watch("prompt", window.prompt);
    watch("start_button", window.start_button);
    watch("refresh_button", window.refresh_button);
    watch("confirm_button", window.confirm_button);
    watch("guess", window.guess);
  }
  std::vector<std::string> entries;

 private:
  void watch(const std::string& name, controls::Control& control) {
    auto shown = std::make_shared<bool>(control.visible());
    control.on_change([this, name, shown, &control] {
      if (control.visible() == *shown) return;
      *shown = control.visible();
      entries.push_back((*shown ? "show " : "hide ") + name);
    });
  }
};

class Turn : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = core::platform();
    core::platform().message_box = [this](const Text& title, const Text& text, core::BoxIcon icon) {
      boxes.push_back(title + "|" + text);
      EXPECT_EQ(icon, core::BoxIcon::none);
      caption_while_box_open = window.caption();
    };
    core::random_generator() = core::RandomGenerator{};
    window_created(state, window);
  }
  void TearDown() override { core::platform() = saved_; }

  // The board as a refresh would leave it, with these pictures in cells 1 on.
  void board_of(const std::vector<ByteData>& pictures) {
    window.start_button.show();
    window.guess.set_text("");
    for (std::size_t k = 0; k < pictures.size(); ++k)
      window.cells[k].set_picture(ByteData(pictures[k]));
  }

  controls::MainWindow window;
  GameState state;
  std::vector<Text> boxes;
  Text caption_while_box_open;

 private:
  core::Platform saved_;
};

ByteData bytes(const std::string& text) { return ByteData(text.begin(), text.end()); }

// The program's generator as it is before any reseed, or else reseeded so
// that its first draw of a cell is `cell`.
core::RandomGenerator generator_drawing_first(std::int32_t cell) {
  for (std::uint32_t tick = 0;; ++tick) {
    core::RandomGenerator generator;
    if (tick > 0) generator.reseed(tick);
    core::RandomGenerator copy = generator;
    if (copy.random_number(1, 16) == cell) return generator;
  }
}

TEST_F(Turn, StartHidesTheBoardShowsTheTargetAndRowSelectorsInOrder) {
  board_of({});
  // A tally from earlier turns, which a start must leave as it is.
  state.guess_count = 3;
  state.right_count = 2;
  state.wrong_count = 1;
  update_running_caption(state, window);
  const Text caption = window.caption();
  VisibilityLog log(window);
  start(state, window);
  std::vector<std::string> expected = {"hide start_button", "show prompt"};
  for (int k = 1; k <= 16; ++k) expected.push_back("hide cell " + std::to_string(k));
  for (const char* step : {"hide column_header", "hide row_header", "show target", "show row A",
                           "show row B", "show row C", "show row D", "show guess"})
    expected.push_back(step);
  EXPECT_EQ(log.entries, expected);
  EXPECT_TRUE(window.refresh_button.visible());
  EXPECT_EQ(state.guess_count, 3);
  EXPECT_EQ(state.right_count, 2);
  EXPECT_EQ(state.wrong_count, 1);
  EXPECT_EQ(window.caption(), caption);
}

TEST_F(Turn, AnswerIsTheFirstCellHoldingTheTargetsBytes) {
  struct Case {
    std::vector<ByteData> board;
    Text answer;
    std::int32_t drawn = 10;  // the first draw before any reseed
  };
  std::vector<ByteData> distinct;
  for (int k = 1; k <= 16; ++k) distinct.push_back(bytes("picture " + std::to_string(k)));
  std::vector<ByteData> duplicated = distinct;
  duplicated[9] = duplicated[2];
  std::vector<ByteData> five(distinct.begin(), distinct.begin() + 5);
  const std::vector<Case> cases = {
      {distinct, "C2"}, {duplicated, "A3"}, {five, "B2"}, {{}, "A1"}, {distinct, "D4", 16}};
  for (const Case& c : cases) {
    controls::MainWindow fresh_window;
    core::random_generator() = generator_drawing_first(c.drawn);
    for (std::size_t k = 0; k < c.board.size(); ++k)
      fresh_window.cells[k].set_picture(ByteData(c.board[k]));
    GameState fresh_state;
    start(fresh_state, fresh_window);
    EXPECT_EQ(fresh_state.answer, c.answer) << "cell " << c.drawn << " drawn";
    // The drawn cell's very bytes, shared rather than copied.
    EXPECT_EQ(&fresh_window.target.picture().bytes(),
              &fresh_window.cells[c.drawn - 1].picture().bytes());
  }
}

TEST_F(Turn, FiveImagesAndAnyLaterCellAnswersB2) {
  std::vector<ByteData> five;
  for (int k = 1; k <= 5; ++k)
    five.push_back(bytes(core::concat("picture ", core::int_to_text(k))));
  board_of(five);
  // The fixed sequence draws 10, 4, 15, 5, 2: cells 4, 5 and 2 hold images.
  const Text expected[] = {"B2", "A4", "B2", "B1", "A2"};
  for (const Text& answer : expected) {
    start(state, window);
    EXPECT_EQ(state.answer, answer);
  }
}

TEST_F(Turn, SelectorsBuildTheGuessAndHandOverInOrder) {
  board_of({});
  start(state, window);
  VisibilityLog log(window);
  select_row(window, window.row_selectors[2]);
  EXPECT_EQ(window.guess.text(), "C");
  select_column(window, window.column_selectors[1]);
  EXPECT_EQ(window.guess.text(), "C2");
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"hide row A", "hide row B", "hide row C", "hide row D",
                                      "show column 1", "show column 2", "show column 3",
                                      "show column 4", "hide column 1", "hide column 2",
                                      "hide column 3", "hide column 4", "show confirm_button"}));
}

TEST_F(Turn, ConfirmCountsShowsTheResultAndRewritesTheCaptionAfterTheBox) {
  board_of({});
  start(state, window);  // empty board: the answer is A1
  select_row(window, window.row_selectors[0]);
  select_column(window, window.column_selectors[0]);
  confirm(state, window);
  EXPECT_FALSE(window.confirm_button.visible());
  EXPECT_EQ(caption_while_box_open, "Quemira（猜图次数：0  猜对：0  猜错：0）");

  board_of({});
  start(state, window);
  select_row(window, window.row_selectors[2]);
  select_column(window, window.column_selectors[1]);
  confirm(state, window);

  EXPECT_EQ(boxes, (std::vector<Text>{"信息：|恭喜你！猜对了", "信息：|猜错了"}));
  EXPECT_EQ(window.caption(), "Quemira（猜图次数：2  猜对：1  猜错：1）");
  EXPECT_EQ(window.caption(),
            "Quemira\xA3\xA8\xB2\xC2\xCD\xBC\xB4\xCE\xCA\xFD\xA3\xBA"
            "2"
            "  \xB2\xC2\xB6\xD4\xA3\xBA"
            "1  \xB2\xC2\xB4\xED\xA3\xBA"
            "1\xA3\xA9");
  EXPECT_EQ(window.guess.text(), "C2") << "the confirmed guess stays";
  EXPECT_EQ(state.answer, "A1") << "the answer stays";
}

TEST_F(Turn, NamingTheLaterOfTwoIdenticalCellsIsWrong) {
  std::vector<ByteData> board;
  for (int k = 1; k <= 16; ++k)
    board.push_back(bytes(core::concat("picture ", core::int_to_text(k))));
  board[9] = board[2];
  board_of(board);
  start(state, window);  // draws cell 10, whose bytes cell 3 holds first
  select_row(window, window.row_selectors[2]);
  select_column(window, window.column_selectors[1]);
  confirm(state, window);
  EXPECT_EQ(boxes, std::vector<Text>{"信息：|猜错了"});
}

// Each turn is told as it ends, with its times from the seams: the board
// shown at tick 1000, Start at 4000, the end at 6500.
TEST_F(Turn, EveryTurnIsReportedAsItEndsBeforeTheResultShows) {
  std::uint32_t tick = 1000;
  core::platform().tick_count = [&tick] { return tick; };
  core::platform().wall_clock_ms = [] { return std::int64_t{1'765'000'000'000}; };
  std::vector<record::Turn> reported;
  std::vector<std::size_t> boxes_when_reported;
  state.report_turn = [&](const record::Turn& turn) {
    reported.push_back(turn);
    boxes_when_reported.push_back(boxes.size());
  };
  std::vector<ByteData> board;
  for (int k = 1; k <= 16; ++k) board.push_back(bytes("picture " + std::to_string(k)));
  const auto play = [&](int row, int column, bool confirmed) {
    core::random_generator() = generator_drawing_first(10);
    board_of(board);
    state.board_folder = "/pictures/cats/";
    for (int k = 1; k <= 16; ++k)
      state.board_pictures[k - 1] = "/pictures/cats/" + std::to_string(k);
    state.board_shown_at = 1000;
    tick = 4000;
    start(state, window);
    tick = 6500;
    select_row(window, window.row_selectors[row]);
    if (!confirmed) return abandon_turn(state, window);
    select_column(window, window.column_selectors[column]);
    confirm(state, window);
  };

  play(2, 1, true);             // C2: right
  play(1, 3, true);             // B4: wrong
  play(0, 0, false);            // cut short after the row A
  abandon_turn(state, window);  // no turn in play: nothing to tell

  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(boxes_when_reported, (std::vector<std::size_t>{0, 1, 2}));
  const record::Turn& first = reported[0];
  EXPECT_EQ(first.started_at_ms, 1'765'000'000'000);
  EXPECT_EQ(first.folder, "/pictures/cats/");
  EXPECT_EQ(first.picture, "/pictures/cats/10");
  EXPECT_EQ(first.picture_bytes, core::SharedBytes(bytes("picture 10")));
  EXPECT_EQ(first.look_ms, 3000u);
  EXPECT_EQ(first.answer_ms, 2500u);
  const std::vector<std::tuple<Text, Text, record::Outcome>> ends = {
      {"C2", "C2", record::Outcome::right},
      {"C2", "B4", record::Outcome::wrong},
      {"C2", "A", record::Outcome::abandoned}};
  for (std::size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(std::tie(reported[i].answer, reported[i].guess, reported[i].outcome), ends[i]);
  }
}

}  // namespace
}  // namespace quemira::game
