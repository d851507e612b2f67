#pragma once
#include "engine/Behaviour.h"
#include "online/ServerManager.h"

#include <string>
#include <string_view>

namespace garden {

// The garden screens' road to the server: every garden request is a form post answered with the
// flower record (or, on a refusal, the server's reason).
class GardenRequests {
public:
    // Starts the post on the owner's object (the screen's instance), so the answer arrives even
    // after the screen was left. Each carries a request key: a lost answer is asked for again.
    static void Post(engine::Behaviour& owner, std::string_view controller, online::FormFields fields,
                     online::RequestCallback callback, std::string_view loadingMessage);
    // What the player reads about a refused request: the server's own words, or the connection's
    // trouble.
    static std::string RefusalWords(const std::string& text, const std::string& error);
    // Floats the refusal's words over the garden.
    static void TellRefusal(const std::string& text, const std::string& error);
    // The floating message of the menus, over the garden.
    static void Tell(std::string_view message);
};

} // namespace garden
