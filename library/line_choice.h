#pragma once

#include "core/text.h"
#include "game/folder_list.h"

namespace quemira::library {

// One line of the list, drawn at random after a reseed; the empty text,
// without touching the generator, when the list is empty. Every line is one
// candidate, so a folder listed twice is twice as likely.
core::Text choose_line(const game::FolderList& lines);

}  // namespace quemira::library
