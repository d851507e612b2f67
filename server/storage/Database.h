#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

// A bound query parameter. Every value reaches the database as a parameter, never as SQL text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One result row; every column arrives as text (or null) from either backend.
class Row {
public:
    explicit Row(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
    bool isNull(std::size_t i) const { return !columns_.at(i).has_value(); }
    const std::string& text(std::size_t i) const;
    std::int64_t int64(std::size_t i) const;
    int int32(std::size_t i) const { return static_cast<int>(int64(i)); }
    double real(std::size_t i) const;

private:
    std::vector<std::optional<std::string>> columns_;
};

using Rows = std::vector<Row>;

// A failure of the database itself (not of the player's request).
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A unique key taken by a request running at the same time: the request is refused (409).
class ConflictError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// One open transaction. SQL uses $1, $2 ... placeholders on both backends.
class Transaction {
public:
    virtual ~Transaction() = default;
    virtual Rows query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // Row-lock clause for a read that is followed by a write of the same row.
    virtual std::string_view forUpdate() const = 0;

    std::optional<Row> queryOne(std::string_view sql, const std::vector<SqlValue>& params = {}) {
        auto rows = query(sql, params);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }
};

// A database shared by all requests. `transact` runs the work in one transaction: committed when
// the work returns, rolled back when it throws (the exception then propagates).
class Database {
public:
    virtual ~Database() = default;
    virtual void transact(const std::function<void(Transaction&)>& work) = 0;
    // A transaction that only reads (a write in it fails); may run beside writers.
    virtual void read(const std::function<void(Transaction&)>& work) { transact(work); }
    virtual std::string_view backendName() const = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://...").
// `timeoutSeconds` bounds every wait on a database server.
std::unique_ptr<Database> OpenDatabase(const std::string& location, int connections, int timeoutSeconds = 10);

} // namespace server
