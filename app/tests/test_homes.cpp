#include <stdlib.h>

// The games the tests start keep their settings and their record in folders
// of the build, unless a test gives them its own: a player's own settings
// never reach a test, nor a test's turns the player's record. Set before any
// test runs, and so for every game a test starts.
namespace {

const bool homes_set = [] {
  setenv("XDG_CONFIG_HOME", QUEMIRA_TESTS_CONFIG_HOME, 1);
  setenv("XDG_STATE_HOME", QUEMIRA_TESTS_STATE_HOME, 1);
  return true;
}();

}  // namespace
