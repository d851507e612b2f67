/*
 * Turns SDL's text input on or off, doing nothing while SDL video is not running.
 */
#include "engine/platform/TextInput.h"

#include <SDL.h>

namespace engine::platform {

void ShowTextInput(bool show) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (show)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace engine::platform
