#include "library/refresh.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "core/random.h"
#include "game/turn.h"
#include "library/tests/temporary_tree.h"

namespace quemira::library {
namespace {

constexpr std::uint32_t fixed_tick = 4242;

// A window with its game state, a picture root in a temporary tree, and the
// platform replaced by seams that record what the refresh asks of it.
class Refresh : public testing::Test {
 protected:
  Refresh() : saved_platform_(core::platform()) {
    core::Platform& platform = core::platform();
    platform.tick_count = [] { return fixed_tick; };
    platform.message_box = [](const core::Text&, const core::Text&, core::BoxIcon) {
      ADD_FAILURE() << "a refresh shows no message";
    };
    platform.process_pending_events = [this] {
      // The board fill handles events as well, as often as its pictures take
      // to decode; the listing's come before the board is emptied for them.
      if (listing_over_) return;
      ++pending_event_calls_;
      if (during_listing_) during_listing_();
    };
    platform.show_wait_cursor = [this](bool busy) { wait_cursor_.push_back(busy); };
    game::window_created(state_, window_);
  }
  ~Refresh() override { core::platform() = saved_platform_; }

  core::Text picture_root() const { return tree_.path("图片/"); }
  void refresh() { refresh_from_root({picture_root(), PictureRoot::ChosenBy::program}); }
  // A refresh from a folder the player named, relative to the tree.
  void refresh_named(const core::Text& folder) {
    refresh_from_root(root_named_by_player(tree_.path(folder)));
  }
  // A refresh run nested in another's listing leaves that one listing still.
  void refresh_from_root(const PictureRoot& root) {
    const bool outer_listing_over = std::exchange(listing_over_, false);
    window_.cells[0].on_change([this] { listing_over_ = true; });
    refresh_from(root, state_, window_);
    listing_over_ = outer_listing_over;
  }

  std::vector<std::string> pictures() {
    std::vector<std::string> pictures;
    for (const controls::PictureBox& cell : window_.cells) {
      const core::ByteData& data = cell.picture().bytes();
      pictures.emplace_back(data.begin(), data.end());
    }
    return pictures;
  }
  // The pictures the board holds, wherever they stand.
  std::multiset<std::string> held() {
    std::multiset<std::string> held;
    for (const std::string& picture : pictures())
      if (!picture.empty()) held.insert(picture);
    return held;
  }
  // The board as it should be: these pictures from cell 1 on, the rest empty.
  static std::vector<std::string> board(std::vector<std::string> pictures) {
    pictures.resize(16);
    return pictures;
  }

  // The line the next refresh will choose among `lines`, drawn from a copy of
  // the program's generator reseeded as the refresh will reseed it.
  static std::int32_t next_choice(std::int32_t lines) {
    core::RandomGenerator generator = core::random_generator();
    generator.reseed(fixed_tick);
    return generator.random_number(1, lines);
  }

  // Sets the window as it is in the middle of a turn.
  void play_a_turn() {
    for (controls::Label& selector : window_.row_selectors) selector.show();
    for (controls::Label& selector : window_.column_selectors) selector.show();
    window_.prompt.show();
    window_.start_button.hide();
    window_.confirm_button.show();
    window_.guess.show();
    window_.guess.set_text("B3");
    window_.target.show();
    window_.target.set_picture(core::ByteData{'t'});
    for (controls::PictureBox& cell : window_.cells) {
      cell.hide();
      cell.set_picture(core::ByteData{'o', 'l', 'd'});
    }
    for (controls::Label& digit : window_.column_names) digit.hide();
    for (controls::Label& letter : window_.row_names) letter.hide();
  }

  bool question_view_reset() {
    bool reset = !window_.prompt.visible() && window_.start_button.visible() &&
                 !window_.confirm_button.visible() && !window_.guess.visible() &&
                 window_.guess.text().empty() && !window_.target.visible();
    for (const controls::Label& selector : window_.row_selectors)
      reset = reset && !selector.visible();
    for (const controls::Label& selector : window_.column_selectors)
      reset = reset && !selector.visible();
    return reset;
  }
  bool board_shown() {
    bool shown = true;
    for (const controls::Label& digit : window_.column_names) shown = shown && digit.visible();
    for (const controls::Label& letter : window_.row_names) shown = shown && letter.visible();
    for (const controls::PictureBox& cell : window_.cells) shown = shown && cell.visible();
    return shown;
  }

