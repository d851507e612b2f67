/*
 * Runs units of work as PostgreSQL transactions over a fixed pool of connections, with time limits
 * on the waits. transact takes a connection, opens it again if it was lost, and wraps `work` in
 * BEGIN and COMMIT; PostgresTransaction sends the statements in between, each prepared once per
 * connection. Errors travel as exceptions: a retryable one starts the transaction over, any other
 * goes to the caller. A timed-out connection is marked broken and replaced at its next use. The
 * mutex guards the idle list, while a checked-out connection belongs to one call.
 */
#include "server/storage/PostgresDatabase.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <unordered_map>

namespace server {

namespace {

// SQLSTATE classes worth a second run: serialisation failure and deadlock.
bool IsRetryable(const char* state) {
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Caught by transact to run the work again; after the last attempt it reaches callers as the
// DatabaseError it derives from.
class RetryableError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The error's SQLSTATE and primary message only: the detail lines name the values of the row
// (a player's e-mail in a duplicate key), which must never reach a log.
[[noreturn]] void Throw(PGresult* result, const std::string& what) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    // The fields point into `result`, which the caller's Result frees during unwinding, so they
    // are copied into the message first.
    const std::string message =
        what + ": " + (state ? state : "?????") + " " + (primary ? primary : "no message");
    if (IsRetryable(state)) throw RetryableError(message);
    if (state && std::strcmp(state, "23505") == 0) throw ConflictError(message);
    throw DatabaseError(message);
}

// Frees the libpq result on every way out, exceptions included. It must not be copied, or the same
// result would be cleared twice.
struct Result {
    PGresult* result;
    ~Result() { PQclear(result); }
};

} // namespace

// `prepared` mirrors what this session holds on the server, so it is valid only together with
// `conn` and must be emptied whenever that is replaced.
struct PostgresDatabase::Connection {
    PGconn* conn = nullptr;
    std::unordered_map<std::string, std::string> prepared; // SQL -> statement name
    int timeoutSeconds = 10;
    bool broken = false; // a statement timed out: the connection's state is unknown
    ~Connection() { PQfinish(conn); }
};

namespace {

PGconn* Connect(const std::string& connectionString, int timeoutSeconds) {
    // the operator's own connect_timeout in the address wins over this default
    const std::string timeout = std::to_string(std::max(1, timeoutSeconds));
    // libpq lets later keywords override earlier ones, and the final argument 1 makes it expand
    // the address given as dbname, so connect_timeout has to come first.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), connectionString.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw DatabaseError("cannot connect to PostgreSQL: " + message);
    }
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    // the server gives up on its side too: a statement or lock wait never outlives the client's wait
    const std::string limits =
        "SET statement_timeout = " + std::to_string(timeoutSeconds * 1000) +
        "; SET lock_timeout = " + std::to_string(timeoutSeconds * 1000) +
        "; SET idle_in_transaction_session_timeout = " + std::to_string(timeoutSeconds * 3000);
    PQclear(PQexec(conn, limits.c_str()));
    return conn;
}

// Waits for the connection's answer at most `timeoutSeconds`; nullptr (and `broken`) past it.
PGresult* Await(PostgresDatabase::Connection& connection) {
    PGconn* conn = connection.conn;
    // One deadline covers sending and waiting for the answer together, so data that trickles in
    // cannot stretch the wait: each poll gets only the time left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(connection.timeoutSeconds);
    auto waitFor = [&](short events) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return false;
        pollfd fd{PQsocket(conn), events, 0};
        return poll(&fd, 1, static_cast<int>(left)) > 0;
    };
    for (int flushed = PQflush(conn); flushed == 1; flushed = PQflush(conn))
        if (!waitFor(POLLOUT)) return connection.broken = true, nullptr;
    // Input is consumed before the busy test because PQisBusy looks only at data already read;
    // once it is false, the first PQgetResult returns without blocking.
    for (;;) {
        if (!PQconsumeInput(conn)) return connection.broken = true, nullptr;
        if (!PQisBusy(conn)) break;
        if (!waitFor(POLLIN)) return connection.broken = true, nullptr;
    }
    PGresult* result = PQgetResult(conn);
    // libpq accepts no new command until PQgetResult has returned null, so further results are
    // drained and freed; only the first is kept.
    while (PGresult* extra = PQgetResult(conn))
        PQclear(extra);
    return result;
}

// Also used when a command could not be sent. As a plain DatabaseError it is not retried by
// transact.
[[noreturn]] void Unanswered() {
    throw DatabaseError("the database did not answer in time");
}

