#pragma once

#include "record/database.h"

namespace quemira::record {

// The schema version this game writes, kept in PRAGMA user_version.
int schema_version();

// Brings an open record up to this game's schema, one step per version, each
// step in a transaction of its own, so a game stopped midway leaves the
// record at the last whole version. Two games starting at once take the
// steps one after the other: each reads the version again once it holds the
// lock. Returns false, changing nothing, for a record from a newer game.
// A `to_version` below schema_version() stops the steps there, which lets a
// test hold a record at that version and then check the steps after it.
bool upgrade(Database& db, int to_version = schema_version());

}  // namespace quemira::record
