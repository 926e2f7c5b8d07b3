#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/byte_data.h"

namespace quemira::core {

// The desktop's shared cache of picture thumbnails, kept by file managers and
// picture viewers: one PNG per picture and size, named by the MD5 of the
// picture's URI. Paths here are file system names, bytes as they come.

// The cache's folder: "thumbnails" under $XDG_CACHE_HOME when that is an
// absolute path, else under HOME/.cache; nothing without either.
std::optional<std::string> thumbnail_cache_folder(const char* cache_home, const char* home);
std::optional<std::string> thumbnail_cache_folder();

// The URI that names the file at that path: "file://" and the absolute path
// (a relative one taken from the working folder) with every byte that a URI
// path cannot hold as it is written as %XX.
std::string file_uri(const std::string& path);

// Where the thumbnail of that URI lies in the folder of one size ("normal",
// "large") of the cache.
std::string thumbnail_path(const std::string& cache_folder, std::string_view size,
                           const std::string& uri);

// The bytes of a regular file of at most `most` bytes, or nothing.
std::optional<ByteData> read_small_file(const std::string& path, std::size_t most);

// Writes the bytes whole through a temporary file beside the path, readable
// and writable by the owner alone, then renamed over it, so that a reader
// never sees half a file; missing folders are made for the owner alone.
// False, leaving nothing behind, when any step fails.
bool write_private_file(const std::string& path, std::span<const std::uint8_t> bytes);

// The file's modification time in whole seconds since the epoch, or nothing
// when it cannot be had.
std::optional<std::int64_t> modification_time(const std::string& path);

}  // namespace quemira::core
