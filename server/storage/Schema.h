#pragma once

#include "server/storage/Database.h"

namespace server {

// Creates the tables on a fresh database and applies any migration it has not seen yet.
// Safe when several server processes start together on one PostgreSQL database.
void MigrateSchema(Database& database);

} // namespace server
