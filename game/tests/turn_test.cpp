#include "game/turn.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "core/random.h"

namespace quemira::game {
namespace {

using core::ByteData;
using core::Text;

ByteData bytes(const std::string& text) { return ByteData(text.begin(), text.end()); }

// A round as a refresh leaves it on the window's board, its cells' boxes
// holding the same bytes: these pictures in cells 1 on, the others blank.
Round round_of(controls::MainWindow& window, const std::vector<ByteData>& pictures,
               BoardRules rules) {
  Round round{.size = window.board_size(), .rules = rules, .folder = "/pictures/cats/"};
  for (std::size_t k = 1; k <= window.cells.size(); ++k) {
    const bool held = k <= pictures.size();
    const core::SharedBytes stored =
        held ? core::SharedBytes(ByteData(pictures[k - 1])) : core::SharedBytes();
    window.cells[k - 1].set_picture(stored);
    round.cells.push_back({held ? "/pictures/cats/" + std::to_string(k) : "", stored});
  }
  return round;
}

// Every change of a control's visibility, in the order it happened.
class VisibilityLog {
 public:
  explicit VisibilityLog(controls::MainWindow& window) {
    for (std::size_t k = 1; k <= window.cells.size(); ++k)
      watch("cell " + std::to_string(k), window.cells[k - 1]);
    watch("target", window.target);
    for (controls::Label& selector : window.row_selectors)
      watch("row " + selector.caption(), selector);
    for (controls::Label& selector : window.column_selectors)
      watch("column " + selector.caption(), selector);
    for (controls::Label& digit : window.column_names)
      watch("column name " + digit.caption(), digit);
    for (controls::Label& letter : window.row_names) watch("row name " + letter.caption(), letter);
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

  // The board as a refresh would leave it, with these pictures in cells 1 on,
  // files of /pictures/cats/ named by their cells.
  void board_of(const std::vector<ByteData>& pictures,
                BoardRules rules = BoardRules::first_pictures) {
    window.start_button.show();
    window.guess.set_text("");
    state.round = round_of(window, pictures, rules);
  }
  Text answer() const { return settings::cell_name(state.round.size, state.round.answer_cell); }

  controls::MainWindow window;
  GameState state;
  std::vector<Text> boxes;
  Text caption_while_box_open;

 private:
  core::Platform saved_;
};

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
  for (const char* step :
       {"hide column name 1", "hide column name 2", "hide column name 3", "hide column name 4",
        "hide row name A", "hide row name B", "hide row name C", "hide row name D", "show target",
        "show row A", "show row B", "show row C", "show row D", "show guess"})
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
    GameState fresh_state;
    fresh_state.round = round_of(fresh_window, c.board, BoardRules::first_pictures);
    start(fresh_state, fresh_window);
    EXPECT_EQ(settings::cell_name(fresh_state.round.size, fresh_state.round.answer_cell), c.answer)
        << "cell " << c.drawn << " drawn";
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
    EXPECT_EQ(this->answer(), answer);
  }
}

TEST_F(Turn, SelectorsBuildTheGuessAndHandOverInOrder) {
  board_of({});
  start(state, window);
  VisibilityLog log(window);
  select_row(state, window, 3);
  EXPECT_EQ(window.guess.text(), "C");
  select_column(state, window, 2);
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
  select_row(state, window, 1);
  select_column(state, window, 1);
  confirm(state, window);
  EXPECT_FALSE(window.confirm_button.visible());
  EXPECT_EQ(caption_while_box_open, "Quemira（猜图次数：0  猜对：0  猜错：0）");

  board_of({});
  start(state, window);
  select_row(state, window, 3);
  select_column(state, window, 2);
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
  EXPECT_EQ(answer(), "A1") << "the answer stays";
}

// Cell 10 is drawn first from a fresh generator; cell 3 holds its bytes first,
// so the answer is A3.
std::vector<ByteData> board_with_cell_3_in_cell_10() {
  std::vector<ByteData> board;
  for (int k = 1; k <= 16; ++k)
    board.push_back(bytes(core::concat("picture ", core::int_to_text(k))));
  board[9] = board[2];
  return board;
}

TEST_F(Turn, NamingTheLaterOfTwoIdenticalCellsIsWrong) {
  board_of(board_with_cell_3_in_cell_10());
  start(state, window);  // draws cell 10, whose bytes cell 3 holds first
  select_row(state, window, 3);
  select_column(state, window, 2);
  confirm(state, window);
  EXPECT_EQ(boxes, std::vector<Text>{"信息：|猜错了"});
}

TEST_F(Turn, RevealBringsTheBoardBackAfterTheBoxOfAWrongGuessWithTheAnswerMarked) {
  struct Case {
    bool reveal;
    int row, column;  // selector indexes
    bool board_after;
  };
  const Case cases[] = {
      {true, 2, 1, true},    // C2: wrong
      {true, 0, 2, false},   // A3: right
      {false, 2, 1, false},  // wrong, option off: the turn ends as always
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reveal " << c.reveal << ", guess " << c.row << c.column);
    core::random_generator() = core::RandomGenerator{};
    window.options.reveal = c.reveal;
    board_of(board_with_cell_3_in_cell_10());
    start(state, window);
    select_row(state, window, c.row + 1);
    select_column(state, window, c.column + 1);
    bool board_under_box = false;
    core::platform().message_box = [&](const Text&, const Text&, core::BoxIcon) {
      board_under_box = window.cells[0].visible();
    };
    const std::int32_t right = state.right_count, wrong = state.wrong_count;
    confirm(state, window);
    EXPECT_FALSE(board_under_box);
    EXPECT_EQ(state.right_count + state.wrong_count, right + wrong + 1);
    EXPECT_EQ(answer_shown(window), c.board_after);
    for (int k = 1; k <= 16; ++k) {
      EXPECT_EQ(window.cells[k - 1].visible(), c.board_after) << "cell " << k;
      using Mark = controls::PictureBox::Mark;
      const Mark expected = !c.board_after ? Mark::none
                            : k == 3       ? Mark::answer
                            : k == 10      ? Mark::guess
                                           : Mark::none;
      EXPECT_EQ(window.cells[k - 1].mark(), expected) << "cell " << k;
    }
    EXPECT_EQ(window.target.visible(), !c.board_after);
    EXPECT_EQ(window.column_names[0].visible(), c.board_after);
    EXPECT_EQ(window.row_names[3].visible(), c.board_after);
    EXPECT_EQ(window.prompt.visible(), !c.board_after);
    EXPECT_FALSE(window.confirm_button.visible());
    EXPECT_FALSE(window.start_button.visible()) << "the next turn still needs a refresh";
    for (controls::PictureBox& cell : window.cells) cell.set_mark(controls::PictureBox::Mark::none);
  }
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
    state.round.shown_at = 1000;
    tick = 4000;
    start(state, window);
    tick = 6500;
    select_row(state, window, row + 1);
    if (!confirmed) return abandon_turn(state);
    select_column(state, window, column + 1);
    confirm(state, window);
  };