void Execute(PostgresDatabase::Connection& connection, const char* sql) {
    if (!PQsendQuery(connection.conn, sql)) Unanswered();
    Result result{Await(connection)};
    if (!result.result) Unanswered();
    auto status = PQresultStatus(result.result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Throw(result.result, sql);
}

class PostgresTransaction final : public Transaction {
public:
    explicit PostgresTransaction(PostgresDatabase::Connection& connection) : connection_(connection) {}

    Rows query(std::string_view sql, const std::vector<SqlValue>& params) override {
        const std::string& name = prepare(sql, static_cast<int>(params.size()));
        // `values` points into `texts`, which therefore gets its full size before a pointer is
        // taken. An entry left null is sent as SQL NULL, unlike an empty string.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const auto& value = params[i];
            if (std::holds_alternative<std::monostate>(value)) continue;
            if (auto* integer = std::get_if<std::int64_t>(&value))
                texts[i] = std::to_string(*integer);
            else if (auto* real = std::get_if<double>(&value)) {
                char buffer[64];
                // Seventeen significant digits bring a double back unchanged.
                std::snprintf(buffer, sizeof buffer, "%.17g", *real);
                texts[i] = buffer;
            } else
                texts[i] = std::get<std::string>(value);
            values[i] = texts[i].c_str();
        }
        if (!PQsendQueryPrepared(connection_.conn, name.c_str(), static_cast<int>(params.size()),
                                 values.data(), nullptr, nullptr, 0))
            Unanswered();
        Result result{Await(connection_)};
        if (!result.result) Unanswered();
        auto status = PQresultStatus(result.result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            Throw(result.result, "running a statement");
        Rows rows;
        const int count = PQntuples(result.result);
        const int columns = PQnfields(result.result);
        rows.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            std::vector<std::optional<std::string>> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so the null test must come first.
                // Values are copied because `result` is freed on return.
                if (PQgetisnull(result.result, r, c))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(std::string(PQgetvalue(result.result, r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.result, r, c))));
            }
            rows.emplace_back(std::move(row));
        }
        return rows;
    }

    std::string_view forUpdate() const override { return " FOR UPDATE"; }

private:
    // Prepared statements outlive a rollback, so the map stays right across attempts. The names
    // s0, s1 and so on come from the map's size and stay unique because entries are never removed
    // singly; a failed prepare adds none. The returned reference survives later insertions, as
    // unordered_map does not move its elements.
    const std::string& prepare(std::string_view sql, int parameterCount) {
        std::string key(sql);
        if (auto found = connection_.prepared.find(key); found != connection_.prepared.end())
            return found->second;
        std::string name = "s" + std::to_string(connection_.prepared.size());
        if (!PQsendPrepare(connection_.conn, name.c_str(), key.c_str(), parameterCount, nullptr))
            Unanswered();
        Result result{Await(connection_)};
        if (!result.result) Unanswered();
        if (PQresultStatus(result.result) != PGRES_COMMAND_OK) Throw(result.result, "preparing " + key);
        return connection_.prepared.emplace(std::move(key), std::move(name)).first->second;
    }

    PostgresDatabase::Connection& connection_;
};

} // namespace

// Opens all connections at once, so an unreachable server fails here. `all_` owns the connections
// and `idle_` only points at them.
PostgresDatabase::PostgresDatabase(const std::string& connectionString, int connections, int timeoutSeconds)
    : connectionString_(connectionString), timeoutSeconds_(std::max(1, timeoutSeconds)) {
    for (int i = 0; i < std::max(1, connections); ++i) {
        auto connection = std::make_unique<Connection>();
        connection->timeoutSeconds = timeoutSeconds_;
        connection->conn = Connect(connectionString_, timeoutSeconds_);
        idle_.push_back(connection.get());
        all_.push_back(std::move(connection));
    }
}

PostgresDatabase::~PostgresDatabase() = default;

// Throws once timeoutSeconds_ have passed. A transact called from inside `work` needs a second
// connection, so with a pool of one it would wait in vain.
PostgresDatabase::Connection* PostgresDatabase::checkout() {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, std::chrono::seconds(timeoutSeconds_), [this] { return !idle_.empty(); }))
        throw DatabaseError("no database connection came free in time");
    Connection* connection = idle_.back();
    idle_.pop_back();
    return connection;
}

void PostgresDatabase::giveBack(Connection* connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(connection);
    }
    available_.notify_one();
}

// `work` may run up to five times, so it should have no effect outside the transaction that a
// repeat would double. It must let query errors escape, since after a failed statement PostgreSQL
// refuses further ones until the rollback.
void PostgresDatabase::transact(const std::function<void(Transaction&)>& work) {
    Connection* connection = checkout();
    struct GiveBack {
        PostgresDatabase* owner;
        Connection* connection;
        ~GiveBack() { owner->giveBack(connection); }
    } giveBack{this, connection};

    if (connection->broken || PQstatus(connection->conn) != CONNECTION_OK) {
        // opened anew (bounded by the connect timeout), never reused in an unknown state
        PQfinish(connection->conn);
        // Set to null before Connect, which may throw, so that the freed pointer is never finished
        // twice.
        connection->conn = nullptr;
        connection->prepared.clear();
        connection->broken = false;
        connection->conn =
            Connect(connectionString_, timeoutSeconds_); // a failure leaves it null: tried again next time
        if (PQstatus(connection->conn) != CONNECTION_OK)
            throw DatabaseError("lost the PostgreSQL connection: " +
                                std::string(PQerrorMessage(connection->conn)));
    }
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            Execute(*connection, "BEGIN");
            // This inner handler rolls back before the outer one decides on a retry, so the next
            // BEGIN starts outside any transaction.
            try {
                PostgresTransaction transaction(*connection);
                work(transaction);
                Execute(*connection, "COMMIT");
                return;
            } catch (...) {
                // a connection that did not answer is not asked again
                if (!connection->broken) PQclear(PQexec(connection->conn, "ROLLBACK"));
                throw;
            }
        } catch (const RetryableError&) {
            if (attempt == attempts) throw;
        }
    }
}

} // namespace server
