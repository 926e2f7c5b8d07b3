#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string contents(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

struct Outcome {
  int exit_code = -1;
  std::string out, err;
};

// Runs the program with no display at all: a run that went on to make its
// window would end with the start-up error instead.
Outcome run(const std::vector<std::string>& arguments, const fs::path& scratch) {
  std::vector<char*> argv{const_cast<char*>(QUEMIRA_EXECUTABLE)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** variable = environ; *variable; ++variable)
    if (!std::string(*variable).starts_with("DISPLAY=")) env.push_back(*variable);
  env.push_back(nullptr);

  const fs::path out = scratch / "out", err = scratch / "err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  Outcome outcome;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  outcome.out = contents(out);
  outcome.err = contents(err);
  return outcome;
}

// A chain of folders below `top` whose full path is at least `length`
// bytes, each made from its parent's descriptor as the path grows too long
// for the system to take whole.
fs::path deep_folder(const fs::path& top, std::size_t length) {
  const std::string level(200, 'd');
  fs::path path = top;
  int folder = open(top.c_str(), O_DIRECTORY | O_CLOEXEC);
  while (path.string().size() < length) {
    mkdirat(folder, level.c_str(), 0755);
    const int inner = openat(folder, level.c_str(), O_DIRECTORY | O_CLOEXEC);
    close(folder);
    folder = inner;
    path /= level;
  }
  close(folder);
  return path;
}

class CommandLine : public testing::Test {
 protected:
  CommandLine() {
    char pattern[] = "/tmp/quemira-options-XXXXXX";
    scratch_ = mkdtemp(pattern);
  }
  ~CommandLine() override { fs::remove_all(scratch_); }
  fs::path scratch_;
};

TEST_F(CommandLine, EachOptionEndsAsItShouldWithoutAWindow) {
  const fs::path pictures = scratch_ / utf8(u8"我的图片");
  fs::create_directories(pictures / utf8(u8"猫"));
  // "照片" in code page 936 bytes, as an archive from a Chinese system leaves
  // it: no UTF-8, yet a folder like any other.
  const fs::path code_page_936 = scratch_ / "\xd5\xd5\xc6\xac";
  fs::create_directories(code_page_936 / "cats");
  std::ofstream(scratch_ / "file.txt") << "not a folder";
  const std::string window_failure = utf8(u8"载入启动窗口失败");
  const fs::path deep = deep_folder(scratch_, 5000);

  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string out, err;  // what the output holds, empty for nothing at all
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: quemira [--pictures DIR]", ""},
      {{"--version"}, 0, "quemira " QUEMIRA_VERSION "\n", ""},
      {{"--pictures", "/nowhere", "--help"}, 0, utf8(u8"用法：quemira"), ""},
      {{"--pictures", (scratch_ / utf8(u8"没有")).string()},
       2,
       "",
       utf8(u8"quemira: 没有这个文件夹 / no such folder: ") + (scratch_ / utf8(u8"没有")).string() +
           "\n"},
      {{"--pictures", (scratch_ / "file.txt").string()}, 2, "", "no such folder"},
      {{"--pictures"}, 2, "", "--pictures needs a folder"},
      {{"--pictures", "\xff\xfe"}, 2, "", "no such folder"},
      {{"--pictures", code_page_936.string()}, 255, "", window_failure},
      // Longer than the system takes whole, yet a folder.
      {{"--pictures", deep.string()}, 255, "", window_failure},
      {{"--pictures", (deep / "gone").string()}, 2, "", "no such folder"},
      {{"--pictures", (scratch_ / std::string(300, 'n')).string()}, 2, "", utf8(u8"文件夹名太长")},
      {{"--colour"}, 2, "", "unknown option: --colour"},
      {{"-h"}, 2, "", "unknown option: -h"},
      {{"pictures"}, 2, "", "unexpected argument: pictures"},
      {{"--scale"}, 2, "", "--scale needs a number"},
      {{"--scale", "0.4"}, 2, "", "--scale needs a number from 0.5 to 4: 0.4"},
      {{"--scale=5"}, 2, "", "from 0.5 to 4: 5"},
      {{"--scale", "2x"}, 2, "", "from 0.5 to 4: 2x"},
      {{"--scale", "nan"}, 2, "", "from 0.5 to 4: nan"},
      // A good folder is taken, and the game goes on to its window.
      {{"--pictures", pictures.string()}, 255, "", window_failure},
      {{"--pictures=" + pictures.string()}, 255, "", window_failure},
      {{"--scale", "0.5"}, 255, "", window_failure},  // both bounds belong to the range
      {{"--scale", "1.5"}, 255, "", window_failure},
      {{"--scale=4"}, 255, "", window_failure},
      {{"--no-record"}, 255, "", window_failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quemira " << testing::PrintToString(c.arguments));
    const Outcome outcome = run(c.arguments, scratch_);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    if (c.out.empty()) {
      EXPECT_EQ(outcome.out, "");
    } else {
      EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
    }
    if (c.exit_code == 2) {
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << "one line";
      EXPECT_EQ(outcome.err.find(window_failure), std::string::npos);
    }
  }
}

// With no record yet the export is the header alone, and makes no record.
TEST_F(CommandLine, ExportRecordWithNoRecordWritesTheHeaderAlone) {
  const char* outer = std::getenv("XDG_STATE_HOME");
  const std::string outer_state_home = outer ? outer : "";
  setenv("XDG_STATE_HOME", (scratch_ / "state").c_str(), 1);
  const Outcome outcome = run({"--export-record"}, scratch_);
  outer ? setenv("XDG_STATE_HOME", outer_state_home.c_str(), 1) : unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "time,folder,picture,answer,guess,result,look_ms,answer_ms\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_FALSE(fs::exists(scratch_ / "state"));
}

TEST_F(CommandLine, HelpListsEveryKey) {
  const Outcome outcome = run({"--help"}, scratch_);
  for (const char* key :
       {"F5", "Ctrl+R", "Enter", "A B C D", "1 2 3 4", "Tab", "Space", "F1", "F2", "Esc", "Ctrl+Q"})
    EXPECT_NE(outcome.out.find(key), std::string::npos) << key;
}

}  // namespace
