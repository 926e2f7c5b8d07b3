#pragma once

#include <optional>

#include "core/text.h"

namespace quemira::app {

struct Options {
  // The folder named by --pictures, ending in a separator; it wins over a
  // remembered one for this run.
  std::optional<core::Text> pictures;
  // The scale the player asked for, from 0.5 to 4, not yet rounded.
  std::optional<double> scale;
  // --no-record: this run keeps no turn and makes no record file.
  bool no_record = false;
  // --export-record: write the record as CSV and end, with no window.
  bool export_record = false;
};

// Reads the options before anything of the window exists. --help and
// --version print and end the program with 0; a mistake on the command line
// ends it with one line on standard error and 2.
Options parse_command_line(int argc, char** argv);

}  // namespace quemira::app
