/*
 * Checks where the settings file lives, how the picture folder and the options are remembered in
 * it and read back, and what happens when the file or its folder is missing, unreadable or
 * unwritable. Each test gets a fresh folder from the fixture, writes a file at the fixture's
 * settings path or makes something else there, then calls the settings functions on that path.
 * Tests that expect a complaint capture standard error around the call and count its lines.
 * Options tests pass both the options as read and the changed ones to remember_options, so only
 * what changed is written.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "library/tests/temporary_tree.h"

namespace quemira::app {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under /tmp, removed with all it holds when the test ends.
class Settings : public testing::Test {
 protected:
  Settings() {
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/quemira-settings-XXXXXX";
    top_ = mkdtemp(pattern);
  }
  ~Settings() override { fs::remove_all(top_); }

  // Nothing exists at this path until write or a test case makes it.
  std::string file() const { return (top_ / "config/quemira/settings").string(); }
  void write(const std::string& bytes) const {
    fs::create_directories(top_ / "config/quemira");
    // Written in binary mode so CR LF and NUL bytes reach the file unchanged.
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  // A folder that exists, named as the game names it.
  core::Text folder(const char8_t* name) const {
    fs::create_directories(top_ / reinterpret_cast<const char*>(name));
    // The optional is used unchecked, so a name must be one that text_from_utf8 accepts.
    return *core::text_from_utf8((top_ / reinterpret_cast<const char*>(name)).string());
  }

  fs::path top_;
};

TEST_F(Settings, LiveInTheConfigHomeOrElseInDotConfig) {
  struct Case {
    const char* config_home;
    const char* home;
    std::optional<std::string> file;
  };
  // The config home counts only when set, non-empty and absolute; otherwise the file goes under
  // home's .config, and with no absolute home there is no settings file at all.
  const Case cases[] = {
      {"/cfg", "/home/me", "/cfg/quemira/settings"},
      {nullptr, "/home/me", "/home/me/.config/quemira/settings"},
      {"", "/home/me", "/home/me/.config/quemira/settings"},
      {"relative/cfg", "/home/me", "/home/me/.config/quemira/settings"},
      {nullptr, nullptr, std::nullopt},
      {"relative", "also-relative", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settings_file(c.config_home, c.home), c.file)
        << (c.config_home ? c.config_home : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST_F(Settings, RememberTheLastFolderWrittenWholeInPlaceOfTheOld) {
  EXPECT_EQ(remembered_folder(file()), std::nullopt) << "nothing before anything is chosen";
  const core::Text holiday = folder(u8"2025 罗马 假期");
  const core::Text pets = folder(u8"宠物");
  ASSERT_TRUE(remember_folder(file(), holiday));
  EXPECT_EQ(remembered_folder(file()), holiday);
  ASSERT_TRUE(remember_folder(file(), pets));
  EXPECT_EQ(remembered_folder(file()), pets);
  // A name that is no UTF-8 comes back as the same bytes.
  const core::Text code_page_936 = core::text_from_name("/srv/\xcd\xbc\xc6\xac");
  ASSERT_TRUE(remember_folder(file(), code_page_936));
  EXPECT_EQ(remembered_folder(file()), code_page_936);
  EXPECT_EQ(core::utf8_from_text(*remembered_folder(file())), "/srv/\xcd\xbc\xc6\xac");
  // Only the settings themselves are left, no temporary file beside them.
  const auto entries = std::distance(fs::directory_iterator(top_ / "config/quemira"), {});
  EXPECT_EQ(entries, 1);
}

TEST_F(Settings, NoFolderFromAFileThatCannotBeReadOrALineThatNamesNone) {
  const std::string good = "pictures=/srv/photos\n";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // Every case is one way the file can fail: over 1 MiB, a NUL inside the line (the length 22
  // keeps it), a relative or empty value, a pipe a plain read would wait on, a link to an endless
  // device, and a folder in the file's place.
  const Case cases[] = {
      {"1 MB", [&] { write(good + std::string(1 << 20, '#')); }},
      {"binary", [&] { write(std::string("pictures=/srv/\0photos\n", 22)); }},
      {"a relative folder", [&] { write("pictures=photos\n"); }},
      {"an empty folder", [&] { write("pictures=\n"); }},
      {"a pipe",
       [&] {
         fs::create_directories(top_ / "config/quemira");
         // An ASSERT inside the lambda ends only the lambda, not the loop.
         ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
       }},
      {"a link to /dev/zero",
       [&] {
         fs::create_directories(top_ / "config/quemira");
         fs::create_symlink("/dev/zero", file());
       }},
      {"a folder", [&] { fs::create_directories(file()); }},
  };
  for (const Case& c : cases) {
    // The last case's file, pipe or link is removed first, since mkfifo and create_symlink fail on
    // a path that already exists.
    fs::remove_all(top_ / "config");
    c.make();
    EXPECT_EQ(remembered_folder(file()), std::nullopt) << c.what;
  }
}

TEST_F(Settings, TheFolderLineIsReadWhateverElseTheFileHolds) {
  // Only a trailing CR is taken off a line; a CR inside the value is kept, and when two folder
  // lines appear the later one wins.
  const std::pair<const char*, const char*> cases[] = {
      {"# a comment\n\npictures=/srv/photos\n", "/srv/photos"},
      {"pictures=/srv/photos", "/srv/photos"},
      // Saved by an editor that ends its lines with CR LF.
      {"# a comment\r\npictures=/srv/photos\r\n", "/srv/photos"},
      {"pictures=/srv/a\rb\n", "/srv/a\rb"},
      // Lines of other settings, or of none, leave the folder line alone.
      {"colour=red\npictures=/srv/photos\na line of no key\n", "/srv/photos"},
      // A folder line added by hand below the game's own.
      {"pictures=/srv/photos\npictures=/srv/mine\n", "/srv/mine"},
  };
  for (const auto& [bytes, folder] : cases) {
    write(bytes);
    EXPECT_EQ(remembered_folder(file()), folder) << bytes;
  }
}

TEST_F(Settings, ALongFolderIsRememberedWholeAndOneTooLongForTheFileIsRefused) {
  // A path just short of what the system takes whole, in a name as the file
  // system may hold it; nothing needs to exist to be remembered.
  const core::Text near_the_limit = core::concat("/", std::string(4094, 'd'));
  ASSERT_TRUE(remember_folder(file(), near_the_limit));
  EXPECT_EQ(remembered_folder(file()), near_the_limit);

  testing::internal::CaptureStderr();
  // A name over 1 MiB would give a file larger than the read limit the other tests show, so it is
  // refused with a message and the old settings stay.
  EXPECT_FALSE(remember_folder(file(), core::concat("/", std::string(1 << 20, 'd'))));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                reinterpret_cast<const char*>(u8"记不住这个图片文件夹")),
            std::string::npos);
  EXPECT_EQ(remembered_folder(file()), near_the_limit) << "the settings as they were";
}

TEST_F(Settings, APlaceThatCannotBeWrittenLosesTheMemoryAlone) {
  std::ofstream(top_ / "a-file") << "not a folder";
  const core::Text photos = folder(u8"照片");
  struct Case {
    const char* what;
    std::string file;
  };
  // Each path fails differently: a parent that is a plain file, a place under /proc that cannot be
  // written, and a folder standing where the settings file would go.
  const Case cases[] = {
      {"config home is a file", (top_ / "a-file/quemira/settings").string()},
      {"config home is read-only", "/proc/self/quemira/settings"},
      {"the settings are a folder", (top_ / "taken/quemira/settings").string()},
  };
  // The folder in the settings file's place makes the final replace fail after a temporary file
  // has been written.
  fs::create_directories(top_ / "taken/quemira/settings");
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(remember_folder(c.file, photos)) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find(reinterpret_cast<const char*>(u8"记不住这个图片文件夹")), std::string::npos)
        << said;
  }
  // Made, written and then not renamed over the folder: removed again.
  EXPECT_EQ(std::distance(fs::directory_iterator(top_ / "taken/quemira"), {}), 1)
      << "no temporary file left beside the settings";
  testing::internal::CaptureStderr();
  // A line break would put a second line into the file, so the name is refused before anything is
  // written, and no settings file exists afterwards.
  EXPECT_FALSE(remember_folder(file(), photos + "\n/etc"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(remembered_folder(file()), std::nullopt) << "a name with a line break";
}

TEST_F(Settings, AStartWithoutPicturesPlaysTheRememberedFolderWhileItHasPictures) {
  const core::Text photos = folder(u8"照片");
  const std::string picture =
      core::utf8_from_text(photos) + "/" + reinterpret_cast<const char*>(u8"海/浪.png");
  fs::create_directories(fs::path(picture).parent_path());
  std::ofstream(picture) << "a picture file";
  // The fallback root that every failed start is compared against.
  const library::PictureRoot beside = library::root_beside_program();

  // Standard error is captured across all these calls and must stay empty: neither a missing
  // memory nor a good one is complained about.
  testing::internal::CaptureStderr();
  // With no settings file path at all, the fallback root is used.
  EXPECT_EQ(root_at_start(std::nullopt).root.path, beside.path);
  EXPECT_EQ(root_at_start(file()).root.path, beside.path);
  EXPECT_EQ(root_at_start(file()).notice, std::nullopt) << "nothing remembered";
  ASSERT_TRUE(remember_folder(file(), photos));
  const StartingRoot remembered = root_at_start(file());
  EXPECT_EQ(remembered.root.path, photos + "/");
  EXPECT_EQ(remembered.root.chosen_by, library::PictureRoot::ChosenBy::player);
  EXPECT_EQ(remembered.notice, std::nullopt);
  // A hand-edited line ending in CR LF must still name the folder, with the CR taken off.
  write(core::concat("pictures=", core::utf8_from_text(photos), "\r\n"));
  EXPECT_EQ(root_at_start(file()).root.path, photos + "/") << "a line ended by CR LF";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Deeper than the longest path the system takes whole.
  const library::TemporaryTree tree;
  // A chain of 5000 nested folders, longer than PATH_MAX, with a picture at the bottom; it must
  // still count as having pictures.
  const core::Text deep = tree.make_deep_folder("深", 5000, {{"a.png", "a picture file"}});
  ASSERT_TRUE(remember_folder(file(), deep));
  EXPECT_EQ(root_at_start(file()).root.path, deep + "/");
  // The photos folder is remembered again so the loop below can take it away step by step.
  ASSERT_TRUE(remember_folder(file(), photos));

  // Its pictures gone, then the folder itself: the player hears of it once on
  // standard error and once in a box, naming the folder.
  for (const auto& lose : std::vector<std::function<void()>>{
           [&] { fs::remove(picture); }, [&] { fs::remove_all(core::utf8_from_text(photos)); }}) {
    // First only the picture goes, leaving an empty folder, which still falls back; then the
    // folder itself goes.
    lose();
    testing::internal::CaptureStderr();
    const StartingRoot gone = root_at_start(file());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gone.root.path, beside.path);
    EXPECT_EQ(gone.root.chosen_by, library::PictureRoot::ChosenBy::program);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(core::utf8_from_text(photos)), std::string::npos) << said;
    ASSERT_TRUE(gone.notice);
    EXPECT_NE(gone.notice->find(photos), core::Text::npos);
  }
}

TEST_F(Settings, OptionsReadFromTheirOwnLinesAndWrittenBesideLinesOfOthers) {
  // A file with a comment, the folder line, and keys or values this game does not know.
  write(
      "# written by a newer game\n"
      "pictures=/photos\n"
      "reveal=on\n"
      "look_seconds=2\n"
      "colour_scheme=dark\n"
      "quick_rounds=yes\n");
  const settings::Options read = remembered_options(file());
  // Only reveal=on is a value an option takes; look_seconds=2 and quick_rounds=yes leave those
  // options at their defaults.
  EXPECT_EQ(read, settings::Options{.reveal = true}) << "values an option does not take are off";

  settings::Options changed = read;
  changed.keep_proportions = true;
  // Given the options as read and as changed, only the option that differs is written, added as a
  // new line below the others, which stay byte for byte.
  ASSERT_TRUE(remember_options(file(), read, changed));
  std::ifstream in(file(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes,
            "# written by a newer game\n"
            "pictures=/photos\n"
            "reveal=on\n"
            "look_seconds=2\n"
            "colour_scheme=dark\n"
            "quick_rounds=yes\n"
            "keep_proportions=on\n")
      << "the changed option's line alone is written";
  EXPECT_EQ(remembered_options(file()), changed);
  EXPECT_EQ(remembered_folder(file()), core::Text("/photos"));
}

// Two games open, each changing an option in its own dialog: neither undoes
// what the other changed, as neither writes an option it did not change.
TEST_F(Settings, TwoGamesChangingOptionsKeepEachOthersChanges) {
  write("look_seconds=5\n");
  settings::Options one = remembered_options(file());
  settings::Options other = remembered_options(file());
  // Two stale views of the file take turns: each passes its own last state as the old options, so
  // each write changes only its own options.
  for (int round = 0; round < 3; ++round) {
    settings::Options changed = one;
    changed.reveal = !changed.reveal;
    ASSERT_TRUE(remember_options(file(), one, changed));
    one = changed;
    changed = other;
    changed.quick_rounds = !changed.quick_rounds;
    // The board flips between 4 x 4 and 3 x 4 each round, so every round writes it.
    changed.board = changed.board == settings::BoardSize{4, 4} ? settings::BoardSize{3, 4}
                                                               : settings::BoardSize{4, 4};
    ASSERT_TRUE(remember_options(file(), other, changed));
    other = changed;
    const settings::Options read = remembered_options(file());
    EXPECT_EQ(read.reveal, one.reveal) << "round " << round;
    EXPECT_EQ(read.quick_rounds, other.quick_rounds) << "round " << round;
    EXPECT_EQ(read.board, other.board) << "round " << round;
    // Neither game changes look_seconds, so the 5 from the file must survive every write.
    EXPECT_EQ(read.look_seconds, 5) << "round " << round;
  }
}

// A settings file that cannot be read is told once, on standard error and
// in the words of a box, and then left as it is by every option change.
TEST_F(Settings, AnUnreadableFileIsToldAndNeverReplacedByAnOptionChange) {
  EXPECT_EQ(unreadable_settings_notice(file()), std::nullopt) << "no file is no fault";
  EXPECT_EQ(unreadable_settings_notice(std::nullopt), std::nullopt);
  // One comment line makes the file larger than 1 MiB.
  write("# " + std::string(1 << 20, 'x') + "\n");
  testing::internal::CaptureStderr();
  const std::optional<core::Text> notice = unreadable_settings_notice(file());
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find(core::text_from_name(file())), core::Text::npos);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(file()), std::string::npos) << said;
  EXPECT_NE(said.find(reinterpret_cast<const char*>(u8"文件大于 1 MiB")), std::string::npos)
      << "the reason in the player's words: " << said;

  // The size before the change, compared after it, shows the file was not rewritten.
  const auto size = fs::file_size(file());
  testing::internal::CaptureStderr();
  // Default options as the old ones, so reveal counts as changed and would be written if writing
  // were allowed.
  EXPECT_FALSE(remember_options(file(), {}, settings::Options{.reveal = true}));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs::file_size(file()), size);
}

TEST_F(Settings, NoOptionsWithoutASettingsFile) {
  // With no file, every option has its default value.
  EXPECT_EQ(remembered_options(file()), settings::Options{});
}

}  // namespace
}  // namespace quemira::app
