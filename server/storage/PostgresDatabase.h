#pragma once

#include "server/storage/Database.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

// A pool of PostgreSQL connections; each transaction takes one for its whole length. Several
// server processes may share the database: rows read before a write are locked (FOR UPDATE) and
// a transaction that loses a serialisation race is run again. Every wait on the database is
// bounded by `timeoutSeconds` (connecting, a free connection, each statement's answer): a database
// that hangs gives a DatabaseError (503) in bounded time, and the connection is opened anew.
class PostgresDatabase final : public Database {
public:
    PostgresDatabase(const std::string& connectionString, int connections, int timeoutSeconds = 10);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void transact(const std::function<void(Transaction&)>& work) override;
    std::string_view backendName() const override { return "postgresql"; }

    struct Connection;

private:
    Connection* checkout();
    void giveBack(Connection* connection);

    std::string connectionString_;
    int timeoutSeconds_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> all_;
    std::vector<Connection*> idle_;
};

} // namespace server
