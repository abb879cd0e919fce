// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kavrim {

// One connection to an SQLite file through the C API. Owns the handle; moves, never copies.
class SqliteConnection {
  public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens an existing file (create: or makes it). False with the reason in `error`.
    bool Open(const std::string& path, bool create, std::string& error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    // Runs statements without results. False with the reason in `error`.
    bool Execute(std::string_view sql, std::string& error);
    // The first column of the first row of a query, as a number; nullopt on an error.
    std::optional<std::int64_t> QueryInteger(std::string_view sql, std::string& error);
    std::string LastError() const;
    // The last error was "busy" or "locked": another connection holds the file.
    bool LastErrorWasBusy() const;
    std::int64_t LastInsertId() const;

  private:
    sqlite3* db_ = nullptr;
};

// A prepared statement. Binding is by 1-based index; columns by 0-based index. Step returns
// true while a row is there; Done says whether the statement ran to its end without an error.
class SqliteStatement {
  public:
    SqliteStatement(const SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return statement_ != nullptr; }

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view value);
    SqliteStatement& BindBlob(int index, const void* data, std::size_t size);
    SqliteStatement& BindNull(int index);
    template <typename T>
    SqliteStatement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // The next row; false at the end or on an error (then Failed() is true).
    bool Step();
    // Runs a statement without rows; false on an error.
    bool Run();
    // Back to the start with the bindings cleared, to run again.
    void Reset();
    bool Failed() const { return failed_; }

    bool IsNull(int column) const;
    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::optional<std::int64_t> OptionalInteger(int column) const;
    std::optional<double> OptionalReal(int column) const;
    std::string Blob(int column) const;

  private:
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

}  // namespace kavrim
