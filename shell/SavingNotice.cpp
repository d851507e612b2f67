#include "shell/SavingNotice.h"

#include "economy/FloatingTextManager.h"
#include "engine/Store.h"

namespace shell {

void InstallSavingNotice() {
    engine::Store::SetSavingListener([](bool saving) {
        economy::FloatingTextManager::SpawnMenuMessage(saving
                                                           ? "Progress is saved again"
                                                           : "Progress cannot be saved now: the game keeps "
                                                             "it and keeps trying");
    });
}

} // namespace shell
