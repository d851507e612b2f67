#include "online/ServerManager.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "shell/MainManager.h"
#include "ui/CameraManager.h"
#include "ui/ToolkitHooks.h"

#include <charconv>
#include <random>

namespace online {

namespace {

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Arrival messages and failures float up above the well in the menu text colour.
constexpr int kMessageSize = 30;
constexpr engine::Vec2 kMessagePoint{2.5f, 12};
// How long a lost answer waits for the device's network to come back before it is given up.
constexpr double kOfflineWaitSeconds = 60;

void ShowMessage(std::string_view message) {
    if (message.empty()) return;
    // The flower camera looks at the garden, far from the well: there the message takes the
    // menus' message line, which stands on the canvas.
    if (ui::CameraManager::CurrentCamera() == "FLOWER")
        ui::ShowMenuMessage(message);
    else
        ui::FlashMenuText(message, kMessageSize, kMessagePoint);
}

} // namespace

void ServerManager::Initialize() {
    apiURL = shell::MainManager::hostname + "/api/v2/";
}

engine::HttpFields ServerManager::AuthorizationHeaders() {
    using engine::Store;
    if (Store::GetInt("is_guest") == 1 && Store::HasKey("guest_token"))
        return {{"Authorization", "Token " + Store::GetString("guest_token")}};
    if (Store::HasKey("token")) return {{"Authorization", "Token " + Store::GetString("token")}};
    return {};
}

std::string ServerManager::NewRequestKey() {
    static std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4)
            key += kHex[bits & 15];
    }
    return key;
}

std::string ServerManager::RefusalMessage(long status, const std::string& body, const std::string& error) {
    // A refusal says why in words meant for the player; a status line says nothing to them.
    if (status >= 400) {
        const engine::Json answer = engine::Json::Parse(body);
        if (answer.IsObject()) {
            std::string words = answer["error"].AsString();
            if (!words.empty()) return words;
        }
    }
    return "Server Error: " + error;
}

bool ServerManager::IsUnreachable(const std::string& error) {
    return error == OfflineError || error.starts_with("Couldn't resolve host");
}

engine::Routine ServerManager::ServerPostRequest(FormFields formFields, std::string apiController,
                                                 RequestCallback callback, std::string loadingMessage) {
    // The address is read only after the end of the frame: the automatic login starts its first
    // request in the start-up frame, before the base address is set.
    const std::uint64_t number = ++lastRequestNumber_;
    co_await engine::EndOfFrame{};
    co_await exchange(number, true, std::move(formFields), apiURL + apiController, std::move(callback),
                      std::move(loadingMessage));
}

engine::Routine ServerManager::ServerKeyedPostRequest(FormFields formFields, std::string apiController,
                                                      RequestCallback callback, std::string loadingMessage) {
    const std::uint64_t number = ++lastRequestNumber_;
    co_await engine::EndOfFrame{};
    co_await exchange(number, true, std::move(formFields), apiURL + apiController, std::move(callback),
                      std::move(loadingMessage), NewRequestKey());
}

engine::Routine ServerManager::ServerPostRequestAs(engine::HttpFields headers, FormFields formFields,
                                                   std::string apiController, RequestCallback callback) {
    const std::uint64_t number = ++lastRequestNumber_;
    co_await engine::EndOfFrame{};
    co_await exchange(number, true, std::move(formFields), apiURL + apiController, std::move(callback), "",
                      "", std::move(headers));
}

engine::Routine ServerManager::ServerGetRequest(std::string paramString, std::string apiController,
                                                RequestCallback callback, std::string loadingMessage) {
    const std::uint64_t number = ++lastRequestNumber_;
    co_await engine::EndOfFrame{};
    co_await exchange(number, false, {}, apiURL + apiController + paramString, std::move(callback),
                      std::move(loadingMessage));
}

namespace {

// Sent, and the server may have applied it, but its answer did not arrive whole: no answer at all
// (a closed connection, a time-out), or a success cut short.
bool AnswerLost(const engine::HttpRequest& request) {
    if (request.Error().empty() || request.Number() == 0) return false;
    return request.Status() == 0 || (request.Status() >= 200 && request.Status() < 300);
}

} // namespace

engine::Routine ServerManager::exchange(std::uint64_t number, bool isPost, FormFields formFields,
                                        std::string address, RequestCallback callback,
                                        std::string loadingMessage, std::string requestKey,
                                        std::optional<engine::HttpFields> givenHeaders) {
    // The callback runs with this request's number at hand, then the number of the one it ran in.
    auto answer = [&](const std::string& text, const std::string& error) {
        if (!callback) return;
        const std::uint64_t outer = answerNumber_;
        answerNumber_ = number;
        callback(text, error);
        answerNumber_ = outer;
    };
    if (shell::MainManager::IsOffline()) {
        ShowMessage(OfflineError);
        answer("", std::string(OfflineError));
        co_return;
    }
    engine::HttpFields headers = givenHeaders ? *givenHeaders : AuthorizationHeaders();
    if (!requestKey.empty()) headers.emplace_back(std::string(RequestKeyHeader), requestKey);
    const double sentAt = engine::Time::time();
    auto request =
        isPost ? engine::Http::Post(address, formFields, headers) : engine::Http::Get(address, headers);
    co_await engine::WaitFor(request);
    engine::Log("SERVER TIME: " + FloatText(static_cast<float>(engine::Time::time() - sentAt)));
    if (!requestKey.empty() && AnswerLost(*request)) {
        // The server may have applied it: ask once more with the same key, which it answers with
        // what it did (or applies now, if the request never reached it).
        engine::Log("SERVER ERROR: " + request->Error());
        engine::Log("SERVER ANSWER LOST, ASKING AGAIN");
        co_await engine::WaitSeconds{AskAgainSeconds};
        const double lostAt = engine::Time::time();
        co_await engine::WaitUntil{[lostAt] {
            return !shell::MainManager::IsOffline() || engine::Time::time() - lostAt > kOfflineWaitSeconds;
        }};
        if (shell::MainManager::IsOffline()) {
            ShowMessage(OfflineError);
            answer("", std::string(OfflineError));
            co_return;
        }
        const double askedAt = engine::Time::time();
        request = engine::Http::Post(address, formFields, headers);
        co_await engine::WaitFor(request);
        engine::Log("SERVER TIME: " + FloatText(static_cast<float>(engine::Time::time() - askedAt)));
    }
    if (!request->Error().empty()) {
        engine::Log("SERVER ERROR: " + request->Error());
        ShowMessage(RefusalMessage(request->Status(), request->Body(), request->Error()));
    } else {
        ShowMessage(loadingMessage);
    }
    answer(request->Body(), request->Error());
}

} // namespace online
