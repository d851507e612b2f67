#pragma once
#include "engine/Http.h"
#include "engine/Routine.h"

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
    // A post with the given authorisation instead of the store's: for a session that the store no
    // longer holds by the time the request leaves (the log-out's sign-out).
    static engine::Routine ServerPostRequestAs(engine::HttpFields headers, FormFields formFields,
                                               std::string apiController, RequestCallback callback);
    static engine::Routine ServerGetRequest(std::string paramString, std::string apiController,
                                            RequestCallback callback, std::string loadingMessage = "");

    // The Authorization header for the session in the local store (a guest's token while the guest
    // account is in use), or no header at all.
    static engine::HttpFields AuthorizationHeaders();
    // An error that means the server cannot be reached from here at all.
    static bool IsUnreachable(const std::string& error);

private:
    static engine::Routine exchange(bool isPost, FormFields formFields, std::string address,
                                    RequestCallback callback, std::string loadingMessage,
                                    std::optional<engine::HttpFields> headers = std::nullopt);
};

} // namespace online
