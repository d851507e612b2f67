/*
 * Takes an HTTP request from its path to its answer. The constructor fills a table of routes;
 * handle looks the path up there, decodes the form and runs the endpoint, either raw with the
 * whole database or inside RunTransaction, which finds the player first. Endpoints refuse by
 * throwing ApiError, which handle turns into a JSON error with its status. Password hashing goes
 * through Api::hash, which limits it by address and by queue.
 */
#include "server/api/Api.h"

#include "server/accounts/Secrets.h"
#include "server/accounts/SessionRules.h"
#include "server/api/RequestKeys.h"
#include "server/api/ResetPage.h"
#include "server/http/AccessLog.h"
#include "server/http/Metrics.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace server {

namespace {

constexpr std::string_view prefix = "/api/v2/";

HttpResponse ErrorResponse(int status, const std::string& message,
                           const nlohmann::json& details = nlohmann::json()) {
    nlohmann::json body{{"error", message}};
    // Members of `details` are merged over the body, so one named "error" would replace the
    // message. The default is null, not an object, and adds nothing.
    if (details.is_object()) body.update(details);
    return {status, body.dump()};
}

} // namespace

std::string BearerToken(const std::string& header) {
    constexpr std::string_view scheme = "Token ";
    // The scheme must match exactly, capital and space included, and something must follow it:
    // "Token abc" gives "abc", while "Token " alone gives nothing.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) return {};
    std::string token = header.substr(scheme.size());
    // An overlong token counts as none, so it is neither hashed nor looked up.
    if (token.size() > 128) return {};
    return token;
}

std::optional<Player> FindPlayer(Transaction& tx, const std::string& token, std::int64_t now) {
    if (token.empty()) return std::nullopt;
    // Sessions are found by the digest of the token, as the table holds no plain one. The
    // comparison is strict: a session last used exactly lifetimeSeconds ago has ended.
    auto row =
        tx.queryOne("SELECT u.id, u.name, u.guest, s.last_used_at FROM sessions s JOIN users u ON u.id = "
                    "s.user_id WHERE s.token_hash = $1 AND s.last_used_at > $2",
                    {TokenDigest(token), now - SessionRules::lifetimeSeconds});
    if (!row) return std::nullopt;
    return Player{row->int64(0), row->text(1), row->int64(2) != 0, token, row->int64(3)};
}

std::optional<std::int64_t> OptionalInteger(const Call& call, const std::string& field, std::int64_t min,
                                            std::int64_t max) {
    const std::string* text = call.form.find(field);
    if (!text) return std::nullopt;
    // Only a missing field gives nothing; a field that is present but malformed or out of range is
    // refused, so a typing error never passes for an omission.
    auto value = ParseInteger(*text, min, max);
    if (!value)
        throw ApiError(422, "The field " + field + " must be a whole number from " + std::to_string(min) +
                                " to " + std::to_string(max) + ".");
    return value;
}

std::int64_t RequireInteger(const Call& call, const std::string& field, std::int64_t min, std::int64_t max) {
    auto value = OptionalInteger(call, field, min, max);
    if (!value) throw ApiError(422, "The field " + field + " is missing.");
    return *value;
}

std::string RequireText(const Call& call, const std::string& field, std::size_t maxLength) {
    const std::string* text = call.form.find(field);
    if (!text) throw ApiError(422, "The field " + field + " is missing.");
    // The limit counts bytes, not characters: in UTF-8 an accented letter takes two or more.
    if (text->size() > maxLength) throw ApiError(422, "The field " + field + " is too long.");
    if (!IsCleanText(*text))
        throw ApiError(422, "The field " + field + " holds characters that are not text.");
    return *text;
}

// The pools read options_, which is declared before them and so already filled; the parameter has
// been moved from by then. With verifyThreads at 0, eight cores give seven threads.
// hardware_concurrency may return 0 when the count is unknown; the cast to int makes that -1
// instead of a huge unsigned number, and max raises it to 1.
Api::Api(Database& database, ApiOptions options)
    : database_(database), options_(std::move(options)),
      hashing_(std::make_unique<HashingPool>(options_.hashSlots, options_.hashQueue)),
      verification_(std::make_unique<VerificationPool>(
          options_.verifyThreads > 0
              ? options_.verifyThreads
              : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1))),
      hashRate_(std::make_unique<AddressRateLimit>(options_.hashesPerMinute)),
      resetRate_(std::make_unique<AddressRateLimit>(options_.resetMailsPerMinute)),
      resetMails_(std::make_unique<MailQueue>()) {
    // Filled in before any request is handled, because handle calls the clock without testing it.
    if (!options_.clock)
        options_.clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    Metrics::instance().watchHashing([this] { return hashing_->load(); });
    addAccountRoutes();
    addProfileRoutes();
    addRecordRoutes();
    addGardenRoutes();
    addFriendRoutes();
}

