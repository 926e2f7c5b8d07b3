/*
 * Tests SettingsFile on real files in a fresh temporary folder for each test. It checks that the
 * last line of a key wins and that unknown lines keep their place through set. It checks that
 * writes made meanwhile by another object or another process are kept, and that unreadable files
 * and values with line breaks are refused. It also checks that the file is replaced whole by a
 * rename and that only temporaries named as mkostemp names them are removed.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace quemira::settings {
namespace {

namespace fs = std::filesystem;

// Each test has its own folder, removed with all it holds afterwards, so the folder holds nothing
// but what the test makes.
class SettingsFileTest : public testing::Test {
 protected:
  SettingsFileTest() {
    char pattern[] = "/tmp/quemira-settings-store-XXXXXX";
    top_ = mkdtemp(pattern);
  }
  ~SettingsFileTest() override { fs::remove_all(top_); }

  std::string file() const { return (top_ / "settings").string(); }
  // Binary mode puts the bytes in as given: CRs, NULs and a missing last LF reach the file
  // unchanged.
  void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
  std::string bytes() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path top_;
};

TEST_F(SettingsFileTest, LinesItDoesNotKnowAreKeptInTheirPlaceAndIgnoredAlone) {
  // The file mixes a comment, an unknown key, a CR LF line, a line without `=`, an empty line, a
  // key that starts with another key's name, and a last line with no LF.
  const std::string before =
      "# Quemira's settings\n"
      "colour=red\n"
      "pictures=/srv/photos\r\n"
      "a line of no key\n"
      "\n"
      "record=off\n"
      "pictures_too=/elsewhere\n"
      "=empty key";
  write(before);
  SettingsFile settings(file());
  // value_on drops a trailing CR before matching, so the CR is not part of the value.
  EXPECT_EQ(settings.value("pictures"), "/srv/photos") << "a CR before the line's end is no part";
  EXPECT_EQ(settings.value("record"), "off");
  EXPECT_EQ(settings.value("colour"), "red");
  // pictures_too is a key of its own: a line matches only when `=` follows the key at once, so the
  // pictures lookup ignores it.
  EXPECT_EQ(settings.value("pictures_too"), "/elsewhere");
  EXPECT_EQ(settings.value("reveal"), std::nullopt);
  EXPECT_EQ(settings.value("a line of no key"), std::nullopt);

  // record is replaced in its place and look_seconds is added at the end; every line, the last one
  // included, is then written with a LF after it.
  ASSERT_EQ(settings.set("record", "on"), std::nullopt);
  ASSERT_EQ(settings.set("look_seconds", "5"), std::nullopt);
  EXPECT_EQ(bytes(),
            "# Quemira's settings\n"
            "colour=red\n"
            "pictures=/srv/photos\r\n"
            "a line of no key\n"
            "\n"
            "record=on\n"
            "pictures_too=/elsewhere\n"
            "=empty key\n"
            "look_seconds=5\n");
  EXPECT_EQ(settings.value("record"), "on");
  // A new object reads the file from disk, showing the value was written and not only held in
  // memory.
  EXPECT_EQ(SettingsFile(file()).value("look_seconds"), "5");
}

TEST_F(SettingsFileTest, AKeyOnTwoLinesHasTheValueOfTheLastTillItIsSetAgain) {
  // Setting the key replaces its first line and drops its later one.
  write("reveal=on\nrecord=off\nreveal=off\n");
  SettingsFile settings(file());
  EXPECT_EQ(settings.value("reveal"), "off");
  ASSERT_EQ(settings.set("reveal", "on"), std::nullopt);
  EXPECT_EQ(bytes(), "reveal=on\nrecord=off\n");
}

// Both objects read the file while it is absent; the second set reads the file again, so it keeps
// the first one's line, and the heading comes first because the file began with no lines.
TEST_F(SettingsFileTest, EachWriteKeepsWhatAnotherRunWroteMeanwhile) {
  SettingsFile one(file());
  SettingsFile other(file());
  ASSERT_EQ(one.set("record", "off"), std::nullopt);
  ASSERT_EQ(other.set("reveal", "on"), std::nullopt);
  EXPECT_EQ(bytes(), "# Quemira's settings\nrecord=off\nreveal=on\n");
  // set also takes the lines it read from disk as its own, so the other run's value is seen here
  // too.
  EXPECT_EQ(other.value("record"), "off");
}

// Two games writing at the same time each keep what the other wrote,
// however their writes fall.
TEST_F(SettingsFileTest, GamesWritingAtOnceKeepEachOthersSettings) {
  // Two forked processes each set their own key 100 times with a new object each time; only the
  // folder lock keeps one process's write from dropping the other's line.
  std::vector<pid_t> games;
  for (const char* key : {"record", "reveal"}) {
    const pid_t game = fork();
    if (game == 0) {
      for (int i = 1; i <= 100; ++i)
        if (SettingsFile(file()).set(key, std::to_string(i))) std::_Exit(1);
      std::_Exit(0);
    }
    games.push_back(game);
  }
  for (const pid_t game : games) {
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const SettingsFile settings(file());
  // Both keys ending at 100 means neither process's last write was overwritten by a stale copy of
  // the file.
  EXPECT_EQ(settings.value("record"), "100") << bytes();
  EXPECT_EQ(settings.value("reveal"), "100") << bytes();
}

// Whatever a person may have written is read and kept: long comments, a
// stray NUL.
TEST_F(SettingsFileTest, AFileTheGameDidNotWriteIsReadAndKeptAtAChange) {
  // The long file is far under largest_settings; the NUL file is built with its length, 27 bytes,
  // since a NUL would end the literal.
  const std::string long_file = "# " + std::string(9 * 1024, 'x') + "\nrecord=off\n";
  const std::string with_nul("record=off\n\0binary\nnul=a\0b\n", 27);
  for (const std::string& before : {long_file, with_nul}) {
    write(before);
    SettingsFile settings(file());
    EXPECT_EQ(settings.unreadable(), std::nullopt);
    EXPECT_EQ(settings.value("record"), "off");
    ASSERT_EQ(settings.set("reveal", "on"), std::nullopt);
    // The file is kept byte for byte, with one line added.
    EXPECT_EQ(bytes(), before + "reveal=on\n");
  }
  // The last file read is the NUL one, so the value holds a NUL inside it.
  EXPECT_EQ(SettingsFile(file()).value("nul"), std::string("a\0b", 3));
}

// A file that cannot be read is never replaced: what it holds may be all the
// player's settings.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void()> make;
    Fault fault;
  };
  // Over a MiB is 1 << 20 x's plus the other lines, past largest_settings. The pipe is opened
  // without waiting, since there is no writer. open follows the link to a device, and opens the
  // folder, so fstat finds no regular file. A link to itself fails to open with ELOOP.
  const Case cases[] = {
      {"over a MiB",
       [&] { write("record=off\n# " + std::string(1 << 20, 'x') + "\n"); },
       {Fault::Cause::too_large}},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(file().c_str(), 0600), 0); }, {Fault::Cause::not_a_file}},
      {"a link to /dev/zero",
       [&] { fs::create_symlink("/dev/zero", file()); },
       {Fault::Cause::not_a_file}},
      {"a folder", [&] { fs::create_directory(file()); }, {Fault::Cause::not_a_file}},
      {"a link to itself",
       [&] { fs::create_symlink("settings", file()); },
       {Fault::Cause::system, ELOOP}},
  };
  for (const Case& c : cases) {
    fs::remove_all(file());
    c.make();
    // symlink_status sees a link itself, not its target, so a link replaced by a regular file
    // would show.
    const fs::file_status status = fs::symlink_status(file());
    // Only a regular file has a size to compare; file_size on a pipe or folder would fail.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(file()) : 0;
    SettingsFile settings(file());
    EXPECT_EQ(settings.unreadable(), c.fault) << c.what;
    EXPECT_EQ(settings.value("record"), std::nullopt) << c.what;
    // set returns the same fault it read, yet the value holds in memory, as the next check
    // expects.
    EXPECT_EQ(settings.set("reveal", "on"), c.fault) << c.what;
    EXPECT_EQ(settings.value("reveal"), "on") << c.what << ": the value holds for the run";
    EXPECT_EQ(fs::symlink_status(file()).type(), status.type()) << c.what;
    if (fs::is_regular_file(status)) {
      EXPECT_EQ(fs::file_size(file()), size) << c.what;
    }
    // One entry alone: no temporary file was made or left beside the settings.
    EXPECT_EQ(std::distance(fs::directory_iterator(top_), {}), 1) << c.what;
  }
}

TEST_F(SettingsFileTest, AValueThatWouldNotReadBackIsRefusedAndChangesNothing) {
  write("record=off\n");
  SettingsFile settings(file());
  // A LF inside the value or a CR at its end is refused before the file is locked or read, so the
  // file and the value stay as they were.
  for (const char* value : {"on\npictures=/etc", "on\r"}) {
    EXPECT_EQ(settings.set("record", value), Fault{Fault::Cause::line_break}) << value;
    EXPECT_EQ(bytes(), "record=off\n");
    EXPECT_EQ(settings.value("record"), "off");
  }
  // A CR inside the value reads back as it was, since reading drops a CR only at a line's end.
  ASSERT_EQ(settings.set("record", "o\rn"), std::nullopt) << "a CR inside the value reads back";
  EXPECT_EQ(SettingsFile(file()).value("record"), "o\rn");
}

TEST_F(SettingsFileTest, AWriteReplacesTheFileAtOnceAndLeavesNothingBeside) {
  write("record=off\nreveal=on\n");
  // A reader that opened the settings before the write reads them whole as
  // they were, never a mix: the new file takes the old one's name.
  const int before = open(file().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(before, 0);
  ASSERT_EQ(SettingsFile(file()).set("record", "on"), std::nullopt);
  char old[64] = {};
  // 21 is the length of "record=off\nreveal=on\n", 11 bytes and 10.
  EXPECT_EQ(pread(before, old, sizeof old, 0), 21);
  EXPECT_EQ(std::string(old), "record=off\nreveal=on\n");
  close(before);
  EXPECT_EQ(bytes(), "record=on\nreveal=on\n");
  // Only the settings file is left: the temporary file took its name.
  EXPECT_EQ(std::distance(fs::directory_iterator(top_), {}), 1);
}

// What a killed write left beside the settings goes with the next write;
// anything else that looks like it stays.
TEST_F(SettingsFileTest, TheNextWriteRemovesTheTemporaryFilesOfKilledWritesAlone) {
  write("record=off\n");
  // A file of another name must survive, and it is the target of the link case.
  std::ofstream(top_ / "elsewhere") << "another program's";
  struct Entry {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool removed;
  };
  const auto file = [](const fs::path& path) { std::ofstream(path) << "pictures=/half"; };
  // Only a dot, the prefix and exactly six letters or digits match: five, seven, a hyphen or no
  // dot are kept, as are a folder and a link, which fstatat does not follow.
  const Entry entries[] = {
      {".settings-Ab3xY9", file, true},
      {".settings-000000", [](const fs::path& path) { std::ofstream{path}; }, true},
      {".settings-Ab3xY", file, false},
      {".settings-Ab3xY9z", file, false},
      {".settings-Ab3-Y9", file, false},
      {"settings-Ab3xY9", file, false},
      {".settings-folder", [](const fs::path& path) { fs::create_directory(path); }, false},
      {".settings-linked",
       [this](const fs::path& path) { fs::create_symlink(top_ / "elsewhere", path); }, false},
      {".settings-theirs",
       [](const fs::path& path) {
         std::ofstream(path) << "x";
         // Another user's where the test runs as root and can give it away;
         // else the user's own, which goes.
         if (geteuid() == 0) {
           // Gives the file to another user's ids, so its owner is not the effective user.
           ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
         }
       },
       geteuid() != 0},
  };
  for (const Entry& entry : entries) entry.make(top_ / entry.name);
  // this-> is needed because the lambda named file above hides the member function.
  ASSERT_EQ(SettingsFile(this->file()).set("record", "on"), std::nullopt);
  for (const Entry& entry : entries)
    EXPECT_EQ(fs::exists(fs::symlink_status(top_ / entry.name)), !entry.removed) << entry.name;
  EXPECT_TRUE(fs::exists(top_ / "elsewhere"));
  EXPECT_EQ(bytes(), "record=on\n");
}

}  // namespace
}  // namespace quemira::settings
