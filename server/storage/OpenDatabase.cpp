#include "server/storage/Database.h"
#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

namespace server {

std::unique_ptr<Database> OpenDatabase(const std::string& location, int connections) {
    if (location.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteDatabase>(location.substr(7));
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(location, connections);
    throw DatabaseError("unknown database '" + location + "': use sqlite:PATH or postgresql://...");
}

} // namespace server
