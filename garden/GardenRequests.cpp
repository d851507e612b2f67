#include "garden/GardenRequests.h"

#include "economy/FloatingTextManager.h"
#include "engine/Json.h"

namespace garden {

void GardenRequests::Post(engine::Behaviour& owner, std::string_view controller, online::FormFields fields,
                          online::RequestCallback callback, std::string_view loadingMessage) {
    owner.StartRoutine(online::ServerManager::ServerKeyedPostRequest(
        std::move(fields), std::string(controller), std::move(callback), std::string(loadingMessage)));
}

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
