/*
 * Turns record names into absolute paths: a relative name is joined to a working folder and
 * normalised by its text alone, without looking at the disk.
 */
#include "record/names.h"

#include <filesystem>
#include <system_error>

#include "core/encoding.h"

namespace quemira::record {

std::string current_folder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string("/") : folder.string();
}

std::string absolute_name(const core::Text& name, const std::string& working_folder) {
  std::string bytes = core::utf8_from_text(name);
  // Absolute and empty names come back unchanged; only relative names are joined and normalised.
  if (bytes.empty() || bytes.starts_with('/')) return bytes;
  return (std::filesystem::path(working_folder) / bytes).lexically_normal().string();
}

}  // namespace quemira::record
