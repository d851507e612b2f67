#include "server/accounts/AccountRules.h"
#include "server/accounts/LoginThrottle.h"
#include "server/accounts/Secrets.h"
#include "server/accounts/SessionRules.h"
#include "server/accounts/UsageQuota.h"
#include "server/api/Answers.h"
#include "server/api/Api.h"
#include "server/api/ResetMail.h"
#include "server/http/AccessLog.h"
#include "server/profile/Profile.h"

#include <filesystem>
#include <fstream>

namespace server {

using nlohmann::json;

namespace {

constexpr std::size_t maxFieldLength = 256;
// In seconds, like call.now. The mail text promises an hour in words, so the two must change
// together.
constexpr std::int64_t resetLifetimeSeconds = 60 * 60;
constexpr std::int64_t maxOpenResets = 3; // unexpired links per account

// Stores a session and returns its plain token. The table gets only the digest, so a token not
// passed on from here cannot be recovered. Both times are set to now, which places the new row
// among the most recently used when the older ones are trimmed.
std::string NewSession(Transaction& tx, std::int64_t userId, std::int64_t now) {
    std::string token = NewToken();
    tx.query("INSERT INTO sessions (token_hash, user_id, created_at, last_used_at) VALUES ($1, $2, $3, $3)",
             {TokenDigest(token), userId, now});
    // ended sessions go, and beyond the cap the least recently used
    tx.query(
        "DELETE FROM sessions WHERE user_id = $1 AND (last_used_at <= $2 OR token_hash NOT IN"
        " (SELECT token_hash FROM sessions WHERE user_id = $1 ORDER BY last_used_at DESC, created_at DESC,"
        " token_hash LIMIT $3))",
        {userId, now - SessionRules::lifetimeSeconds, SessionRules::perAccount});
    return token;
}

// Needs to run after the caller's writes and in the same transaction, so that it sees a user just
// inserted or renamed. The token is handed through to the answer; no session is created here.
json AnswerFor(Transaction& tx, std::int64_t userId, const std::string& token, std::int64_t now,
               int buildVersion) {
    auto user = tx.queryOne("SELECT id, name, guest FROM users WHERE id = $1", {userId});
    auto profile = LoadProfile(tx, userId, false);
    // A profile is inserted in the same transaction as its user, so a missing one means damaged
    // data and not a mistake of the player.
    if (!user || !profile) throw DatabaseError("account without profile");
    // the garden as it stands now; its growth is stored by the next garden request
    GrowGarden(*profile, now);
    return LoginAnswer(tx, {user->int64(0), user->text(1), user->int64(2) != 0}, *profile, token,
                       buildVersion);
}

// "version" and "platform" are informative; they are only checked for size.
void CheckClientFields(const Call& call) {
    for (const char* field : {"version", "platform"})
        if (call.form.has(field)) RequireText(call, field, 32);
}

struct AccountEntries {
    std::string name, email, password;
};

// Checks everything that can be judged from the form alone, before any database work or hashing.
// The first refusal ends the request with 422, so a player with several bad entries learns of them
// one at a time.
AccountEntries ReadAccountEntries(const Call& call) {
    AccountEntries entries{RequireText(call, "user[name]", maxFieldLength),
                           RequireText(call, "user[email]", maxFieldLength),
                           call.form.text("user[password]")};
    if (auto refusal = CheckAccountName(entries.name)) throw ApiError(422, *refusal);
    if (auto refusal = CheckEmail(entries.email)) throw ApiError(422, *refusal);
    if (auto refusal =
            CheckPassword(entries.password, call.form.text("user[password_confirmation]"), entries.name))
        throw ApiError(422, *refusal);
    return entries;
}

void RefuseTakenEntries(Transaction& tx, const AccountEntries& entries, std::int64_t exceptId) {
    if (tx.queryOne("SELECT 1 FROM users WHERE name_key = $1 AND id <> $2",
                    {FoldCase(entries.name), exceptId}))
        throw ApiError(409, "This name is taken; please choose another.");
    if (tx.queryOne("SELECT 1 FROM users WHERE email_key IN ($1, $3) AND id <> $2",
                    {FoldCase(entries.email), exceptId, FoldAsciiCase(entries.email)}))
        throw ApiError(409, "This e-mail address already belongs to an account.");
}

// A stored hash to check unknown names against, so that a sign-in takes as long whether or not the
// name exists.
const std::string& DecoyHash() {
    // Built once, on the first call, and kept for the life of the process; the token behind it is
    // kept nowhere.
    static const std::string hash = HashPassword(NewToken());
    return hash;
}

json ResumeSession(Call& call, Database& db, const std::string& nameKey, int buildVersion) {
    // the token of the header must belong to the named account; a valid token is never throttled
    // (the check is the token itself), and a refusal counts against the address only
    const std::string& address = call.request.remoteAddress;
    json answer;
    bool refused = false;
    RunTransaction(
        db, call, false,
        [&](Transaction& tx) {
            refused = !call.player || FoldCase(call.player->name) != nameKey;
            if (!refused) {
                answer = AnswerFor(tx, call.player->id, call.player->token, call.now, buildVersion);
                return;
            }
            if (const int wait = LoginThrottle::addressBlocked(tx, address, call.now))
                throw ApiError(429, "Too many failed sign-ins; please wait a few minutes.", wait);
        },
        true);
    if (refused) {
        RunTransaction(db, call, false,
                       [&](Transaction& tx) { LoginThrottle::recordAddressFailure(tx, address, call.now); });
        throw ApiError(401, "Your session has ended; please sign in again.");
    }
    return answer;
}

json SignIn(Call& call, Database& db, Api& api, int buildVersion) {
    CheckClientFields(call);
    const std::string name = RequireText(call, "user[name]", maxFieldLength);
    const std::string nameKey = FoldCase(name);
    const std::string& address = call.request.remoteAddress;
    const std::string* password = call.form.find("user[password]");
    if (!password) return ResumeSession(call, db, nameKey, buildVersion);

    // counted in characters, as the account's password was (and four bytes at most each)
    if (password->size() > 4 * 128 || CharacterCount(*password) > 128)
        throw ApiError(422, "The field user[password] is too long.");
    std::optional<std::int64_t> userId;
    std::string storedHash = DecoyHash();
    // the guess takes its place in the counts before the hash is checked, in one statement per key
    RunTransaction(db, call, false, [&](Transaction& tx) {
        int wait = 0;
        if (!LoginThrottle::reserve(tx, nameKey, address, call.now, wait))
            throw ApiError(429, "Too many failed sign-ins; please wait a few minutes.", wait);
        if (auto row = tx.queryOne("SELECT id, password_hash FROM users WHERE name_key = $1", {nameKey});
            row && !row->isNull(1)) {
            userId = row->int64(0);
            storedHash = row->text(1);
        }
    });
    // the slow hash runs outside any transaction; an unknown name is checked against the decoy
    bool valid = false;
    try {
        api.hash(call, [&] { valid = VerifyPassword(*password, storedHash) && userId.has_value(); });
    } catch (const ApiError&) {
        // refused before the hash was checked: the guess was not made
        RunTransaction(db, call, false,
                       [&](Transaction& tx) { LoginThrottle::release(tx, nameKey, address); });
        throw;
    }
    if (!valid) throw ApiError(401, "Invalid name or password.");
    json answer;
    RunTransaction(db, call, false, [&](Transaction& tx) {
        LoginThrottle::release(tx, nameKey, address);
        answer = AnswerFor(tx, *userId, NewSession(tx, *userId, call.now), call.now, buildVersion);
    });
    return answer;
}

constexpr std::int64_t hourSeconds = 60 * 60;

json CreateGuest(Call& call, Database& db, int buildVersion, int guestsPerHour) {
    CheckClientFields(call);
    const std::string name = RequireText(call, "user[name]", maxFieldLength);
    if (auto refusal = CheckGuestName(name, call.form.text("validation_hash"))) throw ApiError(422, *refusal);
    json answer;
    RunTransaction(db, call, false, [&](Transaction& tx) {
        int wait = 0;
        if (!UsageQuota::take(tx, "guests:" + call.request.remoteAddress, guestsPerHour, hourSeconds,
                              call.now, wait))
            throw ApiError(429, "Too many new guests from your address; please wait a while.", wait);
        auto row = tx.queryOne("INSERT INTO users (name, name_key, guest, created_at) VALUES ($1, $2, 1, $3)"
                               " ON CONFLICT (name_key) DO NOTHING RETURNING id",
                               {name, FoldCase(name), call.now});
        if (!row) throw ApiError(409, "This guest name is taken; please try again.");
        const std::int64_t id = row->int64(0);
        InsertProfile(tx, id, call.now);
        answer = AnswerFor(tx, id, NewSession(tx, id, call.now), call.now, buildVersion);
    });
    return answer;
}

// Each try counts, taken or not: answers of "this address is taken" cannot be asked for in bulk.
void CountAccountAttempt(Call& call, Database& db, int perHour) {
    int wait = 0;
    bool allowed = true;
    RunTransaction(db, call, false, [&](Transaction& tx) {
        allowed = UsageQuota::take(tx, "accounts:" + call.request.remoteAddress, perHour, hourSeconds,
                                   call.now, wait);
    });
    if (!allowed)
        throw ApiError(429, "Too many accounts asked for from your address; please wait a while.", wait);
}

json CreateAccount(Call& call, Database& db, Api& api, int buildVersion) {
    CheckClientFields(call);
    AccountEntries entries = ReadAccountEntries(call);
    CountAccountAttempt(call, db, api.options().accountAttemptsPerHour);
    // a taken name or address is refused before the slow hash
    RunTransaction(
        db, call, false, [&](Transaction& tx) { RefuseTakenEntries(tx, entries, 0); }, true);
    std::string hash;
    api.hash(call, [&] { hash = HashPassword(entries.password); });
    json answer;
    RunTransaction(db, call, false, [&](Transaction& tx) {
        RefuseTakenEntries(tx, entries, 0);
        auto row = tx.queryOne(
            "INSERT INTO users (name, name_key, email, email_key, password_hash, guest, created_at)"
            " VALUES ($1, $2, $3, $4, $5, 0, $6) ON CONFLICT DO NOTHING RETURNING id",
            {entries.name, FoldCase(entries.name), entries.email, FoldCase(entries.email), hash, call.now});
        if (!row) throw ApiError(409, "This name or e-mail address is taken.");
        const std::int64_t id = row->int64(0);
        InsertProfile(tx, id, call.now);
        answer = AnswerFor(tx, id, NewSession(tx, id, call.now), call.now, buildVersion);
    });
    return answer;
}

json UpdateGuest(Call& call, Database& db, Api& api, int buildVersion) {
    CheckClientFields(call);
    AccountEntries entries = ReadAccountEntries(call);
    CountAccountAttempt(call, db, api.options().accountAttemptsPerHour);
    // the token, the account's state and taken entries are checked before the slow hash
    RunTransaction(
        db, call, true,
        [&](Transaction& tx) {
            if (!call.player->guest) throw ApiError(409, "This account is already registered.");
            RefuseTakenEntries(tx, entries, call.player->id);
        },
        true);
    std::string hash;
    api.hash(call, [&] { hash = HashPassword(entries.password); });
    json answer;
    RunTransaction(db, call, true, [&](Transaction& tx) {
        if (!call.player->guest) throw ApiError(409, "This account is already registered.");
        RefuseTakenEntries(tx, entries, call.player->id);
        tx.query("UPDATE users SET name = $2, name_key = $3, email = $4, email_key = $5, password_hash = $6,"
                 " guest = 0 WHERE id = $1",
                 {call.player->id, entries.name, FoldCase(entries.name), entries.email,
                  FoldCase(entries.email), hash});
        answer = AnswerFor(tx, call.player->id, call.player->token, call.now, buildVersion);
    });
    return answer;
}

void WriteResetMail(const ApiOptions& options, const std::string& to, const std::string& name,
                    const std::string& link, std::int64_t now) {
    const std::string& outbox = options.outbox;
    std::filesystem::create_directories(outbox);
    const std::string id = "password-reset-" + std::to_string(now) + "-" + NewToken().substr(0, 8);
    std::ofstream mail(std::filesystem::path(outbox) / (id + ".eml"));
    mail << ResetMailText({options.mailFrom.empty() ? DefaultMailFrom(options.publicUrl) : options.mailFrom,
                           to, name, link, id, now});
    mail.close();
    if (!mail) throw DatabaseError("cannot write the reset mail to " + outbox);
}

} // namespace

void Api::addAccountRoutes() {
    const int build = options_.buildVersion;
    addRaw("POST", "sessions",
           [this, build](Call& call, Database& db) { return SignIn(call, db, *this, build); });
    add("POST", "sessions/sign_out", true, [](Call& call, Transaction& tx) {
        // ends this session only; the account's other devices stay signed in
        tx.query("DELETE FROM sessions WHERE token_hash = $1", {TokenDigest(call.player->token)});
        call.player->lastUsed = call.now; // nothing left to keep alive
        return json{{"message", "You are signed out."}};
    });
    addRaw("POST", "users", [this, build](Call& call, Database& db) {
        const std::string method = call.form.text("method");
        if (method == "CREATE_GUEST") return CreateGuest(call, db, build, options_.guestsPerHour);
        if (method == "CREATE_ACCOUNT") return CreateAccount(call, db, *this, build);
        if (method == "UPDATE_GUEST") return UpdateGuest(call, db, *this, build);
        throw ApiError(422, "The field method must be CREATE_GUEST, CREATE_ACCOUNT or UPDATE_GUEST.");
    });
    addRaw("POST", "password_resets", [this](Call& call, Database& db) {
        const std::string email = RequireText(call, "password_reset[email]", maxFieldLength);
        if (auto refusal = CheckEmail(email)) throw ApiError(422, *refusal);
        int wait = 0;
        if (!resetRate_->take(call.request.remoteAddress, call.now * 1000, wait))
            throw ApiError(429, "Too many requests from your address; please wait a minute.", wait);
        // looked up and mailed after the answer, so its time is the same for every address
        const bool queued = resetMails_->post([this, &db, email, now = call.now] {
            std::optional<std::string> name;
            std::string token;
            db.transact([&](Transaction& tx) {
                name.reset();
                auto user = tx.queryOne("SELECT id, name FROM users WHERE email_key IN ($1, $2) ORDER BY id",
                                        {FoldCase(email), FoldAsciiCase(email)});
                if (!user) return;
                // a few links at a time per account: more requests send nothing (and answer the same)
                auto open =
                    tx.queryOne("SELECT COUNT(*) FROM password_resets WHERE user_id = $1 AND expires_at > $2",
                                {user->int64(0), now});
                if (open && open->int64(0) >= maxOpenResets) return;
                token = NewToken();
                tx.query("INSERT INTO password_resets (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                         {TokenDigest(token), user->int64(0), now + resetLifetimeSeconds});
                name = user->text(1);
            });
            // written once the link is committed, never inside a transaction that may run again; it is
            // made beside the outbox and moved in whole, so a sender never reads half a mail
            if (!name) return;
            ApiOptions staged = options_;
            staged.outbox = options_.outbox + ".pending";
            WriteResetMail(staged, email, *name, options_.publicUrl + "/password_reset?token=" + token, now);
            const std::string& pending = staged.outbox;
            std::filesystem::create_directories(options_.outbox);
            for (auto& mail : std::filesystem::directory_iterator(pending))
                std::filesystem::rename(mail.path(),
                                        std::filesystem::path(options_.outbox) / mail.path().filename());
        });
        if (!queued) {
            static ErrorLog dropped;
            dropped.write(
                "elemora-server: reset mails are asked for faster than they are written; one was dropped");
        }
        // the same answer whether or not the address is known, so it cannot be used to find accounts
        return json{{"message", "If this address belongs to an account, a reset link is on its way."}};
    });
    addRaw("POST", "password_resets/complete", [this](Call& call, Database& db) {
        const std::string token = RequireText(call, "password_reset[token]", 128);
        const std::string password = call.form.text("password_reset[password]");
        const std::string* confirmation = call.form.find("password_reset[password_confirmation]");
        if (auto refusal = CheckPassword(password, confirmation ? *confirmation : password, ""))
            throw ApiError(422, *refusal);
        // an unknown or expired link is refused before the slow hash
        RunTransaction(
            db, call, false,
            [&](Transaction& tx) {
                auto reset = tx.queryOne("SELECT expires_at FROM password_resets WHERE token_hash = $1",
                                         {TokenDigest(token)});
                if (!reset || reset->int64(0) < call.now)
                    throw ApiError(422, "This reset link has expired; please ask for a new one.");
            },
            true);
        std::string hash;
        this->hash(call, [&] { hash = HashPassword(password); });
        RunTransaction(db, call, false, [&](Transaction& tx) {
            auto reset = tx.queryOne("SELECT user_id, expires_at FROM password_resets WHERE token_hash = $1",
                                     {TokenDigest(token)});
            if (!reset || reset->int64(1) < call.now)
                throw ApiError(422, "This reset link has expired; please ask for a new one.");
            const std::int64_t userId = reset->int64(0);
            tx.query("UPDATE users SET password_hash = $2 WHERE id = $1", {userId, hash});
            tx.query("DELETE FROM password_resets WHERE user_id = $1", {userId});
            // a new password ends every session opened with the old one
            tx.query("DELETE FROM sessions WHERE user_id = $1", {userId});
            // the owner proved their address: a lock-out of their name from anywhere is lifted
            if (auto user = tx.queryOne("SELECT name_key FROM users WHERE id = $1", {userId}))
                LoginThrottle::forgetName(tx, user->text(0));
        });
        return json{{"message", "Your password has been changed; please sign in."}};
    });
}

} // namespace server