  TemporaryTree tree_;
  game::GameState state_;
  controls::MainWindow window_;
  int pending_event_calls_ = 0;
  std::function<void()> during_listing_;
  bool listing_over_ = false;
  std::vector<bool> wait_cursor_;

 private:
  core::Platform saved_platform_;
};

TEST_F(Refresh, ListsEveryPictureFolderOnEveryRefreshAndChoosesAmongAllLines) {
  const std::map<core::Text, std::string> picture_of = {
      {"P", "P"}, {"风景", "Q"}, {".hidden", "H"}};
  tree_.make_file("图片/P/p.jpg", "P");
  tree_.make_file("图片/风景/q.png", "Q");
  tree_.make_file("图片/.hidden/h.gif", "H");
  tree_.make_file("图片/loose.jpg", "never shown");
  const std::vector<core::Text> folders = tree_.enumeration_order("图片", {"P", "风景", ".hidden"});
  const auto listed = static_cast<std::int32_t>(folders.size());

  core::Text field;
  for (std::int32_t round = 1; round <= 2; ++round) {
    for (const core::Text& folder : folders) field += picture_root() + folder + "\r\n";
    // Every line is a candidate: line k of the field names folder k of a listing.
    const std::int32_t line = next_choice(listed * round);
    refresh();
    EXPECT_EQ(state_.folder_list, field) << "after refresh " << round;
    EXPECT_EQ(pictures(), board({picture_of.at(folders[(line - 1) % listed])}))
        << "after refresh " << round;
  }
  // Once per entry the search gave, "." and ".." included.
  EXPECT_EQ(pending_event_calls_, 2 * 5);
  EXPECT_EQ(wait_cursor_, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Refresh, DuringATurnDropsItBeforeListingAndShowsTheBoard) {
  tree_.make_file("图片/P/p.jpg", "P");
  play_a_turn();
  bool reset_before_listing = false;
  during_listing_ = [&] {
    reset_before_listing = pending_event_calls_ > 1 || question_view_reset();
  };
  refresh();
  EXPECT_TRUE(reset_before_listing);
  EXPECT_TRUE(question_view_reset());
  EXPECT_TRUE(board_shown());
  EXPECT_EQ(pictures(), board({"P"}));
}

TEST_F(Refresh, MidTurnDropsTheTurnUncounted) {
  window_.start_button.show();
  window_.guess.set_text("");
  state_.round.cells.resize(window_.cells.size());
  game::start(state_, window_);
  game::select_row(state_, window_, 2);
  refresh();
  EXPECT_EQ(window_.guess.text(), "");
  for (const controls::Label& selector : window_.row_selectors) EXPECT_FALSE(selector.visible());
  for (const controls::Label& selector : window_.column_selectors) EXPECT_FALSE(selector.visible());
  EXPECT_FALSE(window_.confirm_button.visible());
  EXPECT_FALSE(window_.target.visible());
  EXPECT_FALSE(window_.prompt.visible());
  EXPECT_TRUE(window_.start_button.visible());
  EXPECT_TRUE(window_.cells[0].visible());
  EXPECT_EQ(state_.guess_count, 0);
  EXPECT_EQ(window_.caption(), "Quemira（猜图次数：0  猜对：0  猜错：0）");
}

// The turn cut short is told as abandoned, with the board it was played on;
// the new board's folder, files and time are what the next turn reports.
TEST_F(Refresh, MidTurnReportsTheTurnAbandonedAndNamesTheNewBoard) {
  tree_.make_file("图片/P/p.jpg", "P");
  tree_.make_file("图片/P/q.jpg", "Q");
  std::vector<record::Turn> reported;
  state_.report_turn = [&](const record::Turn& turn) { reported.push_back(turn); };
  refresh();
  EXPECT_EQ(state_.round.folder, picture_root() + "P");
  std::vector<core::Text> expected(16);
  const std::vector<core::Text> files = tree_.enumeration_order("图片/P", {"p.jpg", "q.jpg"});
  for (std::size_t k = 0; k < files.size(); ++k) expected[k] = picture_root() + "P/" + files[k];
  std::vector<core::Text> held;
  for (const game::CellPicture& cell : state_.round.cells) held.push_back(cell.path);
  EXPECT_EQ(held, expected);
  EXPECT_EQ(state_.round.shown_at, fixed_tick);
  EXPECT_TRUE(reported.empty());

  game::start(state_, window_);
  game::select_row(state_, window_, 2);
  refresh();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].outcome, record::Outcome::abandoned);
  EXPECT_EQ(reported[0].guess, "B");
  EXPECT_EQ(reported[0].folder, picture_root() + "P");
}

TEST_F(Refresh, WithoutPictureFoldersLeavesAnEmptyBoardAndTheGeneratorAlone) {
  struct Case {
    const char* what;
    std::function<void(const TemporaryTree&)> make;
  };
  for (const Case& c : {Case{"no picture root", [](const TemporaryTree&) {}},
                        Case{"files only", [](const TemporaryTree& tree) {
                               tree.make_file("图片/a.jpg");
                               tree.make_file("图片/b.png");
                             }}}) {
    c.make(tree_);
    play_a_turn();
    const std::uint32_t generator_before = core::random_generator().state();
    refresh();
    EXPECT_EQ(core::random_generator().state(), generator_before) << c.what;
    EXPECT_EQ(state_.folder_list, "") << c.what;
    EXPECT_EQ(pictures(), board({})) << c.what;
    EXPECT_TRUE(board_shown()) << c.what;
    EXPECT_TRUE(question_view_reset()) << c.what;
  }
}

TEST_F(Refresh, CollectsByPatternThenDepthFirstSkippingDotSubfolders) {
  // A picture folder whose own name begins with a dot is still searched.
  const core::Text folder = "图片/.相册/";
  for (const char* name : {"g1.gif", "g2.gif", "g3.gif", "p.png", "e.jpeg", "U.JPG", ".h.bmp",
                           "sub/s1.jpg", "sub/s2.jpg", ".skip/k.jpg", "dir.jpg/in.png"})
    tree_.make_file(folder + name);
  std::vector<std::string> expected = {"图片/.相册/U.JPG"};
  for (const core::Text& subfolder : tree_.enumeration_order(folder, {"sub", "dir.jpg"}))
    if (subfolder == "sub")
      for (const core::Text& name : tree_.enumeration_order(folder + "sub", {"s1.jpg", "s2.jpg"}))
        expected.push_back(folder + "sub/" + name);
  for (const char* path :
       {"图片/.相册/.h.bmp", "图片/.相册/p.png", "图片/.相册/dir.jpg/in.png", "图片/.相册/e.jpeg"})
    expected.push_back(path);
  for (const core::Text& name : tree_.enumeration_order(folder, {"g1.gif", "g2.gif", "g3.gif"}))
    expected.push_back(folder + name);

  refresh();
  EXPECT_EQ(pictures(), board(expected));
}

// What the refresh opened in one folder, in the order it opened it.
class OpenedFiles {
 public:
  explicit OpenedFiles(const std::filesystem::path& folder)
      : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(watch_, folder.c_str(), IN_OPEN);
  }
  ~OpenedFiles() { close(watch_); }
  bool works() const { return watch_ >= 0; }