Api::~Api() {
    // The metrics hold a callback that captures this object. It is dropped here, before the
    // members are destroyed, because it reads hashing_.
    Metrics::instance().watchHashing(nullptr);
}

// The address's rate is checked before the pool, so a refused request takes no hashing slot. The
// steady clock keeps the buckets independent of changes to the system time.
void Api::hash(const Call& call, const std::function<void()>& work) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    int wait = 0;
    if (!hashRate_->take(call.request.remoteAddress, millis, wait))
        throw ApiError(429, "Too many requests from your address; please wait a minute.", wait);
    try {
        hashing_->run(work);
    } catch (const HashingBusy&) {
        Metrics::instance().countRefused("hashing_queue");

        // The request already taken from the address's bucket is not given back, so retries
        // against a full queue still count towards the rate.
        throw ApiError(503, "The server is busy; please try again in a moment.", 2);
    }
}

// Runs the same endpoint as the JSON path but answers with a page. It is called outside handle's
// try block, so it must catch refusals and database failures itself.
HttpResponse Api::resetPagePost(Call& call) {
    if (!ResetPostFromOwnPage(call.request, options_.publicUrl))
        return ResetOutcomePage(403, "This form must be sent from the page the mail links to.");
    try {
        // This path has to be registered with addRaw: at() throws when it is missing, and calling
        // an empty `raw` throws too.
        nlohmann::json answer = routes_.at("password_resets/complete").raw(call, database_);
        return ResetOutcomePage(200, answer.value("message", ""));
    } catch (const ApiError& refusal) {
        return ResetOutcomePage(refusal.status(), refusal.what());
    } catch (const DatabaseError&) {
        return ResetOutcomePage(503, "The server cannot reach its database; please try again later.");
    }
}

void Api::add(const std::string& method, const std::string& path, bool needsPlayer, Endpoint endpoint) {
    // Routes are keyed by path alone, so a path has one method and registering it again replaces
    // the earlier route.
    routes_[path] = Route{method, needsPlayer, std::move(endpoint), nullptr};
}

void Api::addReader(const std::string& method, const std::string& path, Endpoint endpoint) {
    // The last member marks the route as read-only: it runs through database.read, and handle
    // ignores a request key on it.
    routes_[path] = Route{method, true, std::move(endpoint), nullptr, true};
}

void Api::addRaw(const std::string& method, const std::string& path, RawEndpoint endpoint) {
    // No player is looked up for a raw route; an endpoint that needs one must find it itself.
    routes_[path] = Route{method, false, nullptr, std::move(endpoint)};
}

void RunTransaction(Database& database, Call& call, bool needsPlayer,
                    const std::function<void(Transaction&)>& work, bool readOnly) {
    const std::string token = BearerToken(call.request.authorization);
    // The player is looked up in the same transaction as the work, and a missing one throws before
    // `work` has run.
    auto withPlayer = [&](Transaction& tx) {
        call.player = FindPlayer(tx, token, call.now);
        if (needsPlayer && !call.player)
            throw ApiError(401, token.empty() ? "Please sign in."
                                              : "Your session has ended; please sign in again.");
        work(tx);
    };
    // Recording in the destructor counts the time of failed transactions as well, and includes the
    // session update below.
    struct Timed {
        std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
        ~Timed() {
            Metrics::instance().databaseTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        }
    } timed;
    if (readOnly)
        database.read(withPlayer);
    else
        database.transact(withPlayer);
    // a session in use lives on: its last use is written at most once a day
    if (call.player && call.player->lastUsed < call.now - SessionRules::touchSeconds) {
        // A transaction of its own, because the one before may have been read-only. It is not
        // reached when the work throws, so a refused request does not extend the session.
        database.transact([&](Transaction& tx) {
            tx.query("UPDATE sessions SET last_used_at = $2 WHERE token_hash = $1",
                     {TokenDigest(call.player->token), call.now});
        });
        call.player->lastUsed = call.now;
    }
}

HttpResponse Api::health() {
    // a load balancer's question: may players be sent here now?
    if (stopping_) return {503, nlohmann::json{{"status", "stopping"}}.dump()};
    try {
        // The result is not used; the query only has to reach the database and return.
        database_.read([](Transaction& tx) { tx.queryOne("SELECT 1"); });
    } catch (const DatabaseError&) {
        return {503, nlohmann::json{{"status", "database unreachable"}}.dump()};
    }
    return {200, nlohmann::json{{"status", "ok"}}.dump()};
}

