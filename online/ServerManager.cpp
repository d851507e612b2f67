#include "online/ServerManager.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "shell/MainManager.h"
#include "ui/CameraManager.h"
#include "ui/ToolkitHooks.h"

#include <charconv>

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

bool ServerManager::IsUnreachable(const std::string& error) {
    return error == OfflineError || error.starts_with("Couldn't resolve host");
}

engine::Routine ServerManager::ServerPostRequest(FormFields formFields, std::string apiController,
                                                 RequestCallback callback, std::string loadingMessage) {
    // The address is read only after the end of the frame: the automatic login starts its first
    // request in the start-up frame, before the base address is set.
    co_await engine::EndOfFrame{};
    co_await exchange(true, std::move(formFields), apiURL + apiController, std::move(callback),
                      std::move(loadingMessage));
}

engine::Routine ServerManager::ServerPostRequestAs(engine::HttpFields headers, FormFields formFields,
                                                   std::string apiController, RequestCallback callback) {
    co_await engine::EndOfFrame{};
    co_await exchange(true, std::move(formFields), apiURL + apiController, std::move(callback), "",
                      std::move(headers));
}

engine::Routine ServerManager::ServerGetRequest(std::string paramString, std::string apiController,
                                                RequestCallback callback, std::string loadingMessage) {
    co_await engine::EndOfFrame{};
    co_await exchange(false, {}, apiURL + apiController + paramString, std::move(callback),
                      std::move(loadingMessage));
}

engine::Routine ServerManager::exchange(bool isPost, FormFields formFields, std::string address,
                                        RequestCallback callback, std::string loadingMessage,
                                        std::optional<engine::HttpFields> givenHeaders) {
    if (shell::MainManager::IsOffline()) {
        ShowMessage(OfflineError);
        if (callback) callback("", std::string(OfflineError));
        co_return;
    }
    const engine::HttpFields headers = givenHeaders ? *givenHeaders : AuthorizationHeaders();
    const double sentAt = engine::Time::time();
    auto request =
        isPost ? engine::Http::Post(address, formFields, headers) : engine::Http::Get(address, headers);
    co_await engine::WaitFor(request);
    engine::Log("SERVER TIME: " + FloatText(static_cast<float>(engine::Time::time() - sentAt)));
    if (!request->Error().empty()) {
        engine::Log("SERVER ERROR: " + request->Error());
        ShowMessage("Server Error: " + request->Error());
    } else {
        ShowMessage(loadingMessage);
    }
    if (callback) callback(request->Body(), request->Error());
}

} // namespace online