  // Every opening; the empty name is the folder itself being read.
  std::vector<core::Text> openings() const {
    std::vector<core::Text> names;
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t length;
    while ((length = read(watch_, buffer, sizeof buffer)) > 0)
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        names.push_back(event->len > 0 ? *core::text_from_utf8(event->name) : core::Text());
        at += sizeof(inotify_event) + event->len;
      }
    return names;
  }
  // The names of what was opened inside the folder.
  std::vector<core::Text> names() const {
    std::vector<core::Text> names = openings();
    std::erase(names, core::Text());
    return names;
  }

 private:
  int watch_;
};

// A folder name may hold line breaks; it is still one folder under the root.
// Split at its CR LF, "x" CR LF ".." would be the folder ".." of wherever the
// game was started: here beside the root, with a picture that must never
// show.
TEST_F(Refresh, AFolderNameWithLineBreaksIsOneFolderAndNothingOutsideTheRootIsOpened) {
  const std::map<core::Text, std::string> picture_of = {
      {"x\r\n..", "CR LF"}, {"cr\r", "CR"}, {"\nlf", "LF"}, {"a\rb\nc", "both"}};
  std::vector<core::Text> names;
  for (const auto& [name, picture] : picture_of) {
    tree_.make_file("图片/" + name + "/p.jpg", picture);
    names.push_back(name);
  }
  tree_.make_file("started-here/.keep");
  tree_.make_file("outside.jpg", "outside the root");
  const std::vector<core::Text> folders = tree_.enumeration_order("图片", names);
  const OpenedFiles beside_the_root(tree_.on_disk(""));
  ASSERT_TRUE(beside_the_root.works());
  const std::filesystem::path started_in = std::filesystem::current_path();
  std::filesystem::current_path(tree_.on_disk("started-here"));

  core::Text field;
  for (std::int32_t round = 1; round <= 8; ++round) {
    for (const core::Text& folder : folders) field += picture_root() + folder + "\r\n";
    const std::int32_t line = next_choice(4 * round);
    refresh();
    EXPECT_EQ(state_.folder_list.count(), 4 * round);
    EXPECT_EQ(state_.folder_list, field);
    EXPECT_EQ(pictures(), board({picture_of.at(folders[(line - 1) % 4])})) << "refresh " << round;
  }
  std::filesystem::current_path(started_in);
  std::vector<core::Text> opened = beside_the_root.openings();
  std::erase(opened, "图片");
  EXPECT_EQ(opened, std::vector<core::Text>{}) << "only the root itself";
}

