/*
 * Keeps the answers to keyed requests in the request_keys table, so that a repeat gets the stored
 * text back. The functions work inside the caller's transaction and rely on its order of calls:
 * lock the player, look the key up, and store an answer only when nothing was found.
 */
#include "server/api/RequestKeys.h"

#include "server/api/Api.h"

namespace server::RequestKeys {

bool Valid(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

void LockPlayer(Transaction& tx, std::int64_t userId) {
    // The row itself is not used; the query runs for the lock that forUpdate() adds. A player
    // without a profiles row locks nothing.
    tx.query(std::string("SELECT user_id FROM profiles WHERE user_id = $1") + std::string(tx.forUpdate()),
             {userId});
}

std::optional<std::string> Find(Transaction& tx, std::int64_t userId, const std::string& key,
                                const std::string& path, std::int64_t now) {
    auto row = tx.queryOne(
        "SELECT path, answer FROM request_keys WHERE user_id = $1 AND request_key = $2 AND created_at > $3",
        {userId, key, now - keepSeconds});
    if (!row) return std::nullopt;
    if (row->text(0) != path) throw ApiError(422, "This request key was already used for another request.");
    return row->text(1);
}

void Store(Transaction& tx, std::int64_t userId, const std::string& key, const std::string& path,
           const std::string& answer, std::int64_t now) {
    // The cutoff is the exact complement of the one in Find: with now = 1000000 it is 827200, so a
    // key created at 827200 is ignored there and deleted here, while one from 827201 still
    // answers. Deleting first clears an expired row with the same key before the insert.
    tx.query("DELETE FROM request_keys WHERE user_id = $1 AND created_at <= $2", {userId, now - keepSeconds});
    tx.query("INSERT INTO request_keys (user_id, request_key, path, answer, created_at) VALUES ($1, $2, $3, "
             "$4, $5)",
             {userId, key, path, answer, now});
}

} // namespace server::RequestKeys
