/*
 * Hands EvaluateUnlock a reader of the local store, which keeps the rules themselves free of the
 * store; only a nullopt result reaches the log line.
 */
#include "shell/UnlockManager.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "shell/UnlockRules.h"

#include <string>

namespace shell {

bool UnlockManager::IsUnlocked(std::string_view key) {
    const std::optional<bool> unlocked =
        EvaluateUnlock(key, [](std::string_view storeKey) { return engine::Store::GetInt(storeKey); });
    if (unlocked) return *unlocked;
    engine::Log("ERROR: Unlock key " + std::string(key) + " not found.");
    return false;
}

} // namespace shell
