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

// The locales the program is run in: LANG alone, or LANGUAGE too.
const std::vector<std::string> chinese{"LANG=C"};
const std::vector<std::string> english{"LANG=en_US.UTF-8"};

bool is_locale_variable(const std::string& variable) {
  for (const char* name : {"LANG=", "LANGUAGE=", "LC_"})
    if (variable.starts_with(name)) return true;
  return false;
}

// Runs the program with no display at all, in the locale given: a run that
// went on to make its window would end with the start-up error instead.
Outcome run(const std::vector<std::string>& arguments, const fs::path& scratch,
            const std::vector<std::string>& locale) {
  std::vector<char*> argv{const_cast<char*>(QUEMIRA_EXECUTABLE)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** variable = environ; *variable; ++variable) {
    const std::string name(*variable);
    if (!name.starts_with("DISPLAY=") && !is_locale_variable(name)) env.push_back(*variable);
  }
  for (const std::string& variable : locale) env.push_back(const_cast<char*>(variable.c_str()));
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
// for the system to take whole; the last one holds a picture file.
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
  close(openat(folder, "deep.png", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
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
  std::ofstream(pictures / utf8(u8"猫/小猫.JPG")) << "a picture file";
  // Nothing the board could take: a text file and a picture that a refresh
  // never reaches, below a folder whose name begins with a dot.
  const fs::path no_pictures = scratch_ / utf8(u8"空的");
  fs::create_directories(no_pictures / "notes/.cache");
  std::ofstream(no_pictures / "notes/read-me.txt") << "no picture";
  std::ofstream(no_pictures / "notes/.cache/thumbnail.png") << "hidden";
  // "照片" in code page 936 bytes, as an archive from a Chinese system leaves
  // it: no UTF-8, yet a folder like any other.
  const fs::path code_page_936 = scratch_ / "\xd5\xd5\xc6\xac";
  fs::create_directories(code_page_936 / "cats");
  std::ofstream(code_page_936 / "cats/cat.gif") << "a picture file";
  std::ofstream(scratch_ / "file.txt") << "not a folder";
  const std::string window_failure = utf8(u8"载入启动窗口失败");
  const fs::path deep = deep_folder(scratch_, 5000);

  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> locale;
    int exit_code;
    std::string out, err;  // what the output holds, empty for nothing at all
  };
  const Case cases[] = {
      {{"--help"}, english, 0, "Usage: quemira [--pictures DIR]", ""},
      {{"--version"}, english, 0, "quemira " QUEMIRA_VERSION "\n", ""},
      {{"--pictures", "/nowhere", "--help"}, chinese, 0, utf8(u8"用法：quemira"), ""},
      {{"--pictures", (scratch_ / utf8(u8"没有")).string()},
       chinese,
       2,
       "",
       utf8(u8"quemira: 没有这个文件夹：") + (scratch_ / utf8(u8"没有")).string() + "\n"},
      {{"--pictures", (scratch_ / "file.txt").string()}, english, 2, "", "no such folder"},
      {{"--pictures"}, english, 2, "", "--pictures needs a folder"},
      {{"--pictures", no_pictures.string()},
       chinese,
       2,
       "",
       utf8(u8"quemira: 这个文件夹里没有图片：") + no_pictures.string() + "\n"},
      {{"--pictures", no_pictures.string()}, english, 2, "", "no pictures in this folder"},
      {{"--pictures", "\xff\xfe"}, english, 2, "", "no such folder"},
      {{"--pictures", code_page_936.string()}, chinese, 255, "", window_failure},
      // Longer than the system takes whole, yet a folder.
      {{"--pictures", deep.string()}, chinese, 255, "", window_failure},
      {{"--pictures", (deep / "gone").string()}, english, 2, "", "no such folder"},
      {{"--pictures", (scratch_ / std::string(300, 'n')).string()},
       chinese,
       2,
       "",
       utf8(u8"文件夹名太长")},
      {{"--colour"}, english, 2, "", "unknown option: --colour"},
      {{"-h"}, english, 2, "", "unknown option: -h"},
      {{"pictures"}, english, 2, "", "unexpected argument: pictures"},
      {{"--scale"}, english, 2, "", "--scale needs a number"},
      {{"--scale", "0.4"}, english, 2, "", "--scale needs a number from 0.5 to 4: 0.4"},
      {{"--scale=5"}, english, 2, "", "from 0.5 to 4: 5"},
      {{"--scale", "2x"}, english, 2, "", "from 0.5 to 4: 2x"},
      {{"--scale", "nan"}, english, 2, "", "from 0.5 to 4: nan"},
      // A decimal comma in the locale changes nothing of the option.
      {{"--scale", "1,5"}, {"LANG=de_DE.UTF-8"}, 2, "", "1,5"},
      // A good folder is taken, and the game goes on to its window.
      {{"--pictures", pictures.string()}, chinese, 255, "", window_failure},
      {{"--pictures=" + pictures.string()}, chinese, 255, "", window_failure},
      {{"--scale", "0.5"}, chinese, 255, "", window_failure},  // both bounds belong to the range
      {{"--scale", "1.5"}, chinese, 255, "", window_failure},
      {{"--scale", "1.5"}, {"LANG=de_DE.UTF-8"}, 255, "", window_failure},
      {{"--scale=4"}, chinese, 255, "", window_failure},
      {{"--no-record"}, chinese, 255, "", window_failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.locale) << " quemira "
                                    << testing::PrintToString(c.arguments));
    const Outcome outcome = run(c.arguments, scratch_, c.locale);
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
  const Outcome outcome = run({"--export-record"}, scratch_, chinese);
  outer ? setenv("XDG_STATE_HOME", outer_state_home.c_str(), 1) : unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out,
            "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_FALSE(fs::exists(scratch_ / "state"));
}

TEST_F(CommandLine, HelpListsEveryKey) {
  const Outcome outcome = run({"--help"}, scratch_, english);
  for (const char* key :
       {"F5", "Ctrl+R", "Enter", "A B C D", "1 2 3 4", "Tab", "Space", "F1", "F2", "Esc", "Ctrl+Q"})
    EXPECT_NE(outcome.out.find(key), std::string::npos) << key;
}

// One language, the locale's, never two side by side; Chinese where there is
// no translation.
TEST_F(CommandLine, HelpSpeaksTheLanguageOfTheLocale) {
  const std::string simplified = utf8(u8"用法：quemira [--pictures 文件夹]");
  const std::string traditional = utf8(u8"用法：quemira [--pictures 資料夾]");
  const std::string english_usage = "Usage: quemira [--pictures DIR]";
  struct Case {
    std::vector<std::string> locale;
    std::string usage;
  };
  const Case cases[] = {
      {{"LANG=C"}, simplified},
      {{"LANG=zh_CN.UTF-8"}, simplified},
      {{"LANG=en_US.UTF-8"}, english_usage},
      {{"LANG=zh_TW.UTF-8"}, traditional},
      {{"LANG=zh_HK.UTF-8"}, traditional},
      {{"LANGUAGE=en", "LANG=zh_CN.UTF-8"}, english_usage},
      {{"LANGUAGE=zh_CN:en", "LANG=en_US.UTF-8"}, simplified},
      {{"LC_ALL=en_US.UTF-8", "LANG=zh_CN.UTF-8"}, english_usage},
      {{"LC_MESSAGES=zh_TW.UTF-8", "LANG=en_US.UTF-8"}, traditional},
      {{"LANGUAGE=en", "LANG=C"}, simplified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.locale));
    const std::string out = run({"--help"}, scratch_, c.locale).out;
    EXPECT_TRUE(out.starts_with(c.usage)) << out;
    if (c.usage == english_usage) {
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char b) { return (b & 0x80) == 0; }))
          << "no line in another language";
    } else {
      EXPECT_EQ(out.find("Usage"), std::string::npos);
    }
  }
}

}  // namespace