TEST_F(Refresh, FillsSixteenCellsAndNeverOpensTheRest) {
  std::vector<core::Text> jpgs;
  for (int i = 1; i <= 20; ++i) jpgs.push_back(core::concat("j", core::int_to_text(i), ".jpg"));
  for (const core::Text& name : jpgs) tree_.make_file("图片/P/" + name);
  for (const char* name : {"a.png", "b.png", "c.png"})
    tree_.make_file(core::concat("图片/P/", name));
  // Sixteen "*.jpg" fill the board before any subfolder is due.
  tree_.make_file("图片/P/sub/k.jpg");
  const OpenedFiles opened(tree_.on_disk("图片/P"));
  const OpenedFiles never_opened(tree_.on_disk("图片/P/sub"));
  ASSERT_TRUE(opened.works());
  ASSERT_TRUE(never_opened.works());

  refresh();
  std::vector<core::Text> first_sixteen = tree_.enumeration_order("图片/P", jpgs);
  first_sixteen.resize(16);
  std::vector<std::string> expected;
  for (const core::Text& name : first_sixteen) expected.push_back("图片/P/" + name);
  // Each once, in whatever order the files were read side by side.
  std::vector<core::Text> opened_names = opened.names();
  std::ranges::sort(opened_names);
  std::ranges::sort(first_sixteen);
  EXPECT_EQ(opened_names, first_sixteen);
  EXPECT_EQ(never_opened.openings(), std::vector<core::Text>{});
  EXPECT_EQ(pictures(), expected);
}

TEST_F(Refresh, AFileThatCannotBeReadLeavesItsOwnCellEmpty) {
  // Links into a store outside the picture root; removing a link's target
  // leaves a name that is listed but cannot be read, without moving it.
  tree_.make_folder("图片/P");
  std::vector<core::Text> names;
  for (int i = 1; i <= 5; ++i) {
    const core::Text name = core::concat(core::int_to_text(i), ".jpg");
    names.push_back(name);
    tree_.make_file("store/" + name);
    tree_.make_link("图片/P/" + name, tree_.path("store/" + name));
  }
  const std::vector<core::Text> order = tree_.enumeration_order("图片/P", names);
  std::filesystem::remove(tree_.on_disk("store/" + order[2]));

  refresh();
  EXPECT_EQ(pictures(), board({"store/" + order[0], "store/" + order[1], "", "store/" + order[3],
                               "store/" + order[4]}));
}