HttpResponse Api::handle(const HttpRequest& request) {
    std::string_view path = request.path;
    // One trailing slash is ignored, so "/health/" equals "/health"; the size test leaves a lone
    // "/" as it is.
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/password_reset") {
        if (request.method != "GET") return ErrorResponse(405, "This address expects GET.");
        return ResetFormPage(request);
    }
    if (path == "/health" || path == "/metrics") {
        if (request.method != "GET") return ErrorResponse(405, "This address expects GET.");
        if (path == "/health") return health();
        return {200, Metrics::instance().render(), "text/plain; version=0.0.4; charset=utf-8"};
    }
    if (path.rfind(prefix, 0) != 0) return ErrorResponse(404, "There is nothing at this address.");
    // Routes are stored without the prefix: "/api/v2/friendships/friends" is looked up as
    // "friendships/friends".
    auto route = routes_.find(std::string(path.substr(prefix.size())));
    if (route == routes_.end()) return ErrorResponse(404, "There is nothing at this address.");
    if (route->second.method != request.method)
        return ErrorResponse(405, "This address expects " + route->second.method + ".");

    std::string error;
    std::optional<Form> form = Form{};
    if (request.method == "POST") {
        // Compares only the start of the content type, so a charset may follow it. An empty body
        // needs no content type.
        if (!request.body.empty() && request.contentType.rfind("application/x-www-form-urlencoded", 0) != 0)
            return ErrorResponse(415, "The request must be a form (application/x-www-form-urlencoded).");
        form = DecodeForm(request.body, error);
    } else {
        form = DecodeForm(request.query, error);
    }
    if (!form) return ErrorResponse(400, error);

    // The clock is read once, so the session check, the key lookup and the endpoint share one
    // time. Call refers to the request without copying it and must not outlive it.
    Call call{request, std::move(*form), options_.clock(), std::nullopt};
    const Route& target = route->second;
    // a key counts on the paths that change a signed-in player's data in one transaction
    const bool keyed = !request.requestKey.empty() && !target.raw && !target.readOnly && target.needsPlayer;
    // On other paths a key is ignored, so even a malformed one is not refused there.
    if (keyed && !RequestKeys::Valid(request.requestKey))
        return ErrorResponse(400, "The Idempotency-Key header must be 1 to 64 letters, digits, '-' or '_'.");
    // a post from the reset page is answered as a page
    if (route->first == "password_resets/complete" && call.form.text("password_reset[page]") == "1")
        return resetPagePost(call);
    try {
        auto text = [](const nlohmann::json& answer) {
            // Bytes that are not valid UTF-8 are replaced; the default handler would throw and
            // lose the whole answer.
            return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        };
        if (target.raw) return {200, text(target.raw(call, database_))};
        std::string body;
        RunTransaction(
            database_, call, target.needsPlayer,
            [&](Transaction& tx) {
                if (keyed) {
                    // The lock comes before the lookup: otherwise two copies of one request could
                    // both find nothing stored and both run the endpoint.
                    RequestKeys::LockPlayer(tx, call.player->id);
                    if (auto stored = RequestKeys::Find(tx, call.player->id, request.requestKey, route->first,
                                                        call.now)) {
                        // A repeated request gets the stored text back and the endpoint does not
                        // run again.
                        body = std::move(*stored);
                        return;
                    }
                }
                // The answer becomes text inside the transaction, so what is stored under the key
                // is exactly what is sent. Storing it beside the change keeps the two together; an
                // endpoint that throws stores nothing, which leaves the key free for another try.
                body = text(target.endpoint(call, tx));
                if (keyed)
                    RequestKeys::Store(tx, call.player->id, request.requestKey, route->first, body, call.now);
            },
            target.readOnly);
        return {200, body};
    } catch (const ApiError& refusal) {
        HttpResponse response = ErrorResponse(refusal.status(), refusal.what(), refusal.details());
        if (refusal.retryAfter() > 0)
            response.headers.emplace_back("Retry-After", std::to_string(refusal.retryAfter()));
        return response;
    } catch (const ConflictError&) {
        return ErrorResponse(409, "Someone else took this at the same moment; please try again.");
    } catch (const DatabaseError& failure) {
        static ErrorLog failures;
        // The cause goes to the log, while the player gets only a general message.
        failures.write("elemora-server: database failure on " + OneLine(request.path, 200) + ": " +
                       OneLine(failure.what()));
        return ErrorResponse(503, "The server cannot reach its database; please try again later.");
    }
}

} // namespace server
