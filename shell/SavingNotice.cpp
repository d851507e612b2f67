/*
 * Registers a callback with the store that turns the saving state it reports into one of two
 * messages for the menus.
 */
#include "shell/SavingNotice.h"

#include "engine/Store.h"
#include "ui/ToolkitHooks.h"

namespace shell {

void InstallSavingNotice() {
    engine::Store::SetSavingListener([](bool saving) {
        ui::ShowMenuMessage(saving ? "Progress is saved again"
                                   : "Progress cannot be saved now: the game keeps "
                                     "it and keeps trying");
    });
}

} // namespace shell
