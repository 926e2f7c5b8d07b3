/*
 * Writes user-dirs.dirs files into a fresh temporary home and checks what pictures_or_home returns
 * for each. The pictures folder named in the file is expected when it exists and is absolute or
 * under $HOME, in double quotes with escaped quotes undone. The home itself is expected otherwise.
 * A config home is expected to be used only when it is absolute, and nothing is returned when
 * there is no home or it does not exist.
 */
#include "settings/desktop_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quemira::settings {
namespace {

namespace fs = std::filesystem;

TEST(DesktopFolders, ThePicturesFolderAsTheDesktopNamesItElseTheHome) {
  // mkdtemp fills the X's in place, so the pattern has to be a writable array rather than a
  // literal.
  char pattern[] = "/tmp/quemira-desktop-XXXXXX";
  const fs::path top = mkdtemp(pattern);
  const std::string home = (top / "home").string();
  fs::create_directories(top / "home/.config");
  fs::create_directories(top / "home/Bilder");
  fs::create_directories(top / "home/My \"Pictures\"");
  fs::create_directories(top / "elsewhere/photos");
  fs::create_directories(top / "config");

  struct Case {
    const char* what;
    std::string lines;  // of user-dirs.dirs in HOME/.config
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"no user-dirs.dirs", "", home},
      {"under the home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"absolute, after a comment and another folder",
       "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
       "XDG_PICTURES_DIR=\"" +
           (top / "elsewhere/photos").string() + "\"\n",
       (top / "elsewhere/photos").string()},
      {"quotes escaped", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pictures\\\"\"\n",
       home + "/My \"Pictures\""},
      {"a folder that does not exist", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", home},
      {"relative", "XDG_PICTURES_DIR=\"Bilder\"\n", home},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Bilder\n", home},
      {"disabled: the home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so it sees its own lines alone; the first case leaves an
    // empty file.
    std::ofstream(top / "home/.config/user-dirs.dirs", std::ios::binary) << c.lines;
    EXPECT_EQ(pictures_or_home(nullptr, home.c_str()), c.expected) << c.what;
  }

  // The config home, when absolute, holds the file instead.
  std::ofstream(top / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // The home's own file is emptied, so the expected Bilder can come only from the config home's
  // file.
  std::ofstream(top / "home/.config/user-dirs.dirs") << "";
  EXPECT_EQ(pictures_or_home((top / "config").c_str(), home.c_str()), home + "/Bilder");
  EXPECT_EQ(pictures_or_home("config", home.c_str()), home) << "a relative config home";
  EXPECT_EQ(pictures_or_home(nullptr, nullptr), std::nullopt);
  // A home that does not exist gives nothing, not its path.
  EXPECT_EQ(pictures_or_home(nullptr, (top / "nowhere").c_str()), std::nullopt);
  fs::remove_all(top);
}

}  // namespace
}  // namespace quemira::settings
