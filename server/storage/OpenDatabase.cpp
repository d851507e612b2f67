#include "server/storage/Database.h"
#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

namespace server {

std::unique_ptr<Database> OpenDatabase(const std::string& location, int connections, int timeoutSeconds) {
    if (location.rfind("sqlite:", 0) == 0) {
        const std::string path = location.substr(7);
        // an empty name or ":memory:" opens a private database of this connection: the readers and the
        // checkpointer would each see another one, and nothing would be kept
        if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
            throw DatabaseError("sqlite: needs the path of a database file");
        return std::make_unique<SqliteDatabase>(path);
    }
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(location, connections, timeoutSeconds);
    throw DatabaseError("unknown database '" + location + "': use sqlite:PATH or postgresql://...");
}

} // namespace server
