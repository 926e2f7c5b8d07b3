#pragma once

namespace quemira::app {

// Takes the player's locale for everything but numbers, which keep the point
// as decimal sign, and binds the game's catalogues: those of the build tree
// when the program runs from there, else the installed ones, else those the
// program carries, written out to the player's runtime (or cache) folder.
// Before any translated text is made.
void use_players_language();

}  // namespace quemira::app