TEST_F(Refresh, EachFolderIsWalkedOnceHoweverManyLinksLeadToIt) {
  tree_.make_file("图片/P/a.jpg", "a");
  tree_.make_file("图片/P/sub/b.jpg", "b");
  tree_.make_link("图片/P/sub/up", "..");
  tree_.make_link("图片/P/sub/self", ".");
  // A second way into sub, beside it rather than above it.
  tree_.make_link("图片/P/alias", "sub");
  tree_.make_file("图片/P/elsewhere/c.png", "c");
  tree_.make_link("图片/P/sub/elsewhere", "../elsewhere");
  refresh();
  EXPECT_EQ(pictures(), board({"a", "b", "c"}));
}

TEST_F(Refresh, AFolderRemovedAfterItWasListedGivesAnEmptyBoard) {
  tree_.make_file("图片/P/p.jpg", "P");
  tree_.make_file("图片/P/sub/q.jpg", "Q");
  // Gone once all three entries (".", ".." and P) have been listed.
  during_listing_ = [&] {
    if (pending_event_calls_ == 3) std::filesystem::remove_all(tree_.on_disk("图片/P"));
  };
  refresh();
  EXPECT_EQ(state_.folder_list, picture_root() + "P\r\n");
  EXPECT_EQ(pictures(), board({}));
  EXPECT_TRUE(board_shown());
}

TEST_F(Refresh, ReadsFilesWhateverTheirNames) {
  tree_.make_file("图片/风景/山.jpg", "mountain");
  // Beyond code page 936, yet GB18030 still names it.
  tree_.make_file(core::concat("图片/风景/", *core::text_from_utf8("\xF0\x9F\x98\x80"), ".png"),
                  "smile");
  refresh();
  EXPECT_EQ(state_.folder_list, picture_root() + "风景\r\n");
  EXPECT_EQ(pictures(), board({"mountain", "smile"}));
}

// Unpacked from an archive made where names are code page 936 bytes, the
// only picture folder still fills the board.
TEST_F(Refresh, FindsAFolderNamedInBytesThatAreNoUtf8) {
  const core::Text album = core::text_from_name("\xCF\xE0\xB2\xE1");  // 相册
  tree_.make_file("图片/" + album + "/" + core::text_from_name("\xC9\xBD.jpg"), "mountain");
  refresh();
  EXPECT_EQ(state_.folder_list, picture_root() + album + "\r\n");
  EXPECT_EQ(pictures(), board({"mountain"}));
}

// A folder the player names may lie deeper than the longest path the system
// takes whole; it is listed, walked and read all the same.
TEST_F(Refresh, FillsTheBoardFromANamedFolderWhosePathIsLongerThanTheSystemTakes) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> board;
  };
  const Case cases[] = {
      {"pictures in the folder itself", {{"a.jpg", "A"}, {"sub/b.png", "B"}}, {"A", "B"}},
      {"picture folders below it", {{"P/p.jpg", "P"}, {"notes.txt", "N"}}, {"P"}},
  };
  for (const Case& c : cases) {
    TemporaryTree tree;
    const core::Text deep = tree.make_deep_folder("深", 5000, c.files);
    ASSERT_GE(deep.size(), 5000u);
    game::GameState state;
    controls::MainWindow window;
    game::window_created(state, window);
    refresh_from(root_named_by_player(deep), state, window);
    std::vector<std::string> board;
    for (const controls::PictureBox& cell : window.cells) {
      const core::ByteData& data = cell.picture().bytes();
      if (!data.empty()) board.emplace_back(data.begin(), data.end());
    }
    std::ranges::sort(board);
    EXPECT_EQ(board, c.board) << c.what;
  }
}

