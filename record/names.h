#pragma once

#include <string>

#include "core/text.h"

namespace quemira::record {

// The folder the game runs in, or "/" when it has gone.
std::string current_folder();

// A name as the file system takes it, from `working_folder` when it is
// relative: a relative name means nothing once read from another folder.
std::string absolute_name(const core::Text& name, const std::string& working_folder);

}  // namespace quemira::record