  play(2, 1, true);     // C2: right
  play(1, 3, true);     // B4: wrong
  play(0, 0, false);    // cut short after the row A
  abandon_turn(state);  // no turn in play: nothing to tell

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

// By the drawn rules a turn asks only cells that hold a picture, and a guess
// of any cell holding the target's bytes is right: five pictures, two alike,
// scattered over a board of sixteen.
TEST_F(Turn, DrawnRulesAskOnlyCellsWithAPictureAndTakeAnyCellAlike) {
  std::vector<ByteData> board(16);
  board[1] = bytes("dog");
  board[6] = bytes("cat");
  board[9] = bytes("cat");
  board[12] = bytes("owl");
  board[15] = bytes("fox");
  core::random_generator().reseed(7);
  for (int turn = 0; turn < 200; ++turn) {
    board_of(board, BoardRules::drawn_pictures);
    start(state, window);
    const std::int32_t target = state.round.target_cell;
    ASSERT_FALSE(board[static_cast<std::size_t>(target - 1)].empty()) << "cell " << target;
  }
  for (const std::int32_t guessed : {7, 10}) {
    board_of(board, BoardRules::drawn_pictures);
    start(state, window);
    while (board[static_cast<std::size_t>(state.round.target_cell - 1)] != bytes("cat")) {
      board_of(board, BoardRules::drawn_pictures);
      start(state, window);
    }
    boxes.clear();
    select_row(state, window, (guessed - 1) / 4 + 1);
    select_column(state, window, (guessed - 1) % 4 + 1);
    confirm(state, window);
    EXPECT_EQ(boxes, std::vector<Text>{"信息：|恭喜你！猜对了"}) << "cell " << guessed;
  }
}

// A Confirm that comes again before the turn's end is through, as a key
// repeated while the record writes, counts nothing more.
TEST_F(Turn, OneConfirmIsOneGuess) {
  board_of({});
  start(state, window);
  select_row(state, window, 1);
  select_column(state, window, 1);
  core::platform().message_box = [this](const Text&, const Text&, core::BoxIcon) {
    confirm(state, window);
  };
  confirm(state, window);
  confirm(state, window);
  EXPECT_EQ(window.caption(), "Quemira（猜图次数：1  猜对：1  猜错：0）");
}

// Every size: the guess names the board's own rows and columns, and the
// last cell of the board is judged and reported by its name.
TEST_F(Turn, BoardsOfEverySizeAreGuessedByTheirOwnRowsAndColumns) {
  std::vector<record::Turn> reported;
  state.report_turn = [&](const record::Turn& turn) { reported.push_back(turn); };
  for (const settings::BoardSize size :
       {settings::BoardSize{2, 2}, settings::BoardSize{3, 4}, settings::BoardSize{6, 6}}) {
    SCOPED_TRACE(settings::board_size_text(size));
    window.make_board(size);
    std::vector<ByteData> board;
    for (std::int32_t k = 1; k <= size.cells(); ++k)
      board.push_back(bytes("p" + std::to_string(k)));
    do {
      board_of(board, BoardRules::drawn_pictures);
      start(state, window);
    } while (state.round.target_cell != size.cells());
    EXPECT_EQ(window.row_selectors.size(), static_cast<std::size_t>(size.rows));
    for (const controls::Label& letter : window.row_selectors) EXPECT_TRUE(letter.visible());
    select_row(state, window, size.rows);
    for (const controls::Label& digit : window.column_selectors) EXPECT_TRUE(digit.visible());
    select_column(state, window, size.columns);
    confirm(state, window);
    const Text last = settings::cell_name(size, size.cells());
    EXPECT_EQ(window.guess.text(), last);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back().answer, last);
    EXPECT_EQ(reported.back().outcome, record::Outcome::right);
  }
}