TEST_F(Refresh, NestedInAnotherRefreshsListingRunsToTheEndFirst) {
  tree_.make_file("图片/P/p.jpg", "P");
  bool nested = false;
  during_listing_ = [&] {
    if (std::exchange(nested, true)) return;
    refresh();
    EXPECT_EQ(state_.folder_list, picture_root() + "P\r\n");
    EXPECT_EQ(pictures(), board({"P"}));
  };
  refresh();
  EXPECT_EQ(state_.folder_list, picture_root() + "P\r\n" + picture_root() + "P\r\n");
  EXPECT_EQ(pictures(), board({"P"}));
  EXPECT_EQ(pending_event_calls_, 2 * 3);
  EXPECT_EQ(wait_cursor_, (std::vector<bool>{true, true, false, false}));
}

TEST_F(Refresh, StopsWhenTheWindowIsClosedDuringTheListing) {
  tree_.make_file("图片/P/p.jpg", "P");
  tree_.make_file("图片/Q/q.jpg", "Q");
  window_.cells[0].set_picture(core::ByteData{'o', 'l', 'd'});
  const std::uint32_t generator_before = core::random_generator().state();
  during_listing_ = [&] { window_.mark_closed(); };
  refresh();
  EXPECT_EQ(pending_event_calls_, 1);
  EXPECT_EQ(state_.folder_list, "");
  EXPECT_EQ(pictures(), board({"old"}));
  EXPECT_EQ(core::random_generator().state(), generator_before);
  EXPECT_EQ(wait_cursor_, (std::vector<bool>{true, false}));
}

TEST_F(Refresh, AFolderThePlayerNamesIsItsOwnPictureFolderWhenItHoldsPictures) {
  struct Case {
    const char* what;
    PictureRoot::ChosenBy chosen_by;
    std::vector<const char*> files;
    std::vector<core::Text> listed;  // the folder list after one refresh, relative to the tree
    std::vector<std::string> board;  // whatever folder the line choice took
  };
  using enum PictureRoot::ChosenBy;
  const Case cases[] = {
      {"flat", player, {"R/b.png", "R/a.jpg", "R/notes.txt"}, {"R"}, {"R/a.jpg", "R/b.png"}},
      {"subfolders only", player, {"R/P/p.jpg", "R/notes.txt"}, {"R/P"}, {"R/P/p.jpg"}},
      // The folder's own pictures and its whole tree below; a dot
      // subfolder is skipped as in any picture folder.
      {"both", player, {"R/sub/s.jpg", "R/a.jpg", "R/.h/h.jpg"}, {"R"}, {"R/a.jpg", "R/sub/s.jpg"}},
      {"empty", player, {}, {}, {}},
      // Beside the program the files of the root are never pictures.
      {"both beside the program", program, {"R/sub/s.jpg", "R/a.jpg"}, {"R/sub"}, {"R/sub/s.jpg"}},
  };
  for (const Case& c : cases) {
    TemporaryTree tree;
    tree.make_folder("R");
    for (const char* file : c.files) tree.make_file(file);
    game::GameState state;
    controls::MainWindow window;
    game::window_created(state, window);
    const core::Text root = tree.path("R");
    refresh_from(c.chosen_by == player ? root_named_by_player(root)
                                       : PictureRoot{root + "/", PictureRoot::ChosenBy::program},
                 state, window);
    core::Text listed;
    for (const core::Text& folder : c.listed) listed += tree.path(folder) + "\r\n";
    EXPECT_EQ(state.folder_list, listed) << c.what;
    std::vector<std::string> board;
    for (const controls::PictureBox& cell : window.cells) {
      const core::ByteData& data = cell.picture().bytes();
      if (!data.empty()) board.emplace_back(data.begin(), data.end());
    }
    // The player's folders put their pictures in cells drawn at random.
    std::ranges::sort(board);
    EXPECT_EQ(board, c.board) << c.what;
  }
}

