/*
 * Wraps the SQLite C API. Database owns one connection, Statement owns one prepared statement on
 * it, and Transaction runs from BEGIN to COMMIT. Every failure goes through Database::fail, which
 * reads the connection's latest error message, so it must be called right after the failing call.
 * Statement and Transaction keep a reference, so the Database must outlive them.
 */
#include "record/database.h"

namespace quemira::record {

Database::Database(const std::string& path, int flags) {
  // Extended result codes are asked for; DatabaseError::code masks them back to the primary code.
  const int result = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_EXRESCODE, nullptr);
  if (result != SQLITE_OK) {
    // A handle may exist even when opening failed, and then holds the detailed message; without
    // one, only the code's text is available.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    sqlite3_close_v2(db_);
    throw DatabaseError(result, message);
  }
}

Database::~Database() { sqlite3_close_v2(db_); }

void Database::fail(int code) const {
  throw DatabaseError(code, sqlite3_errmsg(db_), sqlite3_system_errno(db_));
}

void Database::run(const char* sql) {
  const int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) fail(result);
}

std::int64_t Database::number(const char* sql) {
  Statement query(*this, sql);
  // No row gives 0.
  return query.step() ? query.integer(0) : 0;
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
  const int result =
      sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (result != SQLITE_OK) db.fail(result);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
  const int result = sqlite3_bind_int64(statement_, index, value);
  if (result != SQLITE_OK) db_.fail(result);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  const int result = sqlite3_bind_text(statement_, index, text.data(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (result != SQLITE_OK) db_.fail(result);
  return *this;
}

Statement& Statement::bind_blob(int index, const void* bytes, std::size_t size) {
  // A zero-length blob is still a blob, never NULL.
  const int result =
      sqlite3_bind_blob64(statement_, index, size ? bytes : "", size, SQLITE_TRANSIENT);
  if (result != SQLITE_OK) db_.fail(result);
  return *this;
}

bool Statement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  // Reset once finished or failed, so the next run of the statement starts from the top.
  sqlite3_reset(statement_);
  if (result != SQLITE_DONE) db_.fail(result);
  return false;
}

void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const {
  // Read as a blob so the bytes come back unconverted, zero bytes included, with their length from
  // sqlite3_column_bytes.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  return bytes ? std::string(bytes, sqlite3_column_bytes(statement_, column)) : std::string();
}

Transaction::Transaction(Database& db, const char* begin) : db_(db) { db_.run(begin); }

Transaction::~Transaction() {
  // The result is ignored, since a destructor must not throw.
  if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  db_.run("COMMIT");
  // Cleared only after COMMIT succeeds; if COMMIT throws, the destructor rolls back.
  open_ = false;
}

}  // namespace quemira::record
