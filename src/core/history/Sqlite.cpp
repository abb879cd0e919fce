// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace kavrim {

// Wraps an SQLite connection and its prepared statements so that handles are released by
// destructors. A connection is opened first, and statements are then prepared on its handle,
// bound, stepped and read by column. Errors in a statement are remembered in failed_, so a chain
// of Bind calls can be checked once, at Step or Run. Bind indexes start at 1 and column indexes at
// 0, as in SQLite.
SqliteConnection::~SqliteConnection() {
    Close();
}

// The source is left with a null handle, so its destructor closes nothing.
SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    // Without this test, self-assignment would close the connection and leave it null.
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

// Unless create is set, a missing file is an error. SQLITE_OPEN_NOMUTEX means that two threads
// must not use this connection at the same time.
bool SqliteConnection::Open(const std::string& path, bool create, std::string& error) {
    Close();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message belongs to it
        // and must be copied before Close.
        error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return false;
    }
    return true;
}

void SqliteConnection::Close() {
    if (db_ != nullptr) {
        // With the v2 call, statements still alive keep the connection until they are finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteConnection::Execute(std::string_view sql, std::string& error) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : LastError();
        sqlite3_free(message);
        return false;
    }
    return true;
}

// No row counts as a failure here, while an SQL NULL in the first column reads as 0.
std::optional<std::int64_t> SqliteConnection::QueryInteger(std::string_view sql,
                                                           std::string& error) {
    SqliteStatement statement(*this, sql);
    if (!statement.IsValid() || !statement.Step()) {
        error = LastError();
        return std::nullopt;
    }
    return statement.Integer(0);
}

std::string SqliteConnection::LastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

bool SqliteConnection::LastErrorWasBusy() const {
    if (db_ == nullptr) {
        return false;
    }
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xFF is 5, SQLITE_BUSY.
    const int primary = sqlite3_extended_errcode(db_) & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::int64_t SqliteConnection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

// The length is passed explicitly, so the text needs no terminating zero, and SQLite keeps its own
// copy. Only the first statement in the text is prepared.
SqliteStatement::SqliteStatement(const SqliteConnection& connection, std::string_view sql) {
    if (sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()),
                           &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        failed_ = true;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (statement_ != nullptr && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (statement_ != nullptr && sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before Step.
SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    if (statement_ != nullptr && sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                                     SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, const void* data, std::size_t size) {
    if (statement_ != nullptr &&
        sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (statement_ != nullptr && sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

// False means either the end of the rows or a failure; failed_ tells which. An earlier bind error
// stops the statement from running with a missing value.
bool SqliteStatement::Step() {
    if (statement_ == nullptr || failed_) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        failed_ = true;
    }
    return false;
}

// Steps past any rows to the end, so the statement completes before success is reported.
bool SqliteStatement::Run() {
    while (Step()) {
    }
    return !failed_;
}

// All parameters return to NULL and must be bound again. A statement that could not be prepared
// stays failed.
void SqliteStatement::Reset() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        failed_ = false;
    }
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // Asked after the text, because that call may convert the value to UTF-8 and change its size.
    // Using the size keeps embedded zero bytes.
    const int size = sqlite3_column_bytes(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
               : std::string();
}

// Separates NULL from a stored 0, which Integer alone cannot do.
std::optional<std::int64_t> SqliteStatement::OptionalInteger(int column) const {
    return IsNull(column) ? std::nullopt : std::optional<std::int64_t>(Integer(column));
}

std::optional<double> SqliteStatement::OptionalReal(int column) const {
    return IsNull(column) ? std::nullopt : std::optional<double>(Real(column));
}

// SQLite returns a null pointer for an empty blob as well, so NULL and empty both give an empty
// string.
std::string SqliteStatement::Blob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr
               ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
               : std::string();
}

}  // namespace kavrim
