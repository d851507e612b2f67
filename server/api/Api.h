#pragma once

#include "server/accounts/HashingPool.h"
#include "server/accounts/MailQueue.h"
#include "server/api/AddressRateLimit.h"
#include "server/api/FormDecoder.h"
#include "server/http/HttpTypes.h"
#include "server/records/RecordVerification.h"
#include "server/storage/Database.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace server {

struct ApiOptions {
    std::string outbox;                              // folder the password-reset mails are written to
    int buildVersion = 3;                            // newest build of the game: the first to send replays
    std::string publicUrl = "http://127.0.0.1:3000"; // written into reset mails
    std::string mailFrom; // the reset mails' From field; empty: no-reply at the public address's host
    std::function<std::int64_t()> clock; // unix seconds; the system clock when empty
    int hashSlots = 2;                   // password hashes at once (64 MiB each)
    int hashQueue = 2;                   // hashing requests that may wait for a slot; more are answered 503
    int hashesPerMinute = 30;            // hashing requests per address and minute; more are answered 429
    int resetMailsPerMinute = 5; // reset mails asked for per address and minute; more are answered 429
    // held in the database, so across every process: guests made per address and hour, accounts
    // asked for (made or refused as taken) per address and hour, games stored per account and day
    int guestsPerHour = 30;
    int accountAttemptsPerHour = 20;
    int recordsPerDay = 2000; // a game takes half a minute at the very least: more is not a person
    // Records without a replay (games older than build 3) are refused unless this is set; they are
    // then held to the plausibility checks alone.
    bool acceptUnreplayedRecords = false;
    int verifyThreads = 0; // threads that play replays; 0 = the machine's cores less one
};

// A refusal the player reads: sent as {"error": message} with the status, and any members of
// `details` beside it (what became of each part of the request).
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message, int retryAfter = 0)
        : std::runtime_error(message), status_(status), retryAfter_(retryAfter) {}
    ApiError(int status, const std::string& message, nlohmann::json details)
        : std::runtime_error(message), status_(status), retryAfter_(0), details_(std::move(details)) {}
    int status() const { return status_; }
    int retryAfter() const { return retryAfter_; } // seconds for a Retry-After header; 0 = none
    const nlohmann::json& details() const { return details_; }

private:
    int status_;
    int retryAfter_;
    nlohmann::json details_;
};

// The signed-in player of a request, found by the token of its Authorization header.
struct Player {
    std::int64_t id = 0;
    std::string name;
    bool guest = false;
    std::string token;
    std::int64_t lastUsed = 0; // when the session was last used (to the day)
};

struct Call {
    const HttpRequest& request;
    Form form;
    std::int64_t now = 0;
    std::optional<Player> player; // set for every path that needs a signed-in player
};

// Most paths run as one transaction; a few (password hashing) do slow work outside it.
using Endpoint = std::function<nlohmann::json(Call&, Transaction&)>;
using RawEndpoint = std::function<nlohmann::json(Call&, Database&)>;

// Runs `work` in one transaction after finding the request's player (refusing with 401 when one
// is needed and the token is missing or unknown). With `readOnly` it runs as a reading transaction,
// which may run beside writers.
void RunTransaction(Database& database, Call& call, bool needsPlayer,
                    const std::function<void(Transaction&)>& work, bool readOnly = false);

// The game server's paths under /api/v2/: decode, check the token, run one transaction, answer.
class Api {
public:
    Api(Database& database, ApiOptions options);
    ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;
    HttpResponse handle(const HttpRequest& request);
    // From now on the health path answers 503, so that load balancers send new players elsewhere.
    void stopping() { stopping_ = true; }

    const ApiOptions& options() const { return options_; }
    // Runs a password hash for the request: refused with 429 past the address's rate and with 503
    // when the hashing queue is full. Call it only after every cheap check has passed.
    void hash(const Call& call, const std::function<void()>& work);

private:
    struct Route {
        std::string method;
        bool needsPlayer;
        Endpoint endpoint;
        RawEndpoint raw;
        bool readOnly = false;
    };
    void add(const std::string& method, const std::string& path, bool needsPlayer, Endpoint endpoint);
    // A path of a signed-in player that only reads.
    void addReader(const std::string& method, const std::string& path, Endpoint endpoint);
    void addRaw(const std::string& method, const std::string& path, RawEndpoint endpoint);
    HttpResponse resetPagePost(Call& call);
    HttpResponse health();
    void addAccountRoutes();
    void addProfileRoutes();
    void addRecordRoutes();
    void addGardenRoutes();
    void addFriendRoutes();

    Database& database_;
    ApiOptions options_;
    std::map<std::string, Route> routes_;
    std::unique_ptr<HashingPool> hashing_;
    std::unique_ptr<VerificationPool> verification_;
    std::unique_ptr<AddressRateLimit> hashRate_;
    std::unique_ptr<AddressRateLimit> resetRate_; // reset mails asked for per address
    std::atomic<bool> stopping_{false};
    std::unique_ptr<MailQueue> resetMails_; // last: its thread ends before the rest goes
};

// Reads the token of an "Authorization: Token ..." header; empty when there is none.
std::string BearerToken(const std::string& header);
// The player holding `token` in a session that has not ended by `now`, or nothing.
std::optional<Player> FindPlayer(Transaction& tx, const std::string& token, std::int64_t now);

// Field readers that refuse with a 422 and a readable text.
std::int64_t RequireInteger(const Call& call, const std::string& field, std::int64_t min, std::int64_t max);
std::optional<std::int64_t> OptionalInteger(const Call& call, const std::string& field, std::int64_t min,
                                            std::int64_t max);
std::string RequireText(const Call& call, const std::string& field, std::size_t maxLength);

} // namespace server
