#pragma once

#include <cstdio>
#include <string>

#include "record/reader.h"

namespace quemira::record {

// One turn as a CSV line (RFC 4180, UTF-8, ended by CRLF): time in ISO 8601
// UTC, folder, picture, answer, guess, result (right, wrong or abandoned),
// look_ms, answer_ms, and the board's rows and columns. Name bytes that are no UTF-8 show as U+FFFD.
std::string csv_line(const KeptTurn& turn);

// The header line, then every kept turn, oldest first. Returns false when
// the output could not be written.
bool export_csv(Reader& reader, std::FILE* out);

}  // namespace quemira::record
