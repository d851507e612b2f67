#pragma once

namespace engine::platform {

// Opens or closes the on-screen keyboard where the platform has one; does nothing without a window.
void ShowTextInput(bool show);

} // namespace engine::platform
