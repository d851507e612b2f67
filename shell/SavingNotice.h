#pragma once

namespace shell {

// Tells the player, on the menus' message line, when progress stops being saved (a full disk, a
// read-only or locked store) and when it is saved again.
void InstallSavingNotice();

} // namespace shell