TEST_F(Refresh, DrawsSixteenOfAnyPictureAtRandomFromALargerNamedFolder) {
  std::set<std::string> all;
  for (int i = 1; i <= 40; ++i) {
    const core::Text name = core::concat("R/", core::int_to_text(i), i % 2 ? ".jpg" : ".gif");
    tree_.make_file(name);
    all.insert(name);
  }
  std::set<std::string> seen;
  std::set<std::vector<std::string>> boards;
  std::map<std::string, std::set<int>> cells_of;
  constexpr int refreshes = 30;
  for (int round = 1; round <= refreshes; ++round) {
    refresh_named("R");
    const std::vector<std::string> board = pictures();
    const std::set<std::string> distinct(board.begin(), board.end());
    EXPECT_EQ(distinct.size(), 16u) << "refresh " << round;
    for (std::size_t k = 0; k < board.size(); ++k) {
      EXPECT_TRUE(all.contains(board[k])) << board[k];
      cells_of[board[k]].insert(static_cast<int>(k));
    }
    seen.insert(distinct.begin(), distinct.end());
    boards.insert(board);
  }
  EXPECT_EQ(boards.size(), static_cast<std::size_t>(refreshes)) << "a new draw every refresh";
  EXPECT_EQ(seen, all) << "every picture can be drawn";
  // Not the order of collection: a picture lands in more than one cell.
  EXPECT_GT(cells_of.at("R/1.jpg").size(), 1u);
}

// The record is asked only with the option on, once a refresh, about every
// picture of the folder; the one missed last time is then on nearly every
// board.
TEST_F(Refresh, MissedPicturesComeBackByTheRecordWhenTheOptionIsOn) {
  for (int i = 1; i <= 40; ++i) tree_.make_file(core::concat("R/", core::int_to_text(i), ".jpg"));
  std::vector<std::size_t> asked;
  state_.picture_history = [&asked](const std::vector<core::Text>& pictures) {
    asked.push_back(pictures.size());
    std::vector<std::vector<bool>> history;
    for (const core::Text& picture : pictures)
      history.push_back(picture.ends_with("/R/7.jpg") ? std::vector<bool>{false}
                                                      : std::vector<bool>{true, true, true});
    return history;
  };
  const auto boards_with_7 = [this](int refreshes) {
    int boards = 0;
    for (int round = 0; round < refreshes; ++round) {
      refresh_named("R");
      const std::vector<std::string> board = pictures();
      boards += std::ranges::count(board, std::string("R/7.jpg")) > 0 ? 1 : 0;
    }
    return boards;
  };
  boards_with_7(5);
  EXPECT_TRUE(asked.empty()) << "the option is off";
  window_.options.missed_back = true;
  EXPECT_GE(boards_with_7(40), 36);
  EXPECT_EQ(asked, std::vector<std::size_t>(40, 40));
}

TEST_F(Refresh, AFolderNamedInTheWindowIsTheOnlyOneTheNextRefreshDrawsFrom) {
  tree_.make_file("图片/P/p.jpg", "P");
  tree_.make_file("图片/Q/q.jpg", "Q");
  tree_.make_file("mine/m.jpg", "M");
  PictureRoot root{picture_root(), PictureRoot::ChosenBy::program};
  refresh_from(root, state_, window_);
  refresh_from(root, state_, window_);
  for (int round = 1; round <= 5; ++round) {
    move_root(root, tree_.path("mine"), state_);
    refresh_from(root, state_, window_);
    EXPECT_EQ(state_.folder_list, tree_.path("mine") + "\r\n");
    EXPECT_EQ(held(), (std::multiset<std::string>{"M"}));
  }
  // Named while a refresh lists the old root: the nested refresh of the new
  // root is the one that counts.
  tree_.make_file("other/o.jpg", "O");
  root = {picture_root(), PictureRoot::ChosenBy::program};
  pending_event_calls_ = 0;
  during_listing_ = [&] {
    if (pending_event_calls_ != 1) return;
    move_root(root, tree_.path("other"), state_);
    refresh_from(root, state_, window_);
  };
  refresh_from(root, state_, window_);
  during_listing_ = nullptr;
  EXPECT_EQ(state_.folder_list, tree_.path("other") + "\r\n");
  EXPECT_EQ(held(), (std::multiset<std::string>{"O"}));
  // Removed between the drop and the refresh: an empty board, and the game
  // goes on.
  tree_.make_file("gone/g.jpg", "G");
  move_root(root, tree_.path("gone"), state_);
  std::filesystem::remove_all(tree_.on_disk("gone"));
  refresh_from(root, state_, window_);
  EXPECT_EQ(state_.folder_list, "");
  EXPECT_EQ(pictures(), board({}));
  EXPECT_TRUE(board_shown());
}