// With levels on, one look asks as many different pictures as its level
// says, each a turn of its own, the board hidden between them; two right
// answers in a row step the level up and a miss steps it down.
TEST_F(Turn, ALookOfTwoQuestionsAsksTwoPicturesWhileTheBoardStaysHidden) {
  window.options.levels = true;
  window.make_board({2, 2});
  std::vector<record::Turn> reported;
  state.report_turn = [&](const record::Turn& turn) { reported.push_back(turn); };
  const std::vector<ByteData> board = {bytes("a"), bytes("b"), bytes("c"), bytes("d")};
  const auto answer_right = [&](bool right) {
    const std::int32_t target = state.round.target_cell;
    const std::int32_t guess = right ? target : target % 4 + 1;
    select_row(state, window, (guess - 1) / 2 + 1);
    select_column(state, window, (guess - 1) % 2 + 1);
    return confirm(state, window);
  };
  state.level = {2, 0};
  board_of(board, BoardRules::drawn_pictures);
  state.round.level = 2;
  state.round.questions = 2;
  start(state, window);
  const std::int32_t first = state.round.target_cell;
  EXPECT_EQ(answer_right(true), Confirmed::next_question);
  // The board shows where the picture stood until the next key or click.
  EXPECT_TRUE(answer_shown(window));
  EXPECT_EQ(window.cells[static_cast<std::size_t>(first - 1)].mark(),
            controls::PictureBox::Mark::answer);
  ASSERT_TRUE(window.after_next_input);
  std::exchange(window.after_next_input, nullptr)();
  EXPECT_FALSE(answer_shown(window));
  EXPECT_NE(state.round.target_cell, first) << "another picture";
  for (const controls::PictureBox& cell : window.cells) EXPECT_FALSE(cell.visible());
  EXPECT_TRUE(window.target.visible());
  EXPECT_TRUE(window.row_selectors[0].visible());
  EXPECT_EQ(window.guess.text(), "");
  EXPECT_FALSE(window.start_button.visible());
  EXPECT_EQ(answer_right(true), Confirmed::look_over);
  EXPECT_EQ(confirm(state, window), Confirmed::nothing);
  EXPECT_EQ(window.caption(), "Quemira（猜图次数：2  猜对：2  猜错：0）");
  EXPECT_EQ(state.level, (LevelState{3, 0}));
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[0].picture, reported[1].picture);

  board_of(board, BoardRules::drawn_pictures);
  state.round.level = 3;
  state.round.questions = 2;
  start(state, window);
  EXPECT_EQ(answer_right(false), Confirmed::next_question);
  EXPECT_EQ(state.level, (LevelState{2, 0}));
  std::exchange(window.after_next_input, nullptr)();
  EXPECT_EQ(answer_right(false), Confirmed::look_over);
  EXPECT_EQ(state.level, (LevelState{1, 0}));
  // Each question is kept with its level, its change, its look and place.
  ASSERT_EQ(reported.size(), 4u);
  const auto kept = [](const record::Turn& turn) {
    return std::tuple(turn.level, turn.level_change, turn.question);
  };
  EXPECT_EQ(kept(reported[0]), std::tuple(2, 0, 1));
  EXPECT_EQ(kept(reported[1]), std::tuple(2, 1, 2));
  EXPECT_EQ(kept(reported[2]), std::tuple(3, -1, 1));
  EXPECT_EQ(kept(reported[3]), std::tuple(2, -1, 2));
  EXPECT_EQ(reported[0].look_started_at_ms, reported[1].look_started_at_ms);
  EXPECT_EQ(reported[2].look_started_at_ms, reported[3].look_started_at_ms);

  // A board made without levels leaves the level alone.
  board_of(board, BoardRules::drawn_pictures);
  start(state, window);
  answer_right(false);
  EXPECT_EQ(state.level, (LevelState{1, 0}));
  EXPECT_EQ(reported.back().level, 0);
}

}  // namespace
}  // namespace quemira::game
