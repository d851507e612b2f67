#include "server/storage/Database.h"
#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

namespace server {

std::unique_ptr<Database> OpenDatabase(const std::string& location, int connections, int timeoutSeconds) {
    if (location.rfind("sqlite:", 0) == 0) {
        const std::string path = location.substr(7);
        // SQLite's own ":memory:" would give each connection (the writer, every reader, the
        // checkpointer) a database of its own: a throw-away file serves all of them instead
        if (path == ":memory:") return SqliteDatabase::Temporary();
        if (path.empty() || path.rfind("file:", 0) == 0)
            throw DatabaseError("sqlite: needs the path of a database file, or :memory:");
        return std::make_unique<SqliteDatabase>(path);
    }
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(location, connections, timeoutSeconds);
    throw DatabaseError("unknown database '" + location + "': use sqlite:PATH or postgresql://...");
}

} // namespace server
