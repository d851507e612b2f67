#include "server/accounts/AccountRules.h"
#include "server/api/Answers.h"
#include "server/api/Api.h"
#include "server/profile/Profile.h"

#include <algorithm>

namespace server {

using nlohmann::json;

namespace {

// The query must take the user id as its only parameter and select an id and then a name, since
// the columns are read by position.
json People(Transaction& tx, std::string_view sql, std::int64_t userId) {
    json out = json::array();
    for (auto& row : tx.query(sql, {userId}))
        out.push_back({{"id", row.int64(0)}, {"name_formatted", row.text(1)}});
    return out;
}

// The friendship answer: requests waiting for this player's answer, and confirmed friends.
json Friendships(Transaction& tx, std::int64_t userId) {
    // The two queries look from opposite sides: requests are rows that point at this player,
    // friends are rows that start from them. The friends query can rely on that only because
    // Befriend writes both directions.
    return {
        {"requests", People(tx,
                            "SELECT u.id, u.name FROM friendships f JOIN users u ON u.id = f.user_id"
                            " WHERE f.friend_id = $1 AND f.status = 'PENDING' ORDER BY f.created_at, u.id",
                            userId)},
        {"friends", People(tx,
                           "SELECT u.id, u.name FROM friendships f JOIN users u ON u.id = f.friend_id"
                           " WHERE f.user_id = $1 AND f.status = 'CONFIRMED' ORDER BY u.name_key",
                           userId)}};
}

void Befriend(Transaction& tx, std::int64_t a, std::int64_t b, std::int64_t now) {
    // If 7 had asked 9, the row from 7 to 9 is pending: the insert conflicts and turns it to
    // confirmed, while the row from 9 to 7 is newly added. An existing row keeps its created_at.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
        tx.query("INSERT INTO friendships (user_id, friend_id, status, created_at) VALUES ($1, $2, "
                 "'CONFIRMED', $3)"
                 " ON CONFLICT (user_id, friend_id) DO UPDATE SET status = 'CONFIRMED'",
                 {from, to, now});
}

// With `lock` the row stays locked until the commit: an accept and a refusal of one request at
// once then run one after the other, and the second finds the request gone.
std::optional<std::string> Status(Transaction& tx, std::int64_t from, std::int64_t to, bool lock = false) {
    auto row = tx.queryOne("SELECT status FROM friendships WHERE user_id = $1 AND friend_id = $2" +
                               std::string(lock ? tx.forUpdate() : ""),
                           {from, to});
    // No row is a state of its own: an empty optional equals neither 'PENDING' nor 'CONFIRMED', so
    // callers can compare the result directly.
    if (!row) return std::nullopt;
    return row->text(0);
}

} // namespace

void Api::addFriendRoutes() {
    addReader("POST", "friendships/friends", [](Call& call, Transaction& tx) {
        // "user[id]" is sent by the game; the player is the token's, whatever it says
        OptionalInteger(call, "user[id]", 0, INT64_MAX);
        return Friendships(tx, call.player->id);
    });

    add("POST", "friendships/add_friend", true, [](Call& call, Transaction& tx) {
        const std::string name = RequireText(call, "friend_name", 64);
        if (call.player->guest) throw ApiError(403, "Register an account to add friends.");
        auto friendRow =
            tx.queryOne("SELECT id FROM users WHERE name_key = $1 AND guest = 0", {FoldCase(name)});
        if (!friendRow) throw ApiError(404, "No player has this name.");
        const std::int64_t me = call.player->id;
        const std::int64_t other = friendRow->int64(0);
        if (other == me) throw ApiError(422, "You cannot add yourself.");
        // two players asking each other at once: the second waits for the first and finds its
        // request, so both become friends (a lock on the pair, taken in one order by everyone)
        tx.query("SELECT id FROM users WHERE id IN ($1, $2) ORDER BY id" + std::string(tx.forUpdate()),
                 {std::min(me, other), std::max(me, other)});
        auto mine = Status(tx, me, other, true);
        if (mine == "CONFIRMED") throw ApiError(409, "You are already friends.");
        if (mine == "PENDING") throw ApiError(409, "Your request is waiting for an answer.");
        if (Status(tx, other, me, true) == "PENDING")
            Befriend(tx, me, other, call.now); // both asked: that is a yes
        else
            tx.query("INSERT INTO friendships (user_id, friend_id, status, created_at) VALUES ($1, $2, "
                     "'PENDING', $3)",
                     {me, other, call.now});
        return Friendships(tx, me);
    });

    add("POST", "friendships/confirm_friendship", true, [](Call& call, Transaction& tx) {
        const std::int64_t other = RequireInteger(call, "friend_id", 1, INT64_MAX);
        const std::int64_t accept = RequireInteger(call, "accept", 0, 1);
        const std::int64_t me = call.player->id;
        if (Status(tx, other, me, true) != "PENDING") throw ApiError(404, "There is no such friend request.");
        if (accept == 1)
            Befriend(tx, me, other, call.now);
        else
            tx.query("DELETE FROM friendships WHERE user_id = $1 AND friend_id = $2", {other, me});
        return Friendships(tx, me);
    });

    addReader("POST", "friendships/show_friend", [](Call& call, Transaction& tx) {
        const std::int64_t other = RequireInteger(call, "friend_id", 1, INT64_MAX);
        // a player who asked to be friends has opened the garden to the one asked
        if (Status(tx, call.player->id, other) != "CONFIRMED" &&
            Status(tx, other, call.player->id) != "PENDING")
            throw ApiError(403, "Only friends can visit this garden.");
        auto profile = LoadProfile(tx, other, false);
        auto user = tx.queryOne("SELECT name FROM users WHERE id = $1", {other});
        if (!profile || !user) throw ApiError(404, "This player is gone.");
        // the friend's garden as it is now; only its owner's requests store the growth
        GrowGarden(*profile, call.now);
        return FriendFlower(*profile, user->text(0));
    });
}

} // namespace server
