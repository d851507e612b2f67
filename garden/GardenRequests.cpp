#include "garden/GardenRequests.h"

#include "economy/FloatingTextManager.h"
#include "engine/Json.h"
#include "garden/GardenManager.h"

namespace garden {

namespace {

// No answer came even when asked again: the server may or may not have applied the request.
bool OutcomeUnknown(const std::string& error) {
    return !error.empty() && error != online::ServerManager::OfflineError && !error.starts_with("HTTP/");
}

} // namespace

void GardenRequests::Post(engine::Behaviour& owner, std::string_view controller, online::FormFields fields,
                          online::RequestCallback callback, std::string_view loadingMessage) {
    // When the outcome stays unknown the flower is asked for: its answer, newer than the request,
    // tells what the server did.
    auto told = [callback = std::move(callback)](const std::string& text, const std::string& error) {
        if (callback) callback(text, error);
        if (OutcomeUnknown(error)) GardenManager::reloadFlowerFromServer();
    };
    owner.StartRoutine(online::ServerManager::ServerKeyedPostRequest(
        std::move(fields), std::string(controller), std::move(told), std::string(loadingMessage)));
}

// The order decides: offline first, then the answer's non-empty "error", then an unreachable
// server, and a bare "Error " when none applies.
std::string GardenRequests::RefusalWords(const std::string& text, const std::string& error) {
    if (error == online::ServerManager::OfflineError) return "You are offline";
    const engine::Json answer = engine::Json::Parse(text);
    if (answer.IsObject()) {
        std::string words = answer["error"].AsString();
        if (!words.empty()) return words;
    }
    if (online::ServerManager::IsUnreachable(error)) return "The garden cannot be reached";
    return "Error ";
}

void GardenRequests::TellRefusal(const std::string& text, const std::string& error) {
    Tell(RefusalWords(text, error));
}

void GardenRequests::Tell(std::string_view message) {
    // The menus' floating message stands on the canvas: a point of the game's world would lie
    // outside the garden's view.
    economy::FloatingTextManager::SpawnMenuMessage(message);
}

} // namespace garden
