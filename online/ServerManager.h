#pragma once
#include "engine/Http.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace online {

// The form fields of a post, in the order they are sent.
using FormFields = engine::HttpFields;
// (answer body, error text): success means an empty error text.
using RequestCallback = std::function<void(const std::string& text, const std::string& error)>;

// The game's only road to the game server: a form post and a GET, each a routine that the caller
// starts on its own manager object. Adds the session's authorisation header, logs the time of
// every exchange and refuses to send while the device is offline.
class ServerManager {
public:
    static constexpr std::string_view OfflineError = "No network connection";

    // The server's base address followed by "/api/v2/"; set by Initialize.
    static inline std::string apiURL;

    static void Initialize();

    static engine::Routine ServerPostRequest(FormFields formFields, std::string apiController,
                                             RequestCallback callback, std::string loadingMessage = "");
    // A post that changes what the player owns (water, coins, the plant): it carries a request key
    // of its own, so the server applies it once however often it arrives. When its answer is lost
    // on the way (the server may have applied it), it is asked again once, with the same key, when
    // the network answers again: the callback then gets the server's stored answer.
    static engine::Routine ServerKeyedPostRequest(FormFields formFields, std::string apiController,
                                                  RequestCallback callback, std::string loadingMessage = "");
    // A post with the given authorisation instead of the store's: for a session that the store no
    // longer holds by the time the request leaves (the log-out's sign-out).
    static engine::Routine ServerPostRequestAs(engine::HttpFields headers, FormFields formFields,
                                               std::string apiController, RequestCallback callback);
    static engine::Routine ServerGetRequest(std::string paramString, std::string apiController,
                                            RequestCallback callback, std::string loadingMessage = "");

    // The Authorization header for the session in the local store (a guest's token while the guest
    // account is in use), or no header at all.
    static engine::HttpFields AuthorizationHeaders();
    // What the player reads when a request fails: the server's own words (the "error" member of
    // a refusal's body), or "Server Error: " and the error text when it gave none.
    static std::string RefusalMessage(long status, const std::string& body, const std::string& error);
    // An error that means the server cannot be reached from here at all.
    static bool IsUnreachable(const std::string& error);
    // The header name of a request key, and a fresh key (32 hexadecimal digits, from the system's
    // random source: keys of different devices must not meet).
    static constexpr std::string_view RequestKeyHeader = "Idempotency-Key";
    static std::string NewRequestKey();
    // Requests are numbered in the order the game makes them (a request made later has a larger
    // number). The number of the last one made, and of the request whose callback is running now
    // (0 outside callbacks): an answer to an earlier request that arrives after a later one's is
    // older news, and the amounts it carries are not applied over the newer ones.
    static std::uint64_t LastRequestNumber() { return lastRequestNumber_; }
    static std::uint64_t AnswerNumber() { return answerNumber_; }
    // Seconds between a lost answer and asking again.
    static constexpr float AskAgainSeconds = 1.0f;

private:
    static engine::Routine exchange(std::uint64_t number, bool isPost, FormFields formFields,
                                    std::string address, RequestCallback callback, std::string loadingMessage,
                                    std::string requestKey = "",
                                    std::optional<engine::HttpFields> headers = std::nullopt);
    static inline std::uint64_t lastRequestNumber_ = 0;
    static inline std::uint64_t answerNumber_ = 0;
};

} // namespace online