// A folder the player chose with fewer pictures than cells: no turn asks a
// blank cell, and neither it nor a folder of exactly sixteen gives the same
// board at every refresh.
TEST_F(Refresh, APlayersFolderPutsItsPicturesInNewCellsAndAsksOnlyThose) {
  for (const int count : {5, 16}) {
    SCOPED_TRACE(count);
    const core::Text folder = "mine" + std::to_string(count);
    for (int i = 1; i <= count; ++i)
      tree_.make_file(folder + "/" + std::to_string(i) + ".jpg", "picture " + std::to_string(i));
    state_.folder_list = {};
    core::random_generator().reseed(5);
    std::set<std::vector<std::string>> boards;
    for (int turn = 0; turn < 200; ++turn) {
      refresh_named(folder);
      boards.insert(pictures());
      EXPECT_EQ(held().size(), static_cast<std::size_t>(count));
      game::start(state_, window_);
      ASSERT_FALSE(window_.target.picture().bytes().empty()) << "turn " << turn;
    }
    EXPECT_GT(boards.size(), 100u);
  }
}

// The size the options ask for is made at the next refresh; the samples on
// any board but four by four are drawn into random cells, and back on four
// by four they fill the cells from the first again.
TEST_F(Refresh, MakesTheBoardTheOptionsAskForAtTheNextRefresh) {
  for (int i = 1; i <= 3; ++i) tree_.make_file("图片/P/" + std::to_string(i) + ".jpg", "P");
  window_.options.board = {3, 4};
  EXPECT_EQ(window_.cells.size(), 16u) << "not before the refresh";
  refresh();
  EXPECT_EQ(window_.board_size(), (settings::BoardSize{3, 4}));
  EXPECT_EQ(window_.cells.size(), 12u);
  EXPECT_EQ(window_.row_selectors.size(), 3u);
  EXPECT_EQ(window_.column_selectors.size(), 4u);
  EXPECT_EQ(state_.round.size, (settings::BoardSize{3, 4}));
  EXPECT_EQ(state_.round.rules, game::BoardRules::drawn_pictures);
  EXPECT_EQ(state_.round.cells.size(), 12u);
  EXPECT_EQ(held(), (std::multiset<std::string>{"P", "P", "P"}));
  EXPECT_TRUE(board_shown());

  window_.options.board = settings::default_board_size;
  refresh();
  EXPECT_EQ(window_.cells.size(), 16u);
  EXPECT_EQ(state_.round.rules, game::BoardRules::first_pictures);
  EXPECT_EQ(pictures(), board({"P", "P", "P"}));
}

// With levels on, the level decides the board and how many questions a
// look asks, and the samples are drawn into random cells on any board.
TEST_F(Refresh, WithLevelsTheBoardIsTheLevelsOwn) {
  for (int i = 1; i <= 20; ++i) tree_.make_file("图片/P/" + std::to_string(i) + ".jpg", "P");
  window_.options.levels = true;
  for (const std::int32_t level : {1, 2, 10, game::last_level}) {
    SCOPED_TRACE(level);
    state_.level = {level, 0};
    refresh();
    const game::Level& asked = game::level_at(level);
    EXPECT_EQ(window_.board_size(), asked.board);
    EXPECT_EQ(state_.round.questions, asked.questions);
    EXPECT_EQ(state_.round.rules, game::BoardRules::drawn_pictures);
  }
}

}  // namespace
}  // namespace quemira::library
